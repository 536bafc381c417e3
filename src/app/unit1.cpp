/*
 * Defines the shared globals, which start out null or empty.
 */
#include "app/unit1.h"

TForm1* Form1 = nullptr;
QString CurrentFolder;
QString CurrentFile;
