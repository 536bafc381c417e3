// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/textlook.h"

#include "commands/font.h"
#include "commands/nightpage.h"

#include <QWidget>

namespace commands {

// Applies the reader's remembered font, text colour and night page to the view and its window, and
// saves each change. The constructor loads the preferences; chooseFont() and setNight() change
// that copy, save what changed and end in showPage(), which shows the look from it.
TextLook::TextLook(QWidget& view, QWidget& window)
    : QObject(&window)
    , view(view)
    , window(window)
    , preferences(settings::loadPreferences())
{
    if (preferences.font) {
        QFont remembered = *preferences.font;
        remembered.setPointSize(view.font().pointSize());
        view.setFont(remembered);
    }
    showPage();
}

void TextLook::chooseFont(QWidget* owner)
{
    QColor textColor = preferences.textColor.value_or(QColor(Qt::black));
    // On false, the preferences and the saved settings stay as they were.
    if (!commands::chooseFont(owner, view, textColor, preferences.nightPage))
        return;
    preferences.font = view.font();
    preferences.textColor = textColor;
    settings::saveTextFont(view.font(), textColor);
    showPage();
}

void TextLook::setNight(bool night)
{
    if (night == preferences.nightPage)
        return;
    preferences.nightPage = night;
    settings::saveNightPage(night);
    showPage();
}

void TextLook::showPage()
{
    commands::showWindow(window, preferences.nightPage);
    commands::showPage(view, preferences.nightPage, preferences.textColor.value_or(Qt::black));
}

} // namespace commands
