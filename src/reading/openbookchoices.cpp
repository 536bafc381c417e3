// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader chose for the open book: its lines joined or not, and its bookmarks, found
// again by their words once the book has been edited.
#include "reading/openbook.h"

#include "book/anchor.h"
#include "bookview/bookview.h"
#include "commands/contentsfinder.h"
#include "settings/storedpositions.h"

#include <QDateTime>
#include <algorithm>
#include <utility>

namespace reading {

// As the reader chose for the book, else as the book's own lines say.
void OpenBook::joinLinesAsChosen()
{
    joinAsked = false;
    const std::optional<bool> chosen = stores.choiceOf(readingState.book).joinLines;
    const bool on = chosen ? *chosen : view.wrapping().joined;
    view.setLinesJoined(on);
    emit joinedLinesShown(on);
}

// The choice is the reader's from now on, for this book alone, until they change it again.
void OpenBook::chooseJoinedLines(bool on)
{
    if (!isShown()) {
        emit joinedLinesShown(false);
        return;
    }
    lastMessage.clear();
    joinAsked = on;
    view.setLinesJoined(on);
    stores.changeChoice(
        readingState.book, [on](settingsfile::BookChoice& choice) { choice.joinLines = on; });
    emit statusChanged();
}

QString OpenBook::chapterLines()
{
    return isShown() ? stores.choiceOf(readingState.book).chapterLines : QString();
}

const book::BookText& OpenBook::shownText() const
{
    static const book::BookText none;
    return textShown ? *textShown : none;
}

// An invalid pattern is never kept: the rules stay.
void OpenBook::chooseChapterLines(const QString& pattern)
{
    const QRegularExpression chapterLines(pattern);
    if (!isShown() || !textShown || !chapterLines.isValid())
        return;
    stores.changeChoice(readingState.book,
        [&pattern](settingsfile::BookChoice& choice) { choice.chapterLines = pattern; });
    contentsFinder->setBook(textShown, chapterLines);
    for (const book::TextEdit& edit : editsSinceShown)
        contentsFinder->moveWith(edit);
    contentsFinder->findAside();
}

// Asked to join a book's lines, the view found none to join (a book of a sentence a line, a
// paragraph a line): the reader is told, rather than left to wonder whether the key worked.
void OpenBook::reportNothingJoined()
{
    if (!std::exchange(joinAsked, false) || !view.linesJoined() || !view.joinedStarts().empty())
        return;
    say(tr("No wrapped lines to join"));
}

std::vector<settingsfile::Bookmark> OpenBook::bookmarks()
{
    if (!isShown())
        return {};
    return stores.bookmarksOf(readingState.book);
}

void OpenBook::keepBookmarks(std::vector<settingsfile::Bookmark> marks, const QString& message)
{
    stores.setBookmarks(readingState.book, std::move(marks));
    emit bookmarksChanged();
    say(message);
}

// The reading place marked, or the bookmark already there taken away.
void OpenBook::toggleBookmark()
{
    if (!isShown())
        return;
    const settingsfile::ReadingPlace place = settings::readingPlace(view);
    std::vector<settingsfile::Bookmark> marks = bookmarks();
    const auto there = std::find_if(marks.begin(), marks.end(),
        [&](const settingsfile::Bookmark& mark) { return mark.place.start == place.start; });
    if (there != marks.end()) {
        marks.erase(there);
        return keepBookmarks(std::move(marks), tr("Bookmark removed"));
    }
    const QString words = view.textBuffer().mid(
        settings::viewFromStored(view, place.start), settingsfile::Bookmarks::wordsKept);
    marks.insert(marks.begin(),
        settingsfile::Bookmark { place, words, QDateTime::currentMSecsSinceEpoch() });
    keepBookmarks(std::move(marks), tr("Bookmark added"));
}

void OpenBook::removeBookmark(const settingsfile::Bookmark& removed)
{
    std::vector<settingsfile::Bookmark> marks = bookmarks();
    marks.erase(std::remove(marks.begin(), marks.end(), removed), marks.end());
    keepBookmarks(std::move(marks), tr("Bookmark removed"));
}

// A book edited since the mark was made may hold its words elsewhere: the mark goes with them.
// Where they went is a position in the text as edited, which the file's own positions, as the
// mark keeps them, cannot name: it is shown as it is.
void OpenBook::goToBookmark(const settingsfile::Bookmark& mark)
{
    const qsizetype marked = settings::viewFromStored(view, mark.place.start);
    const qsizetype found = book::findAnchor(view.textBuffer(), marked, mark.words);
    recordJump();
    if (found < 0 || found == marked) {
        settings::showReadingPlace(view, mark.place);
    } else {
        const qsizetype length
            = settings::viewFromStored(view, mark.place.start + mark.place.length) - marked;
        view.setSelection(found, found + length);
        view.showNearTop(found, length > 0 ? 1 : 0);
    }
    emit statusChanged();
}

} // namespace reading
