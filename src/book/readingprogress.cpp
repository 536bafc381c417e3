// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/readingprogress.h"

#include <QCoreApplication>

namespace book {

// Puts a reading place into one translatable line, its numbers written in the locale's way.
QString progressText(const ReadingProgress& progress, const QLocale& locale)
{
    // Multiplied before dividing, so 999 of 1,000 gives 99; a length of zero gives 0.
    const qint64 percent
        = progress.length > 0 ? qint64(progress.position) * 100 / progress.length : 0;
    return QCoreApplication::translate("ReadingProgress", "%1 %   line %2 of %3")
        .arg(locale.toString(percent), locale.toString(qint64(progress.line)),
            locale.toString(qint64(progress.lines)));
}

} // namespace book
