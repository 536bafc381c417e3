// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/placebylines.h"

#include "bookview/bookview.h"

#include <algorithm>

namespace reading {

namespace {

    // Turns the ends of the view's selection and its top into lines and columns, and those back
    // into positions in whatever text the view holds by then.
    LineAndColumn lineAndColumnOf(const document::TextBuffer& text, qsizetype position)
    {
        const qsizetype line = text.paragraphAt(position);
        return { line, position - text.paragraphStart(line) };
    }

    qsizetype positionOf(const document::TextBuffer& text, const LineAndColumn& at)
    {
        const qsizetype within = std::clamp<qsizetype>(at.line, 0, text.paragraphCount() - 1);
        return text.paragraphStart(within)
            + std::clamp<qsizetype>(at.column, 0, text.paragraphLength(within));
    }

} // namespace

PlaceByLines placeByLines(const bookview::BookView& view)
{
    const document::TextBuffer& text = view.textBuffer();
    return { lineAndColumnOf(text, view.anchorPosition()),
        lineAndColumnOf(text, view.cursorPosition()), lineAndColumnOf(text, view.topPosition()) };
}

void showPlaceByLines(bookview::BookView& view, const PlaceByLines& place)
{
    const document::TextBuffer& text = view.textBuffer();
    view.setSelection(positionOf(text, place.anchor), positionOf(text, place.cursor));
    view.showNearTop(positionOf(text, place.top), 0);
}

} // namespace reading
