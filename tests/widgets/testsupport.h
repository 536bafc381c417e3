// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bookview/bookview.h"
#include "reading/openbook.h"
#include "settings/preferences.h"
#include "settings/settingslocation.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// A test never reads nor writes the reader's own preferences: Qt's test locations hold them, and
// each test program starts without any.
inline void startWithoutPreferences()
{
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(settings::preferencesFilePath());
}
Q_COREAPP_STARTUP_FUNCTION(startWithoutPreferences)

// The book a window has open: where its reader is, and what it shows.
inline const reading::OpenBook& openBookOf(const QObject& window)
{
    return *window.findChild<reading::OpenBook*>(QStringLiteral("openBook"));
}

// Acts on the next modal dialog once it is shown, from inside its event loop, as a person would.
inline void whenModalShows(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start(10);
}

// The ways a person leaves a dialog.
enum class Leave { Ok, Cancel, Escape, Close };

// The rows of a test that every way of leaving without OK must pass.
inline void addLeavingWithoutOkRows()
{
    QTest::addColumn<Leave>("how");
    QTest::newRow("Cancel") << Leave::Cancel;
    QTest::newRow("Escape") << Leave::Escape;
    QTest::newRow("closed") << Leave::Close;
}

// Leaves the dialog as asked: a click on OK or Cancel, Escape in the widget that has the focus,
// or the window closed.
inline void leaveDialog(QWidget* dialog, QDialogButtonBox* buttons, QWidget* focused, Leave how)
{
    switch (how) {
    case Leave::Ok:
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        break;
    case Leave::Cancel:
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        break;
    case Leave::Escape:
        QTest::keyClick(focused, Qt::Key_Escape);
        break;
    case Leave::Close:
        dialog->close();
        break;
    }
}

// Answers the next Find prompt with the text and OK; tells the prompt's caption when asked.
inline void answerFindPrompt(const QString& typed, QString* caption = nullptr)
{
    whenModalShows([typed, caption](QWidget* prompt) {
        if (caption)
            *caption = prompt->windowTitle();
        auto* field = prompt->findChild<QLineEdit*>(QStringLiteral("InputField"));
        auto* buttons = prompt->findChild<QDialogButtonBox*>();
        if (!field || !buttons) {
            prompt->close();
            return;
        }
        field->setText(typed);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

// Numbered short lines, "line 0" on, each ended by a line break.
inline QString manyLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

// Books are read aside: a test that opens one, or restores one, waits until the window shows it
// or has said why it cannot.
inline void waitUntilRead(const QObject& window)
{
    QTRY_VERIFY_WITH_TIMEOUT(!window.property("loading").toBool(), 20000);
}

// Keys reach the window's actions only in the active window; with no settings file the first
// activation restores nothing, and with one the restore is waited for.
inline void showAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    waitUntilRead(window);
}

// The one way a test writes a file: a book, a settings file.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A window that is activated restores from the settings file beside the test program; a test
// that does not mean to restore makes sure that there is none.
inline void removeSettingsFile()
{
    const QString path = settings::settingsFilePath();
    QVERIFY(!QFile::exists(path) || QFile::remove(path));
}

// The main window's parts, found as tests and screen readers find them: by their objectNames.
inline bookview::BookView& bookViewOf(QWidget& window)
{
    auto* view = window.findChild<bookview::BookView*>(QStringLiteral("Memo"));
    if (!view)
        qFatal("the window has no book view");
    return *view;
}

inline QListWidget& bookListOf(QWidget& window)
{
    auto* list = window.findChild<QListWidget*>(QStringLiteral("ListBox"));
    if (!list)
        qFatal("the window has no book list");
    return *list;
}

// Where a part of the window lies in it, whichever widget holds the part.
inline QRect placeInWindow(const QWidget& part)
{
    return QRect(part.mapTo(part.window(), QPoint(0, 0)), part.size());
}

// Any part of the window by its objectName.
template <typename Part> Part* partOf(QWidget& window, const char* name)
{
    auto* part = window.findChild<Part*>(QLatin1String(name));
    if (!part)
        qFatal("the window has no %s", name);
    return part;
}

inline QAction& actionOf(QWidget& window, const char* name)
{
    auto* action = window.findChild<QAction*>(QLatin1String(name));
    if (!action)
        qFatal("the window has no action %s", name);
    return *action;
}
