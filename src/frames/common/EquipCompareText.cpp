/*
 * Turns an item's tip attributes and its extended record into coloured text runs, socket views and
 * star images for two equipment tooltip layouts. BuildEquipCompare1Text and BuildEquipCompare2Text
 * both branch first on the use kind read from attribute 131. Kinds 33 to 36 get only requirements,
 * durability, remaining time and a description. Other items also get sockets, stars and stat rows,
 * and the first layout adds resistances, socket colours and strengthening. Game data comes through
 * IEquipCompareData and the hero's stats decide which requirement lines turn red, before
 * AppendEquipNameRun and AppendEquipRuns copy the runs into a CFormatText.
 */
#include "frames/common/EquipCompareText.h"

#include <cwchar>

#include "Mgr/GuiUtil.h"
#include "data/CondAttribNames.h"
#include "data/Condition.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/GlobalTables.h"

namespace KZ {
namespace {

// Row indices passed to GetCondArgName. This one is keyed by the attribute type itself; the next
// is keyed by the type minus 55.
constexpr int kItemAttribRow = 20;
constexpr int kCombatAttribRow = 17;

// Attribute types of the item's attribute map.
int64_t Tip(const STRU_ITEM_TIP_INFO& tip, int type) {
    // Negative slots are clamped to 0, so every "if (Tip(...))" test below treats them as absent.
    const int64_t v = tip.GetSlot(type);
    return v < 0 ? 0 : v;
}

// The value is narrowed to int to match the %d in every format passed here.
std::wstring Fmt(const wchar_t* format, int64_t value) {
    wchar_t buffer[129];
    std::swprintf(buffer, 129, format, static_cast<int>(value));
    return buffer;
}

// The format must take a wide string and then a long long, as in %ls and %lld.
std::wstring FmtText(const wchar_t* format, const std::wstring& text, int64_t value) {
    wchar_t buffer[129];
    std::swprintf(buffer, 129, format, text.c_str(), static_cast<long long>(value));
    return buffer;
}

// The value of attribute type t (55 to 129) in base; 0 for any other type.
int32_t BaseOf(const std::array<int32_t, kItemAttribPairs>& base, int64_t t) {
    // The index is the type minus 55, so type 58 reads base[3].
    if (t < 55 || t - 55 >= kItemAttribPairs)
        return 0;
    return base[static_cast<size_t>(t - 55)];
}

// Only a single set bit among the five maps to a name. Zero, several bits or higher bits give
// null, and NameRun then adds no prefix.
const wchar_t* FiveElementName(uint8_t bits) {
    switch (bits) {
    case 1: return g_FiveElementNames[0];
    case 2: return g_FiveElementNames[1];
    case 4: return g_FiveElementNames[2];
    case 8: return g_FiveElementNames[3];
    case 16: return g_FiveElementNames[4];
    default: return nullptr;
    }
}

// The element name, when there is one, comes before the template name in parentheses. A quality
// above 5 gives colour 0.
EquipTextRun NameRun(const STRU_ITEM_TIP_INFO& tip, const EquipExtView& ext, int quality) {
    EquipTextRun run;
    if (const wchar_t* element = FiveElementName(ext.FiveElement()))
        run.text = std::wstring(L"(") + element + L")";
    if (tip.tmpl.name)
        run.text += *tip.tmpl.name;
    run.colour = quality <= 5 ? EquipQualityColour(quality) : 0;
    return run;
}

// Gem returns -1 for no socket, which stays hidden, and 0 for an empty socket, which gets the
// standard image. Any other value is a gem id. A known gem with an icon uses that file and its
// rectangle. An unknown id clears the image, and a known gem without an icon leaves the image
// unset.
void Sockets(EquipCompareText& out, const EquipExtView& ext, const IEquipCompareData& data) {
    for (int i = 0; i < 3; ++i) {
        EquipSocketView& s = out.sockets[static_cast<size_t>(i)];
        const int32_t g = ext.Gem(i);
        if (g == -1)
            continue;
        s.visible = true;
        if (g == 0) {
            s.image = L"set:Common image:Socket";
            continue;
        }
        const EquipGemTemplate* gem = data.GetGem(g);
        if (gem && !gem->icon.empty()) {
            s.image = gem->icon;
            s.iconFromFile = true;
            s.left = gem->left;
            s.top = gem->top;
            s.right = gem->right;
            s.bottom = gem->bottom;
        } else if (!gem) {
            s.image.clear();
        } else {
            s.setImage = false;
        }
    }
}

void Stars(EquipCompareText& out, int count, int lit) {
    // Only twelve star images exist; a larger count from data lights those.
    if (count > kEquipStarImages)
        count = kEquipStarImages;
    // With a count of 5 and lit 3, stars 1 to 3 are lit and 4 and 5 are unlit.
    for (int i = 1; i <= count; ++i)
        out.stars.push_back(i <= lit ? L"set:Common image:GradeStar" : L"set:Common image:GradeStar_No");
}

void GemSocketText(EquipSocketView& socket, const EquipGemTemplate& gem) {
    struct Label { uint8_t type; const wchar_t* text; };
    static const Label kLabels[] = {
        {50, L"力量+%d"}, {51, L"敏捷+%d"}, {52, L"体质+%d"}, {53, L"智力+%d"}, {54, L"韧性+%d"},
        {55, L"生命+%d"}, {56, L"魔力+%d"}, {57, L"怒气+%d"}, {58, L"攻击+%d"}, {59, L"防御+%d"},
        {60, L"物理伤害减免率+%d"}, {61, L"物理伤害减免值+%d"}, {62, L"物理防御忽视+%d"},
        {63, L"物理伤害倍率+%d"}, {64, L"物理伤害加成+%d"}, {65, L"法术攻击+%d"}, {66, L"魔法防御+%d"},
        {67, L"魔法伤害减免率+%d"}, {68, L"魔法伤害减免值+%d"}, {69, L"魔法防御忽视+%d"},
        {70, L"魔法伤害倍率+%d"}, {71, L"魔法伤害加成+%d"}, {72, L"致命率+%d"}, {73, L"致命效果+%d"},
        {74, L"命中+%d"}, {75, L"封命中值+%d"}, {76, L"封系抵抗+%d"}, {77, L"回避+%d"}, {78, L"反击+%d"},
        {79, L"速度+%d"}, {80, L"治疗效果+%d"}, {81, L"被治疗效果+%d"}, {82, L"治疗量+%d"},
        {105, L"金抗性+%d"}, {106, L"木抗性+%d"}, {107, L"土抗性+%d"}, {109, L"水抗性+%d"},
        {110, L"火抗性+%d"},
    };
    // The label is chosen by the gem's own type, but for four types the value is read under a
    // remapped key. Type 107, for example, reads key 106.
    const uint8_t type = gem.gemAttribType;
    uint8_t key = type;
    switch (type) {
    case 106: key = 109; break;
    case 107: key = 106; break;
    case 109: key = 107; break;
    case 110: key = 108; break;
    default: break;
    }
    auto it = gem.attribs.find(key);
    const int64_t value = it == gem.attribs.end() ? 0 : static_cast<int32_t>(it->second);
    // A missing or non-positive value leaves the caption as it was. So does a type absent from the
    // label table.
    if (value <= 0)
        return;
    for (const Label& l : kLabels)
        if (l.type == type) {
            socket.caption = Fmt(l.text, value);
            return;
        }
}

// Attribute 131 holds the use kind that picks the hint line, the timed layout and the skill lines.
int UseKind(const STRU_ITEM_TIP_INFO& tip) { return static_cast<int>(Tip(tip, 131)); }

void Requirement(std::vector<EquipTextRun>& out, const wchar_t* label, int64_t value, bool fails) {
    // Each run ends with a newline and turns red when the hero fails the requirement.
    out.push_back({label + Fmt(L"%d", value) + L"\n", fails ? kEquipRed : kEquipWhite});
}

// First form; returns the requirement runs. A missing skill stops the list after the type line.
void Requirements1(EquipCompareText& out, const STRU_ITEM_TIP_INFO& tip, const EquipExtView& ext,
                   const EquipHeroInfo& hero, const IEquipCompareData& data) {
    // When attribute 4 is above 5, quality 6 is forced, which NameRun turns into colour 0.
    // Otherwise the record's quality picks the colour.
    out.name = NameRun(tip, ext, Tip(tip, 4) <= 5 ? ext.Quality() : 6);
    auto& lines = out.info;
    if (ext.Binding())
        lines.push_back({L"已绑定\n", kEquipWhite});
    // The repair line needs bit 0x10 of attribute 2 clear and a non-zero maximum durability in
    // attribute 36.
    if (!(Tip(tip, 2) & 0x10) && Tip(tip, 36) != 0)
        lines.push_back({L"不可修理\n", kEquipWhite});
    const int kind = UseKind(tip);
    const wchar_t* hint = L"右键单击装备";
    switch (kind) {
    // Kinds with no hint still push a bare newline, so the type line always sits on the line
    // after.
    case 8: case 16: case 17: case 19: case 22: case 28: case 48: case 54: case 57: hint = nullptr; break;
    case 2: case 3: case 4: case 5: case 6: case 7: case 10: case 11: case 12: case 27: hint = L"右键单击使用"; break;
    case 14: hint = L"右键单击在卧室中摆放"; break;
    case 15: hint = L"右键单击在家园中种植或养殖"; break;
    case 18: hint = L"右键单击在家园中摆放"; break;
    default: break;
    }
    lines.push_back({hint ? std::wstring(hint) + L"\n" : std::wstring(L"\n"), kEquipWhite});
    lines.push_back({L"类型：" + data.GetTypeName(tip.tmpl.nId) + L"\n", kEquipWhite});
    if (kind == 48 && ext.SkillId() != 0) {
        const EquipSkillInfo* skill = data.GetSkill(ext.SkillId());
        if (!skill)
            return;
        lines.push_back({L"技能：" + skill->name + L"\n", kEquipWhite});
    }
    if (int64_t v = Tip(tip, 6))
        Requirement(lines, L"宠龄要求：", v, hero.age < v);
    if (int64_t v = Tip(tip, 8))
        Requirement(lines, L"要求阶段：", v, hero.stage < v);
    // A value of 0 or 255 prints no upper-stage line.
    if (int64_t v = Tip(tip, 9); v != 0 && v != 255)
        Requirement(lines, L"最高可用阶段：", v, v < hero.stage);
    static const wchar_t* const kRaces[] = {L"人类\n", L"魔族\n", L"仙族\n"};
    // Races 1 to 3 come from the local table, and the hero's race is compared with the raw value.
    if (int64_t r = Tip(tip, 13); r >= 1 && r <= 3)
        lines.push_back({std::wstring(L"种族：") + kRaces[r - 1], hero.race != r ? kEquipRed : kEquipWhite});
    if (int64_t v = Tip(tip, 10))
        Requirement(lines, L"要求等级：", v, hero.level < v);
    if (int64_t g = Tip(tip, 12); g == 1 || g == 2)
        lines.push_back({g == 1 ? L"性别：男\n" : L"性别：女\n", hero.gender + 1 != g ? kEquipRed : kEquipWhite});
    // The maximum level line is also left out when attribute 28 is 1 or 2.
    if (int64_t v = Tip(tip, 11); v != 0 && v != 255 && Tip(tip, 28) != 1 && Tip(tip, 28) != 2)
        Requirement(lines, L"最高可用等级：", v, v < hero.level);
    // The vehicle level requirement is always red. The upper bound below is always white and
    // prints unless it is 255, even when it is 0.
    if (int64_t v = Tip(tip, 127))
        Requirement(lines, L"要求载具等级：", v, true);
    if (int64_t v = Tip(tip, 128); v != 255)
        Requirement(lines, L"载具等级上限：", v, false);
}

void Requirements2(EquipCompareText& out, const STRU_ITEM_TIP_INFO& tip, const EquipExtView& ext,
                   const EquipHeroInfo& hero, const IEquipCompareData& data) {
    // Unlike the first form, this uses attribute 4 directly as the quality and adds a no-sale line
    // when attribute 21 is 0.
    out.name = NameRun(tip, ext, static_cast<int>(Tip(tip, 4)));
    auto& lines = out.info;
    if (ext.Binding())
        lines.push_back({L"已绑定\n", kEquipWhite});
    if (Tip(tip, 21) == 0)
        lines.push_back({L"不可出售\n", kEquipWhite});
    if (!(Tip(tip, 2) & 0x10))
        lines.push_back({L"不可修理\n", kEquipWhite});
    lines.push_back({L"【类型】：" + data.GetTypeName(tip.tmpl.nId) + L"\n", kEquipWhite});
    if (int64_t v = Tip(tip, 6))
        Requirement(lines, L"【宠龄要求】：", v, hero.age < v);
    if (int64_t v = Tip(tip, 8))
        Requirement(lines, L"【要求阶段】：", v, hero.stage < v);
    if (int64_t v = Tip(tip, 9); v != 0 && v != 255)
        Requirement(lines, L"【最高可用阶段】：", v, v < hero.stage);
    {
        // The level requirement prints even when its value is 0.
        const int64_t v = Tip(tip, 10);
        Requirement(lines, L"【要求】：等级 ", v, hero.level < v);
    }
    // Races 1 to 5 come from GetRaceName and are indented to sit under the level line. A null name
    // prints only the indent.
    if (int64_t r = Tip(tip, 13); r >= 1 && r <= 5) {
        const wchar_t* race = GetRaceName(static_cast<int8_t>(r));
        lines.push_back({std::wstring(L"         ") + (race ? race : L"") + L"\n",
                         hero.race != r ? kEquipRed : kEquipWhite});
    }
    if (int64_t g = Tip(tip, 12); g == 1 || g == 2)
        lines.push_back({g == 1 ? L"性别：男\n" : L"性别：女\n", hero.gender + 1 != g ? kEquipRed : kEquipWhite});
    if (int64_t v = Tip(tip, 11); v != 0 && v != 255)
        Requirement(lines, L"【最高可用等级】：", v, v < hero.level);
    if (int64_t v = Tip(tip, 127))
        Requirement(lines, L"【要求载具等级】：", v, true);
    if (int64_t v = Tip(tip, 128); v != 255)
        Requirement(lines, L"【载具等级上限】：", v, false);
}

void Durability(std::vector<EquipTextRun>& lines, const STRU_ITEM_TIP_INFO& tip, const EquipExtView& ext,
                const wchar_t* label, uint32_t okColour) {
    // The maximum durability is attribute 36 cut to 32 bits. Nothing prints when both values are
    // 0, and a current of 0 is red, as in 0/100.
    const uint64_t cur = ext.Durability();
    const uint64_t max = static_cast<uint32_t>(Tip(tip, 36));
    if (cur + max == 0)
        return;
    wchar_t buffer[129];
    std::swprintf(buffer, 129, L"%ls%llu/%llu\n", label, static_cast<unsigned long long>(cur),
                  static_cast<unsigned long long>(max));
    lines.push_back({buffer, cur ? okColour : kEquipRed});
}

void TimeLeft(std::vector<EquipTextRun>& lines, const EquipExtView& ext, const IEquipCompareData& data) {
    const uint32_t limit = ext.TimeLimit();
    // A limit of all ones means no time limit, so no line prints.
    if (limit == 0xFFFFFFFFu)
        return;
    const int64_t now = data.Now();
    const int64_t start = ext.StartTime();
    uint32_t remaining = 0;
    uint32_t colour = kEquipRed;
    // The limit is in minutes and the times in seconds. A limit of 120 after 1,800 s leaves 90,
    // shown cyan; after 4,000 s it leaves 54, shown red. A start in the future or an elapsed limit
    // shows 0 in red.
    if (now > start && now - start < static_cast<int64_t>(limit) * 60) {
        remaining = static_cast<uint32_t>(limit - (now - start) / 60);
        colour = remaining >= 60 ? kEquipCyan : kEquipRed;
    }
    lines.push_back({std::wstring(L"【剩余时间】：") + FormatTimeSpan(remaining, false) + L"\n", colour});
}

void Desc1(EquipCompareText& out, const EquipExtView* ext, const STRU_ITEM_TIP_INFO& tip,
           const IEquipCompareData& data) {
    std::vector<EquipTextRun> desc;
    // Skill lines are only for use kind 1. A missing skill returns before out.desc or descSet is
    // touched, so any earlier description stays.
    if (ext && UseKind(tip) == 1 && ext->SkillId() != 0) {
        const EquipSkillInfo* skill = data.GetSkill(ext->SkillId());
        if (!skill)
            return;
        desc.push_back({L"特技：\n", kEquipYellow});
        if (skill->description)
            desc.push_back({skill->name + *skill->description + L"\n", kEquipGreen});
    }
    // A buy price of 0 or less prints no price line. Timed items pass a null record and so always
    // show the sale price.
    if (int64_t buy = Tip(tip, 22); buy > 0) {
        // A timed item has no record to price a repair from: it shows its price.
        if (ext && data.GetCursorType() == 13) {
            const int32_t price = data.GetRepairPrice(ext->Durability(), ext->Durability2(),
                                                      static_cast<uint32_t>(Tip(tip, 21)), ext->Quality(),
                                                      ext->StarLevel(), static_cast<uint32_t>(Tip(tip, 0)));
            desc.push_back({L"修理价格：" + Fmt(L"%d", price) + L"\n", kEquipOrange});
        } else {
            desc.push_back({L"售价：" + Fmt(L"%d", buy) + L"\n", kEquipOrange});
        }
    }
    if (tip.tmpl.description)
        desc.push_back({*tip.tmpl.description, kEquipWhite});
    out.desc = std::move(desc);
    // Marks that the description has been built, even when it is empty.
    out.descSet = true;
}

void GemLines2(std::vector<EquipTextRun>& lines, const EquipExtView& ext, int gemCount,
               const IEquipCompareData& data) {
    struct Label { int type; const wchar_t* text; };
    static const Label kLabels[] = {
        {58, L"物理攻击"}, {59, L"物理防御"}, {65, L"法术攻击"}, {66, L"魔法防御"}, {50, L"力量"},
        {52, L"体质"}, {51, L"敏捷"}, {53, L"智力"}, {54, L"韧性"}, {74, L"命中"}, {77, L"闪避"},
        {72, L"致命率"}, {78, L"反击"}, {55, L"生命"}, {56, L"魔法"}, {79, L"速度"},
    };
    // The order of the label table, not the type number, decides the line order. At most three
    // gems are read.
    for (int i = 0; i < gemCount && i < 3; ++i) {
        const EquipGemTemplate* gem = data.GetGem(ext.Gem(i));
        if (!gem)
            continue;
        STRU_ITEM_TIP_INFO gemTip;
        // The gem's attribute map is decoded into a temporary tip so that GetSlot can read it by
        // type.
        DecodeItemAttribMap(gemTip, gem->attribs);
        // Each non-zero attribute of the gem gets its own line.
        for (const Label& l : kLabels)
            if (int64_t v = gemTip.GetSlot(l.type); v != 0)
                lines.push_back({std::wstring(L"【镶嵌宝石】：") + l.text + Fmt(L"+%d", v) + L"\n", kEquipPurple});
    }
}

void Desc2(EquipCompareText& out, const EquipExtView* ext, int gemCount, const STRU_ITEM_TIP_INFO& tip,
           const IEquipCompareData& data) {
    // Cleared first, so a second build never appends to an old description.
    out.desc.clear();
    if (ext && gemCount > 0)
        GemLines2(out.desc, *ext, gemCount, data);
    if (tip.tmpl.description)
        out.desc.push_back({*tip.tmpl.description, kEquipWhite});
    out.descSet = true;
}

// Use kinds 33 to 36 take the short, timed layout in both builders.
bool IsTimedKind(int kind) { return kind >= 33 && kind <= 36; }

}  // namespace

uint32_t EquipQualityColour(int quality) {
    static const uint32_t kColours[6] = {0xFFFFFFFF, 0xFF93E32C, 0xFF3BAEFF, 0xFFE083FF, 0xFFFFD800, 0xFFFFD800};
    // Qualities 4 and 5 share a colour. Anything outside 0 to 5 gives 0.
    return quality >= 0 && quality <= 5 ? kColours[quality] : 0;
}

std::array<int32_t, kItemAttribPairs> BuildEquipBase(const STRU_ITEM_EXT_INFO& ext) {
    std::array<int32_t, kItemAttribPairs> base{};
    // Pairs past kItemAttribPairs are ignored, and so are types at or above it. A later pair of
    // the same type overwrites an earlier one.
    const int count = ext.byPairCount > kItemAttribPairs ? kItemAttribPairs : ext.byPairCount;
    for (int i = 0; i < count; ++i) {
        const STRU_ITEM_ATTRIB_PAIR& p = ext.pairs[i];
        if (p.byType < kItemAttribPairs)
            base[p.byType] = p.nValue;
    }
    return base;
}

EquipCompareText BuildEquipCompare1Text(const STRU_ITEM_TIP_INFO& tip, const STRU_ITEM_EXT_INFO& record,
                                        const EquipHeroInfo& hero, const IEquipCompareData& data) {
    EquipCompareText out;
    const EquipExtView ext(record);
    // The timed branch returns early with no sockets, stars or stats. Its description is built
    // without the record.
    if (IsTimedKind(UseKind(tip))) {
        Requirements1(out, tip, ext, hero, data);
        Durability(out.info, tip, ext, L"耐久：", kEquipWhite);
        TimeLeft(out.info, ext, data);
        out.info.push_back({L"右键单击装备\n", kEquipGrey});
        Desc1(out, nullptr, tip, data);
        return out;
    }
    Sockets(out, ext, data);
    if (ext.StarCount() > 0)
        Stars(out, ext.StarCount(), ext.StarLevel());
    Requirements1(out, tip, ext, hero, data);
    const auto base = BuildEquipBase(record);
    Durability(out.info, tip, ext, L"耐久：", kEquipWhite);

    // Types 0 and 255 are skipped. Each other type's value is recorded in shown even when it is 0.
    const int64_t mainType = Tip(tip, 23), secondType = Tip(tip, 24);
    std::vector<int32_t> shown;
    for (int64_t t : {mainType, secondType}) {
        if (t == 255 || t == 0)
            continue;
        const int32_t v = BaseOf(base, t);
        shown.push_back(v);
        if (v == 0)
            continue;
        const std::wstring& name = GetCondArgName(kItemAttribRow, static_cast<int>(t));
        // Types 72 and 73 are shown as percentages after dividing by 100, so 1500 shows as 15%.
        if (t == 72 || t == 73)
            out.info.push_back({FmtText(L"%ls : %lld%%\n", name, v / 100), kEquipWhite});
        else
            out.info.push_back({FmtText(L"%ls : %lld\n", name, v), kEquipWhite});
    }
    const uint32_t qualityColour = EquipQualityColour(ext.Quality());
    // Rows are matched to the main and secondary lines by value alone. With a main value of 120,
    // any later row or resistance that is also 120 is left out.
    auto repeats = [&](int32_t v) {
        for (int32_t s : shown)
            if (s == v)
                return true;
        return false;
    };
    struct Row { const wchar_t* label; int32_t value; };
    const Row rows[] = {
        {L"物理攻击：", base[3]}, {L"法术攻击：", base[10]}, {L"力量：", ext.Strength()},
        {L"智力：", ext.Intelligence()}, {L"体质：", ext.Constitution()}, {L"敏捷：", ext.Agility()},
        {L"韧性：", ext.Toughness()}, {L"生命：", base[0]}, {L"魔法：", base[1]}, {L"物理防御：", base[4]},
        {L"魔法防御：", base[11]}, {L"速度：", base[24]}, {L"命中：", base[19]}, {L"致命率：", base[17]},
        {L"致命效果：", base[18]}, {L"反击：", base[23]}, {L"连击：", base[30]}, {L"追击次数：", base[44]},
        {L"回避：", base[22]}, {L"吸收生命倍率：", base[41]}, {L"吸收魔法倍率：", base[42]},
        {L"封系抵抗：", base[21]}, {L"物理伤害倍率：", base[8]}, {L"魔法伤害倍率：", base[15]},
        {L"消耗魔法倍率：", base[40]}, {L"被治疗效果：", base[26]},
    };
    for (const Row& r : rows)
        if (r.value > 0 && !repeats(r.value))
            out.info.push_back({r.label + Fmt(L"+%d", r.value) + L"\n", qualityColour});
    const Row resist[] = {
        {L"金抗性：%.1f%%\n", base[50]}, {L"木抗性：%.1f%%\n", base[51]}, {L"水抗性：%.1f%%\n", base[52]},
        {L"火抗性：%.1f%%\n", base[53]}, {L"土抗性：%.1f%%\n", base[54]},
    };
    for (const Row& r : resist)
        if (r.value > 0 && !repeats(r.value)) {
            wchar_t buffer[129];
            // Resistances are stored in tenths, so 125 shows as 12.5%.
            std::swprintf(buffer, 129, r.label, r.value / 10.0);
            out.info.push_back({buffer, qualityColour});
        }

    struct SocketColour { uint8_t code; uint32_t colour; const wchar_t* caption; };
    static const SocketColour kSocketColours[] = {
        {1, 0xFFFF0103, L"红色宝石镶嵌孔"}, {2, 0xFFFBFF00, L"黄色宝石镶嵌孔"}, {4, 0xFFCFA0FF, L"蓝色宝石镶嵌孔"},
        {8, 0xFF00D343, L"绿色宝石镶嵌孔"}, {16, 0xFFFF00EC, L"紫色宝石镶嵌孔"}, {32, 0xFFFFCC00, L"橙色宝石镶嵌孔"},
        {255, 0xFF90E6FF, L"银色宝石镶嵌孔"},
    };
    // socketCount counts every present socket, whether empty or filled. A filled socket takes its
    // caption from GemSocketText with a white image colour, and an unknown gem id leaves it
    // untouched. Only empty sockets take a colour and caption from the table, matched on the
    // socket's colour code.
    for (int i = 0; i < 3; ++i) {
        const int32_t g = ext.Gem(i);
        if (g == -1)
            continue;
        ++out.socketCount;
        EquipSocketView& s = out.sockets[static_cast<size_t>(i)];
        if (g != 0) {
            if (const EquipGemTemplate* gem = data.GetGem(g)) {
                GemSocketText(s, *gem);
                s.imageColours = kEquipWhite;
            }
            continue;
        }
        for (const SocketColour& c : kSocketColours)
            if (c.code == ext.SocketColour(i)) {
                s.imageColours = c.colour;
                s.caption = c.caption;
            }
    }

    // Strengthening.
    bool gemLabel = true;
    if (ext.StarLevel() > 0) {
        // The part is the 1-based index of the first matching code, or 0 if none matches. Codes 60
        // and 61 repeat, so 60 gives part 5 and 61 gives part 13.
        static const uint16_t kPartCodes[15] = {58, 57, 55, 54, 60, 59, 60, 53, 56, 62, 63, 185, 61, 61, 61};
        const uint16_t code = data.GetEquipPartCode(ext.ItemTypeId());
        uint8_t part = 0;
        for (int i = 0; i < 15 && part == 0; ++i)
            if (kPartCodes[i] == code)
                part = static_cast<uint8_t>(i + 1);
        // The star level is passed zero-based, so star level 1 asks for row 0.
        const auto info = data.GetStrengthenInfo(part, static_cast<uint8_t>(Tip(tip, 0)),
                                                 static_cast<uint8_t>(mainType),
                                                 static_cast<uint8_t>(ext.StarLevel() - 1));
        out.info.push_back({L"强化\n", kEquipYellow});
        gemLabel = info.has_value();
        if (info && info->mainBonus > 0)
            out.info.push_back({FmtText(L"  %ls + %lld\n", GetCondArgName(kCombatAttribRow, static_cast<int>(mainType) - 55),
                                        info->mainBonus), kEquipGreen});
        if (info && info->secondaryBonus > 0)
            out.info.push_back({FmtText(L"  %ls + %lld\n",
                                        GetCondArgName(kCombatAttribRow, static_cast<int>(secondType) - 55),
                                        info->secondaryBonus), kEquipGreen});
    }
    // Without a strengthening record the gem label is left out as well.
    if (gemLabel && out.socketCount > 0)
        out.info.push_back({L"宝石", kEquipYellow});
    Desc1(out, &ext, tip, data);
    return out;
}

// Unlike the first builder, socketCount counts only filled sockets, the star count comes from
// attribute 16, and every positive row is cyan with no check for repeated values.
EquipCompareText BuildEquipCompare2Text(const STRU_ITEM_TIP_INFO& tip, const STRU_ITEM_EXT_INFO& record,
                                        const EquipHeroInfo& hero, const IEquipCompareData& data) {
    EquipCompareText out;
    const EquipExtView ext(record);
    if (IsTimedKind(UseKind(tip))) {
        Requirements2(out, tip, ext, hero, data);
        Durability(out.info, tip, ext, L"【耐久】：", kEquipGreen);
        TimeLeft(out.info, ext, data);
        out.info.push_back({L"右键单击装备\n", kEquipGrey});
        Desc2(out, nullptr, 0, tip, data);
        return out;
    }
    Sockets(out, ext, data);
    for (int i = 0; i < 3; ++i)
        if (ext.Gem(i) != -1 && ext.Gem(i) != 0)
            ++out.socketCount;
    Stars(out, static_cast<int>(Tip(tip, 16)), ext.StarLevel());
    Requirements2(out, tip, ext, hero, data);
    const auto base = BuildEquipBase(record);
    struct Row { const wchar_t* label; int32_t value; };
    const Row rows[] = {
        {L"【物理攻击】：", base[3]}, {L"【物理防御】：", base[4]}, {L"【法术攻击】：", base[10]},
        {L"【魔法防御】：", base[11]}, {L"【力量】：", ext.Strength()}, {L"【体质】：", ext.Constitution()},
        {L"【敏捷】：", ext.Agility()}, {L"【智力】：", ext.Intelligence()}, {L"【韧性】：", ext.Toughness()},
        {L"【命中】：", base[19]}, {L"【闪避】：", base[22]}, {L"【致命率】：", base[17]},
        {L"【反击】：", base[23]}, {L"【生命】：", base[0]}, {L"【魔法】：", base[1]}, {L"【速度】：", base[24]},
    };
    for (const Row& r : rows)
        if (r.value > 0)
            out.info.push_back({r.label + Fmt(L"+%d", r.value) + L"\n", kEquipCyan});
    Durability(out.info, tip, ext, L"【耐久】：", kEquipGreen);
    // In this layout the price line reads attribute 21, which the first layout uses for repair
    // pricing.
    if (int64_t price = Tip(tip, 21); price > 0)
        out.info.push_back({L"【价格】：" + Fmt(L"%d", price) + L"\n", kEquipWhite});
    // Gem lines are read only for the first socketCount sockets, so a filled socket after an empty
    // one may be missed.
    Desc2(out, &ext, out.socketCount, tip, data);
    return out;
}

void AppendEquipNameRun(CFormatText& out, const EquipTextRun& name) {
    // The name alone gets size 12 and effect 1 with a dark effect colour.
    STRU_FORMAT_TEXT format;
    format.colour = name.colour;
    format.size = 12;
    format.effect = 1;
    format.effectColour = 0xFF1C1C1C;
    out.AppendString(format, name.text);
}

void AppendEquipRuns(CFormatText& out, const std::vector<EquipTextRun>& runs) {
    // One format is reused for all runs and only its colour changes. Every other field keeps its
    // default.
    STRU_FORMAT_TEXT format;
    for (const EquipTextRun& r : runs) {
        format.colour = r.colour;
        out.AppendString(format, r.text);
    }
}

}  // namespace KZ
