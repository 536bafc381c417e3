// SPDX-License-Identifier: GPL-3.0-or-later
// How quickly the book view opens, repositions, searches and rewraps large books, next to the
// QPlainTextEdit that it replaced. Run it without arguments, or with a folder in which to keep
// the generated books for later runs (BOOKBENCH_ONLY_NEW=1 leaves the old view out; --older-sets
// [FOLDER] runs only the books in older character sets, --reflows [FOLDER [EARLIER]] only the
// reflows of a large book with its lines joined and not, by turns with those of an EARLIER
// bookbench when one is given). It writes its books, runs every case in a process of its own (so
// that each peak of memory is that case's own) and prints a table. A benchmark, not a test: the
// figures belong to the machine.

#include "../tests/support/bookdecoding.h"
#include "book/bookfile.h"
#include "book/bookreading.h"
#include "bookview/bookview.h"
#include "plaintextmemo.h"
#include "settings/storedpositions.h"

#include "../tests/support/storedselection.h"
#include "olderbooks.h"
#include "peakmemory.h"
#include "reflow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <type_traits>

namespace {

const QString phrase = QStringLiteral("Lark marker: the reader rests here at last");

double milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Short lines of ordinary words, a blank line between paragraphs, now and then a letter beyond
// ASCII, and the searched phrase once, at 99.5 % of the book.
void writeBook(const QString& path, qint64 size, bool crlf)
{
    static const char* const words[] = { "the", "reader", "turned", "a", "page", "and", "found",
        "river", "of", "quiet", "light", "under", "old", "trees", "where", "café", "naïve", "lark",
        "sang", "morning", "long", "evening", "with", "story", "told", "again" };
    QRandomGenerator random(42);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QByteArray lineEnd = crlf ? "\r\n" : "\n";
    QByteArray chunk;
    qint64 written = 0;
    bool placed = false;
    int line = 0;
    while (written + chunk.size() < size) {
        if (!placed && written + chunk.size() >= size * 995 / 1000) {
            chunk += phrase.toUtf8() + lineEnd;
            placed = true;
        }
        if (++line % 12 == 0) {
            chunk += lineEnd;
        } else {
            const int length = 40 + int(random.bounded(50));
            const qsizetype start = chunk.size();
            while (chunk.size() - start < length) {
                chunk += words[random.bounded(int(std::size(words)))];
                chunk += ' ';
            }
            chunk.chop(1);
            chunk += '.';
            chunk += lineEnd;
        }
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            written += chunk.size();
            chunk.clear();
        }
    }
    file.write(chunk);
}

// The floor: the file read whole, decoded and its line breaks normalised.
QString readAndDecode(const QString& path) { return book::decodeBook(book::readWholeFile(path)); }

// Book loading as each view's program does it: the old one read the file whole.
template <typename View> auto loadText(const QString& path)
{
    if constexpr (std::is_same_v<View, bench::PlainTextMemo>)
        return readAndDecode(path);
    else {
        book::BookText read = book::readBook(path);
        return bookview::TextBuffer(std::move(read));
    }
}

// The book view speaking the settings file's units, as PlainTextMemo does.
class StoredUnitsView : public bookview::BookView {
public:
    using BookView::BookView;
    int storedFromView(int viewPosition) const
    {
        return settings::storedFromView(*this, viewPosition);
    }
    void setSelStart(int stored) { setStoredSelectionStart(*this, stored); }
    void setSelLength(int stored) { settings::setStoredSelectionLength(*this, stored); }
};

// The window of the program: a view on a pale yellow ground, in 18-point Arial.
template <typename View> View* addView(QWidget& window)
{
    window.resize(774, 527);
    auto* view = new View(&window);
    view->setGeometry(5, 0, 769, 477);
    QPalette paleYellow = view->palette();
    paleYellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xD5));
    paleYellow.setColor(QPalette::Text, Qt::black);
    view->setPalette(paleYellow);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(18);
    view->setFont(arial);
    return view;
}

void report(const std::map<QString, double>& figures)
{
    QTextStream out(stdout);
    for (const auto& [name, value] : figures)
        out << name << '=' << value << ' ';
    out << "peak=" << peakKilobytes() / 1024 << '\n';
}

// The floor, best of three; and its first round, in a process as fresh as a launched program.
int floorCase(const QString& path)
{
    double best = 1e12;
    double first = 0;
    qsizetype units = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        units = readAndDecode(path).size();
        best = std::min(best, milliseconds(timer));
        if (round == 0)
            first = milliseconds(timer);
    }
    report({ { QStringLiteral("floor"), best }, { QStringLiteral("coldFloor"), first },
        { QStringLiteral("utf16"), double(units) * 2 / (1 << 20) } });
    return 0;
}

template <typename View> int openCase(const QString& path)
{
    QWidget window;
    View* view = addView<View>(window);
    window.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    view->replaceText(loadText<View>(path));
    view->repaint();
    const double open = milliseconds(timer);

    const QString text = view->text();
    const int stored = view->storedFromView(int(text.size() * 995 / 1000));
    timer.restart();
    view->setSelStart(stored);
    view->setSelLength(20);
    view->repaint();
    const double restore = milliseconds(timer);

    double plain = 1e12;
    for (int round = 0; round < 3; ++round) {
        timer.restart();
        const qsizetype at = text.indexOf(phrase);
        plain = std::min(plain, milliseconds(timer));
        if (at < 0)
            qFatal("phrase not found");
    }
    timer.restart();
    const QString shown = view->text();
    const int found = view->storedFromView(int(shown.indexOf(phrase)));
    view->setSelStart(found);
    view->setSelLength(int(phrase.size()));
    view->repaint();
    const double find = milliseconds(timer);

    double width = 0;
    for (int round = 0; round < 4; ++round) {
        timer.restart();
        view->resize(view->width() + (round % 2 == 0 ? -40 : 40), view->height());
        view->repaint();
        width = std::max(width, milliseconds(timer));
    }
    const qint64 peak = peakKilobytes() / 1024;

    // Typing in the middle of the book: a letter, then a line break, each to the repaint.
    view->setSelStart(view->storedFromView(int(text.size() / 2)));
    view->setSelLength(0);
    double letter = 0;
    double lineBreak = 0;
    for (const QString& typed : { QStringLiteral("x"), QStringLiteral("\n") }) {
        timer.restart();
        if constexpr (std::is_same_v<View, bench::PlainTextMemo>)
            view->insertPlainText(typed);
        else
            view->insertText(typed);
        view->repaint();
        (typed == QStringLiteral("x") ? letter : lineBreak) = milliseconds(timer);
    }
    report({ { QStringLiteral("open"), open }, { QStringLiteral("restore"), restore },
        { QStringLiteral("find"), find }, { QStringLiteral("indexOf"), plain },
        { QStringLiteral("width"), width }, { QStringLiteral("letter"), letter },
        { QStringLiteral("break"), lineBreak }, { QStringLiteral("openPeak"), double(peak) } });
    return 0;
}

// Launch to the first paint of the view: the parent times the whole process start; the child
// says when the view has painted with the book in it.
template <typename View> int launchCase(const QString& path)
{
    QWidget window;
    View* view = addView<View>(window);
    window.show();
    if (!path.isEmpty())
        view->replaceText(loadText<View>(path));
    struct PaintWatch : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                QTimer::singleShot(0, qApp, [] {
                    std::puts("painted");
                    std::fflush(stdout);
                    QApplication::quit();
                });
            return false;
        }
    } watch;
    view->viewport()->installEventFilter(&watch);
    return QApplication::exec();
}

std::map<QString, double> parse(const QByteArray& output)
{
    std::map<QString, double> figures;
    for (const QByteArray& pair : output.trimmed().split(' ')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0)
            figures[QString::fromLatin1(pair.left(equals))] = pair.mid(equals + 1).toDouble();
    }
    return figures;
}

std::map<QString, double> runCaseOf(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("case %s failed", qPrintable(arguments.join(QLatin1Char(' '))));
    return parse(child.readAllStandardOutput());
}

std::map<QString, double> runCase(const QStringList& arguments)
{
    return runCaseOf(QCoreApplication::applicationFilePath(), arguments);
}

double launchTime(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    while (!child.canReadLine() && child.waitForReadyRead(60000)) { }
    const double elapsed = milliseconds(timer);
    child.waitForFinished(60000);
    return elapsed;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median launch times without and with the book, the two taken by turns so that a busy moment
// of the machine weighs on both alike.
std::pair<double, double> launchMedians(const QString& kind, const QString& book)
{
    std::vector<double> empty;
    std::vector<double> withBook;
    for (int round = 0; round < 15; ++round) {
        empty.push_back(launchTime({ QStringLiteral("--launch"), kind }));
        withBook.push_back(launchTime({ QStringLiteral("--launch"), kind, book }));
    }
    return { median(empty), median(withBook) };
}

QString wrappedBook(const QDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("book-wrapped.txt"));
    if (!QFileInfo::exists(path))
        bench::writeWrappedBook(path, 100'000'000);
    return path;
}

// The books go to a temporary folder, or to the folder given, where they are kept for later runs.
int orchestrate(const QString& keptIn)
{
    QTemporaryDir temporary;
    const QDir folder(keptIn.isEmpty() ? temporary.path() : keptIn);
    const QString lf = folder.filePath(QStringLiteral("book-lf.txt"));
    const QString crlf = folder.filePath(QStringLiteral("book-crlf.txt"));
    const QString small = folder.filePath(QStringLiteral("book-small.txt"));
    for (const auto& [path, size, breaks] : { std::tuple { lf, 100'000'000, false },
             std::tuple { crlf, 100'000'000, true }, std::tuple { small, 4'500'000, false } }) {
        if (!QFileInfo::exists(path))
            writeBook(path, size, breaks);
    }
    const bool onlyNew = qEnvironmentVariableIsSet("BOOKBENCH_ONLY_NEW");

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    const QStringList kinds { QStringLiteral("book"), QStringLiteral("plain") };
    const QString names[] = { QStringLiteral("new view"), QStringLiteral("QPlainTextEdit") };
    for (const QString& path : { lf, crlf }) {
        const auto floor = runCase({ QStringLiteral("--floor"), path });
        out << "\n100 MB book, " << (path == lf ? "LF" : "CR LF") << " line ends, "
            << floor.at(QStringLiteral("utf16")) << " MiB of UTF-16; floor (read + decode) "
            << floor.at(QStringLiteral("floor")) << " ms\n";
        for (int k = 0; k < (onlyNew ? 1 : 2); ++k) {
            const auto open = runCase({ QStringLiteral("--open"), kinds[k], path });
            const double limit = floor.at(QStringLiteral("utf16")) + 80;
            out << "  " << names[k] << ":\n"
                << "    open to first paint  " << open.at(QStringLiteral("open"))
                << " ms = " << open.at(QStringLiteral("open")) / floor.at(QStringLiteral("floor"))
                << " x floor (target <= 2)\n"
                << "    peak memory          " << open.at(QStringLiteral("openPeak"))
                << " MiB (target <= " << limit << ")\n"
                << "    restore at 99.5 %    " << open.at(QStringLiteral("restore"))
                << " ms (target < 10)\n"
                << "    find at 99.5 %       " << open.at(QStringLiteral("find"))
                << " ms = " << open.at(QStringLiteral("find")) / open.at(QStringLiteral("indexOf"))
                << " x indexOf " << open.at(QStringLiteral("indexOf")) << " ms (target <= 1.5)\n"
                << "    width change         " << open.at(QStringLiteral("width"))
                << " ms, slowest of 4 (target < 16)\n"
                << "    typing at 50 %       a letter " << open.at(QStringLiteral("letter"))
                << " ms, a line break " << open.at(QStringLiteral("break")) << " ms\n";
            out.flush();
        }
    }

    // A launched program reads its book in a fresh process: the floor's first round in one
    // is shown beside its best round.
    std::vector<double> warm;
    std::vector<double> cold;
    for (int round = 0; round < 5; ++round) {
        const auto floor = runCase({ QStringLiteral("--floor"), small });
        warm.push_back(floor.at(QStringLiteral("floor")));
        cold.push_back(floor.at(QStringLiteral("coldFloor")));
    }
    const double warmFloor = median(warm);
    const double coldFloor = median(cold);
    out << "\n4.5 MB book: floor " << warmFloor << " ms (best of three in a process), " << coldFloor
        << " ms (first in a fresh process); launch to first paint, median of 15\n";
    for (int k = 0; k < (onlyNew ? 1 : 2); ++k) {
        const auto [empty, book] = launchMedians(kinds[k], small);
        out << "  " << names[k] << ": empty " << empty << " ms, with the book " << book
            << " ms (target <= 1.3 x empty + floor = " << 1.3 * empty + warmFloor << " ms, "
            << 1.3 * empty + coldFloor << " ms with the fresh floor)\n";
    }
    bench::benchReflow(lf, wrappedBook(folder), runCase, nullptr, out);
    bench::benchOlderBooks(folder, runCase, out);
    return 0;
}

// With an earlier bookbench, its reflows run by turns with these.
int orchestrateReflows(const QString& keptIn, const QString& earlier)
{
    QTemporaryDir temporary;
    const QDir folder(keptIn.isEmpty() ? temporary.path() : keptIn);
    const QString lf = folder.filePath(QStringLiteral("book-lf.txt"));
    if (!QFileInfo::exists(lf))
        writeBook(lf, 100'000'000, false);
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    const bench::CaseRunner runEarlier
        = [&earlier](const QStringList& arguments) { return runCaseOf(earlier, arguments); };
    bench::benchReflow(
        lf, wrappedBook(folder), runCase, earlier.isEmpty() ? nullptr : &runEarlier, out);
    return 0;
}

int orchestrateOlderBooks(const QString& keptIn)
{
    QTemporaryDir temporary;
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    bench::benchOlderBooks(QDir(keptIn.isEmpty() ? temporary.path() : keptIn), runCase, out);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (arguments.isEmpty() || !arguments.first().startsWith(QLatin1String("--"))) {
        QCoreApplication application(argc, argv);
        return orchestrate(arguments.value(0));
    }
    if (arguments.first() == QLatin1String("--floor")) {
        QCoreApplication application(argc, argv);
        return floorCase(arguments.value(1));
    }
    if (arguments.first() == QLatin1String("--first-screen")) {
        QCoreApplication application(argc, argv);
        return bench::firstScreenCase(arguments.value(1), arguments.value(2));
    }
    if (arguments.first() == QLatin1String("--older-sets")) {
        QCoreApplication application(argc, argv);
        return orchestrateOlderBooks(arguments.value(1));
    }
    if (arguments.first() == QLatin1String("--reflows")) {
        QCoreApplication application(argc, argv);
        return orchestrateReflows(arguments.value(1), arguments.value(2));
    }
    QApplication application(argc, argv);
    const bool plain = arguments.value(1) == QLatin1String("plain");
    if (arguments.first() == QLatin1String("--open"))
        return plain ? openCase<bench::PlainTextMemo>(arguments.value(2))
                     : openCase<StoredUnitsView>(arguments.value(2));
    if (arguments.first() == QLatin1String("--reflow")
        || arguments.first() == QLatin1String("--open-wrapped")) {
        QWidget window;
        StoredUnitsView* view = addView<StoredUnitsView>(window);
        return arguments.first() == QLatin1String("--reflow")
            ? bench::reflowCase(*view, arguments.value(1))
            : bench::openWrappedCase(
                *view, arguments.value(2), arguments.value(1) == QLatin1String("joined"));
    }
    if (arguments.first() == QLatin1String("--launch"))
        return plain ? launchCase<bench::PlainTextMemo>(arguments.value(2))
                     : launchCase<StoredUnitsView>(arguments.value(2));
    return 1;
}
