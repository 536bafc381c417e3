// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/layoutblocks.h"

#include "book/textpositions.h"
#include "book/wrappedlines.h"

#include <algorithm>

namespace document {

namespace {

    // The first of the increasing values from `from` on that is not below the value, looked for
    // in steps that double: as cheap for the next one as for one a million on.
    template <typename Iterator> Iterator gallop(Iterator from, Iterator end, qint32 value)
    {
        std::ptrdiff_t step = 1;
        while (step < end - from && from[step - 1] < value) {
            from += step;
            step *= 2;
        }
        return std::lower_bound(from, from + std::min(step, end - from), value);
    }

    // Replaces the starts from `gone` up to `kept` with those given, and moves those behind them
    // by delta: in place, as typing a letter changes no start's number.
    void splice(book::ParagraphStarts& starts, size_t gone, size_t kept,
        const book::ParagraphStarts& fresh, qsizetype delta)
    {
        if (delta != 0) {
            for (size_t i = kept; i < starts.size(); ++i)
                starts[i] += qint32(delta);
        }
        const auto at = starts.begin() + std::ptrdiff_t(gone);
        if (fresh.size() > kept - gone)
            starts.insert(at + std::ptrdiff_t(kept - gone), fresh.size() - (kept - gone), 0);
        else
            starts.erase(at + std::ptrdiff_t(fresh.size()), starts.begin() + std::ptrdiff_t(kept));
        std::copy(fresh.begin(), fresh.end(), starts.begin() + std::ptrdiff_t(gone));
    }

    // The starts all[from] to all[to - 1] but those joined (increasing), appended in order.
    void appendUnjoined(const book::ParagraphStarts& all, size_t from, size_t to,
        const book::ParagraphStarts& joins, book::ParagraphStarts& into)
    {
        auto join = joins.begin();
        for (size_t i = from; i < to; ++i) {
            for (; join != joins.end() && *join < all[i]; ++join) { }
            if (join == joins.end() || *join != all[i])
                into.push_back(all[i]);
        }
    }

    // Where the starts after `from` begin, and where those after `to` do.
    template <typename Starts>
    std::pair<size_t, size_t> startsWithin(const Starts& starts, qsizetype from, qsizetype to)
    {
        const auto first = std::upper_bound(starts.begin(), starts.end(), from);
        const auto last = std::upper_bound(first, starts.end(), to);
        return { size_t(first - starts.begin()), size_t(last - starts.begin()) };
    }

} // namespace

LayoutBlocks::LayoutBlocks(const TextBuffer* text, qsizetype longest, qsizetype lookedAt)
    : text(text)
    , longest(std::max<qsizetype>(2, longest))
    , lookedAt(lookedAt)
{
}

void LayoutBlocks::reset() { cutAfresh(joined.empty() ? text->longestParagraphBound() : -1); }

// Cuts every paragraph longer than a block, unless none can be: longestKnown is a bound on their
// lengths, or -1 when there is none.
void LayoutBlocks::cutAfresh(qsizetype longestKnown)
{
    cuts.clear();
    if (longestKnown >= 0 && longestKnown <= longest)
        return; // most books: no paragraph to cut, known without a look at each
    const qsizetype count = paragraphCount();
    for (qsizetype p = 0; p < count; ++p) {
        if (paragraphEnd(p) - paragraphStart(p) > longest)
            cutParagraph(p, cuts);
    }
}

// The text's paragraph starts but the joined ones (which are among them). A few joins leave runs
// of thousands between them, copied a run at a time; joins all through a book are passed over a
// start at a time, without a branch to mispredict. Gives the longest paragraph so shown,
// measured where the text's longest is not known or joins are many.
qsizetype LayoutBlocks::showJoined()
{
    const book::ParagraphStarts& all = text->paragraphStarts();
    const bool sparse = joined.size() * 16 < all.size();
    if (sparse) {
        shownStarts.reserve(all.size() - joined.size());
        auto from = all.begin();
        for (const qint32 join : joined) {
            const auto at = gallop(from, all.end(), join);
            shownStarts.insert(shownStarts.end(), from, at);
            from = at != all.end() && *at == join ? at + 1 : at;
        }
        shownStarts.insert(shownStarts.end(), from, all.end());
    } else {
        shownStarts.resize(all.size());
        size_t shown = 0;
        size_t next = 0;
        for (const qint32 start : all) {
            const bool isJoin = next < joined.size() && joined[next] == start;
            shownStarts[shown] = start;
            shown += isJoin ? 0 : 1;
            next += isJoin ? 1 : 0;
        }
        shownStarts.resize(shown);
    }
    const qsizetype known = text->longestParagraphBound();
    if (sparse && known >= 0) {
        qsizetype longestShown = known;
        for (const qint32 join : joined) {
            const qsizetype p = paragraphAt(join);
            longestShown = std::max(longestShown, paragraphEnd(p) - paragraphStart(p));
        }
        return longestShown;
    }
    qsizetype longestShown = text->size() - shownStarts.back();
    for (size_t p = 1; p < shownStarts.size(); ++p)
        longestShown = std::max<qsizetype>(longestShown, shownStarts[p] - 1 - shownStarts[p - 1]);
    return longestShown;
}

// Cuts after the last space within the last quarter before the limit, or at the limit when
// there is none there; never between the halves of a character beyond the Basic Multilingual
// Plane. The units where a cut may fall are read at once, a cut at a time: a paragraph of a
// gigabyte is a hundred thousand reads, not a look at each of its units.
void LayoutBlocks::cutParagraph(qsizetype paragraph, std::vector<qsizetype>& into) const
{
    qsizetype from = paragraphStart(paragraph);
    const qsizetype end = paragraphEnd(paragraph);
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
    if (cuts.empty() && paragraphEnd(first) - paragraphStart(first) <= longest && first == last)
        return; // the common case: no long paragraph before, none now
    const auto gone = std::lower_bound(cuts.begin(), cuts.end(), from);
    const auto kept = std::upper_bound(gone, cuts.end(), oldEnd);
    auto after = cuts.erase(gone, kept);
    for (auto it = after; it != cuts.end(); ++it)
        *it += delta;
    std::vector<qsizetype> fresh;
    for (qsizetype p = first; p <= last; ++p) {
        if (paragraphEnd(p) - paragraphStart(p) > longest)
            cutParagraph(p, fresh);
    }
    const auto at = std::lower_bound(cuts.begin(), cuts.end(), paragraphStart(first));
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
    return paragraph + cutsBelow(paragraphStart(paragraph));
}

qsizetype LayoutBlocks::at(qsizetype position) const
{
    const qsizetype cutsUpTo = std::upper_bound(cuts.begin(), cuts.end(), position) - cuts.begin();
    return paragraphAt(position) + cutsUpTo;
}

qsizetype LayoutBlocks::start(qsizetype block) const
{
    if (cuts.empty())
        return paragraphStart(block);
    // The paragraph of the block: the last one whose first block is not beyond it.
    qsizetype low = 0;
    qsizetype high = std::min(block, paragraphCount() - 1);
    while (low < high) {
        const qsizetype middle = low + (high - low + 1) / 2;
        if (firstOf(middle) <= block)
            low = middle;
        else
            high = middle - 1;
    }
    const qsizetype from = paragraphStart(low);
    const qsizetype within = block - firstOf(low);
    return within == 0 ? from : cuts[size_t(cutsBelow(from) + within - 1)];
}

qsizetype LayoutBlocks::end(qsizetype block) const
{
    if (cuts.empty())
        return paragraphEnd(block);
    if (block + 1 >= count())
        return text->size();
    const qsizetype next = start(block + 1);
    return isCut(next) ? next : next - 1;
}

bool LayoutBlocks::endsWithBreak(qsizetype block) const
{
    return block + 1 < count() && !isCut(start(block + 1));
}

qsizetype LayoutBlocks::paragraphAt(qsizetype position) const
{
    if (joined.empty())
        return text->paragraphAt(position);
    if (!isNearOnly()) {
        const auto after = std::upper_bound(shownStarts.begin(), shownStarts.end(), position);
        return std::max<qsizetype>(0, after - shownStarts.begin() - 1);
    }
    const auto line = size_t(text->paragraphAt(position));
    if (line < near.from)
        return qsizetype(line);
    if (line >= near.to)
        return qsizetype(line - (near.to - near.from) + near.starts.size());
    const auto after = std::upper_bound(near.starts.begin(), near.starts.end(), position);
    return qsizetype(near.from) + (after - near.starts.begin() - 1);
}

void LayoutBlocks::setJoined(book::ParagraphStarts joinedStarts)
{
    joined = std::move(joinedStarts);
    near = {};
    shownStarts.clear();
    cutAfresh(joined.empty() ? text->longestParagraphBound() : showJoined());
}

void LayoutBlocks::holdStartsInOne()
{
    if (isNearOnly())
        setJoined(book::ParagraphStarts(joined));
}

void LayoutBlocks::joinWithin(qsizetype first, qsizetype last, book::ParagraphStarts found)
{
    const qsizetype from = text->paragraphStart(first);
    const qsizetype to = text->paragraphEnd(last);
    const auto [inside, after] = startsWithin(joined, from, to);
    if (inside > 0 || after < joined.size()) {
        holdStartsInOne();
        editedJoined(from, to, 0, found);
        return;
    }
    joined = std::move(found);
    near = {};
    shownStarts.clear();
    if (joined.empty()) {
        cutAfresh(text->longestParagraphBound());
        return;
    }
    near.from = size_t(first);
    near.to = size_t(last) + 1;
    appendUnjoined(text->paragraphStarts(), near.from, near.to, joined, near.starts);
    qsizetype longestKnown = text->longestParagraphBound();
    for (size_t p = 0; longestKnown >= 0 && p < near.starts.size(); ++p) {
        const qsizetype paragraph = qsizetype(near.from + p);
        longestKnown = std::max(longestKnown, paragraphEnd(paragraph) - paragraphStart(paragraph));
    }
    cutAfresh(longestKnown);
}

bool LayoutBlocks::isJoinedBreak(qsizetype position) const
{
    return std::binary_search(joined.begin(), joined.end(), position + 1);
}

// A paragraph start s follows the break at s - 1: the breaks from `from` to oldEnd are those
// before the starts in (from, oldEnd].
void LayoutBlocks::editedJoined(
    qsizetype from, qsizetype oldEnd, qsizetype delta, const book::ParagraphStarts& found)
{
    Q_ASSERT(!isNearOnly()); // held in one array before the edit moved the text's paragraphs
    const qsizetype first = paragraphAt(from);
    if (joined.empty()) {
        // The shown starts are the text's own, and not kept apart until there are joins.
        if (found.empty()) {
            edited(from, oldEnd, delta, first, text->paragraphAt(oldEnd + delta));
        } else {
            setJoined(found);
        }
        return;
    }
    const auto [joinedFrom, joinedTo] = startsWithin(joined, from, oldEnd);
    splice(joined, joinedFrom, joinedTo, found, delta);

    // The text's starts among the edited paragraphs, but the joined.
    book::ParagraphStarts shownFresh;
    const book::ParagraphStarts& all = text->paragraphStarts();
    const auto [allFrom, allTo] = startsWithin(all, from, oldEnd + delta);
    appendUnjoined(all, allFrom, allTo, found, shownFresh);
    const auto [shownFrom, shownTo] = startsWithin(shownStarts, from, oldEnd);
    splice(shownStarts, shownFrom, shownTo, shownFresh, delta);
    edited(from, oldEnd, delta, first, first + qsizetype(shownFresh.size()));
}

QString LayoutBlocks::shown(qsizetype position, qsizetype count) const
{
    return joined.empty() ? text->mid(position, count)
                          : book::shownUnits(*text, position, count, joined);
}

} // namespace document
