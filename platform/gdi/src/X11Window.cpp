/*
 * Shows 16-bit pixels in an X11 window and reports the window's exposures and its close request.
 * The constructor opens the display, insists on a 24- or 32-bit default depth, creates and maps
 * the window, and registers for the window manager's delete message; `open` becomes true only if
 * all of that succeeds. `PutPixels565` clips a 565 block to the window, widens it to 32-bit pixels
 * and uploads it with `XPutImage`. `PumpEvents` drains queued events without blocking, turning
 * exposures into `InvalidateRect` and the delete message into a closed window.
 */
#include "gdi/Gdi.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

namespace gdi {

// Serves both as the window's X11 state and as the device context `AcquireDC` hands out, so
// drawing through the HDC lands in this window.
struct CX11Window::Impl : public CDeviceContext {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Atom deleteAtom = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    bool open = false;

    // Clipping example: x=-4, w=32 in a 32-wide window gives sx=4, w=28, x=0, so source columns
    // 4..31 fill window columns 0..27. A block clipped away entirely returns true, because there
    // is nothing to draw rather than a failure.
    bool PutPixels565(int x, int y, int w, int h, const uint16_t* src, int srcPitchBytes) override {
        if (!open) return false;
        // Clip to the window so the image never addresses outside it.
        int sx = 0, sy = 0;
        if (x < 0) { sx = -x; w += x; x = 0; }
        if (y < 0) { sy = -y; h += y; y = 0; }
        if (x + w > width) w = width - x;
        if (y + h > height) h = height - y;
        if (w <= 0 || h <= 0) return true;
        auto* data = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(w) * h * 4));
        if (!data) return false;
        for (int j = 0; j < h; ++j) {
            // Rows are stepped by the byte pitch, not by w, so the source may be wider than the
            // clipped block.
            const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(src) + static_cast<ptrdiff_t>(j + sy) * srcPitchBytes);
            for (int i = 0; i < w; ++i) {
                uint16_t p = row[i + sx];
                uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
                // Replicating each channel's top bits fills the low bits, so full scale stays full
                // scale: r=31 gives (31<<3)|(31>>2) = 248|7 = 255, g=63 gives 252|3 = 255, and 0
                // stays 0.
                data[static_cast<size_t>(j) * w + i] = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
            }
        }
        // Xlib wraps `data` without copying it. Depth is 24 or 32 here, because `open` is only set
        // after the constructor's depth check.
        XImage* img = XCreateImage(display, DefaultVisual(display, DefaultScreen(display)), static_cast<unsigned>(depth), ZPixmap, 0,
                                   reinterpret_cast<char*>(data), static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
        // If no image is made, the buffer still belongs to this code and must be freed here.
        if (!img) {
            std::free(data);
            return false;
        }
        XPutImage(display, window, gc, img, 0, 0, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
        XDestroyImage(img);  // frees data
        // Sends the request now instead of waiting for the next event pump.
        XFlush(display);
        return true;
    }
};

// Sizes are stored even when opening fails; every early return leaves `open` false, so later
// drawing and pumping refuse.
CX11Window::CX11Window(const char* title, int width, int height, const char* displayName)
    : m_impl(new Impl()), m_width(width), m_height(height) {
    Impl& im = *m_impl;
    im.width = width;
    im.height = height;
    if (width <= 0 || height <= 0) return;
    im.display = XOpenDisplay(displayName);
    if (!im.display) return;
    int screen = DefaultScreen(im.display);
    im.depth = DefaultDepth(im.display, screen);
    // Only these depths take the 32-bit pixels `PutPixels565` builds.
    if (im.depth != 24 && im.depth != 32) return;
    im.window = XCreateSimpleWindow(im.display, RootWindow(im.display, screen), 0, 0, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, BlackPixel(im.display, screen), BlackPixel(im.display, screen));
    XStoreName(im.display, im.window, title ? title : "");
    XSelectInput(im.display, im.window, ExposureMask | StructureNotifyMask);
    // With this protocol set, closing the window arrives as a `ClientMessage` that `PumpEvents`
    // handles.
    im.deleteAtom = XInternAtom(im.display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(im.display, im.window, &im.deleteAtom, 1);
    im.gc = XCreateGC(im.display, im.window, 0, nullptr);
    XMapWindow(im.display, im.window);
    XFlush(im.display);
    im.open = true;
}

// Each handle is checked, so a constructor that stopped partway is torn down correctly.
CX11Window::~CX11Window() {
    if (m_impl->display) {
        if (m_impl->gc) XFreeGC(m_impl->display, m_impl->gc);
        if (m_impl->window) XDestroyWindow(m_impl->display, m_impl->window);
        XCloseDisplay(m_impl->display);
    }
    delete m_impl;
}

bool CX11Window::IsOpen() const { return m_impl->open; }

// The DC is the window's own `Impl`, which lives as long as the window, so returning it needs no
// work.
HDC CX11Window::AcquireDC() { return m_impl; }

void CX11Window::ReturnDC(HDC) {}

bool CX11Window::PumpEvents() {
    Impl& im = *m_impl;
    // Once closed, events are no longer read and the result stays false.
    if (!im.open) return false;
    while (XPending(im.display) > 0) {
        XEvent ev;
        XNextEvent(im.display, &ev);
        if (ev.type == Expose) {
            // X gives the exposed area as origin plus size; `RECT` wants right and bottom edges.
            InvalidateRect(RECT{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width, ev.xexpose.y + ev.xexpose.height});
        } else if (ev.type == ClientMessage && static_cast<Atom>(ev.xclient.data.l[0]) == im.deleteAtom) {
            im.open = false;
        }
    }
    return im.open;
}

}  // namespace gdi
