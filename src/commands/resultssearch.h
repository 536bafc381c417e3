// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/allresults.h"
#include "book/textedit.h"

#include <QAbstractListModel>
#include <memory>
#include <vector>

namespace document {
class TextBuffer;
}

namespace commands {

// Every result of a search of a book, as a list shows them: the search runs on a thread of the
// pool and hands its results over in batches, the first at once, so that the list grows while
// the window goes on. A new search, or clear(), ends the one before.
class ResultsSearch : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { StartRole = Qt::UserRole + 1 };

    explicit ResultsSearch(QObject* parent = nullptr);
    ~ResultsSearch() override;

    // Searches the text as it stands now, shown with these line breaks joined (see
    // book::JoinedStarts); later edits of it are not searched.
    void start(const document::TextBuffer& text, const QString& searched,
        const book::JoinedStarts& joinedStarts = {});
    // Ends the search and forgets its results.
    void clear();
    // The reader edited the text searched: the results, found and still to come, move with it.
    void moveWith(const book::TextEdit& edit);

    const QString& searchedText() const { return searched; }
    const book::Result& result(int row) const { return results[size_t(row)]; }
    bool isSearching() const { return running != nullptr; }
    // Whether the search stopped at book::mostResults with more to be found.
    bool hasMore() const { return more; }
    // What the list says of its results: "214 results", "No results", ...
    QString countText() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    // The first result is in the list.
    void firstFound();
    // The search went through the whole book, or stopped at the most it holds.
    void finished();
    void countChanged();

private:
    struct Run;
    void take(const Run* from, std::vector<book::Result> batch, bool last, bool moreFound);
    void stop();

    std::shared_ptr<Run> running;
    std::vector<book::Result> results;
    // The edits since the search under way began, for the results it has yet to hand over.
    std::vector<book::TextEdit> editsSinceStart;
    QString searched;
    bool more = false;
};

} // namespace commands
