// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreading.h"
#include "book/fileerror.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

template <typename T> class QFutureWatcher;

namespace commands {

class TextReports;

// What reading a book came to: its text, or why there is none.
struct ReadResult {
    QString path;
    book::BookText text;
    std::optional<book::FileError::Reason> failure;
};

// Reads books off the window's thread, one at a time: the window keeps painting and taking the
// reader's commands while a large book is read, and says how far the reading is.
//
// Only the latest book asked for is ever reported: opening another, or cancel(), stops the one
// under way at its next piece and forgets it. Once a book is shown, decodeRestAside() decodes the
// rest of its text on threads of its own, and wholeTextReady() says when all of it is there.
class BookLoader : public QObject {
    Q_OBJECT
public:
    explicit BookLoader(QObject* parent = nullptr);
    // Stops the reading under way and waits for it: no thread outlives the loader.
    ~BookLoader() override;

    // Starts reading a book on a thread of the pool, before any window or loader exists: at
    // start-up the remembered book is read while the window is made. An empty path reads nothing.
    // The encoding is the canonical name of the one the reader chose; empty: the book's own.
    static QFuture<ReadResult> startReading(
        const QString& path, const QByteArray& encoding = QByteArray(), bool rescan = false);
    // The book at path read ahead in that encoding: taken by the first load() of the same book
    // in the same encoding, cancelled by any other.
    void takeReadAhead(QFuture<ReadResult> reading, const QString& path,
        const QByteArray& encoding = QByteArray());

    void load(const QString& path, const QByteArray& encoding = QByteArray());
    // Loads the book by a scan of its bytes, whatever index of it is kept: for the book shown,
    // once its index proved wrong (indexFailed).
    void rescan(const QString& path, const QByteArray& encoding = QByteArray());
    void cancel();
    bool isLoading() const { return watcher != nullptr; }

    // Decodes what is not decoded yet of the text shown, a book the loader read, aside.
    void decodeRestAside();

signals:
    // How far the reading is, from 0 to 100.
    void progressed(int percent);
    // The book is read: every position in it is known, and its first screen can be shown.
    void loaded(const QString& path, const book::BookText& text);
    void failed(const QString& path, book::FileError::Reason reason);
    // The whole text of the book last loaded is decoded and held.
    void wholeTextReady();
    // The book's file no longer holds what was read of it, so the rest of its text cannot be
    // decoded: it changed on disk, or went.
    void textUnreadable();
    // The index the book last loaded was read by proved wrong as its text was decoded, and is
    // forgotten: the book is to be loaded again, by a scan (rescan), to be shown as it is.
    void indexFailed();

private:
    void watch(QFuture<ReadResult> reading);
    void finish();
    void stopWatching();
    void watchText(const book::BookText& text);

    QFutureWatcher<ReadResult>* watcher = nullptr;
    QFuture<ReadResult> readAhead;
    QString aheadPath;
    QByteArray aheadEncoding;
    std::shared_ptr<TextReports> reports;
    // The text last loaded, for its rest to be decoded; shared with the view that shows it.
    std::shared_ptr<book::LoadedText> shownText;
};

} // namespace commands
