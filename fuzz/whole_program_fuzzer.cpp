// libFuzzer target: the whole program, run headless on a random key script, configuration and log.
#include "fuzzer_main.h"
#include "whole_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzEntry(fuzzWholeProgram, data, size);
}
