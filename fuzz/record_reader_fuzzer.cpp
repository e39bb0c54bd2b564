// libFuzzer target: the log viewer's record reader, on inputs from memory.
#include "record_reader.h"
#include "fuzzer_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzEntry(fuzzRecordReader, data, size);
}
