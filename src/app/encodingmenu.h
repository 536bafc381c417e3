// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMenu>

class QActionGroup;

// View ▸ Encoding: Automatic, then every encoding a reader can choose for a book; the choice in
// force is checked.
class EncodingMenu : public QMenu {
    Q_OBJECT
public:
    explicit EncodingMenu(QWidget* parent);

    // Checks the choice of the book shown: an encoding's canonical name, or empty for Automatic.
    void showChoice(const QByteArray& encoding);

signals:
    // The reader chose an encoding for the book, by its canonical name; empty: Automatic.
    void chosen(const QByteArray& encoding);

private:
    QActionGroup* choices;
};
