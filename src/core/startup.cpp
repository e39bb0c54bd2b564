// Start-up, command line and shutdown of the instrument program.
#include "core/startup.h"

int runInstrument(int, char**) {
    return 0;
}
