// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/readinghistory.h"

#include "settingsfile/jsonentries.h"

#include <QJsonObject>
#include <algorithm>
#include <limits>

namespace settingsfile {

namespace {
    // Holds the last place per book and converts it to JSON and back. Lookups, merges and updates
    // all go to the one PerBook store, which sorts newest first and drops repeated and surplus
    // books after each change, so nothing here sorts. toBytes and fromBytes share these keys:
    // changing one would make the entries of files already written unreadable or lose their tops
    // or times.
    const QString bookKey = QStringLiteral("book");
    const QString startKey = QStringLiteral("start");
    const QString lengthKey = QStringLiteral("length");
    const QString topKey = QStringLiteral("top");
    const QString timeKey = QStringLiteral("time");

    // The bound is that of a 32-bit int, because toInt in fromBytes gives 0 for a number beyond
    // it.
    bool isPosition(const QJsonValue& value)
    {
        return isWholeNumber(value, std::numeric_limits<qint32>::max());
    }

}

std::optional<ReadingPlace> ReadingHistory::placeIn(const QString& book) const
{
    const std::optional<PlaceOnPage> kept = places.valueOf(book);
    return kept ? std::optional(kept->place) : std::nullopt;
}

std::optional<PlaceOnPage> ReadingHistory::pageIn(const QString& book) const
{
    return places.valueOf(book);
}

void ReadingHistory::remember(const QString& book, ReadingPlace place, qint64 when, int top)
{
    places.set(book, PlaceOnPage { place, top }, when);
}

QStringList ReadingHistory::recentBooks(
    qsizetype count, const std::function<bool(const QString&)>& wanted) const
{
    QStringList books;
    for (const auto& entry : places.newestFirst()) {
        if (books.size() == count)
            break;
        if (wanted(entry.book))
            books.append(entry.book);
    }
    return books;
}

void ReadingHistory::mergeWith(const ReadingHistory& other) { places.mergeWith(other.places); }

QByteArray ReadingHistory::toBytes() const
{
    QList<QJsonObject> books;
    for (const auto& entry : places.newestFirst()) {
        QJsonObject book { { bookKey, entry.book }, { startKey, entry.value.place.start },
            { lengthKey, entry.value.place.length }, { timeKey, entry.time } };
        // An unknown top, -1, leaves the key out, and fromBytes turns the missing key into -1
        // again.
        if (entry.value.top >= 0)
            book.insert(topKey, entry.value.top);
        books.append(book);
    }
    return writeJsonEntries(books);
}

ReadingHistory ReadingHistory::fromBytes(const QByteArray& bytes, bool* whole)
{
    const JsonEntries read = readJsonEntries(bytes);
    bool allRead = read.whole;
    std::vector<PerBook<PlaceOnPage, mostBooks>::Entry> entries;
    for (const QJsonObject& book : read.objects) {
        const QString path = book.value(bookKey).toString();
        // A path that is missing or no string comes out empty. Such an entry is dropped alone, and
        // the rest are still read.
        if (path.isEmpty() || !isPosition(book.value(startKey))
            || !isPosition(book.value(lengthKey)) || !isEntryTime(book.value(timeKey))) {
            allRead = false;
            continue;
        }
        // A page that cannot be read costs the page, not the place.
        const int top = isPosition(book.value(topKey)) ? book.value(topKey).toInt() : -1;
        // Milliseconds since the epoch outgrow an int, hence the double; a missing time becomes 0,
        // the oldest.
        entries.push_back(
            { path, { { book.value(startKey).toInt(), book.value(lengthKey).toInt() }, top },
                qint64(book.value(timeKey).toDouble(0)) });
    }
    ReadingHistory history;
    // The file's order need not be trusted: of two entries for one book with times 5 and 9, the 9
    // stays.
    history.places.take(std::move(entries));
    if (whole)
        *whole = allRead;
    return history;
}

} // namespace settingsfile
