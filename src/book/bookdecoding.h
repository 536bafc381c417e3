// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace book {

// A book file's bytes as the text to show. The encoding comes from a byte-order mark
// (FF FE: UTF-16 little-endian, FE FF: UTF-16 big-endian, EF BB BF: UTF-8), and is UTF-8 without
// one, each byte of an invalid sequence shown as "?". Old 8-bit books, which hold no valid
// multi-byte UTF-8 sequence at all, are read as Windows-1252. Every CR LF, lone LF and lone CR
// becomes one "\n".
QString decodeBook(const QByteArray& bytes);

} // namespace book
