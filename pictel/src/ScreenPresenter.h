// Binds the library to one window: a back buffer, a canvas drawing into it, the copy of the
// dirty parts once per frame, the frame-rate overlay and the frame limiter.
#pragma once

#include "Canvas.h"

namespace pictel {

// Tenths of a millisecond, wrapping in 32 bits.
struct TickTimer {
    int32_t start = 0;
    TickTimer() { Reset(0); }
    static int32_t Now() { return static_cast<int32_t>(gdi::GetTickCount() * 10u); }
    void Reset(int32_t offset) { start = static_cast<int32_t>(static_cast<uint32_t>(Now()) + static_cast<uint32_t>(offset)); }
    int32_t Elapsed() const { return static_cast<int32_t>(static_cast<uint32_t>(Now()) - static_cast<uint32_t>(start)); }
};

class CScreenPresenter : public IScreenPresenter {
public:
    CScreenPresenter();

    int Init(HWND window, int x, int y, int w, int h) override;
    ICanvas* GetCanvas() override { return canvas; }
    int OnMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void SetFrameLimit(int fps) override;
    void EnableFrameLimit(int flag) override { limitFrameRate = flag; }
    void ShowFrameRate(int flag) override { showFrameRate = flag; }
    int Present() override;
    void Release() override { delete this; }
    HWND GetWindow() override { return window; }

    int ShownFrameRate() const { return shownFrameRate; }
    // The shared frame counter and timestamp, for tests that start from a known state.
    static void ResetSharedCounters();

protected:
    ~CScreenPresenter() override;

private:
    ICanvas* canvas;
    HWND window = nullptr;
    int32_t destX = 0;
    int32_t destY = 0;
    int32_t width = 0;
    int32_t height = 0;
    ISurface* backBuffer;
    TickTimer frameTimer;
    TickTimer rateTimer;
    int32_t shownFrameRate = 0;
    int32_t targetFps = 40;
    int32_t showFrameRate = 0;
    int32_t limitFrameRate = 0;
};

}  // namespace pictel
