// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace book {

// Raised by file work that cannot go on: the file work guard catches it and beeps. Its reason
// lets a handler tell the reader why, in the reader's language.
class FileError : public std::runtime_error {
public:
    enum class Reason { Unreadable, NoSuchFile, PermissionDenied, NotRegularFile, TooLarge };

    explicit FileError(const std::string& message, Reason reason = Reason::Unreadable)
        : std::runtime_error(message)
        , why(reason)
    {
    }

    Reason reason() const { return why; }

private:
    Reason why;
};

// A book too long for the reading position to be remembered: the settings file counts positions
// in 32 bits.
class BookTooLarge : public FileError {
public:
    BookTooLarge()
        : FileError("This book is too large: Tomelark reads books of up to 2 GB", Reason::TooLarge)
    {
    }
};

} // namespace book
