// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/fileerror.h"
#include "book/headings.h"
#include "commands/jumphistory.h"
#include "reading/bookstatus.h"
#include "reading/placebylines.h"
#include "settings/bookstores.h"
#include "settings/restore.h"
#include "settingsfile/readingstate.h"

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace book {
struct BookText;
struct TextEdit;
}

namespace bookview {
class BookView;
}

namespace commands {
class BookLoader;
class ContentsFinder;
class ResultFinder;
class ResultsSearch;
struct ReadResult;
enum class Direction;
}

namespace reading {

// The book being read, and all that belongs to it, apart from any window: how it is opened (read
// aside, then shown at its remembered place), the start-up's restore of the last one, its
// encoding and joined lines as the reader chose them, its bookmarks, chapters, search results and
// jumps, and the per-user stores that keep them. It shows the book in the view it is given, and
// says through signals what a window is to show of it.
class OpenBook : public QObject {
    Q_OBJECT
public:
    // How a book was asked for: from the folder's list, or from outside it (the command line, a
    // drop, the recent books), which makes its folder the current one.
    enum class Route { Listed, FromOutside };

    OpenBook(bookview::BookView& view, QObject* parent);
    ~OpenBook() override;

    // The start-up: the remembered book as it was read while the window was made, the stores as
    // they were read for it, and the book named on the command line with its encoding, if any.
    void setReadAhead(QFuture<commands::ReadResult> reading, const QString& path,
        const QByteArray& encoding = QByteArray());
    void takeStores(settings::BookStores read) { stores = std::move(read); }
    void setBookToOpen(const QString& path, const QByteArray& encoding = QByteArray());
    // Brings back the settings file into the view, the window and the state, then its book at
    // its place; once that is shown or has failed, restored() comes, and the book named on the
    // command line opens.
    void restore(QWidget& window);
    bool hasReadAhead() const { return readAhead; }

    // Opens a book, read aside; the one shown stays until it is read. named: there is a book to
    // name when it fails (below the last name of the list there is none).
    void open(const QString& path, Route route, bool named = true);
    // Forgets a book still being read: the one shown, or the restore's, is what counts.
    void cancel();

    void chooseEncoding(const QByteArray& encoding);
    void chooseJoinedLines(bool on);
    // The reader's own pattern of the chapter lines of the book shown, a regular expression,
    // kept with the book's other choices; its chapters are looked for afresh. Empty: the rules
    // find them again.
    void chooseChapterLines(const QString& pattern);
    QString chapterLines();
    // The book shown as it was read, with no edit: for looking through it aside.
    const book::BookText& shownText() const;

    // Find, next and previous from the selection: a large book is searched aside.
    void find(const QString& searched);
    void findAgain(commands::Direction direction);
    const QString& searchedText() const { return searchText; }
    // A result chosen in the Results panel is where Find next and previous go on from.
    void setSearchedText(const QString& searched) { searchText = searched; }
    commands::ResultsSearch* results() const { return resultsSearch; }

    // Bookmarks of the book shown, newest first.
    std::vector<settingsfile::Bookmark> bookmarks();
    void toggleBookmark();
    void removeBookmark(const settingsfile::Bookmark& removed);
    void goToBookmark(const settingsfile::Bookmark& mark);

    // The chapters, once found (headingsFound); empty before.
    const std::vector<book::Heading>& headings() const;
    void goToHeading(qsizetype position);
    // The next or the previous chapter's heading at the top of the view, as from Contents; at
    // either end the view stays, and the status line says why.
    void goToNextChapter();
    void goToPreviousChapter();

    // Back and forward over the jumps in the book shown. Whatever jumps (a chapter, Ctrl+Home, a
    // long drag of the scroll bar) first calls recordJump.
    void recordJump();
    void goBack();
    void goForward();
    bool canGoBack() const { return jumps.canGoBack(); }
    bool canGoForward() const { return jumps.canGoForward(); }

    // The place in the book shown goes into the history, for the day it is opened again.
    void rememberPlace();
    // The books last read, the one shown first, those still there.
    QStringList recentBooks();

    // Where the reader is: the folder, the book and, until it is shown, its kept place.
    const settingsfile::ReadingState& state() const { return readingState; }
    // The folder the reader chose for the list.
    settingsfile::ReadingState& folderState() { return readingState; }
    // Whether a book is shown in the view (not merely named by a restore under way).
    bool isShown() const { return !readingState.book.isEmpty() && !readingState.keptPlace; }
    bool isLoading() const;
    bool isRestoring() const { return restoring.has_value(); }
    // The encoding the reader chose for the book shown; empty for its own, or no book shown.
    QByteArray chosenEncoding();
    // What the status line is to say now.
    BookStatus status() const;
    // The message of the last command goes once the reader moves on through the book.
    void clearMessage();

signals:
    // How far the reading of a large book is.
    void statusChanged();
    // A book asked for is shown at its place, or could not be opened: nothing more is waited for.
    void settled();
    // A book could not be opened.
    void failed(const QString& path, book::FileError::Reason reason);
    // File work failed, a book's or the settings file's: the reader heard the one beep of the
    // failure convention.
    void fileWorkFailed();
    // A book is shown, from its top, in the view: what was found in the one before is forgotten.
    void shown();
    // The book opened from outside made its folder the current one.
    void folderTaken(const QString& folder);
    // The settings file's window lines are brought back: a window maximized then is maximized now.
    void settingsRestored();
    // The start-up's restore is over, its book shown or failed.
    void restored();
    // The reader edited the book shown: whatever holds places in it moves them with the edit.
    void edited(const book::TextEdit& edit);
    void headingsFound();
    void bookmarksChanged();
    void jumpsChanged();
    // The book shown is now this one, to be named in the window's caption.
    void bookNamed(const QString& book);
    // Whether the lines of the book shown are joined, as the reader or the book chose.
    void joinedLinesShown(bool joined);

private:
    enum class Opening { Listed, FromOutside, Restore, Reload };
    void startOpening(const QString& path, Opening route, bool named,
        const QByteArray& namedEncoding = QByteArray());
    void openNamedBook();
    void takeLoaded(const QString& path, const book::BookText& text);
    void showRestored(const book::BookText& text);
    void showOpened(const QString& path, const book::BookText& text);
    void showReloaded(const book::BookText& text);
    void showText(const QString& path, const book::BookText& text);
    bool finishRestore(bool applyRest);
    void reportFailed(const QString& path, book::FileError::Reason reason);
    void showReadingProgress(int percent);
    void reportUnreadable();
    void rescan();
    // runFileWork, a failure told.
    bool guard(const std::function<void()>& work);
    void joinLinesAsChosen();
    void reportNothingJoined();
    void say(const QString& message);
    QString chapterName() const;
    void keepBookmarks(std::vector<settingsfile::Bookmark> marks, const QString& message);
    void recordJumpFrom(const commands::JumpPoint& left);
    void showJumpPoint(const commands::JumpPoint& point);
    void noteScrollBarDrag(bool pressed);
    void showFound(const QString& message);
    void showSearchProgress(int percent);

    bookview::BookView& view;
    settingsfile::ReadingState readingState;
    settings::BookStores stores;
    commands::BookLoader* loader;
    commands::ContentsFinder* contentsFinder;
    commands::ResultFinder* finder;
    commands::ResultsSearch* resultsSearch;
    commands::JumpHistory jumps;
    std::shared_ptr<const book::BookText> textShown;
    // The reader's edits of the book shown, for chapters looked for afresh in it as it was read.
    std::vector<book::TextEdit> editsSinceShown;

    Opening opening = Opening::Listed;
    bool openingNamed = false;
    bool readAhead = false;
    std::optional<settings::RestoredSettings> restoring;
    QString bookToOpen;
    QByteArray bookToOpenEncoding;
    // The encoding the book shown was read in, named where it is not UTF-8.
    QString shownEncodingName;
    // Where the reader was while the book is read again, in another encoding or by a scan.
    PlaceByLines placeToKeep {};
    // The reader pressed Ctrl+J to join the lines, and they are being joined.
    bool joinAsked = false;

    QString searchText;
    commands::JumpPoint pointBeforeSearch;
    commands::JumpPoint pointAtDragStart;
    int dragStartValue = 0;

    QString readingMessage;
    QString searchingMessage;
    QString lastMessage;
};

} // namespace reading
