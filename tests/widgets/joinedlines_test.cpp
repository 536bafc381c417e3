// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookview.h"
#include "commands/find.h"
#include "commands/resultssearch.h"
#include "settings/storedpositions.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

namespace {

// A book wrapped at about seventy columns, a phrase broken over a line end in every paragraph.
QString wrappedBook()
{
    QString book;
    for (int paragraph = 0; paragraph < 300; ++paragraph) {
        book += QStringLiteral("  Paragraph %1 tells of a free, copyleft license made for\n"
                               "software and other kinds of works, wrapped by hand the way\n"
                               "archive books are, so that its lines end within a few columns\n"
                               "of one width and flow on.\n\n")
                    .arg(paragraph, 3, 10, QLatin1Char('0'));
    }
    return book;
}

} // namespace

class JoinedLinesTest : public QObject {
    Q_OBJECT
private slots:
    void findSeesAJoinedBreakAsASpaceAndKeepsTheFilePosition();
    void joiningKeepsTheReaderAtTheSameWords();
    void findAllSeesJoinedBreaksAsFindDoes();
};

void JoinedLinesTest::findSeesAJoinedBreakAsASpaceAndKeepsTheFilePosition()
{
    const QString book = wrappedBook();
    bookview::BookView view(nullptr);
    view.resize(500, 400);
    view.setText(book);
    QVERIFY(view.wrapping().joined);
    const QString phrase = QStringLiteral("license made for software");
    const qsizetype inFile = book.indexOf(QStringLiteral("license made for\nsoftware"));

    QVERIFY(!commands::selectFirstOccurrence(view, phrase));
    const int storedUnjoined = settings::storedFromView(view, int(inFile));

    view.setLinesJoined(true);
    QVERIFY(commands::selectFirstOccurrence(view, phrase));
    QCOMPARE(view.selectionStart(), inFile);
    QCOMPARE(view.selectionEnd(), inFile + phrase.size());
    QCOMPARE(settings::storedFromView(view, int(view.selectionStart())), storedUnjoined);
    QCOMPARE(view.selectedText(), phrase);
    view.copy();
    QCOMPARE(QApplication::clipboard()->text(), phrase);
    QVERIFY(commands::findAgain(view, phrase, commands::Direction::Next).isEmpty());
    QCOMPARE(view.selectionStart(), book.indexOf(QStringLiteral("license made for\n"), inFile + 1));
    QVERIFY(commands::findAgain(view, phrase, commands::Direction::Previous).isEmpty());
    QCOMPARE(view.selectionStart(), inFile);
}

void JoinedLinesTest::joiningKeepsTheReaderAtTheSameWords()
{
    const QString book = wrappedBook();
    bookview::BookView view(nullptr);
    view.resize(400, 300);
    view.show();
    view.setText(book);
    const qsizetype words = book.indexOf(QStringLiteral("Paragraph 150"));
    view.showNearTop(words, 0);
    QCOMPARE(view.topPosition(), words - 2);
    for (const bool on : { true, false, true }) {
        view.setLinesJoined(on);
        QCOMPARE(view.linesJoined(), on);
        QVERIFY(view.topPosition() <= words);
        QVERIFY(view.isLineOnScreen(words));
    }
}

// Every paragraph breaks the phrase over a line end: Find All lists it in each once the lines are
// joined, at the file's place, and nowhere while they are not.
void JoinedLinesTest::findAllSeesJoinedBreaksAsFindDoes()
{
    const QString book = wrappedBook();
    bookview::BookView view(nullptr);
    view.setText(book);
    const QString phrase = QStringLiteral("license made for software");
    commands::ResultsSearch search;
    const auto resultsFound = [&] {
        QSignalSpy finished(&search, &commands::ResultsSearch::finished);
        search.start(view.textBuffer(), phrase, view.joinedStarts());
        return (finished.count() > 0 || finished.wait()) ? search.rowCount() : -1;
    };
    QCOMPARE(resultsFound(), 0);
    view.setLinesJoined(true);
    QCOMPARE(resultsFound(), 300);
    QCOMPARE(search.result(1).start,
        book.indexOf(QStringLiteral("license made for\nsoftware"), search.result(0).start + 1));
}

QTEST_MAIN(JoinedLinesTest)
#include "joinedlines_test.moc"
