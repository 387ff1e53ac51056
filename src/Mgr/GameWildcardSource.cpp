/*
 * Answers placeholder queries for texts by asking the game core and the manager logic for hero,
 * quest, NPC, player, map, item and pet data. Several queries have fixed answers of false or 0.
 * InstallGameWildcardSource registers one process-wide instance through SetWildcardSource, or
 * clears the registration.
 */
#include "Mgr/GameWildcardSource.h"

#include <algorithm>

#include "public/Trevalle/FormatWildcards.h"
#include "quenby/GameCore.h"
#include "quenby/MgrLogic.h"

namespace {

// A null name counts as not found: the function returns false and leaves out unchanged.
bool Take(const wchar_t* text, std::wstring& out) {
    if (!text)
        return false;
    out = text;
    return true;
}

class CGameWildcardSource : public IWildcardSource {
public:
    // Fails when there is no game core or no own hero; a null name becomes empty, and the
    // profession is only asked for when a skill manager exists.
    bool GetHero(STRU_WILDCARD_HERO& hero) override {
        IGameCore* core = GetGlobalGameCore();
        IHero* own = core ? core->GetHero() : nullptr;
        if (!own)
            return false;
        hero.name = own->GetName() ? own->GetName() : L"";
        GetMgrLogic()->GetHeroLooks(&hero.female, &hero.race);
        const wchar_t* profession = GetMgrLogic()->HasSkillMgr() ? GetMgrLogic()->GetProfessionName() : nullptr;
        hero.profession = profession ? profession : L"";
        hero.relationPlayerId = 0;
        return true;
    }
    bool GetQuest(uint32_t questId, STRU_WILDCARD_QUEST& quest) override {
        STRU_MGR_QUEST record;
        if (!GetMgrLogic()->GetQuest(questId, &record))
            return false;
        quest.npcId = record.npcId;
        quest.mapId = record.mapId;
        quest.x = record.x;
        quest.y = record.y;
        quest.monsterId = record.monsterId;
        // At most 12 targets are copied and the rest are dropped; targetCount records how many
        // were filled.
        const size_t count = std::min<size_t>(record.targets.size(), 12);
        for (size_t i = 0; i < count; ++i)
            quest.targets[i] = {record.targets[i].first, record.targets[i].second};
        quest.targetCount = static_cast<uint8_t>(count);
        return true;
    }
    bool GetNpcName(uint32_t npcId, std::wstring& name) override { return Take(GetMgrLogic()->GetNpcName(npcId), name); }
    uint32_t GetNpcMapValue(uint32_t) override { return 0; }
    bool GetPlayerName(uint32_t playerId, std::wstring& name) override {
        IGameCore* core = GetGlobalGameCore();
        return Take(core ? core->GetPlayerName(playerId) : nullptr, name);
    }
    bool GetMapName(uint32_t mapId, std::wstring& name) override { return Take(GetMgrLogic()->GetMapName(mapId), name); }
    // The game logic names no NPC for item targets and no alternative items here.
    bool GetItemTargetNpc(uint32_t, uint32_t, uint32_t&, uint16_t&) override { return false; }
    // Quality is always reported as 0; only the name comes from the item type.
    bool GetItem(uint32_t itemId, std::wstring& name, uint8_t& quality) override {
        quality = 0;
        return Take(GetMgrLogic()->GetItemTypeName(itemId), name);
    }
    uint32_t GetAlternativeItem(uint32_t, uint32_t) override { return 0; }
    bool GetPetPlace(uint32_t, uint32_t&, uint16_t&, uint16_t&) override { return false; }
    bool GetPetName(uint32_t petId, std::wstring& name) override { return Take(GetMgrLogic()->GetPetName(petId), name); }
};

}  // namespace

// The instance is created on the first call and kept, so installing after removing reuses the same
// object.
void InstallGameWildcardSource(bool install) {
    // Never destroyed: texts may still be expanded while the process ends.
    static CGameWildcardSource* source = new CGameWildcardSource;
    SetWildcardSource(install ? source : nullptr);
}
