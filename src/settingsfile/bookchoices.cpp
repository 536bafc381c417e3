// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/bookchoices.h"

#include "settingsfile/jsonentries.h"

#include <QJsonObject>

namespace settingsfile {

namespace {
    // These names are the file's format. Renaming the book key would make isChoice refuse every
    // entry already saved; renaming one of the others would silently lose that value.
    const QString bookKey = QStringLiteral("book");
    const QString encodingKey = QStringLiteral("encoding");
    const QString joinKey = QStringLiteral("joinLines");
    const QString chapterLinesKey = QStringLiteral("chapterLines");
    const QString timeKey = QStringLiteral("time");

    // A missing optional value is fine, since toBytes leaves out what was not chosen, but one of
    // the wrong type refuses the whole entry.
    bool isChoice(const QJsonObject& book)
    {
        const QJsonValue encoding = book.value(encodingKey);
        const QJsonValue join = book.value(joinKey);
        const QJsonValue chapterLines = book.value(chapterLinesKey);
        return !book.value(bookKey).toString().isEmpty()
            && (encoding.isUndefined() || encoding.isString())
            && (join.isUndefined() || join.isBool())
            && (chapterLines.isUndefined() || chapterLines.isString())
            && isEntryTime(book.value(timeKey));
    }
}

// A book without an entry gets the same answer as one whose choices were all taken back:
// everything automatic.
BookChoice BookChoices::choiceFor(const QString& book) const
{
    return choices.valueOf(book).value_or(BookChoice());
}

void BookChoices::choose(const QString& book, const BookChoice& choice, qint64 when)
{
    choices.set(book, choice, when);
}

void BookChoices::mergeWith(const BookChoices& other) { choices.mergeWith(other.choices); }

QByteArray BookChoices::toBytes() const
{
    QList<QJsonObject> books;
    for (const auto& entry : choices.newestFirst()) {
        // Book and time are written even when nothing else is, so that a choice taken back can
        // still win over an older one in a merge.
        QJsonObject book { { bookKey, entry.book }, { timeKey, entry.time } };
        if (!entry.value.encoding.isEmpty())
            book.insert(encodingKey, QString::fromLatin1(entry.value.encoding));
        // Tests whether there is a choice, not what it is: false is written too, as a missing
        // value means the book decides.
        if (entry.value.joinLines)
            book.insert(joinKey, *entry.value.joinLines);
        if (!entry.value.chapterLines.isEmpty())
            book.insert(chapterLinesKey, entry.value.chapterLines);
        books.append(book);
    }
    return writeJsonEntries(books);
}

BookChoices BookChoices::fromBytes(const QByteArray& bytes, bool* whole)
{
    const JsonEntries read = readJsonEntries(bytes);
    bool allRead = read.whole;
    std::vector<PerBook<BookChoice, mostBooks>::Entry> entries;
    for (const QJsonObject& book : read.objects) {
        if (!isChoice(book)) {
            // The other entries are still used; the cleared flag makes saveStore keep a copy of
            // the damaged file before replacing it.
            allRead = false;
            continue;
        }
        BookChoice choice { book.value(encodingKey).toString().toLatin1(), std::nullopt,
            book.value(chapterLinesKey).toString() };
        if (book.value(joinKey).isBool())
            choice.joinLines = book.value(joinKey).toBool();
        // An entry without a time gets 0, and so is older than one dated later.
        entries.push_back(
            { book.value(bookKey).toString(), choice, qint64(book.value(timeKey).toDouble(0)) });
    }
    BookChoices choices;
    choices.choices.take(std::move(entries));
    if (whole)
        *whole = allRead;
    return choices;
}

} // namespace settingsfile
