// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chapterlinesdialog.h"

#include "commands/contentsfinder.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

// Lets a reader type a regular expression for chapter lines and shows what it matches while it is
// typed. Each change of the field runs lookForLines, which either settles the answer at once or
// starts the finder; the finder's headingsFound signal then leads to showFound. Both ways end in
// foundShown. chapterLinesError decides validity in both places that need it: the state of the OK
// button and the closing of the dialog.
QString chapterLinesError(const QString& pattern)
{
    const QRegularExpression expression(pattern);
    if (expression.isValid())
        return QString();
    return ChapterLinesDialog::tr("Not a valid pattern: %1").arg(expression.errorString());
}

QString chapterLinesFound(const std::vector<book::Heading>& found)
{
    // Returning here also keeps front() below from being called on an empty vector.
    if (found.empty())
        return ChapterLinesDialog::tr("No line matches");
    // Both values go into one arg call, so a heading that itself contains "%1" is shown as it is
    // and not filled in.
    return ChapterLinesDialog::tr("Lines that match: %1; the first: %2")
        .arg(QLocale().toString(qulonglong(found.size())), found.front().title);
}

ChapterLinesDialog::ChapterLinesDialog(
    const book::BookText& book, const QString& pattern, QWidget* parent)
    : QDialog(parent)
    , text(book)
    , field(new QLineEdit(pattern, this))
    , found(new QLabel(this))
    , buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
    , finder(new commands::ContentsFinder(this))
{
    setWindowTitle(tr("Chapter Lines"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(tr("A regular expression that matches each chapter's heading line "
                                 "(empty: chapters are found by the rules):"),
        this);
    prompt->setWordWrap(true);
    prompt->setBuddy(field);
    layout->addWidget(prompt);
    field->setObjectName(QStringLiteral("ChapterLinesPattern"));
    field->setAccessibleName(tr("Pattern"));
    layout->addWidget(field);
    found->setObjectName(QStringLiteral("ChapterLinesFound"));
    found->setWordWrap(true);
    // A heading comes from the book, so one such as "<b>One</b>" must show its signs and not be
    // read as markup.
    found->setTextFormat(Qt::PlainText);
    layout->addWidget(found);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(field, &QLineEdit::textChanged, this, &ChapterLinesDialog::lookForLines);
    connect(finder, &commands::ContentsFinder::headingsFound, this, &ChapterLinesDialog::showFound);
    resize(qMax(width(), 480), sizeHint().height());
    // The field got its pattern before textChanged was connected, so the first search is started
    // by hand.
    lookForLines();
}

QString ChapterLinesDialog::pattern() const { return field->text(); }

// OK takes only a pattern that can be one.
void ChapterLinesDialog::done(int result)
{
    // Only acceptance is held back; Cancel closes the dialog whatever the field holds.
    if (result == QDialog::Accepted && !chapterLinesError(pattern()).isEmpty())
        return;
    QDialog::done(result);
}

// Each change stops the search of the pattern before, which stops at its next window of text.
void ChapterLinesDialog::lookForLines()
{
    const QString error = chapterLinesError(pattern());
    buttons->button(QDialogButtonBox::Ok)->setEnabled(error.isEmpty());
    // An empty pattern is a valid expression, so it needs its own test to leave the chapters to
    // the rules. With a valid pattern but no text, the error is empty and the label goes blank.
    if (!error.isEmpty() || pattern().isEmpty() || !text.text) {
        finder->setBook(book::BookText {});
        found->setText(pattern().isEmpty() ? tr("Chapters are found by the rules") : error);
        emit foundShown();
        return;
    }
    // Set before the search starts, so that it cannot overwrite a result.
    found->setText(tr("Looking for lines…"));
    finder->setBook(text, QRegularExpression(pattern()));
    finder->findAside();
}

void ChapterLinesDialog::showFound()
{
    found->setText(chapterLinesFound(finder->headings()));
    emit foundShown();
}
