#pragma once
// Key presses into a program's window on an X display, sent the way the server hands a
// keyboard's events to the focused window (XSendEvent: the display system reads them as key
// events), the window's close button, and the window's picture as the server shows it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/render/device/picture_check.h"

namespace app_test {

class XKeyboard {
public:
    XKeyboard() = default;
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;
    ~XKeyboard() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }

    bool Open(const std::string& name) {
        // Xlib's own handler ends the whole test process on any error, and the program's
        // windows come and go under the test (a window destroyed between listing the tree and
        // asking for its attributes is a BadWindow): the failing call returns its failure instead.
        XSetErrorHandler(&IgnoreError);
        display_ = XOpenDisplay(name.c_str());
        return display_ != nullptr;
    }

    // Looks for the viewable top-level window the process put its id on until the deadline;
    // false when none came.
    bool FindWindowOf(pid_t pid, std::chrono::steady_clock::time_point deadline) {
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
        while (std::chrono::steady_clock::now() < deadline) {
            window_ = FindBelow(DefaultRootWindow(display_), pidAtom, static_cast<unsigned long>(pid));
            if (window_ != 0) {
                // Nothing manages the windows of a bare server: the window takes the focus itself.
                XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
                XSync(display_, False);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    void Press(KeySym key) { SendKey(key, KeyPress, KeyPressMask); }
    void Release(KeySym key) { SendKey(key, KeyRelease, KeyReleaseMask); }

    // The window manager's close request, as the title bar's close button sends it.
    void Close() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window_, False, NoEventMask, &event);
        XSync(display_, False);
    }

    // The window's picture as the screen shows it now, RGBA; false when it cannot be read.
    bool ReadPicture(picture_test::Image* image) {
        XWindowAttributes attributes{};
        if (window_ == 0 || XGetWindowAttributes(display_, window_, &attributes) == 0) return false;
        XImage* shown = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (shown == nullptr) return false;
        image->width = static_cast<uint32_t>(attributes.width);
        image->height = static_cast<uint32_t>(attributes.height);
        image->texels.assign(static_cast<size_t>(image->width) * image->height * 4, 0xFF);
        for (uint32_t y = 0; y < image->height; ++y) {
            for (uint32_t x = 0; x < image->width; ++x) {
                const unsigned long pixel = XGetPixel(shown, static_cast<int>(x), static_cast<int>(y));
                uint8_t* texel = &image->texels[(static_cast<size_t>(y) * image->width + x) * 4];
                texel[0] = Channel(pixel, shown->red_mask);
                texel[1] = Channel(pixel, shown->green_mask);
                texel[2] = Channel(pixel, shown->blue_mask);
            }
        }
        XDestroyImage(shown);
        return true;
    }

private:
    static int IgnoreError(Display*, XErrorEvent*) { return 0; }

    // An 8-bit channel of a pixel by its mask.
    static uint8_t Channel(unsigned long pixel, unsigned long mask) {
        if (mask == 0) return 0;
        unsigned long value = pixel & mask;
        while ((mask & 1u) == 0) {
            mask >>= 1;
            value >>= 1;
        }
        return static_cast<uint8_t>(value * 255u / mask);
    }

    Window FindBelow(Window parent, Atom pidAtom, unsigned long pid) {
        Window root = 0;
        Window up = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, parent, &root, &up, &children, &count) == 0) return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            if (IsViewableWindowOf(children[i], pidAtom, pid)) found = children[i];
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    bool IsViewableWindowOf(Window window, Atom pidAtom, unsigned long pid) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, window, &attributes) == 0 || attributes.map_state != IsViewable) return false;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status =
            XGetWindowProperty(display_, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data);
        const bool match = status == Success && data != nullptr && format == 32 && items == 1 &&
                           *reinterpret_cast<unsigned long*>(data) == pid;
        if (data != nullptr) XFree(data);
        return match;
    }

    void SendKey(KeySym key, int type, long mask) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display_;
        event.xkey.window = window_;
        event.xkey.root = DefaultRootWindow(display_);
        event.xkey.subwindow = 0;
        event.xkey.time = CurrentTime;
        event.xkey.x = 1;
        event.xkey.y = 1;
        event.xkey.x_root = 1;
        event.xkey.y_root = 1;
        event.xkey.same_screen = True;
        event.xkey.keycode = XKeysymToKeycode(display_, key);
        event.xkey.state = 0;
        XSendEvent(display_, window_, True, mask, &event);
        XSync(display_, False);
    }

    Display* display_ = nullptr;
    Window window_ = 0;
};

}  // namespace app_test
