// The screenshot key's pictures: the screen saved to the next free numbered file of the current directory.
#pragma once

#include <cstddef>

// Saves the screen as it is now (saveScreenshot) to the first free name of vantiko000.png .. vantiko999.png in
// the current directory and says so on standard output, or on standard error why not. Returns 0 with the file's
// name in name (size bytes, at least 16), or -1.
int takeNumberedScreenshot(char* name, size_t size);
