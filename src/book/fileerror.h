// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace book {

// Raised by file work that cannot go on: the file work guard catches it and beeps.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

// A book too long for the reading position to be remembered: the settings file counts positions
// in 32 bits.
class BookTooLarge : public FileError {
public:
    BookTooLarge()
        : FileError("This book is too large: Tomelark reads books of up to 2 GB")
    {
    }
};

} // namespace book
