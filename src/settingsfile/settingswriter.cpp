// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/settingswriter.h"

namespace settingsfile {

namespace {

    void appendLine(QByteArray& bytes, const QByteArray& line)
    {
        bytes += line;
        bytes += "\r\n";
    }

    // A path with a line break, or with the byte 26 that ends the file for its reader, cannot be
    // read back as the one line it must be: it is written as no path at all, so that the file
    // stays nine lines and the next start restores nothing wrong.
    QByteArray oneLine(const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        const bool breaks = bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\x1A');
        return breaks ? QByteArray() : bytes;
    }

} // namespace

QByteArray settingsFileBytes(const StoredSettings& values)
{
    QByteArray bytes;
    for (QString StoredSettings::*text : textLines)
        appendLine(bytes, oneLine(values.*text));
    for (int StoredSettings::*number : numberLines)
        appendLine(bytes, QByteArray::number(values.*number));
    return bytes;
}

} // namespace settingsfile
