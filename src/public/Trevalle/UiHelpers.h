#pragma once
// Small helpers every window shares: number texts kept in reusable statics,
// colour-rectangle texts, standard text colours, id bands, the initial
// contact record and list/tree items whose memory the windows manage.

#include <cstdint>
#include <string>
#include <vector>

#include <CEGUI/String.h>
#include <quenby/Contacts.h>
#include <CEGUI/widgets/ListboxTextItem.h>
#include <CEGUI/widgets/TreeItem.h>

namespace CEGUI {
class Window;
class TabButton;
}

// Static result, overwritten by the next call.
const CEGUI::String& NumberToUIString(uint32_t n);
const std::wstring& NumberToWString(uint32_t n);

const CEGUI::String& GetWhiteColourRect();
const CEGUI::String& GetRedColourRect();
const CEGUI::String& GetGreenColourRect();
const CEGUI::String& GetOrangeColourRect();
const CEGUI::String& GetGreyColourRect();
const CEGUI::String& GetDarkGreyColourRect();
const CEGUI::String& GetRosyGreyColourRect();
// "tl:AARRGGBB tr:... bl:... br:..." with one colour at all corners.
CEGUI::String MakeColourRect(uint32_t argb);

enum : uint32_t { NORMAL_TEXT_COLOUR = 0xFFEDE8B4, DIM_TEXT_COLOUR = 0xFFA89E8C };
void SetNormalTextColour(CEGUI::Window* window);
void SetDimTextColour(CEGUI::Window* window);

// The tab button a tab control made for one of its pages (searched below parent), or null.
CEGUI::TabButton* FindTabButton(CEGUI::Window* parent, CEGUI::Window* page);

inline bool IsRoomIdInFirstBand(uint32_t id)
{
    return id >= 400810 && id <= 400840;
}
inline bool IsRoomIdInSecondBand(uint32_t id)
{
    return id >= 400850 && id <= 400890;
}

void InitFriendEntry(STRU_FRIEND_ENTRY* entry);

// List-box item the list never deletes (auto-delete off).
class CSelectListBoxItem_ManualDelete : public CEGUI::ListboxTextItem {
public:
    explicit CSelectListBoxItem_ManualDelete(const CEGUI::String& text = "");
    ~CSelectListBoxItem_ManualDelete() override;
};

class CTreeTextItem_ManualDelete : public CEGUI::TreeItem {
public:
    explicit CTreeTextItem_ManualDelete(const CEGUI::String& text = "");
    ~CTreeTextItem_ManualDelete() override;
};

// Refreshes a pooled item: unselected, enabled, text, id, and the colour
// unless it is 0.
void SetListItem(const std::wstring& text, CEGUI::ListboxTextItem* item, uint32_t colour, uint32_t id);
void GrowListItemPool(size_t count, std::vector<CSelectListBoxItem_ManualDelete*>& pool);
void ClearListItemPool(std::vector<CSelectListBoxItem_ManualDelete*>& pool);
void GrowTreeItemPool(size_t count, std::vector<CTreeTextItem_ManualDelete*>& pool);
void DeleteTreeTextItems(std::vector<CTreeTextItem_ManualDelete*>& pool);

// Wide text to the toolkit's string and back.
CEGUI::String ToUIString(const std::wstring& text);
std::wstring FromUIString(const CEGUI::String& text);
