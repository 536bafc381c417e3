// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGHUP and SIGINT (a logout, a kill, Ctrl+C in the terminal it was started from) as a
// Qt signal on the event loop, so that the program can end as a close of its window does, with
// the reader's place saved, rather than at once. One at a time: the handlers are the process's.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent);
    ~QuitSignals() override;

signals:
    void quitAsked();

private:
    void takeSignal();

    QSocketNotifier* notifier = nullptr;
};

} // namespace platform
