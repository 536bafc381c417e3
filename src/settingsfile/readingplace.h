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

} // namespace settingsfile
