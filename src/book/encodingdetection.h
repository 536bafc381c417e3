// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <optional>

namespace book {

// The bytes of a book that the encoding detector is shown: the whole book when it is small, else
// a part at its start, in its middle and at its end, so that a book of a hundred megabytes costs
// no more than one of a few hundred kilobytes. The later parts start after their first line
// break, where a character surely starts. `read` gives `count` bytes from `offset` on.
QByteArray detectionSample(
    qint64 bookSize, const std::function<QByteArray(qint64 offset, qint64 count)>& read);
inline QByteArray detectionSample(const QByteArray& book)
{
    return detectionSample(book.size(), [&book](qint64 offset, qint64 count) {
        return book.mid(qsizetype(offset), qsizetype(count));
    });
}
// Whether the sample of a book of that size is the whole book.
bool sampleIsWhole(qint64 bookSize);

// The older character set the detector (uchardet) finds a sample to be in, by its canonical name
// (encodingNamed); nothing when it is unsure, names a Western set (Windows-1252, ISO-8859-1 or
// -15, which the rule for old 8-bit books reads already), Unicode, or a set that a book cannot be
// read in. A sample with fewer than a few dozen bytes that are not UTF-8 tells the detector too
// little: it names a set at random for a text of ASCII with a stray byte or two.
std::optional<QByteArray> guessedEncoding(QByteArrayView sample);

} // namespace book
