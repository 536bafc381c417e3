// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/readinghistory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <limits>

namespace settings {

namespace {
    const QString bookKey = QStringLiteral("book");
    const QString startKey = QStringLiteral("start");
    const QString lengthKey = QStringLiteral("length");

    bool isPosition(const QJsonValue& value)
    {
        const double number = value.toDouble(-1);
        return value.isDouble() && number >= 0 && number <= std::numeric_limits<qint32>::max()
            && number == double(qint64(number));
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

void ReadingHistory::remember(const QString& book, ReadingPlace place)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                      [&book](const Entry& entry) { return entry.book == book; }),
        entries.end());
    entries.insert(entries.begin(), Entry { book, place });
    if (entries.size() > size_t(mostBooks))
        entries.resize(size_t(mostBooks));
}

QByteArray ReadingHistory::toBytes() const
{
    QJsonArray books;
    for (const Entry& entry : entries) {
        books.append(QJsonObject { { bookKey, entry.book }, { startKey, entry.place.start },
            { lengthKey, entry.place.length } });
    }
    return QJsonDocument(books).toJson(QJsonDocument::Indented);
}

ReadingHistory ReadingHistory::fromBytes(const QByteArray& bytes)
{
    ReadingHistory history;
    const QJsonArray books = QJsonDocument::fromJson(bytes).array();
    for (const QJsonValue& value : books) {
        const QJsonObject book = value.toObject();
        const QString path = book.value(bookKey).toString();
        if (path.isEmpty() || !isPosition(book.value(startKey))
            || !isPosition(book.value(lengthKey)) || history.placeIn(path))
            continue;
        history.entries.push_back(
            { path, { book.value(startKey).toInt(), book.value(lengthKey).toInt() } });
        if (history.size() == mostBooks)
            break;
    }
    return history;
}

} // namespace settings
