// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/bookmarks.h"

#include "settingsfile/jsonentries.h"

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace settingsfile {

namespace {
    const QString bookKey = QStringLiteral("book");
    const QString marksKey = QStringLiteral("bookmarks");
    const QString startKey = QStringLiteral("start");
    const QString lengthKey = QStringLiteral("length");
    const QString wordsKey = QStringLiteral("words");
    const QString timeKey = QStringLiteral("time");
    // The largest int, so that a start or length that passes the check also fits toInt() below.
    constexpr double largestPosition = 2147483647;

    QJsonObject toJson(const Bookmark& mark)
    {
        return { { startKey, mark.place.start }, { lengthKey, mark.place.length },
            { wordsKey, mark.words }, { timeKey, mark.time } };
    }

    // Everything is checked before anything is read, because Qt's conversions turn a wrong type
    // into a default: a start given as text would otherwise become a bookmark at 0. The words may
    // be empty, and a missing time becomes 0.
    std::optional<Bookmark> bookmarkOf(const QJsonValue& value)
    {
        const QJsonObject mark = value.toObject();
        if (!value.isObject() || !isWholeNumber(mark.value(startKey), largestPosition)
            || !isWholeNumber(mark.value(lengthKey), largestPosition)
            || !mark.value(wordsKey).isString() || !isEntryTime(mark.value(timeKey)))
            return std::nullopt;
        return Bookmark { { mark.value(startKey).toInt(), mark.value(lengthKey).toInt() },
            mark.value(wordsKey).toString(), qint64(mark.value(timeKey).toDouble(0)) };
    }
} // namespace

// A book never marked and one whose bookmarks were all removed both give an empty list.
std::vector<Bookmark> Bookmarks::of(const QString& book) const
{
    return books.valueOf(book).value_or(std::vector<Bookmark>());
}

// The list replaces the book's former one whole, so a caller adding a bookmark passes the existing
// ones along with it.
void Bookmarks::set(const QString& book, std::vector<Bookmark> marks, qint64 when)
{
    books.set(book, std::move(marks), when);
}

void Bookmarks::mergeWith(const Bookmarks& other) { books.mergeWith(other.books); }

QByteArray Bookmarks::toBytes() const
{
    QList<QJsonObject> entries;
    for (const auto& entry : books.newestFirst()) {
        QJsonArray marks;
        for (const Bookmark& mark : entry.value)
            marks.append(toJson(mark));
        // A book with an empty list is written as well: its time is what lets the removal win over
        // an older list in a merge.
        entries.append(
            QJsonObject { { bookKey, entry.book }, { timeKey, entry.time }, { marksKey, marks } });
    }
    return writeJsonEntries(entries);
}

Bookmarks Bookmarks::fromBytes(const QByteArray& bytes, bool* whole)
{
    const JsonEntries read = readJsonEntries(bytes);
    bool allRead = read.whole;
    std::vector<PerBook<std::vector<Bookmark>, mostBooks>::Entry> entries;
    for (const QJsonObject& book : read.objects) {
        std::vector<Bookmark> marks;
        for (const QJsonValue& value : book.value(marksKey).toArray()) {
            if (const std::optional<Bookmark> mark = bookmarkOf(value))
                marks.push_back(*mark);
            else
                allRead = false;
        }
        // toArray() gives an empty array for anything that is no array, so the loop above cannot
        // tell a missing list from an empty one. An entry with "bookmarks": [] passes here, one
        // without that key does not.
        if (book.value(bookKey).toString().isEmpty() || !book.value(marksKey).isArray()
            || !isEntryTime(book.value(timeKey)))
            allRead = false;
        // A faulty entry may be added too, as allRead is false by then and the entries are dropped
        // together below.
        entries.push_back({ book.value(bookKey).toString(), std::move(marks),
            qint64(book.value(timeKey).toDouble(0)) });
    }
    // Set to true or false alike, so the caller's starting value does not matter.
    if (whole)
        *whole = allRead;
    Bookmarks bookmarks;
    // A damaged file is no record of bookmarks: one half-read could bring back a removed one.
    if (allRead)
        bookmarks.books.take(std::move(entries));
    return bookmarks;
}

} // namespace settingsfile
