// The browser's turns: the program gives the page's event loop its turn here, and counts the time it spends
// away, so that its own processor time can be told apart from the browser's.
#pragma once

// Gives the browser its turn for ms milliseconds (0: just its turn), or until a key is typed.
void restInPage(double ms);

// Milliseconds of the page's clock since it was opened (performance.now()).
double pageNow();

// Seconds spent in restInPage so far.
double secondsRested();
