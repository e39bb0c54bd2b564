// The source notice's field in the readout band, in the small style of the clock and right under it.
#include "display/sourcenotice.h"

#include <cstring>

#include "display/readoutarea.h"
#include "display/text.h"

namespace {

constexpr int16_t NOTICE_COLUMN = 85;   // the clock's first column
constexpr int16_t NOTICE_ROW = 1;       // the row under it
constexpr int16_t NOTICE_STYLE = 2;

char noticeText[SOURCE_NOTICE_SIZE] = "";
TextField notice = {NOTICE_COLUMN, NOTICE_ROW, 0, noticeText, 0, 0, 0, NOTICE_STYLE};

void drawNotice() {
    notice.color = textColor;
    notice.bgColor = textBackground;
    drawTextField(ReadoutArea, notice);
}

}  // namespace

void showSourceNotice(const char* text) {
    if (std::strncmp(text, noticeText, SOURCE_NOTICE_SIZE - 1) == 0) return;
    const size_t n = strnlen(text, SOURCE_NOTICE_SIZE - 1);
    std::memcpy(noticeText, text, n);
    noticeText[n] = '\0';
    drawNotice();
}

void redrawSourceNotice() {
    notice.prevWidth = 0;   // the band was cleared under it
    if (noticeText[0] != '\0') drawNotice();
}

const char* sourceNoticeShown() {
    return noticeText;
}
