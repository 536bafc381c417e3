// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fontdialog.h"
#include "platform/neareststyle.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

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
    followFaces();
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

void FontDialog::showColorFixed(const QColor& shown, const QString& why)
{
    QPixmap swatch(colorButton->iconSize());
    swatch.fill(shown);
    colorButton->setIcon(swatch);
    colorButton->setToolTip(why);
    colorButton->setEnabled(false);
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

// Qt's dialog keeps a style of the same name when the reader picks another face, and else takes
// the face's first one, which may be "Condensed Italic" for a regular text. It makes its face,
// style and size lists in that order.
void FontDialog::followFaces()
{
    const auto lists = fonts->findChildren<QListView*>(QString(), Qt::FindDirectChildrenOnly);
    if (lists.size() != 3)
        return;
    QListView* faces = lists.at(0);
    styleList = lists.at(1);
    wanted = fonts->currentFont();
    connect(fonts, &QFontDialog::currentFontChanged, this, [this](const QFont& font) {
        if (!stylesReloading)
            wanted = font;
    });
    // The faces are reloaded when the dialog is given a whole font, whose style is then found by
    // name, or another writing system.
    connect(
        faces->model(), &QAbstractItemModel::modelReset, this, [this] { facesReloaded = true; });
    connect(styleList->model(), &QAbstractItemModel::modelAboutToBeReset, this,
        [this] { stylesReloading = true; });
    // After Qt's dialog has shown the new face's styles.
    connect(faces->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &FontDialog::keepNearestStyle);
}

void FontDialog::keepNearestStyle(const QModelIndex& face)
{
    if (std::exchange(facesReloaded, false))
        wanted = fonts->currentFont();
    else
        showStyle(nearestStyle(face.data().toString(), wanted));
    stylesReloading = false;
}

void FontDialog::showStyle(const QString& style)
{
    QAbstractItemModel* styles = styleList->model();
    const QModelIndex item
        = styles->match(styles->index(0, 0), Qt::DisplayRole, style, 1, Qt::MatchExactly).value(0);
    if (item.isValid() && item != styleList->currentIndex())
        styleList->setCurrentIndex(item);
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
