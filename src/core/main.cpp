// Process entry of the instrument program.
#include "core/startup.h"

int main(int argc, char** argv) {
    return runInstrument(argc, argv);
}
