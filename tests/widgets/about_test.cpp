// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "commands/about.h"
#include "platform/version.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

// Checks the about text by itself, its menu entry, and the message box that shows it. The text is
// read straight from commands::aboutText(), while the box is reached as a user would reach it, by
// triggering the menu action on a real MainWindow. A handler set up before the trigger copies what
// the box shows into locals and closes it, and the comparisons run on those copies afterwards. The
// stored settings file is removed once, before the first test.
class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { removeSettingsFile(); }
    void aboutTextIsNineLinesEndedByCr();
    void menuEntryHasItsAccessKey();
    void boxShowsTheTextUnderTheApplicationTitle();
};

// What the box is for, not its wording: nine lines ended by CR alone, headed by the program's
// name, one of them saying which version this is.
void AboutTest::aboutTextIsNineLinesEndedByCr()
{
    const QString text = commands::aboutText();
    QVERIFY(!text.contains(QLatin1Char('\n')));
    const QStringList lines = text.split(QLatin1Char('\r'));
    // Nine parts mean eight CRs between the lines and none after the last: a closing CR would add
    // an empty tenth part.
    QCOMPARE(lines.size(), 9);
    QVERIFY(lines.constFirst().startsWith(QStringLiteral("Tomelark ")));
    for (const QString& line : lines)
        QVERIFY2(!line.trimmed().isEmpty(), qPrintable(text));
    // A "%1" left in the text would mean that an argument was never filled in.
    QVERIFY(!text.contains(QStringLiteral("%1")));
    // The seventh line carries the version. value() gives an empty string for a missing index, so
    // a short text fails here without an assertion inside Qt.
    QVERIFY(lines.value(6).contains(platform::tomelarkVersion()));
}

void AboutTest::menuEntryHasItsAccessKey()
{
    MainWindow form;
    // The access key comes from the ampersand in the action's text, so rewording or translating
    // the entry can change it.
    QCOMPARE(QKeySequence::mnemonic(actionOf(form, "aboutAction").text()),
        QKeySequence(Qt::ALT | Qt::Key_A));
}

void AboutTest::boxShowsTheTextUnderTheApplicationTitle()
{
    MainWindow form;
    QSignalSpy failures(&form, &MainWindow::fileWorkFailed);
    QString title;
    // Starts as an icon the box must not have, so the comparison with NoIcon fails if the handler
    // never ran.
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;
    QStringList lines;
    int textHeight = 0;
    int lineHeight = 0;
    // Set up before the action is triggered, because the box has to be read while it is up. The
    // locals captured by reference outlive the call.
    whenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Qt gives this object name to the label holding a message box's main text.
        auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (box && label) {
            title = box->windowTitle();
            icon = box->icon();
            for (const QAbstractButton* button : box->buttons())
                buttons << button->text().remove(QLatin1Char('&'));
            // The label breaks its lines with LF where aboutText() uses CR, hence the different
            // separators in the comparison below.
            lines = label->text().split(QLatin1Char('\n'));
            textHeight = label->sizeHint().height();
            lineHeight = label->fontMetrics().lineSpacing();
            QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        }
        // Reached for whatever modal came up, so one that is not the expected box does not stay
        // open.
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
    QCOMPARE(failures.count(), 0);
}

QTEST_MAIN(AboutTest)
#include "about_test.moc"
