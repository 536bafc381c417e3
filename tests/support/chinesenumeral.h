// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A Chinese numeral as a chapter's heading writes it: 1 一, 10 十, 12 十二, 20 二十, 105 一百零五.
inline QString chineseNumeral(int n)
{
    static const QString digits = QStringLiteral("零一二三四五六七八九");
    static const QString units = QStringLiteral("千百十");
    QString written;
    bool zero = false;
    for (int place = 1000, unit = 0; place >= 1; place /= 10, ++unit) {
        const int digit = n / place % 10;
        if (digit == 0) {
            zero = !written.isEmpty();
            continue;
        }
        if (zero)
            written += digits[0];
        zero = false;
        if (!(place == 10 && digit == 1 && written.isEmpty()))
            written += digits[digit];
        if (place > 1)
            written += units[unit];
    }
    return written;
}
