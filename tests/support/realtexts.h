// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>

// A real text nobody here wrote comes from a Debian package. Where the test command installed
// every such package (TOMELARK_REAL_TEXTS=required), one missing fails the test, so that a
// check on real books never passes by being skipped; elsewhere the test is skipped.
inline bool realTextsRequired()
{
    return qEnvironmentVariable("TOMELARK_REAL_TEXTS") == QLatin1String("required");
}

#define MISSING_REAL_TEXT(why)                                                                     \
    do {                                                                                           \
        if (realTextsRequired())                                                                   \
            QFAIL(why);                                                                            \
        QSKIP(why);                                                                                \
    } while (false)
