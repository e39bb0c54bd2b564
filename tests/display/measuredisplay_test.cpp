// The measurement display: its formats, the change keys that decide what is redrawn, and redrawing the texts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "display/measuredisplay.h"
#include "display/readoutarea.h"
#include "display_fixture.h"

namespace {

class MeasureDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        setupReadoutArea();
        startFromPowerOn();
    }

    // The display keeps its keys and texts for the whole run; each case starts from power-on.
    void startFromPowerOn() {
        for (int i = 0; i < MEASUREMENT_FIELD_COUNT; i++) {
            measurementFields.lastShownKey[i] = 0;
            measurementFields.text[i][0] = '\0';
            measurementFields.values[i].prevWidth = 0;
        }
        selectViewport(MeasurementArea);
        clearViewport();
    }

    std::string text(int16_t field) const { return measurementFields.text[field]; }
};

// Voltages are in volts with three decimals, and the period is kept in seconds but shown in
// milliseconds: 0.19518 becomes 195.18. Vpp has no state field set here; it comes from 6.0947 -
// (-6.0947) = 12.1894.
TEST_F(MeasureDisplayTest, EachValueHasItsFormat) {
    state.vRms = 4.384f;
    state.vPeak = 6.0947f;
    state.vMin = -6.0947f;
    state.vMedian = 0.012f;
    state.frequency = 5.1234f;
    state.period = 0.19518f;
    showMeasurements();
    const struct {
        int16_t field;
        const char* shown;
    } cases[] = {
        {MEASURE_VRMS, "  4.384"},  {MEASURE_VPP, "12.189"},        {MEASURE_VPEAK, "  6.095"},
        {MEASURE_VMIN, " -6.095"},  {MEASURE_VDC, "  0.012"},       {MEASURE_FREQUENCY, "     5.12"},
        {MEASURE_PERIOD, " 195.18"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.field), c.shown) << "field " << c.field;
}

TEST_F(MeasureDisplayTest, FieldsSitOnTheirCellsOfTheMeasurementGrid) {
    const struct {
        int16_t field;
        int16_t col, row;
    } cases[] = {{MEASURE_VRMS, 5, 0}, {MEASURE_VPP, 15, 0}, {MEASURE_VPEAK, 5, 1}, {MEASURE_VMIN, 5, 2},
                 {MEASURE_VDC, 5, 3},  {MEASURE_FREQUENCY, 5, 4}, {MEASURE_PERIOD, 5, 5}};
    const char* labels[] = {"Vrms", "Vpp", "Vpeak", "Vmin", "Vdc", "F(Hz)", "P(ms)"};
    const int16_t labelCols[] = {0, 12, 0, 0, 0, 0, 0};
    const int16_t labelRows[] = {0, 0, 1, 2, 3, 4, 5};
    for (const auto& c : cases) {
        EXPECT_EQ(measurementFields.values[c.field].col, c.col) << c.field;
        EXPECT_EQ(measurementFields.values[c.field].row, c.row) << c.field;
        EXPECT_EQ(measurementFields.values[c.field].style, 1) << c.field;
        EXPECT_STREQ(measurementFields.labels[c.field].text, labels[c.field]);
        EXPECT_EQ(measurementFields.labels[c.field].col, labelCols[c.field]) << c.field;
        EXPECT_EQ(measurementFields.labels[c.field].row, labelRows[c.field]) << c.field;
        EXPECT_EQ(measurementFields.labels[c.field].style, 1) << c.field;
    }
}

// A value is redrawn only when its key (1 mV, 0.01 Hz, 0.1 ms) changed; otherwise the screen stays as it is.
TEST_F(MeasureDisplayTest, ChangeKeysDecideWhatIsRedrawn) {
    const struct {
        const char* name;
        float* value;
        int16_t field;
        float first, second;
        const char* firstText;   // "" when the first value is not drawn
        const char* secondText;
        bool secondRedraws;
    } cases[] = {
        {"frequency 50.001 then 50.004", &state.frequency, MEASURE_FREQUENCY, 50.001f, 50.004f, "    50.00", "    50.00", false},
        {"frequency 50.001 then 50.011", &state.frequency, MEASURE_FREQUENCY, 50.001f, 50.011f, "    50.00", "    50.01", true},
        // A new key with the same text draws it again: the first drawing after a clear erased no bar, and the
        // full bar of the second may change pixels beside the text.
        {"frequency 50.009 then 50.011", &state.frequency, MEASURE_FREQUENCY, 50.009f, 50.011f, "    50.01", "    50.01", true},
        {"period below 0.1 ms", &state.period, MEASURE_PERIOD, 0.01234f, 0.01236f, "  12.34", "  12.34", false},
        {"period by 0.1 ms", &state.period, MEASURE_PERIOD, 0.01234f, 0.01246f, "  12.34", "  12.46", true},
        {"a first key of 0", &state.vMin, MEASURE_VMIN, 0.0004f, 0.0009f, "", "", false},
        {"from a key of 0", &state.vMin, MEASURE_VMIN, 0.0004f, 0.0012f, "", "  0.001", true},
        {"beyond 32 bits", &state.frequency, MEASURE_FREQUENCY, 1e30f, 2e30f, " 1000000015", " 1000000015", false},
    };
    for (const auto& c : cases) {
        startFromPowerOn();
        *c.value = c.first;
        showMeasurements();
        EXPECT_EQ(text(c.field), c.firstText) << c.name;
        std::vector<uint8_t> before = screenPixels();
        *c.value = c.second;
        showMeasurements();
        EXPECT_EQ(text(c.field), c.secondText) << c.name;
        EXPECT_EQ(screenPixels() != before, c.secondRedraws) << c.name;
        state.frequency = state.period = state.vMin = 0.0f;
    }
}

// The difference has its own key: 2.0 - (-1.0) and 2.5 - (-0.5) both give 3.000, yet Vpeak is
// updated on its own. Only 2.5 - (-1.5) moves Vpp to 4.000.
TEST_F(MeasureDisplayTest, PeakToPeakFollowsBothExtremes) {
    state.vPeak = 2.0f;
    state.vMin = -1.0f;
    showMeasurements();
    EXPECT_EQ(text(MEASURE_VPP), " 3.000");
    state.vPeak = 2.5f;
    state.vMin = -0.5f;   // both moved, the difference did not
    showMeasurements();
    EXPECT_EQ(text(MEASURE_VPP), " 3.000");
    EXPECT_EQ(text(MEASURE_VPEAK), "  2.500");
    state.vMin = -1.5f;
    showMeasurements();
    EXPECT_EQ(text(MEASURE_VPP), " 4.000");
}

TEST_F(MeasureDisplayTest, SetValueKeepsElevenCharactersAndDrawsThem) {
    setMeasurementValue(MEASURE_VDC, "123456789012345");
    EXPECT_EQ(text(MEASURE_VDC), "12345678901");
    EXPECT_GT(measurementFields.values[MEASURE_VDC].prevWidth, 0);
    std::vector<uint8_t> drawn = screenPixels();
    setMeasurementValue(MEASURE_VDC, "");
    EXPECT_EQ(text(MEASURE_VDC), "");
    EXPECT_NE(screenPixels(), drawn);
}

TEST_F(MeasureDisplayTest, RedrawShowsTheCurrentTextsAgain) {
    state.vRms = 1.5f;
    state.vPeak = 2.0f;
    state.vMin = -2.0f;
    state.vMedian = 0.25f;
    state.frequency = 123.45f;
    state.period = 0.0081f;
    showMeasurements();
    // Drawn once more over itself, each field erases the full width of its text, as every later redraw does.
    redrawMeasurementValues();
    std::vector<uint8_t> shown = screenPixels();
    selectViewport(MeasurementArea);
    clearViewport();
    std::vector<uint8_t> cleared = screenPixels();
    // Fatal on purpose: if clearing changed nothing, the comparisons below would prove nothing.
    ASSERT_NE(cleared, shown);
    // The keys did not change: showing the measurements again draws nothing ...
    showMeasurements();
    EXPECT_EQ(screenPixels(), cleared);
    // ... the redraw brings every value back.
    redrawMeasurementValues();
    EXPECT_EQ(screenPixels(), shown);
}

// A small bar in colour 3 over the left of a value's field.
void fieldBar(int16_t field) {
    const ScreenBox box = fieldBox(MeasurementArea, measurementFields.values[field]);
    setViewport(0, 0, getMaxX(), getMaxY(), 1);
    setFillStyle(SOLID_FILL, 3);
    fillBar(box.left + 2, box.top + 1, box.left + 4, box.top + 3);
}

// A new key whose text the screen shows already draws nothing, and wherever anything was drawn over a field in
// the meantime the field is drawn again: after every step the picture is the one drawing at every new key gives.
TEST_F(MeasureDisplayTest, ATextTheScreenShowsAlreadyIsNotDrawnAgain) {
    struct Step {
        float frequency, vRms;
        std::function<void()> drawOver;   // drawn over the area before the values are shown
        bool drawsNothing;                // in the run that skips what the screen shows
    };
    // 50.008 and 50.012 Hz both show as 50.01 under keys of their own.
    const Step steps[] = {
        {50.008f, 1.0f, nullptr, false},    // first drawings, on bars of no width
        {50.012f, 1.0f, nullptr, false},    // the same text on the full bar the first drawing left
        {50.008f, 1.0f, nullptr, true},     // the same text on the same bar: the screen shows it
        {50.012f, 1.001f, nullptr, false},  // Vrms is a new text
        {50.008f, 1.001f, [] { fieldBar(MEASURE_FREQUENCY); }, false},
        {50.012f, 1.001f, nullptr, true},
        {50.008f, 1.001f, [] { fieldBar(MEASURE_VRMS); }, true},   // Vrms kept its key: not drawn again
        {50.012f, 1.001f, [] { putOffDrawing(0, 0, getMaxX(), getMaxY(), [] { fieldBar(MEASURE_FREQUENCY); }); }, false},
        {50.008f, 1.001f, [] { selectViewport(MeasurementArea); clearViewport(); }, false},
        {50.012f, 1.0015f, nullptr, true},
    };
    auto run = [&](bool skips) {
        startFromPowerOn();
        for (ShownField& shown : measurementFields.shown) shown = ShownField{};
        std::vector<std::vector<uint8_t>> pictures;
        for (const Step& step : steps) {
            if (step.drawOver) step.drawOver();
            state.frequency = step.frequency;
            state.vRms = step.vRms;
            // Forgetting what was shown draws at every new key, as the display did before it watched the screen.
            if (!skips)
                for (ShownField& shown : measurementFields.shown) shown = ShownField{};
            const uint64_t before = screenGeneration();
            showMeasurements();
            if (skips) EXPECT_EQ(screenGeneration() == before, step.drawsNothing) << step.frequency;
            pictures.push_back(screenPixels());
            dropPutOffDrawing();
        }
        return pictures;
    };
    std::vector<std::vector<uint8_t>> skipping = run(true), drawing = run(false);
    ASSERT_EQ(skipping.size(), drawing.size());
    for (size_t i = 0; i < skipping.size(); i++) EXPECT_EQ(skipping[i], drawing[i]) << "step " << i;
}

}  // namespace
