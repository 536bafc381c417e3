// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/layoutblocks.h"

#include "book/textpositions.h"

#include <algorithm>

namespace bookview {

LayoutBlocks::LayoutBlocks(const TextBuffer* text, qsizetype longest, qsizetype lookedAt)
    : text(text)
    , longest(std::max<qsizetype>(2, longest))
    , lookedAt(lookedAt)
{
}

void LayoutBlocks::reset()
{
    cuts.clear();
    if (const qsizetype known = text->longestParagraphAsRead(); known >= 0 && known <= longest)
        return; // most books: no paragraph to cut, known without a look at each
    const book::ParagraphStarts& starts = text->paragraphStarts();
    for (size_t p = 0; p < starts.size(); ++p) {
        const qsizetype end = book::paragraphEnd(starts, p, text->size());
        if (end - starts[p] > longest)
            cutParagraph(qsizetype(p), cuts);
    }
}

// Cuts after the last space within the last quarter before the limit, or at the limit when
// there is none there; never between the halves of a character beyond the Basic Multilingual
// Plane. The units where a cut may fall are read at once, a cut at a time: a paragraph of a
// gigabyte is a hundred thousand reads, not a look at each of its units.
void LayoutBlocks::cutParagraph(qsizetype paragraph, std::vector<qsizetype>& into) const
{
    qsizetype from = text->paragraphStart(paragraph);
    const qsizetype end = text->paragraphEnd(paragraph);
    // Too long to look at, and with no character in two halves to keep together: cut at the
    // limit itself, unread, at the cost of a word split every few pages.
    if (end - from > lookedAt && !text->mayHoldSurrogates()) {
        for (from += longest; from < end; from += longest)
            into.push_back(from);
        return;
    }
    while (end - from > longest) {
        // From the first place a space may be, to the unit after the limit.
        const qsizetype first = from + longest * 3 / 4;
        const QString near = text->mid(first, from + longest + 1 - first);
        qsizetype cut = longest - longest * 3 / 4;
        for (qsizetype space = cut - 1; space >= 0; --space) {
            if (near[space].isSpace()) {
                cut = space + 1;
                break;
            }
        }
        cut = first + book::startOfCharacter(cut, [&near](qsizetype at) { return near[at]; });
        into.push_back(cut);
        from = cut;
    }
}

void LayoutBlocks::edited(
    qsizetype from, qsizetype oldEnd, qsizetype delta, qsizetype first, qsizetype last)
{
    if (cuts.empty() && text->paragraphLength(first) <= longest && first == last)
        return; // the common case: no long paragraph before, none now
    const auto gone = std::lower_bound(cuts.begin(), cuts.end(), from);
    const auto kept = std::upper_bound(gone, cuts.end(), oldEnd);
    auto after = cuts.erase(gone, kept);
    for (auto it = after; it != cuts.end(); ++it)
        *it += delta;
    std::vector<qsizetype> fresh;
    for (qsizetype p = first; p <= last; ++p) {
        if (text->paragraphLength(p) > longest)
            cutParagraph(p, fresh);
    }
    const auto at = std::lower_bound(cuts.begin(), cuts.end(), text->paragraphStart(first));
    cuts.insert(at, fresh.begin(), fresh.end());
}

qsizetype LayoutBlocks::cutsBelow(qsizetype position) const
{
    return std::lower_bound(cuts.begin(), cuts.end(), position) - cuts.begin();
}

bool LayoutBlocks::isCut(qsizetype position) const
{
    return std::binary_search(cuts.begin(), cuts.end(), position);
}

qsizetype LayoutBlocks::firstOf(qsizetype paragraph) const
{
    return paragraph + cutsBelow(text->paragraphStart(paragraph));
}

qsizetype LayoutBlocks::at(qsizetype position) const
{
    const qsizetype cutsUpTo = std::upper_bound(cuts.begin(), cuts.end(), position) - cuts.begin();
    return text->paragraphAt(position) + cutsUpTo;
}

qsizetype LayoutBlocks::start(qsizetype block) const
{
    if (cuts.empty())
        return text->paragraphStart(block);
    // The paragraph of the block: the last one whose first block is not beyond it.
    qsizetype low = 0;
    qsizetype high = std::min(block, text->paragraphCount() - 1);
    while (low < high) {
        const qsizetype middle = low + (high - low + 1) / 2;
        if (firstOf(middle) <= block)
            low = middle;
        else
            high = middle - 1;
    }
    const qsizetype paragraphStart = text->paragraphStart(low);
    const qsizetype within = block - firstOf(low);
    return within == 0 ? paragraphStart : cuts[size_t(cutsBelow(paragraphStart) + within - 1)];
}

qsizetype LayoutBlocks::end(qsizetype block) const
{
    if (cuts.empty())
        return text->paragraphEnd(block);
    if (block + 1 >= count())
        return text->size();
    const qsizetype next = start(block + 1);
    return isCut(next) ? next : next - 1;
}

bool LayoutBlocks::endsWithBreak(qsizetype block) const
{
    return block + 1 < count() && !isCut(start(block + 1));
}

} // namespace bookview
