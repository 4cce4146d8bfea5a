// Asks something of another client's X11 window, as a window manager or a misbehaving tool does
// (DISPLAY is used; the window id is decimal or 0x hex):
//   window_request close WINDOW_ID    a WM_DELETE_WINDOW message through WM_PROTOCOLS
//   window_request destroy WINDOW_ID  destroys it: the owner finds out when its next request
//                                     on the window fails
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool SendClose(Display* display, Window id) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    return XSendEvent(display, id, False, NoEventMask, &e) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool destroy = argc == 3 && std::strcmp(argv[1], "destroy") == 0;
    if (!close && !destroy) {
        std::fprintf(stderr, "usage: window_request close|destroy WINDOW_ID\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long id = std::strtoul(argv[2], &end, 0);
    if (!end || *end || id == 0) {
        std::fprintf(stderr, "window_request: not a window id: %s\n", argv[2]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_request: cannot open the display\n");
        return 1;
    }
    bool sent = true;
    if (close)
        sent = SendClose(display, id);
    else
        XDestroyWindow(display, id);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
