// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/piecedecoding.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace book {

// An encoding a reader can choose for a book: as a menu names it, and as Qt's decoder knows it.
struct ChoosableEncoding {
    const char* displayName;
    const char* name;
};

// The encodings a reader can choose, in the order a menu shows them.
const std::vector<ChoosableEncoding>& choosableEncodings();

// The canonical name of the encoding a reader typed, in any case: any name Qt's decoder knows,
// or a display name of choosableEncodings(). Nothing for a name of no encoding, nor of one that a
// book cannot be read in (UTF-32, or sets such as ISO-2022-JP that keep a state from line to
// line). "cp1251" is "windows-1251", "sjis" "Shift_JIS". UTF-16 named without its byte order is
// "UTF-16", which a book's own bytes resolve (utf16NameFor).
std::optional<QByteArray> encodingNamed(QStringView typed);

// "UTF-16LE" or "UTF-16BE" for a book in UTF-16, from the start of its bytes: the order its
// byte-order mark gives, else the one its line breaks and spaces tell, else little-endian, as
// most such files are.
QByteArray utf16NameFor(const QByteArray& start);

// The name a reader is shown for an encoding of that canonical name: "Cyrillic (Windows-1251)",
// "Unicode (UTF-16LE)", or for a set not in choosableEncodings() its name, such as "ISO-8859-5".
QString displayNameOf(const QByteArray& name);

// The encoding a book's text was read in.
struct TextEncoding {
    QByteArray name = "UTF-8"; // canonical, as encodingNamed gives it
    QString displayName = QStringLiteral("Unicode (UTF-8)");
    // UTF-8, or ASCII, which is a part of it: what a status line need not name.
    bool isUtf8 = true;
};

namespace decoding {

    // The walk for an encoding of that canonical name; none for a name encodingNamed gives none.
    std::optional<Encoding> encodingFor(const QByteArray& name);
    QByteArray nameOf(const Encoding& encoding);
    TextEncoding textEncodingOf(const Encoding& encoding);

} // namespace decoding

} // namespace book
