// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>

namespace bench {

// Runs a case in a process of its own and gives the figures it reports.
using CaseRunner = std::function<std::map<QString, double>(const QStringList& arguments)>;

// Large books in the older character sets, next to UTF-8 books of their size and text: how soon
// each shows its first screen, without and with its index, and the memory it takes. Writes the
// books into the folder where they are missing, and prints a table.
void benchOlderBooks(const QDir& folder, const CaseRunner& runCase, QTextStream& out);

// The case itself: the book read (with the indexes in indexFolder), then the units of a screen
// at its start and at its middle.
int firstScreenCase(const QString& path, const QString& indexFolder);

} // namespace bench
