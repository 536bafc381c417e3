// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/font.h"

#include "commands/nightpage.h"
#include "platform/fontdialog.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QWidget>

namespace commands {

bool chooseFont(QWidget* owner, QWidget& view, QColor& textColor, bool night)
{
    // The face the text is really shown in: the dialog lists only installed faces, and one it
    // cannot find (Arial on a system without it) would open on the desktop's face instead.
    QFont shown = view.font();
    shown.setFamilies({ QFontInfo(shown).family() });
    platform::FontDialog dialog(owner, shown, textColor);
    if (night) {
        dialog.showColorFixed(nightTextColor(),
            QCoreApplication::translate("Font",
                "The night page has a text colour of its own; the colour is chosen by day"));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.isUnchanged())
        return false;
    view.setFont(dialog.selectedFont());
    textColor = dialog.selectedColor();
    return true;
}

} // namespace commands
