// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/jsonentries.h"

#include <QJsonDocument>
#include <optional>

namespace settingsfile {

namespace {

    bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    qsizetype skipSpace(const QByteArray& bytes, qsizetype at)
    {
        while (at < bytes.size() && isSpace(bytes[at]))
            ++at;
        return at;
    }

    // Where the array element starting at `at` ends: at the comma or bracket after it at its own
    // depth, outside any string; or the end of the bytes when it is cut short.
    qsizetype elementEnd(const QByteArray& bytes, qsizetype at)
    {
        // Counts the brackets opened inside the element. In {"a":[1,2]}, the inner comma is met at
        // depth 2 and passed over; the last one is met at depth 0 and ends the element.
        int depth = 0;
        bool inString = false;
        for (; at < bytes.size(); ++at) {
            const char c = bytes[at];
            if (inString) {
                // Skips the escaped character, so that \" does not end the string. After a
                // backslash as the last byte, `at` passes the end, and the size is still what is
                // returned.
                if (c == '\\')
                    ++at;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == ',' || c == ']') && depth == 0) {
                // Tested before the closing brackets are counted: a ] at depth 0 belongs to the
                // outer array, not to the element.
                return at;
            } else if (c == '}' || c == ']') {
                --depth;
            }
        }
        return bytes.size();
    }

    std::optional<QJsonObject> objectIn(const QByteArray& element)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(element, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        return document.object();
    }

} // namespace

// Cuts the array into elements and parses each alone, so one damaged entry does not cost the
// reader the others, as parsing the whole at once would.
JsonEntries readJsonEntries(const QByteArray& bytes)
{
    JsonEntries read;
    qsizetype at = skipSpace(bytes, 0);
    if (at == bytes.size())
        return read;
    if (bytes[at] != '[') {
        read.whole = false;
        return read;
    }
    at = skipSpace(bytes, at + 1);
    // An empty array is answered here, since the loop would take the nothing before the bracket
    // for a damaged element.
    if (at < bytes.size() && bytes[at] == ']')
        return { {}, skipSpace(bytes, at + 1) == bytes.size() };
    while (at < bytes.size()) {
        const qsizetype end = elementEnd(bytes, at);
        const std::optional<QJsonObject> object = objectIn(bytes.mid(at, end - at));
        if (object)
            read.objects.append(*object);
        else
            read.whole = false;
        // No comma or bracket followed, so the file was cut short; an object that was complete up
        // to there has already been kept.
        if (end == bytes.size()) {
            read.whole = false;
            break;
        }
        if (bytes[end] == ']') {
            read.whole = read.whole && skipSpace(bytes, end + 1) == bytes.size();
            break;
        }
        at = skipSpace(bytes, end + 1);
    }
    // Reached when the bytes end right after the opening bracket or a comma. A closing bracket
    // leaves `at` on the last element, so a complete array is not affected.
    if (at >= bytes.size())
        read.whole = false;
    return read;
}

QByteArray writeJsonEntries(const QList<QJsonObject>& objects)
{
    QByteArray bytes("[\n");
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The compact form has no line breaks, which keeps each object on one line.
        bytes += QJsonDocument(objects[i]).toJson(QJsonDocument::Compact);
        bytes += i + 1 < objects.size() ? ",\n" : "\n";
    }
    bytes += "]\n";
    return bytes;
}

bool isWholeNumber(const QJsonValue& value, double largest)
{
    const double number = value.toDouble(-1);
    // Anything but a number becomes -1 and fails. The range is tested before the cast, which is
    // undefined for a double too large for qint64; 3.5 fails because it comes back as 3.
    return value.isDouble() && number >= 0 && number <= largest && number == double(qint64(number));
}

bool isEntryTime(const QJsonValue& value)
{
    // Up to 2 to the power of 53 a double holds every whole number exactly, so a time survives
    // being written and read.
    return value.isUndefined() || isWholeNumber(value, double(qint64(1) << 53));
}

} // namespace settingsfile
