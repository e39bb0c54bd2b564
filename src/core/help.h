// The key help on screen (F1), shown until any key.
#pragma once

// Shows the help page of the model in use until a key (or a mouse event) comes, which closes it and does
// nothing else, then puts the screen back as it was. Acquisition waits meanwhile, as it does under the setup
// menu; the time the page stood is not paid out afterwards as a burst of samples.
void showKeyHelp();
