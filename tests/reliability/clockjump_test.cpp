// The wall clock jumping backwards or forwards by minutes and hours during slow sweeps and holds: no read ever
// returns more samples than it asked for, sweeps keep finishing, holds keep ending, and the time stamps stay
// within their forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

#include "core/instrument_fixture.h"
#include "state/state.h"

namespace {

constexpr int64_t MS_PER_DAY = 86400000;
constexpr int64_t MINUTE = 60000;
constexpr int64_t HOUR = 60 * MINUTE;

// Moves the wall clock by deltaMs without moving program time, as a clock set by hand or by the network would.
void jumpClock(int64_t deltaMs) {
    TimeOfDay now;
    readTimeOfDay(&now);
    int64_t ms = ((now.hours * 60 + now.minutes) * 60 + now.seconds) * int64_t{1000} + now.hundredths * 10;
    ms = ((ms + deltaMs) % MS_PER_DAY + MS_PER_DAY) % MS_PER_DAY;
    setVirtualTimeOfDay(static_cast<int>(ms / HOUR), static_cast<int>(ms / MINUTE % 60), static_cast<int>(ms / 1000 % 60),
                        static_cast<int>(ms % 1000 / 10));
}

class ClockJumps : public InstrumentTest {
protected:
    void SetUp() override { startInstrument(MODEL_IP); }

    // One pass, checking that the read it made stayed within what it asked for.
    void checkedPass() {
        const bool reading = state.acqState == ACQ_ACQUIRING && !state.settingsChanged;
        const uint16_t asked = state.sweepLength - state.samplesSoFar;
        runLoopPass();
        if (reading) {
            EXPECT_LE(state.samplesThisCall, asked);
        }
        EXPECT_LE(state.samplesSoFar, state.sweepLength);
    }

    // Runs checked passes until done() holds; false when it did not within limit passes (a millisecond each).
    template <typename Done>
    bool runUntil(Done done, int64_t limit) {
        for (int64_t i = 0; i < limit; i++) {
            if (done()) return true;
            checkedPass();
            if (::testing::Test::HasFailure()) return false;
        }
        return done();
    }
};

TEST_F(ClockJumps, SweepsAndHoldsGoOnWhateverWayTheClockJumps) {
    const int64_t jumps[] = {-HOUR, -5 * MINUTE, -MINUTE, -59990, -1000, 990, MINUTE, 59990, 7 * MINUTE + 300, HOUR,
                             13 * HOUR + 12345};
    const struct {
        int16_t timeScale;
        uint16_t holdTimeMs;
        int64_t sweepMs;   // 500 samples at the scale's interval
    } scales[] = {{9, 30, 1000}, {7, 9990, 5000}, {5, 500, 20000}};
    for (const auto& scale : scales) {
        state.timeScale = scale.timeScale;
        state.holdTimeMs = scale.holdTimeMs;
        state.settingsChanged = 1;
        // The longest a sweep and its hold may take: their own time, and a minute that a jump can add to the
        // clock within its minute, which the sample clock and the timer read.
        const int64_t patience = 2 * (scale.sweepMs + scale.holdTimeMs + MINUTE);
        for (int64_t jump : jumps) {
            for (bool inHold : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "scale " << scale.timeScale << " jump " << jump << " ms"
                                                  << (inHold ? " in the hold" : " in the sweep"));
                if (inHold) {
                    ASSERT_TRUE(runUntil([] { return state.acqState == ACQ_HOLDING; }, patience));
                } else {
                    ASSERT_TRUE(runUntil([] { return state.acqState == ACQ_ACQUIRING && state.samplesSoFar > 200; }, patience));
                }
                const uint32_t sweeps = runStats.completedSweeps;
                jumpClock(jump);
                ASSERT_TRUE(runUntil([sweeps] { return runStats.completedSweeps >= sweeps + 2; }, 2 * patience))
                    << "no two sweeps after the jump";
                EXPECT_TRUE(std::regex_match(state.timeStampText, std::regex(R"(\d\d:\d\d:\d\d)"))) << state.timeStampText;
                EXPECT_TRUE(std::regex_match(state.dateStampText, std::regex(R"(\d\d/\d\d/\d{4})"))) << state.dateStampText;
            }
        }
    }
}

}  // namespace
