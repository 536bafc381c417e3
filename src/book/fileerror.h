#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Raised by file work that cannot go on: the failure convention catches it and beeps.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace platform
