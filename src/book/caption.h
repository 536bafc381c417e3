// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace book {

// What follows the last "/", "\" or ":" of a path; the whole path when it has none of them.
QString fileNameOf(const QString& path);

// The caption that names the book shown: "Tomelark : " and the book's file name, its control
// characters shown as visible symbols.
QString captionFor(const QString& book);

} // namespace book
