// Draws onto a target surface only inside the dirty rectangles: every drawing operation runs
// once per rectangle through a view onto that part of the target's pixels.
#pragma once

#include "Surface565.h"
#include "pictel/DirtyRectList.h"

namespace pictel {

// Holds a target surface it does not create, one reusable view, and two dirty lists. It is both a
// surface, so it can be passed where an ISurface is drawn on or blitted from, and a canvas, so it
// can pull from other canvases.
class CCanvas : public ICanvas {
public:
    CCanvas();

    int CreateView(ISurface* src, int x, int y, int w, int h) override;
    int Attach(int w, int h, void* bits) override;
    int Create(int w, int h) override;
    int LoadFile(const char* path) override;
    int LoadBmp(const void* data, size_t size) override;
    // Returns 1 without forwarding to the target, unlike LoadBmp.
    int LoadGfImage(const void*, size_t) override { return 1; }
    int GetWidth() override;
    int GetHeight() override;
    ISurface* CreateSubSurface(int x, int y, int w, int h) override;
    ISurface* ExtractDiamondTile(int x, int y) override;
    int Fill(uint32_t colour, const RECT* rect) override;
    int GetByteSize() override;
    int IsTransparentAt(const POINT* pt) override;
    int Scroll(int dx, int dy) override;
    uint16_t* GetRow(int y) override;
    void* GetDesc() override;
    int SaveFile(const char* path) override;
    int SetAlpha(int value) override;
    int GetAlpha() override;
    int IsValid() override;
    // The destructor is protected, so Release is the only way to destroy a canvas.
    void Release() override { delete this; }
    void SetDesc(void* desc) override;
    int BlitRectTo(ISurface* target, int x, int y, int w, int h, int sx, int sy, int mode) override;
    int BlitTo(ISurface* target, int x, int y, int mode) override;
    int DrawText(int x, int y, const char* text, uint32_t colour) override;
    int BlitRect(int x, int y, int w, int h, ISurface* src, int sx, int sy, int mode) override;
    int Blit(int x, int y, ISurface* src, int mode) override;
    int BlitRectEx(int x, int y, int w, int h, ISurfaceEx* src, int sx, int sy, int mode) override;
    int BlitEx(int x, int y, ISurfaceEx* src, int mode) override;
    int DrawSpriteClippedPal(int x, int y, int w, int h, ISurfaceEx* sprite, const uint16_t* palette, int sx, int sy, int mode) override;
    int DrawSpritePal(int x, int y, ISurfaceEx* sprite, const uint16_t* palette, int mode) override;
    int DrawSpriteClipped(int x, int y, int w, int h, ISurfaceEx* sprite, int sx, int sy, int mode) override;
    int DrawSprite(int x, int y, ISurfaceEx* sprite, int mode) override;
    int FillRectMode(RECT rect, uint32_t colour, int mode, int level) override;
    int DrawLine(POINT from, POINT to, uint32_t colour, int mode, int level) override;
    int DrawTextFont(IGlyphFont* font, int x, int y, const char* text, uint32_t colour, int mode) override;
    int ReservedDraw(int a, int b, int c, int d) override;
    int SetPixel(int x, int y, uint32_t colour) override;
    int BlitToDC(HDC dc, int x, int y, int sx, int firstRow, int w, int rows) override;

    ISurface* SetTarget(ISurface* surface) override;
    // BlitRectFrom and BlitFrom on another canvas read this pointer directly, bypassing this
    // canvas's lists.
    ISurface* GetTarget() override { return target; }
    int BlitRectFrom(int x, int y, int w, int h, ICanvas* src, int sx, int sy, int mode) override;
    int BlitFrom(int x, int y, ICanvas* src, int mode) override;
    int PresentToDC(HDC dc, int dx, int dy, int sx, int sy, int w, int h) override;
    void InvalidateXYWH(int x, int y, int w, int h) override;
    // The single-list operations touch only redrawList. The Both variants also update presentList
    // when singleList is 0.
    void Invalidate(const RECT* rect) override { redrawList.AddDirtyRect(rect); }
    void InvalidateBoth(const RECT* rect) override;
    void InvalidateAllBoth() override;
    void ValidateBoth(const RECT* rect) override;
    void Validate(const RECT* rect) override { redrawList.SubtractRect(rect); }
    void ClearDirty() override { redrawList.Clear(); }
    void InvalidateAll() override { redrawList.SetFullRedraw(); }
    void MergeDirty() override { redrawList.MergeRects(); }
    CDirtyRectList* GetDirtyList() override { return &redrawList; }
    void AddDirtyList(CDirtyRectList* list) override { redrawList.AddList(list); }
    int IsDirty(const RECT* rect) override { return redrawList.IsDirty(rect); }
    void InvalidatePresentXYWH(int x, int y, int w, int h) override;
    // The present operations touch only presentList, which PresentToDC and IsPresentDirty ignore
    // while singleList is nonzero.
    void InvalidatePresent(const RECT* rect) override { presentList.AddDirtyRect(rect); }
    void ValidatePresent(const RECT* rect) override { presentList.SubtractRect(rect); }
    void ClearPresent() override { presentList.Clear(); }
    void InvalidatePresentAll() override { presentList.SetFullRedraw(); }
    void MergePresent() override { presentList.MergeRects(); }
    CDirtyRectList* GetPresentList() override { return &presentList; }
    void AddPresentList(CDirtyRectList* list) override { presentList.AddList(list); }
    int GetSingleList() override { return singleList; }
    // Switching modes copies no rectangles between the two lists.
    void SetSingleList(int flag) override { singleList = flag; }
    int IsPresentDirty(const RECT* rect) override;
    void DrawDirtyOutlines(ICanvas* canvas, uint16_t colour) override;
    void DrawPresentOutlines(ICanvas* canvas, uint16_t colour) override;
    int DrawTextFontClipped(IGlyphFont* font, int x, int y, const char* text, uint16_t colour, RECT clip, int mode) override;

protected:
    // Last in the ICanvas table; only Release calls it.
    virtual ~CCanvas();

private:
    // Called after any change of target or target size.
    void RefreshBounds();
    // Points the view at rectangle r of the target; the view's left and top are returned.
    void SetView(const RECT& r, int32_t& left, int32_t& top);
    // Runs op(surface, dx, dy) on the target (full redraw) or on the view per dirty rectangle.
    template <class F>
    int PerRect(bool stopOnZero, F op);
    static void Outlines(CDirtyRectList& list, ICanvas* canvas, uint16_t colour);

    // Stays nullptr until SetTarget. SetTarget never stores the canvas itself here.
    ISurface* target = nullptr;
    CDirtyRectList redrawList;
    CDirtyRectList presentList;
    // Shared by every rectangle in turn: each SetView rewrites it, so views from earlier
    // rectangles do not survive.
    SurfaceDesc viewDesc{};
    // Created in the constructor and released in the destructor.
    CSurface565* view;
    // Starts at 1, so presenting follows redrawList until SetSingleList(0) is called.
    int singleList = 1;
};

}  // namespace pictel
