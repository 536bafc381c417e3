// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/linebreaks.h"

#include <QString>
#include <QStringView>
#include <memory>

namespace book {

class LoadedText;

// The text a search aside goes through: a book's text as it stood when the search began, shown
// as its view shows it, the line breaks just before the joined paragraph starts (increasing) as
// spaces, and searched as book/textsearch.h searches a text. It is read from one thread, the
// search's: a text held in part must be one for that thread (LoadedText::forAnotherThread), and
// the joins are the search's own copy, so that the view goes on reading, joining and editing its
// own meanwhile.
class SearchedText {
public:
    SearchedText(std::shared_ptr<const LoadedText> text, ParagraphStarts joined);

    qsizetype size() const { return length; }
    QString mid(qsizetype position, qsizetype count) const;
    // Within a stretch, as LoadedText's functions of these names, on the text as shown.
    qsizetype indexOf(QStringView searched, qsizetype from, qsizetype end) const;
    qsizetype lastIndexOf(QStringView searched, qsizetype from, qsizetype first) const;

private:
    bool isShownAt(QStringView searched, qsizetype start) const;

    std::shared_ptr<const LoadedText> text;
    ParagraphStarts joined;
    qsizetype length;
};

} // namespace book
