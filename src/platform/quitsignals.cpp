// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/quitsignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

    // A signal handler may do little more than write to a descriptor: it writes to one end of
    // this pair, and the event loop reads the other.
    int signalPair[2] = { -1, -1 };

    const int quitSignals[] = { SIGTERM, SIGHUP, SIGINT };

    extern "C" void writeSignal(int)
    {
        const int savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(signalPair[0], &byte, 1);
        errno = savedErrno;
    }

    void handleWith(void (*handler)(int))
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : quitSignals)
            ::sigaction(signal, &action, nullptr);
    }

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPair) != 0)
        return; // the signals then end the program as they always did
    notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::takeSignal);
    handleWith(writeSignal);
}

QuitSignals::~QuitSignals()
{
    if (!notifier)
        return;
    handleWith(SIG_DFL);
    ::close(signalPair[0]);
    ::close(signalPair[1]);
    signalPair[0] = signalPair[1] = -1;
}

void QuitSignals::takeSignal()
{
    char bytes[16];
    while (::read(signalPair[1], bytes, sizeof bytes) > 0) { }
    emit quitAsked();
}

} // namespace platform
