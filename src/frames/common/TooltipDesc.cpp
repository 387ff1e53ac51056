/*
 * Builds item tooltip text as coloured runs without touching any window. BuildItemDescription
 * reads the item kind from tip slot 131, picks a path with TipBuilderOf, and fills an ItemTipOut
 * with name, info and description runs, socket and star images, and layout flags. Each path starts
 * with BuildItemHeader, which replaces the name and info panes, then appends its own info lines.
 * Most paths end with BuildItemTail, directly or through Finish, which rebuilds the description.
 * All game data comes through ITipSource, and instance values are read from STRU_ITEM_EXT_INFO
 * through Ext. CopyItemExt fills that record from a game item.
 */
#include "frames/common/TooltipDesc.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "Mgr/GuiUtil.h"
#include "data/CondAttribNames.h"
#include "data/Condition.h"
#include "data/GameEvent.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/GlobalTables.h"

namespace KZ {
namespace {

constexpr int kItemAttribRow = 20;    // item attribute names by type
constexpr int kCombatAttribRow = 17;  // combat attribute names by type - 55

// Negative slot values count as 0, so every check below treats a missing or negative requirement
// as absent.
int64_t Tip(const STRU_ITEM_TIP_INFO& tip, int type) {
    const int64_t v = tip.GetSlot(type);
    return v < 0 ? 0 : v;
}

// The value is narrowed to int, so every format passed here must take a %d.
std::wstring Num(const wchar_t* format, int64_t value) {
    wchar_t buffer[128];
    std::swprintf(buffer, 128, format, static_cast<int>(value));
    return buffer;
}

std::wstring Unsigned(uint64_t value) {
    wchar_t buffer[128];
    std::swprintf(buffer, 128, L"%u", static_cast<unsigned>(value));
    return buffer;
}

// The format carries the whole line, including any label and newline, as the pattern 1 and 2
// entries of kAttribLines do.
std::wstring Real(const wchar_t* format, double value) {
    wchar_t buffer[128];
    std::swprintf(buffer, 128, format, value);
    return buffer;
}

// Named fields of the instance record as the game logic fills them.
struct Ext {
    // Holds a reference, so an Ext must not outlive the record it wraps.
    explicit Ext(const STRU_ITEM_EXT_INFO& e) : e(e) {}
    int32_t InstanceId() const { return static_cast<int32_t>(e.dwValue1); }
    uint16_t Strength() const { return e.wPrimary[0]; }
    uint16_t Agility() const { return e.wPrimary[1]; }
    uint16_t Constitution() const { return e.wPrimary[2]; }
    uint16_t Intelligence() const { return e.wPrimary[3]; }
    uint16_t Toughness() const { return e.wPrimary[4]; }
    uint8_t Binding() const { return e.f9; }
    uint16_t MaxDurability() const { return e.f10; }
    uint8_t Quality() const { return e.f11; }
    uint32_t Durability() const { return e.f13; }
    int8_t StarLevel() const { return e.f16; }
    int8_t StarCount() const { return e.f17; }
    uint16_t StuntId() const { return e.f18; }
    uint32_t StartTime() const { return e.f20; }
    uint32_t Duration() const { return e.f21; }
    uint8_t Elements() const { return e.f22; }
    uint32_t Silver() const { return e.f23; }
    // Index 0 reads f25 and index 1 reads f26; any other index reads f27. BuildEquipment treats -1
    // as no socket, 0 as an empty socket, and any other value as a gem id.
    int32_t Socket(int i) const { return static_cast<int32_t>(i == 0 ? e.f25 : i == 1 ? e.f26 : e.f27); }
    // The colour code of an empty socket sits in the extra-data byte with the socket's index.
    uint8_t SocketColour(int i) const { return e.extraData[i]; }
    const STRU_ITEM_EXT_INFO& e;
};

// The instance's attribute values by type - 55; pairs outside the table are skipped.
std::array<int32_t, kItemAttribPairs> InstanceValues(const STRU_ITEM_EXT_INFO& ext) {
    std::array<int32_t, kItemAttribPairs> values{};
    // Both the pair count and each pair's type are bounded by kItemAttribPairs. A later pair with
    // the same type overwrites an earlier one.
    const int count = ext.byPairCount < kItemAttribPairs ? ext.byPairCount : kItemAttribPairs;
    for (int i = 0; i < count; ++i)
        if (ext.pairs[i].byType < kItemAttribPairs)
            values[ext.pairs[i].byType] = ext.pairs[i].nValue;
    return values;
}

// Type 55 maps to index 0, and anything outside 55 to 129 reads as 0. Example: type 72 reads
// values[17].
int32_t ValueOf(const std::array<int32_t, kItemAttribPairs>& values, int64_t type) {
    if (type < 55 || type > 129)
        return 0;
    return values[static_cast<size_t>(type - 55)];
}

// The pen the builders append with: colour and style as the last run left them.
class Pen {
public:
    explicit Pen(std::vector<TipRun>& out) : m_out(out) {}
    void Colour(uint32_t c) { m_colour = c; }
    // The title style stays on until Reset, so every run appended after Title() is marked as
    // title.
    void Title() { m_title = true; }
    void Reset() { m_colour = 0; m_title = false; }
    // A coloured append also sets the colour used by later plain appends.
    void Append(const std::wstring& text, uint32_t colour) {
        m_colour = colour;
        Append(text);
    }
    void Append(const std::wstring& text) { m_out.push_back({text, m_colour, m_title}); }

private:
    std::vector<TipRun>& m_out;
    uint32_t m_colour = 0;
    bool m_title = false;
};

// Only a value with exactly one of the five low bits set names an element. Zero or several bits
// give null, and the header then has no element prefix.
const wchar_t* ElementName(uint8_t bits) {
    switch (bits) {
    case 1: return g_FiveElementNames[0];
    case 2: return g_FiveElementNames[1];
    case 4: return g_FiveElementNames[2];
    case 8: return g_FiveElementNames[3];
    case 16: return g_FiveElementNames[4];
    default: return nullptr;
    }
}

// Takes the kind from slot 131. The listed kinds get no usage line, three groups get their own
// wording, and every unlisted kind gets the equip wording.
const wchar_t* UsageLine(int kind) {
    switch (kind) {
    case 0: case 8: case 17: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 28:
    case 38: case 39: case 40: case 42: case 43: case 44: case 47: case 48: case 50: case 54: case 55: case 57:
    case 59:
        return nullptr;
    case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 12: case 13: case 15: case 27:
    case 29: case 41: case 45: case 46: case 49: case 52: case 53: case 56: case 60: case 61:
        return L"右键单击使用";
    case 14: case 18: case 51:
        return L"右键单击摆放";
    case 16:
        return L"右键单击建造";
    default:
        return L"右键单击装备";
    }
}

// Races as the race table names them.
const wchar_t* RaceLine(int64_t race) {
    // Only races 1 to 3 are named. The table is indexed by the race value itself, so its entry 0
    // is never read here.
    if (race < 1 || race > 3)
        return nullptr;
    return g_RaceNames[race];
}

// Red when the unit's race differs from the required race. raceAlwaysWhite, which BuildItemHeader
// sets for context 43, forces white.
void RaceAndSex(Pen& pen, const STRU_ITEM_TIP_INFO& tip, const STRU_UNIT_BASE_INFO& unit, bool raceAlwaysWhite) {
    if (const wchar_t* race = RaceLine(Tip(tip, 13)))
        pen.Append(std::wstring(L"种族：") + race + L"\n",
                   unit.race == Tip(tip, 13) || raceAlwaysWhite ? kTipWhite : kTipRed);
}

void SexLine(Pen& pen, const STRU_ITEM_TIP_INFO& tip, const STRU_UNIT_BASE_INFO& unit) {
    // The tip stores sex as 1 or 2 against unit.sex + 1, so a unit sex of 0 matches 1 and 1
    // matches 2. Any other tip value prints no line.
    const int64_t sex = Tip(tip, 12);
    if (sex == 1 || sex == 2)
        pen.Append(sex == 1 ? L"性别：男\n" : L"性别：女\n", unit.sex + 1 != sex ? kTipRed : kTipWhite);
}

// A template without a name gives an empty title.
std::wstring TemplateName(const STRU_ITEM_TIP_INFO& tip) { return tip.tmpl.name ? *tip.tmpl.name : std::wstring(); }

// Unidentified and known-recipe descriptions of quest-reward and recipe equipment.
void BuildVeiled(ItemTipOut& out, const ItemTipArgs& a, const ITipSource& source, bool knownRecipe,
                 uint8_t productQuality) {
    const STRU_ITEM_TIP_INFO& tip = *a.tip;
    const Ext ext(*a.ext);
    std::vector<TipRun> text;
    Pen pen(text);
    std::wstring title = TemplateName(tip);
    // A known recipe leaves out the binding mark and takes the product's quality colour. Otherwise
    // the title is white.
    if (!knownRecipe && ext.Binding())
        title += L"(已绑定)";
    pen.Title();
    pen.Append(title, knownRecipe ? TipQualityColour(productQuality) : kTipWhite);
    // out.name receives a copy holding only the title run.
    out.name = text;
    out.nameSet = true;
    // The text is not cleared: the info pane repeats the title and keeps the title style.
    pen.Append(L"类型：" + source.TypeName(tip.tmpl.nId) + L"\n", kTipWhite);
    RaceAndSex(pen, tip, a.unit, false);
    SexLine(pen, tip, a.unit);
    // Red when the hero's level is below the requirement.
    if (int64_t v = Tip(tip, 10))
        pen.Append(L"需要等级：" + Num(L"%d", v) + L"\n", source.HeroLevel() < v ? kTipRed : kTipWhite);
    if (knownRecipe) {
        std::vector<TipRun> durability;
        // Durability is always drawn as context 25 here, whatever context the tip was opened in.
        AppendDurabilityLine(durability, 25, tip, *a.ext);
        text.insert(text.end(), durability.begin(), durability.end());
    } else {
        pen.Append(L"      属性未知！", kTipLavender);
    }
    out.info = text;
    out.infoSet = true;
    // The description is replaced with the template text alone. BuildItemTail is not called, so no
    // price lines appear.
    out.desc.clear();
    if (tip.tmpl.description)
        out.desc.push_back({*tip.tmpl.description + L"\n", kTipWhite, false});
    out.descSet = true;
    out.layout = true;
}

// Maps a gem attribute type to its caption format. Types 72 and 73 use floating formats and must
// be given a double, as BuildEquipment does.
const wchar_t* GemText(uint8_t type) {
    switch (type) {
    case 50: return L"力量+%d"; case 51: return L"敏捷+%d"; case 52: return L"体质+%d"; case 53: return L"智力+%d";
    case 54: return L"韧性+%d"; case 55: return L"生命+%d"; case 56: return L"魔法+%d"; case 57: return L"怒气+%d";
    case 58: return L"攻击+%d"; case 59: return L"物理防御+%d"; case 60: return L"物理伤害减免率+%d";
    case 61: return L"物理伤害减免值+%d"; case 62: return L"物理防御忽视+%d"; case 63: return L"物理伤害倍率+%d";
    case 64: return L"物理伤害加成+%d"; case 65: return L"法术攻击+%d"; case 66: return L"魔法防御+%d";
    case 67: return L"魔法伤害减免率+%d"; case 68: return L"魔法伤害减免值+%d"; case 69: return L"魔法防御忽视+%d";
    case 70: return L"魔法伤害倍率+%d"; case 71: return L"魔法伤害加成+%d"; case 72: return L"致命率+%.1f%%";
    case 73: return L"致命效果+%.0f%%"; case 74: return L"命中+%d"; case 75: return L"封命中值+%d";
    case 76: return L"封系抵抗+%d"; case 77: return L"回避+%d"; case 78: return L"反击+%d"; case 79: return L"速度+%d";
    case 80: return L"治疗效果+%d"; case 81: return L"被治疗效果+%d"; case 82: return L"治疗量+%d";
    case 85: return L"连击+%d"; case 105: return L"金抗性+%d"; case 106: return L"木抗性+%d";
    case 107: return L"水抗性+%d"; case 108: return L"火抗性+%d"; case 109: return L"土抗性+%d";
    default: return nullptr;
    }
}

struct SocketCode {
    uint8_t code;
    uint32_t tint;
    const wchar_t* text;
};
// Colour codes of empty sockets. A code not listed leaves that socket's tint and caption as they
// were.
const SocketCode kSocketCodes[] = {
    {1, 0xFFFF0103, L"红色宝石镶嵌孔"}, {2, 0xFFFBFF00, L"黄色宝石镶嵌孔"}, {4, 0xFFCFA0FF, L"蓝色宝石镶嵌孔"},
    {8, 0xFF00D343, L"绿色宝石镶嵌孔"}, {16, 0xFFFF00EC, L"紫色宝石镶嵌孔"}, {32, 0xFFFFCC00, L"橙色宝石镶嵌孔"},
    {255, 0xFF90E6FF, L"银色宝石镶嵌孔"},
};

// A class code's first index here plus one is its star-bonus position. Repeated codes (60 and 61)
// resolve to their first index, and an unlisted code gives position 0.
const uint16_t kEquipClassCodes[15] = {58, 57, 55, 54, 60, 59, 60, 53, 56, 62, 63, 185, 61, 61, 61};

struct AttribLine {
    const wchar_t* label;
    int source;  // instance attribute type; 0..4 the primary values
    int pattern; // 0 "+%d", 1 whole line / 100, 2 whole line / 10
};
// Sources 0 to 4 read wPrimary directly and all others go through ValueOf. Entries with pattern 1
// or 2 carry their whole format, newline included.
const AttribLine kAttribLines[] = {
    {L"物理攻击：", 58, 0}, {L"法术攻击：", 65, 0}, {L"力量：", 0, 0}, {L"智力：", 3, 0}, {L"体质：", 2, 0},
    {L"敏捷：", 1, 0}, {L"韧性：", 4, 0}, {L"生命：", 55, 0}, {L"魔法：", 56, 0}, {L"物理防御：", 59, 0},
    {L"法术防御：", 66, 0}, {L"速度：", 79, 0}, {L"命中：", 74, 0}, {L"致命率 : %.1f%%\n", 72, 1},
    {L"致命效果 : %.0f%%\n", 73, 1}, {L"反击：", 78, 0}, {L"连击：", 85, 0}, {L"追击次数：", 99, 0},
    {L"回避：", 77, 0}, {L"吸收生命倍率：", 96, 0}, {L"吸收魔法倍率：", 97, 0}, {L"封系命中：", 75, 0},
    {L"封系抵抗：", 76, 0}, {L"物理伤害倍率：", 63, 0}, {L"魔法伤害倍率：", 70, 0}, {L"消耗魔法倍率：", 95, 0},
    {L"治疗效果：", 80, 0}, {L"被治疗效果：", 81, 0}, {L"金抗性：%.1f%%\n", 105, 2}, {L"木抗性：%.1f%%\n", 106, 2},
    {L"水抗性：%.1f%%\n", 107, 2}, {L"火抗性：%.1f%%\n", 108, 2}, {L"土抗性：%.1f%%\n", 109, 2},
};

// Context 9 always shows the veiled description. Context 25 shows it only when the source has both
// make info and a product for the template; otherwise it falls through to the full equipment tip.
void BuildEquipment(ItemTipOut& out, const ItemTipArgs& a, const ITipSource& source) {
    const STRU_ITEM_TIP_INFO& tip = *a.tip;
    const Ext ext(*a.ext);
    if (a.context == 25) {
        const auto make = source.MakeInfo(tip.tmpl.nId);
        const auto product = make ? source.Product(tip.tmpl.nId, make->grade) : std::nullopt;
        if (make && product) {
            const int64_t attribs = source.FormulaProductAttribs(product->formulaId);
            // The recipe counts as known only when the product formula has no attributes and the
            // product count is 0.
            BuildVeiled(out, a, source, attribs == 0 && product->count == 0, product->quality);
            return;
        }
    } else if (a.context == 9) {
        BuildVeiled(out, a, source, false, 0);
        return;
    }
    // This first socket pass sets images only. Tints and captions come in the second pass, after
    // the attribute lines.
    for (int i = 0; i < 3; ++i) {
        TipSocket& s = out.sockets[static_cast<size_t>(i)];
        const int32_t content = ext.Socket(i);
        if (content == -1)
            continue;
        s.visible = true;
        if (content == 0) {
            s.image = L"set:Common image:Socket";
            continue;
        }
        const auto gem = source.Gem(content);
        if (!gem) {
            // An unknown gem shows a visible socket with an empty image. A gem without an icon
            // file leaves the image as it was.
            s.image = L"";
        } else if (gem->iconFile) {
            s.image = *gem->iconFile;
            s.fromFile = true;
            s.left = gem->left;
            s.top = gem->top;
            s.right = gem->right;
            s.bottom = gem->bottom;
        }
    }
    // Only twelve star images exist.
    const int starCount = ext.StarCount() > 12 ? 12 : ext.StarCount();
    // Stars below StarLevel are lit. Example: StarCount 5 and StarLevel 3 give three lit stars,
    // then two unlit.
    for (int i = 0; i < starCount; ++i)
        out.stars.push_back(i < ext.StarLevel() ? L"set:Common image:GradeStar" : L"set:Common image:GradeStar_No");

    // The header clears the info pane, so the durability and attribute lines must follow it.
    BuildItemHeader(out, a, 0, source);
    std::vector<TipRun>& info = out.info;
    const auto values = InstanceValues(*a.ext);
    AppendDurabilityLine(info, a.context, tip, *a.ext);

    // Slots 23 and 24 name the main and second attribute types, and 0 or 255 means none.
    const int64_t mainType = Tip(tip, 23), secondType = Tip(tip, 24);
    int32_t mainValue = 0, secondValue = 0;
    for (int k = 0; k < 2; ++k) {
        const int64_t type = k == 0 ? mainType : secondType;
        if (type == 0 || type == 255)
            continue;
        // The value is recorded before the zero check. The attribute lines below compare against
        // these two values.
        const int32_t value = ValueOf(values, type);
        (k == 0 ? mainValue : secondValue) = value;
        if (value == 0)
            continue;
        const std::wstring& name = GetCondArgName(kItemAttribRow, static_cast<int>(type));
        wchar_t buffer[128];
        // Types 72 and 73 are stored in hundredths, so 1250 prints as 12.5%.
        if (type == 72 || type == 73)
            std::swprintf(buffer, 128, L"%ls : %0.1f%%\n", name.c_str(), value / 100.0);
        else
            std::swprintf(buffer, 128, L"%ls : %d\n", name.c_str(), value);
        info.push_back({buffer, kTipWhite, false});
    }
    const uint32_t quality = TipQualityColour(ext.Quality());
    for (const AttribLine& line : kAttribLines) {
        const int32_t value = line.source < 5 ? a.ext->wPrimary[line.source] : ValueOf(values, line.source);
        // The comparison is by value, not type: any line whose value equals the main or second
        // value is left out.
        if (value <= 0 || value == mainValue || value == secondValue)
            continue;
        std::wstring text;
        // Pattern 1 divides by 100 and pattern 2 by 10. Example: a resistance of 125 prints as
        // 12.5%.
        if (line.pattern == 0)
            text = line.label + Num(L"+%d", value) + L"\n";
        else
            text = Real(line.label, value / (line.pattern == 1 ? 100.0 : 10.0));
        // These lines take the item's quality colour, while the main and second lines stay white.
        info.push_back({text, quality, false});
    }

    int sockets = 0;
    for (int i = 0; i < 3; ++i) {
        const int32_t content = ext.Socket(i);
        if (content == -1)
            continue;
        ++sockets;
        TipSocket& s = out.sockets[static_cast<size_t>(i)];
        if (content == 0) {
            // An empty socket takes its tint and caption from the matching colour code. The codes
            // are distinct, so at most one entry matches.
            for (const SocketCode& code : kSocketCodes)
                if (code.code == ext.SocketColour(i)) {
                    s.tint = code.tint;
                    s.caption = code.text;
                }
            continue;
        }
        s.tint = kTipWhite;
        const auto gem = source.Gem(content);
        if (!gem)
            continue;
        // The caption uses the gem's value for its own attribType. A missing value, a value below
        // 1, or a type without a GemText pattern leaves an empty caption.
        auto it = gem->attribs.find(gem->attribType);
        const int32_t value = it == gem->attribs.end() ? 0 : it->second;
        const wchar_t* pattern = GemText(gem->attribType);
        if (value < 1 || !pattern) {
            s.caption = L"";
            continue;
        }
        wchar_t buffer[40];
        // Types 72 and 73 pass a double to match their floating patterns. All other types pass the
        // int.
        if (gem->attribType == 72 || gem->attribType == 73)
            std::swprintf(buffer, 40, pattern, value / 100.0);
        else
            std::swprintf(buffer, 40, pattern, value);
        s.caption = buffer;
    }

    bool gemCaption = true;
    // The bonus lookup takes the class position, the slot 0 value, the main type and StarLevel -
    // 1. Example: StarLevel 1 asks for step 0.
    if (ext.StarLevel() > 0) {
        const uint16_t code = source.ClassCode(tip.tmpl.nId);
        uint32_t position = 0;
        for (uint32_t i = 0; i < 15; ++i)
            if (kEquipClassCodes[i] == code) {
                position = i + 1;
                break;
            }
        const auto bonus = source.StarBonus(position, static_cast<uint32_t>(Tip(tip, 0)),
                                            static_cast<uint8_t>(mainType), ext.StarLevel() - 1);
        // The heading is added whenever StarLevel is positive, even when no bonus is found.
        info.push_back({L"砸星\n", kTipYellow, false});
        if (bonus) {
            for (int k = 0; k < 2; ++k) {
                const int32_t value = k == 0 ? bonus->mainValue : bonus->secondValue;
                const int64_t type = k == 0 ? mainType : secondType;
                if (value <= 0)
                    continue;
                // Names come from the combat row at type minus 55. Percent types are shown as
                // whole percents after an integer division by 100.
                const std::wstring& name = GetCondArgName(kCombatAttribRow, static_cast<int>(type) - 55);
                wchar_t buffer[128];
                if (type == 72 || type == 73)
                    std::swprintf(buffer, 128, L"%ls : %d%%\n", name.c_str(), value / 100);
                else
                    std::swprintf(buffer, 128, L"  %ls + %d\n", name.c_str(), value);
                info.push_back({buffer, kTipGreen, false});
            }
        } else {
            // Without a bonus, the gem heading is dropped as well.
            gemCaption = false;
        }
    }
    if (gemCaption && sockets > 0)
        info.push_back({L"宝石", kTipYellow, false});
    out.infoSet = true;
    BuildItemTail(out, a, source);
    out.layout = true;
    // Counts sockets that exist, whether empty or holding a gem.
    out.socketRows = sockets;
    out.keepStarRow = ext.StarCount() != 0;
    out.compare = !a.noCompare;
}

// Remaining time of a timed item; nothing for an item that does not expire.
void RemainingTime(std::vector<TipRun>& info, const Ext& ext, const ITipSource& source, bool minusOneLasts) {
    // Duration is in minutes while start and now are in seconds. With minusOneLasts, 0xFFFFFFFF
    // marks an item that lasts and gets no line.
    const uint32_t duration = ext.Duration();
    if (duration == 0 || (minusOneLasts && duration == 0xFFFFFFFFu))
        return;
    const int64_t now = source.ServerNow();
    const int64_t start = ext.StartTime();
    int64_t remaining = 0;
    uint32_t colour = kTipRed;
    // Example: duration 120, start 1000 and now 4600 give 120 - 60 = 60 minutes left, in cyan; 59
    // or fewer turn red. Before the start or after expiry, the line shows 0 in red.
    if (now > start && now - start < static_cast<int64_t>(duration) * 60) {
        remaining = static_cast<int64_t>(duration) - (now - start) / 60;
        colour = remaining >= 60 ? kTipCyan : kTipRed;
    }
    info.push_back({std::wstring(L"剩余时间：") + FormatTimeSpan(static_cast<uint32_t>(remaining), false) + L"\n",
                    colour, false});
}

// The shared ending for the simpler paths: it marks info as written, rebuilds the description, and
// clears the socket rows and the star row.
void Finish(ItemTipOut& out, const ItemTipArgs& a, const ITipSource& source) {
    out.infoSet = true;
    BuildItemTail(out, a, source);
    out.layout = true;
    out.socketRows = 0;
    out.keepStarRow = false;
}

// Always prints a plus sign before the value.
void Plus(std::vector<TipRun>& info, const wchar_t* label, int64_t value, uint32_t colour = kTipCyan) {
    info.push_back({label + Num(L"+%d", value) + L"\n", colour, false});
}

void BuildPetSupplies(ItemTipOut& out, const ItemTipArgs& a, const ITipSource& source) {
    BuildItemHeader(out, a, 0, source);
    const STRU_ITEM_TIP_INFO& tip = *a.tip;
    auto& info = out.info;
    // Slot 28 equal to 1 switches the labels of the first two lines. Those two print from nValues
    // even when they are 0.
    const bool onPet = Tip(tip, 28) == 1;
    Plus(info, onPet ? L"忠诚：" : L"生命：", tip.nValues[0]);
    Plus(info, onPet ? L"寿命：" : L"魔法：", tip.nValues[1]);
    const std::pair<const wchar_t*, int> lines[] = {{L"耐力：", 35}, {L"清洁：", 39}, {L"潜能：", 18}, {L"饥饿：", 38},
                                                    {L"情绪：", 37}, {L"健康：", 41}, {L"伤势：", 40}};
    // The remaining needs print only when positive.
    for (const auto& [label, type] : lines)
        if (int64_t v = Tip(tip, type); v > 0)
            Plus(info, label, v);
    Finish(out, a, source);
}

void BuildFurniture(ItemTipOut& out, const ItemTipArgs& a, const ITipSource& source, bool kind14) {
    BuildItemHeader(out, a, 0, source);
    const STRU_ITEM_TIP_INFO& tip = *a.tip;
    auto& info = out.info;
    if (int64_t v = Tip(tip, 42); v > 0)
        Plus(info, L"舒适：", v);
    // Kind 14 adds value and remaining time, and there 0xFFFFFFFF counts as lasting.
    if (kind14) {
        if (int64_t v = Tip(tip, 36))
            Plus(info, L"价值：", v);
        RemainingTime(info, Ext(*a.ext), source, true);
    }
    // The life-profession level the furniture needs: only a single conditioned use event tells it.
    const CGameEventSet& events = tip.tmpl.events;
    const STRU_GLOBAL_EVENT_INFO* event = events.GetEventCount() == 1 ? events.GetEvent(0) : nullptr;
    if (event && event->pCondition && event->pCondition->GetCount() > 0) {
        if (ICondition* need = event->pCondition->FindByType(11, -1)) {
            if (const auto profession = source.Profession(need->GetValues())) {
                // Formatted into 40 characters: a longer line is cut.
                std::wstring line = L"要求" + profession->name + L"等级：" + std::to_wstring(profession->level);
                line.resize(std::min<size_t>(line.size(), 39));
                // Red when the source reports that the hero fails the condition.
                info.push_back({line, source.ConditionMet(need) ? kTipWhite : kTipRed, false});
            }
        }
    }
    Finish(out, a, source);
}

void BuildAttribItem(ItemTipOut& out, const ItemTipArgs& a, const ITipSource& source) {
    BuildItemHeader(out, a, 0, source);
    auto& info = out.info;
    const auto values = InstanceValues(*a.ext);
    // Labels follow a different order from wPrimary: indexes 0, 2, 1, 3, 4.
    const wchar_t* const primary[5] = {L"力量 ", L"体质 ", L"敏捷 ", L"智力 ", L"韧性 "};
    const int primaryIndex[5] = {0, 2, 1, 3, 4};
    for (int i = 0; i < 5; ++i)
        if (uint16_t v = a.ext->wPrimary[primaryIndex[i]])
            Plus(info, primary[i], v);
    const std::pair<const wchar_t*, int> lines[] = {
        {L"命中：", 74}, {L"回避：", 77}, {L"致命率：%.1f%%\n", 72}, {L"致命效果：%.0f%%\n", 73}, {L"反击：", 78},
        {L"连击：", 85}, {L"生命：", 55}, {L"魔法：", 56}, {L"速度：", 79}, {L"封系抵抗：", 76}, {L"治疗效果：", 80},
        {L"被治疗效果：", 81}, {L"物理攻击：", 58}, {L"物理防御：", 59}, {L"法术攻击：", 65}, {L"魔法防御：", 66},
        {L"追击：", 87}, {L"封系命中：", 75}, {L"金抗性：", 105}, {L"木抗性：", 106}, {L"水抗性：", 107},
        {L"火抗性：", 108}, {L"土抗性：", 109}};
    for (const auto& [label, type] : lines) {
        const int32_t v = ValueOf(values, type);
        if (v <= 0)
            continue;
        // Types 72 and 73 print as percents from hundredths. Example: 350 gives 3.5%.
        if (type == 72 || type == 73)
            info.push_back({Real(label, v / 100.0), kTipCyan, false});
        else
            Plus(info, label, v);
    }
    Finish(out, a, source);
}

void BuildDefault(ItemTipOut& out, const ItemTipArgs& a, const ITipSource& source, int kind) {
    BuildItemHeader(out, a, 0, source);
    const STRU_ITEM_TIP_INFO& tip = *a.tip;
    const Ext ext(*a.ext);
    auto& info = out.info;
    const auto values = InstanceValues(*a.ext);
    if (int64_t v = Tip(tip, 42); v > 0)
        Plus(info, L"舒适：", v, kTipWhite);
    // Kinds 24, 28 and 54 skip this line. Otherwise the first positive value among instance types
    // 55 and 56 and nValues[0] and [1] is shown, and only that one.
    if (kind != 24 && kind != 28 && kind != 54) {
        const int64_t candidates[4] = {values[0], values[1], tip.nValues[0], tip.nValues[1]};
        for (int64_t v : candidates)
            if (v > 0) {
                info.push_back({L"剩余恢复量：" + Num(L"%d", v) + L"\n", kTipCyan, false});
                break;
            }
    }
    if (kind == 54)
        info.push_back({Num(L"银票：%d\n", ext.Silver()), kTipCyan, false});
    if (kind == 28) {
        const TipGoods& g = a.goods;
        // Goods mode 1 shows weight and purchase price. Mode 2 shows purchase and local price,
        // followed by profit or loss.
        if (g.mode == 1) {
            info.push_back({Num(L"重量：%d\n", g.weight), kTipCyan, false});
            info.push_back({Num(L"进货价格：%d\n", g.purchase), kTipCyan, false});
        } else if (g.mode == 2) {
            info.push_back({Num(L"进货价格：%d\n", g.purchase), kTipCyan, false});
            info.push_back({Num(L"本地售价：%d\n", g.local), kTipCyan, false});
            // A purchase price of 0 skips this block, which also keeps the percentage from
            // dividing by zero.
            if (g.purchase != 0) {
                const int64_t difference = static_cast<int64_t>(g.local) - g.purchase;
                // Example: purchase 200 and local 250 give a difference of 50 and 25%. Local 150
                // gives a loss of 50, shown with -25%. Equal prices print nothing.
                const uint32_t percent =
                    static_cast<uint32_t>(std::llabs(difference * 100)) / static_cast<uint32_t>(g.purchase);
                wchar_t buffer[128];
                if (difference > 0) {
                    std::swprintf(buffer, 128, L"盈利：%d(%d%%)\n", static_cast<int>(difference),
                                  static_cast<int>(percent));
                    info.push_back({buffer, kTipCyan, false});
                } else if (difference < 0) {
                    std::swprintf(buffer, 128, L"亏损：%d(%d%%)\n", static_cast<int>(-difference),
                                  -static_cast<int>(percent));
                    info.push_back({buffer, kTipCyan, false});
                }
            }
        }
    }
    // The remaining time comes last in the info pane, and 0xFFFFFFFF counts as lasting.
    RemainingTime(info, ext, source, true);
    Finish(out, a, source);
}

}  // namespace

// Qualities 0 to 5 map to colours, with 4 and 5 sharing one. Any other value gives colour 0.
uint32_t TipQualityColour(int64_t quality) {
    static const uint32_t kColours[6] = {0xFFFFFFFF, 0xFF93E32C, 0xFF3BAEFF, 0xFFE083FF, 0xFFFFD800, 0xFFFFD800};
    return quality >= 0 && quality <= 5 ? kColours[quality] : 0;
}

// Ranges are checked first, then single kinds. Kind 50 builds nothing and every other kind falls
// to Default.
ETipBuilder TipBuilderOf(int kind) {
    if (kind == 1 || kind == 58)
        return ETipBuilder::Equipment;
    if (kind >= 2 && kind <= 9)
        return ETipBuilder::PetSupplies;
    if (kind >= 14 && kind <= 16)
        return ETipBuilder::Furniture;
    if (kind >= 33 && kind <= 36)
        return ETipBuilder::TimedDurability;
    switch (kind) {
    case 11: return ETipBuilder::MapPos;
    case 17: return ETipBuilder::Plain17;
    case 19: return ETipBuilder::Timed19;
    case 22: return ETipBuilder::Attrib22;
    case 43: return ETipBuilder::Card;
    case 50: return ETipBuilder::None;
    default: return ETipBuilder::Default;
    }
}

// context matters only when it is 43, which keeps the race line white.
void BuildItemHeader(ItemTipOut& out, const ItemTipArgs& a, int32_t context, const ITipSource& source) {
    const STRU_ITEM_TIP_INFO& tip = *a.tip;
    const Ext ext(*a.ext);
    std::wstring title;
    if (const wchar_t* element = ElementName(ext.Elements()))
        title = std::wstring(L"(") + element + L")";
    title += TemplateName(tip);
    // The title takes the quality colour only when slot 4 is at most 5, and colour 0 otherwise.
    out.name = {{title, Tip(tip, 4) <= 5 ? TipQualityColour(ext.Quality()) : 0u, true}};
    out.nameSet = true;
    out.info.clear();
    Pen pen(out.info);
    if (ext.Binding())
        pen.Append(L"已绑定\n", kTipWhite);
    // Shown when bit 0x10 of slot 2 is clear and slot 36, which AppendDurabilityLine also reads as
    // the base durability, is positive.
    if (!(Tip(tip, 2) & 0x10) && Tip(tip, 36) > 0)
        pen.Append(L"不可修理\n", kTipWhite);
    const int kind = static_cast<int>(Tip(tip, 131));
    if (const wchar_t* usage = UsageLine(kind))
        pen.Append(std::wstring(usage) + L"\n", kTipWhite);
    pen.Append(L"类型：" + source.TypeName(tip.tmpl.nId) + L"\n", kTipWhite);
    if (kind == 48 && ext.StuntId() > 0) {
        const auto skill = source.Skill(ext.StuntId());
        // An unknown skill ends the header here, so none of the requirement lines are written.
        if (!skill)
            return;
        pen.Append(L"技能：" + skill->name + L"\n", kTipWhite);
        pen.Append(L"技能描述：" + skill->description.value_or(L"") + L"\n", kTipWhite);
    }
    const int32_t heroLevel = source.HeroLevel();
    if (int64_t v = Tip(tip, 6); v > 0)
        pen.Append(L"宠龄要求：" + Num(L"%d", v) + L"\n", a.unit.level < v ? kTipRed : kTipWhite);
    if (int64_t v = Tip(tip, 8); v > 0)
        pen.Append(L"要求阶段：" + Num(L"%d", v) + L"\n", a.unit.stage < v ? kTipRed : kTipWhite);
    // Slots 9 and 11 are caps that show only for values 1 to 254, and red means the unit is above
    // the cap.
    if (int64_t v = Tip(tip, 9); v >= 1 && v <= 254)
        pen.Append(L"最高可用阶段：" + Num(L"%d", v) + L"\n", a.unit.stage > v ? kTipRed : kTipWhite);
    RaceAndSex(pen, tip, a.unit, context == 43);
    if (int64_t v = Tip(tip, 10); v > 0)
        pen.Append(L"要求等级：" + Num(L"%d", v) + L"\n", heroLevel < v ? kTipRed : kTipWhite);
    SexLine(pen, tip, a.unit);
    const int64_t target = Tip(tip, 28);
    // The level cap is also skipped when slot 28 is 1 or 2.
    if (int64_t v = Tip(tip, 11); v >= 1 && v <= 254 && target != 1 && target != 2)
        pen.Append(L"最高可用等级：" + Num(L"%d", v) + L"\n", heroLevel > v ? kTipRed : kTipWhite);
    if (int64_t v = Tip(tip, 127); v > 0)
        pen.Append(L"要求载具等级：" + Num(L"%d", v) + L"\n", kTipRed);
    // Reads the raw slot rather than Tip, so a negative value is left out instead of being shown
    // as 0. The value 255 is also left out.
    if (int64_t v = a.tip->GetSlot(128); v >= 0 && v != 255)
        pen.Append(L"载具等级上限：" + Num(L"%d", v) + L"\n", kTipWhite);
}

void AppendDurabilityLine(std::vector<TipRun>& out, int32_t context, const STRU_ITEM_TIP_INFO& tip,
                          const STRU_ITEM_EXT_INFO& e) {
    const Ext ext(e);
    // No line when both the template's base durability and the instance's durability are 0.
    const uint64_t base = static_cast<uint32_t>(Tip(tip, 36));
    if (ext.Durability() + base == 0)
        return;
    bool offer = false;
    switch (context) {
    // The listed contexts add the base to the current value and draw it green. Other contexts show
    // the instance value alone: white when non-zero, red at 0.
    case 2: case 11: case 12: case 13: case 21: case 22: case 23: case 24: offer = true; break;
    default: break;
    }
    const uint64_t current = ext.Durability() + (offer ? base : 0);
    // The maximum falls back to the base only when the record has no maximum and instance id -1.
    // Example: context 2, durability 0, base 50 and no instance give 50/50 in green.
    const uint64_t maximum = ext.MaxDurability() == 0 && ext.InstanceId() == -1 ? base : ext.MaxDurability();
    const uint32_t colour = offer ? kTipGreen : ext.Durability() != 0 ? kTipWhite : kTipRed;
    out.push_back({L"耐久：" + Unsigned(current) + L"/" + Unsigned(maximum) + L"\n", colour, false});
}

void BuildItemTail(ItemTipOut& out, const ItemTipArgs& a, const ITipSource& source) {
    const STRU_ITEM_TIP_INFO& tip = *a.tip;
    const Ext ext(*a.ext);
    const int kind = static_cast<int>(Tip(tip, 131));
    std::vector<TipRun> desc;
    // Kind 1 with a stunt lists the skill first. An unknown skill returns before anything is
    // written, leaving the description pane and descSet as they were.
    if (kind == 1 && ext.StuntId() > 0) {
        const auto skill = source.Skill(ext.StuntId());
        if (!skill)
            return;  // the description pane keeps its text
        desc.push_back({L"特技：\n", kTipYellow, false});
        if (skill->description)
            desc.push_back({skill->name + *skill->description + L"\n", kTipGreen, false});
    }
    // Price lines appear only when no sold price is given. Slot 22 at 0 means the item cannot be
    // sold, cursor type 13 shows a repair price, and context 2 shows slot 21 instead of slot 22.
    if (a.soldPrice == 0) {
        const int64_t buy = Tip(tip, 22);
        if (buy == 0) {
            desc.push_back({L"售价：不可出售\n", kTipOrange, false});
        } else if (source.CursorType() == 13) {
            // Under the repair cursor the repair price is shown with its own label.
            const int32_t price = source.RepairPrice(static_cast<uint16_t>(ext.Durability()), ext.MaxDurability(),
                                                     static_cast<uint32_t>(Tip(tip, 21)), ext.Quality(),
                                                     ext.StarLevel(), static_cast<uint32_t>(Tip(tip, 0)));
            desc.push_back({L"修理价格：" + Num(L"%d", price) + L"\n", kTipOrange, false});
        } else {
            const int64_t price = a.context == 2 ? Tip(tip, 21) : buy;
            desc.push_back({L"售价：" + Num(L"%d", price) + L"\n", kTipOrange, false});
        }
    }
    // Kind 61 puts the map name and cell into the template description. A record that fails to
    // unpack gets an error line instead.
    if (kind == 61) {
        STRU_ITEM_MAP_POS pos;
        // The length is clamped to 0 to kItemExtraDataSize before unpacking.
        const uint32_t length = a.ext->nExtraLen < 0 ? 0 : static_cast<uint32_t>(a.ext->nExtraLen);
        if (UnpackItemMapPos(a.ext->extraData, length > kItemExtraDataSize ? kItemExtraDataSize : length, pos) < 0) {
            desc.push_back({L"位置信息错误", kTipCyan, false});
        } else {
            wchar_t place[128];
            std::swprintf(place, 128, L"%ls(%d,%d)", source.MapName(pos.dwMapId).c_str(), pos.x, pos.y);
            // The description holds one "%s" for the place; it is never used as a format.
            std::wstring text = tip.tmpl.description.value_or(L"");
            ReplaceFirst(L"%s", text, place);
            desc.push_back({text, kTipCyan, false});
        }
    } else if (tip.tmpl.description) {
        // With a sold price, a trailing newline separates the description from the sold-price line
        // that follows.
        desc.push_back({UnescapeNewlines(*tip.tmpl.description) + (a.soldPrice > 0 ? L"\n" : L""), kTipWhite, false});
    }
    if (a.soldPrice > 0)
        desc.push_back({L"售出价格 " + Num(L"%d", a.soldPrice), kTipSold, false});
    out.desc = std::move(desc);
    out.descSet = true;
}

constexpr uint32_t kCardGrey = 0xFF7D7D7D, kCardMagenta = 0xFFFF00EC;

// pen carries its colour between calls and cards. A collected card whose grade is not 1 to 3
// reuses the previous colour, which can be the header's green or the caller's colour.
void AppendCardSetListing(std::vector<TipRun>& out, uint32_t& pen, const std::wstring& setName, bool header,
                          const std::vector<uint32_t>& cards, const ITipSource& source) {
    // Cards without a record count toward the total but never as collected.
    int32_t collected = 0;
    for (uint32_t id : cards) {
        const auto record = source.CardRecord(id);
        if (record && source.CardCollected(record->collectKey))
            ++collected;
    }
    if (header) {
        pen = kTipGreen;
        out.push_back({setName + L"图鉴套装(" + Num(L"%d", collected) + L"/" +
                           Num(L"%d", static_cast<int32_t>(cards.size())) + L")\n",
                       pen, false});
    }
    for (uint32_t id : cards) {
        const auto card = source.CardTemplate(id);
        const auto record = source.CardRecord(id);
        if (!card || !record)
            continue;  // still counted in the total
        if (!source.CardCollected(record->collectKey))
            pen = kCardGrey;
        else if (card->grade == 1)
            pen = kTipGreen;
        else if (card->grade == 2)
            pen = kTipLavender;
        else if (card->grade == 3)
            pen = kCardMagenta;
        out.push_back({card->name + L"\n", pen, false});
    }
}

// With no set, only a hint line is returned and found stays false.
CardSetTip BuildCardSetTip(uint8_t setId, const ITipSource& source) {
    CardSetTip tip;
    const auto set = source.CardSet(setId);
    if (!set) {
        tip.desc.push_back({L"收集图鉴就能学会制作卡片", kTipWhite, false});
        return tip;
    }
    tip.found = true;
    uint32_t pen = 0;
    // An empty set name writes no name run and also suppresses the listing's header.
    if (!set->name.empty()) {
        pen = kTipWhite;
        tip.name.push_back({set->name, pen, false});
    }
    if (const auto cards = source.SetCards(setId))
        AppendCardSetListing(tip.desc, pen, set->name, !set->name.empty(), *cards, source);
    tip.desc.push_back({set->description, kTipWhite, false});
    return tip;
}

// Context 43 keeps the header's race line white.
static void BuildCardItem(ItemTipOut& out, const ItemTipArgs& a, const ITipSource& source) {
    BuildItemHeader(out, a, 43, source);
    out.infoSet = true;
    const auto card = source.CardRecord(static_cast<uint32_t>(a.tip->tmpl.nId));
    if (!card)
        return;  // the header alone, not laid out again
    const auto set = source.CardSet(card->setId);
    out.descSet = true;
    out.layout = true;
    out.socketRows = 0;
    out.keepStarRow = false;
    if (!set) {
        out.desc.push_back({L"说明：收集图鉴就能学会制作卡片", kTipWhite, false});
        return;
    }
    uint32_t pen = 0;
    // hasText controls both this explanation line and the listing's header.
    if (card->hasText) {
        pen = kTipWhite;
        out.desc.push_back({L"说明：" + set->name + L"图鉴套装之一\n", pen, false});
    }
    if (const auto cards = source.SetCards(card->setId))
        AppendCardSetListing(out.desc, pen, set->name, card->hasText, *cards, source);
    out.desc.push_back({set->description, kTipWhite, false});
    const auto setItem = source.CardTemplate(set->setItemId);
    // The set's item name is shown in the card's own quality colour, from slot 4.
    if (setItem && !setItem->name.empty())
        out.desc.push_back({setItem->name, TipQualityColour(Tip(*a.tip, 4)), false});
}

ItemTipOut BuildItemDescription(const ItemTipArgs& a, const ITipSource& source) {
    ItemTipOut out;
    // Without both records nothing is built, and the default ItemTipOut is returned.
    if (!a.tip || !a.ext)
        return out;
    const int kind = static_cast<int>(Tip(*a.tip, 131));
    // The chosen path is stored in the output, even when it is None.
    out.builder = TipBuilderOf(kind);
    switch (out.builder) {
    case ETipBuilder::Equipment: BuildEquipment(out, a, source); break;
    case ETipBuilder::PetSupplies: BuildPetSupplies(out, a, source); break;
    case ETipBuilder::Furniture: BuildFurniture(out, a, source, kind == 14); break;
    case ETipBuilder::Plain17:
        BuildItemHeader(out, a, 0, source);
        Finish(out, a, source);
        break;
    case ETipBuilder::Timed19:
        BuildItemHeader(out, a, 0, source);
        RemainingTime(out.info, Ext(*a.ext), source, false);
        Finish(out, a, source);
        break;
    case ETipBuilder::Attrib22: BuildAttribItem(out, a, source); break;
    case ETipBuilder::TimedDurability:
        BuildItemHeader(out, a, 0, source);
        AppendDurabilityLine(out.info, a.context, *a.tip, *a.ext);
        RemainingTime(out.info, Ext(*a.ext), source, false);
        Finish(out, a, source);
        break;
    case ETipBuilder::MapPos: {
        BuildItemHeader(out, a, 0, source);
        STRU_ITEM_MAP_POS pos;
        const uint32_t length = a.ext->nExtraLen < 0 ? 0 : static_cast<uint32_t>(a.ext->nExtraLen);
        if (UnpackItemMapPos(a.ext->extraData, length > kItemExtraDataSize ? kItemExtraDataSize : length, pos) >= 0) {
            // The record keeps the map cell; the player reads the coordinates the map shows.
            int32_t x = pos.x, y = pos.y;
            // x and y start as the cell, so they remain the cell values if the conversion does not
            // write them.
            source.CellToDisplay(pos.dwMapId, pos.x, pos.y, &x, &y);
            wchar_t buffer[128];
            std::swprintf(buffer, 128, L"记录坐标 %ls\n(%d, %d)", source.MapName(pos.dwMapId).c_str(),
                          static_cast<int>(x), static_cast<int>(y));
            out.info.push_back({std::wstring(buffer) + L"\n", kTipCyan, false});
        }
        Finish(out, a, source);
        break;
    }
    case ETipBuilder::Card: BuildCardItem(out, a, source); break;
    case ETipBuilder::None: break;
    case ETipBuilder::Default: BuildDefault(out, a, source, kind); break;
    }
    return out;
}

// Fills the record that Ext and InstanceValues read. The field numbers here follow the Ext
// accessors.
void CopyItemExt(STRU_ITEM_EXT_INFO& out, const STRU_GAME_ITEM_EXT& in) {
    out.dwValue1 = in.instanceId;
    out.dwValue2 = in.typeId;
    out.byKind = in.kind;
    for (int i = 0; i < 5; ++i)
        out.wPrimary[i] = in.primary[i];
    out.f9 = in.binding;
    out.f10 = in.maxDurability;
    out.f11 = in.quality;
    out.f12 = in.value12;
    out.f13 = in.durability;
    out.f14 = in.value14;
    out.f15 = in.value15;
    out.f16 = in.starLevel;
    out.f17 = in.starCount;
    out.f18 = in.stuntId;
    out.f19 = in.value19;
    out.f20 = in.startTime;
    out.f21 = in.duration;
    out.f22 = in.elements;
    out.f23 = in.silver;
    out.f24 = in.value24;
    // Sockets are stored unsigned and Ext::Socket casts them back, so -1 survives the round trip.
    out.f25 = static_cast<uint32_t>(in.sockets[0]);
    out.f26 = static_cast<uint32_t>(in.sockets[1]);
    out.f27 = static_cast<uint32_t>(in.sockets[2]);
    for (int i = 0; i < kItemExtraDataSize; ++i)
        out.extraData[i] = in.extra[i];
    // All extra bytes are copied, but the stored length is clamped to 0 to kItemExtraDataSize.
    out.nExtraLen = in.extraLen < 0 ? 0 : in.extraLen > kItemExtraDataSize ? kItemExtraDataSize : in.extraLen;
    // At most kItemAttribPairs pairs are copied, and byPairCount records the clamped count.
    const int count = in.pairCount > kItemAttribPairs ? kItemAttribPairs : in.pairCount;
    for (int i = 0; i < count; ++i) {
        out.pairs[i].byType = in.pairs[i].type;
        out.pairs[i].nValue = in.pairs[i].value;
    }
    out.byPairCount = static_cast<uint8_t>(count);
}

}  // namespace KZ
