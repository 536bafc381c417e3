// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "commands/about.h"
#include "platform/beep.h"
#include "platform/version.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { removeSettingsFile(); }
    void aboutTextIsNineLinesEndedByCr();
    void boxShowsTheTextUnderTheApplicationTitle();
};

void AboutTest::aboutTextIsNineLinesEndedByCr()
{
    const QByteArray expected = "Tomelark MENU\r"
                                "\"Folder\" lists all the .txt files in a selected folder.\r"
                                "   Double click on a file name to open and view it.\r"
                                "\"Book\" displays the .txt files, again.\r"
                                "\"Font\" selects text display attributes.\r"
                                "\"Find\" searches for text or chapter and verse reference.\r"
                                "Tomelark %1, built with C++17 and Qt 6.\r"
                                "Written by the Tomelark authors, December 2026.\r"
                                "Free software under the GNU GPL 3 or later; the source is in "
                                "the Tomelark git repository.";
    QCOMPARE(QByteArray(commands::AboutText), expected);
    QCOMPARE(commands::aboutText().split(QLatin1Char('\r')).value(6),
        QStringLiteral("Tomelark %1, built with C++17 and Qt 6.").arg(platform::tomelarkVersion()));
}

void AboutTest::boxShowsTheTextUnderTheApplicationTitle()
{
    MainWindow form;
    const int beeps = platform::beepCount();
    QString title;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;
    QStringList lines;
    int textHeight = 0;
    int lineHeight = 0;
    whenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (box && label) {
            title = box->windowTitle();
            icon = box->icon();
            for (const QAbstractButton* button : box->buttons())
                buttons << button->text().remove(QLatin1Char('&'));
            lines = label->text().split(QLatin1Char('\n'));
            textHeight = label->sizeHint().height();
            lineHeight = label->fontMetrics().lineSpacing();
            QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        }
        modal->close();
    });
    actionOf(form, "aboutAction").trigger();

    QCOMPARE(title, QStringLiteral("Tomelark"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, QStringList { QStringLiteral("OK") });
    QCOMPARE(lines, commands::aboutText().split(QLatin1Char('\r')));
    QVERIFY(lines.value(6).startsWith(
        QStringLiteral("Tomelark ") + platform::tomelarkVersion() + QLatin1Char(',')));
    QCOMPARE(lines.size(), 9);
    // Nine lines drawn, not one line with the breaks shown as spaces.
    QVERIFY(textHeight >= 9 * lineHeight);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(platform::beepCount(), beeps);
}

QTEST_MAIN(AboutTest)
#include "about_test.moc"
