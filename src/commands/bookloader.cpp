// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/bookloader.h"

#include "book/bookindexes.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent>
#include <mutex>

namespace commands {

namespace {

    // Thrown from inside a reading that was cancelled, to leave it at once.
    struct Cancelled { };

    void read(
        QPromise<ReadResult>& promise, const QString& path, const QByteArray& encoding, bool rescan)
    {
        ReadResult result { path, {}, std::nullopt };
        promise.setProgressRange(0, 100);
        book::ReadOptions options;
        options.encoding = encoding;
        options.indexes = &book::BookIndexes::ofThisUser();
        options.rescan = rescan;
        options.progress = [&promise](qint64 read, qint64 size) {
            if (promise.isCanceled())
                throw Cancelled();
            promise.setProgressValue(size > 0 ? int(read * 100 / size) : 100);
        };
        try {
            result.text = book::readBook(path, options);
        } catch (const Cancelled&) {
            return;
        } catch (const book::FileError& error) {
            result.failure = error.reason();
        } catch (const std::exception&) {
            // Nothing may leave a thread of the pool: whatever else went wrong, the book could
            // not be read.
            result.failure = book::FileError::Reason::Unreadable;
        }
        promise.addResult(std::move(result));
    }

} // namespace

// The texts' own threads report through this, never to a loader that is gone: the loader lets go
// of it, under its lock, before it is destroyed or when it shows another book.
class TextReports {
public:
    explicit TextReports(BookLoader* loader)
        : loader(loader)
    {
    }

    template <typename Signal> void report(Signal signal)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (loader)
            QMetaObject::invokeMethod(loader, signal, Qt::QueuedConnection);
    }

    void letGo()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        loader = nullptr;
    }

private:
    std::mutex mutex;
    BookLoader* loader;
};

BookLoader::BookLoader(QObject* parent)
    : QObject(parent)
{
}

BookLoader::~BookLoader()
{
    if (reports)
        reports->letGo();
    QFuture<ReadResult> reading = watcher ? watcher->future() : readAhead;
    cancel();
    reading.waitForFinished();
}

QFuture<ReadResult> BookLoader::startReading(
    const QString& path, const QByteArray& encoding, bool rescan)
{
    if (path.isEmpty())
        return QFuture<ReadResult>();
    return QtConcurrent::run(&read, path, encoding, rescan);
}

void BookLoader::takeReadAhead(
    QFuture<ReadResult> reading, const QString& path, const QByteArray& encoding)
{
    readAhead = std::move(reading);
    aheadPath = path;
    aheadEncoding = encoding;
}

void BookLoader::load(const QString& path, const QByteArray& encoding)
{
    stopWatching();
    QFuture<ReadResult> reading;
    if (readAhead.isValid() && aheadPath == path && aheadEncoding == encoding)
        reading = std::exchange(readAhead, QFuture<ReadResult>());
    if (readAhead.isValid())
        std::exchange(readAhead, QFuture<ReadResult>()).cancel();
    if (!reading.isValid())
        reading = startReading(path, encoding);
    watch(std::move(reading));
}

void BookLoader::rescan(const QString& path, const QByteArray& encoding)
{
    stopWatching();
    if (readAhead.isValid())
        std::exchange(readAhead, QFuture<ReadResult>()).cancel();
    watch(startReading(path, encoding, true));
}

void BookLoader::cancel()
{
    stopWatching();
    if (readAhead.isValid())
        std::exchange(readAhead, QFuture<ReadResult>()).cancel();
}

void BookLoader::watch(QFuture<ReadResult> reading)
{
    watcher = new QFutureWatcher<ReadResult>(this);
    connect(
        watcher, &QFutureWatcher<ReadResult>::progressValueChanged, this, &BookLoader::progressed);
    connect(watcher, &QFutureWatcher<ReadResult>::finished, this, &BookLoader::finish);
    watcher->setFuture(std::move(reading));
}

void BookLoader::stopWatching()
{
    if (!watcher)
        return;
    watcher->disconnect(this);
    watcher->future().cancel();
    watcher->deleteLater();
    watcher = nullptr;
}

void BookLoader::finish()
{
    QFuture<ReadResult> reading = watcher->future();
    watcher->disconnect(this);
    watcher->deleteLater();
    watcher = nullptr;
    if (reading.resultCount() == 0)
        return; // cancelled
    ReadResult result = reading.takeResult();
    if (result.failure) {
        emit failed(result.path, *result.failure);
        return;
    }
    watchText(result.text);
    emit loaded(result.path, result.text);
}

// The text reports from whichever thread finds it complete or unreadable; only its own
// loader hears, and only while the text is the one last loaded.
void BookLoader::watchText(const book::BookText& text)
{
    if (reports)
        reports->letGo();
    reports = std::make_shared<TextReports>(this);
    shownText = text.text;
    const std::shared_ptr<TextReports> toLoader = reports;
    // The text calls its own handler, so it is there to be asked why it failed.
    shownText->setFailureHandler([toLoader, failed = shownText.get()] {
        toLoader->report(
            failed->indexFailed() ? &BookLoader::indexFailed : &BookLoader::textUnreadable);
    });
    shownText->setCompletionHandler([toLoader] { toLoader->report(&BookLoader::wholeTextReady); });
}

void BookLoader::decodeRestAside()
{
    if (!shownText)
        return;
    if (shownText->isComplete())
        reports->report(&BookLoader::wholeTextReady);
    else
        shownText->decodeInBackground();
}

} // namespace commands
