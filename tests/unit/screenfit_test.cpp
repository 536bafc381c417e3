#include "settingsfile/screenfit.h"

#include <QTest>

class ScreenFitTest : public QObject {
    Q_OBJECT
private slots:
    void needsFiftyByFiftyOnOneScreen_data();
    void needsFiftyByFiftyOnOneScreen();
};

void ScreenFitTest::needsFiftyByFiftyOnOneScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("reachable");

    // Two screens side by side, the right one lower, with a task bar on the left one.
    QTest::newRow("inside the main screen") << QRect(500, 150, 774, 527) << true;
    QTest::newRow("on the second screen") << QRect(2000, 600, 400, 300) << true;
    QTest::newRow("50 x 50 in a corner") << QRect(1870, -350, 400, 400) << true;
    QTest::newRow("49 pixels wide on screen") << QRect(1871, 0, 400, 250) << false;
    QTest::newRow("into the task bar only") << QRect(100, 1020, 400, 400) << false;
    QTest::newRow("where a third screen was") << QRect(4000, 100, 774, 527) << false;
    QTest::newRow("above the second screen") << QRect(2000, 0, 400, 250) << false;
    QTest::newRow("half on each screen") << QRect(1880, 300, 80, 80) << false;
}

void ScreenFitTest::needsFiftyByFiftyOnOneScreen()
{
    QFETCH(QRect, frame);
    const QList<QRect> areas { QRect(0, 0, 1920, 1040), QRect(1920, 260, 1280, 1024) };
    QTEST(settings::isReachable(frame, areas), "reachable");
}

QTEST_GUILESS_MAIN(ScreenFitTest)
#include "screenfit_test.moc"
