// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/about.h"

#include "platform/version.h"

#include <QMessageBox>

namespace commands {

QString aboutText()
{
    return QCoreApplication::translate("About", AboutText).arg(platform::tomelarkVersion());
}

void showAbout(QWidget* owner)
{
    // Under some styles a message box draws a lone CR as a space; an LF breaks the line under all.
    QString shown = aboutText();
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tomelark"), shown, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace commands
