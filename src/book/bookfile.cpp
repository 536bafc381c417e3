#include "book/bookfile.h"

#include "book/fileerror.h"

#include <QFile>
#include <QFileInfo>

namespace book {

namespace {

    void openForReading(QFile& file, const QString& path)
    {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.exists() || info.isDir())
            throw FileError("Cannot open file \"" + path.toStdString() + "\"");
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(file.errorString().toStdString());
    }

} // namespace

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    openForReading(file, path);

    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(file.errorString().toStdString());
    return bytes;
}

void readFileInPieces(const QString& path, qsizetype pieceSize,
    const std::function<bool(QByteArrayView piece, qint64 fileSize)>& take)
{
    QFile file(path);
    openForReading(file, path);
    const qint64 fileSize = file.size();
    QByteArray piece(pieceSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(piece.data(), pieceSize);
        if (read < 0 || file.error() != QFileDevice::NoError)
            throw FileError(file.errorString().toStdString());
        if (read == 0 || !take(QByteArrayView(piece.constData(), read), fileSize))
            return;
    }
}

} // namespace book
