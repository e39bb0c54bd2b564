// Pointer events: the key script's mouse steps, their place in the key stream, the queue beside the
// keyboard buffer with its merged drags, and the window position of a screen pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "platform/keyqueue.h"
#include "platform/keyscript.h"
#include "platform/pointer.h"
#include "platform/windowlayout.h"
#include "support/headless.h"

namespace {

class PointerTest : public VirtualClockKeys {
protected:
    // Reads one key as the instrument does; a pointer event's key gives its scan code.
    static int nextKey() {
        int key = readKey();
        return key == 0 ? -readKey() : key;
    }
};

TEST_F(PointerTest, ScriptStepsOfTheMouseAreParsed) {
    const struct {
        const char* text;
        PointerEvent event;
    } cases[] = {
        {"<click 10 20>", {POINTER_CLICK, 10, 20, 0, 0, 0, false, false}},
        {"<CLICK 0 32767>", {POINTER_CLICK, 0, 32767, 0, 0, 0, false, false}},
        {"<wheel 5 6 -3>", {POINTER_WHEEL, 5, 6, 0, 0, -3, false, false}},
        {"<wheel 5 6 100 shift>", {POINTER_WHEEL, 5, 6, 0, 0, 100, true, false}},
        {"<Wheel 5 6 1 SHIFT>", {POINTER_WHEEL, 5, 6, 0, 0, 1, true, false}},
        {"<drag 1 2 3 4>", {POINTER_DRAG, 1, 2, 3, 4, 0, false, true}},
    };
    for (const auto& c : cases) {
        KeyScript script;
        KeyScriptError error{};
        ASSERT_EQ(parseKeyScript(c.text, std::strlen(c.text), false, &script, &error), 0) << c.text << error.message;
        ASSERT_EQ(script.steps.size(), 1u);
        const KeyStep& step = script.steps[0];
        EXPECT_EQ(step.kind, KEY_STEP_POINTER);
        const PointerEvent& e = step.pointer;
        EXPECT_EQ(e.kind, c.event.kind) << c.text;
        EXPECT_EQ(e.x, c.event.x) << c.text;
        EXPECT_EQ(e.y, c.event.y) << c.text;
        EXPECT_EQ(e.x2, c.event.x2) << c.text;
        EXPECT_EQ(e.y2, c.event.y2) << c.text;
        EXPECT_EQ(e.notches, c.event.notches) << c.text;
        EXPECT_EQ(e.shift, c.event.shift) << c.text;
        EXPECT_EQ(e.first, c.event.first) << c.text;
    }
}

TEST_F(PointerTest, MalformedMouseStepsAreRefusedAtTheirBracket) {
    const char* cases[] = {
        "<click>", "<click 10>", "<click 10 20 30>", "<click -1 2>", "<click 32768 2>", "<click  1 2>",
        "<click 1 2 >", "<click 1 x>", "<clickx 1 2>", "<wheel 1 2>", "<wheel 1 2 0>", "<wheel 1 2 101>",
        "<wheel 1 2 -101>", "<wheel 1 2 3 alt>", "<wheel 1 2 3 shift shift>", "<drag 1 2 3>", "<drag 1 2 3 -4>",
    };
    for (const char* text : cases) {
        std::string script = std::string("ab") + text;
        KeyScript keys;
        KeyScriptError error{};
        EXPECT_EQ(parseKeyScript(script.data(), script.size(), false, &keys, &error), -1) << text;
        EXPECT_EQ(error.offset, 2u) << text;
        EXPECT_TRUE(keys.steps.empty());
    }
}

// A mouse step types the extended key SCAN_POINTER in its place among the keys, its event current from then.
TEST_F(PointerTest, AMouseStepTakesItsPlaceAmongTheKeys) {
    ASSERT_EQ(playKeys("A<click 7 8>B<drag 1 2 3 4>"), 0);
    EXPECT_EQ(nextKey(), 'A');
    EXPECT_EQ(nextKey(), -SCAN_POINTER);
    EXPECT_EQ(currentPointerEvent().kind, POINTER_CLICK);
    EXPECT_EQ(currentPointerEvent().x, 7);
    EXPECT_EQ(nextKey(), 'B');
    EXPECT_EQ(currentPointerEvent().kind, POINTER_CLICK);   // the event stays current until the next one
    EXPECT_EQ(nextKey(), -SCAN_POINTER);
    EXPECT_EQ(currentPointerEvent().kind, POINTER_DRAG);
    EXPECT_EQ(currentPointerEvent().y2, 4);
}

// The window's events wait in the keyboard buffer's order; a drag moving on before it was taken is merged
// into the one waiting, and an event that finds the buffer full is dropped with its key.
TEST_F(PointerTest, QueuedEventsKeepTheirOrderAndDragsMerge) {
    queueKey('x');
    queuePointerEvent({POINTER_CLICK, 10, 10, 0, 0, 0, false, false});
    queuePointerEvent({POINTER_DRAG, 10, 10, 20, 20, 0, false, true});
    queuePointerEvent({POINTER_DRAG, 10, 10, 30, 25, 0, false, false});
    queuePointerEvent({POINTER_DRAG, 10, 10, 40, 26, 0, false, false});
    queueKey('y');
    queuePointerEvent({POINTER_DRAG, 10, 10, 50, 27, 0, false, false});   // a key came between: not merged
    EXPECT_EQ(nextKey(), 'x');
    EXPECT_EQ(nextKey(), -SCAN_POINTER);
    EXPECT_EQ(currentPointerEvent().kind, POINTER_CLICK);
    EXPECT_EQ(nextKey(), -SCAN_POINTER);
    EXPECT_EQ(currentPointerEvent().kind, POINTER_DRAG);
    EXPECT_TRUE(currentPointerEvent().first);
    EXPECT_EQ(currentPointerEvent().x2, 40);
    EXPECT_EQ(currentPointerEvent().y2, 26);
    EXPECT_EQ(nextKey(), 'y');
    EXPECT_EQ(nextKey(), -SCAN_POINTER);
    EXPECT_EQ(currentPointerEvent().x2, 50);
    EXPECT_TRUE(keyQueueEmpty());

    for (int i = 0; i < KEY_QUEUE_SIZE; i++) queueKey('a');
    queuePointerEvent({POINTER_WHEEL, 1, 1, 0, 0, 5, false, false});   // the buffer is full
    for (int i = 0; i < KEY_QUEUE_SIZE; i++) EXPECT_EQ(nextKey(), 'a');
    queuePointerEvent({POINTER_WHEEL, 2, 2, 0, 0, -1, false, false});
    EXPECT_EQ(nextKey(), -SCAN_POINTER);
    EXPECT_EQ(currentPointerEvent().notches, -1);   // not the dropped one
}

TEST(PictureToScreen, APointOfThePictureFindsTheScreenPixelShownThere) {
    const WindowRect fit{100, 50, 1280, 960};   // a 640 x 480 screen at twice its size
    const struct {
        int px, py;
        bool inside;
        int sx, sy;
    } cases[] = {
        {100, 50, true, 0, 0},       {101, 51, true, 0, 0},     {102, 52, true, 1, 1},
        {1379, 1009, true, 639, 479}, {1380, 1009, false, 639, 479}, {99, 49, false, 0, 0},
        {-500, 3000, false, 0, 479}, {740, 530, true, 320, 240},
    };
    for (const auto& c : cases) {
        int sx = -1, sy = -1;
        EXPECT_EQ(pictureToScreen(fit, 640, 480, c.px, c.py, &sx, &sy), c.inside) << c.px << "," << c.py;
        EXPECT_EQ(sx, c.sx) << c.px;
        EXPECT_EQ(sy, c.sy) << c.py;
    }
    // 640 x 350 stretched upright to 4:3: every row of the picture's 480 falls on one of the 350.
    const WindowRect ega{0, 0, 640, 480};
    int sx, sy;
    EXPECT_TRUE(pictureToScreen(ega, 640, 350, 0, 479, &sx, &sy));
    EXPECT_EQ(sy, 349);
    EXPECT_FALSE(pictureToScreen(WindowRect{0, 0, 0, 0}, 640, 480, 5, 5, &sx, &sy));
}

}  // namespace
