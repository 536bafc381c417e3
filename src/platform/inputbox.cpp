// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/inputbox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace platform {

InputBox::InputBox(
    QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultText)
    : QDialog(parent)
    , field(new QLineEdit(defaultText, this))
{
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(caption);

    auto* label = new QLabel(prompt, this);
    label->setBuddy(field);
    field->setObjectName(QStringLiteral("InputField"));
    field->setAccessibleName(prompt);
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 40);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    field->setFocus();
}

QString InputBox::text() const { return field->text(); }

QString inputBox(
    QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultText)
{
    InputBox box(parent, caption, prompt, defaultText);
    const bool confirmed = box.exec() == QDialog::Accepted;
    // Some window managers leave the focus nowhere when a transient window goes away.
    if (parent)
        parent->window()->activateWindow();
    return confirmed ? box.text() : defaultText;
}

} // namespace platform
