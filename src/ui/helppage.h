// The key help page (F1): every key of the model in use and what it does, and the mouse, drawn over the
// whole screen in the instrument's own fonts and colours; the screen it covered comes back exactly.
#pragma once

// Shows the help page of the model in use until a key (or a mouse event) comes, which closes it and does
// nothing else, then puts the screen and its drawing state back as they were. Acquisition waits meanwhile, as it
// does under the setup menu; the time the page stood is not paid out afterwards as a burst of samples. Gives up
// at once when the run is asked to end.
void showKeyHelp();
