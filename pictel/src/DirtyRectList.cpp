/*
 * Keeps the dirty area as disjoint rectangles in a fixed array of slots, threaded by index into a
 * singly linked list sorted by top edge, then left edge. AddDirtyRect clips each rectangle to the
 * bounds and splits it against the entries it overlaps, so stored rectangles never overlap.
 * SubtractRect carves an area out and MergeRects joins side-by-side neighbours. Once the slots run
 * out, the list drops its entries and sets a full-redraw flag, which makes later adds do nothing
 * and IsDirty answer 1, until Clear. GetFirst and GetNext share one cursor, which Unlink resets
 * when it frees the current slot.
 */
#include "pictel/DirtyRectList.h"

#include <algorithm>

using gdi::RECT;

namespace pictel {

namespace {
// Right and bottom are exclusive, so zero or negative width or height counts as empty.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
// Strict comparisons: rectangles that only share an edge, such as {0,0,10,10} and {10,0,20,10}, do
// not overlap.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

CDirtyRectList::CDirtyRectList() {
    Clear();
    // Bounds start empty, so every rectangle is clipped away until SetBounds is called.
    bounds = RECT{0, 0, 0, 0};
}

CDirtyRectList::~CDirtyRectList() = default;

// Frees every slot and clears the full-redraw flag; bounds are kept.
void CDirtyRectList::Clear() {
    for (int i = 0; i < kCapacity; ++i) {
        links[i] = kFree;
        rects[i] = RECT{0, 0, 0, 0};
    }
    head = kEnd;
    cursor = kEnd;
    count = 0;
    fullRedraw = 0;
}

void CDirtyRectList::SetBounds(const RECT* r) {
    // A null pointer leaves the bounds unchanged; stored entries are not re-clipped to new bounds.
    if (r) bounds = *r;
}

// Clips in place, e.g. {-5,2,30,8} with bounds {0,0,20,10} becomes {0,2,20,8}; false when nothing
// is left.
bool CDirtyRectList::ClipAndCheck(RECT& r) const {
    if (Empty(r)) return false;
    r.left = std::max(r.left, bounds.left);
    r.top = std::max(r.top, bounds.top);
    r.right = std::min(r.right, bounds.right);
    r.bottom = std::min(r.bottom, bounds.bottom);
    return !Empty(r);
}

// Takes the lowest free slot and links it into sort order; returns false without touching count
// when every slot is in use.
bool CDirtyRectList::Place(const RECT& r) {
    int slot = -1;
    for (int i = 0; i < kCapacity; ++i) {
        if (links[i] == kFree) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return false;
    rects[slot] = r;
    ++count;
    // link points at the field that holds the next index (head or a slot's link), so inserting in
    // front of the first entry needs no special case.
    int32_t* link = &head;
    while (*link != kEnd && rects[*link].top < r.top) link = &links[*link];
    while (*link != kEnd && rects[*link].top <= r.top && rects[*link].left < r.left) link = &links[*link];
    // A new rectangle with the same top and left as an entry goes in front of it.
    links[slot] = *link;
    *link = slot;
    return true;
}

// link is the field that refers to the slot being removed; it is redirected past the slot, which
// is marked free.
void CDirtyRectList::Unlink(int32_t* link) {
    int32_t slot = *link;
    *link = links[slot];
    links[slot] = kFree;
    // Resetting the cursor makes an ongoing GetNext walk end instead of following a freed slot.
    if (cursor == slot) cursor = kEnd;
    --count;
}

void CDirtyRectList::AddDirtyRect(const RECT* r) {
    if (r) AddDirtyRect(r->left, r->top, r->right, r->bottom);
}

// Only the first overlapping entry in list order is examined. The pieces of n outside it are added
// recursively, and each is checked against the whole list again. The loop repeats only after an
// entry has been swallowed.
void CDirtyRectList::AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (;;) {
        if (fullRedraw) return;
        // The count is checked before clipping, so an add to a full list sets full redraw even if
        // the rectangle would have been clipped away or was already covered.
        if (count >= kCapacity) {
            SetFullRedraw();
            return;
        }
        RECT n{left, top, right, bottom};
        if (!ClipAndCheck(n)) return;
        int32_t* link = &head;
        while (*link != kEnd && !Overlap(rects[*link], n)) link = &links[*link];
        if (*link == kEnd) {
            Place(n);  // a full list was handled above; nothing is dropped here
            return;
        }
        RECT r = rects[*link];
        if (n.left >= r.left && n.right <= r.right && n.top >= r.top && n.bottom <= r.bottom) return;
        // Only strict containment on all four sides swallows the entry; a shared edge falls
        // through to splitting.
        if (n.left < r.left && n.right > r.right && n.top < r.top && n.bottom > r.bottom) {
            Unlink(link);
            left = n.left;
            top = n.top;
            right = n.right;
            bottom = n.bottom;
            continue;  // compare the whole rectangle with the rest again
        }
        // Left and right pieces keep to r's vertical span, while top and bottom pieces take n's
        // full width, so the pieces cover n minus r without overlapping each other. E.g.
        // n={0,0,20,20}, r={0,5,10,15} gives {10,5,20,15}, {0,0,20,5} and {0,15,20,20}.
        if (n.left < r.left) AddDirtyRect(n.left, std::max(n.top, r.top), r.left, std::min(n.bottom, r.bottom));
        if (r.right < n.right) AddDirtyRect(r.right, std::max(n.top, r.top), n.right, std::min(n.bottom, r.bottom));
        if (n.top < r.top) AddDirtyRect(n.left, n.top, n.right, r.top);
        if (r.bottom < n.bottom) AddDirtyRect(n.left, r.bottom, n.right, n.bottom);
        return;
    }
}

// Unlike AddDirtyRect this never compares with stored entries; the callers here pass pieces cut
// from an entry's own area.
void CDirtyRectList::_AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (fullRedraw) return;
    if (count >= kCapacity) {
        SetFullRedraw();
        return;
    }
    RECT n{left, top, right, bottom};
    if (!ClipAndCheck(n)) return;
    if (!Place(n)) gdi::OutputDebugStringA("_AddDirtyRect, the buffer is full!");
}

// Each entry overlapping c is removed and replaced by up to four pieces outside c: a full-width
// strip above, left and right strips inside c's vertical band, and a full-width strip below. E.g.
// r={0,0,10,10}, c={3,3,6,6} leaves {0,0,10,3}, {0,3,3,6}, {6,3,10,6} and {0,6,10,10}.
void CDirtyRectList::SubtractRect(const RECT* cp) {
    if (!cp || count == 0) return;
    const RECT c = *cp;
    int32_t* link = &head;
    while (*link != kEnd) {
        // Copied because Unlink frees the slot and placing pieces may reuse it.
        RECT r = rects[*link];
        if (!Overlap(r, c)) {
            link = &links[*link];
            continue;
        }
        // Remember where R was linked from by its predecessor's slot, since placing pieces relinks.
        int32_t prevSlot = (link == &head) ? -1 : static_cast<int32_t>(link - links);
        Unlink(link);
        if (r.top < c.top) _AddDirtyRect(r.left, r.top, r.right, c.top);
        if (r.left < c.left) _AddDirtyRect(r.left, std::max(c.top, r.top), c.left, std::min(r.bottom, c.bottom));
        if (c.right < r.right) _AddDirtyRect(c.right, std::max(c.top, r.top), r.right, std::min(r.bottom, c.bottom));
        if (c.bottom < r.bottom) _AddDirtyRect(r.left, c.bottom, r.right, r.bottom);
        // When the slots ran out during the pieces, the list is already in full-redraw state and
        // scanning stops.
        if (fullRedraw) return;
        // The pieces no longer overlap c, so rescanning from the predecessor just steps past them.
        link = prevSlot < 0 ? &head : &links[prevSlot];
    }
}

// Repeats passes until none joins anything. A later entry S joins R when its left edge equals R's
// right edge and it starts above R's bottom; sort order already gives S.top >= R.top. Their shared
// vertical band becomes S, widened left to R.left, and the rest goes back to R or into new pieces.
// E.g. R={0,0,10,10}, S={10,5,20,10} become R={0,0,10,5} and S={0,5,20,10}.
void CDirtyRectList::MergeRects() {
    if (fullRedraw || count < 2) return;
    bool joined = true;
    while (joined) {
        joined = false;
        int32_t* rLink = &head;
        while (*rLink != kEnd && links[*rLink] != kEnd) {
            bool rGone = false;
            int32_t rs = *rLink;
            for (int32_t s = links[rs]; s != kEnd; s = links[s]) {
                RECT& R = rects[rs];
                RECT& S = rects[s];
                if (!(R.right == S.left && S.top < R.bottom)) continue;
                joined = true;
                // R starts higher, so it keeps only its part above S.
                if (R.top < S.top) {
                    if (R.bottom > S.bottom) {
                        RECT piece{R.left, S.bottom, R.right, R.bottom};
                        R.bottom = S.top;
                        S.left = R.left;
                        _AddDirtyRect(piece.left, piece.top, piece.right, piece.bottom);
                    } else if (R.bottom < S.bottom) {
                        RECT piece{S.left, R.bottom, S.right, S.bottom};
                        S.bottom = R.bottom;
                        R.bottom = S.top;
                        S.left = R.left;
                        _AddDirtyRect(piece.left, piece.top, piece.right, piece.bottom);
                    } else {
                        R.bottom = S.top;
                        S.left = R.left;
                    }
                } else {
                    // Same top: R is taken into S entirely and its slot freed, which is why the
                    // inner loop must stop (rGone).
                    RECT oldR = R, oldS = S;
                    if (R.bottom > S.bottom) {
                        S.left = R.left;
                        Unlink(rLink);
                        _AddDirtyRect(oldR.left, oldS.bottom, oldR.right, oldR.bottom);
                    } else if (R.bottom < S.bottom) {
                        S.bottom = R.bottom;
                        S.left = R.left;
                        Unlink(rLink);
                        _AddDirtyRect(oldS.left, oldR.bottom, oldS.right, oldS.bottom);
                    } else {
                        S.left = R.left;
                        Unlink(rLink);
                    }
                    rGone = true;
                }
                if (fullRedraw) return;
                if (rGone) break;
            }
            if (fullRedraw) return;
            // When R was unlinked, *rLink already holds its successor, which is compared next.
            if (!rGone) rLink = &links[*rLink];
        }
    }
}

// Only the head, cursor and count are reset; the slots are marked free by Clear.
void CDirtyRectList::SetFullRedraw() {
    if (fullRedraw) return;
    if (count > 0) {
        head = kEnd;
        cursor = kEnd;
        count = 0;
    }
    fullRedraw = 1;
}

void CDirtyRectList::AddList(CDirtyRectList* other) {
    // Adding a list to itself is ignored, since the walk would run over entries being changed by
    // the adds. The other list's cursor is moved by the walk.
    if (!other || other == this) return;
    for (RECT* r = other->GetFirst(); r; r = other->GetNext()) AddDirtyRect(r->left, r->top, r->right, r->bottom);
}

// The query is clipped to the bounds first. Because entries are sorted by top, the walk stops at
// the first entry starting below q.
int CDirtyRectList::IsDirty(const RECT* r) const {
    if (fullRedraw) return 1;
    if (!r) return 0;
    RECT q{std::max(r->left, bounds.left), std::max(r->top, bounds.top), std::min(r->right, bounds.right),
           std::min(r->bottom, bounds.bottom)};
    if (Empty(q)) return 0;
    for (int32_t i = head; i != kEnd; i = links[i]) {
        if (rects[i].top > q.bottom) break;
        if (Overlap(rects[i], q)) return 1;
    }
    return 0;
}

// GetFirst restarts the shared cursor, so two walks cannot run at once.
RECT* CDirtyRectList::GetFirst() {
    if (head == kEnd) {
        cursor = kEnd;
        return nullptr;
    }
    cursor = head;
    return &rects[cursor];
}

RECT* CDirtyRectList::GetNext() {
    if (cursor == kEnd) return nullptr;
    cursor = links[cursor];
    if (cursor == kEnd) return nullptr;
    return &rects[cursor];
}

}  // namespace pictel
