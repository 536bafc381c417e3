// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsfile/screenfit.h"

#include <QDebug>
#include <QTest>
#include <algorithm>

// Checks how a remembered window frame is brought onto the screens that exist now. The tests share
// one constant layout of two screens and go from the parts to the whole: whether enough of a frame
// can be seen, how a frame is moved and shrunk to fit a screen, and which frame comes out when a
// remembered one meets the window's current one. The last pair feeds in the largest and smallest
// int as measures and asks for a frame that lies wholly on one screen.
class ScreenFitTest : public QObject {
    Q_OBJECT
private slots:
    void needsFiftyByFiftyOnOneScreen_data();
    void needsFiftyByFiftyOnOneScreen();
    void fitsAFrameToItsScreen_data();
    void fitsAFrameToItsScreen();
    void placesARememberedFrame_data();
    void placesARememberedFrame();
    void extremeMeasuresGiveAFrameOnTheScreen_data();
    void extremeMeasuresGiveAFrameOnTheScreen();
};

namespace {
// Two screens side by side, the right one lower, with a task bar on the left one.
const QList<QRect> twoScreens { QRect(0, 0, 1920, 1040), QRect(1920, 260, 1280, 1024) };
}

void ScreenFitTest::needsFiftyByFiftyOnOneScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("reachable");

    QTest::newRow("inside the main screen") << QRect(500, 150, 774, 527) << true;
    QTest::newRow("on the second screen") << QRect(2000, 600, 400, 300) << true;
    // The left screen ends at x 1919, so x 1870 to 1919 and y 0 to 49 are visible, exactly 50 by
    // 50. Starting one pixel further right, the next row has 49.
    QTest::newRow("50 x 50 in a corner") << QRect(1870, -350, 400, 400) << true;
    QTest::newRow("49 pixels wide on screen") << QRect(1871, 0, 400, 250) << false;
    QTest::newRow("into the task bar only") << QRect(100, 1020, 400, 400) << false;
    QTest::newRow("where a third screen was") << QRect(4000, 100, 774, 527) << false;
    QTest::newRow("above the second screen") << QRect(2000, 0, 400, 250) << false;
    // The frame shows 40 pixels of its width on each screen. The two parts are not added up, so 80
    // in all is still not enough.
    QTest::newRow("half on each screen") << QRect(1880, 300, 80, 80) << false;
}

void ScreenFitTest::needsFiftyByFiftyOnOneScreen()
{
    QFETCH(QRect, frame);
    QTEST(settingsfile::isReachable(frame, twoScreens), "reachable");
}

void ScreenFitTest::fitsAFrameToItsScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("inside stays") << QRect(500, 150, 774, 527) << QRect(500, 150, 774, 527);
    // The frame would end at 2174 and 1227, so it moves back to 1920 - 774 = 1146 and 1040 - 527 =
    // 513. Its size stays, and it goes to the left screen, which holds the larger part of it.
    QTest::newRow("sticking out right and below")
        << QRect(1400, 700, 774, 527) << QRect(1146, 513, 774, 527);
    QTest::newRow("sticking out above and left")
        << QRect(-100, -30, 774, 527) << QRect(0, 0, 774, 527);
    QTest::newRow("wider and taller than the screen")
        << QRect(200, 100, 32767, 32767) << QRect(0, 0, 1920, 1040);
    QTest::newRow("taller only, on the second screen")
        << QRect(2000, 300, 800, 3000) << QRect(2000, 260, 800, 1024);
    // The corner of the frame lies on the left screen, but just 120 by 40 pixels of it do, against
    // 780 by 284 on the right one. It is therefore fitted there: left 1920, top 260 + 1024 - 600 =
    // 684.
    QTest::newRow("mostly on the second screen")
        << QRect(1800, 1000, 900, 600) << QRect(1920, 684, 900, 600);
    QTest::newRow("on no screen: the first")
        << QRect(9000, 9000, 300, 200) << QRect(1620, 840, 300, 200);
}

void ScreenFitTest::fitsAFrameToItsScreen()
{
    QFETCH(QRect, frame);
    QTEST(settingsfile::fittedToItsScreen(frame, twoScreens), "fitted");
}

// The window stands at 500, 150 before the remembered frame is applied. Its place is applied
// when the file's left and top both are: a left or top of 1 or less leaves the place to the
// program, as does a place on no screen, and the program's place lies wholly on the screen.
void ScreenFitTest::placesARememberedFrame_data()
{
    QTest::addColumn<QRect>("remembered");
    QTest::addColumn<bool>("placeApplied");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("reachable: as remembered")
        << QRect(1870, -350, 400, 400) << true << QRect(1870, -350, 400, 400);
    QTest::newRow("partly off the screen: as remembered")
        << QRect(1500, 700, 774, 527) << true << QRect(1500, 700, 774, 527);
    QTest::newRow("unreachable: size only")
        << QRect(4000, 100, 774, 527) << true << QRect(500, 150, 774, 527);
    // The remembered size is put at the current 500, 150, where it would end at 2100 and 1150, and
    // is then moved back by 180 and 110 to 320, 40.
    QTest::newRow("unreachable, too large for the current place: moved onto the screen")
        << QRect(4000, 100, 1600, 1000) << true << QRect(320, 40, 1600, 1000);
    QTest::newRow("larger than the screen: fitted")
        << QRect(100, 100, 100000, 100000) << true << QRect(0, 0, 1920, 1040);
    // The left edge comes out as 0, not as the current 500: a frame too tall for the screen is
    // fitted from its own remembered place.
    QTest::newRow("larger and unreachable: fitted to the first")
        << QRect(-5000, 100, 800, 2000) << true << QRect(0, 0, 800, 1040);
    QTest::newRow("program's place, on the screen: stays")
        << QRect(500, 150, 774, 527) << false << QRect(500, 150, 774, 527);
    QTest::newRow("program's place, closed maximized: moved onto the screen")
        << QRect(500, 150, 1920, 1040) << false << QRect(0, 0, 1920, 1040);
    QTest::newRow("program's place, sticking out: moved")
        << QRect(500, 150, 1600, 1000) << false << QRect(320, 40, 1600, 1000);
    QTest::newRow("program's place, larger: moved, then shrunk")
        << QRect(500, 150, 2500, 1200) << false << QRect(0, 0, 1920, 1040);
    QTest::newRow("program's left, remembered top near the bottom: moved up")
        << QRect(500, 800, 774, 527) << false << QRect(500, 513, 774, 527);
}

void ScreenFitTest::placesARememberedFrame()
{
    QFETCH(QRect, remembered);
    QFETCH(bool, placeApplied);
    const QRect current(500, 150, 774, 527);
    const QRect placed
        = settingsfile::rememberedPlacement(current, remembered, placeApplied, twoScreens);
    QTEST(placed, "placed");
    // isKeptAsRemembered must agree with what rememberedPlacement does. The frame being equal is
    // not enough: in the row where the program's place stays, both frames match, but the place was
    // not the file's, so false is expected.
    QCOMPARE(settingsfile::isKeptAsRemembered(remembered, placeApplied, twoScreens),
        placed == remembered && placeApplied);
}

void ScreenFitTest::extremeMeasuresGiveAFrameOnTheScreen_data()
{
    QTest::addColumn<QList<qint64>>("measure"); // top, left, height, width as the file has them
    const QList<qint64> remembered { 120, 200, 400, 500 };
    // The names stand in the same order as the measures, since one index picks both the value to
    // replace and the name of the row.
    const char* const lines[] = { "top", "left", "height", "width" };
    for (int line = 0; line < 4; ++line) {
        // One measure at a time becomes extreme while the other three stay ordinary, which gives
        // eight rows.
        for (const qint64 extreme : { qint64(INT_MAX), qint64(INT_MIN) }) {
            QList<qint64> measure = remembered;
            measure[line] = extreme;
            QTest::addRow("%s %lld", lines[line], extreme) << measure;
        }
    }
}

void ScreenFitTest::extremeMeasuresGiveAFrameOnTheScreen()
{
    QFETCH(QList<qint64>, measure);
    const QRect current(500, 150, 774, 527);
    // The list is in the file's order, so the indexes 1, 0, 3, 2 hand over left, top, width and
    // height.
    const QRect frame = settingsfile::frameFromMeasure(
        measure[1], measure[0], measure[3], measure[2], QSize(2, 30));
    const QRect placed = settingsfile::rememberedPlacement(current, frame, true, twoScreens);
    QVERIFY2(placed.width() >= 1 && placed.height() >= 1, qPrintable(QDebug::toString(placed)));
    // This asks for more than isReachable does: the whole frame has to lie within a single screen.
    QVERIFY2(std::any_of(twoScreens.begin(), twoScreens.end(),
                 [&placed](const QRect& area) { return area.contains(placed); }),
        qPrintable(QDebug::toString(placed)));
}

QTEST_GUILESS_MAIN(ScreenFitTest)
#include "screenfit_test.moc"
