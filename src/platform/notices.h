// Short messages for the user from the platform's own actions (a screenshot saved by a window key), handed
// up to the instrument, which shows them on its screen: a program started from the desktop has no terminal.
#pragma once

#include <cstddef>

constexpr int NOTICE_SIZE = 160;   // a notice with its NUL; a longer one is cut

// Leaves a notice for the instrument; a notice not yet taken is replaced.
void postNotice(const char* text);

// Takes the notice waiting, if any, into text (size bytes). Returns true when there was one.
bool takeNotice(char* text, size_t size);
