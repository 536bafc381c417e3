// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookfile.h"
#include "book/loadedtext.h"
#include "book/utf8evidence.h"

#include <QFuture>
#include <QString>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace book {

// What a scan of a book's bytes found: enough to show any of its text without scanning it again.
struct BookIndex {
    decoding::Encoding encoding;
    qsizetype units = 0;
    bool oneByte = true;
    std::vector<Stretch> stretches;
    ParagraphStarts paragraphStarts;
    // The encoding the reader chose (empty: none), and, for a book without a mark read as its
    // bytes said, how well they read as UTF-8: what chose its encoding, to be checked again.
    QByteArray choice;
    decoding::Utf8Evidence evidence;
    bool surrogates = false;
    // For an index read from its file, the paragraph starts there, for its text to be checked
    // against as it is decoded.
    RecordedStarts recordedStarts;
};

// The indexes of the large books read lately, one file each in a folder of their own, so that
// such a book opens again, at start-up above all, without the scan of its bytes that would take
// as long as the window takes to appear. An index is used only for the very file it was made
// of, unchanged since: same size, same inode and device, same modification and status change
// times. A file changed so lately that a change could still follow within the same tick of the
// clock is not indexed. An index that does not read back whole and consistent is ignored, and
// one whose text turns out not to decode, or that the text denies as it is decoded (its
// paragraph starts, its flags: LoadedText::setIndexChecks), is forgotten; its book is scanned as
// any other.
class BookIndexes {
public:
    // Indexes in `folder`, for books of at least `smallest` bytes left unchanged for at least
    // `settledMs`, the newest `kept` of them.
    explicit BookIndexes(
        QString folder, qint64 smallest = 8 << 20, qint64 settledMs = 2000, int kept = 8);

    // The indexes in this user's cache folder.
    static const BookIndexes& ofThisUser();

    // The index of the book at path, if one was made of the file as it is now.
    std::optional<BookIndex> load(const QString& path, const FileStamp& file) const;
    // What forgets the index of the book at path made of that file, for a text read from it
    // that could not be decoded: the book is scanned again the next time it is read.
    std::function<void()> forgetting(const QString& path, const FileStamp& file) const;
    // Whether a book of that file would be indexed.
    bool wants(const FileStamp& file) const;
    // Writes the index of the book at path away, atomically, and drops the oldest beyond those
    // kept. Fails silently: an index only saves time.
    void save(const QString& path, const FileStamp& file, const BookIndex& index) const;
    // Saves it aside (book::runAside), after any save before it: the book is shown meanwhile.
    void saveAside(const QString& path, const FileStamp& file, BookIndex index) const;
    // Waits for the last save.
    void waitForSaving() const;

    ~BookIndexes();
    BookIndexes(const BookIndexes&) = delete;
    BookIndexes& operator=(const BookIndexes&) = delete;

private:
    QString indexPath(const QString& book) const;

    QString folder;
    qint64 smallest;
    qint64 settledMs;
    int kept;
    mutable std::mutex savingLock;
    mutable QFuture<void> saving;
};

} // namespace book
