// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/readingactions.h"

#include "app/fullscreen.h"
#include "app/keyaction.h"
#include "bookview/bookview.h"
#include "commands/textlook.h"
#include "commands/textsize.h"
#include "platform/standardkeys.h"
#include "reading/openbook.h"
#include "settings/preferences.h"

#include <QAction>
#include <QMenu>

// Builds the reader's commands on the text, puts them in the View menu and wires each to what
// carries it out. The constructor makes the text look first, since the night action reads its
// state, then runs the three add methods, whose order is that of the menu's entries. Size and
// night commands go straight to the view or its look. Joining lines goes through the book, which
// reports back what it shows, and the read-only choice also reaches the settings and
// readOnlyChanged.
ReadingActions::ReadingActions(
    QWidget& window, bookview::BookView& view, reading::OpenBook& book, QMenu& viewMenu)
    : QObject(&window)
    , window(window)
    , view(view)
    , viewMenu(viewMenu)
    , look(new commands::TextLook(view, window))
{
    new commands::TextSizeWheel(view);
    addTextSizeActions();
    addJoinLinesAction(book);
    addReadOnlyAction();
}

void ReadingActions::addTextSizeActions()
{
    // Ctrl+= as well: on many keyboards Plus needs Shift, and = shares its key.
    QAction* larger = addKeyAction(window, tr("Larger text"), QStringLiteral("largerTextAction"),
        platform::keysWith(QKeySequence::ZoomIn,
            { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) }));
    // With this as context the connection ends with this object, so the lambda cannot run after
    // the view reference it reads is gone.
    connect(larger, &QAction::triggered, this, [this] { commands::makeTextLarger(view); });
    QAction* smaller = addKeyAction(window, tr("Smaller text"), QStringLiteral("smallerTextAction"),
        platform::keysWith(QKeySequence::ZoomOut, { QKeySequence(Qt::CTRL | Qt::Key_Minus) }));
    connect(smaller, &QAction::triggered, this, [this] { commands::makeTextSmaller(view); });
    QAction* normal = addKeyAction(window, tr("Normal size"), QStringLiteral("normalSizeAction"),
        { QKeySequence(Qt::CTRL | Qt::Key_0) });
    connect(normal, &QAction::triggered, this, [this] { commands::resetTextSize(view); });

    QAction* night = addKeyAction(window, tr("Night page"), QStringLiteral("nightPageAction"),
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N) });
    night->setCheckable(true);
    // Set before the connection below, so ticking the present state does not call setNight.
    night->setChecked(look->isNight());
    connect(night, &QAction::toggled, look, &commands::TextLook::setNight);

    QAction* fullScreen
        = addKeyAction(window, tr("Full screen"), QStringLiteral("fullScreenAction"),
            platform::keysWith(QKeySequence::FullScreen, { QKeySequence(Qt::Key_F11) }));
    QAction* leave = addKeyAction(window, tr("Leave full screen"),
        QStringLiteral("leaveFullScreenAction"), { QKeySequence(Qt::Key_Escape) });
    // full has no value before this line, so fullScreen() must not be called earlier in the
    // construction.
    full = new FullScreen(window, fullScreen, leave);

    view.setExtraContextActions({ larger, smaller, normal, night, fullScreen });
    viewMenu.addActions({ larger, smaller, normal });
    viewMenu.addSeparator();
    viewMenu.addActions({ night, fullScreen });
    viewMenu.addSeparator();
}

// Ctrl+J: the book's line breaks inside paragraphs shown as spaces, or as the file has them.
void ReadingActions::addJoinLinesAction(reading::OpenBook& book)
{
    joinLinesAction = addKeyAction(window, tr("Join Wrapped Lines"),
        QStringLiteral("joinLinesAction"), { QKeySequence(Qt::CTRL | Qt::Key_J) });
    joinLinesAction->setCheckable(true);
    viewMenu.addAction(joinLinesAction);
    // Unlike toggled, triggered is not emitted by setChecked, so the book's report below can tick
    // the action without asking the book again.
    connect(joinLinesAction, &QAction::triggered, &book, &reading::OpenBook::chooseJoinedLines);
    connect(&book, &reading::OpenBook::joinedLinesShown, joinLinesAction, &QAction::setChecked);
}

// Typing stays possible unless the reader chooses to read only, which gives Space to turning the
// page; the choice is remembered. The key is that of the editing-mode switch in office programs.
void ReadingActions::addReadOnlyAction()
{
    QAction* readOnly = addKeyAction(window, tr("&Read Only"), QStringLiteral("readOnlyAction"),
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M) });
    readOnly->setCheckable(true);
    viewMenu.addAction(readOnly);
    // Nothing listens to toggled yet: a stored true ticks the action without being saved again or
    // announced, so the view is told directly on the next line.
    readOnly->setChecked(settings::loadPreferences().readOnly);
    view.setReadOnly(readOnly->isChecked());
    connect(readOnly, &QAction::toggled, this, [this](bool on) {
        view.setReadOnly(on);
        settings::saveReadOnly(on);
        // Emitted last, so a directly connected slot finds the view already in the new mode.
        emit readOnlyChanged();
    });
}
