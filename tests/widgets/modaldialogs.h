#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs the script on the next modal dialog once it is open, from inside the dialog's own event
// loop, as a person would act on it. The script must close the dialog. A dialog opened from
// inside another one passes that one as the opener, so that it is not taken for the new one.
inline void whenModalOpens(
    std::function<void(QWidget*)> script, QWidget* opener = nullptr, int attemptsLeft = 200)
{
    QTimer::singleShot(attemptsLeft == 200 ? 0 : 10, qApp, [script, opener, attemptsLeft] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != opener)
            script(modal);
        else if (attemptsLeft > 0)
            whenModalOpens(script, opener, attemptsLeft - 1);
    });
}

// Types the text key by key. QTest::keyClicks sends one Latin-1 byte a key, so every other
// character goes as one key event carrying the whole character, as an input method sends it.
inline void typeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar here = text.at(i);
        if (here.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(here));
            continue;
        }
        const qsizetype units = here.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(
            QTest::Click, widget, Qt::Key_unknown, text.mid(i, units), Qt::NoModifier);
        i += units - 1;
    }
}
