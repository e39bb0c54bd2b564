// A scratch directory for a test: made fresh under the temporary directory, removed with what the test left.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "support/run_program.h"

struct ScratchDir {
    std::string path = makeTempDir();
    ~ScratchDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};
