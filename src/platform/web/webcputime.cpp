// Processor and wall time in a page: a browser tells no process's processor time, so the program's own is its
// running time less the time it gave the browser.
#include "platform/cputime.h"

#include "platform/web/pageturns.h"

double processCpuSeconds() {
    return pageNow() / 1000 - secondsRested();
}

double wallSeconds() {
    return pageNow() / 1000;
}
