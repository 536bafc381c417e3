#pragma once

#include "app/mainwindow.h"

#include <QString>

// The state that the handlers share, beside the window rather than in it.
extern TForm1* Form1;
// The folder whose books the list shows.
extern QString CurrentFolder;
// The full path of the book last loaded, or last attempted.
extern QString CurrentFile;
