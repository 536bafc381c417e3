// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/contentsfinder.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace commands {

namespace {

    // What the search of a book held in part may hold of its text: it reads each part once, so
    // holding little costs it nothing, and the window's memory stays as it was.
    constexpr qint64 heldBySearch = qint64(4) << 20;

    // A text held in part gives its stretches back as its one reader moves on, so the search
    // reads such a book through a reading of its own of the same open file; a text held whole
    // may be read from any thread.
    std::vector<book::Heading> searchHeadings(std::shared_ptr<const book::BookText> shown,
        const QRegularExpression& pattern, std::shared_ptr<std::atomic<bool>> stopping)
    {
        const auto stop = [&stopping] { return stopping->load(); };
        try {
            const std::shared_ptr<const book::LoadedText> text
                = book::LoadedText::forAnotherThread(shown->text, heldBySearch);
            return book::findHeadings(*text, shown->paragraphStarts, stop, pattern);
        } catch (const std::exception&) {
            // Nothing may leave a thread of the pool: a book that cannot be read again has no
            // chapters to show, and says why where it is shown.
            return {};
        }
    }

} // namespace

ContentsFinder::ContentsFinder(QObject* parent)
    : QObject(parent)
{
}

ContentsFinder::~ContentsFinder()
{
    if (!watcher)
        return;
    QFuture<std::vector<book::Heading>> searching = watcher->future();
    stop();
    searching.waitForFinished();
}

void ContentsFinder::setBook(const book::BookText& text, const QRegularExpression& chapterLines)
{
    setBook(std::make_shared<const book::BookText>(text), chapterLines);
}

void ContentsFinder::setBook(
    std::shared_ptr<const book::BookText> text, const QRegularExpression& chapterLines)
{
    stop();
    book = std::move(text);
    pattern = chapterLines;
    found.clear();
    editsSinceRead.clear();
    done = false;
}

void ContentsFinder::moveWith(const book::TextEdit& edit)
{
    if (!done) {
        editsSinceRead.push_back(edit);
        return;
    }
    for (book::Heading& heading : found)
        heading.position = edit.moved(heading.position);
}

void ContentsFinder::findAside()
{
    if (!book || done || watcher)
        return;
    stopping = std::make_shared<std::atomic<bool>>(false);
    watcher = new QFutureWatcher<std::vector<book::Heading>>(this);
    connect(watcher, &QFutureWatcher<std::vector<book::Heading>>::finished, this,
        &ContentsFinder::finish);
    watcher->setFuture(QtConcurrent::run(&searchHeadings, book, pattern, stopping));
}

void ContentsFinder::stop()
{
    if (!watcher)
        return;
    stopping->store(true);
    watcher->disconnect(this);
    watcher->deleteLater();
    watcher = nullptr;
}

void ContentsFinder::finish()
{
    found = watcher->result();
    watcher->disconnect(this);
    watcher->deleteLater();
    watcher = nullptr;
    done = true;
    for (const book::TextEdit& edit : std::exchange(editsSinceRead, {}))
        moveWith(edit);
    // The shown book's text stays the view's; the finder needs it no more.
    book.reset();
    emit headingsFound();
}

} // namespace commands
