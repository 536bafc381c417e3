// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/bookreading.h"
#include "book/headings.h"

#include <QDialog>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace commands {
class ContentsFinder;
}

// Why a pattern typed for the chapter lines cannot be one, in the reader's words; empty for a
// valid pattern, and for an empty one, which leaves the chapters to the rules.
QString chapterLinesError(const QString& pattern);
// What the lines a pattern matched say of it: how many, and the first, as an example.
QString chapterLinesFound(const std::vector<book::Heading>& found);

// View ▸ Chapter Lines…: the reader's own pattern of a book's chapter lines, a regular
// expression. As it is typed, the lines it matches are counted aside, the way Contents finds
// them, so that a large book never holds the window; the count and the first line say whether
// it is the right one. An invalid pattern says why, and cannot be taken.
class ChapterLinesDialog : public QDialog {
    Q_OBJECT
public:
    ChapterLinesDialog(const book::BookText& text, const QString& pattern, QWidget* parent);

    QString pattern() const;

    void done(int result) override;

signals:
    // What the pattern typed matches is shown.
    void foundShown();

private:
    void lookForLines();
    void showFound();

    book::BookText text;
    QLineEdit* field;
    QLabel* found;
    QDialogButtonBox* buttons;
    commands::ContentsFinder* finder;
};
