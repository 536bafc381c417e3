// SPDX-License-Identifier: GPL-3.0-or-later
// How long the view takes to convert reading positions in a large book: setting and reading the
// selection in stored units (every line break two) on a text of about 100 MB.
// Usage: storedpositions_bench [megabytes]
#include "../tests/support/storedselection.h"
#include "bookview/bookview.h"
#include "settings/storedpositions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

namespace {

// Builds a text of repeated lines, shows it in a BookView and times two things on it: a loop that
// sets and reads back random selections through the stored-position functions, and one jump of the
// caret to the end. The text goes into the view first, because both timings draw their positions
// from its length. The figures are only printed, so the exit status is 0 however long they are.
QString bookOfSize(qsizetype bytes)
{
    // The second line holds characters that take two UTF-16 units each, and the third is nothing
    // but a line break.
    const QString lines[]
        = { QStringLiteral("In the beginning was the word, and the word was long.\n"),
              QStringLiteral("\U0001F4D6 Chapter \U0001F600 of many.\n"), QStringLiteral("\n"),
              QStringLiteral("Short line.\n") };
    QString text;
    text.reserve(bytes);
    // The size is counted in UTF-16 units and whole lines are added, so the text can pass it by up
    // to 53 units, one less than the longest line.
    for (int i = 0; text.size() < bytes; ++i)
        text += lines[i % 4];
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    // This has to come before the application object, which picks its platform as it is built; a
    // platform already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qsizetype megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTextStream out(stdout);

    QWidget window;
    bookview::BookView view(&window);
    const QString text = bookOfSize(megabytes * 1000 * 1000);
    QElapsedTimer timer;
    timer.start();
    view.replaceText(text);
    out << "text: " << text.size() << " UTF-16 units, " << text.count(QLatin1Char('\n')) + 1
        << " lines; shown in " << timer.elapsed() << " ms\n";

    // Each line break adds one more unit: "a\nb" is 3 units long here but ends at 4 in stored
    // units.
    const int end = int(text.size() + text.count(QLatin1Char('\n')));
    // A fixed seed gives every run the same positions, so that runs can be compared.
    QRandomGenerator random(7);
    constexpr int rounds = 2000;
    qint64 checksum = 0;
    timer.restart();
    for (int i = 0; i < rounds; ++i) {
        setStoredSelectionStart(view, random.bounded(end));
        settings::setStoredSelectionLength(view, random.bounded(5000));
        checksum += settings::storedSelectionStart(view) + settings::storedSelectionLength(view);
    }
    // Nanoseconds to microseconds a round: 4,000,000 ns over 2,000 rounds gives 2 us.
    const double perRound = double(timer.nsecsElapsed()) / rounds / 1000.0;
    out << rounds << " rounds of setSelStart, setSelLength, selStart, selLength: " << perRound
        << " us a round (checksum " << checksum << ")\n";

    // The position is read back inside the timing, and printed beside the end it should equal.
    timer.restart();
    setStoredSelectionStart(view, end);
    out << "caret to the end: " << settings::storedSelectionStart(view) << " of " << end << " in "
        << double(timer.nsecsElapsed()) / 1000.0 << " us\n";
    return 0;
}
