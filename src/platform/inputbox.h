// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace platform {

// A modal one-line prompt of the program's own: a title, a label, an entry field, OK and Cancel.
class InputBox : public QDialog {
    Q_OBJECT
public:
    InputBox(
        QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultText);

    QString text() const;

private:
    QLineEdit* field;
};

// Shows the prompt and returns the field's text on OK, the default on Cancel or when the prompt
// is closed. The main window has the focus again when it returns.
QString inputBox(
    QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultText);

} // namespace platform
