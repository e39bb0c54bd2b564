/* Preloaded into the program by quit_xvfb.sh: holds back every request the program writes on its second X
 * display connection until that connection is closed, so that whatever is sent there reaches the server only
 * after the window is gone, which is the latest a busy server may take it. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>

static Display* first;
static Display* held;

Display* XOpenDisplay(const char* name) {
    Display* (*open)(const char*) = (Display * (*)(const char*)) dlsym(RTLD_NEXT, "XOpenDisplay");
    Display* display = open(name);
    if (display != NULL && first == NULL) {
        first = display;
    } else if (display != NULL && held == NULL) {
        held = display;
        fprintf(stderr, "xhold: holding back the second display connection\n");
    }
    return display;
}

int XFlush(Display* display) {
    int (*flush)(Display*) = (int (*)(Display*))dlsym(RTLD_NEXT, "XFlush");
    return display != NULL && display == held ? 1 : flush(display);
}
