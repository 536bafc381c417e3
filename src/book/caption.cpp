#include "book/caption.h"

QString ExtractFileName(const QString& path)
{
    qsizetype last = -1;
    for (const QChar separator : { QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':') })
        last = std::max(last, path.lastIndexOf(separator));
    return path.mid(last + 1);
}

QString captionFor(const QString& currentFile)
{
    return QStringLiteral("Tomelark : ") + ExtractFileName(currentFile);
}
