// Shared fixtures of the file tests: a fresh working directory per test, a sample buffer of the instrument's
// size, the screen opened headless for the readers that show what they read, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/panel.h"
#include "display/readoutarea.h"
#include "display/screen.h"
#include "display/timestamp.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "platform/options.h"
#include "state/state.h"
#include "support/headless.h"

// Every test runs in a directory of its own, removed afterwards; nothing is written into the repository.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDir = std::filesystem::current_path();
        char pattern[] = "/tmp/vantiko-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::current_path(dir);
        samples.assign(state.bufferSize + 20u, 128);
        state.sampleBufferPtr = samples.data();
    }

    void TearDown() override {
        closeViewFile();
        closeLogFile();
        setLogFileName("");
        setViewFileName("");
        state.sampleBufferPtr = nullptr;
        std::filesystem::current_path(savedDir);
        std::filesystem::remove_all(dir);
    }

    // The whole file as bytes; empty when it does not exist.
    static std::string readBytes(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    static void writeBytes(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }

    // The file's lines without their CR LF.
    static std::vector<std::string> readLines(const std::string& name) {
        std::vector<std::string> lines;
        std::istringstream in(readBytes(name));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    // A file from tests/files/golden.
    static std::string golden(const std::string& name) {
        return readBytes(std::string(VANTIKO_SOURCE_DIR) + "/tests/files/golden/" + name);
    }

    // Compares a written file with its golden reference; on a difference the actual file is kept beside the
    // temporary directory so that it can be looked at.
    void expectGolden(const std::string& written, const std::string& reference) {
        std::string actual = readBytes(written);
        std::string expected = golden(reference);
        ASSERT_FALSE(expected.empty()) << "missing golden file " << reference;
        if (actual != expected) {
            std::string kept = dir.string() + "-" + reference + "-ACTUAL";
            writeBytes(kept, actual);
            ADD_FAILURE() << written << " differs from golden " << reference << "; actual kept in " << kept;
        }
    }

    // Names of the files now in the working directory, sorted.
    std::vector<std::string> filesHere() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path savedDir;
    std::filesystem::path dir;
    std::vector<uint8_t> samples;
};

// The same, with the screen open headless and the readout band and parameter panel set up, as they are
// when log view mode or a configuration shows what it read.
class ScreenFilesTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        savedOptions = platformOptions;
        openDisplay("vga", MODEL_IP);
        setupReadoutArea();
        setupParameterPanel();
    }

    void TearDown() override {
        shutdownGraphics();
        platformOptions = savedOptions;
        FilesTest::TearDown();
    }

    PlatformOptions savedOptions;
};
