// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/largepages.h"

#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace bookview {

// How many wrapped lines each paragraph of a book view takes, with the running sums that map a
// scroll bar value (a wrapped line) to its paragraph. A Fenwick tree: changing one paragraph's
// count and finding the paragraph of a line both cost O(log paragraphs), so refining the
// estimate of a paragraph as it is laid out never walks the book. A block of text takes at most
// as many lines as it has characters, and the blocks a view lays out are cut short of 65,536:
// two bytes hold a count.
class LineCounts {
public:
    void assign(std::vector<int> counts)
    {
        const std::size_t n = counts.size();
        rebuild(n, [&counts](std::size_t paragraph) { return counts[paragraph]; });
    }

    // Counts every paragraph afresh, countOf(paragraph) giving each one's lines. One pass with
    // no allocation once the sizes are reached: on a large book this is most of what a change
    // of the view's width costs.
    template <typename CountOf> void rebuild(std::size_t paragraphs, CountOf countOf)
    {
        if (values.capacity() < paragraphs) {
            values.reserve(paragraphs);
            book::adviseLargePages(values.data(), paragraphs * sizeof(quint16));
        }
        values.resize(paragraphs);
        for (std::size_t p = 0; p < paragraphs; ++p)
            values[p] = quint16(std::min(countOf(p), mostLines));
        resum(0);
    }

    // Replaces the counts of `count` paragraphs from `first` on with those given, as an edit
    // that adds or removes paragraphs does. Only the sums that reach beyond `first` change.
    void replace(std::size_t first, std::size_t count, const std::vector<int>& replacement)
    {
        const auto at = values.begin() + std::ptrdiff_t(first);
        values.erase(at, at + std::ptrdiff_t(count));
        values.insert(
            values.begin() + std::ptrdiff_t(first), replacement.begin(), replacement.end());
        resum(first);
    }

    static constexpr int mostLines = 0xFFFF;

    std::size_t size() const { return values.size(); }
    int count(std::size_t paragraph) const { return values[paragraph]; }

    void set(std::size_t paragraph, int lines)
    {
        lines = std::min(lines, mostLines);
        const int delta = lines - values[paragraph];
        values[paragraph] = quint16(lines);
        for (std::size_t i = paragraph + 1; i < tree.size(); i += i & (~i + 1))
            tree[i] += delta;
    }

    // Lines of the paragraphs before this one.
    int linesBefore(std::size_t paragraph) const
    {
        int sum = 0;
        for (std::size_t i = paragraph; i > 0; i -= i & (~i + 1))
            sum += tree[i];
        return sum;
    }

    int total() const { return linesBefore(values.size()); }

    // The paragraph holding the line, and the line's number within it. A line beyond the last
    // gives the paragraph count.
    std::pair<std::size_t, int> find(int line) const
    {
        std::size_t paragraph = 0;
        int rest = line;
        for (std::size_t step = highestStep; step > 0 && !values.empty(); step /= 2) {
            if (paragraph + step <= values.size() && tree[paragraph + step] <= rest) {
                paragraph += step;
                rest -= tree[paragraph];
            }
        }
        return { paragraph, rest };
    }

private:
    // Recomputes the tree's nodes above `first`; the nodes up to it sum only paragraphs before
    // it, which are as they were.
    void resum(std::size_t first)
    {
        const std::size_t paragraphs = values.size();
        if (tree.capacity() < paragraphs + 1) {
            tree.reserve(paragraphs + 1);
            book::adviseLargePages(tree.data(), (paragraphs + 1) * sizeof(int));
        }
        tree.resize(paragraphs + 1);
        tree[0] = 0;
        highestStep = 1;
        while (highestStep * 2 <= paragraphs)
            highestStep *= 2;
        if (first == 0) {
            // The whole tree in one pass: each node, once complete, adds itself to the node
            // above it.
            std::fill(tree.begin(), tree.end(), 0);
            for (std::size_t i = 1; i <= paragraphs; ++i) {
                tree[i] += values[i - 1];
                const std::size_t above = i + (i & (~i + 1));
                if (above <= paragraphs)
                    tree[above] += tree[i];
            }
            return;
        }
        for (std::size_t i = first + 1; i <= paragraphs; ++i) {
            // Node i sums the lines of the paragraphs (i - lowest bit of i, i]: its own and
            // those of the nodes just below it, already complete.
            int sum = values[i - 1];
            const std::size_t lowest = i & (~i + 1);
            for (std::size_t step = 1; step < lowest; step *= 2)
                sum += tree[i - step];
            tree[i] = sum;
        }
    }

    std::vector<quint16> values;
    std::vector<int> tree { 0 };
    std::size_t highestStep = 1;
};

} // namespace bookview
