// The small part of the Windows GDI, user and kernel services that the canvas library draws with,
// over FreeType/fontconfig (text), plain memory (device contexts) and X11 (a real window).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gdi {

struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct POINT {
    int32_t x;
    int32_t y;
};

struct SIZE {
    int32_t cx;
    int32_t cy;
};

struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

// With BI_BITFIELDS the three colour masks follow the header.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    uint32_t bmiColors[3];
};

struct TEXTMETRICA {
    int32_t tmHeight;
    int32_t tmAscent;
    int32_t tmDescent;
    int32_t tmAveCharWidth;
    int32_t tmMaxCharWidth;
};

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t DIB_RGB_COLORS = 0;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uintptr_t SIZE_MINIMIZED = 1;

class CDeviceContext;
class CFont;
class CDibSection;
class CWindow;
using HDC = CDeviceContext*;
using HFONT = CFont*;
using HBITMAP = CDibSection*;
using HWND = CWindow*;

struct PAINTSTRUCT {
    HDC hdc;
    RECT rcPaint;
};

// Something RGB565 pixels can be copied to.
class CDeviceContext {
public:
    virtual ~CDeviceContext() = default;
    // Receives a block already clipped to the source; the target clips to itself.
    virtual bool PutPixels565(int x, int y, int w, int h, const uint16_t* src, int srcPitchBytes) = 0;
};

// A 16-bit RGB565 DIB section (masks 0xF800, 0x07E0, 0x001F).
class CDibSection {
public:
    CDibSection(int width, int height, bool topDown);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int PitchBytes() const { return m_pitch; }
    uint16_t* Bits() { return m_pixels.data(); }
    // Row as seen from the top of the picture, whichever way the rows are stored.
    uint16_t* Row(int y);

private:
    int m_width;
    int m_height;
    int m_pitch;
    bool m_topDown;
    std::vector<uint16_t> m_pixels;
};

// A memory device context: renders text into the DIB section selected into it.
class CMemoryDC : public CDeviceContext {
public:
    bool PutPixels565(int x, int y, int w, int h, const uint16_t* src, int srcPitchBytes) override;
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
    uint32_t textColour = 0xFFFFFF;
    uint32_t backColour = 0;
};

// A window as the presenter sees it: device contexts for frames and for painting.
class CWindow {
public:
    virtual ~CWindow() = default;
    virtual HDC AcquireDC() = 0;
    virtual void ReturnDC(HDC dc) = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    // The area a paint message is to repaint; empty when nothing asked for it.
    void InvalidateRect(const RECT& r);
    RECT TakePaintRect();

private:
    RECT m_paint{0, 0, 0, 0};
};

// In-memory window for tests: keeps the client area's pixels and a log of every block presented.
class CMemoryWindow : public CWindow {
public:
    CMemoryWindow(int width, int height);
    ~CMemoryWindow() override;
    HDC AcquireDC() override;
    void ReturnDC(HDC dc) override;
    int ClientWidth() const override { return m_width; }
    int ClientHeight() const override { return m_height; }

    uint16_t Pixel(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    const std::vector<RECT>& Presented() const { return m_presented; }
    void ClearLog() { m_presented.clear(); }
    int OpenDCs() const { return m_open; }
    // Makes the next copies fail, as a lost device would.
    void SetFailing(bool failing) { m_failing = failing; }

private:
    class Dc;
    friend class Dc;
    int m_width;
    int m_height;
    int m_open = 0;
    bool m_failing = false;
    std::vector<uint16_t> m_pixels;
    std::vector<RECT> m_presented;
    Dc* m_dc;
};

// A real X11 window that frames are put into with XPutImage.
class CX11Window : public CWindow {
public:
    // Null display name: $DISPLAY. Check IsOpen afterwards.
    CX11Window(const char* title, int width, int height, const char* displayName = nullptr);
    ~CX11Window() override;
    bool IsOpen() const;
    HDC AcquireDC() override;
    void ReturnDC(HDC dc) override;
    int ClientWidth() const override { return m_width; }
    int ClientHeight() const override { return m_height; }
    // Handles pending events; an expose marks the area for the next paint. False once closed.
    bool PumpEvents();

private:
    struct Impl;
    Impl* m_impl;
    int m_width;
    int m_height;
};

// Windows-style entry points.
HDC CreateCompatibleDC(HDC reference);
bool DeleteDC(HDC dc);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, uint32_t usage, void** bits, void* section, uint32_t offset);
bool DeleteObject(HBITMAP bitmap);
bool DeleteObject(HFONT font);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HFONT SelectObject(HDC dc, HFONT font);
uint32_t SetTextColor(HDC dc, uint32_t colour);
uint32_t SetBkColor(HDC dc, uint32_t colour);
// Narrow text is GBK; draws opaque (background colour behind the extent), no antialiasing.
bool TextOutA(HDC dc, int x, int y, const char* text, int length);
bool GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size);
bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
// Copies rows of an RGB565 DIB (top-down when biHeight < 0) to a device context; scan lines copied, 0 on failure.
int SetDIBitsToDevice(HDC dc, int x, int y, uint32_t w, uint32_t h, int xSrc, int ySrc, uint32_t startScan,
                      uint32_t lines, const void* bits, const BITMAPINFO* info, uint32_t usage);

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
bool EndPaint(HWND window, const PAINTSTRUCT* paint);

// A font of the given pixel height from fontconfig; a CJK face by default. Null when none is found.
HFONT CreatePixelFont(int pixelHeight, const char* family = "WenQuanYi Micro Hei");

uint32_t GetTickCount();
void Sleep(uint32_t milliseconds);
// Tests drive time by hand: a clock and a sleeper replace the system's (null functions restore it).
void SetClockForTests(std::function<uint32_t()> tick, std::function<void(uint32_t)> sleep);

// Debugger text: kept in a buffer that tests read, and written to stderr when GDI_DEBUG_OUTPUT is set.
void OutputDebugStringA(const char* text);
std::vector<std::string> TakeDebugOutput();

}  // namespace gdi
