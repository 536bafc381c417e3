// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

namespace platform {

// The font dialog: Qt's font dialog embedded as a widget (face, style, size,
// underline, strike-out) beside a colour button, which Qt's dialog lacks, with OK and Cancel.
// Return confirms and Escape cancels, wherever the focus is.
class FontDialog : public QDialog {
    Q_OBJECT
public:
    FontDialog(QWidget* parent, const QFont& font, const QColor& color);

    QFont selectedFont() const;
    QColor selectedColor() const;
    // Whether the font and colour shown are still those the dialog opened on.
    bool isUnchanged() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeKeys(QWidget* widget);
    void chooseColor();
    void showColor();

    QFontDialog* fonts;
    QPushButton* colorButton;
    QColor color;
    QFont openedFont;
    QColor openedColor;
};

} // namespace platform
