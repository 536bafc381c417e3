// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <stdexcept>

namespace {

// Throws from an event handler, so the exception leaves through Qt's event delivery and not
// through the test function's own calls.
class Throwing : public QObject {
protected:
    void timerEvent(QTimerEvent* event) override
    {
        // A timer repeats until killed, and nothing after the throw runs; left alive, it would
        // throw again.
        killTimer(event->timerId());
        throw std::runtime_error("Disk went away");
    }
};

} // namespace

class UncaughtErrorTest : public QObject {
    Q_OBJECT
private slots:
    void errorIsShownAndTheProgramGoesOn();
};

void UncaughtErrorTest::errorIsShownAndTheProgramGoesOn()
{
    // Shared with the lambda, which may still run after a timed-out test has returned.
    auto seen = std::make_shared<QString>();
    whenModalShows([seen](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        *seen = box->windowTitle() + "|" + box->text();
        QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Abort);
        box->button(QMessageBox::Ok)->click();
    });
    Throwing thrower;
    thrower.startTimer(0);
    // Waiting here runs the event loop that fires both timers. The thrown text has no full stop;
    // the box adds one.
    QTRY_COMPARE(*seen, QStringLiteral("Tomelark|Disk went away."));
}

int main(int argc, char** argv)
{
    Application application(argc, argv);
    UncaughtErrorTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "uncaughterror_test.moc"
