// libFuzzer target: the command-line parsers, on inputs from memory.
#include "command_line.h"
#include "fuzzer_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzEntry(fuzzCommandLine, data, size);
}
