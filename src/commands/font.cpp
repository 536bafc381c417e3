#include "commands/font.h"

#include "platform/fontdialog.h"

#include <QDialog>
#include <QPalette>
#include <QWidget>

namespace commands {

void chooseFont(QWidget* owner, platform::FontChooser& chooser, QWidget& view)
{
    if (chooser.exec(owner) != QDialog::Accepted)
        return;
    view.setFont(chooser.font());
    QPalette colours = view.palette();
    colours.setColor(QPalette::Text, chooser.color());
    view.setPalette(colours);
}

} // namespace commands
