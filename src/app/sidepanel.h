// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDockWidget>

// A panel beside the text, driven by the keyboard. Return on a row of its list goes there, and
// Escape anywhere in it leaves it without moving: either way the reader reads on, so the text
// takes the keyboard back, and Space or Page Down turn its pages again.
class SidePanel : public QDockWidget {
    Q_OBJECT
public:
    SidePanel(const QString& title, QWidget* parent);

signals:
    // The reader is done with the panel for now.
    void backToText();

protected:
    // The list whose current row Return chooses; Escape leaves from it too.
    void takeKeysOf(QWidget* list);
    // A widget of the panel that keeps Return to itself, but not Escape.
    void takeEscapeOf(QWidget* widget);
    // Goes to the list's current row.
    virtual void chooseCurrent() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* keyList = nullptr;
};
