// Log view mode from the keyboard: each record shown with its own measurements, and the live measurements
// and the live clock back once the mode is left.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/instrument_fixture.h"
#include "display/measuredisplay.h"
#include "display/readouts.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "files/timestamp.h"

namespace {

class ViewModeTest : public InstrumentTest {
protected:
    void SetUp() override { startInstrument(1); }

    // The text the measurement display shows for a voltage.
    static std::string voltsText(float volts) {
        char text[32];
        std::snprintf(text, sizeof text, " %6.3f", static_cast<double>(volts));
        return text;
    }

    // The measurement display shows these values of Vpeak, Vrms and Vdc.
    static void expectShown(float peak, float rms, float dc) {
        EXPECT_EQ(measurementText[MEASURE_VPEAK], voltsText(peak));
        EXPECT_EQ(measurementText[MEASURE_VRMS], voltsText(rms));
        EXPECT_EQ(measurementText[MEASURE_VDC], voltsText(dc));
    }

    static void expectRecordShown(int16_t index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(state.viewIndex, index);
        expectShown(viewHeader.vPeak, viewHeader.vRms, viewHeader.vMedian);
    }
};

TEST_F(ViewModeTest, EachRecordShowsItsOwnMeasurementsAndLeavingShowsTheLiveOnesAgain) {
    ASSERT_EQ(setLogFileName("RUN.LOG"), 0);
    countLogRecords();
    state.timeScale = 15;
    // Two records of the sine, then, seven seconds on, two of no signal at all.
    press('L');
    runSweeps(completedSweeps + 2);
    state.demoWaveform = 0;
    advanceVirtualClock(7000);
    runSweeps(completedSweeps + 2);
    press('L');
    std::snprintf(state.viewFileName, sizeof state.viewFileName, "RUN.LOG");
    const float livePeak = state.vPeak, liveRms = state.vRms, liveDc = state.vMedian;
    ASSERT_EQ(livePeak, 0.0f);

    press('V');
    expectRecordShown(0);
    ASSERT_GT(viewHeader.vPeak, 6.0f) << "the first record is one of the sine";
    press('+');
    expectRecordShown(1);
    press('+');
    expectRecordShown(2);
    EXPECT_EQ(viewHeader.vPeak, 0.0f);
    press('-');
    expectRecordShown(1);

    press('V');
    EXPECT_EQ(state.viewMode, 0);
    EXPECT_EQ(state.vPeak, livePeak);
    expectShown(livePeak, liveRms, liveDc);

    // Running again, the clock shows the live time in all its fields, not what is left of the record's.
    press(' ');
    runSweeps(completedSweeps + 1);
    const std::string live = timeStampText;
    EXPECT_EQ(readoutText[7], live.substr(0, 3));
    EXPECT_EQ(readoutText[8], live.substr(3, 3));
    EXPECT_EQ(readoutText[9], live.substr(6, 2));
    EXPECT_STREQ(readoutText[10], dateStampText);
}

}  // namespace
