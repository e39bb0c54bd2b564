// What the source tests share: the records of a log read back by position, and the measured values checked
// against the signal that was played.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reliability/reliability_support.h"
#include "support/run_program.h"
#include "support/sound_files.h"

namespace sound {

// --- The log read back ----------------------------------------------------------------------------------------

// The values of one signal record, by the lines the format puts them on.
struct LoggedSweep {
    double vMedian = 0, vPeak = 0, vMin = 0, frequency = 0;
    std::vector<double> samples;   // volts at the input, in sweep order
};

inline std::vector<LoggedSweep> loggedSweeps(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // The scanner gives the records in the order of their header lines, the only lines that begin with S.
    std::vector<size_t> headers;
    for (size_t i = 0; i < lines.size(); i++)
        if (!lines[i].empty() && lines[i][0] == 'S') headers.push_back(i);
    const std::vector<ScannedRecord> records = scanRecords(bytes);
    std::vector<LoggedSweep> sweeps;
    for (size_t n = 0; n < records.size() && n < headers.size(); n++) {
        const ScannedRecord& r = records[n];
        if (!r.whole || r.kind != 'O') continue;
        const size_t header = headers[n];
        LoggedSweep s;
        s.vMedian = std::stod(lines[header + 10]);
        s.vPeak = std::stod(lines[header + 11]);
        s.vMin = std::stod(lines[header + 12]);
        s.frequency = std::stod(lines[header + 14]);
        for (int k = 0; k < r.samples; k++) s.samples.push_back(std::stod(lines[header + 22 + k]));
        sweeps.push_back(s);
    }
    return sweeps;
}

// --- The checks -----------------------------------------------------------------------------------------------

// Volts of one converter count at the volts per division: the log's resolution.
inline double countVolts(int32_t millivoltsPerDivision) {
    return millivoltsPerDivision / 42660.0;
}

// What a sweep of a signal must measure.
struct Expected {
    double frequency;   // hertz; 0 for a signal without crossings
    double peak;        // volts at the probe tip
    double minimum;     // volts
};

inline void expectMeasured(const LoggedSweep& s, const Expected& want, int32_t millivoltsPerDivision) {
    const double count = countVolts(millivoltsPerDivision);
    if (want.frequency == 0.0) EXPECT_EQ(s.frequency, 0.0);
    else EXPECT_NEAR(s.frequency, want.frequency, want.frequency * 0.005) << "frequency";
    EXPECT_NEAR(s.vPeak, want.peak, count) << "peak";
    EXPECT_NEAR(s.vMin, want.minimum, count) << "minimum";
}

}  // namespace sound
