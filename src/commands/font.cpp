#include "commands/font.h"

#include "platform/fontdialog.h"

#include <QPalette>
#include <QWidget>

namespace commands {

void chooseFont(platform::FontDialog& chooser, QWidget& view)
{
    if (!chooser.execute())
        return;
    view.setFont(chooser.font());
    QPalette colours = view.palette();
    colours.setColor(QPalette::Text, chooser.color());
    view.setPalette(colours);
}

} // namespace commands
