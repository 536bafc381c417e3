// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The style of the family that looks most like the font: upright or slanted as it is, then the
// nearest weight, then the same width ("Condensed" only for a condensed font), then the same
// name. Families name their styles freely (a regular text is "Regular", "Book" or "Roman"), so
// names alone would not find it. Empty when the family has no styles.
QString nearestStyle(const QString& family, const QFont& font);

} // namespace platform
