#pragma once
// Texts of the two equipped-item comparison windows: name, requirement and attribute lines,
// description, stars and sockets, computed from the item's decoded records and the hero.
// The builders only produce runs and image choices; the windows stream and place them.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/ItemData.h"

class CFormatText;

namespace KZ {

// Named fields of the item's extended record, as the game logic fills them.
struct EquipExtView {
    explicit EquipExtView(const STRU_ITEM_EXT_INFO& e) : ext(e) {}
    uint32_t ItemTypeId() const { return ext.dwValue2; }
    uint16_t Strength() const { return ext.wPrimary[0]; }
    uint16_t Agility() const { return ext.wPrimary[1]; }
    uint16_t Constitution() const { return ext.wPrimary[2]; }
    uint16_t Intelligence() const { return ext.wPrimary[3]; }
    uint16_t Toughness() const { return ext.wPrimary[4]; }
    uint8_t Quality() const { return ext.f11; }
    uint8_t Binding() const { return ext.f9; }
    uint32_t TimeLimit() const { return ext.f21; }
    uint32_t Durability() const { return ext.f13; }
    uint16_t Durability2() const { return ext.f10; }
    int8_t StarLevel() const { return ext.f16; }
    int8_t StarCount() const { return ext.f17; }
    uint16_t SkillId() const { return ext.f18; }
    uint32_t StartTime() const { return ext.f20; }
    uint8_t FiveElement() const { return ext.f22; }
    int32_t Gem(int i) const { return static_cast<int32_t>(i == 0 ? ext.f25 : i == 1 ? ext.f26 : ext.f27); }
    // The socket colour codes sit in the first three bytes of the extra data.
    uint8_t SocketColour(int i) const { return ext.extraData[i]; }
    const STRU_ITEM_EXT_INFO& ext;
};

struct EquipGemTemplate {
    std::wstring icon;                      // image file, empty: none
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // the icon's part of the file
    uint8_t gemAttribType = 0;
    std::map<uint8_t, uint32_t> attribs;
};

struct EquipSkillInfo {
    std::wstring name;
    std::optional<std::wstring> description;
};

struct EquipStrengthenInfo {
    int32_t mainBonus = 0;
    int32_t secondaryBonus = 0;
};

// What the builders ask the game logic and game data.
class IEquipCompareData {
public:
    virtual ~IEquipCompareData() = default;
    virtual const EquipGemTemplate* GetGem(int32_t gemId) const = 0;
    virtual std::wstring GetTypeName(int32_t templateId) const = 0;
    // Null when the skill table or the record is missing.
    virtual const EquipSkillInfo* GetSkill(uint16_t skillId) const = 0;
    virtual uint16_t GetEquipPartCode(uint32_t itemTypeId) const = 0;
    virtual std::optional<EquipStrengthenInfo> GetStrengthenInfo(uint8_t part, uint8_t level, uint8_t mainType,
                                                                  uint8_t star) const = 0;
    virtual int32_t GetRepairPrice(uint32_t durability, uint16_t durability2, uint32_t sellPrice, uint8_t quality,
                                   int8_t star, uint32_t level) const = 0;
    virtual int GetCursorType() const = 0;
    // Local time plus the server offset, seconds since 1970.
    virtual int64_t Now() const = 0;
};

struct EquipHeroInfo {
    int32_t age = 0;
    int32_t stage = 0;
    int32_t gender = 0;  // 0 male, 1 female
    int32_t race = 0;
    int32_t level = 0;
};

struct EquipTextRun {
    std::wstring text;
    uint32_t colour = 0xFFFFFFFF;
    bool operator==(const EquipTextRun& o) const { return text == o.text && colour == o.colour; }
};

struct EquipSocketView {
    bool visible = false;
    std::wstring image;                      // "set:... image:..." or an icon file
    bool setImage = true;                    // false: a gem without an icon keeps the socket's picture
    bool iconFromFile = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // the icon's part of its file
    std::optional<uint32_t> imageColours;
    std::optional<std::wstring> caption;
};

struct EquipCompareText {
    EquipTextRun name;
    std::vector<EquipTextRun> info;
    bool descSet = false;                    // false: the description pane keeps its text
    std::vector<EquipTextRun> desc;
    std::vector<std::wstring> stars;         // image of each visible star, at most 12
    std::array<EquipSocketView, 3> sockets;
    int socketCount = 0;                     // first window: sockets present; second: gems set
};

constexpr int kEquipStarImages = 12;
constexpr uint32_t kEquipWhite = 0xFFFFFFFF, kEquipRed = 0xFFFF0103, kEquipGreen = 0xFF00D343,
                   kEquipYellow = 0xFFFBFF00, kEquipOrange = 0xFFFFCC00, kEquipCyan = 0xFF36DADC,
                   kEquipGrey = 0xFF7D7D7D, kEquipPurple = 0xFFCFA0FF;

uint32_t EquipQualityColour(int quality);  // 0 above 5

// The first (full) and second (short, bracketed) windows' texts. Timed items (use kinds 33 to 36)
// get the timed form.
EquipCompareText BuildEquipCompare1Text(const STRU_ITEM_TIP_INFO& tip, const STRU_ITEM_EXT_INFO& ext,
                                        const EquipHeroInfo& hero, const IEquipCompareData& data);
EquipCompareText BuildEquipCompare2Text(const STRU_ITEM_TIP_INFO& tip, const STRU_ITEM_EXT_INFO& ext,
                                        const EquipHeroInfo& hero, const IEquipCompareData& data);

// The attribute values by type - 55 from the record's pairs; pairs outside the table are skipped.
std::array<int32_t, kItemAttribPairs> BuildEquipBase(const STRU_ITEM_EXT_INFO& ext);

// Runs into rich text, each in its colour.
void AppendEquipRuns(CFormatText& out, const std::vector<EquipTextRun>& runs);
// The name run: larger, with a dark outline.
void AppendEquipNameRun(CFormatText& out, const EquipTextRun& name);

}  // namespace KZ
