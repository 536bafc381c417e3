// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settingsfile/storedsettings.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace settings {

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
    explicit SettingsReader(const QByteArray& fileBytes);

    // The rest of the line as UTF-8, untrimmed; empty at the end of the file.
    QString readText();
    // Skips control bytes and blanks (blank lines included), then converts the next run of at
    // most 255 printable bytes: sign, decimal, "$"/"x"/"0x" hex, "%" binary, "&" octal. Gives
    // the low 32 bits of the 64-bit value, 0 at the end of the file; throws InvalidNumber.
    int readInteger();
    // Passes over everything up to and including the next line end.
    void skipLine();

    // A text line or an integer line, each with its line end.
    QString readTextLine();
    int readIntegerLine();

private:
    QByteArray bytes;
    qsizetype position = 0;
};

// The 64-bit value of a run of printable bytes; throws InvalidNumber.
qint64 parseInteger(const QByteArray& run);

// The settings file's nine lines as far as they could be read: linesRead is 9, or the number
// of lines before the first that holds no valid number, whose run is then invalidNumber. The
// values of the lines not read are as StoredSettings gives them.
struct ParsedSettings {
    StoredSettings values;
    int linesRead = 0;
    QByteArray invalidNumber;

    // Whether the line (numbered from 1) was read.
    bool hasLine(int line) const { return line <= linesRead; }
};

// Reads the whole file at once, so that restoring and saving share one picture of it.
ParsedSettings readSettings(const QByteArray& fileBytes);

} // namespace settings
