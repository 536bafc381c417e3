// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/bookchoices.h"

#include <QByteArray>

namespace reading {

// The encoding a book is read in: the one named with it from outside (the command line), else
// the one the reader chose for it before; empty: the book's own, as detection finds it.
QByteArray encodingToRead(const QByteArray& named, const settingsfile::BookChoice& remembered);

} // namespace reading
