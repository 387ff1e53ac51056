// At most 100 disjoint dirty rectangles inside a bounds rectangle, with a full-redraw state
// for overflow. Fixed storage, no allocation.
#pragma once

#include <cstdint>

#include "gdi/Gdi.h"

namespace pictel {

class CDirtyRectList {
public:
    static constexpr int kCapacity = 100;

    CDirtyRectList();
    virtual ~CDirtyRectList();

    void Clear();
    void SetBounds(const gdi::RECT* bounds);
    void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void AddDirtyRect(const gdi::RECT* rect);
    void _AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SubtractRect(const gdi::RECT* rect);
    void MergeRects();
    void SetFullRedraw();
    int IsFullRedraw() const { return fullRedraw; }
    int GetCount() const { return count; }
    void AddList(CDirtyRectList* other);
    int IsDirty(const gdi::RECT* rect) const;
    gdi::RECT* GetFirst();
    gdi::RECT* GetNext();
    const gdi::RECT& Bounds() const { return bounds; }

private:
    static constexpr int32_t kFree = -1;
    static constexpr int32_t kEnd = -2;
    // Stores without comparing; false when no slot is free.
    bool Place(const gdi::RECT& r);
    // Unlinks the slot that *link points at; *link then points at its successor.
    void Unlink(int32_t* link);
    bool ClipAndCheck(gdi::RECT& r) const;

    gdi::RECT rects[kCapacity];
    int32_t links[kCapacity];
    int32_t cursor;
    int32_t head;
    int32_t count;
    gdi::RECT bounds;
    int32_t fullRedraw;
};

}  // namespace pictel
