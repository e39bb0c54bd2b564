// The notice on the footer line: the footer field points at the notice's text while it is shown.
#include "display/notice.h"

#include <cstdio>

#include "display/readouts.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "state/state.h"

FooterNotice footerNotice;

namespace {

void drawFooterField() {
    drawTextField(ReadoutArea, readoutBand.values[READOUT_FOOTER]);
}

}  // namespace

void showNotice(const char* text) {
    std::snprintf(footerNotice.text, sizeof footerNotice.text, "%s", text);
    readoutBand.values[READOUT_FOOTER].text = footerNotice.text;
    drawFooterField();
    footerNotice.shown = true;
    footerNotice.shownUntilMs = programTimeMs() + NOTICE_SHOWN_MS;
}

void serviceNotice() {
    char text[NOTICE_SIZE];
    if (takeNotice(text, sizeof text)) showNotice(text);
    if (!footerNotice.shown || programTimeMs() < footerNotice.shownUntilMs) return;
    footerNotice.shown = false;
    readoutBand.values[READOUT_FOOTER].text = state.footer;
    drawFooterField();
}
