// The screen watches: a watch covers what its drawing drew, holds while nothing else is drawn there, and ends with
// any drawing that touches it, with the whole screen drawn again, and while a drawing put off over it waits.
#include <functional>

#include "graphicstest.h"

namespace {

class GraphicsWatchTest : public GraphicsTest {
protected:
    void SetUp() override { ASSERT_EQ(openAdapter("vga"), GR_OK); }
};

void drawWatched(ScreenWatch* watch) {
    setViewport(0, 0, 639, 479, 1);
    beginScreenWatch(watch);
    fillBar(100, 100, 139, 109);
    drawLine(120, 95, 150, 95);
    endScreenWatch(watch);
}

void drawNothing() {}

TEST_F(GraphicsWatchTest, AWatchCoversWhatItsDrawingDrew) {
    ScreenWatch watch;
    drawWatched(&watch);
    EXPECT_EQ(watch.left, 100);
    EXPECT_EQ(watch.top, 95);
    EXPECT_EQ(watch.right, 150);
    EXPECT_EQ(watch.bottom, 109);
    EXPECT_TRUE(screenWatchHolds(&watch));
}

TEST_F(GraphicsWatchTest, ADrawingTouchingTheRectangleEndsTheWatch) {
    const struct {
        const char* name;
        std::function<void()> draw;
        bool holds;
    } cases[] = {
        {"nothing drawn", [] {}, true},
        {"a bar beside it", [] { fillBar(151, 95, 200, 109); }, true},
        {"a bar below it", [] { fillBar(100, 110, 150, 120); }, true},
        {"a bar on its corner", [] { fillBar(150, 109, 160, 119); }, false},
        {"a pixel inside", [] { putPixel(130, 96, 0); }, false},
        {"a line across", [] { drawLine(0, 0, 639, 479); }, false},
        {"text over it", [] { drawText(90, 98, "ab"); }, false},
        {"a line clipped away before it", [] { setViewport(0, 0, 50, 50, 1); drawLine(0, 100, 600, 100); }, true},
        {"a viewport cleared around it", [] { setViewport(90, 90, 200, 200, 1); clearViewport(); }, false},
        {"the screen put back", [] { keepGraphicsScreen(); restoreGraphicsScreen(); }, false},
        {"the graphics opened again", [] { openGraphics(); }, false},
        {"a drawing put off over it", [] { putOffDrawing(140, 105, 145, 108, drawNothing); }, false},
        {"a drawing put off elsewhere", [] { putOffDrawing(300, 300, 310, 310, drawNothing); }, true},
    };
    for (const auto& c : cases) {
        ScreenWatch watch;
        drawWatched(&watch);
        c.draw();
        EXPECT_EQ(screenWatchHolds(&watch), c.holds) << c.name;
        dropPutOffDrawing();
    }
}

// Nothing drawn later could end the watch of a drawing that drew nothing, so it takes no place and never holds.
TEST_F(GraphicsWatchTest, ADrawingClippedAwayIsNotWatched) {
    ScreenWatch watch;
    setViewport(0, 0, 50, 50, 1);
    beginScreenWatch(&watch);
    fillBar(100, 100, 120, 120);
    endScreenWatch(&watch);
    EXPECT_FALSE(screenWatchHolds(&watch));
    EXPECT_EQ(watch.place, -1);
}

TEST_F(GraphicsWatchTest, OnlySoManyWatchesHoldAtOnceAndAnEndedOneMakesRoom) {
    ScreenWatch watches[SCREEN_WATCH_COUNT + 1];
    for (int i = 0; i <= SCREEN_WATCH_COUNT; i++) {
        beginScreenWatch(&watches[i]);
        putPixel(i * 10, 0, 1);
        endScreenWatch(&watches[i]);
    }
    for (int i = 0; i < SCREEN_WATCH_COUNT; i++) EXPECT_TRUE(screenWatchHolds(&watches[i])) << i;
    EXPECT_FALSE(screenWatchHolds(&watches[SCREEN_WATCH_COUNT]));
    putPixel(30, 0, 2);
    EXPECT_FALSE(screenWatchHolds(&watches[3]));
    beginScreenWatch(&watches[SCREEN_WATCH_COUNT]);
    putPixel(400, 0, 1);
    endScreenWatch(&watches[SCREEN_WATCH_COUNT]);
    EXPECT_TRUE(screenWatchHolds(&watches[SCREEN_WATCH_COUNT]));
    // Watching again gives up the watch's old place first.
    for (int i = 0; i < 3; i++) {
        beginScreenWatch(&watches[0]);
        putPixel(0, 0, 3);
        endScreenWatch(&watches[0]);
    }
    EXPECT_TRUE(screenWatchHolds(&watches[0]));
}

}  // namespace
