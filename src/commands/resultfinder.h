// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/textsearch.h"
#include "commands/find.h"

#include <QObject>
#include <QString>
#include <optional>

template <typename T> class QFutureWatcher;
class QThreadPool;
class QTimer;

namespace bookview {
class BookView;
}

namespace commands {

// Find, Find next and Find previous for the window, each selecting what find.h's functions
// select and saying what they say. A search that may take a while, in a large book, goes on a
// thread of its own through the text as it stood when the search began, while the window goes
// on: once it has gone on for half a second it says how far it is, and Escape, wherever the focus
// is in the view's window, stops it, as an edit of the text or cancel() does, leaving the
// selection and the view as they were. A search asked for while one goes on takes its place. A
// small book is searched at once, before the call returns, as a search of it takes no time.
class ResultFinder : public QObject {
    Q_OBJECT
public:
    explicit ResultFinder(bookview::BookView& view, QObject* parent = nullptr);
    // Stops the search under way and waits for it: no thread outlives the finder.
    ~ResultFinder() override;

    // As selectFirstResult.
    void findFirst(const QString& searchText);
    // As findAgain, from the selection as it is now.
    void findAgain(const QString& searchText, Direction direction);
    // Stops the search under way, if any; cancelled() says so.
    void cancel();
    bool isSearching() const { return request.has_value(); }

    // A book of up to this many units is searched at once: a few milliseconds, even while it is
    // still being decoded, and F3 held down goes from occurrence to occurrence with no key
    // coming before the search it follows is done.
    static constexpr qsizetype searchedAtOnce = qsizetype(1) << 21;

signals:
    // How far the search is, from 0 to 100: once it has gone on for half a second, and from then
    // on as it goes on.
    void progressed(int percent);
    // The search is done, what it found selected: message is what the reader is to be told, as
    // findAgain's (for the first occurrence, that the text was not found, or nothing).
    void finished(const QString& message);
    // The search under way was stopped, and changed nothing.
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { First, Next, Previous };
    struct Request {
        QString searchText;
        Kind kind;
        qsizetype from;
    };
    using Found = std::optional<book::FoundResult>;

    void start(Request asked);
    void searchAside();
    void searchAtOnce(const Request& asked);
    void takeProgress(int value);
    void showProgress();
    void finish();
    void stop();
    void endQuietly();

    bookview::BookView& view;
    std::optional<Request> request;
    // Searches go on a thread of their own ("SearchPool"): Qt 6.4 paints large areas on threads
    // of the global pool, and waits for one to be free, so a search there beside the book's
    // chapters would hold up the window's painting until one of them ended.
    QThreadPool* searchPool;
    QFutureWatcher<Found>* watcher = nullptr;
    // Half a second from the first of the searches that took each other's place.
    QTimer* quietTime;
    // The joins of a large book's lines still being found, while the window is idle: the search
    // waits for them, as the text it searches is the text as shown.
    QTimer* joinsWait;
    bool progressShown = false;
    int percent = 0;
};

} // namespace commands
