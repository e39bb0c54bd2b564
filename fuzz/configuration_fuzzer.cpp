// libFuzzer target: the configuration loader, on inputs from memory.
#include "configuration.h"
#include "fuzzer_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzEntry(fuzzConfiguration, data, size);
}
