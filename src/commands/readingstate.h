#pragma once

#include <QString>

namespace commands {

// Where the reader is: the state that the commands change and the settings file remembers.
struct ReadingState {
    // The folder whose books the list shows.
    QString folder;
    // The full path of the book last loaded, or last attempted.
    QString book;
};

} // namespace commands
