#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <optional>

class QFontDialog;
class QPushButton;

namespace platform {

// The font dialog: Qt's font dialog embedded as a widget (face, style, size,
// underline, strike-out) beside a colour button, which Qt's dialog lacks, with OK and Cancel.
class FontDialog : public QDialog {
    Q_OBJECT
public:
    FontDialog(QWidget* parent, const QFont& font, const QColor& color);

    QFont selectedFont() const;
    QColor selectedColor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseColor();
    void showColor();

    QFontDialog* fonts;
    QPushButton* colorButton;
    QColor color;
};

// The Font command's chooser: it remembers the font and colour last confirmed in it for the rest
// of the run; until the first confirmation it offers the desktop's default font and text colour.
class FontChooser {
public:
    // Shows the font dialog, modal, opened on font() and color(). QDialog::Accepted only when
    // the user confirmed with OK; then font() and color() hold the choice. Otherwise nothing
    // changes.
    int exec(QWidget* parent);

    QFont font() const;
    QColor color() const;

private:
    std::optional<QFont> chosenFont;
    std::optional<QColor> chosenColor;
};

} // namespace platform
