// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/resultssearch.h"

#include "book/fileerror.h"
#include "document/textbuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QThreadPool>
#include <mutex>

namespace commands {

namespace {
    void moveAll(std::vector<book::Result>& results, const book::TextEdit& edit)
    {
        for (book::Result& result : results) {
            result.line = edit.movedLine(result.line, result.start);
            result.start = edit.moved(result.start);
        }
    }

    // How often a running search hands over what it found since, in milliseconds: often enough
    // that the list is seen to grow, seldom enough that the window is not kept busy by it.
    constexpr qint64 batchInterval = 50;
} // namespace

// What the search thread and the model share. The model stops it under the lock, so that after
// stop() no batch of it is handed over any more.
struct ResultsSearch::Run {
    std::atomic<bool> stopped { false };
    std::mutex handing;
};

ResultsSearch::ResultsSearch(QObject* parent)
    : QAbstractListModel(parent)
{
}

ResultsSearch::~ResultsSearch() { stop(); }

void ResultsSearch::stop()
{
    if (!running)
        return;
    const std::lock_guard<std::mutex> lock(running->handing);
    running->stopped.store(true);
    running.reset();
}

void ResultsSearch::clear()
{
    stop();
    beginResetModel();
    results.clear();
    results.shrink_to_fit();
    editsSinceStart.clear();
    more = false;
    searched.clear();
    endResetModel();
    emit countChanged();
}

void ResultsSearch::start(const document::TextBuffer& text, const QString& searchText,
    const book::JoinedStarts& joinedStarts)
{
    clear();
    searched = searchText;
    std::shared_ptr<const book::LoadedText> loaded;
    try {
        loaded = book::LoadedText::forAnotherThread(text.loadedText());
    } catch (const book::FileError&) {
        // The book can no longer be read aside: nothing is found, as nothing could be shown.
    }
    if (searched.isEmpty() || !loaded) {
        emit finished();
        return;
    }
    auto starts = std::make_shared<const book::ParagraphStarts>(text.paragraphStarts());
    // The joins as they are now, and only when the search text can meet them.
    auto joined = book::meetsJoins(searchText, &joinedStarts)
        ? std::make_shared<const book::JoinedStarts>(joinedStarts)
        : nullptr;
    running = std::make_shared<Run>();
    QThreadPool::globalInstance()->start([this, run = running, loaded, starts, joined, searchText] {
        std::vector<book::Result> batch;
        QElapsedTimer sinceHanded;
        sinceHanded.start();
        bool firstHanded = false;
        const auto hand = [&](bool last, bool moreFound) {
            const std::lock_guard<std::mutex> lock(run->handing);
            if (run->stopped.load())
                return false;
            QMetaObject::invokeMethod(
                this,
                [this, from = run.get(), taken = std::move(batch), last, moreFound]() mutable {
                    take(from, std::move(taken), last, moreFound);
                },
                Qt::QueuedConnection);
            batch.clear();
            sinceHanded.restart();
            return true;
        };
        const bool moreFound = book::findResults(
            *loaded, *starts, searchText, book::mostResults,
            [&](book::Result result) {
                batch.push_back(std::move(result));
                if (firstHanded && sinceHanded.elapsed() < batchInterval)
                    return true;
                firstHanded = true;
                return hand(false, false);
            },
            book::searchChunk, &run->stopped, joined.get());
        hand(true, moreFound);
    });
}

void ResultsSearch::take(
    const Run* from, std::vector<book::Result> batch, bool last, bool moreFound)
{
    if (from != running.get())
        return;
    const bool first = results.empty() && !batch.empty();
    for (const book::TextEdit& edit : editsSinceStart)
        moveAll(batch, edit);
    if (!batch.empty()) {
        const int row = int(results.size());
        beginInsertRows(QModelIndex(), row, row + int(batch.size()) - 1);
        results.insert(results.end(), std::make_move_iterator(batch.begin()),
            std::make_move_iterator(batch.end()));
        endInsertRows();
    }
    if (last) {
        more = moreFound;
        running.reset();
    }
    emit countChanged();
    if (first)
        emit firstFound();
    if (last)
        emit finished();
}

void ResultsSearch::moveWith(const book::TextEdit& edit)
{
    if (running)
        editsSinceStart.push_back(edit);
    if (results.empty())
        return;
    moveAll(results, edit);
    emit dataChanged(index(0), index(rowCount() - 1), { Qt::DisplayRole, StartRole });
}

QString ResultsSearch::countText() const
{
    if (searched.isEmpty())
        return QString();
    const auto count = qsizetype(results.size());
    // Counts run to six figures: the reader's own grouping of digits keeps them readable.
    const QString figure = QLocale().toString(count);
    if (more)
        return QCoreApplication::translate("Results", "%1 results shown; there are more")
            .arg(figure);
    if (count == 0)
        return isSearching() ? QString() : QCoreApplication::translate("Results", "No results");
    if (count == 1)
        return QCoreApplication::translate("Results", "1 result");
    return QCoreApplication::translate("Results", "%1 results").arg(figure);
}

int ResultsSearch::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(results.size());
}

QVariant ResultsSearch::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const book::Result& found = results[size_t(index.row())];
    if (role == Qt::DisplayRole)
        return QCoreApplication::translate("Results", "%1: %2").arg(found.line).arg(found.words);
    if (role == StartRole)
        return found.start;
    return QVariant();
}

} // namespace commands
