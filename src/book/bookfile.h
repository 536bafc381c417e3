#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace book {

// The whole content of a regular file. Throws FileError when the path names no readable
// file (missing, a folder, no permission) or the read fails part-way.
QByteArray readWholeFile(const QString& path);

// The same file handed over in pieces of at most pieceSize bytes, in order, each with the size
// of the whole file, so that a large file need not be held whole. take returns false to stop
// early. Throws FileError as readWholeFile does.
void readFileInPieces(const QString& path, qsizetype pieceSize,
    const std::function<bool(QByteArrayView piece, qint64 fileSize)>& take);

} // namespace book
