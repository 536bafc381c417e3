/*
 * Reads a book's whole file, decodes it and puts the text into a memo, under a wait cursor.
 */
#include "commands/bookloading.h"

#include "commands/bookdecoding.h"
#include "platform/bookfile.h"
#include "platform/memo.h"
#include "platform/waitcursor.h"

namespace commands {

void loadBook(platform::Memo& memo, const QString& path)
{
    const platform::WaitCursor waiting;
    memo.replaceText(decodeBook(platform::readWholeFile(path)));
}

} // namespace commands
