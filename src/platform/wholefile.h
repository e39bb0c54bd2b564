// Whole files written safely: the data goes to a temporary file beside the target, which then takes the
// target's name in one step, so that a reader never sees half a file and a failure leaves nothing behind.
#pragma once

#include <cstddef>

// Writes size bytes of data as the file name (created or replaced). Returns 0, or -1 with errno telling why;
// the target is then as it was and no temporary file is left.
int writeWholeFile(const char* name, const char* data, size_t size);
