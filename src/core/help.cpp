// The key help: the page shown, any key taken, the screen and the sample clock put back.
#include "core/help.h"

#include "acquisition/device.h"
#include "display/helppage.h"
#include "platform/keyboard.h"

void showKeyHelp() {
    openHelpPage();
    if (readKey() == 0) readKey();   // an extended key (or a mouse event) brings its scan code too
    closeHelpPage();
    deviceResyncClock();
}
