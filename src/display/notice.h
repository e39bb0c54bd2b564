// Brief messages on the footer line: where a screenshot or an exported sweep went, shown for two seconds of
// program time in place of the footer, which then comes back.
#pragma once

#include <cstdint>

#include "platform/notices.h"

constexpr uint64_t NOTICE_SHOWN_MS = 2000;

// The notice shown on the footer line, if any.
struct FooterNotice {
    char text[NOTICE_SIZE] = {};
    bool shown = false;             // the footer field shows text until shownUntilMs of program time
    uint64_t shownUntilMs = 0;
};

extern FooterNotice footerNotice;

// Shows text on the footer line (cut to the notice's size) from now for NOTICE_SHOWN_MS.
void showNotice(const char* text);

// Once a loop pass: shows a notice the platform left (a screenshot taken by a window key), and puts the
// footer back when a notice's time is up.
void serviceNotice();
