// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settings/preferences.h"
#include "testsupport.h"

#include <QSettings>
#include <QTest>

// The face and style kept in preferences.conf, as the window takes them at its start.
class FontPreferencesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row as well, so a font stored for one row can't be read by the next.
    void cleanup() { QFile::remove(settings::preferencesFilePath()); }
    void absurdSpacingsAndStretchesAreIgnored_data();
    void absurdSpacingsAndStretchesAreIgnored();
};

// Each of the first seven rows spoils a single field and expects it back at QFont's default:
// percent type, spacings 0, stretch 0.
void FontPreferencesTest::absurdSpacingsAndStretchesAreIgnored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("letterSpacingType");
    // A row's values must have exactly the column's type, hence 0.0 and 4.0 here but a plain 0 for
    // the stretch.
    QTest::addColumn<qreal>("letterSpacing");
    QTest::addColumn<qreal>("wordSpacing");
    QTest::addColumn<int>("stretch");
    // Qt's fields: face, size, pixel size, style hint, weight, italic, underline, strike-out,
    // fixed pitch, 0, capitals, letter spacing type (0 percent, 1 pixels), letter spacing, word
    // spacing, stretch, style strategy.
    const int percent = QFont::PercentageSpacing;
    const int pixels = QFont::AbsoluteSpacing;
    QTest::newRow("word spacing 1e9")
        << "Serif,18,-1,5,700,0,0,0,0,0,0,0,0,1000000000,0,1" << percent << 0.0 << 0.0 << 0;
    QTest::newRow("word spacing -1e9")
        << "Serif,18,-1,5,700,0,0,0,0,0,0,0,0,-1000000000,0,1" << percent << 0.0 << 0.0 << 0;
    // The type goes back with the value: 1 (pixels) is stored, percent is expected.
    QTest::newRow("letter spacing 100000 pixels")
        << "Serif,18,-1,5,700,0,0,0,0,0,0,1,100000,0,0,1" << percent << 0.0 << 0.0 << 0;
    QTest::newRow("letter spacing -100000 pixels")
        << "Serif,18,-1,5,700,0,0,0,0,0,0,1,-100000,0,0,1" << percent << 0.0 << 0.0 << 0;
    QTest::newRow("letter spacing 100000 percent")
        << "Serif,18,-1,5,700,0,0,0,0,0,0,0,100000,0,0,1" << percent << 0.0 << 0.0 << 0;
    // In percent 100 is the normal advance, so 10 would squeeze the letters to a tenth of it,
    // though as a number it is small.
    QTest::newRow("letter spacing 10 percent")
        << "Serif,18,-1,5,700,0,0,0,0,0,0,0,10,0,0,1" << percent << 0.0 << 0.0 << 0;
    QTest::newRow("stretch 4000") << "Serif,18,-1,5,700,0,0,0,0,0,0,0,0,0,4000,1" << percent << 0.0
                                  << 0.0 << 0;
    QTest::newRow("all within reason")
        << "Serif,18,-1,5,700,0,0,0,0,0,0,1,1.5,4,150,1" << pixels << 1.5 << 4.0 << 150;
    // The same field as in the 10 percent row, but 150 is kept as stored.
    QTest::newRow("a wide letter spacing in percent")
        << "Serif,18,-1,5,700,0,0,0,0,0,0,0,150,0,0,1" << percent << 150.0 << 0.0 << 0;
}

void FontPreferencesTest::absurdSpacingsAndStretchesAreIgnored()
{
    QFETCH(QString, stored);
    {
        // The inner scope destroys the QSettings, which writes the file out before the window is
        // built and reads it.
        QSettings file(settings::preferencesFilePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Text/Font"), stored);
    }
    MainWindow window;
    const QFont font = bookViewOf(window).font();
    // One bad field must not cost the whole font: the face and the weight, stored as 700, still
    // come through.
    QCOMPARE(font.family(), QStringLiteral("Serif"));
    QCOMPARE(font.weight(), QFont::Bold);
    QTEST(int(font.letterSpacingType()), "letterSpacingType");
    QTEST(font.letterSpacing(), "letterSpacing");
    QTEST(font.wordSpacing(), "wordSpacing");
    QTEST(font.stretch(), "stretch");
}

QTEST_MAIN(FontPreferencesTest)
#include "fontpreferences_test.moc"
