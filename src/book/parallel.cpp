// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/parallel.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>

namespace book {

namespace {

    // The pool is the application's, made with it and gone with it, so that no thread of it is
    // left for the end of the program, when Qt is gone. Not Qt's global pool: Qt 6.4 paints on
    // that one, and a paint would wait behind a book being read. Taken from any thread: it is
    // published once made and withdrawn as the application goes (its post routines come first);
    // then the threads of Qt's global pool, which may still be using it, are waited for, and only
    // then is it deleted with the application's children. Any other thread that uses it must be
    // done before the application goes.
    std::atomic<QThreadPool*> applicationPool { nullptr };

    void withdrawPool() { applicationPool.store(nullptr, std::memory_order_release); }

    void makePool()
    {
        auto* pool = new QThreadPool(QCoreApplication::instance());
        pool->setObjectName(QStringLiteral("ParallelPool"));
        pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        applicationPool.store(pool, std::memory_order_release);
        qAddPostRoutine(&withdrawPool);
    }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(makePool)

bool hasSecondProcessor() { return QThread::idealThreadCount() >= 2; }

void runHalves(const std::function<void()>& first, const std::function<void()>& second)
{
    if (!hasSecondProcessor()) {
        first();
        second();
        return;
    }
    // Whichever thread takes the second half first runs it: the pool's, or this one once the
    // first half is done.
    struct Shared {
        std::atomic<bool> taken { false };
        std::exception_ptr failure;
    };
    const auto shared = std::make_shared<Shared>();
    QThreadPool* pool = applicationPool.load(std::memory_order_acquire);
    // Before the application exists (a book read while the window is made), a pool of this
    // call's own, gone when it returns.
    std::optional<QThreadPool> own;
    if (!pool)
        pool = &own.emplace();
    QFuture<void> other = QtConcurrent::run(pool, [shared, &second] {
        if (shared->taken.exchange(true))
            return;
        try {
            second();
        } catch (...) {
            shared->failure = std::current_exception();
        }
    });
    std::exception_ptr firstFailure;
    try {
        first();
    } catch (...) {
        firstFailure = std::current_exception();
    }
    if (!shared->taken.exchange(true)) {
        if (firstFailure)
            std::rethrow_exception(firstFailure);
        second();
        return;
    }
    other.waitForFinished();
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

QFuture<void> runAside(std::function<void()> work)
{
    QThreadPool* pool = applicationPool.load(std::memory_order_acquire);
    if (pool)
        return QtConcurrent::run(pool, std::move(work));
    work();
    return QtFuture::makeReadyFuture();
}

} // namespace book
