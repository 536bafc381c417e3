// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/inputbox.h"

#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>

namespace platform {

QString inputBox(
    QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultText)
{
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(defaultText);
    auto* field = box.findChild<QLineEdit*>();
    field->setObjectName(QStringLiteral("InputField"));
    field->setAccessibleName(prompt);
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 40);
    // The box lays itself out when first asked its size; a prompt is not resized.
    box.minimumSizeHint();
    if (QLayout* layout = box.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    field->setFocus();
    const bool confirmed = box.exec() == QDialog::Accepted;
    // Some window managers leave the focus nowhere when a transient window goes away.
    if (parent)
        parent->window()->activateWindow();
    return confirmed ? box.textValue() : defaultText;
}

} // namespace platform
