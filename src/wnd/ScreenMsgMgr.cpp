/*
 * Runs one band of screen messages. Prepare splits a line into coloured runs and measures them,
 * and Add starts a slide for the new line or queues it. Update steps the slide with a damped
 * spring, ages and fades each line and frees finished ones, and Render draws every run at its
 * line's alpha. The region owns every line it holds, active or waiting, and Release frees a line's
 * font handles before deleting it. One slide runs at a time; when it ends, the next waiting line
 * starts in the same Update.
 */
#include "wnd/ScreenMsgMgr.h"

#include <cwchar>

#include <algorithm>

#include "moltra/Engine.h"

namespace {
constexpr const char* kLineFont = "datafiles/fonts/mnjcy.ttf";
constexpr int kLineFontSize = 13;
constexpr float kSlideDistance = 28.f;

// Only the top byte is scaled and clamped to 0..255 and the colour bits stay, e.g. 0x80FF0000 at
// 0.5 gives 0x40FF0000.
uint32_t ScaleAlpha(uint32_t argb, float factor) {
    const float alpha = static_cast<float>(argb >> 24) * factor;
    const uint32_t a = alpha <= 0.f ? 0u : (alpha >= 255.f ? 255u : static_cast<uint32_t>(alpha));
    return (a << 24) | (argb & 0x00FFFFFFu);
}
}  // namespace

// At most 80 characters are copied so the terminator still fits the 81-slot buffer.
void STRU_SCREEN_MSG_ITEM::SetText(const std::wstring& text) {
    const size_t n = std::min<size_t>(text.size(), 80);
    std::wmemcpy(szText, text.data(), n);
    szText[n] = 0;
}

// The start is clamped to the text length so substr cannot throw, and substr cuts a length running
// past the end.
std::wstring STRU_SCREEN_MSG_ITEM::RunText(int run) const {
    const std::wstring text(szText);
    const size_t start = std::min<size_t>(static_cast<size_t>(m_runStart[run]), text.size());
    return text.substr(start, static_cast<size_t>(m_runLength[run]));
}

// e approximates exp(-omega*dt) with a cubic, which keeps large steps stable; smoothTime must not
// be 0. With the region's 0.375 s, omega is about 5.33.
float SmoothDamp(float& velocity, float current, float target, float smoothTime, float dt) {
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    return target + (change + temp) * e;
}

CGuiScreenMsgRgn::CGuiScreenMsgRgn(int32_t top, int32_t bottom, bool upward)
    : m_nTop(top), m_nBottom(bottom), m_bUpward(upward) {}

CGuiScreenMsgRgn::~CGuiScreenMsgRgn() { Clear(); }

void CGuiScreenMsgRgn::Prepare(STRU_SCREEN_MSG_ITEM& item, IRenderer* renderer, int32_t screenWidth) {
    item.bDone = false;
    item.nBaseY = 0;
    item.fAlpha = 1.f;
    item.bFading = false;
    item.dwElapsed = 0;
    item.fOffsetY = 0.f;
    for (int i = 0; i < STRU_SCREEN_MSG_ITEM::kMaxRuns; ++i) {
        item.nRunX[i] = 0;
        item.nRunWidth[i] = 0;
        item.hFonts[i] = 0;
    }
    const int textLength = static_cast<int>(std::wcslen(item.szText));
    // Runs: plain text between links takes the line colour, each link its own. Links past the text
    // or out of order are cut so no run reads outside the line.
    int count = 0;
    int at = 0;
    const int links = std::min<int>(item.byLinkCount, STRU_SCREEN_MSG_ITEM::kMaxLinks);
    auto addRun = [&](int start, int length, uint32_t colour) {
        // Run r draws with hFonts[r + 1], and hFonts[0] holds the whole line, so at most kMaxRuns
        // - 1 runs are kept; empty runs are skipped.
        if (length <= 0 || count >= STRU_SCREEN_MSG_ITEM::kMaxRuns - 1)
            return;
        item.m_runStart[count] = start;
        item.m_runLength[count] = length;
        item.dwRunColour[count] = colour;
        ++count;
    };
    // E.g. 17 characters with one link at 8 of length 5 give runs [0,8) in the line colour, [8,13)
    // in the link's colour and, after the loop, [13,17).
    for (int i = 0; i < links; ++i) {
        const STRU_MSG_LINK& link = item.links[i];
        const int start = std::min<int>(link.byStart, textLength);
        // A link starting before the end of the previous one is dropped, so runs never overlap.
        if (start < at)
            continue;
        const int end = std::min<int>(start + link.byLength, textLength);
        addRun(at, start - at, item.dwColour);
        addRun(start, end - start, link.dwColour);
        at = end;
    }
    addRun(at, textLength - at, item.dwColour);
    if (count == 0)
        addRun(0, textLength, item.dwColour);
    item.nRunCount = count;

    if (renderer) {
        item.hFonts[0] = renderer->CreateHandle(6);
        renderer->LoadFont(item.hFonts[0], kLineFont, kLineFontSize);
        renderer->AttachFont(item.hFonts[0], item.szText);
        for (int r = 0; r < count; ++r) {
            RENDER_HANDLE font = renderer->CreateHandle(6);
            item.hFonts[r + 1] = font;
            renderer->LoadFont(font, kLineFont, kLineFontSize);
            renderer->AttachFont(font, item.RunText(r).c_str());
            int width = 0;
            int height = 0;
            renderer->MeasureText(font, &width, &height, 0);
            item.nRunWidth[r] = width;
        }
    }
    // Centred on the first run's width, with the other runs following to its right: screen 800 and
    // runs 200 and 100 wide give x 300 and 500. Without a renderer every width is 0.
    int x = (screenWidth - item.nRunWidth[0]) / 2;
    if (links > 0 && x < 0)
        x = 0;
    for (int r = 0; r < count; ++r) {
        item.nRunX[r] = x;
        x += item.nRunWidth[r];
    }
}

void CGuiScreenMsgRgn::Release(STRU_SCREEN_MSG_ITEM* item) {
    if (!item)
        return;
    IRenderer* renderer = GetRenderer();
    for (RENDER_HANDLE& font : item->hFonts) {
        if (font && renderer)
            renderer->FreeHandle(font);
        font = 0;
    }
    delete item;
}

bool CGuiScreenMsgRgn::Add(STRU_SCREEN_MSG_ITEM* item) {
    if (!item)
        return false;
    if (m_bSliding) {
        m_waiting.push_back(item);
        return true;
    }
    m_bSliding = true;
    m_fSlideOffset = 0.f;
    // The spring aims at 33 while Update ends the slide once the offset passes 28, so the end
    // comes in finite time, which a spring aimed at 28 would only approach.
    m_fSlideTarget = 33.f;
    m_fSlideVelocity = 0.f;
    m_fSlideSmoothTime = m_fSmoothTime;
    item->nBaseY = m_bUpward ? m_nBottom : m_nTop;
    m_active.push_back(item);
    return true;
}

void CGuiScreenMsgRgn::Advance(STRU_SCREEN_MSG_ITEM& item, uint32_t elapsedMs, float offsetY) const {
    if (item.bDone)
        return;
    item.fOffsetY = offsetY;
    if (item.bFading) {
        item.fFadeElapsed += static_cast<float>(elapsedMs) / 1000.f;
        if (item.fFadeElapsed > item.fFadeDuration) {
            item.bFading = false;
            item.bDone = true;
        }
        // On the last step alpha can fall below 0; ScaleAlpha clamps it when drawing.
        item.fAlpha = 1.f - item.fFadeElapsed / item.fFadeDuration;
        return;
    }
    // A line starts its 1.5 s fade once it has lived nLifetime milliseconds or its drawn y, slide
    // offset included, leaves the band.
    item.dwElapsed += elapsedMs;
    const float y = static_cast<float>(item.nBaseY) + offsetY;
    if (static_cast<int64_t>(item.dwElapsed) < item.nLifetime && static_cast<float>(m_nTop) <= y &&
        y <= static_cast<float>(m_nBottom))
        return;
    item.bFading = true;
    item.fFadeElapsed = 0.f;
    item.fFadeDuration = 1.5001f;
    item.fAlpha = 1.f;
}

void CGuiScreenMsgRgn::Update(uint32_t elapsedMs) {
    for (auto it = m_active.begin(); it != m_active.end();) {
        if ((*it)->bDone) {
            Release(*it);
            it = m_active.erase(it);
        } else {
            ++it;
        }
    }
    const float dt = static_cast<float>(elapsedMs) / 1000.f;
    if (!m_bSliding) {
        for (STRU_SCREEN_MSG_ITEM* item : m_active)
            Advance(*item, elapsedMs, 0.f);
    } else {
        m_fSlideOffset = SmoothDamp(m_fSlideVelocity, m_fSlideOffset, m_fSlideTarget, m_fSlideSmoothTime, dt);
        // Past 28 the base y of each line moves by 28 in the slide direction and the drawn offset
        // drops to 0, so each line stays about where the slide left it.
        if (m_fSlideOffset > kSlideDistance) {
            m_bSliding = false;
            m_fSlideOffset = m_fSlideTarget;
            const int32_t step = static_cast<int32_t>(kSlideDistance);
            for (STRU_SCREEN_MSG_ITEM* item : m_active) {
                item->nBaseY += m_bUpward ? -step : step;
                Advance(*item, elapsedMs, 0.f);
            }
        } else {
            const float offset = m_bUpward ? -m_fSlideOffset : m_fSlideOffset;
            for (STRU_SCREEN_MSG_ITEM* item : m_active)
                Advance(*item, elapsedMs, offset);
        }
    }
    if (!m_bSliding && !m_waiting.empty()) {
        STRU_SCREEN_MSG_ITEM* next = m_waiting.front();
        m_waiting.pop_front();
        Add(next);
    }
}

void CGuiScreenMsgRgn::Render(IRenderer* renderer) {
    if (!renderer)
        return;
    for (const STRU_SCREEN_MSG_ITEM* item : m_active) {
        const int y = item->nBaseY + static_cast<int>(item->fOffsetY);
        // The shadow keeps only the alpha byte of the line colour, so it is black and fades with
        // the text; runs without a font handle are skipped.
        const uint32_t shadow = ScaleAlpha(item->dwColour & 0xFF000000u, item->fAlpha);
        for (int r = 0; r < item->nRunCount; ++r)
            if (item->hFonts[r + 1])
                renderer->DrawText(item->hFonts[r + 1], item->nRunX[r], y, ScaleAlpha(item->dwRunColour[r], item->fAlpha),
                                   1, shadow, 0);
    }
}

// Resetting the slide lets the next Add start at once.
void CGuiScreenMsgRgn::Clear() {
    for (STRU_SCREEN_MSG_ITEM* item : m_active)
        Release(item);
    for (STRU_SCREEN_MSG_ITEM* item : m_waiting)
        Release(item);
    m_active.clear();
    m_waiting.clear();
    m_bSliding = false;
    m_fSlideOffset = 0.f;
    m_fSlideVelocity = 0.f;
}
