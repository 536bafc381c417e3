// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/readinghistory.h"

#include "settingsfile/jsonentries.h"
#include "settingsfile/newestfirst.h"

#include <QJsonObject>
#include <algorithm>
#include <limits>

namespace settingsfile {

namespace {
    const QString bookKey = QStringLiteral("book");
    const QString startKey = QStringLiteral("start");
    const QString lengthKey = QStringLiteral("length");
    const QString timeKey = QStringLiteral("time");

    bool isWholeNumber(const QJsonValue& value, double largest)
    {
        const double number = value.toDouble(-1);
        return value.isDouble() && number >= 0 && number <= largest
            && number == double(qint64(number));
    }

    bool isPosition(const QJsonValue& value)
    {
        return isWholeNumber(value, std::numeric_limits<qint32>::max());
    }

    // Milliseconds since the epoch, as many as a double holds exactly.
    bool isTime(const QJsonValue& value)
    {
        return value.isUndefined() || isWholeNumber(value, double(qint64(1) << 53));
    }
}

std::optional<ReadingPlace> ReadingHistory::placeIn(const QString& book) const
{
    const auto found = std::find_if(
        entries.begin(), entries.end(), [&book](const Entry& entry) { return entry.book == book; });
    if (found == entries.end())
        return std::nullopt;
    return found->place;
}

void ReadingHistory::remember(const QString& book, ReadingPlace place, qint64 when)
{
    // Never older than the newest before it, should the clock have been set back meanwhile.
    if (!entries.empty())
        when = std::max(when, entries.front().time);
    entries.insert(entries.begin(), Entry { book, place, when });
    keepNewestFirst();
}

void ReadingHistory::mergeWith(const ReadingHistory& other)
{
    entries.insert(entries.end(), other.entries.begin(), other.entries.end());
    keepNewestFirst();
}

void ReadingHistory::keepNewestFirst()
{
    settingsfile::keepNewestFirst(
        entries, [](const Entry& entry) { return entry.book; }, mostBooks);
}

QByteArray ReadingHistory::toBytes() const
{
    QList<QJsonObject> books;
    for (const Entry& entry : entries) {
        books.append(QJsonObject { { bookKey, entry.book }, { startKey, entry.place.start },
            { lengthKey, entry.place.length }, { timeKey, entry.time } });
    }
    return writeJsonEntries(books);
}

ReadingHistory ReadingHistory::fromBytes(const QByteArray& bytes, bool* whole)
{
    const JsonEntries read = readJsonEntries(bytes);
    bool allRead = read.whole;
    ReadingHistory history;
    for (const QJsonObject& book : read.objects) {
        const QString path = book.value(bookKey).toString();
        if (path.isEmpty() || !isPosition(book.value(startKey))
            || !isPosition(book.value(lengthKey)) || !isTime(book.value(timeKey))) {
            allRead = false;
            continue;
        }
        history.entries.push_back(
            { path, { book.value(startKey).toInt(), book.value(lengthKey).toInt() },
                qint64(book.value(timeKey).toDouble(0)) });
    }
    history.keepNewestFirst();
    if (whole)
        *whole = allRead;
    return history;
}

} // namespace settingsfile
