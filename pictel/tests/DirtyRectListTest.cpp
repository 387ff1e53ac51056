// The dirty-rectangle list: splitting, subtracting, merging, the full-redraw state, and the
// invariants that must survive any sequence of operations.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "pictel/DirtyRectList.h"

using gdi::RECT;
using pictel::CDirtyRectList;

namespace {

// Walks the list's GetFirst/GetNext cursor and copies each rectangle in stored order.
std::vector<RECT> Rects(CDirtyRectList& l) {
    std::vector<RECT> out;
    for (RECT* r = l.GetFirst(); r; r = l.GetNext()) out.push_back(*r);
    return out;
}

// Compares two rectangle lists element by element, so order matters.
bool Same(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right || a[i].bottom != b[i].bottom) return false;
    return true;
}

std::string Show(const std::vector<RECT>& v) {
    std::string s;
    for (const RECT& r : v)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
    return s;
}

// Gives each list 1000 x 1000 bounds in its constructor, because a list without bounds stores
// nothing.
struct List : CDirtyRectList {
    explicit List(RECT b = RECT{0, 0, 1000, 1000}) { SetBounds(&b); }
};

TEST(DirtyRects, AddingSplitsAroundWhatIsStored) {
    struct Case {
        const char* name;
        std::vector<RECT> adds;
        std::vector<RECT> want;
    };
    const std::vector<Case> kCases{
        {"inside", {{0, 0, 10, 10}, {2, 2, 8, 8}}, {{0, 0, 10, 10}}},
        {"corner overlap", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 10, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
        {"swallows", {{2, 2, 8, 8}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"wider", {{0, 0, 10, 10}, {0, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"touching stays", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"ordered by top then left", {{50, 5, 60, 6}, {0, 5, 10, 6}, {0, 0, 1, 1}}, {{0, 0, 1, 1}, {0, 5, 10, 6}, {50, 5, 60, 6}}},
        {"clipped to bounds", {{-5, -5, 3, 3}, {990, 990, 2000, 2000}}, {{0, 0, 3, 3}, {990, 990, 1000, 1000}}},
        {"empty dropped", {{5, 5, 5, 9}, {9, 9, 3, 3}}, {}},
    };
    for (const Case& c : kCases) {
        List l;
        for (const RECT& r : c.adds) l.AddDirtyRect(&r);
        EXPECT_TRUE(Same(Rects(l), c.want)) << c.name << ": " << Show(Rects(l));
        EXPECT_EQ(l.GetCount(), static_cast<int>(c.want.size())) << c.name;
    }
}

TEST(DirtyRects, SubtractAndMerge) {
    List s;
    s.AddDirtyRect(0, 0, 20, 20);
    RECT c{5, 5, 15, 15};
    s.SubtractRect(&c);
    // Removing the middle 10 x 10 from a 20 x 20 square leaves four bands: full-width top and
    // bottom (100 each) and two 5 x 10 sides (50 each). 400 - 100 = 300.
    EXPECT_TRUE(Same(Rects(s), {{0, 0, 20, 5}, {0, 5, 5, 15}, {15, 5, 20, 15}, {0, 15, 20, 20}})) << Show(Rects(s));

    struct Case {
        std::vector<RECT> adds;
        std::vector<RECT> want;
    };
    // A merge joins side-by-side pieces that share top and bottom. In the second case the band y
    // 5..10 of the tall rectangle joins the 10 x 5 neighbour into (0,5,20,10), leaving the tall
    // one's top and bottom pieces.
    const std::vector<Case> kCases{
        {{{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {{{0, 0, 10, 20}, {10, 5, 20, 10}}, {{0, 0, 10, 5}, {0, 5, 20, 10}, {0, 10, 10, 20}}},
        {{{0, 0, 10, 10}, {10, 5, 20, 20}}, {{0, 0, 10, 5}, {0, 5, 20, 10}, {10, 10, 20, 20}}},
        {{{0, 0, 10, 10}, {10, 0, 20, 5}}, {{0, 0, 20, 5}, {0, 5, 10, 10}}},
        {{{0, 0, 10, 5}, {10, 0, 20, 10}}, {{0, 0, 20, 5}, {10, 5, 20, 10}}},
        {{{0, 0, 5, 5}, {5, 0, 10, 5}, {10, 0, 15, 5}}, {{0, 0, 15, 5}}},
    };
    for (const Case& k : kCases) {
        List l;
        for (const RECT& r : k.adds) l.AddDirtyRect(&r);
        l.MergeRects();
        auto got = Rects(l);
        // Only the order by top is certain after a merge: compare as sets.
        auto key = [](const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); };
        std::set<std::tuple<int, int, int, int>> a, b;
        for (const RECT& r : got) a.insert(key(r));
        for (const RECT& r : k.want) b.insert(key(r));
        EXPECT_EQ(a, b) << Show(got);
    }
}

TEST(DirtyRects, FullRedrawAtOneHundred) {
    List l;
    // Adds 100 disjoint 1 x 1 rectangles at x = 0, 2, ..., 198, so none merge or overlap.
    for (int i = 0; i < 100; ++i) l.AddDirtyRect(i * 2, 0, i * 2 + 1, 1);
    ASSERT_EQ(l.GetCount(), 100);
    EXPECT_EQ(l.IsFullRedraw(), 0);
    // The 101st add, even an empty one, switches to full redraw. The list is emptied and every
    // area counts as dirty, even beyond the bounds.
    l.AddDirtyRect(5, 5, 5, 5);  // even an empty rectangle
    EXPECT_EQ(l.IsFullRedraw(), 1);
    EXPECT_EQ(l.GetCount(), 0);
    EXPECT_EQ(l.GetFirst(), nullptr);
    RECT outside{5000, 5000, 5001, 5001};
    EXPECT_EQ(l.IsDirty(&outside), 1);
    l.AddDirtyRect(0, 0, 5, 5);
    l.SubtractRect(&outside);
    l.MergeRects();
    // In full redraw, adds, subtracts and merges leave the list empty. Only Clear leaves that
    // state.
    EXPECT_EQ(l.GetCount(), 0);
    l.Clear();
    EXPECT_EQ(l.IsFullRedraw(), 0);
    l.AddDirtyRect(0, 0, 5, 5);
    EXPECT_EQ(l.GetCount(), 1);
}

TEST(DirtyRects, IsDirtyAndEmptyBounds) {
    CDirtyRectList unbounded;
    unbounded.AddDirtyRect(0, 0, 10, 10);
    EXPECT_EQ(unbounded.GetCount(), 0) << "nothing is stored before the bounds are set";
    RECT r{0, 0, 5, 5};
    EXPECT_EQ(unbounded.IsDirty(&r), 0);

    List l;
    l.AddDirtyRect(10, 10, 20, 20);
    struct Case {
        RECT q;
        int want;
    };
    // Edges are exclusive, so (0,0,10,10) and (20,20,30,30) only touch (10,10)-(20,20) and are not
    // dirty. (19,0,30,11) shares the pixel (19,10).
    for (const Case& c : std::vector<Case>{{{0, 0, 5, 5}, 0}, {{15, 15, 16, 16}, 1}, {{0, 0, 10, 10}, 0}, {{19, 0, 30, 11}, 1}, {{20, 20, 30, 30}, 0}})
        EXPECT_EQ(l.IsDirty(&c.q), c.want) << Show({c.q});

    List other;
    other.AddDirtyRect(0, 0, 15, 15);
    // AddList adds the other list's rectangles, so (0,0,5,5) now overlaps a mark.
    l.AddList(&other);
    EXPECT_EQ(l.IsDirty(&r), 1);
}

// Any mix of operations keeps the rectangles disjoint, inside the bounds and ordered by top,
// and the covered area is exactly what was added minus what was subtracted.
TEST(DirtyRects, InvariantsUnderRandomOperations) {
    const int W = 64, H = 48;
    // A fixed seed makes every round repeatable.
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        List l(RECT{0, 0, W, H});
        // Pixel model of the expected dirty area. An add paints 1 and a subtract paints 0, both
        // cut to the bounds the way the list cuts them.
        std::vector<uint8_t> model(W * H, 0);
        bool full = false;
        const int ops = 1 + static_cast<int>(rng() % 30);
        for (int k = 0; k < ops; ++k) {
            int x0 = static_cast<int>(rng() % (W + 10)) - 5, y0 = static_cast<int>(rng() % (H + 10)) - 5;
            // Corners range from -5 to W+4 or H+4, and sizes from 0 to 24 or 19, so rectangles may
            // be empty, partly outside or wholly outside the bounds.
            RECT r{x0, y0, x0 + static_cast<int>(rng() % 25), y0 + static_cast<int>(rng() % 20)};
            // Out of every 10 draws, 6 are adds, 3 subtracts and 1 a merge.
            const int op = static_cast<int>(rng() % 10);
            auto paint = [&](uint8_t v) {
                for (int y = std::max(0, r.top); y < std::min(H, r.bottom); ++y)
                    for (int x = std::max(0, r.left); x < std::min(W, r.right); ++x) model[y * W + x] = v;
            };
            if (op < 6) {
                // An add made at 100 stored rectangles switches the list to full redraw. The list
                // then holds nothing to compare with the model, so the round stops.
                if (l.GetCount() >= 100) full = true;
                l.AddDirtyRect(&r);
                paint(1);
            } else if (op < 9) {
                l.SubtractRect(&r);
                paint(0);
            } else {
                l.MergeRects();
            }
            if (l.IsFullRedraw()) full = true;
            if (full) break;
            std::vector<uint8_t> cover(W * H, 0);
            int prevTop = -1;
            // Every stored rectangle must be non-empty, inside the bounds, with tops never
            // decreasing. Together they must cover each model pixel exactly once.
            for (const RECT& q : Rects(l)) {
                ASSERT_LT(q.left, q.right);
                ASSERT_LT(q.top, q.bottom);
                ASSERT_GE(q.left, 0);
                ASSERT_GE(q.top, 0);
                ASSERT_LE(q.right, W);
                ASSERT_LE(q.bottom, H);
                ASSERT_GE(q.top, prevTop) << "ordered by top";
                prevTop = q.top;
                for (int y = q.top; y < q.bottom; ++y)
                    for (int x = q.left; x < q.right; ++x) {
                        ASSERT_EQ(cover[y * W + x], 0) << "rectangles overlap in round " << round;
                        cover[y * W + x] = 1;
                    }
            }
            ASSERT_EQ(cover, model) << "covered area differs in round " << round << " after op " << op;
        }
    }
}

}  // namespace
