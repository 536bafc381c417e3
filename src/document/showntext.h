// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/layoutblocks.h"
#include "document/textbuffer.h"

#include <QStringView>

namespace document {

// A view's text as it is shown, for searching it (see book/textsearch.h): a joined line break is
// a space there, so that a phrase typed with a space is found where the book breaks it over a
// line end, and only where the break is joined. Its positions are the text's own. Without blocks,
// every line is shown as the text has it.
class ShownText {
public:
    ShownText(const TextBuffer* text, const LayoutBlocks* blocks)
        : text(text)
        , blocks(blocks)
    {
    }

    qsizetype size() const { return text->size(); }
    QString mid(qsizetype position, qsizetype count) const
    {
        return showsJoins() ? blocks->shown(position, count) : text->mid(position, count);
    }
    bool isComplete() const { return text->isComplete(); }
    qsizetype indexOf(QStringView searched, qsizetype from) const;
    qsizetype lastIndexOf(QStringView searched, qsizetype from) const;

private:
    bool showsJoins() const { return blocks && blocks->hasJoins(); }
    bool isShownAt(QStringView searched, qsizetype start) const;

    const TextBuffer* text;
    const LayoutBlocks* blocks;
};

} // namespace document
