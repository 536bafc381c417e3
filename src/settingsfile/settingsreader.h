// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/readingplace.h"
#include "settingsfile/storedsettings.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <stdexcept>

namespace settingsfile {

// A number line that holds something other than a number.
class InvalidNumber : public std::runtime_error {
public:
    explicit InvalidNumber(const QByteArray& run)
        : std::runtime_error("Invalid number \"" + run.toStdString() + "\"")
        , run(run)
    {
    }

    QByteArray run;
};

// Reads the settings file's bytes the way the old text-file reader did, so that every file
// written by earlier versions, or edited by hand, keeps restoring the same values: CR, LF and
// CR LF each end a line, and a byte 26 ends the file wherever it stands.
class SettingsReader {
public:
    // A part is the start of a longer file: a line that reaches its end is cut, and the line
    // methods throw LineCut for it.
    enum Bytes { WholeFile, PartOfFile };
    explicit SettingsReader(const QByteArray& fileBytes, Bytes bytes = WholeFile);

    // The rest of the line as UTF-8, untrimmed; empty at the end of the file.
    QString readText();
    // Skips control bytes and blanks (blank lines included), then converts the next run of at
    // most 255 printable bytes: sign, decimal, "$"/"x"/"0x" hex, "%" binary, "&" octal. Gives
    // the low 32 bits of the 64-bit value, 0 at the end of the file; throws InvalidNumber.
    int readInteger();
    // Passes over everything up to and including the next line end; returns whether there was
    // one.
    bool skipLine();

    // A text line or an integer line, each with its line end.
    QString readTextLine();
    int readIntegerLine();

private:
    void endLine();

    QByteArray bytes;
    bool cut = false;
    qsizetype position = 0;
};

// A line that does not end within the part of the file that is read.
class LineCut : public std::runtime_error {
public:
    LineCut()
        : std::runtime_error("A line of the settings file is too long")
    {
    }
};

// The 64-bit value of a run of printable bytes; throws InvalidNumber.
qint64 parseInteger(const QByteArray& run);

// The settings file's lines as far as they could be read: linesRead is settingsLineCount, or the
// number of lines before the first that holds no valid number, whose run is then invalidNumber,
// or that does not end within the part of the file read (lineCut). The values of the lines not
// read are as StoredSettings gives them.
struct ParsedSettings {
    StoredSettings values;
    int linesRead = 0;
    QByteArray invalidNumber;
    bool lineCut = false;
    // The selection lines (8 and 9) even past the line that stopped the read, 0 where one
    // holds no valid number or cannot be reached: the place to keep for a book not shown.
    ReadingPlace storedPlace;

    // Whether the line was read.
    bool hasLine(SettingsLine line) const { return line <= linesRead; }
};

// Only the start of the file counts: nine lines of paths fit in it many times over, and a file
// of junk costs no more than this to read.
constexpr qsizetype settingsPartRead = 64 * 1024;

// Reads the file's start at once, so that restoring and saving share one picture of it. The
// bytes may be the whole file or a start of it longer than settingsPartRead; no more than
// settingsPartRead of them is read.
ParsedSettings readSettings(const QByteArray& fileBytes);
// The same from the device's current position, taking no more than settingsPartRead bytes.
ParsedSettings readSettings(QIODevice& file);

} // namespace settingsfile
