// The libFuzzer end of a fuzz target: hands each input to the target's entry and stops the run, so that the
// input is kept, when the entry finds a check broken. The check is named on the sanitizers' report stream,
// which stays open when the target's own output is closed (-close_fd_mask).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sanitizer/common_interface_defs.h>

using FuzzEntry = const char* (*)(const uint8_t* data, size_t size);

inline int runFuzzEntry(FuzzEntry entry, const uint8_t* data, size_t size) {
    if (const char* broken = entry(data, size)) {
        __sanitizer_report_error_summary(("fuzz check broken: " + std::string(broken)).c_str());
        std::abort();
    }
    return 0;
}
