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

} // namespace book
