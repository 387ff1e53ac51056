/*
 * Presents a canvas that draws into a private RGB565 back buffer onto one window. Init creates the
 * buffer and points the canvas at it. Present merges and copies the dirty area to the window's
 * device context, optionally draws a frame-rate label, and counts frames per second in file-level
 * counters. It then sleeps when a frame limit is on. OnMessage recreates the canvas on WM_SIZE and
 * repaints the exposed part of the destination rectangle on WM_PAINT.
 */
#include "ScreenPresenter.h"

#include <algorithm>
#include <cstdio>

namespace pictel {

namespace {
// Shared by every presenter of the process, so overlays count their frames together.
int32_t g_frameCounter = 0;
int32_t g_lastMeasure = 0;
}  // namespace

void CScreenPresenter::ResetSharedCounters() {
    g_frameCounter = 0;
    g_lastMeasure = 0;
}

CScreenPresenter::CScreenPresenter() : canvas(new CCanvas()), backBuffer(new CSurface565()) {}

CScreenPresenter::~CScreenPresenter() {
    // The target is cleared before the back buffer is released, so the canvas never holds a
    // pointer to a freed surface.
    canvas->SetTarget(nullptr);
    backBuffer->Release();
    canvas->Release();
}

int CScreenPresenter::Init(HWND w, int x, int y, int cw, int ch) {
    if (!w) return 0;
    if (!backBuffer->Create(cw, ch)) return 0;
    canvas->SetTarget(backBuffer);
    destX = x;
    destY = y;
    width = cw;
    height = ch;
    window = w;
    canvas->InvalidateAll();
    return 1;
}

void CScreenPresenter::SetFrameLimit(int fps) {
    limitFrameRate = 1;
    targetFps = std::max(fps, 1);
}

int CScreenPresenter::Present() {
    canvas->MergePresent();
    HDC dc = gdi::GetDC(window);
    if (showFrameRate) {
        char text[32];
        std::snprintf(text, sizeof text, "Frame: %d", shownFrameRate);
        canvas->DrawText(10, 10, text, 0xFFFF);
    }
    int result = canvas->PresentToDC(dc, destX, destY, 0, 0, width, height);
    if (dc) gdi::ReleaseDC(window, dc);
    if (canvas->GetSingleList() == 0) canvas->ClearPresent();
    canvas->ClearDirty();

    ++g_frameCounter;
    const int32_t t = rateTimer.Elapsed();
    // 10000 ticks are one second, so shownFrameRate becomes the frames presented in about the last
    // second; the unsigned difference stays small across a timer wrap.
    if (static_cast<uint32_t>(t - g_lastMeasure) >= 10000u) {
        shownFrameRate = g_frameCounter;
        g_frameCounter = 0;
        g_lastMeasure = t;
    }

    if (limitFrameRate) {
        const int32_t period = 10000 / targetFps;
        while (frameTimer.Elapsed() < period) gdi::Sleep(5);
        const int32_t over = frameTimer.Elapsed() - period;
        // The next frame's timer starts already `over` ticks in, keeping the average on target:
        // waking at 262 with period 250 charges 12 ticks to the next frame. An overshoot above one
        // second is dropped instead.
        frameTimer.Reset(over > 10000 ? 0 : -over);
    }

    if (showFrameRate) {
        canvas->InvalidateXYWH(10, 10, 90, 10);
        if (canvas->GetSingleList() == 0) canvas->InvalidatePresentXYWH(10, 10, 90, 10);
    }
    return result;
}

int CScreenPresenter::OnMessage(HWND w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == gdi::WM_SIZE) {
        if (!canvas->IsValid() || wParam == gdi::SIZE_MINIMIZED) return 1;
        const int nw = static_cast<int>(lParam & 0xFFFF), nh = static_cast<int>((lParam >> 16) & 0xFFFF);
        if (nw == width && nh == height) return 1;
        int r = canvas->Create(nw, nh);
        if (!r) return 0;
        width = nw;
        height = nh;
        return r;
    }
    if (message == gdi::WM_PAINT) {
        if (!canvas->IsValid() || !window) return 1;
        gdi::PAINTSTRUCT ps{};
        HWND target = w ? w : window;
        gdi::BeginPaint(target, &ps);
        RECT p = ps.rcPaint;
        int result = 1;
        if (p.left < p.right && p.top < p.bottom) {
            // The update area is clipped to the destination rectangle and mapped to canvas
            // coordinates: with destX 20 and an update from x 0 to 100, window x 20..99 is drawn
            // from canvas column 0.
            p.left = std::max(p.left, destX);
            p.top = std::max(p.top, destY);
            p.right = std::min(p.right, destX + width);
            p.bottom = std::min(p.bottom, destY + height);
            if (p.left < p.right && p.top < p.bottom)
                result = canvas->BlitToDC(ps.hdc, p.left, p.top, p.left - destX, p.top - destY, p.right - p.left, p.bottom - p.top);
        }
        gdi::EndPaint(target, &ps);
        return result;
    }
    return 1;
}

}  // namespace pictel
