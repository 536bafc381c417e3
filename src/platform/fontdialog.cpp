// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fontdialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

FontDialog::FontDialog(QWidget* parent, const QFont& font, const QColor& color)
    : QDialog(parent)
    , fonts(new QFontDialog(this))
    , colorButton(new QPushButton(tr("&Colour..."), this))
    , color(color)
    , openedColor(color)
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(tr("Font"));

    fonts->setObjectName(QStringLiteral("FontDialogFonts"));
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setCurrentFont(font);
    // As the dialog's lists show it, which may name the face another way than the font given.
    openedFont = fonts->currentFont();
    takeKeys(fonts);
    // Should Qt's dialog still close itself some way, this one closes with it rather than
    // showing the colour button alone.
    connect(fonts, &QDialog::finished, this, &QDialog::done);

    colorButton->setObjectName(QStringLiteral("ColorButton"));
    colorButton->setAccessibleName(tr("Text colour"));
    colorButton->setAutoDefault(false);
    connect(colorButton, &QPushButton::clicked, this, &FontDialog::chooseColor);
    showColor();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts);
    // The colour belongs with the font's effects, on the left; OK and Cancel close the row.
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(colorButton);
    row->addWidget(buttons, 1);
}

QFont FontDialog::selectedFont() const { return fonts->currentFont(); }

QColor FontDialog::selectedColor() const { return color; }

bool FontDialog::isUnchanged() const
{
    return selectedFont() == openedFont && selectedColor() == openedColor;
}

// The embedded dialog takes Return in its lists and Escape for itself, and would hide itself
// inside this one; they belong to this dialog, wherever the focus is.
void FontDialog::takeKeys(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(this);
    }
}

bool FontDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A pop-up list (the writing systems) keeps its keys.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Cancel)) {
            reject();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FontDialog::chooseColor()
{
    QColorDialog dialog(color, this);
    dialog.setObjectName(QStringLiteral("ColorChooser"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    color = dialog.selectedColor();
    showColor();
}

void FontDialog::showColor()
{
    QPixmap swatch(colorButton->iconSize());
    swatch.fill(color);
    colorButton->setIcon(swatch);
    colorButton->setToolTip(color.name());
}

} // namespace platform
