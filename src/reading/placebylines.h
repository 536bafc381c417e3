// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace bookview {
class BookView;
}

namespace reading {

// A position as the line it is in and its column on that line: what stays the same place when a
// book is read again in another encoding, where positions move.
struct LineAndColumn {
    qsizetype line = 0;
    qsizetype column = 0;
};

// The selection and the view's top, by lines and columns.
struct PlaceByLines {
    LineAndColumn anchor;
    LineAndColumn cursor;
    LineAndColumn top;
};

PlaceByLines placeByLines(const bookview::BookView& view);
// Shows the same lines and columns in the text now shown, as near as it allows.
void showPlaceByLines(bookview::BookView& view, const PlaceByLines& place);

} // namespace reading
