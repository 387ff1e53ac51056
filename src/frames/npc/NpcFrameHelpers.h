#pragma once
// Small pieces the NPC service windows share: formatting with a fixed format, reading a typed
// count, the quality look of an item slot and the end of an NPC service.
#include <cstdint>
#include <cwchar>
#include <string>

namespace CEGUI {
class Window;
class ListboxItem;
class ItemEntry;
class String;
}
class IGameDataMgr;

namespace KZ {

// The format is always one of the windows' own literals, never text from data or players.
template <typename... Args>
std::wstring NpcFormat(const wchar_t* format, Args... args) {
    wchar_t buffer[512];
    const int written = std::swprintf(buffer, 512, format, args...);
    return written < 0 ? std::wstring() : std::wstring(buffer);
}

// The text read as an unsigned decimal number the way the C library reads one: leading blanks and
// a sign allowed, digits up to the first other character; a value past 32 bits saturates.
uint32_t ParseUnsigned(const std::wstring& text);

// The quality look of a slot: kind 1 items by their level band (0, 6, 9, 12), other items band 6,
// then the window properties of the game data for that key. True when any were applied.
bool ApplySlotQuality(IGameDataMgr* gameData, CEGUI::Window* slot, int32_t kind, int32_t level, uint8_t effect);

// Where an NPC stands as "%s(%d,%d)" (map name, x, y; at most 20 characters), empty when the map
// layer does not know the NPC.
std::wstring NpcPlaceText(uint32_t mapId, uint32_t npcId);

// The list's selection brush on a row, when the imageset defines it.
void SetRowBrush(CEGUI::ListboxItem* item);

// A list entry made once by name and kept when its list empties, so the next fill reuses it;
// null when the toolkit cannot make one.
CEGUI::ItemEntry* ReusableListEntry(const CEGUI::String& name);

// The quest data's reset that an NPC service window calls when it closes.
void ResetNpcService();

}  // namespace KZ
