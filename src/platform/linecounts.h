#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// How many wrapped lines each paragraph of a book view takes, with the running sums that map a
// scroll bar value (a wrapped line) to its paragraph. A Fenwick tree: changing one paragraph's
// count and finding the paragraph of a line both cost O(log paragraphs), so refining the
// estimate of a paragraph as it is laid out never walks the book.
class LineCounts {
public:
    void assign(std::vector<int> counts)
    {
        values = std::move(counts);
        tree.assign(values.size() + 1, 0);
        for (std::size_t i = 1; i <= values.size(); ++i) {
            tree[i] += values[i - 1];
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= values.size())
                tree[parent] += tree[i];
        }
        highestStep = 1;
        while (highestStep * 2 <= values.size())
            highestStep *= 2;
    }

    std::size_t size() const { return values.size(); }
    int count(std::size_t paragraph) const { return values[paragraph]; }
    const std::vector<int>& counts() const { return values; }

    void set(std::size_t paragraph, int lines)
    {
        const int delta = lines - values[paragraph];
        values[paragraph] = lines;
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
    std::vector<int> values;
    std::vector<int> tree { 0 };
    std::size_t highestStep = 1;
};

} // namespace platform
