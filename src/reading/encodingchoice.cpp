// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/encodingchoice.h"

namespace reading {

// Emptiness alone decides: a name given is returned as it is, whatever was remembered.
QByteArray encodingToRead(const QByteArray& named, const settingsfile::BookChoice& remembered)
{
    return named.isEmpty() ? remembered.encoding : named;
}

} // namespace reading
