// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/settingsreader.h"
#include "settingsfile/settingswriter.h"

#include <QTest>

using settingsfile::StoredSettings;

Q_DECLARE_METATYPE(StoredSettings)

namespace {

StoredSettings stored(const QString& folder, const QString& book, std::array<int, 7> numbers)
{
    return StoredSettings { folder, book, numbers[0], numbers[1], numbers[2], numbers[3],
        numbers[4], numbers[5], numbers[6] };
}

} // namespace

class SettingsWriterTest : public QObject {
    Q_OBJECT
private slots:
    void writesNineLines_data();
    void writesNineLines();
    void readsBackWhatItWrote_data();
    void readsBackWhatItWrote();
    void aPathThatCannotBeOneLineIsWrittenAsNone_data();
    void aPathThatCannotBeOneLineIsWrittenAsNone();
};

void SettingsWriterTest::writesNineLines_data()
{
    QTest::addColumn<StoredSettings>("values");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("a reader's evening")
        << stored(QStringLiteral("/home/reader/Books"),
               QStringLiteral("/home/reader/Books/Novel.txt"), { 18, 150, 500, 527, 774, 1200, 0 })
        << QByteArray("/home/reader/Books\r\n/home/reader/Books/Novel.txt\r\n18\r\n150\r\n500\r\n"
                      "527\r\n774\r\n1200\r\n0\r\n");
    QTest::newRow("nothing open yet") << stored({}, {}, { 0, 0, 0, 0, 0, 0, 0 })
                                      << QByteArray("\r\n\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    QTest::newRow("negative and extreme values")
        << stored(
               QStringLiteral("/"), QStringLiteral("/b"), { -3, -1080, INT_MIN, INT_MAX, 1, 2, 3 })
        << QByteArray("/\r\n/b\r\n-3\r\n-1080\r\n-2147483648\r\n2147483647\r\n1\r\n2\r\n3\r\n");
    QTest::newRow("text kept as UTF-8 without a mark")
        << stored(QStringLiteral(" /B\u00FCcher "), QStringLiteral("/B\u00FCcher/\U0001F4D6.txt"),
               { 12, 2, 3, 4, 5, 6, 7 })
        << QByteArray(" /B\xC3\xBC"
                      "cher \r\n/B\xC3\xBC"
                      "cher/\xF0\x9F\x93\x96.txt\r\n12\r\n2\r\n"
                      "3\r\n4\r\n5\r\n6\r\n7\r\n");
}

void SettingsWriterTest::writesNineLines()
{
    QFETCH(StoredSettings, values);
    QTEST(settingsfile::settingsFileBytes(values), "bytes");
}

void SettingsWriterTest::readsBackWhatItWrote_data() { writesNineLines_data(); }

void SettingsWriterTest::readsBackWhatItWrote()
{
    QFETCH(StoredSettings, values);
    settingsfile::SettingsReader reader(settingsfile::settingsFileBytes(values));
    QCOMPARE(reader.readTextLine(), values.folder);
    QCOMPARE(reader.readTextLine(), values.book);
    for (const int number : { values.fontSize, values.top, values.left, values.height, values.width,
             values.selStart, values.selLength })
        QCOMPARE(reader.readIntegerLine(), number);
}

void SettingsWriterTest::aPathThatCannotBeOneLineIsWrittenAsNone_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("LF") << QStringLiteral("/home/two\nlines.txt");
    QTest::newRow("CR") << QStringLiteral("/home/a\rb.txt");
    QTest::newRow("byte 26, the end of the file") << QStringLiteral("/home/Book\x1a.txt");
}

void SettingsWriterTest::aPathThatCannotBeOneLineIsWrittenAsNone()
{
    QFETCH(QString, path);
    const QByteArray bytes
        = settingsfile::settingsFileBytes(stored(path, path, { 18, 150, 500, 527, 774, 10, 0 }));
    QCOMPARE(bytes, QByteArray("\r\n\r\n18\r\n150\r\n500\r\n527\r\n774\r\n10\r\n0\r\n"));
}

QTEST_GUILESS_MAIN(SettingsWriterTest)
#include "settingswriter_test.moc"
