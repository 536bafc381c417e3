#include "settingsfile/settingswriter.h"

namespace settings {

namespace {

    void appendLine(QByteArray& bytes, const QByteArray& line)
    {
        bytes += line;
        bytes += "\r\n";
    }

} // namespace

QByteArray settingsFileBytes(const StoredSettings& values)
{
    QByteArray bytes;
    appendLine(bytes, values.folder.toUtf8());
    appendLine(bytes, values.book.toUtf8());
    for (const int number : { values.fontSize, values.top, values.left, values.height, values.width,
             values.selStart, values.selLength })
        appendLine(bytes, QByteArray::number(number));
    return bytes;
}

} // namespace settings
