// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "platform/appicon.h"
#include "platform/translations.h"
#include "platform/version.h"

#include <QMessageBox>
#include <cstdlib>
#include <exception>

// Sets the application's name, version, icon and translations as it is built, then wraps the
// delivery of events so that an exception thrown by a handler ends in an error box. Both catch
// branches lead to showUncaughtError, which returns unless Abort is pressed, and the event loop
// then carries on.
Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tomelark"));
    setApplicationVersion(platform::tomelarkVersion());
    // Names the installed desktop entry, so that a desktop can match the window to its icon.
    setDesktopFileName(QStringLiteral("org.tomelark.Tomelark"));
    setWindowIcon(platform::applicationIcon());
    platform::installTranslations(*this);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showUncaughtError(QString::fromStdString(error.what()));
    } catch (...) {
        showUncaughtError(tr("Unknown error"));
    }
    // The event that failed is reported as handled.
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
    // _Exit runs no destructors and no exit handlers, so nothing still held in memory is written
    // out.
    if (box.exec() == QMessageBox::Abort)
        std::_Exit(EXIT_FAILURE);
}
