// The source notice's field in the readout band, in the small style of the clock and right under it.
#include "display/sourcenotice.h"

#include <cstring>

#include "display/readoutarea.h"

SourceNotice sourceNotice;

static void drawNotice() {
    TextField& field = sourceNotice.field;
    field.color = readoutColors.textColor;
    field.bgColor = readoutColors.textBackground;
    drawTextField(ReadoutArea, field);
}

void showSourceNotice(const char* text) {
    if (std::strncmp(text, sourceNotice.text, SOURCE_NOTICE_SIZE - 1) == 0) return;
    const size_t n = strnlen(text, SOURCE_NOTICE_SIZE - 1);
    std::memcpy(sourceNotice.text, text, n);
    sourceNotice.text[n] = '\0';
    drawNotice();
}

void redrawSourceNotice() {
    sourceNotice.field.prevWidth = 0;   // the band was cleared under it
    if (sourceNotice.text[0] != '\0') drawNotice();
}
