// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QtGlobal>
#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace settingsfile {

// The rule of every per-user store that several windows may save: each entry is kept under a
// key, stamped with when it was last set (milliseconds since the epoch; 0, the oldest, for an
// entry from a file written before entries had times). The entries are kept newest first, one
// a key, at most `most`; entries of one time keep their order, and of a key the first wins.
template <typename Entry, typename KeyOf>
void keepNewestFirst(std::vector<Entry>& entries, KeyOf keyOf, qsizetype most)
{
    std::stable_sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.time > b.time; });
    QSet<std::decay_t<decltype(keyOf(std::declval<const Entry&>()))>> seen;
    const auto repeated = std::remove_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        const auto key = keyOf(entry);
        if (seen.contains(key))
            return true;
        seen.insert(key);
        return false;
    });
    entries.erase(repeated, entries.end());
    if (qsizetype(entries.size()) > most)
        entries.resize(size_t(most));
}

// A store's own entries merged with those another window saved: of each key the newer entry,
// and ours when both are as new.
template <typename Entry, typename KeyOf>
std::vector<Entry> mergedNewest(
    std::vector<Entry> ours, const std::vector<Entry>& theirs, KeyOf keyOf, qsizetype most)
{
    ours.insert(ours.end(), theirs.begin(), theirs.end());
    keepNewestFirst(ours, keyOf, most);
    return ours;
}

} // namespace settingsfile
