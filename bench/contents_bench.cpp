// SPDX-License-Identifier: GPL-3.0-or-later
// The contents of a large book: finding its chapters against the floor, the time to read and
// decode the book once, in the same run, as the window does it for a book held in part (read
// again for the search alone) and for one held whole. Two books: prose in paragraphs, a chapter
// heading every 2,000 lines between blank lines; and a Chinese web novel in GB18030 of 3,000
// chapters, a paragraph a line indented with ideographic spaces, no blank line anywhere.
//   bench/contents_bench [megabytes of prose] [megabytes of web novel]
#include "../tests/support/chinesenumeral.h"
#include "book/bookreading.h"
#include "book/headings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QByteArray generatedBook(qint64 bytes)
{
    static const char* const words[] = { "and", "the", "of", "unto", "said", "he", "shall", "lord",
        "thou", "thy", "was", "for", "which", "land", "house", "people", "king", "son", "day",
        "behold", "earth", "heaven", "over", "went", "came", "upon", "waters", "light" };
    const int wordCount = sizeof words / sizeof *words;
    QByteArray book;
    book.reserve(bytes + 200);
    quint32 seed = 12345;
    int line = 0;
    int chapter = 0;
    while (book.size() < bytes) {
        if (line % 2000 == 0)
            book += "\r\nCHAPTER " + QByteArray::number(++chapter) + ". THE NEXT\r\n\r\n";
        for (int length = 0; length < 70;) {
            seed = seed * 1664525u + 1013904223u;
            const char* word = words[(seed >> 16) % wordCount];
            book += word;
            book += ' ';
            length += int(qstrlen(word)) + 1;
        }
        book += "\r\n";
        // Paragraphs of a few lines, a blank line between them.
        if (++line % 5 == 0)
            book += "\r\n";
    }
    return book;
}

// The web novel: a title and author at the top, then volumes of chapters headed "第十二章 风雪"
// on their own lines, paragraphs of 6 to 160 characters a line, each indented with two
// ideographic spaces, dialogue among them; every line short enough to be a heading is read.
QByteArray generatedNovel(qint64 bytes, int chapters)
{
    static const QString hanzi = QStringLiteral(
        "的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会家可"
        "下而过天去能对小多然于心学么之都好看起发当没成只如事把还用第样道想作种开美总从无情己面"
        "最女但现前些所同日手又行意动方期它头经长儿回位分爱老因很给名法间斯知世什两次使身者被高"
        "已亲其进此话常与活正感见明问力理尔点文几定本公特做外孩相西果走将月十实向声车全信重三机"
        "工物气每并别真打太新比才便夫再书部水像眼等体却加电主界门利海受听表德少克代员许系先口由"
        "死安写性马光白或住难望教命花结乐色更拉东神记处让母父应直字场平报友关放至张认接告入笑内"
        "英军候民岁往何度山觉路带万男边风解叫任金快原吃妈变通师立象数四失满战远格士音轻目条呢病"
        "始达深完今提求清王化空业思切怎非找片罗钱级吗语元喜曾离飞科言干流欢约各即指合反题必该论"
        "交终林请医晚制球决结传画保读运及则房早院量苦火布品近坐产答星精视五连司巴奇管类未朋且婚"
        "台夜青北队久乎越观落尽形影红爸百令周吧识步希亚术留市半热送兴造谈容极随演收首根讲整式取");
    const int count = int(hanzi.size());
    QString novel
        = QStringLiteral("《山门问道》\n作者：青石\n内容简介：\n　　少年入山，问道长生。\n");
    novel.reserve(int(bytes / 2) + 1000);
    quint32 seed = 2024;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const auto words = [&](int length) {
        QString line;
        for (int i = 0; i < length; ++i) {
            line += hanzi[int(next() % quint32(count))];
            if (i + 1 < length && next() % 11 == 0)
                line += QStringLiteral("，");
        }
        return line;
    };
    // A volume every 300 chapters.
    const qint64 perChapter = bytes / chapters;
    for (int chapter = 1; chapter <= chapters; ++chapter) {
        if (chapter % 300 == 1)
            novel += QStringLiteral("第%1卷 %2\n").arg(chineseNumeral(chapter / 300 + 1), words(4));
        novel += QStringLiteral("第%1章 %2\n")
                     .arg(chineseNumeral(chapter), words(2 + int(next() % 5)));
        // GB18030 writes these characters in two bytes each.
        for (qint64 written = 0; written < perChapter / 2;) {
            const int length = 6 + int(next() % 155);
            QString paragraph = QStringLiteral("　　");
            if (next() % 4 == 0)
                paragraph += QStringLiteral("“") + words(length) + QStringLiteral("！”");
            else
                paragraph += words(length) + QStringLiteral("。");
            novel += paragraph + QLatin1Char('\n');
            written += paragraph.size() + 1;
        }
    }
    QStringEncoder toGb18030("GB18030");
    return toGb18030(novel);
}

double bestMilliseconds(int runs, const std::function<void()>& work)
{
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        best = run == 0 ? milliseconds : std::min(best, milliseconds);
    }
    return best;
}

// Reads the book and decodes its whole text once, a window at a time, as a text held in part
// can be.
void readAndDecode(const QString& path, qint64 heldBytes)
{
    const book::BookText book = book::readBook(path);
    book.text->holdAtMost(heldBytes);
    constexpr qsizetype window = qsizetype(4) << 20;
    QString part;
    for (qsizetype at = 0; at < book.text->size(); at += window)
        part = book.text->mid(at, window);
}

size_t readAndFindHeadings(const QString& path, qint64 heldBytes)
{
    const book::BookText book = book::readBook(path);
    book.text->holdAtMost(heldBytes);
    return book::findHeadings(*book.text, book.paragraphStarts).size();
}

void compare(const QString& path, const char* what, qint64 heldBytes)
{
    constexpr int runs = 3;
    size_t headings = 0;
    const double floor = bestMilliseconds(runs, [&] { readAndDecode(path, heldBytes); });
    const double contents
        = bestMilliseconds(runs, [&] { headings = readAndFindHeadings(path, heldBytes); });
    std::printf("%-12s floor %8.1f ms   contents %8.1f ms   %.2fx   %zu headings\n", what, floor,
        contents, contents / floor, headings);
}

bool benchBook(const QString& path, const QByteArray& bytes, const char* what)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
        return false;
    file.close();
    readAndDecode(path, book::LoadedText::defaultHeldBytes); // into the page cache
    std::printf("%s, %lld MB\n", what, static_cast<long long>(bytes.size() >> 20));
    compare(path, "held in part", book::LoadedText::defaultHeldBytes);
    compare(path, "held whole", qint64(1) << 40);
    return true;
}

} // namespace

// contents_bench --write-novel PATH writes the 50 MB web novel alone, for the launch bench.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--write-novel") {
        QFile file(QString::fromLocal8Bit(argv[2]));
        return file.open(QIODevice::WriteOnly)
                && file.write(generatedNovel(qint64(50) << 20, 3000)) > 0
            ? 0
            : 1;
    }
    const qint64 proseMegabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const qint64 novelMegabytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 50;
    QTemporaryDir folder;
    if (proseMegabytes > 0
        && !benchBook(folder.filePath(QStringLiteral("Large.txt")),
            generatedBook(proseMegabytes << 20), "prose between blank lines"))
        return 1;
    if (novelMegabytes > 0
        && !benchBook(folder.filePath(QStringLiteral("Novel.txt")),
            generatedNovel(novelMegabytes << 20, 3000), "web novel in GB18030"))
        return 1;
    return 0;
}
