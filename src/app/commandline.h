// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What the command line asks for. It is read before the application object exists, so that
// --help, --version and a mistyped option answer on a terminal with no window system at all.
struct CommandLine {
    QString book; // empty: none named
    // The encoding to open the book in, by its canonical name; empty: the one remembered for the
    // book, or the book's own.
    QByteArray encoding;
    // Set when the program ends here, having printed its answer: 0 for help or the version,
    // non-zero for a wrong command line.
    std::optional<int> exitStatus;
};

CommandLine readCommandLine(int argc, char* argv[]);
