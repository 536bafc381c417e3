// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreading.h"
#include "book/headings.h"
#include "book/textedit.h"

#include <QFuture>
#include <QObject>
#include <QRegularExpression>
#include <atomic>
#include <memory>
#include <vector>

template <typename T> class QFutureWatcher;

namespace commands {

// Finds the chapters of the book shown on a thread of the pool, once its first screen is up, so
// that they never delay it. Another book forgets the search under way, which stops at its next
// window of text.
class ContentsFinder : public QObject {
    Q_OBJECT
public:
    explicit ContentsFinder(QObject* parent = nullptr);
    // Stops the search under way and waits for it: no thread outlives the finder.
    ~ContentsFinder() override;

    // The book now shown: its chapters are unknown until findAside() has found them, by the
    // reader's own pattern for the book when it has one (see book::findHeadings). Given again
    // with another pattern, the book's chapters are looked for afresh.
    void setBook(const book::BookText& text, const QRegularExpression& pattern = {});
    // The same, the book shared with its holder rather than copied (its paragraph starts are
    // megabytes in a large book).
    void setBook(
        std::shared_ptr<const book::BookText> text, const QRegularExpression& pattern = {});
    void findAside();
    // Whether the chapters of the book shown are found.
    bool isDone() const { return done; }
    const std::vector<book::Heading>& headings() const { return found; }
    // The reader edited the book shown: its chapters, found or still looked for in the text as
    // it was read, move with the edit.
    void moveWith(const book::TextEdit& edit);

signals:
    void headingsFound();

private:
    void stop();
    void finish();

    std::shared_ptr<const book::BookText> book;
    QRegularExpression pattern;
    std::vector<book::Heading> found;
    // The edits since the book was shown, while its chapters are looked for.
    std::vector<book::TextEdit> editsSinceRead;
    bool done = false;
    QFutureWatcher<std::vector<book::Heading>>* watcher = nullptr;
    std::shared_ptr<std::atomic<bool>> stopping;
};

} // namespace commands
