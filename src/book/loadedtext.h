// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookfile.h"
#include "book/piecedecoding.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace book {

class ForwardReading;

// Paragraph starts as the file of an index holds them, in the memory it was read into, kept
// rather than copied: a text checks its own against them (LoadedText::setIndexChecks). Each is
// read on its own, as the file need not place them on a boundary of their size.
class RecordedStarts {
public:
    RecordedStarts() = default;
    RecordedStarts(std::shared_ptr<const void> memory, const char* first, qsizetype count)
        : memory(std::move(memory))
        , first(first)
        , count(count)
    {
    }

    bool isEmpty() const { return count == 0; }
    qsizetype size() const { return count; }
    qint32 at(qsizetype i) const
    {
        qint32 start;
        std::memcpy(&start, first + i * qsizetype(sizeof start), sizeof start);
        return start;
    }
    // Which is the first start above the position, from the one at `from` on, in starts that
    // only grow; size() for none.
    qsizetype firstAbove(qint64 position, qsizetype from = 0) const
    {
        qsizetype after = count;
        while (from < after) {
            const qsizetype middle = from + (after - from) / 2;
            if (at(middle) <= position)
                from = middle + 1;
            else
                after = middle;
        }
        return from;
    }

private:
    std::shared_ptr<const void> memory;
    const char* first = nullptr;
    qsizetype count = 0;
};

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
// A text larger than it may hold (holdAtMost) is held in part: the stretches used least lately
// are given back to the system, the book stays open, and a stretch given back is decoded again
// from it when it is next asked for. Such a text is never decoded aside, and never complete; a
// search goes through it a window at a time.
//
// Threads. A text held whole may be read (its const functions) from any number of threads at
// once, its own decoding threads among them: its units are allocated once, at construction, and
// never move; each stretch is decoded by the one thread that claims it (its state goes from
// Waiting to Decoding, atomically), which writes its units through narrowUnits or wideUnits and
// publishes them with the release of its Decoded state, which a reader acquires before it reads
// them; a reader that finds a stretch being decoded waits for it. That is why the const functions
// may write: what they write, no other thread reads before it is published. A text held in part
// also gives stretches back between reads, so it is read from one thread only; another thread
// takes a text of its own over the same book (forAnotherThread). Its other functions are called
// before its text is first read.
class LoadedText {
public:
    // A text that is decoded already.
    explicit LoadedText(QString text = QString());
    // The text of the file's bytes, stretch by stretch as the stretches say, `units` UTF-16
    // units in all; oneByte says that no character of it is above U+00FF, surrogates that some
    // character of it may be beyond U+FFFF.
    LoadedText(std::unique_ptr<const ReadOnlyFile> file, std::vector<Stretch> stretches,
        decoding::Encoding encoding, qsizetype units, bool oneByte, bool surrogates = true);
    // What a text may hold decoded at once, unless told otherwise: a 30 MB book is held whole,
    // the text of a 100 MB one in a third of its size.
    static constexpr qint64 defaultHeldBytes = qint64(32) << 20;
    // Stops the background thread.
    ~LoadedText();
    LoadedText(const LoadedText&) = delete;
    LoadedText& operator=(const LoadedText&) = delete;

    qsizetype size() const { return length; }
    bool isOneBytePerCharacter() const { return oneByte; }
    // Whether a character may be in two halves (a surrogate pair): only where the scan of the
    // book's bytes saw one, and in a text given decoded of more than one byte a character.
    bool mayHoldSurrogates() const { return !oneByte && surrogates; }

    // Lets the text hold no more than about this many bytes decoded at once. Call it before
    // the text is first read.
    void holdAtMost(qint64 bytes) { heldLimit = bytes; }
    // Whether the whole text may be held at once, as a text given decoded always is.
    bool isHeldWhole() const { return stretches.empty() || textBytes() <= heldLimit; }
    // How many bytes of decoded text are held now.
    qint64 heldBytes() const { return held.load(std::memory_order_relaxed); }

    QChar at(qsizetype position) const;
    // Copies count units from the position on to out.
    void copy(qsizetype position, qsizetype count, QChar* out) const;
    QString mid(qsizetype position, qsizetype count) const;
    // The whole text: waits for it.
    QString toString() const;

    // The text for a reader on another thread, such as a search aside. A text held whole is
    // safe to read from any thread, and is shared; a text held in part gives back what its
    // reading thread used least lately, so the other reader gets a reading of its own of the
    // same open book, held in part as this one is, or within heldBytes when given. Throws
    // FileError when the book cannot be opened once more.
    static std::shared_ptr<const LoadedText> forAnotherThread(
        std::shared_ptr<const LoadedText> text, qint64 heldBytes = 0);

    // Whether every stretch is decoded and held.
    bool isComplete() const { return complete.load(std::memory_order_acquire); }
    // Decodes, on the calling thread, every stretch not decoded yet, while the background
    // thread goes on with the others; returns when all are. A text held in part is never
    // complete: for it, this does nothing.
    void completeNow() const;
    // Starts threads that decode every stretch not decoded yet, for a text held whole.
    void decodeInBackground();

    // Called once, on whichever thread found it, when a stretch could not be decoded from the
    // bytes it was counted from. Set it before decoding starts.
    void setFailureHandler(std::function<void()> handler) { failureHandler = std::move(handler); }
    // Called once, on whichever thread decoded its last stretch, when the text is complete. Set
    // it before decoding starts.
    void setCompletionHandler(std::function<void()> handler)
    {
        completionHandler = std::move(handler);
    }
    // For a text whose stretches came from an index of its book, checked as each stretch is
    // decoded, since whatever wrote the index may have been wrong: the paragraph starts the
    // index gives within the stretch must be those of its text, each after a line break and one
    // after each, as its flags must be (no character beyond one byte in a text of one byte a
    // character, no surrogate where it said none). A text that proves the index wrong fails as
    // the index's (indexFailed); on the first failure of any kind, forget is called, once,
    // before the failure handler, on the same thread, since the book no longer is, or never
    // was, what its index says. Set before decoding starts.
    void setIndexChecks(RecordedStarts starts, std::function<void()> forget)
    {
        indexStarts = std::move(starts);
        forgetIndex = std::move(forget);
    }
    bool hasFailed() const { return failed.load(); }
    // Whether the text failed as its index's: the book's bytes read as they were, but are not
    // what the index said. The book itself may well be whole, and is to be scanned again; what
    // failed of the text holds blanks meanwhile, rather than any text that is not the book's.
    bool indexFailed() const { return failedByIndex.load(); }
    // Throws FileError, saying why, when a stretch could not be decoded.
    void throwIfFailed() const;

    // As QStringView's functions of these names, exact and case-sensitive, for a from inside
    // the text; they decode what they search, a window at a time.
    qsizetype indexOf(QStringView searched, qsizetype from) const
    {
        return indexOf(searched, from, length);
    }
    qsizetype lastIndexOf(QStringView searched, qsizetype from) const
    {
        return lastIndexOf(searched, from, 0);
    }
    // The same within a stretch of the text, so that a search may go a part at a time and decode
    // no more than the part: an occurrence ends by `end`, or starts at `first` or after it.
    qsizetype indexOf(QStringView searched, qsizetype from, qsizetype end) const;
    qsizetype lastIndexOf(QStringView searched, qsizetype from, qsizetype first) const;

private:
    // Reads the text from its start on with memory of its own, for a text held in part.
    friend class ForwardReading;

    qint64 textBytes() const { return qint64(length) * (oneByte ? 1 : qint64(sizeof(QChar))); }
    qsizetype unitsOf(size_t stretch) const;
    size_t stretchAt(qsizetype position) const;
    // Makes sure the stretches from first to last are decoded, decoding those that no thread
    // has started on, waiting for those that the other thread is decoding.
    void decode(size_t first, size_t last) const;
    void decodeStretch(size_t stretch) const;
    // What decoding a stretch came to: its text, or bytes that could not be read or that changed
    // under the text, or bytes read that do not make the text counted of them (or its index).
    enum class Outcome { Decoded, Unreadable, NotAsCounted };
    // Decodes the stretch into its place.
    Outcome decodeInto(const Stretch& stretch, qsizetype units) const;
    // Decodes the stretch's units to place, a char* for a text of one byte a character, else a
    // char16_t*.
    Outcome decodeTo(const Stretch& stretch, qsizetype units, void* place) const;
    // Whether the index's paragraph starts within the stretch decoded at place are its text's.
    bool startsFit(const Stretch& stretch, qsizetype units, const void* place) const;
    // Fills the units of a stretch that failed, at place, with what stands for text that could
    // not be had, and reports the failure.
    void fail(Outcome outcome, void* place, qsizetype units) const;
    // Makes sure the units from position on are decoded, and, for a text held in part, gives
    // back what was used least lately beyond what it may hold.
    void readyFrom(qsizetype position, qsizetype count) const;
    void holdWithinLimit(size_t first, size_t last) const;
    void giveBack(size_t stretch) const;
    // How many units are read or searched at a time.
    qsizetype window() const;
    // Where the searched text is first found in [start, end), relative to the text, or -1.
    qsizetype firstIn(
        QStringView searched, const QByteArray& latin1, qsizetype start, qsizetype end) const;
    qsizetype lastIn(
        QStringView searched, const QByteArray& latin1, qsizetype start, qsizetype end) const;

    QString wide;
    QByteArray narrow;
    // Where the decoding threads write the units of a text read from its book: the storage of
    // narrow or wide, taken once, while no one else holds it.
    char* narrowUnits = nullptr;
    char16_t* wideUnits = nullptr;
    bool oneByte = false;
    bool surrogates = true;
    qsizetype length = 0;

    mutable std::unique_ptr<const ReadOnlyFile> file;
    std::vector<Stretch> stretches;
    decoding::Encoding encoding;
    enum State : int { Waiting, Decoding, Decoded };
    std::unique_ptr<std::atomic<int>[]> states;
    mutable std::atomic<size_t> decodedCount { 0 };
    mutable std::atomic<bool> complete { true };
    mutable std::mutex decodedMutex;
    mutable std::condition_variable stretchDecoded;

    qint64 heldLimit = defaultHeldBytes;
    mutable std::atomic<qint64> held { 0 };
    // When each stretch was last asked for, on the reading thread's clock of asks.
    mutable std::vector<quint64> lastAsked;
    mutable quint64 asks = 0;

    std::function<void()> failureHandler;
    std::function<void()> completionHandler;
    RecordedStarts indexStarts;
    std::function<void()> forgetIndex;
    mutable std::atomic<bool> failed { false };
    mutable std::atomic<bool> failedByIndex { false };
    mutable std::atomic<bool> completionReported { false };
    std::atomic<bool> stopping { false };
    std::vector<std::thread> background;
};

} // namespace book
