#pragma once
// Texts of the floating tip's descriptions of things that are not items: skills, formulas on
// shortcut buttons, team members, estate work and the placement hint. Pure: the window measures,
// streams and places them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frames/common/TooltipDesc.h"
#include "quenby/Skills.h"

namespace KZ {

constexpr uint32_t kSkillTitle = 0xFFC6E91D, kSkillActive = 0xFFFE92FF, kSkillPassive = 0xFF58FFDE,
                   kCastStateOn = 0xFF00D342, kCastStateOff = 0xFFCA3A3A, kHotKeyLabel = 0xFFFBD98F;

// Widths for the title spacing, in pixels of the name pane's font.
struct TipTitleWidths {
    float name = 0;   // the title name
    float root = 0;   // the tip's root window
    float pane = 0;   // the name pane
    float space = 0;  // one space
};

// Spaces between name and label: -1 when the name is not narrower than the tip.
int TitleSpacing(const TipTitleWidths& w);
// The skill title: the bare name without a hot key, else name, spacing and "F<n>".
std::wstring SkillTitle(const std::wstring& name, int32_t hotKey, const TipTitleWidths& w);
// The shortcut tip's title runs: the label, then the spacing and the formula name.
std::vector<TipRun> FastkeyTitle(const std::wstring& name, int32_t hotKey, const TipTitleWidths& w);

struct SkillTipState {
    const STRU_SKILL_DATA_INFO* skill = nullptr;
    std::wstring stateName;         // the cast state's name
    bool unitHasState = false;      // the hero's battle unit is in the cast state
    int32_t life = 0, mana = 0, rage = 0;
    int64_t silver = 0;
    bool pet = false;               // a pet pays life and mana
};

// The info lines of a skill tip: kind, description, cast state and costs.
std::vector<TipRun> SkillInfoRuns(const SkillTipState& s);

struct TeamMemberView {
    std::wstring name;
    int32_t level = 0;
    std::wstring job;   // empty: none
    std::wstring map;   // empty: none
};
std::vector<TipRun> TeamMemberRuns(const TeamMemberView& m);

std::vector<TipRun> WorkerRuns(uint8_t workerKind, uint8_t contentKind, uint8_t progress, uint32_t minutes);
std::vector<TipRun> PlacementHintRuns();

struct WorkView {
    uint8_t workerKind = 0, contentKind = 0, progress = 0;
    uint32_t minutes = 0;
};
struct ElementView {
    std::wstring name;
    bool built = false;
    uint32_t done = 0, total = 0;
};
// An element at work (with a job) or under construction; a built element without a job has none.
std::vector<TipRun> BuildingWorkRuns(const std::optional<WorkView>& job, const ElementView& element,
                                     bool inGuildEstate);
// A finished piece of furniture: the title, then its level, comfort and description lines.
TipRun FurnitureTitle(const std::wstring& name);
std::vector<TipRun> FurnitureRuns(uint8_t level, int16_t comfort, const std::wstring& description);

constexpr uint32_t kTipPeopleTitle = 0xFFFFEF9A;

struct MateView {
    std::wstring name;
    bool female = false;
    int32_t level = 0;
    std::wstring job;  // empty: none
    int32_t bond = 0;
    const wchar_t* bondLabel = L"情谊度: ";  // a friend's is "好友度: "
};
std::vector<TipRun> MateRuns(const MateView& m);

struct PlayerBriefView {
    std::wstring job;  // empty: none
    int32_t level = 0;
    bool online = false;
};
std::vector<TipRun> PlayerBriefRuns(const PlayerBriefView& p);

struct VideoMemberView {
    uint32_t id = 0;
    std::wstring server;
    uint32_t popularity = 0, totalPopularity = 0, coupons = 0, totalCoupons = 0;
    bool self = false;  // the hero's own entry shows the coupons
};
std::vector<TipRun> VideoMemberRuns(const VideoMemberView& m);

constexpr uint32_t kTipPaleYellow = 0xFFFAF7DD;

// The battle stunt's mana cost: skill level x per-skill-level + (hero level x per-hero-level + base)
// / 10000, in single precision, truncated.
int32_t StuntManaCost(uint8_t heroLevel, int32_t skillLevel, int32_t perHeroLevel, int32_t perSkillLevel,
                      uint32_t base);
// Leading spaces of the stunt title: at least one when the title is narrower than the pane.
std::wstring StuntTitle(const std::wstring& name, float titleWidth, float paneWidth, float spaceWidth);
// The stunt's lines; a cost below 0 is left out.
std::vector<TipRun> StuntRuns(const std::wstring& desc, int32_t rageCost, uint32_t heroRage, int64_t manaCost,
                              uint32_t heroMana);

// The gathering tip's title: name, spaces and "可采集" when they fit the pane, else the name alone.
std::wstring GatherTitle(const std::wstring& name, float nameWidth, float labelWidth, float paneWidth,
                         float spaceWidth);

// What the gathering tip lists below its title.
struct GatherRequirement {
    std::wstring text;
    bool met = false;
    // A tool requirement (type 2, argument 2) that is met: the tool's durability against the cost.
    bool toolLine = false;
};
struct GatherView {
    uint8_t level = 0;
    std::wstring text;
    std::vector<GatherRequirement> requirements;
    uint16_t toolCost = 0;
    int32_t toolDurability = 0;
    uint8_t mode = 0;                     // 0 scene, 1 estate resource list, 2 estate edit
    std::optional<int16_t> amount;        // mode 0 with the unit's state found
    std::optional<uint8_t> gatherCount;   // with a resource unit id
    uint8_t buildingLevel = 255;
    std::wstring extra;
};
std::vector<TipRun> GatherRuns(const GatherView& v);
// Amount left at a resource unit: base plus its bonus, one less in state 4 (16-bit arithmetic).
int16_t GatherAmount(int16_t base, uint8_t bonusPercent, uint8_t state);

}  // namespace KZ
