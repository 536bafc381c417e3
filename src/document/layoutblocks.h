// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/linebreaks.h"
#include "document/textbuffer.h"

#include <vector>

namespace document {

// The units in which a book view lays its text out: its paragraphs, except that a paragraph
// longer than a limit is cut into blocks of at most that length, at spaces where it has them.
// Laying out a paragraph costs time and memory in proportion to its length, and a book may hold
// one enormous paragraph (a file without line breaks); cut, it costs what its part on the screen
// costs. Books of ordinary paragraphs have no cuts, and every block is a paragraph.
//
// A block ends at its paragraph's "\n" (not part of it) or, when cut, where the next block
// starts. A position where a cut falls belongs to the block after the cut.
//
// Line breaks may be joined (a book wrapped by hand, shown as flowing prose): a joined break is
// shown as a space, or as nothing inside a word broken at a hyphen, one unit for its one, and the
// paragraphs laid out are then the runs of the text's paragraphs that joined breaks hold together.
// Every position stays the text's own.
class LayoutBlocks {
public:
    // The longest block of a view's text.
    static constexpr qsizetype longestBlock = 1 << 14;
    // The longest paragraph whose cuts are looked for at spaces: a longer one, such as a file of
    // a gigabyte and no line break, would keep the window waiting while all of it is decoded.
    static constexpr qsizetype longestLookedAt = 1 << 24;

    explicit LayoutBlocks(const TextBuffer* text, qsizetype longest = longestBlock,
        qsizetype lookedAt = longestLookedAt);

    // Cuts every long paragraph of the text afresh.
    void reset();
    // Joins the line breaks just before these paragraph starts (increasing), and cuts afresh.
    void setJoined(book::ParagraphStarts joinedStarts);
    // Joins the breaks just before these starts (increasing) among the text's paragraphs first + 1
    // to last, and parts the others among them; the joins elsewhere stay. The paragraphs first
    // and last must begin and end laid-out paragraphs. Where there are no joins elsewhere, the
    // text's own paragraph starts serve outside the range, uncopied: joining the lines about a
    // reader in a book of millions costs what their lines cost.
    void joinWithin(qsizetype first, qsizetype last, book::ParagraphStarts found);
    // Before an edit of the text, which moves paragraph numbers: every laid-out paragraph's start
    // held in one array, when only the lines joined within a range were held apart.
    void holdStartsInOne();
    bool hasJoins() const { return !joined.empty(); }
    const book::ParagraphStarts& joinedStarts() const { return joined; }
    // After an edit of the text (held in one array before it), with breaks joined: the laid-out
    // paragraphs that lay from the position `from` (the start of one) to oldEnd (the end of one)
    // now end at oldEnd + delta, the breaks joined among them are those found (increasing), and
    // the paragraphs and joins behind them moved by delta. Only those paragraphs are cut afresh.
    void editedJoined(
        qsizetype from, qsizetype oldEnd, qsizetype delta, const book::ParagraphStarts& found);
    // Whether the "\n" at the position is shown as a space.
    bool isJoinedBreak(qsizetype position) const;
    // Where each laid-out paragraph starts, when they are held as one array (the text's own, or
    // its own but the joined ones); none while only breaks about the reader are joined.
    const book::ParagraphStarts* startsInOne() const
    {
        return isNearOnly() ? nullptr : &wholeStarts();
    }
    // After an edit of the text: the paragraphs first to last (numbered after the edit) replace
    // those that lay between the positions from and oldEnd (numbered before it), and the
    // positions behind them moved by delta.
    void edited(qsizetype from, qsizetype oldEnd, qsizetype delta, qsizetype first, qsizetype last);

    qsizetype count() const { return paragraphCount() + qsizetype(cuts.size()); }
    qsizetype start(qsizetype block) const;
    qsizetype end(qsizetype block) const;
    qsizetype length(qsizetype block) const { return end(block) - start(block); }
    // The block's text as shown, joined breaks as spaces (see book::showJoins).
    QString blockText(qsizetype block) const { return shown(start(block), length(block)); }
    // The text from the position on as shown.
    QString shown(qsizetype position, qsizetype count) const;
    qsizetype at(qsizetype position) const;
    // Whether the block ends at a line break rather than at a cut or the end of the text.
    bool endsWithBreak(qsizetype block) const;
    // The first block of a laid-out paragraph.
    qsizetype firstOf(qsizetype paragraph) const;
    bool hasCuts() const { return !cuts.empty(); }

    // Calls take(length) for every block in order.
    template <typename Take> void forEachLength(Take take) const
    {
        size_t cut = 0;
        const qsizetype count = paragraphCount();
        for (qsizetype p = 0; p < count; ++p) {
            qsizetype from = paragraphStart(p);
            const qsizetype to = paragraphEnd(p);
            for (; cut < cuts.size() && cuts[cut] <= to; ++cut) {
                take(cuts[cut] - from);
                from = cuts[cut];
            }
            take(to - from);
        }
    }

    // The laid-out paragraphs (the text's own, unless breaks are joined).
    qsizetype paragraphCount() const
    {
        return qsizetype(wholeStarts().size() - (near.to - near.from) + near.starts.size());
    }
    qsizetype paragraphStart(qsizetype paragraph) const
    {
        if (!isNearOnly())
            return wholeStarts()[size_t(paragraph)];
        const auto p = size_t(paragraph);
        if (p < near.from)
            return text->paragraphStart(paragraph);
        if (p - near.from < near.starts.size())
            return near.starts[p - near.from];
        return text->paragraphStart(qsizetype(p - near.starts.size() + (near.to - near.from)));
    }
    qsizetype paragraphEnd(qsizetype paragraph) const
    {
        return paragraph + 1 < paragraphCount() ? paragraphStart(paragraph + 1) - 1 : text->size();
    }
    qsizetype paragraphAt(qsizetype position) const;

private:
    // Joins only among the text's paragraphs near.from to near.to - 1, which the runs starting
    // at near.starts replace; outside them, the text's own.
    bool isNearOnly() const { return !near.starts.empty(); }
    // The starts held as one array: the text's own, or its own but the joined ones.
    const book::ParagraphStarts& wholeStarts() const
    {
        return joined.empty() || isNearOnly() ? text->paragraphStarts() : shownStarts;
    }
    void cutAfresh(qsizetype longestKnown);
    qsizetype showJoined();
    void cutParagraph(qsizetype paragraph, std::vector<qsizetype>& into) const;
    qsizetype cutsBelow(qsizetype position) const;
    bool isCut(qsizetype position) const;

    const TextBuffer* text;
    qsizetype longest;
    qsizetype lookedAt;
    std::vector<qsizetype> cuts; // increasing; never at a paragraph's start
    book::ParagraphStarts joined; // increasing: text paragraph starts joined to the one before
    // The text's paragraph starts but the joined, when joins reach beyond the lines near a reader.
    book::ParagraphStarts shownStarts;
    struct NearJoins {
        size_t from = 0;
        size_t to = 0;
        book::ParagraphStarts starts;
    } near;
};

} // namespace document
