// libFuzzer target: the key-script parser, on inputs from memory.
#include "key_script.h"
#include "fuzzer_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzEntry(fuzzKeyScript, data, size);
}
