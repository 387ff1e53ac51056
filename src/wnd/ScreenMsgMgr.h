#pragma once
// Screen message regions: bands of the screen where short notices appear centred, push the earlier
// ones along with a smooth slide, live for a fixed time and fade out. Drawn with the engine's fonts.
#include <cstdint>
#include <list>
#include <string>

#include "moltra/Renderer.h"

struct STRU_MSG_LINK {
    uint8_t byStart = 255;
    uint8_t byLength = 0;
    uint32_t dwColour = 0xFFFFFFFFu;
};

// One line of a region. The sender fills the first part; the rest belongs to the line while it lives.
struct STRU_SCREEN_MSG_ITEM {
    static constexpr int kMaxLinks = 5;
    static constexpr int kMaxRuns = 10;
    wchar_t szText[81] = {};
    uint32_t dwColour = 0xFFFFFFFFu;
    int32_t nLifetime = 0;
    uint8_t byLinkCount = 0;
    STRU_MSG_LINK links[kMaxLinks];

    RENDER_HANDLE hFonts[kMaxRuns] = {};  // [0] the whole line, then one per run
    bool bDone = false;
    int32_t nRunX[kMaxRuns] = {};
    int32_t nRunWidth[kMaxRuns] = {};
    uint32_t dwRunColour[kMaxRuns] = {};
    int32_t nBaseY = 0;
    float fOffsetY = 0.f;
    uint32_t dwElapsed = 0;
    int32_t nRunCount = 0;
    bool bFading = false;
    float fFadeElapsed = 0.f;
    float fFadeDuration = 0.f;
    float fAlpha = 1.f;

    // Sets the text (at most 80 characters).
    void SetText(const std::wstring& text);
    std::wstring RunText(int run) const;
    int RunStart(int run) const { return m_runStart[run]; }
    int RunLength(int run) const { return m_runLength[run]; }

private:
    friend class CGuiScreenMsgRgn;
    int m_runStart[kMaxRuns] = {};
    int m_runLength[kMaxRuns] = {};
};

// A critically damped spring: moves current towards target; velocity is the spring's state.
float SmoothDamp(float& velocity, float current, float target, float smoothTime, float dt);

class CGuiScreenMsgRgn {
public:
    CGuiScreenMsgRgn(int32_t top, int32_t bottom, bool upward = true);
    virtual ~CGuiScreenMsgRgn();
    CGuiScreenMsgRgn(const CGuiScreenMsgRgn&) = delete;
    CGuiScreenMsgRgn& operator=(const CGuiScreenMsgRgn&) = delete;

    // Takes the line (allocated with new): it slides in now, or waits while a slide runs.
    bool Add(STRU_SCREEN_MSG_ITEM* item);
    void Update(uint32_t elapsedMs);
    void Render(IRenderer* renderer);
    void Clear();

    // Splits the text into runs at its links, measures them and places the first one centred.
    static void Prepare(STRU_SCREEN_MSG_ITEM& item, IRenderer* renderer, int32_t screenWidth);

    const std::list<STRU_SCREEN_MSG_ITEM*>& ActiveLines() const { return m_active; }
    const std::list<STRU_SCREEN_MSG_ITEM*>& WaitingLines() const { return m_waiting; }
    bool IsSliding() const { return m_bSliding; }
    int32_t Top() const { return m_nTop; }
    int32_t Bottom() const { return m_nBottom; }

private:
    void Advance(STRU_SCREEN_MSG_ITEM& item, uint32_t elapsedMs, float offsetY) const;
    static void Release(STRU_SCREEN_MSG_ITEM* item);

    std::list<STRU_SCREEN_MSG_ITEM*> m_active;
    std::list<STRU_SCREEN_MSG_ITEM*> m_waiting;
    float m_fSmoothTime = 0.375f;
    bool m_bSliding = false;
    float m_fSlideOffset = 0.f;
    float m_fSlideTarget = 30.f;
    float m_fSlideVelocity = 0.f;
    float m_fSlideSmoothTime = 0.f;
    int32_t m_nTop;
    int32_t m_nBottom;
    bool m_bUpward;
};
