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
#include "display/timestamp.h"

namespace {

class ViewModeTest : public InstrumentTest {
protected:
    void SetUp() override { startInstrument(MODEL_IP); }

    // The text the measurement display shows for a voltage.
    static std::string voltsText(float volts) {
        char text[32];
        std::snprintf(text, sizeof text, " %6.3f", static_cast<double>(volts));
        return text;
    }

    // The measurement display shows these values of Vpeak, Vrms and Vdc.
    static void expectShown(float peak, float rms, float dc) {
        EXPECT_EQ(measurementFields.text[MEASURE_VPEAK], voltsText(peak));
        EXPECT_EQ(measurementFields.text[MEASURE_VRMS], voltsText(rms));
        EXPECT_EQ(measurementFields.text[MEASURE_VDC], voltsText(dc));
    }

    static void expectRecordShown(int16_t index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(state.viewIndex, index);
        expectShown(logViewer.header.vPeak, logViewer.header.vRms, logViewer.header.vMedian);
    }
};

TEST_F(ViewModeTest, EachRecordShowsItsOwnMeasurementsAndLeavingShowsTheLiveOnesAgain) {
    ASSERT_EQ(setLogFileName("RUN.LOG"), 0);
    countLogRecords();
    state.timeScale = 15;
    // Two records of the sine, then, seven seconds on, two of no signal at all.
    press('L');
    runSweeps(runStats.completedSweeps + 2);
    state.demoWaveform = DEMO_DC;
    advanceVirtualClock(7000);
    runSweeps(runStats.completedSweeps + 2);
    press('L');
    std::snprintf(state.viewFileName, sizeof state.viewFileName, "RUN.LOG");
    const float livePeak = state.vPeak, liveRms = state.vRms, liveDc = state.vMedian;
    ASSERT_EQ(livePeak, 0.0f);

    press('V');
    expectRecordShown(0);
    ASSERT_GT(logViewer.header.vPeak, 6.0f) << "the first record is one of the sine";
    press('+');
    expectRecordShown(1);
    press('+');
    expectRecordShown(2);
    EXPECT_EQ(logViewer.header.vPeak, 0.0f);
    press('-');
    expectRecordShown(1);

    press('V');
    EXPECT_EQ(state.viewMode, 0);
    EXPECT_EQ(state.vPeak, livePeak);
    expectShown(livePeak, liveRms, liveDc);

    // Running again, the clock shows the live time in all its fields, not what is left of the record's.
    press(' ');
    runSweeps(runStats.completedSweeps + 1);
    const std::string live = state.timeStampText;
    EXPECT_EQ(readoutBand.text[READOUT_HOURS], live.substr(0, 3));
    EXPECT_EQ(readoutBand.text[READOUT_MINUTES], live.substr(3, 3));
    EXPECT_EQ(readoutBand.text[READOUT_SECONDS], live.substr(6, 2));
    EXPECT_STREQ(readoutBand.text[READOUT_DATE], state.dateStampText);
}

}  // namespace
