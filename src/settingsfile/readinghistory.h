#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace settings {

// A reading position as the settings file counts it: UTF-16 code units, each line break two.
struct ReadingPlace {
    int start = 0;
    int length = 0;
    friend bool operator==(const ReadingPlace& a, const ReadingPlace& b)
    {
        return a.start == b.start && a.length == b.length;
    }
};

// The last reading place in every book the reader has shown, by the book's absolute path,
// newest first; the newest 1,000 books are kept.
class ReadingHistory {
public:
    static constexpr int mostBooks = 1000;

    std::optional<ReadingPlace> placeIn(const QString& book) const;
    // Makes the book the newest, at that place.
    void remember(const QString& book, ReadingPlace place);

    qsizetype size() const { return qsizetype(entries.size()); }

    // The history as its file holds it (JSON, newest first), and back. Bytes that are no such
    // history, wholly or in part, give what of them can be read: a damaged file costs the reader
    // nothing but the places it lost.
    QByteArray toBytes() const;
    static ReadingHistory fromBytes(const QByteArray& bytes);

private:
    struct Entry {
        QString book;
        ReadingPlace place;
    };
    std::vector<Entry> entries;
};

} // namespace settings
