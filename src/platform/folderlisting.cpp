// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folderlisting.h"

#include <QCollator>
#include <QDirIterator>
#include <QLocale>
#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

QStringList listTextFiles(const QString& folder)
{
    // QDir treats an empty path as the working folder; a "/*.txt" pattern means the root.
    const QString where = folder.isEmpty() ? QStringLiteral("/") : folder;
    QDirIterator entries(
        where, { QStringLiteral("*.txt") }, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList names;
    while (entries.hasNext()) {
        entries.next();
        // QDir lets a link through whatever it points to; only a regular file is a book, so a
        // link to a device or a FIFO never reaches the list.
        if (entries.fileInfo().isFile())
            names.append(entries.fileName());
    }
    sortAsFileManagersDo(names);
    return names;
}

void sortAsFileManagersDo(QStringList& names)
{
    // Qt compares plainly, numbers and case included, under the C locale that many systems
    // start programs in; English rules stand in for it.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A sort key a name, made once: comparing keys costs a fraction of comparing names, which
    // matters in a folder of thousands of books. Names equal but for case still come in one
    // fixed order.
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (const QString& name : std::as_const(names))
        keyed.emplace_back(collator.sortKey(name), name);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        names[qsizetype(i)] = keyed[i].second;
}

} // namespace platform
