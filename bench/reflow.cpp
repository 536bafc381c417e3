// SPDX-License-Identifier: GPL-3.0-or-later
#include "reflow.h"

#include "book/bookreading.h"
#include "bookview/bookview.h"
#include "document/joinedlines.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

    double milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

    // One line of name=value pairs on stdout, in the map's order by name; acrossRuns and
    // benchReflow later look the figures up by these names.
    void print(const std::map<QString, double>& figures)
    {
        QTextStream out(stdout);
        for (const auto& [name, value] : figures)
            out << name << '=' << value << ' ';
        out << '\n';
    }

    // Sorts its own copy and takes the upper middle value of an even count: 1, 2, 3 and 4 give 3.
    // The list must not be empty.
    double median(std::vector<double> times)
    {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    // Repaints at once instead of leaving an update to the event loop, so the book's first paint
    // is over before a measurement starts.
    void showBook(bookview::BookView& view, const QString& path)
    {
        view.replaceText(bookview::TextBuffer(book::readBook(path)));
        view.repaint();
    }

    // The words at the top before a change are still on the top's line, or on a line shown
    // below it, after it: the reader has not lost their place.
    void checkKeptWords(const bookview::BookView& view, qsizetype before, const char* change)
    {
        // With the old top at 5000, a new top of 4980 passes while 5000 is still on screen; a new
        // top of 5010 warns. The warning goes to stderr, so it does not mix with the figures on
        // stdout.
        if (view.topPosition() > before || !view.isLineOnScreen(before))
            std::fprintf(stderr, "warning: %s moved the top from %lld to %lld, off its words\n",
                change, qlonglong(before), qlonglong(view.topPosition()));
    }

    // Every figure is taken in several rounds.
    class Reflows {
    public:
        explicit Reflows(bookview::BookView& view)
            : view(view)
        {
        }

        // Times one change together with the paint that follows it. The old top is read before the
        // change and compared after the time is noted, so the check costs nothing in the figure.
        template <typename Change> void time(const char* name, Change change)
        {
            const qsizetype before = view.topPosition();
            QElapsedTimer timer;
            timer.start();
            change();
            view.repaint();
            note(name, milliseconds(timer));
            checkKeptWords(view, before, name);
        }

        void note(const char* name, double value)
        {
            samples[QString::fromLatin1(name)].push_back(value);
        }

        // The median of each, and its slowest as nameMax.
        std::map<QString, double> figures() const
        {
            // Each name gives two figures, "widthOn" and "widthOnMax" for example. The "Max"
            // ending is also what acrossRuns goes by, so the two must stay in step.
            std::map<QString, double> medians;
            for (const auto& [name, values] : samples) {
                medians[name] = median(values);
                medians[name + QLatin1String("Max")]
                    = *std::max_element(values.begin(), values.end());
            }
            return medians;
        }

        // The idle joining after the lines were joined near the reader: every slice, each with
        // the paint it leads to, and apart from them the last, with its re-layout of the book.
        // After a parting, that last is all there is.
        void timeIdleJoining(const char* prefix)
        {
            QElapsedTimer total;
            total.start();
            double slowest = 0;
            double last = 0;
            int slices = 0;
            // Each turn handles the events waiting at that moment and counts as one slice. If
            // nothing is pending, the loop is skipped and all four figures are 0.
            while (view.isJoiningPending()) {
                QElapsedTimer slice;
                slice.start();
                QCoreApplication::processEvents();
                // The previous slice is counted only once another has followed it, which keeps the
                // last one out: slices of 4, 9 and 30 ms give a slowest of 9 and a last of 30. A
                // single slice leaves the slowest at 0.
                slowest = std::max(slowest, last);
                last = milliseconds(slice);
                ++slices;
            }
            const QString name = QString::fromLatin1(prefix);
            samples[name + QLatin1String("Total")].push_back(milliseconds(total));
            samples[name + QLatin1String("Slice")].push_back(slowest);
            samples[name + QLatin1String("Last")].push_back(last);
            samples[name + QLatin1String("Slices")].push_back(slices);
        }

        // A letter, then a line break, typed a few words into the top line, each to its paint;
        // both undone.
        void timeTyping(const char* letter, const char* lineBreak)
        {
            // The caret is put a little way into the top line, so the typing happens on screen and
            // its paint is part of the time.
            view.setCursorPosition(view.topPosition() + 12);
            time(letter, [this] { view.insertText(QStringLiteral("x")); });
            time(lineBreak, [this] { view.insertText(QStringLiteral("\n")); });
            // One undo for each insertion, outside the timing, so that the next measurements meet
            // the same text.
            view.undo();
            view.undo();
        }

    private:
        std::map<QString, std::vector<double>> samples;
        // Held by reference: the view must outlive this object.
        bookview::BookView& view;
    };

} // namespace

// Writes made-up paragraphs of sentences, broken into lines of at most 70 bytes and parted by
// blank lines. Text is gathered in a chunk and written out whenever that passes 1 MiB.
void writeWrappedBook(const QString& path, qint64 size)
{
    static const char* const words[]
        = { "the", "reader", "turned", "a", "page", "and", "found", "river", "of", "quiet", "light",
              "under", "old", "trees", "where", "café", "naïve", "lark", "sang", "morning", "long",
              "evening", "with", "story", "told", "again", "through", "meadows", "remembered" };
    constexpr int width = 70;
    // The fixed seed gives the same book on each call, so figures from different runs can be
    // compared.
    QRandomGenerator random(7);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray chunk;
    qint64 written = 0;
    // Counts what is written and what still waits in the chunk. It is tested between paragraphs,
    // so the book ends with a whole one and may pass the size by part of it.
    while (written + chunk.size() < size) {
        QByteArray line;
        int sentenceLeft = 0;
        // From 30 to 149 words, as bounded(120) gives 0 to 119.
        for (int count = 30 + int(random.bounded(120)); count > 0; --count) {
            QByteArray word = words[random.bounded(int(std::size(words)))];
            // Starts a sentence of 6 to 20 words with a capital. Only the first byte is changed,
            // which needs words that begin with an ASCII letter; "café" and "naïve" have their
            // accents further in.
            if (sentenceLeft == 0) {
                sentenceLeft = 6 + int(random.bounded(15));
                word[0] = char(std::toupper(word[0]));
            }
            // The full stop comes with the sentence's last word, or with the paragraph's last word
            // even if the sentence had more to run. The decrement stands first so that it happens
            // in either case.
            if (--sentenceLeft == 0 || count == 1)
                word += '.';
            // Counted in bytes with the joining space: a line of 65 takes a word of 4 (70) but not
            // one of 5 (71). An accented letter counts as two. The test for an empty line avoids
            // writing a blank line, which would end the paragraph.
            if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
                chunk += line + '\n';
                line.clear();
            }
            line += (line.isEmpty() ? "" : " ") + word;
        }
        chunk += line + "\n\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            written += chunk.size();
            chunk.clear();
        }
    }
    // The rest, which did not reach 1 MiB.
    file.write(chunk);
}

// Measures every kind of change on one open book, with its lines joined and not, and prints the
// figures as one line. The changes come in pairs that cancel out, so each round starts from the
// same width, font size and text, with the lines parted.
int reflowCase(bookview::BookView& view, const QString& path)
{
    // Shown and its events handled first, so that the view has its real size and repaint() really
    // paints.
    view.window()->show();
    QApplication::processEvents();
    showBook(view, path);
    // From the middle of the book there is text both above and below the reader, so a change that
    // shifts the text above can show up as a moved top.
    view.showAtTop(view.textBuffer().size() / 2 + 30);
    view.repaint();

    QElapsedTimer timer;
    timer.start();
    book::ParagraphStarts joins;
    // Finds the joins of the whole book in one go, apart from the view's own work. It gives the
    // number of joins and the time to find them all, for comparison with the joining in slices.
    document::appendJoinedStarts(
        view.textBuffer(), view.wrapping(), 0, view.textBuffer().paragraphCount(), joins);
    const double allJoins = milliseconds(timer);

    // Rounds of each, joined and not by turns, so that a busy moment of the machine weighs on
    // both alike.
    Reflows reflows(view);
    // Kept so that each round's font change ends at the size it began with.
    const int points = view.fontSize();
    for (int round = 0; round < 4; ++round) {
        for (const bool on : { false, true }) {
            if (on) {
                // The joining is checked twice against this top: by time() after the joining near
                // the reader, and again once the idle slices have laid out the whole book.
                const qsizetype before = view.topPosition();
                reflows.time("joinOn", [&view] { view.setLinesJoined(true); });
                reflows.timeIdleJoining("idle");
                checkKeptWords(view, before, "the idle joining");
            }
            // Narrower, then back to the old width. Both go under one name, so four rounds give
            // eight samples, while joining and parting give four each.
            for (const int step : { -40, 40 })
                reflows.time(on ? "widthOn" : "widthOff",
                    [&view, step] { view.resize(view.width() + step, view.height()); });
            for (const int size : { points + 1, points })
                reflows.time(on ? "fontOn" : "fontOff", [&view, size] { view.setFontSize(size); });
            reflows.timeTyping(on ? "letterOn" : "letterOff", on ? "breakOn" : "breakOff");
        }
        // Taken anew, since the changes above may have moved the top.
        const qsizetype before = view.topPosition();
        reflows.time("joinOff", [&view] { view.setLinesJoined(false); });
        reflows.timeIdleJoining("partingIdle");
        checkKeptWords(view, before, "the idle parting");
    }
    // Counts go in as samples too, so that they travel with the times. With a single sample the
    // median and the Max are equal.
    reflows.note("joins", double(joins.size()));
    reflows.note("lines", double(view.textBuffer().paragraphCount()));
    reflows.note("allJoins", allJoins);
    print(reflows.figures());
    return 0;
}

// Times reading a book, showing it and its first paint; with joinAsWrapped, also the joining
// before that paint. Making the window is left out.
int openWrappedCase(bookview::BookView& view, const QString& path, bool joinAsWrapped)
{
    view.window()->show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    view.replaceText(bookview::TextBuffer(book::readBook(path)));
    // wrapping() describes the text now in the view, so it is asked only after replaceText. A book
    // it does not call joined stays parted even when joining was requested, and the "joined"
    // figure tells which it was.
    if (joinAsWrapped)
        view.setLinesJoined(view.wrapping().joined);
    view.repaint();
    print({ { QStringLiteral("open"), milliseconds(timer) },
        { QStringLiteral("joined"), view.linesJoined() ? 1 : 0 } });
    return 0;
}

namespace {

    // Each figure of several runs of a case: its median, and for a slowest its slowest.
    std::map<QString, double> acrossRuns(const std::vector<std::map<QString, double>>& runs)
    {
        // The names come from the first run, so there must be at least one, and at() throws if a
        // later run lacks a name. Four medians of 10, 11, 13 and 20 give 13; four slowest values
        // of the same sizes give 20.
        std::map<QString, double> figures;
        for (const auto& [name, value] : runs.front()) {
            std::vector<double> values;
            for (const auto& run : runs)
                values.push_back(run.at(name));
            figures[name] = name.endsWith(QLatin1String("Max"))
                ? *std::max_element(values.begin(), values.end())
                : median(values);
        }
        return figures;
    }

    // The figures of the earlier program beside these: every change against its width change,
    // what the reader waited for before.
    void printAgainstEarlier(const std::map<QString, double>& now,
        const std::map<QString, double>& earlier, QTextStream& out)
    {
        // One measure for all the ratios: with 8 ms here, a change that now takes 12 ms prints as
        // "12.00 ms, 1.50x".
        const double widthBefore = earlier.at(QStringLiteral("widthOff"));
        const auto ratio = [&](const char* name) {
            const QString key = QString::fromLatin1(name);
            return QStringLiteral("%1 ms, %2x")
                .arg(now.at(key), 0, 'f', 2)
                .arg(now.at(key) / widthBefore, 0, 'f', 2);
        };
        out << "  Against the earlier program's width change, lines not joined ("
            << QString::number(widthBefore, 'f', 2) << " ms; its lines joined "
            << QString::number(earlier.at(QStringLiteral("joinOn")), 'f', 2) << " ms, parted "
            << QString::number(earlier.at(QStringLiteral("joinOff")), 'f', 2)
            << " ms), in the same runs:\n"
            << "    width change         " << ratio("widthOff") << "   joined " << ratio("widthOn")
            << '\n'
            << "    font size change     " << ratio("fontOff") << "   joined " << ratio("fontOn")
            << '\n'
            << "    lines joined         " << ratio("joinOn") << '\n'
            << "    lines parted         " << ratio("joinOff") << '\n';
    }

} // namespace

// Runs the reflow case for both books and prints a table for each, then compares opening the
// wrapped book parted and joined. The runner does each case in a process of its own, so one case's
// memory and layout do not weigh on the next. A null runEarlier leaves out the comparison with the
// earlier program.
void benchReflow(const QString& plain, const QString& wrapped, const CaseRunner& runCase,
    const CaseRunner* runEarlier, QTextStream& out)
{
    for (const QString& path : { plain, wrapped }) {
        // Beside an earlier program, several runs of each taken by turns, each program first
        // in half of them: a run just after another is the slower.
        const QStringList arguments { QStringLiteral("--reflow"), path };
        std::vector<std::map<QString, double>> runs;
        std::vector<std::map<QString, double>> earlierRuns;
        // Without an earlier program one run is enough, as the case already takes several rounds
        // itself. With one, even runs start with the earlier program and odd runs with this one:
        // earlier, this, this, earlier, and the same again.
        for (int run = 0; run < (runEarlier ? 4 : 1); ++run) {
            if (runEarlier && run % 2 == 0)
                earlierRuns.push_back((*runEarlier)(arguments));
            runs.push_back(runCase(arguments));
            if (runEarlier && run % 2 == 1)
                earlierRuns.push_back((*runEarlier)(arguments));
        }
        const auto f = acrossRuns(runs);
        const auto at = [&f](const char* name) { return f.at(QString::fromLatin1(name)); };
        // Gives the median with the slowest in brackets, such as "12.3 (15.0)"; it needs a figure
        // that also has its Max.
        const auto both = [&f](const char* name) {
            const QString name50 = QString::fromLatin1(name);
            return QStringLiteral("%1 (%2)")
                .arg(f.at(name50), 0, 'f', 1)
                .arg(f.at(name50 + QLatin1String("Max")), 0, 'f', 1);
        };
        out << "\nReflow of the 100 MB book "
            << (path == plain ? "whose lines all end a sentence, joined on request"
                              : "wrapped at 70 columns")
            << ": " << at("joins") << " of " << at("lines") << " breaks joined (all found in "
            << at("allJoins") << " ms); in ms, median (slowest) of 8 or 4 taken by turns,\n"
            << "                         lines not joined   joined\n"
            << "    width change         " << both("widthOff") << "         " << both("widthOn")
            << '\n'
            << "    font size change     " << both("fontOff") << "         " << both("fontOn")
            << '\n'
            << "    a letter typed       " << both("letterOff") << "         " << both("letterOn")
            << '\n'
            << "    a line break typed   " << both("breakOff") << "         " << both("breakOn")
            << '\n'
            << "    lines joined         " << both("joinOn") << " (near the reader, at once)\n"
            << "    lines parted         " << both("joinOff") << " (near the reader, at once)\n"
            << "    idle joining         " << both("idleTotal") << " in " << at("idleSlices")
            << " slices, the longest " << both("idleSlice") << ", the last (laying out all) "
            << both("idleLast") << " (target < 30)\n"
            << "    idle parting         " << both("partingIdleLast")
            << " (laying out all, in one idle moment)\n";
        // Printed only after the runs of both programs are done, so the two sets come from the
        // same stretch of time.
        if (runEarlier)
            printAgainstEarlier(f, acrossRuns(earlierRuns), out);
        // Shows this book's table before the long runs of the next begin.
        out.flush();
    }
    std::vector<double> parted;
    std::vector<double> joined;
    for (int round = 0; round < 5; ++round) {
        // Parted and joined alternate within each round, so a slow spell of the machine touches
        // both lists instead of one.
        for (const bool join : { false, true }) {
            const auto f = runCase({ QStringLiteral("--open-wrapped"),
                join ? QStringLiteral("joined") : QStringLiteral("parted"), wrapped });
            (join ? joined : parted).push_back(f.at(QStringLiteral("open")));
        }
    }
    // The last number is joined over parted: 1.2 means that opening with the lines joined takes a
    // fifth longer.
    out << "\nWrapped 100 MB book opened to its first paint, median of 5 taken by turns: "
        << median(parted) << " ms as it is, " << median(joined)
        << " ms joined as its wrapping says (" << median(joined) / median(parted) << " x)\n";
}

} // namespace bench
