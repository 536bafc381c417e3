// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/newestfirst.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

namespace settingsfile {

// What a per-user store keeps of every book, by the book's absolute path, newest first: at most
// `most` books. Each value carries when it was set, so that the stores of two windows merge book
// by book, the newer value winning.
template <typename Value, int most> class PerBook {
public:
    struct Entry {
        QString book;
        Value value;
        qint64 time = 0;
    };

    std::optional<Value> valueOf(const QString& book) const
    {
        const auto found = std::find_if(entries.begin(), entries.end(),
            [&book](const Entry& entry) { return entry.book == book; });
        if (found == entries.end())
            return std::nullopt;
        return found->value;
    }

    // Makes the book the newest, with that value, set at `when` (milliseconds since the epoch).
    void set(const QString& book, Value value, qint64 when)
    {
        // Never older than the newest before it, should the clock have been set back meanwhile.
        if (!entries.empty())
            when = std::max(when, entries.front().time);
        entries.insert(entries.begin(), Entry { book, std::move(value), when });
        keepNewestFirst();
    }

    // Takes in what another window saved: of each book the newer value.
    void mergeWith(const PerBook& other)
    {
        entries.insert(entries.end(), other.entries.begin(), other.entries.end());
        keepNewestFirst();
    }

    // Entries read from a file, in any order.
    void take(std::vector<Entry> read)
    {
        entries = std::move(read);
        keepNewestFirst();
    }

    const std::vector<Entry>& newestFirst() const { return entries; }

private:
    void keepNewestFirst()
    {
        settingsfile::keepNewestFirst(
            entries, [](const Entry& entry) { return entry.book; }, most);
    }

    std::vector<Entry> entries;
};

} // namespace settingsfile
