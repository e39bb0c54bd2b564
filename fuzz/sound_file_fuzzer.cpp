// libFuzzer target: the sound-file reader, on inputs from memory.
#include "fuzzer_main.h"
#include "sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzEntry(fuzzSoundFile, data, size);
}
