// The mouse through the key script's <click>, <wheel> and <drag>: each gesture must leave exactly the screen
// that the keys making the same selection and adjustment leave, and pointing at nothing changes nothing.
#include <string>

#include "core/instrument_fixture.h"
#include "display/pointing.h"
#include "display/text.h"
#include "support/picture.h"
#include "support/scratch_dir.h"

namespace {

// The centre of the box that stands for an item.
struct Point {
    int x, y;
};

std::string at(const Point& p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

class MouseTest : public InstrumentTest {
protected:
    Point centre(int16_t item) {
        ScreenBox box{};
        EXPECT_TRUE(itemBox(item, &box)) << item;
        return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    // A point of the trace area, in its own coordinates.
    static Point trace(int x, int y) { return {regions.viewports[TraceArea].left + x, regions.viewports[TraceArea].top + y}; }

    // The screen a whole run leaves after the keys or gestures of actions, the display paused first so that
    // only they change it: its colours as shown (the background shows in two palette entries, the one a
    // cleared area has and the one an erased text leaves).
    std::vector<uint32_t> screenAfter(char model, const std::string& actions) {
        ScratchDir scratch;
        const std::string& run = scratch.path;
        std::string keys = std::string(1, model) + "<wait 1500> <wait 1500>" + actions + "<shot s.png><Esc>";
        ProgramRun result = runProgram({"--headless", "--virtual-clock", "--keys=" + keys}, run);
        EXPECT_EQ(result.status, 0) << result.err;
        Picture shot = readPicture(run + "/s.png");
        EXPECT_GT(shot.width, 0) << actions;
        return shot.rgb;
    }
};

// Every item's box leads back to that item; on model I only the six readouts have one.
TEST_F(MouseTest, EachItemIsFoundAtItsOwnBox) {
    for (int16_t model : {MODEL_I, MODEL_IP}) {
        startInstrument(model);
        for (int16_t item = ITEM_VOLTS; item <= ITEM_OFFSET; item++) {
            ScreenBox box{};
            bool has = itemBox(item, &box);
            EXPECT_EQ(has, model == MODEL_IP || item <= ITEM_VERT_POSITION) << item;
            if (!has) continue;
            EXPECT_EQ(itemAtPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2), item) << item;
            EXPECT_EQ(itemAtPoint(box.left, box.top), item) << item;
            EXPECT_EQ(itemAtPoint(box.right, box.bottom), item) << item;
        }
        EXPECT_EQ(itemAtPoint(regions.viewports[TraceArea].left + 250, regions.viewports[TraceArea].top + 120), -1);
        EXPECT_EQ(itemAtPoint(regions.viewports[MeasurementArea].left + 20, regions.viewports[MeasurementArea].top + 5), -1);
        TearDown();
    }
    startInstrument(MODEL_IP);   // for the fixture's own TearDown
}

struct GestureCase {
    const char* what;
    char model;
    std::string keys;       // what the keys do
    std::string mouse;      // what the mouse does instead
};

TEST_F(MouseTest, GesturesMakeTheSameAdjustmentsAsTheKeys) {
    startInstrument(MODEL_IP);
    const Point time = centre(ITEM_TIME), mode = centre(ITEM_TRIGGER_MODE), hold = centre(ITEM_HOLD_TIME),
                volts2 = centre(ITEM_CURSOR_VOLTS2), probe = centre(ITEM_PROBE), offset = centre(ITEM_OFFSET),
                level = centre(ITEM_TRIGGER_LEVEL);
    const std::string down7 = "<Down><Down><Down><Down><Down><Down><Down>";
    const std::string tenRight = "<Right><Right><Right><Right><Right><Right><Right><Right><Right><Right>";
    std::string pgdn49, pgup5;
    for (int i = 0; i < 49; i++) pgdn49 += "<PgDn>";
    for (int i = 0; i < 5; i++) pgup5 += "<PgUp>";
    const GestureCase cases[] = {
        {"a readout, a notch up", '1', "<Down><Right><Right>", "<click " + at(time) + "><wheel " + at(time) + " 2>"},
        {"a readout, a notch down", '1', "<Down><Down><Down><Left>", "<click " + at(mode) + "><wheel " + at(mode) + " -1>"},
        {"a readout, Shift", '1', "<Down><Down><Down><Down><PgDn><PgDn>",
         "<click " + at(hold) + "><wheel " + at(hold) + " 2 shift>"},
        {"a panel parameter", '1', "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
                                   "<Right><Right><Right>",
         "<click " + at(probe) + "><wheel " + at(probe) + " 3>"},
        {"a panel parameter, Shift down", '1', "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
                                               "<Down><Down><Down><PgUp>",
         "<click " + at(offset) + "><wheel " + at(offset) + " -1 shift>"},
        {"a cursor", '1', "<Down><Down><Down><Down><Down><Down><Down><Down><Left><Left><Left><Left><Left>",
         "<click " + at(volts2) + "><wheel " + at(volts2) + " -5>"},
        {"a time line dragged", '1', down7 + tenRight + tenRight + tenRight + tenRight + tenRight,
         down7 + tenRight + "<drag " + at(trace(10, 100)) + " " + at(trace(50, 130)) + ">"},
        {"a time line dragged past the edge", '1', down7 + tenRight + pgdn49,
         down7 + tenRight + "<drag " + at(trace(11, 20)) + " 639 20>"},
        {"a volts line dragged down", '1', "<Down><Down><Down><Down><Down><Down>" + pgup5 + pgup5 + pgup5 + pgup5,
         "<Down><Down><Down><Down><Down><Down>" + pgup5 + "<drag " + at(trace(300, 52)) + " " + at(trace(40, 200)) + ">"},
        {"a cursor line clicked", '1', down7 + tenRight + "<Up><Down>", down7 + tenRight + "<Up><click " + at(trace(10, 5)) + ">"},
        {"model I, a readout", '0', "<Down><Down><Right>", "<click " + at(level) + "><wheel " + at(level) + " 1>"},
    };
    const std::vector<uint32_t> still1 = screenAfter('1', "");
    for (const GestureCase& c : cases) {
        std::vector<uint32_t> byKeys = screenAfter(c.model, c.keys);
        EXPECT_TRUE(byKeys == screenAfter(c.model, c.mouse)) << c.what;
        if (c.model == '1') {
            EXPECT_FALSE(byKeys == still1) << c.what << ": the keys changed nothing";
        }
    }
}

// A click on nothing, the wheel over an item that is not selected, a drag that takes no line, and on model I
// the places of the panels and the cursors: the screen stays as it was.
TEST_F(MouseTest, PointingAtNothingChangesNothing) {
    startInstrument(MODEL_IP);
    const Point time = centre(ITEM_TIME), probe = centre(ITEM_PROBE), cursor = centre(ITEM_CURSOR_TIME1);
    const std::vector<uint32_t> still1 = screenAfter('1', "");
    const std::string nothing1[] = {
        "<click " + at(trace(250, 120)) + ">",
        "<wheel " + at(time) + " 3>",
        "<wheel " + at(trace(250, 120)) + " 3>",
        "<drag " + at(trace(250, 120)) + " " + at(trace(100, 100)) + ">",
        "<click 0 0><click 32767 32767>",
    };
    for (const std::string& actions : nothing1) EXPECT_TRUE(screenAfter('1', actions) == still1) << actions;
    const std::vector<uint32_t> still0 = screenAfter('0', "");
    const std::string nothing0[] = {
        "<click " + at(probe) + "><wheel " + at(probe) + " 2>",
        "<click " + at(cursor) + "><wheel " + at(cursor) + " 2>",
        "<drag " + at(trace(0, 120)) + " " + at(trace(100, 120)) + ">",
    };
    for (const std::string& actions : nothing0) EXPECT_TRUE(screenAfter('0', actions) == still0) << actions;
}

}  // namespace
