// The browser's turns, through Asyncify: the program's stack is put aside while the page's event loop runs.
#include "platform/web/pageturns.h"

#include <emscripten.h>

namespace {

EM_ASYNC_JS(void, pageRest, (double ms), { await Module.page.rest(ms); });
EM_JS(double, pageClock, (), { return performance.now(); });

double restedMs;

}  // namespace

void restInPage(double ms) {
    double start = pageClock();
    pageRest(ms);
    restedMs += pageClock() - start;
}

double pageNow() {
    return pageClock();
}

double secondsRested() {
    return restedMs / 1000;
}
