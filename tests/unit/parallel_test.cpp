// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/parallel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <numeric>
#include <optional>
#include <sched.h>
#include <stdexcept>
#include <vector>

namespace {

// An application of the test's own, made and gone within one test: the helper must work with
// one, without one, and after one.
class Application {
public:
    Application()
        : application(argc, argv.data())
    {
    }
    QThreadPool* pool() const
    {
        return application.findChild<QThreadPool*>(
            QStringLiteral("ParallelPool"), Qt::FindDirectChildrenOnly);
    }

private:
    int argc = 1;
    char name[14] = "parallel_test";
    std::vector<char*> argv { name, nullptr };
    QCoreApplication application;
};

// The calling thread kept to the first processor it may use, as taskset would keep the program.
class OneProcessor {
public:
    OneProcessor()
    {
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof allowed, &allowed);
        int first = 0;
        while (!CPU_ISSET(first, &allowed))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof allowed, &allowed); }

private:
    cpu_set_t allowed;
};

// Every thread of the pool kept busy until let go.
class HeldPool {
public:
    explicit HeldPool(QThreadPool& pool)
        : threads(pool.maxThreadCount())
        , held(std::make_shared<Semaphores>())
    {
        for (int thread = 0; thread < threads; ++thread) {
            pool.start([held = held] {
                held->running.release();
                held->letGo.acquire();
            });
        }
        held->running.acquire(threads);
    }
    ~HeldPool() { held->letGo.release(threads); }

private:
    struct Semaphores {
        QSemaphore running;
        QSemaphore letGo;
    };
    int threads;
    std::shared_ptr<Semaphores> held;
};

// Two halves of a sum, and the threads they ran on.
struct Halves {
    std::vector<int> numbers = std::vector<int>(1 << 16);
    long long firstSum = 0;
    long long secondSum = 0;
    QThread* firstThread = nullptr;
    QThread* secondThread = nullptr;

    Halves() { std::iota(numbers.begin(), numbers.end(), 1); }
    void first()
    {
        firstThread = QThread::currentThread();
        firstSum = std::accumulate(numbers.begin(), numbers.begin() + numbers.size() / 2, 0LL);
    }
    void second()
    {
        secondThread = QThread::currentThread();
        secondSum = std::accumulate(numbers.begin() + numbers.size() / 2, numbers.end(), 0LL);
    }
    long long sum() const { return firstSum + secondSum; }
    static long long whole() { return (1LL << 16) * ((1LL << 16) + 1) / 2; }
};

} // namespace

class ParallelTest : public QObject {
    Q_OBJECT
private slots:
    void halvesGoOnTwoThreadsOfTheProgramsPool();
    void oneProcessorRunsBothHalvesOnTheCallingThread();
    void aBusyPoolLeavesTheSecondHalfToTheCallingThread();
    void withoutAnApplicationTheWorkIsStillDone();
    void thePoolGoesWithTheApplication();
    void anExceptionIsThrownOnceBothHalvesAreDone_data();
    void anExceptionIsThrownOnceBothHalvesAreDone();
};

// With two processors, the second half runs on a thread of the program's own pool while the
// first runs here, not on Qt's global pool, where Qt 6.4 paints.
void ParallelTest::halvesGoOnTwoThreadsOfTheProgramsPool()
{
    if (!book::hasSecondProcessor())
        QSKIP("one processor: the halves run one after the other");
    const Application application;
    Halves halves;
    QSemaphore secondStarted;
    bool metTheSecond = false;
    book::runHalves(
        [&] {
            halves.first();
            metTheSecond = secondStarted.tryAcquire(1, 10'000);
        },
        [&] {
            secondStarted.release();
            halves.second();
        });
    QVERIFY(metTheSecond);
    QCOMPARE(halves.sum(), Halves::whole());
    QCOMPARE(halves.firstThread, QThread::currentThread());
    QVERIFY(halves.secondThread != QThread::currentThread());
    QVERIFY(application.pool()->contains(halves.secondThread));
    QVERIFY(!QThreadPool::globalInstance()->contains(halves.secondThread));
}

// A program kept to one processor (taskset) gains nothing from a second thread: both halves run
// here, one after the other, with or without an application.
void ParallelTest::oneProcessorRunsBothHalvesOnTheCallingThread()
{
    const OneProcessor one;
    QVERIFY(!book::hasSecondProcessor());
    for (const bool withApplication : { false, true }) {
        std::optional<Application> application;
        if (withApplication)
            application.emplace();
        Halves halves;
        book::runHalves([&] { halves.first(); }, [&] { halves.second(); });
        QCOMPARE(halves.sum(), Halves::whole());
        QCOMPARE(halves.firstThread, QThread::currentThread());
        QCOMPARE(halves.secondThread, QThread::currentThread());
    }
}

// Every thread of the pool busy: the second half is not waited for but run here once the first
// is done, and a save set aside then runs when a thread is free.
void ParallelTest::aBusyPoolLeavesTheSecondHalfToTheCallingThread()
{
    if (!book::hasSecondProcessor())
        QSKIP("one processor: the pool is not used");
    const Application application;
    QFuture<void> aside;
    std::atomic<bool> setAside { false };
    {
        const HeldPool held(*application.pool());
        Halves halves;
        book::runHalves([&] { halves.first(); }, [&] { halves.second(); });
        QCOMPARE(halves.sum(), Halves::whole());
        QCOMPARE(halves.secondThread, QThread::currentThread());
        aside = book::runAside([&] { setAside = true; });
    }
    aside.waitForFinished();
    QVERIFY(setAside);
}

// Before there is an application, as when a book is read while the window is made, the halves
// still run, and work set aside is done before runAside returns.
void ParallelTest::withoutAnApplicationTheWorkIsStillDone()
{
    QVERIFY(!QCoreApplication::instance());
    Halves halves;
    book::runHalves([&] { halves.first(); }, [&] { halves.second(); });
    QCOMPARE(halves.sum(), Halves::whole());
    bool done = false;
    const QFuture<void> aside = book::runAside([&] { done = true; });
    QVERIFY(done);
    QVERIFY(aside.isFinished());
}

// The pool and its threads are the application's: none is left for the end of the program,
// after Qt is gone, and the next application has a pool of its own.
void ParallelTest::thePoolGoesWithTheApplication()
{
    QPointer<QThreadPool> pool;
    {
        const Application application;
        pool = application.pool();
        QVERIFY(pool);
        QFuture<void> aside = book::runAside([] {});
        aside.waitForFinished();
    }
    QVERIFY(!pool);
    bool done = false;
    book::runAside([&] { done = true; });
    QVERIFY(done);
    const Application next;
    QVERIFY(next.pool());
}

void ParallelTest::anExceptionIsThrownOnceBothHalvesAreDone_data()
{
    QTest::addColumn<bool>("firstThrows");
    QTest::addColumn<bool>("secondThrows");
    QTest::addColumn<QString>("thrown");

    QTest::newRow("first") << true << false << "first";
    QTest::newRow("second") << false << true << "second";
    QTest::newRow("both: the first's") << true << true << "first";
}

// With two processors the second half is under way when the first throws; it ends before the
// exception reaches the caller, whose stack it uses.
void ParallelTest::anExceptionIsThrownOnceBothHalvesAreDone()
{
    QFETCH(bool, firstThrows);
    QFETCH(bool, secondThrows);
    const Application application;
    const bool twoProcessors = book::hasSecondProcessor();
    QSemaphore secondStarted;
    QSemaphore firstDone;
    bool secondDone = false;
    QString thrown;
    try {
        book::runHalves(
            [&] {
                if (twoProcessors)
                    QVERIFY(secondStarted.tryAcquire(1, 10'000));
                firstDone.release();
                if (firstThrows)
                    throw std::runtime_error("first");
            },
            [&] {
                secondStarted.release();
                firstDone.acquire();
                secondDone = true;
                if (secondThrows)
                    throw std::runtime_error("second");
            });
    } catch (const std::runtime_error& error) {
        thrown = QString::fromLatin1(error.what());
    }
    QTEST(thrown, "thrown");
    QCOMPARE(secondDone, twoProcessors || !firstThrows);
}

QTEST_APPLESS_MAIN(ParallelTest)
#include "parallel_test.moc"
