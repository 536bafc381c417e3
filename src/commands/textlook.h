// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/preferences.h"

#include <QObject>

class QWidget;

namespace commands {

// The look of the text that the reader chooses and that stays theirs between runs: the face,
// style and colour from the Font command, and the night page. Made before the settings file's
// restore, it gives the view the remembered face and style at the view's own size, which the
// restore may then change. The night page darkens the whole window, not only the page.
class TextLook : public QObject {
    Q_OBJECT
public:
    TextLook(QWidget& view, QWidget& window);

    // The Font command, remembering a confirmed change.
    void chooseFont(QWidget* owner);

    bool isNight() const { return preferences.nightPage; }
    void setNight(bool night);

private:
    void showPage();

    QWidget& view;
    QWidget& window;
    settings::Preferences preferences;
};

} // namespace commands
