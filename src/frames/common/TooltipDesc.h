#pragma once
// Texts of the floating tip's item descriptions: the kind dispatch, the shared header, durability
// line and tail, the equipment description and the other item kinds. The builders only produce runs
// and image choices; CTooltipsFrame streams and lays them out.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ItemData.h"
#include "quenby/Items.h"

namespace KZ {

constexpr uint32_t kTipWhite = 0xFFFFFFFF, kTipRed = 0xFFFF0103, kTipGreen = 0xFF00D343,
                   kTipYellow = 0xFFFBFF00, kTipOrange = 0xFFFFCC00, kTipCyan = 0xFF36DADC,
                   kTipSold = 0xFF00EAE7, kTipLavender = 0xFFCFA0FF;

// One run of the tip's text: the pen's colour and whether the pen has the title style.
struct TipRun {
    std::wstring text;
    uint32_t colour = 0;
    bool title = false;
    bool operator==(const TipRun& o) const { return text == o.text && colour == o.colour && title == o.title; }
};

struct TipSocket {
    bool visible = false;
    // What to put on the socket image; nothing when all are unset (a gem without icon).
    std::optional<std::wstring> image;  // "set:... image:..." or an icon file, empty: clear
    bool fromFile = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::optional<uint32_t> tint;
    std::optional<std::wstring> caption;
};

enum class ETipBuilder {
    Equipment, PetSupplies, MapPos, Furniture, Plain17, Timed19, Attrib22, TimedDurability, Card, None, Default
};

// Which builder describes an item kind.
ETipBuilder TipBuilderOf(int kind);

struct ItemTipOut {
    ETipBuilder builder = ETipBuilder::Default;
    bool nameSet = false;
    std::vector<TipRun> name;
    bool infoSet = false;
    std::vector<TipRun> info;
    bool descSet = false;
    std::vector<TipRun> desc;
    std::vector<std::wstring> stars;  // image of each shown star
    std::array<TipSocket, 3> sockets;
    bool layout = false;  // run the layout pass
    int socketRows = 0;
    bool keepStarRow = false;
    bool compare = false;  // open the comparison windows
};

// Goods context of merchant runs.
struct TipGoods {
    uint8_t mode = 0;
    uint16_t weight = 0;
    int32_t purchase = 0;
    int32_t local = 0;
};

struct TipSkill {
    std::wstring name;
    std::optional<std::wstring> description;
};

struct TipGem {
    std::optional<std::wstring> iconFile;  // none: the template has no icon
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint8_t attribType = 0;
    std::map<uint8_t, int32_t> attribs;
};

struct TipCardSet {
    std::wstring name;
    uint32_t setItemId = 0;
    std::wstring description;
};

struct TipCardRecord {
    uint8_t collectKey = 0;
    bool hasText = false;
    uint8_t setId = 0;
};

struct TipCardTemplate {
    std::wstring name;
    uint8_t grade = 0;
};

// What the builders ask of the game logic.
struct TipProfession {
    std::wstring name;
    int32_t level = 0;
};

class ICondition;

class ITipSource {
public:
    virtual ~ITipSource() = default;
    virtual std::wstring TypeName(int32_t templateId) const = 0;
    virtual std::optional<TipSkill> Skill(uint16_t skillId) const = 0;
    virtual std::optional<TipGem> Gem(int32_t gemId) const = 0;
    virtual uint16_t ClassCode(int32_t templateId) const = 0;
    virtual std::optional<STRU_STAR_BONUS> StarBonus(uint32_t position, uint32_t level, uint8_t mainType,
                                                     int32_t star) const = 0;
    virtual int CursorType() const = 0;
    virtual int32_t RepairPrice(uint16_t durability, uint16_t maxDurability, uint32_t sellPrice, uint8_t quality,
                                int8_t star, uint32_t level) const = 0;
    virtual std::optional<STRU_ITEM_MAKE_INFO> MakeInfo(int32_t templateId) const = 0;
    virtual std::optional<STRU_ITEM_PRODUCT> Product(int32_t templateId, uint8_t grade) const = 0;
    // The hero's formula: -1 none, else the number of its product attributes.
    virtual int64_t FormulaProductAttribs(uint32_t formulaId) const = 0;
    // Empty when the map is unknown.
    virtual std::wstring MapName(uint32_t mapId) const = 0;
    // A recorded cell in the coordinates shown to players; false, with the outputs untouched, when
    // the map library cannot convert it.
    virtual bool CellToDisplay(uint32_t /*mapId*/, int32_t /*x*/, int32_t /*y*/, int32_t* /*dx*/,
                               int32_t* /*dy*/) const {
        return false;
    }
    virtual int64_t ServerNow() const = 0;
    virtual int32_t HeroLevel() const = 0;
    // Card albums. SetCards is empty-handed without an item data manager or an unfilled list.
    virtual std::optional<TipCardSet> CardSet(uint8_t setId) const = 0;
    virtual std::optional<std::vector<uint32_t>> SetCards(uint8_t setId) const = 0;
    virtual std::optional<TipCardRecord> CardRecord(uint32_t cardItemId) const = 0;
    virtual std::optional<TipCardTemplate> CardTemplate(uint32_t templateId) const = 0;
    virtual bool CardCollected(uint8_t collectKey) const = 0;
    // A furniture's profession need: whether the game core's conditions hold it, and the profession
    // a condition's value names (its name and level).
    virtual bool ConditionMet(ICondition* /*condition*/) const { return false; }
    virtual std::optional<TipProfession> Profession(int64_t /*value*/) const { return std::nullopt; }
};

uint32_t TipQualityColour(int64_t quality);  // 0 outside 0..5

struct ItemTipArgs {
    const STRU_ITEM_TIP_INFO* tip = nullptr;
    const STRU_ITEM_EXT_INFO* ext = nullptr;
    STRU_UNIT_BASE_INFO unit;
    int32_t context = 0;
    int32_t soldPrice = 0;
    bool noCompare = false;
    TipGoods goods;
};

// The description of an item by its kind.
ItemTipOut BuildItemDescription(const ItemTipArgs& args, const ITipSource& source);

// Pieces shared with further builders.
void BuildItemHeader(ItemTipOut& out, const ItemTipArgs& args, int32_t context, const ITipSource& source);
void AppendDurabilityLine(std::vector<TipRun>& out, int32_t context, const STRU_ITEM_TIP_INFO& tip,
                          const STRU_ITEM_EXT_INFO& ext);
void BuildItemTail(ItemTipOut& out, const ItemTipArgs& args, const ITipSource& source);

// A card set's count line (when header) and its cards, each in its grade's colour or grey when not
// collected. pen is the tip's pen colour: it keeps its last value where no colour is given.
void AppendCardSetListing(std::vector<TipRun>& out, uint32_t& pen, const std::wstring& setName, bool header,
                          const std::vector<uint32_t>& cards, const ITipSource& source);
// The card set tip's name and description panes; nameSet is false for a set without a name.
struct CardSetTip {
    bool found = false;
    std::vector<TipRun> name;
    std::vector<TipRun> desc;
};
CardSetTip BuildCardSetTip(uint8_t setId, const ITipSource& source);

// Copies the game logic's instance record field by field.
void CopyItemExt(STRU_ITEM_EXT_INFO& out, const STRU_GAME_ITEM_EXT& in);

}  // namespace KZ
