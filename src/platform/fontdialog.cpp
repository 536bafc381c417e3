#include "platform/fontdialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

FontChooser::FontChooser(QWidget* parent, const QFont& font, const QColor& color)
    : QDialog(parent)
    , fonts(new QFontDialog(this))
    , colorButton(new QPushButton(tr("&Colour..."), this))
    , color(color)
{
    setObjectName(QStringLiteral("FontChooser"));
    setWindowTitle(tr("Font"));

    fonts->setObjectName(QStringLiteral("FontChooserFonts"));
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setCurrentFont(font);
    // The embedded dialog would take Escape and Enter for itself (Escape would even hide it);
    // they belong to the chooser.
    fonts->installEventFilter(this);

    colorButton->setObjectName(QStringLiteral("ColorButton"));
    colorButton->setAccessibleName(tr("Text colour"));
    colorButton->setAutoDefault(false);
    connect(colorButton, &QPushButton::clicked, this, &FontChooser::chooseColor);
    showColor();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts);
    // The colour belongs with the font's effects, on the left; OK and Cancel close the row.
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(colorButton);
    row->addWidget(buttons, 1);
}

QFont FontChooser::selectedFont() const { return fonts->currentFont(); }

QColor FontChooser::selectedColor() const { return color; }

bool FontChooser::eventFilter(QObject* watched, QEvent* event)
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

void FontChooser::chooseColor()
{
    QColorDialog dialog(color, this);
    dialog.setObjectName(QStringLiteral("ColorChooser"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    color = dialog.selectedColor();
    showColor();
}

void FontChooser::showColor()
{
    QPixmap swatch(colorButton->iconSize());
    swatch.fill(color);
    colorButton->setIcon(swatch);
    colorButton->setToolTip(color.name());
}

FontDialog::FontDialog(QWidget* parent)
    : QObject(parent)
    , owner(parent)
{
}

bool FontDialog::execute()
{
    FontChooser chooser(owner, font(), color());
    if (chooser.exec() != QDialog::Accepted)
        return false;
    chosenFont = chooser.selectedFont();
    chosenColor = chooser.selectedColor();
    return true;
}

QFont FontDialog::font() const { return chosenFont.value_or(QApplication::font()); }

QColor FontDialog::color() const
{
    return chosenColor.value_or(QApplication::palette().color(QPalette::Text));
}

} // namespace platform
