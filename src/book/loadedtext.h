// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookfile.h"
#include "book/piecedecoding.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace book {

// A stretch of a book's bytes, and where its text starts.
struct Stretch {
    qint64 byteStart = 0;
    qint64 byteEnd = 0;
    qsizetype unitStart = 0;
    // Whether the bytes before the stretch ended with a CR.
    bool afterCr = false;
    // How many line breaks its text holds.
    qsizetype breaks = 0;
};

// The text of a book, as its reader needs it: every position known from the start, each
// stretch of the text decoded from the book's bytes when it is first asked for, or before that
// by a thread of its own (decodeInBackground), so that a book's first screen is there long
// before its last page is decoded. A text with no character above U+00FF is held one byte a
// character; others as UTF-16. UTF-16 is made only for what is handed out.
//
// Its const functions may be called from one thread while the background thread decodes.
class LoadedText {
public:
    // A text that is decoded already.
    explicit LoadedText(QString text = QString());
    // The text of the file's bytes, stretch by stretch as the stretches say, `units` UTF-16
    // units in all; oneByte says that no character of it is above U+00FF.
    LoadedText(std::unique_ptr<const ReadOnlyFile> file, std::vector<Stretch> stretches,
        decoding::Encoding encoding, qsizetype units, bool oneByte);
    // Stops the background thread.
    ~LoadedText();
    LoadedText(const LoadedText&) = delete;
    LoadedText& operator=(const LoadedText&) = delete;

    qsizetype size() const { return length; }
    bool isOneBytePerCharacter() const { return oneByte; }

    QChar at(qsizetype position) const;
    // Copies count units from the position on to out.
    void copy(qsizetype position, qsizetype count, QChar* out) const;
    QString mid(qsizetype position, qsizetype count) const;
    // The whole text: waits for it.
    QString toString() const;

    // Whether every stretch is decoded.
    bool isComplete() const { return complete.load(std::memory_order_acquire); }
    // Decodes, on the calling thread, every stretch not decoded yet, while the background
    // thread goes on with the others; returns when all are.
    void completeNow() const;
    // Starts threads that decode every stretch not decoded yet.
    void decodeInBackground();

    // Called once, on whichever thread found it, when a stretch could not be decoded from the
    // bytes it was counted from. Set it before decoding starts.
    void setFailureHandler(std::function<void()> handler) { failureHandler = std::move(handler); }
    bool hasFailed() const { return failed.load(); }
    // Throws FileError, saying why, when a stretch could not be decoded.
    void throwIfFailed() const;

    // As QStringView's functions of these names, exact and case-sensitive; wait for the whole
    // text.
    qsizetype indexOf(QStringView searched, qsizetype from) const;
    qsizetype lastIndexOf(QStringView searched, qsizetype from) const;

private:
    size_t stretchAt(qsizetype position) const;
    // Makes sure the stretches from first to last are decoded, decoding those that no thread
    // has started on, waiting for those that the other thread is decoding.
    void decode(size_t first, size_t last) const;
    void decodeStretch(size_t stretch) const;
    // Decodes the stretch into its place; returns false when its bytes are not what they were.
    bool decodeInto(const Stretch& stretch, qsizetype units) const;
    void fail(const Stretch& stretch, qsizetype units) const;
    void readyFrom(qsizetype position, qsizetype count) const;

    QString wide;
    QByteArray narrow;
    bool oneByte = false;
    qsizetype length = 0;

    mutable std::unique_ptr<const ReadOnlyFile> file;
    std::vector<Stretch> stretches;
    decoding::Encoding encoding = decoding::Encoding::Utf8;
    enum State : int { Waiting, Decoding, Decoded };
    std::unique_ptr<std::atomic<int>[]> states;
    mutable std::atomic<size_t> decodedCount { 0 };
    mutable std::atomic<bool> complete { true };
    mutable std::mutex decodedMutex;
    mutable std::condition_variable stretchDecoded;

    std::function<void()> failureHandler;
    mutable std::atomic<bool> failed { false };
    std::atomic<bool> stopping { false };
    std::vector<std::thread> background;
};

} // namespace book
