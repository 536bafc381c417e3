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

QString captionFor(const QString& book) { return QStringLiteral("Tomelark : ") + fileNameOf(book); }

} // namespace book
