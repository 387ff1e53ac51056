/*
 * Glue between game text and CEGUI: wide-string conversion, cached number texts, colour-rect
 * strings, text colouring by look, and pools of list and tree items that the caller creates once,
 * refills with SetListItem and deletes itself.
 */
#include "public/Trevalle/UiHelpers.h"

#include <CEGUI/ImageManager.h>
#include <CEGUI/Window.h>
#include <CEGUI/widgets/TabButton.h>

#include <cstdio>
#include <cstring>

// Each wchar_t unit becomes one code point on its own; units are never combined.
CEGUI::String ToUIString(const std::wstring& text)
{
    CEGUI::String s;
    for (wchar_t c : text) {
        s += static_cast<CEGUI::utf32>(c);
    }
    return s;
}

// Each code point is narrowed by a cast, so values wider than wchar_t are cut to its width.
std::wstring FromUIString(const CEGUI::String& text)
{
    std::wstring w;
    w.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i) {
        w.push_back(static_cast<wchar_t>(text[i]));
    }
    return w;
}

namespace {
const std::wstring& SmallNumber(uint32_t n)
{
    static const std::vector<std::wstring> kTexts = [] {
        std::vector<std::wstring> v;
        for (int i = 0; i < 100; ++i) {
            v.push_back(std::to_wstring(i));
        }
        return v;
    }();
    // The caller must pass n below 100; the table is built on first use.
    return kTexts[n];
}
} // namespace

const CEGUI::String& NumberToUIString(uint32_t n)
{
    // The returned reference points at one shared static that the next call overwrites, so copy it
    // to keep it.
    static CEGUI::String s;
    s = ToUIString(n < 100 ? SmallNumber(n) : std::to_wstring(n));
    return s;
}

const std::wstring& NumberToWString(uint32_t n)
{
    static std::wstring s;
    s = n < 100 ? SmallNumber(n) : std::to_wstring(n);
    return s;
}

CEGUI::String MakeColourRect(uint32_t argb)
{
    char buf[64];
    // 0xFF5CA925 gives "tl:FF5CA925 tr:FF5CA925 bl:FF5CA925 br:FF5CA925", 47 characters, so the
    // 64-byte buffer always fits.
    std::snprintf(buf, sizeof(buf), "tl:%08X tr:%08X bl:%08X br:%08X", argb, argb, argb, argb);
    return CEGUI::String(buf);
}

// Each generated getter builds its string on the first call and returns that same object
// afterwards.
#define OMBREL_COLOUR_RECT(fn, value)                                                              \
    const CEGUI::String& fn()                                                                      \
    {                                                                                              \
        static const CEGUI::String s = MakeColourRect(value);                                      \
        return s;                                                                                  \
    }
OMBREL_COLOUR_RECT(GetWhiteColourRect, 0xFFFFFFFF)
OMBREL_COLOUR_RECT(GetRedColourRect, 0xFFFF0103)
OMBREL_COLOUR_RECT(GetGreenColourRect, 0xFF5CA925)
OMBREL_COLOUR_RECT(GetOrangeColourRect, 0xFFFF9933)
OMBREL_COLOUR_RECT(GetGreyColourRect, 0xFF7D7D7D)
OMBREL_COLOUR_RECT(GetDarkGreyColourRect, 0xFF535353)
OMBREL_COLOUR_RECT(GetRosyGreyColourRect, 0xFF8E8383)
#undef OMBREL_COLOUR_RECT

namespace {
void SetTextColour(CEGUI::Window* window, uint32_t argb)
{
    if (window == nullptr) {
        return;
    }
    // Editboxes of this look take one plain hex colour in NormalTextColor, while other windows
    // take a four-corner rect in TextColors. When a window lacks the property it expects, nothing
    // changes.
    if (window->getLookNFeel() == "GameLook/Editbox") {
        char buf[16];
        std::snprintf(buf, sizeof(buf), "%08X", argb);
        if (window->isPropertyPresent("NormalTextColor")) {
            window->setProperty("NormalTextColor", buf);
        }
        return;
    }
    if (window->isPropertyPresent("TextColors")) {
        window->setProperty("TextColors", MakeColourRect(argb));
    }
}
} // namespace

void SetNormalTextColour(CEGUI::Window* window)
{
    SetTextColour(window, NORMAL_TEXT_COLOUR);
}

void SetDimTextColour(CEGUI::Window* window)
{
    SetTextColour(window, DIM_TEXT_COLOUR);
}

void InitFriendEntry(STRU_FRIEND_ENTRY* entry)
{
    if (entry == nullptr) {
        return;
    }
    *entry = STRU_FRIEND_ENTRY{};
}

// The final false turns off CEGUI's auto-delete, so the listbox never frees this item and its
// owner must delete it.
CSelectListBoxItem_ManualDelete::CSelectListBoxItem_ManualDelete(const CEGUI::String& text)
    : CEGUI::ListboxTextItem(text, 0, nullptr, false, false)
{
    // The brush exists once the game's imagesets are loaded.
    if (CEGUI::ImageManager::getSingletonPtr() != nullptr &&
        CEGUI::ImageManager::getSingleton().isDefined("GameLook/MultiListSelectionBrush")) {
        setSelectionBrushImage("GameLook/MultiListSelectionBrush");
    }
}

CSelectListBoxItem_ManualDelete::~CSelectListBoxItem_ManualDelete() = default;

CTreeTextItem_ManualDelete::CTreeTextItem_ManualDelete(const CEGUI::String& text)
    : CEGUI::TreeItem(text, 0, nullptr, false, false)
{
}

CTreeTextItem_ManualDelete::~CTreeTextItem_ManualDelete() = default;

void SetListItem(const std::wstring& text, CEGUI::ListboxTextItem* item, uint32_t colour, uint32_t id)
{
    if (item == nullptr) {
        return;
    }
    // Pool items are reused, so selection and disabled flags from a previous fill are cleared. A
    // colour of 0 leaves the item's current colours as they are.
    item->setSelected(false);
    item->setDisabled(false);
    item->setText(ToUIString(text));
    item->setID(id);
    if (colour != 0) {
        item->setTextColours(CEGUI::Colour(colour));
    }
}

namespace {

// Items are made once and reused across refills of a list or tree.
template <typename T>
void GrowPool(size_t count, std::vector<T*>& pool)
{
    if (pool.size() >= count) {
        return;
    }
    // Pools only grow: a smaller count leaves extra items in place, and reserving once avoids
    // repeated reallocation.
    pool.reserve(count);
    while (pool.size() < count) {
        pool.push_back(new T());
    }
}

template <typename T>
void DeletePool(std::vector<T*>& pool)
{
    // Every item is freed and the pool emptied, so no list or tree may still hold these items
    // afterwards.
    for (T* item : pool) {
        delete item;
    }
    pool.clear();
}

} // namespace

void GrowListItemPool(size_t count, std::vector<CSelectListBoxItem_ManualDelete*>& pool)
{
    GrowPool(count, pool);
}

void ClearListItemPool(std::vector<CSelectListBoxItem_ManualDelete*>& pool)
{
    DeletePool(pool);
}

void GrowTreeItemPool(size_t count, std::vector<CTreeTextItem_ManualDelete*>& pool)
{
    GrowPool(count, pool);
}

void DeleteTreeTextItems(std::vector<CTreeTextItem_ManualDelete*>& pool)
{
    DeletePool(pool);
}

CEGUI::TabButton* FindTabButton(CEGUI::Window* parent, CEGUI::Window* page)
{
    if (!parent || !page)
        return nullptr;
    // Depth-first: each child is tested, then its whole subtree, before the next sibling, so the
    // first match in that order wins.
    for (size_t i = 0; i < parent->getChildCount(); ++i) {
        CEGUI::Window* w = parent->getChildAtIdx(i);
        auto* button = dynamic_cast<CEGUI::TabButton*>(w);
        if (button && button->getTargetWindow() == page)
            return button;
        if (CEGUI::TabButton* inner = FindTabButton(w, page))
            return inner;
    }
    return nullptr;
}
