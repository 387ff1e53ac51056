/*
 * Clips drawing on a target surface to the rectangles in a dirty list, and clips copying to a
 * device context to a second list. Most drawing calls go through PerRect. On a full redraw PerRect
 * calls the target directly. Otherwise it points the borrowed view (a CSurface565 whose descriptor
 * is viewDesc) at each dirty rectangle's pixels and replays the call with coordinates shifted into
 * that view. Non-drawing calls are forwarded to the target after a null or IsValid check. While
 * singleList is nonzero, redrawList serves both drawing and presenting, and presentList is
 * ignored. A target must be set with SetTarget before anything draws.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdio>

namespace pictel {

namespace {
// Adds in 64 bits and clamps to the int32 range, so offsets saturate instead of wrapping:
// Shift(10, -3) is 7, and Shift(INT32_MAX, 5) stays INT32_MAX.
int Shift(int v, int32_t d) {
    int64_t r = static_cast<int64_t>(v) + d;
    return static_cast<int>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}
// Does not normalise the result. With no overlap the rectangle comes out inverted, for example
// {0,0,10,10} and {20,0,30,10} give {20,0,10,10}, so callers test it with Empty.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
// A zero width or height also counts as empty, because right and bottom are exclusive.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
}  // namespace

// The view draws through viewDesc, so rewriting viewDesc in SetView moves where the view draws
// without creating a new surface.
CCanvas::CCanvas() : view(new CSurface565()) { view->SetDesc(&viewDesc); }

// Detaches viewDesc first, so the view no longer refers to this canvas's member when it is
// released.
CCanvas::~CCanvas() {
    view->SetDesc(nullptr);
    view->Release();
}

// PixelsOf must also give a descriptor, because SetView dereferences it without checking.
int CCanvas::IsValid() { return target && target->IsValid() && CSurface565::PixelsOf(target) ? 1 : 0; }

// Clips both lists to {0, 0, width, height} of the target. An invalid target leaves the old bounds
// in place, which is the stale-bounds case SetView allows for.
void CCanvas::RefreshBounds() {
    if (!IsValid()) return;
    RECT b{0, 0, target->GetWidth(), target->GetHeight()};
    redrawList.SetBounds(&b);
    presentList.SetBounds(&b);
}

// The previous target is returned as it is and is not released here.
ISurface* CCanvas::SetTarget(ISurface* surface) {
    ISurface* old = target;
    target = surface == this ? nullptr : surface;  // a canvas cannot draw on itself
    RefreshBounds();
    return old;
}

// Clips r to the target and aims viewDesc at the clipped part. Negative left or top is trimmed
// from the size, and width and height are capped at the target's remaining extent, never below 0.
// For example, r = {-5,10,20,30} on a 100x50 target gives x0 = 0, w = 20, y0 = 10, h = 20, with
// bits advanced by 10 pitches. The 2 * x0 is the byte offset, at two bytes per 565 pixel.
void CCanvas::SetView(const RECT& r, int32_t& left, int32_t& top) {
    const SurfaceDesc& t = *CSurface565::PixelsOf(target);
    int64_t x0 = r.left, y0 = r.top;
    int64_t w = static_cast<int64_t>(r.right) - r.left, h = static_cast<int64_t>(r.bottom) - r.top;
    if (x0 < 0) { w += x0; x0 = 0; }
    if (y0 < 0) { h += y0; y0 = 0; }
    viewDesc.x = 0;
    viewDesc.y = 0;
    viewDesc.width = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(w, t.width - x0)));
    viewDesc.height = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(h, t.height - y0)));
    // The view keeps the target's pitch, so each view row steps to the next target row rather than
    // the next view row.
    viewDesc.pitch = t.pitch;
    // A rectangle past the target (stale bounds) gives an empty view that still points into the block.
    viewDesc.bits = (viewDesc.width > 0 && viewDesc.height > 0)
                        ? reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(t.bits) + y0 * t.pitch + 2 * x0)
                        : t.bits;
    viewDesc.alpha = t.alpha;
    viewDesc.borrowed = 1;
    // The returned origin is the clipped one, so it is never negative.
    left = static_cast<int32_t>(x0);
    top = static_cast<int32_t>(y0);
}

// A full redraw calls op once on the target with no shift. An empty list returns 1 and draws
// nothing. With stopOnZero the loop returns 0 at the first rectangle whose call fails; otherwise
// the result is whatever the last rectangle returned. Iteration uses the list's own
// GetFirst/GetNext cursor.
template <class F>
int CCanvas::PerRect(bool stopOnZero, F op) {
    if (!IsValid()) return 0;
    if (redrawList.IsFullRedraw()) return op(target, 0, 0);
    if (redrawList.GetCount() == 0) return 1;
    int result = 1;
    for (RECT* r = redrawList.GetFirst(); r; r = redrawList.GetNext()) {
        int32_t left, top;
        SetView(*r, left, top);
        // Moves target coordinates into view coordinates: with a dirty rectangle whose left is 40,
        // a call at x = 50 lands at view x = 10.
        result = op(view, -r->left, -r->top);
        if (stopOnZero && result == 0) return 0;
    }
    return result;
}

// ---- forwarded operations ----

int CCanvas::CreateView(ISurface* src, int x, int y, int w, int h) {
    // A target that was re-created, attached or viewed can change size, so the list bounds are
    // refreshed only after the target reports success.
    if (!target || !target->CreateView(src, x, y, w, h)) return 0;
    RefreshBounds();
    return 1;
}

int CCanvas::Attach(int w, int h, void* bits) {
    if (!target || !target->Attach(w, h, bits)) return 0;
    RefreshBounds();
    return 1;
}

int CCanvas::Create(int w, int h) {
    if (!target || !target->Create(w, h)) return 0;
    RefreshBounds();
    return 1;
}

int CCanvas::LoadFile(const char* path) { return target ? target->LoadFile(path) : 0; }
int CCanvas::LoadBmp(const void* data, size_t size) { return target ? target->LoadBmp(data, size) : 0; }
int CCanvas::GetWidth() { return IsValid() ? target->GetWidth() : 0; }
int CCanvas::GetHeight() { return IsValid() ? target->GetHeight() : 0; }
ISurface* CCanvas::CreateSubSurface(int x, int y, int w, int h) { return IsValid() ? target->CreateSubSurface(x, y, w, h) : nullptr; }
ISurface* CCanvas::ExtractDiamondTile(int x, int y) { return IsValid() ? target->ExtractDiamondTile(x, y) : nullptr; }
int CCanvas::GetByteSize() { return target ? target->GetByteSize() : 0; }
// With no valid target, a point counts as transparent.
int CCanvas::IsTransparentAt(const POINT* pt) { return IsValid() ? target->IsTransparentAt(pt) : 1; }
int CCanvas::Scroll(int dx, int dy) { return IsValid() ? target->Scroll(dx, dy) : 0; }
uint16_t* CCanvas::GetRow(int y) { return target ? target->GetRow(y) : nullptr; }
void* CCanvas::GetDesc() { return target ? target->GetDesc() : nullptr; }
int CCanvas::SaveFile(const char* path) { return target ? target->SaveFile(path) : 0; }
int CCanvas::SetAlpha(int value) { return target ? target->SetAlpha(value) : 0; }
int CCanvas::GetAlpha() { return target ? target->GetAlpha() : 0; }
void CCanvas::SetDesc(void* desc) {
    if (target) target->SetDesc(desc);
}
int CCanvas::DrawText(int x, int y, const char* text, uint32_t colour) { return IsValid() ? target->DrawText(x, y, text, colour) : 0; }
int CCanvas::BlitToDC(HDC dc, int x, int y, int sx, int firstRow, int w, int rows) {
    return IsValid() ? target->BlitToDC(dc, x, y, sx, firstRow, w, rows) : 0;
}

// Reverses the direction: the destination canvas pulls from this canvas, so its own dirty list
// does the clipping. A destination that is not an ICanvas gives 0.
int CCanvas::BlitRectTo(ISurface* dest, int x, int y, int w, int h, int sx, int sy, int mode) {
    auto* c = dynamic_cast<ICanvas*>(dest);
    return c ? c->BlitRectFrom(x, y, w, h, this, sx, sy, mode) : 0;
}

int CCanvas::BlitTo(ISurface* dest, int x, int y, int mode) {
    auto* c = dynamic_cast<ICanvas*>(dest);
    return c ? c->BlitFrom(x, y, this, mode) : 0;
}

// ---- per-rectangle drawing ----

int CCanvas::Fill(uint32_t colour, const RECT* rect) {
    // The optional rect is intersected with each dirty rectangle, and rectangles that miss it are
    // skipped. If every rectangle misses, the result is still 1.
    if (!IsValid()) return 0;
    if (redrawList.IsFullRedraw()) return target->Fill(colour, rect);
    if (redrawList.GetCount() == 0) return 1;
    int result = 1;
    for (RECT* r = redrawList.GetFirst(); r; r = redrawList.GetNext()) {
        RECT area = *r;
        if (rect) {
            area = Intersect(*r, *rect);
            if (Empty(area)) continue;
        }
        int32_t left, top;
        SetView(area, left, top);
        // Filling the whole view fills exactly the clipped area, because SetView has already sized
        // the view to it.
        result = view->Fill(colour, nullptr);
        if (result == 0) return 0;
    }
    return result;
}

int CCanvas::BlitRect(int x, int y, int w, int h, ISurface* src, int sx, int sy, int mode) {
    // Blits and sprite draws pass true, so they stop at the first rectangle that returns 0.
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) { return s->BlitRect(Shift(x, dx), Shift(y, dy), w, h, src, sx, sy, mode); });
}
int CCanvas::Blit(int x, int y, ISurface* src, int mode) {
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) { return s->Blit(Shift(x, dx), Shift(y, dy), src, mode); });
}
int CCanvas::BlitRectEx(int x, int y, int w, int h, ISurfaceEx* src, int sx, int sy, int mode) {
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) { return s->BlitRectEx(Shift(x, dx), Shift(y, dy), w, h, src, sx, sy, mode); });
}
int CCanvas::BlitEx(int x, int y, ISurfaceEx* src, int mode) {
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) { return s->BlitEx(Shift(x, dx), Shift(y, dy), src, mode); });
}
int CCanvas::DrawSpriteClippedPal(int x, int y, int w, int h, ISurfaceEx* sprite, const uint16_t* palette, int sx, int sy, int mode) {
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) {
        return s->DrawSpriteClippedPal(Shift(x, dx), Shift(y, dy), w, h, sprite, palette, sx, sy, mode);
    });
}
int CCanvas::DrawSpritePal(int x, int y, ISurfaceEx* sprite, const uint16_t* palette, int mode) {
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) { return s->DrawSpritePal(Shift(x, dx), Shift(y, dy), sprite, palette, mode); });
}
int CCanvas::DrawSpriteClipped(int x, int y, int w, int h, ISurfaceEx* sprite, int sx, int sy, int mode) {
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) { return s->DrawSpriteClipped(Shift(x, dx), Shift(y, dy), w, h, sprite, sx, sy, mode); });
}
int CCanvas::DrawSprite(int x, int y, ISurfaceEx* sprite, int mode) {
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) { return s->DrawSprite(Shift(x, dx), Shift(y, dy), sprite, mode); });
}
int CCanvas::FillRectMode(RECT rect, uint32_t colour, int mode, int level) {
    // Rectangle fills and lines pass false, so every dirty rectangle is tried even after a
    // failure, and the last result wins: returns of 0 then 1 give 1.
    return PerRect(false, [&](ISurface* s, int32_t dx, int32_t dy) {
        // All four edges shift by the same offset, so the rectangle keeps its size in view
        // coordinates.
        RECT m{Shift(rect.left, dx), Shift(rect.top, dy), Shift(rect.right, dx), Shift(rect.bottom, dy)};
        return s->FillRectMode(m, colour, mode, level);
    });
}
int CCanvas::DrawLine(POINT from, POINT to, uint32_t colour, int mode, int level) {
    return PerRect(false, [&](ISurface* s, int32_t dx, int32_t dy) {
        return s->DrawLine(POINT{Shift(from.x, dx), Shift(from.y, dy)}, POINT{Shift(to.x, dx), Shift(to.y, dy)}, colour, mode, level);
    });
}
int CCanvas::DrawTextFont(IGlyphFont* font, int x, int y, const char* text, uint32_t colour, int mode) {
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) { return s->DrawTextFont(font, Shift(x, dx), Shift(y, dy), text, colour, mode); });
}
int CCanvas::ReservedDraw(int a, int b, int c, int d) {
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) { return s->ReservedDraw(Shift(a, dx), Shift(b, dy), c, d); });
}
int CCanvas::SetPixel(int x, int y, uint32_t colour) {
    return PerRect(true, [&](ISurface* s, int32_t dx, int32_t dy) { return s->SetPixel(Shift(x, dx), Shift(y, dy), colour); });
}

// Reads the source canvas's target directly, so the source's dirty lists play no part; only this
// canvas's redraw list clips the copy.
int CCanvas::BlitRectFrom(int x, int y, int w, int h, ICanvas* src, int sx, int sy, int mode) {
    ISurface* from = src ? src->GetTarget() : nullptr;
    if (!from) return 0;
    return BlitRect(x, y, w, h, from, sx, sy, mode);
}

int CCanvas::BlitFrom(int x, int y, ICanvas* src, int mode) {
    ISurface* from = src ? src->GetTarget() : nullptr;
    if (!from) return 0;
    return Blit(x, y, from, mode);
}

// On a full redraw the view is the clip rectangle itself. Otherwise each dirty rectangle is
// intersected with clip, and empty intersections are skipped. Text coordinates are moved into the
// view's origin, so with clip left 100 and x = 120 the text starts at view x 20.
int CCanvas::DrawTextFontClipped(IGlyphFont* font, int x, int y, const char* text, uint16_t colour, RECT clip, int mode) {
    if (!IsValid()) return 0;
    int32_t left, top;
    if (redrawList.IsFullRedraw()) {
        SetView(clip, left, top);
        return view->DrawTextFont(font, Shift(x, -left), Shift(y, -top), text, colour, mode);
    }
    if (redrawList.GetCount() == 0) return 1;
    int result = 1;
    for (RECT* r = redrawList.GetFirst(); r; r = redrawList.GetNext()) {
        RECT area = Intersect(*r, clip);
        if (Empty(area)) continue;
        SetView(area, left, top);
        result = view->DrawTextFont(font, Shift(x, -area.left), Shift(y, -area.top), text, colour, mode);
        if (result == 0) return 0;
    }
    return result;
}

// ---- presenting and the lists ----

int CCanvas::PresentToDC(HDC dc, int dx, int dy, int sx, int sy, int w, int h) {
    if (!IsValid()) return 0;
    CDirtyRectList& list = singleList ? redrawList : presentList;
    // A full redraw copies the whole requested area in one call through this canvas's own
    // BlitToDC.
    if (list.IsFullRedraw()) return BlitToDC(dc, dx, dy, sx, sy, w, h);
    if (list.GetCount() == 0) return 1;
    const RECT area{sx, sy, Shift(sx, w), Shift(sy, h)};
    int result = 1;
    for (RECT* r = list.GetFirst(); r; r = list.GetNext()) {
        RECT i = Intersect(*r, area);
        if (Empty(i)) continue;
        result = target->BlitToDC(dc, Shift(dx, i.left - sx), Shift(dy, i.top - sy), i.left, i.top, i.right - i.left, i.bottom - i.top);
        if (result == 0) return 0;
    }
    return result;
}

// Turns width and height into exclusive right and bottom edges, saturating, for example (10, 20,
// 5, 5) becomes {10,20,15,25}.
void CCanvas::InvalidateXYWH(int x, int y, int w, int h) {
    RECT r{x, y, Shift(x, w), Shift(y, h)};
    Invalidate(&r);
}

void CCanvas::InvalidatePresentXYWH(int x, int y, int w, int h) {
    RECT r{x, y, Shift(x, w), Shift(y, h)};
    InvalidatePresent(&r);
}

// In single-list mode only redrawList takes the rectangle, because PresentToDC reads redrawList
// then.
void CCanvas::InvalidateBoth(const RECT* rect) {
    redrawList.AddDirtyRect(rect);
    if (!singleList) presentList.AddDirtyRect(rect);
}

void CCanvas::InvalidateAllBoth() {
    redrawList.SetFullRedraw();
    if (!singleList) presentList.SetFullRedraw();
}

void CCanvas::ValidateBoth(const RECT* rect) {
    redrawList.SubtractRect(rect);
    if (!singleList) presentList.SubtractRect(rect);
}

int CCanvas::IsPresentDirty(const RECT* rect) { return singleList ? redrawList.IsDirty(rect) : presentList.IsDirty(rect); }

// Draws the four edges of each rectangle straight onto the other canvas's target, so that canvas's
// dirty clipping does not apply. The right and bottom edges are drawn at the exclusive
// coordinates.
void CCanvas::Outlines(CDirtyRectList& list, ICanvas* canvas, uint16_t colour) {
    ISurface* s = canvas ? canvas->GetTarget() : nullptr;
    if (!s) return;
    for (RECT* r = list.GetFirst(); r; r = list.GetNext()) {
        s->DrawLine(POINT{r->left, r->top}, POINT{r->left, r->bottom}, colour, 0, 233);
        s->DrawLine(POINT{r->left, r->top}, POINT{r->right, r->top}, colour, 0, 233);
        s->DrawLine(POINT{r->right, r->top}, POINT{r->right, r->bottom}, colour, 0, 233);
        s->DrawLine(POINT{r->left, r->bottom}, POINT{r->right, r->bottom}, colour, 0, 233);
    }
}

void CCanvas::DrawDirtyOutlines(ICanvas* canvas, uint16_t colour) {
    if (redrawList.GetCount() == 0) return;
    char text[64];
    // snprintf truncates at 64 bytes and always terminates the string.
    std::snprintf(text, sizeof text, "Dirty rect count is %d\r\n", redrawList.GetCount());
    gdi::OutputDebugStringA(text);
    Outlines(redrawList, canvas, colour);
}

// Same outline drawing as for the redraw list, but without the debug message.
void CCanvas::DrawPresentOutlines(ICanvas* canvas, uint16_t colour) {
    if (presentList.GetCount() == 0) return;
    Outlines(presentList, canvas, colour);
}

}  // namespace pictel
