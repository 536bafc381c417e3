#pragma once

#include <QString>

namespace platform {
class Memo;
}

namespace commands {

// Shows the book at path in the text view. Throws platform::FileError when it cannot be read;
// the view then keeps its text.
void loadBook(platform::Memo& memo, const QString& path);

} // namespace commands
