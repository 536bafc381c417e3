#include "commands/about.h"

#include <QMessageBox>
#include <QString>

namespace commands {

void showAbout(QWidget* owner)
{
    // Under some styles a message box draws a lone CR as a space; an LF breaks the line under all.
    QString shown = QString::fromUtf8(AboutText);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tomelark"), shown, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace commands
