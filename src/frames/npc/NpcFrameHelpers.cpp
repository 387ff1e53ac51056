/*
 * Reads typed counts, gives item slots their quality look, formats where an NPC stands, brushes
 * list rows, makes list entries that can be reused, and resets the quest data when a service ends.
 * Each function stands alone and null-checks whatever it reaches through the global managers, so a
 * missing manager yields an empty or false result instead of a call.
 */
#include "frames/npc/NpcFrameHelpers.h"

#include <cwctype>

#include <CEGUI/CEGUI.h>

#include "frames/common/FilterBagFrame.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"

namespace KZ {

// The value is built in 64 bits and checked after each digit, so it never overflows. For example
// "4294967296" passes 0xFFFFFFFF on its last digit and returns 0xFFFFFFFF, and "  -5" reads 5 and
// then wraps to 4294967291. Text with no digits returns 0.
uint32_t ParseUnsigned(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    uint64_t value = 0;
    // Reading stops at the first character that is not a digit, so "12ab" gives 12.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - L'0');
        if (value > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    }
    // A negative number wraps the way the C library's unsigned reading does.
    return negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(value)) : static_cast<uint32_t>(value);
}

bool ApplySlotQuality(IGameDataMgr* gameData, CEGUI::Window* slot, int32_t kind, int32_t level, uint8_t effect) {
    // An effect of 0 means no look at all, so the game data is never asked.
    if (!gameData || !slot || effect == 0)
        return false;
    const auto properties =
        gameData->GetSlotEffect(CFilterBagFrame::SlotEffectKey(static_cast<uint8_t>(kind), level, effect));
    // With no properties for the key, the slot's effect is left as it was and false is returned.
    if (properties.empty())
        return false;
    // The effect is switched on before the properties are set, and every property of the key is
    // then applied in turn.
    CEGUI::CWindowExt::SetEffectEnabled(slot, true);
    for (const auto& [name, value] : properties)
        slot->setProperty(ToGuiString(name), ToGuiString(value));
    return true;
}

std::wstring NpcPlaceText(uint32_t mapId, uint32_t npcId) {
    IMapMgr* maps = GetGlobalMapMgr();
    int32_t x = 0, y = 0;
    // Returns empty text when the NPC's position is unknown. A map with no record or no name still
    // formats, with an empty name, as "(x,y)".
    if (!maps || !maps->FindNpcPosition(mapId, npcId, &x, &y))
        return std::wstring();
    IMapIDMgr* ids = GetGlobalMapIDMgr();
    const STRU_MAP_RECORD* record = ids ? ids->GetMapRecord(mapId) : nullptr;
    const wchar_t* name = record && record->pszName ? record->pszName : L"";
    // The name is data: it fills the format, never is one.
    std::wstring text = NpcFormat(L"%ls(%d,%d)", name, x, y);
    // The cut is at 20 wide characters, so a long map name can cut off part or all of the
    // coordinates.
    if (text.size() > 20)
        text.resize(20);
    return text;
}

void SetRowBrush(CEGUI::ListboxItem* item) {
    // The brush is set only if the imageset defines it; otherwise the row keeps its default brush.
    if (item && CEGUI::ImageManager::getSingleton().isDefined("GameLook/MultiListSelectionBrush"))
        item->setSelectionBrushImage("GameLook/MultiListSelectionBrush");
}

CEGUI::ItemEntry* ReusableListEntry(const CEGUI::String& name) {
    // An entry that already exists under this name is returned as is, so repeated fills reuse one
    // window per name.
    if (auto* entry = dynamic_cast<CEGUI::ItemEntry*>(CEGUI::CWindowMgr::GetWindow(name)))
        return entry;
    CEGUI::ItemEntry* entry = nullptr;
    try {
        // The toolkit throws when it cannot make the window, for example when the look is missing.
        // That case becomes a null return instead.
        entry = dynamic_cast<CEGUI::ItemEntry*>(CEGUI::CWindowMgr::CreateWnd("GameLook/ListViewItemEntry", name));
    } catch (const CEGUI::Exception&) {
        entry = nullptr;
    }
    if (!entry)
        return nullptr;
    // The entry is not destroyed with its list, so whoever owns the list must remove its entries
    // before the list goes away.
    entry->setDestroyedByParent(false);
    entry->setSelectable(true);
    return entry;
}

void ResetNpcService() {
    // Each link from the game core to the quest data is checked; if any link is missing, nothing
    // is reset.
    IGameCore* core = GetGlobalGameCore();
    ITaskHost* host = core ? core->GetTaskHost() : nullptr;
    if (ITaskDataMgr* data = host ? host->GetTaskDataMgr() : nullptr)
        data->Reset();
}

}  // namespace KZ
