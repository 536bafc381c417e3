// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace settingsfile {

// A reading position as the settings file counts it: UTF-16 code units, each line break two.
struct ReadingPlace {
    int start = 0;
    int length = 0;
    friend bool operator==(const ReadingPlace& a, const ReadingPlace& b)
    {
        return a.start == b.start && a.length == b.length;
    }
};

// A reading place with the page it was read on: the first character of the view's top line, in
// the same units, or -1 where it is not known (a place kept before pages were). A click that
// only takes the keyboard back to the text moves the caret, not the page the reader comes back
// to.
struct PlaceOnPage {
    ReadingPlace place;
    int top = -1;
    friend bool operator==(const PlaceOnPage& a, const PlaceOnPage& b)
    {
        return a.place == b.place && a.top == b.top;
    }
};

} // namespace settingsfile
