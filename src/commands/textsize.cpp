// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/textsize.h"

#include "bookview/bookview.h"

#include <QWheelEvent>

namespace commands {

namespace {

    // Qt's unit of wheel turning: one notch of an ordinary mouse wheel.
    constexpr int notch = 120;

} // namespace

void makeTextLarger(bookview::BookView& view)
{
    // The size is tested before the step: 95 becomes 96, 96 stays, and a larger one is left alone.
    if (view.fontSize() < largestTextSize)
        view.setFontSize(view.fontSize() + 1);
}

void makeTextSmaller(bookview::BookView& view)
{
    if (view.fontSize() > smallestTextSize)
        view.setFontSize(view.fontSize() - 1);
}

void resetTextSize(bookview::BookView& view) { view.setFontSize(normalTextSize); }

TextSizeWheel::TextSizeWheel(bookview::BookView& view)
    : QObject(&view)
    , view(view)
{
    view.viewport()->installEventFilter(this);
}

bool TextSizeWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier)) {
        // Part of a notch gathered with Ctrl held is dropped here, so that it does not count
        // towards a later turn.
        pendingDelta = 0;
        return QObject::eventFilter(watched, event);
    }
    pendingDelta += wheel->angleDelta().y();
    // Whole notches are spent and the rest is kept: three deltas of 50 make 150, one step larger
    // with 30 left over.
    for (; pendingDelta >= notch; pendingDelta -= notch)
        makeTextLarger(view);
    for (; pendingDelta <= -notch; pendingDelta += notch)
        makeTextSmaller(view);
    // Taken even before a notch is full, or the page would scroll meanwhile.
    return true;
}

} // namespace commands
