// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/caption.h"

#include <algorithm>

namespace book {

QString fileNameOf(const QString& path)
{
    qsizetype last = -1;
    for (const QChar separator : { QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':') })
        last = std::max(last, path.lastIndexOf(separator));
    return path.mid(last + 1);
}

// A name may hold any byte but "/": a line break, a tab or an escape in it would break the caption
// or hide part of it, so each control character shows as its Unicode picture (U+2400 onwards).
QString captionFor(const QString& book)
{
    QString name = fileNameOf(book);
    for (QChar& c : name) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
        else if (c.category() == QChar::Other_Control)
            c = QChar(0xFFFD);
    }
    return QStringLiteral("Tomelark : ") + name;
}

} // namespace book
