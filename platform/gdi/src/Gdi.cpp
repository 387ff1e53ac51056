/*
 * Implements the memory side of the GDI layer: RGB565 DIB sections, memory device contexts whose
 * settings are swapped in and out, and SetDIBitsToDevice, which clips a top-down block and hands
 * it to a device context's PutPixels565. Windows combine invalidated areas into one paint
 * rectangle that BeginPaint takes. The in-memory window logs each presented block and counts the
 * contexts it has handed out. Time and debug output go through globals that tests can replace or
 * read.
 */
#include "gdi/Gdi.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace gdi {

// ---- DIB sections and memory device contexts ----

CDibSection::CDibSection(int width, int height, bool topDown)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pitch(((m_width * 2) + 3) & ~3), m_topDown(topDown),
      m_pixels(static_cast<size_t>(m_pitch / 2) * m_height + 2, 0) {}

// Bottom-up storage puts picture row 0 last: with height 4, y 0 maps to stored row 3. Rows step by
// half the 4-byte-padded pitch, so width 3 gives pitch 8, which is 4 pixels.
uint16_t* CDibSection::Row(int y) {
    int stored = m_topDown ? y : m_height - 1 - y;
    return m_pixels.data() + static_cast<size_t>(stored) * (m_pitch / 2);
}

// Each pixel is clipped to the bitmap on its own; the only failure is when no bitmap is selected.
bool CMemoryDC::PutPixels565(int x, int y, int w, int h, const uint16_t* src, int srcPitchBytes) {
    if (!bitmap) return false;
    for (int j = 0; j < h; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= bitmap->Height()) continue;
        const uint16_t* s = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(src) + static_cast<ptrdiff_t>(j) * srcPitchBytes);
        uint16_t* d = bitmap->Row(ty);
        for (int i = 0; i < w; ++i) {
            int tx = x + i;
            if (tx >= 0 && tx < bitmap->Width()) d[tx] = s[i];
        }
    }
    return true;
}

// The reference context is ignored; every memory context starts with no bitmap and no font.
HDC CreateCompatibleDC(HDC) { return new CMemoryDC(); }

bool DeleteDC(HDC dc) {
    delete dc;
    return dc != nullptr;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, uint32_t, void** bits, void*, uint32_t) {
    if (!info || info->bmiHeader.biBitCount != 16 || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0)
        return nullptr;
    // Any compression other than BI_BITFIELDS is accepted without checking masks.
    if (info->bmiHeader.biCompression == BI_BITFIELDS &&
        (info->bmiColors[0] != 0xF800 || info->bmiColors[1] != 0x07E0 || info->bmiColors[2] != 0x001F))
        return nullptr;  // only RGB565 is drawn here
    int h = info->bmiHeader.biHeight;
    if (h < -32768 || h > 32768 || info->bmiHeader.biWidth > 32768) return nullptr;
    // A negative height means top-down rows, and its absolute value is the real height.
    auto* dib = new CDibSection(info->bmiHeader.biWidth, h < 0 ? -h : h, h < 0);
    if (bits) *bits = dib->Bits();
    return dib;
}

bool DeleteObject(HBITMAP bitmap) {
    delete bitmap;
    return bitmap != nullptr;
}

namespace {

// Replaces one setting of a memory device context and returns the old one;
// any other context keeps nothing and gives `none`.
template <typename T>
T Exchange(HDC dc, T CMemoryDC::*field, T value, T none) {
  // Pointer-to-member lets one routine serve bitmap, font and both colours.
  auto* mem = dynamic_cast<CMemoryDC*>(dc);
  if (!mem) return none;
  T old = mem->*field;
  mem->*field = value;
  return old;
}

}  // namespace

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) { return Exchange(dc, &CMemoryDC::bitmap, bitmap, HBITMAP{}); }

HFONT SelectObject(HDC dc, HFONT font) { return Exchange(dc, &CMemoryDC::font, font, HFONT{}); }

uint32_t SetTextColor(HDC dc, uint32_t colour) { return Exchange(dc, &CMemoryDC::textColour, colour, 0u); }

uint32_t SetBkColor(HDC dc, uint32_t colour) { return Exchange(dc, &CMemoryDC::backColour, colour, 0u); }

int SetDIBitsToDevice(HDC dc, int x, int y, uint32_t w, uint32_t h, int xSrc, int ySrc, uint32_t startScan,
                      uint32_t lines, const void* bits, const BITMAPINFO* info, uint32_t) {
    if (!dc || !bits || !info) return 0;
    const BITMAPINFOHEADER& hd = info->bmiHeader;
    if (hd.biBitCount != 16 || hd.biWidth <= 0) return 0;
    if (hd.biCompression == BI_BITFIELDS &&
        (info->bmiColors[0] != 0xF800 || info->bmiColors[1] != 0x07E0 || info->bmiColors[2] != 0x001F))
        return 0;
    if (hd.biHeight >= 0 || startScan != 0) return 0;  // only top-down blocks are presented here
    int64_t pitch = ((static_cast<int64_t>(hd.biWidth) * 2) + 3) & ~int64_t{3};
    int64_t rows = std::min<int64_t>(lines, -static_cast<int64_t>(hd.biHeight));
    // Clip the source rectangle to the block.
    int64_t sx = xSrc, sy = ySrc, cw = w, ch = h, dx = x, dy = y;
    // A negative source origin moves the destination by the same amount: xSrc -2, w 5, x 0 gives
    // sx 0, cw 3, dx 2.
    if (sx < 0) { cw += sx; dx -= sx; sx = 0; }
    if (sy < 0) { ch += sy; dy -= sy; sy = 0; }
    cw = std::min<int64_t>(cw, hd.biWidth - sx);
    ch = std::min<int64_t>(ch, rows - sy);
    // A fully clipped copy still reports every requested line as copied; only a failing target
    // gives 0.
    if (cw <= 0 || ch <= 0) return static_cast<int>(lines);
    const auto* first = static_cast<const uint8_t*>(bits) + sy * pitch + sx * 2;
    if (!dc->PutPixels565(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(cw), static_cast<int>(ch),
                          reinterpret_cast<const uint16_t*>(first), static_cast<int>(pitch)))
        return 0;
    return static_cast<int>(lines);
}

// ---- windows ----

void CWindow::InvalidateRect(const RECT& r) {
    // An empty rectangle is ignored. Otherwise the paint area grows to the bounding box:
    // {0,0,10,10} then {20,5,30,15} gives {0,0,30,15}.
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (m_paint.left >= m_paint.right || m_paint.top >= m_paint.bottom) {
        m_paint = r;
        return;
    }
    m_paint.left = std::min(m_paint.left, r.left);
    m_paint.top = std::min(m_paint.top, r.top);
    m_paint.right = std::max(m_paint.right, r.right);
    m_paint.bottom = std::max(m_paint.bottom, r.bottom);
}

RECT CWindow::TakePaintRect() {
    RECT r = m_paint;
    m_paint = RECT{0, 0, 0, 0};
    return r;
}

class CMemoryWindow::Dc : public CDeviceContext {
public:
    explicit Dc(CMemoryWindow* w) : m_window(w) {}
    bool PutPixels565(int x, int y, int w, int h, const uint16_t* src, int srcPitchBytes) override {
        if (m_window->m_failing) return false;
        CMemoryWindow& win = *m_window;
        // The block is logged as requested, before clipping, so off-window parts still appear in
        // Presented. A failing window logs nothing.
        win.m_presented.push_back(RECT{x, y, x + w, y + h});
        for (int j = 0; j < h; ++j) {
            int ty = y + j;
            if (ty < 0 || ty >= win.m_height) continue;
            const auto* s = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(src) + static_cast<ptrdiff_t>(j) * srcPitchBytes);
            for (int i = 0; i < w; ++i) {
                int tx = x + i;
                if (tx >= 0 && tx < win.m_width) win.m_pixels[static_cast<size_t>(ty) * win.m_width + tx] = s[i];
            }
        }
        return true;
    }

private:
    CMemoryWindow* m_window;
};

CMemoryWindow::CMemoryWindow(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height, 0), m_dc(new Dc(this)) {}

CMemoryWindow::~CMemoryWindow() { delete m_dc; }

HDC CMemoryWindow::AcquireDC() {
    ++m_open;
    return m_dc;
}

void CMemoryWindow::ReturnDC(HDC dc) {
    // Only this window's own context, and only while the count is above zero, lowers the count, so
    // a stray return cannot make OpenDCs negative.
    if (dc == m_dc && m_open > 0) --m_open;
}

HDC GetDC(HWND window) { return window ? window->AcquireDC() : nullptr; }

int ReleaseDC(HWND window, HDC dc) {
    if (!window || !dc) return 0;
    window->ReturnDC(dc);
    return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!window || !paint) return nullptr;
    // Taking the rectangle clears it, so the next BeginPaint sees only what was invalidated after
    // this one.
    paint->rcPaint = window->TakePaintRect();
    paint->hdc = window->AcquireDC();
    return paint->hdc;
}

bool EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!window || !paint) return false;
    window->ReturnDC(paint->hdc);
    return true;
}

// ---- time ----

namespace {
std::function<uint32_t()> g_tick;
std::function<void(uint32_t)> g_sleep;
std::mutex g_debugMutex;
std::vector<std::string> g_debug;
}  // namespace

uint32_t GetTickCount() {
    if (g_tick) return g_tick();
    // The millisecond count is cut to 32 bits, so it wraps after 2^32 ms, as the Windows call
    // does.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

void Sleep(uint32_t milliseconds) {
    if (g_sleep) {
        g_sleep(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetClockForTests(std::function<uint32_t()> tick, std::function<void(uint32_t)> sleep) {
    g_tick = std::move(tick);
    g_sleep = std::move(sleep);
}

void OutputDebugStringA(const char* text) {
    if (!text) return;
    // The environment is checked on every call, so the variable can be set while the program runs.
    if (std::getenv("GDI_DEBUG_OUTPUT")) std::fputs(text, stderr);
    std::lock_guard<std::mutex> lock(g_debugMutex);
    // The buffer holds at most 1000 entries; later text is still written to stderr but not kept.
    if (g_debug.size() < 1000) g_debug.emplace_back(text);
}

std::vector<std::string> TakeDebugOutput() {
    std::lock_guard<std::mutex> lock(g_debugMutex);
    std::vector<std::string> out;
    // Swapping hands back everything gathered so far and leaves the buffer empty.
    out.swap(g_debug);
    return out;
}

}  // namespace gdi
