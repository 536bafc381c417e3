// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QListView;
class QModelIndex;
class QPushButton;

namespace platform {

// The font dialog: Qt's font dialog embedded as a widget (face, style, size,
// underline, strike-out) beside a colour button, which Qt's dialog lacks, with OK and Cancel.
// Return confirms and Escape cancels, wherever the focus is. Another face keeps the style
// nearest to the one shown.
class FontDialog : public QDialog {
    Q_OBJECT
public:
    FontDialog(QWidget* parent, const QFont& font, const QColor& color);

    // The colour button shows a colour the text has for now, which the dialog cannot change,
    // and says why; the colour given stays the one selected.
    void showColorFixed(const QColor& shown, const QString& why);

    QFont selectedFont() const;
    QColor selectedColor() const;
    // Whether the font and colour shown are still those the dialog opened on.
    bool isUnchanged() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeKeys(QWidget* widget);
    void followFaces();
    void keepNearestStyle(const QModelIndex& face);
    void showStyle(const QString& style);
    void chooseColor();
    void showColor();

    QFontDialog* fonts;
    QListView* styleList = nullptr;
    // The style the reader chose, or the dialog was given, which every face picked in the list
    // keeps as nearly as it has it, however many faces are passed on the way.
    QFont wanted;
    bool facesReloaded = false;
    bool stylesReloading = false;
    QPushButton* colorButton;
    QColor color;
    QFont openedFont;
    QColor openedColor;
};

} // namespace platform
