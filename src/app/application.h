// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// The application object. No exception may cross Qt's event loop: an error that escapes an
// event handler is caught here, at the edge of that handler, and offered to the reader.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The modal error box titled "Tomelark" with the error's message ended by a full stop:
// OK goes on, Abort ends the program at once.
void showUncaughtError(const QString& message);
