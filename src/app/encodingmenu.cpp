// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/encodingmenu.h"

#include "book/encodings.h"

#include <QActionGroup>

// Builds a checkable action for each encoding, with its name as the action's data, empty for
// Automatic. The same name is emitted when the action is chosen and compared when showChoice sets
// the check marks.
EncodingMenu::EncodingMenu(QWidget* parent)
    : QMenu(tr("&Encoding"), parent)
    , choices(new QActionGroup(this))
{
    setObjectName(QStringLiteral("encodingMenu"));
    const auto add = [this](const QString& text, const QByteArray& name) {
        QAction* action = addAction(text);
        action->setCheckable(true);
        action->setData(name);
        choices->addAction(action);
        connect(action, &QAction::triggered, this, [this, name] { emit chosen(name); });
    };
    add(tr("Automatic"), QByteArray());
    addSeparator();
    for (const book::ChoosableEncoding& encoding : book::choosableEncodings())
        add(QString::fromUtf8(encoding.displayName), QByteArray(encoding.name));
    showChoice(QByteArray());
}

void EncodingMenu::showChoice(const QByteArray& encoding)
{
    // Setting a check mark does not emit triggered, so chosen is not emitted here. A name not
    // listed leaves nothing checked.
    for (QAction* action : choices->actions())
        action->setChecked(action->data().toByteArray() == encoding);
}
