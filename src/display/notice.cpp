// The notice on the footer line: the footer field points at the notice's text while it is shown.
#include "display/notice.h"

#include <cstdio>

#include "core/state.h"
#include "display/readouts.h"
#include "platform/clock.h"
#include "platform/notices.h"

namespace {

constexpr int FOOTER_FIELD = 11;

char noticeText[NOTICE_SIZE];
bool shown = false;
uint64_t shownUntilMs = 0;

void drawFooterField() {
    drawTextField(ReadoutArea, readoutValues[FOOTER_FIELD]);
}

}  // namespace

void showNotice(const char* text) {
    std::snprintf(noticeText, sizeof noticeText, "%s", text);
    readoutValues[FOOTER_FIELD].text = noticeText;
    drawFooterField();
    shown = true;
    shownUntilMs = programTimeMs() + NOTICE_SHOWN_MS;
}

void serviceNotice() {
    char text[NOTICE_SIZE];
    if (takeNotice(text, sizeof text)) showNotice(text);
    if (!shown || programTimeMs() < shownUntilMs) return;
    shown = false;
    readoutValues[FOOTER_FIELD].text = state.footer;
    drawFooterField();
}
