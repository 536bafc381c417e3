// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/resultfinder.h"

#include "book/allresults.h"
#include "book/fileerror.h"
#include "book/searchedtext.h"
#include "bookview/bookview.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>
#include <chrono>

namespace commands {

namespace {

    // How long a search goes on before the reader is told how far it is: a search done sooner
    // shows nothing but what it found.
    constexpr std::chrono::milliseconds quietSearch { 500 };
    // How often a search waiting for the joins of a large book looks whether they are all found.
    constexpr std::chrono::milliseconds joinsLook { 20 };

} // namespace

ResultFinder::ResultFinder(bookview::BookView& view, QObject* parent)
    : QObject(parent)
    , view(view)
    , searchPool(new QThreadPool(this))
    , quietTime(new QTimer(this))
    , joinsWait(new QTimer(this))
{
    searchPool->setObjectName(QStringLiteral("SearchPool"));
    searchPool->setMaxThreadCount(1);
    quietTime->setSingleShot(true);
    quietTime->setInterval(quietSearch);
    connect(quietTime, &QTimer::timeout, this, &ResultFinder::showProgress);
    joinsWait->setSingleShot(true);
    joinsWait->setInterval(joinsLook);
    connect(joinsWait, &QTimer::timeout, this, &ResultFinder::searchAside);
    // Where the text found was, an edit may have moved or changed it.
    connect(&view, &bookview::BookView::textEdited, this, &ResultFinder::cancel);
}

ResultFinder::~ResultFinder()
{
    qApp->removeEventFilter(this);
    if (!watcher)
        return;
    QFuture<Found> searching = watcher->future();
    stop();
    searching.waitForFinished();
}

void ResultFinder::findFirst(const QString& searchText) { start({ searchText, Kind::First, 0 }); }

void ResultFinder::findAgain(const QString& searchText, Direction direction)
{
    // Past the occurrence selected now, but not past one that starts at the caret.
    if (direction == Direction::Next)
        start({ searchText, Kind::Next, view.selectionStart() + (view.hasSelection() ? 1 : 0) });
    else
        start({ searchText, Kind::Previous, view.selectionStart() });
}

void ResultFinder::start(Request asked)
{
    stop();
    if (view.textBuffer().size() <= searchedAtOnce || asked.searchText.isEmpty()) {
        searchAtOnce(asked);
        return;
    }
    request = std::move(asked);
    percent = 0;
    // The reader who was told how far the search it replaces was is told at once of this one.
    if (progressShown)
        emit progressed(percent);
    else
        quietTime->start();
    qApp->installEventFilter(this);
    searchAside();
}

void ResultFinder::searchAtOnce(const Request& asked)
{
    endQuietly();
    QString message;
    if (asked.kind == Kind::First) {
        if (!selectFirstResult(view, asked.searchText))
            message = notFoundMessage(asked.searchText);
    } else {
        message = commands::findAgain(view, asked.searchText,
            asked.kind == Kind::Next ? Direction::Next : Direction::Previous);
    }
    emit finished(message);
}

// The text as it stands now, and the joins as they are now when the search text can meet them,
// go to the search's thread; what the view does with its own from then on, the search does not
// see.
void ResultFinder::searchAside()
{
    if (view.linesJoined() && view.isJoiningPending()) {
        joinsWait->start();
        return;
    }
    std::shared_ptr<const book::LoadedText> text;
    try {
        text = book::LoadedText::forAnotherThread(view.textBuffer().loadedText());
    } catch (const book::FileError&) {
        // The book can no longer be opened once more: it is searched through the view's own
        // reading of it, as a small book is.
        const Request asked = *request;
        request.reset();
        searchAtOnce(asked);
        return;
    }
    const book::ParagraphStarts& joins = view.joinedStarts();
    book::SearchedText searched(std::move(text),
        book::meetsJoins(request->searchText, &joins) ? joins : book::ParagraphStarts());

    watcher = new QFutureWatcher<Found>(this);
    connect(
        watcher, &QFutureWatcher<Found>::progressValueChanged, this, &ResultFinder::takeProgress);
    connect(watcher, &QFutureWatcher<Found>::finished, this, &ResultFinder::finish);
    watcher->setFuture(QtConcurrent::run(
        searchPool, [text = std::move(searched), asked = *request](QPromise<Found>& promise) {
            promise.setProgressRange(0, 100);
            const auto going = [&promise](qsizetype done, qsizetype total) {
                if (promise.isCanceled())
                    return false;
                promise.setProgressValue(int(done * 100 / std::max<qsizetype>(total, 1)));
                return true;
            };
            Found found;
            try {
                if (asked.kind == Kind::First) {
                    if (const auto first = book::firstResultInParts(text, asked.searchText, going))
                        found = book::FoundResult { *first, false };
                } else if (asked.kind == Kind::Next) {
                    found = book::nextResultInParts(text, asked.searchText, asked.from, going);
                } else {
                    found = book::previousResultInParts(text, asked.searchText, asked.from, going);
                }
            } catch (const std::exception&) {
                // Nothing may leave a thread of the pool: a text that cannot be searched, for
                // want of memory, holds nothing found.
            }
            if (!promise.isCanceled())
                promise.addResult(found);
        }));
}

void ResultFinder::takeProgress(int value)
{
    percent = value;
    if (progressShown)
        emit progressed(percent);
}

void ResultFinder::showProgress()
{
    progressShown = true;
    emit progressed(percent);
}

void ResultFinder::finish()
{
    const QFuture<Found> searched = watcher->future();
    const Request asked = *request;
    stop();
    endQuietly();
    const Found found = searched.resultCount() > 0 ? searched.result() : Found();
    QString message;
    if (!found) {
        message = notFoundMessage(asked.searchText);
    } else {
        selectResult(view, found->occurrence.start, found->occurrence.length);
        if (found->wrapped)
            message = wentRoundMessage(
                asked.kind == Kind::Next ? Direction::Next : Direction::Previous);
    }
    emit finished(message);
}

void ResultFinder::cancel()
{
    if (!isSearching())
        return;
    stop();
    endQuietly();
    emit cancelled();
}

// The search under way is forgotten, its thread stopped at its next part; how long the reader
// has waited is not.
void ResultFinder::stop()
{
    request.reset();
    joinsWait->stop();
    if (!watcher)
        return;
    watcher->disconnect(this);
    watcher->future().cancel();
    watcher->deleteLater();
    watcher = nullptr;
}

void ResultFinder::endQuietly()
{
    quietTime->stop();
    progressShown = false;
    qApp->removeEventFilter(this);
}

// Escape is the search's while it goes on, before any shortcut of the window takes it (full
// screen's): the window's own widgets only, not a dialog over it.
bool ResultFinder::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key || !isSearching())
        return false;
    const auto* pressed = static_cast<QKeyEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (pressed->key() != Qt::Key_Escape || pressed->modifiers() != Qt::NoModifier || !widget
        || widget->window() != view.window())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    cancel();
    return true;
}

} // namespace commands
