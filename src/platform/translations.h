// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace platform {

// Shows the program in the desktop's language where it has a translation (French, German):
// its own texts, and those of Qt's dialogs (buttons, the folder and font choosers). Under any
// other language, English or the C locale, every text stays as written.
void installTranslations(QCoreApplication& application);

} // namespace platform
