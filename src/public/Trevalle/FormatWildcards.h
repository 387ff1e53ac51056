#pragma once
// Placeholder expansion of quest and NPC texts. The values come from the game
// logic and the map through IWildcardSource, which the game side installs;
// without one every placeholder disappears.

#include "public/Trevalle/FormatText.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct STRU_WILDCARD_HERO {
    std::wstring name;
    bool female = false;
    uint8_t race = 0;
    std::wstring profession;     // empty: the skill manager names none
    uint32_t relationPlayerId = 0; // the player of the hero's relation record
};

// What the expansion reads of a quest record.
struct STRU_WILDCARD_QUEST {
    uint32_t npcId = 0; // the quest manager's NPC for the quest; 0 none
    uint32_t mapId = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint32_t monsterId = 0;
    struct Target {
        uint8_t kind = 0;
        uint32_t value = 0;
    };
    Target targets[12];
    uint8_t targetCount = 0; // entries beyond 12 are ignored
};

class IWildcardSource {
public:
    virtual ~IWildcardSource() = default;
    virtual bool GetHero(STRU_WILDCARD_HERO& hero) = 0;
    virtual bool GetQuest(uint32_t questId, STRU_WILDCARD_QUEST& quest) = 0;
    // Name of a valid NPC table record.
    virtual bool GetNpcName(uint32_t npcId, std::wstring& name) = 0;
    // The first of the 32-bit values the map gives for the NPC; 0 when none.
    virtual uint32_t GetNpcMapValue(uint32_t npcId) = 0;
    virtual bool GetPlayerName(uint32_t playerId, std::wstring& name) = 0;
    virtual bool GetMapName(uint32_t mapId, std::wstring& name) = 0;
    // The NPC the game data names for a quest's item target; false when none.
    virtual bool GetItemTargetNpc(uint32_t questId, uint32_t itemId, uint32_t& npcId, uint16_t& mapValue) = 0;
    virtual bool GetItem(uint32_t itemId, std::wstring& name, uint8_t& quality) = 0;
    // The alternative item for a quest's item; 0 when none.
    virtual uint32_t GetAlternativeItem(uint32_t questId, uint32_t itemId) = 0;
    virtual bool GetPetPlace(uint32_t petId, uint32_t& mapId, uint16_t& x, uint16_t& y) = 0;
    virtual bool GetPetName(uint32_t petId, std::wstring& name) = 0;
};

void SetWildcardSource(IWildcardSource* source);
IWildcardSource* GetWildcardSource();

// The shared result of ExpandFormatWildcards; each call replaces it.
extern CFormatText g_ExpandedFormatText;

// Expands the placeholder runs (type 8) of `source` for a quest; other runs
// are appended unchanged (equal neighbouring formats merge).
CFormatText* ExpandFormatWildcards(uint32_t questId, const CFormatText& source);

// ("%1", name), ("%2", "姑娘"/"小伙子"), ("%3", race name); empty without a hero.
std::vector<std::pair<std::wstring, std::wstring>> GetTalkTextPlaceholders();

// Registers the three replacements with a rich-text box (any type with
// AddTransMeaning(key, value)).
template <typename Box>
void FillTalkTextPlaceholders(Box* box)
{
    if (box == nullptr) {
        return;
    }
    for (const auto& kv : GetTalkTextPlaceholders()) {
        box->AddTransMeaning(kv.first, kv.second);
    }
}

// Link and item colours of the expansion.
enum : uint32_t {
    WILDCARD_LINK_COLOUR = 0xFFFFD465,
    WILDCARD_PLAYER_COLOUR = 0xFF6BEAC9,
    WILDCARD_PET_NAME_COLOUR = 0xFF339900,
    WILDCARD_JOINER_COLOUR = 0xFFFAF7DD,
};
uint32_t GetItemQualityColour(uint8_t quality);
