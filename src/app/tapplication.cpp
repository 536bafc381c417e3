/*
 * Exceptions that escape an event handler are caught here and shown in a message box, from which
 * the user carries on or ends the process.
 */
#include "app/tapplication.h"

#include <QMessageBox>
#include <cstdlib>
#include <exception>

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tomelark"));
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showUncaughtError(QString::fromStdString(error.what()));
    } catch (...) {
        showUncaughtError(tr("Unknown error"));
    }
    // After an exception the event counts as handled.
    return true;
}

void showUncaughtError(const QString& message)
{
    QString shown = message;
    if (!shown.endsWith(QLatin1Char('.')))
        shown += QLatin1Char('.');
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tomelark"), shown,
        QMessageBox::Ok | QMessageBox::Abort);
    box.setObjectName(QStringLiteral("UncaughtErrorBox"));
    // _Exit runs no destructors or exit handlers, which could trip over state the exception left
    // half changed.
    if (box.exec() == QMessageBox::Abort)
        std::_Exit(EXIT_FAILURE);
}
