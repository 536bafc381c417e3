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
    // The embedded dialog would take Escape and Enter for itself (Escape would even hide it);
    // they belong to this dialog.
    fonts->installEventFilter(this);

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

bool FontDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fonts && event->type() == QEvent::KeyPress) {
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
