// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/linebreaks.h"
#include "bookview/textbuffer.h"

#include <vector>

namespace bookview {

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
// shown as a space, one unit for its one, and the paragraphs laid out are then the runs of the
// text's paragraphs that joined breaks hold together. Every position stays the text's own.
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
    bool hasJoins() const { return !joined.empty(); }
    const book::ParagraphStarts& joinedStarts() const { return joined; }
    // After an edit of the text, with breaks joined: the laid-out paragraphs that lay from the
    // position `from` (the start of one) to oldEnd (the end of one) now end at oldEnd + delta,
    // the breaks joined among them are those found (increasing), and the paragraphs and joins
    // behind them moved by delta. Only those paragraphs are cut afresh.
    void editedJoined(
        qsizetype from, qsizetype oldEnd, qsizetype delta, const book::ParagraphStarts& found);
    // Whether the "\n" at the position is shown as a space.
    bool isJoinedBreak(qsizetype position) const;
    // Where each laid-out paragraph starts: the text's own, unless breaks are joined.
    const book::ParagraphStarts& paragraphStarts() const
    {
        return joined.empty() ? text->paragraphStarts() : shownStarts;
    }
    // After an edit of the text: the paragraphs first to last (numbered after the edit) replace
    // those that lay between the positions from and oldEnd (numbered before it), and the
    // positions behind them moved by delta.
    void edited(qsizetype from, qsizetype oldEnd, qsizetype delta, qsizetype first, qsizetype last);

    qsizetype count() const { return paragraphCount() + qsizetype(cuts.size()); }
    qsizetype start(qsizetype block) const;
    qsizetype end(qsizetype block) const;
    qsizetype length(qsizetype block) const { return end(block) - start(block); }
    // The block's text as shown, joined breaks as spaces.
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
        const book::ParagraphStarts& starts = paragraphStarts();
        size_t cut = 0;
        for (size_t p = 0; p < starts.size(); ++p) {
            qsizetype from = starts[p];
            const qsizetype to = book::paragraphEnd(starts, p, text->size());
            for (; cut < cuts.size() && cuts[cut] <= to; ++cut) {
                take(cuts[cut] - from);
                from = cuts[cut];
            }
            take(to - from);
        }
    }

    // The laid-out paragraphs (the text's own, unless breaks are joined).
    qsizetype paragraphCount() const { return qsizetype(paragraphStarts().size()); }
    qsizetype paragraphStart(qsizetype paragraph) const
    {
        return paragraphStarts()[size_t(paragraph)];
    }
    qsizetype paragraphEnd(qsizetype paragraph) const
    {
        return book::paragraphEnd(paragraphStarts(), size_t(paragraph), text->size());
    }
    qsizetype paragraphAt(qsizetype position) const;

private:
    qsizetype showJoined();
    void cutParagraph(qsizetype paragraph, std::vector<qsizetype>& into) const;
    qsizetype cutsBelow(qsizetype position) const;
    bool isCut(qsizetype position) const;

    const TextBuffer* text;
    qsizetype longest;
    qsizetype lookedAt;
    std::vector<qsizetype> cuts; // increasing; never at a paragraph's start
    book::ParagraphStarts joined; // increasing: text paragraph starts joined to the one before
    book::ParagraphStarts shownStarts; // the text's paragraph starts but the joined, when any
};

} // namespace bookview
