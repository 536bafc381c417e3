// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/largepages.h"
#include "book/parallel.h"

#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace document {

// How many wrapped lines each layout block of a book view takes (see layoutblocks.h: a paragraph,
// or a part of a long one), with the running sums that map a scroll bar value (a wrapped line)
// to its block. The blocks go in groups of 64, whose sums a Fenwick tree holds: changing one
// block's count and finding the block of a line cost O(log groups) and a walk within one group,
// so refining the estimate of a block as it is laid out never walks the book, and counting a
// book afresh is one pass over its blocks with a tree a sixty-fourth of their number. A block
// takes at most as many lines as it has characters, and the blocks a view lays out are cut short
// of 65,536: two bytes hold a count.
class LineCounts {
public:
    void assign(std::vector<int> counts)
    {
        const std::size_t n = counts.size();
        rebuild(n, [&counts](std::size_t block) { return counts[block]; });
    }

    // Counts every block afresh, countOf(block) giving each one's lines; it must not
    // throw, and it is called from two threads at once. One pass with no allocation once the
    // sizes are reached, a book of a million blocks and more in two halves on two
    // processors: on a large book this is most of what a change of the view's width, or the
    // first screen of the book, waits for.
    template <typename CountOf> void rebuild(std::size_t blocks, const CountOf& countOf)
    {
        values.resize(blocks);
        resizeTree();
        const auto countGroups = [this, blocks, &countOf](std::size_t from, std::size_t to) {
            for (std::size_t group = from; group < to; ++group) {
                const std::size_t end = std::min(blocks, (group + 1) * groupSize);
                int sum = 0;
                for (std::size_t p = group * groupSize; p < end; ++p) {
                    const auto lines = quint16(std::min(countOf(p), mostLines));
                    values[p] = lines;
                    sum += lines;
                }
                tree[group + 1] = sum;
            }
        };
        const std::size_t groups = tree.size() - 1;
        if (blocks >= (std::size_t(1) << 20))
            book::runHalves(
                [&] { countGroups(0, groups / 2); }, [&] { countGroups(groups / 2, groups); });
        else
            countGroups(0, groups);
        addNodesBelowFrom(0);
    }

    // Replaces the counts of `count` blocks from `first` on with those given, as an edit
    // that adds or removes blocks does. The counts behind them move once, and only the groups
    // from the one of `first` on are summed again: on a book of a million blocks, a fraction of
    // counting it afresh.
    void replace(std::size_t first, std::size_t count, const std::vector<int>& replacement)
    {
        const std::size_t fresh = replacement.size();
        const auto behind = values.begin() + std::ptrdiff_t(first + count);
        if (fresh < count) {
            const auto end
                = std::move(behind, values.end(), behind - std::ptrdiff_t(count - fresh));
            values.erase(end, values.end());
        } else if (fresh > count) {
            const std::ptrdiff_t kept = behind - values.begin();
            values.resize(values.size() + fresh - count);
            std::move_backward(
                values.begin() + kept, values.end() - std::ptrdiff_t(fresh - count), values.end());
        }
        for (std::size_t i = 0; i < fresh; ++i)
            values[first + i] = quint16(std::min(replacement[i], mostLines));
        resizeTree();
        const std::size_t firstGroup = first / groupSize;
        for (std::size_t group = firstGroup; group + 1 < tree.size(); ++group)
            tree[group + 1] = linesOfGroup(group);
        addNodesBelowFrom(firstGroup);
    }

    static constexpr int mostLines = 0xFFFF;

    std::size_t size() const { return values.size(); }
    int count(std::size_t block) const { return values[block]; }

    void set(std::size_t block, int lines)
    {
        lines = std::min(lines, mostLines);
        const int delta = lines - values[block];
        values[block] = quint16(lines);
        for (std::size_t i = block / groupSize + 1; i < tree.size(); i += i & (~i + 1))
            tree[i] += delta;
    }

    // Lines of the blocks before this one.
    int linesBefore(std::size_t block) const
    {
        const std::size_t group = block / groupSize;
        int sum = linesWithin(group * groupSize, block);
        for (std::size_t i = group; i > 0; i -= i & (~i + 1))
            sum += tree[i];
        return sum;
    }

    int total() const { return linesBefore(values.size()); }

    // The block holding the line, and the line's number within it. A line beyond the last
    // gives the block count.
    std::pair<std::size_t, int> find(int line) const
    {
        std::size_t group = 0;
        int rest = line;
        for (std::size_t step = highestStep; step > 0; step /= 2) {
            if (group + step < tree.size() && tree[group + step] <= rest) {
                group += step;
                rest -= tree[group];
            }
        }
        std::size_t block = std::min(group * groupSize, values.size());
        for (; block < values.size() && values[block] <= rest; ++block)
            rest -= values[block];
        return { block, rest };
    }

private:
    static constexpr std::size_t groupSize = 64;

    int linesWithin(std::size_t from, std::size_t to) const
    {
        const quint16* counts = values.data();
        int sum = 0;
        for (std::size_t p = from, end = std::min(to, values.size()); p < end; ++p)
            sum += counts[p];
        return sum;
    }

    // A whole group is summed in a loop of known length, which the compiler makes a few vector
    // additions.
    int linesOfGroup(std::size_t group) const
    {
        const std::size_t from = group * groupSize;
        if (from + groupSize > values.size())
            return linesWithin(from, values.size());
        const quint16* counts = values.data() + from;
        int sum = 0;
        for (std::size_t p = 0; p < groupSize; ++p)
            sum += counts[p];
        return sum;
    }

    // A node for every group, even one partly filled.
    void resizeTree()
    {
        const std::size_t groups = (values.size() + groupSize - 1) / groupSize;
        tree.resize(groups + 1);
        tree[0] = 0;
        highestStep = 1;
        while (highestStep * 2 <= groups)
            highestStep *= 2;
    }

    // Makes the nodes of the groups from `first` on, which hold their own group's sum, into
    // sums of the groups (i - lowest bit of i, i]: each adds the nodes just below it, complete by
    // then. The nodes before `first` hold only groups before it, which are as they were.
    void addNodesBelowFrom(std::size_t first)
    {
        for (std::size_t i = first + 1; i < tree.size(); ++i) {
            for (std::size_t step = 1; step < (i & (~i + 1)); step *= 2)
                tree[i] += tree[i - step];
        }
    }

    std::vector<quint16, book::LargePageAllocator<quint16>> values;
    std::vector<int> tree { 0 }; // tree[group + 1] holds the group's node
    std::size_t highestStep = 1;
};

} // namespace document
