#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QObject>
#include <optional>

class QFontDialog;
class QPushButton;

namespace platform {

// The font chooser's window: Qt's font dialog embedded as a widget (face, style, size,
// underline, strike-out) beside a colour button, which Qt's dialog lacks, with OK and Cancel.
class FontChooser : public QDialog {
    Q_OBJECT
public:
    FontChooser(QWidget* parent, const QFont& font, const QColor& color);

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

// The font chooser component. It remembers the font and colour last confirmed in it for the rest
// of the run; until the first confirmation it offers the desktop's default font and text colour.
class FontDialog : public QObject {
    Q_OBJECT
public:
    explicit FontDialog(QWidget* parent);

    // Shows the chooser, modal, opened on font() and color(). True only when the user confirmed
    // with OK; then font() and color() hold the choice. Otherwise nothing changes.
    bool execute();

    QFont font() const;
    QColor color() const;

private:
    QWidget* owner;
    std::optional<QFont> chosenFont;
    std::optional<QColor> chosenColor;
};

} // namespace platform
