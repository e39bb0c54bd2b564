// The kept copy of the screen and its drawing state, for a page shown over the screen and taken away again.
#include <cstring>

#include "platform/graphicsdevice.h"

static GraphicsDevice kept;

void keepGraphicsScreen() {
    runPutOffDrawing();
    std::memcpy(&kept, &graphics, sizeof kept);
}

void restoreGraphicsScreen() {
    runPutOffDrawing();
    // The picture counts on from where it is, so the presenter sees the change back.
    const uint64_t generation = graphics.generation;
    const bool open = graphics.open;
    std::memcpy(&graphics, &kept, sizeof graphics);
    graphics.generation = generation;
    graphics.open = open;
    noteDrawn(0, 0, graphics.width - 1, graphics.height - 1);
}
