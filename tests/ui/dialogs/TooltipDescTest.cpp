// The item tip's descriptions from small records: the kind dispatch, then per builder the lines
// (text and colour), stars and sockets.
#include <gtest/gtest.h>

#include <set>

#include <functional>

#include "data/Condition.h"
#include "data/GameEvent.h"
#include "frames/common/TooltipDesc.h"

using namespace KZ;

namespace {

// Implements ITipSource with plain public fields, so each test sets exactly the lookup results the
// builders see. Lookups that miss return std::nullopt. Unless a case changes them, the clock reads
// 1000000, the hero is level 30 and the formula lookup returns -1.
class FakeSource : public ITipSource {
public:
    std::map<int32_t, TipGem> gems;
    std::map<uint16_t, TipSkill> skills;
    std::optional<STRU_STAR_BONUS> bonus;
    uint16_t classCode = 0;
    int cursor = 0;
    // ServerNow returns this value, and the timed cases place their start times relative to it,
    // for example now - 3600.
    int64_t now = 1000000;
    int32_t heroLevel = 30;
    std::optional<STRU_ITEM_MAKE_INFO> make;
    std::optional<STRU_ITEM_PRODUCT> product;
    // FormulaProductAttribs returns this; QuestRewardAndRecipeVariants sets it to 0 to reach the
    // known-formula title, so every other test sees -1.
    int64_t formula = -1;
    // Mutable because StarBonus is const; it keeps the arguments of the last StarBonus call,
    // widened to int64, so one vector comparison checks all four.
    mutable std::vector<int64_t> bonusAsk;

    // Every type id gets the same name, so every built item carries the type line "类型：剑" that the
    // header and kind-17 cases expect.
    std::wstring TypeName(int32_t) const override { return L"剑"; }
    std::optional<TipSkill> Skill(uint16_t id) const override {
        auto it = skills.find(id);
        return it == skills.end() ? std::nullopt : std::optional<TipSkill>(it->second);
    }
    std::optional<TipGem> Gem(int32_t id) const override {
        auto it = gems.find(id);
        return it == gems.end() ? std::nullopt : std::optional<TipGem>(it->second);
    }
    uint16_t ClassCode(int32_t) const override { return classCode; }
    // Records the request before answering, so a test can check the arguments even when bonus is
    // empty and the builder gets std::nullopt.
    std::optional<STRU_STAR_BONUS> StarBonus(uint32_t position, uint32_t level, uint8_t main,
                                             int32_t star) const override {
        bonusAsk = {position, level, main, star};
        return bonus;
    }
    int CursorType() const override { return cursor; }
    // A fixed price, whatever the arguments; the repair-cursor case expects exactly "修理价格：77".
    int32_t RepairPrice(uint16_t, uint16_t, uint32_t, uint8_t, int8_t, uint32_t) const override { return 77; }
    std::optional<STRU_ITEM_MAKE_INFO> MakeInfo(int32_t) const override { return make; }
    std::optional<STRU_ITEM_PRODUCT> Product(int32_t, uint8_t) const override { return product; }
    int64_t FormulaProductAttribs(uint32_t) const override { return formula; }
    // Only map 3 has a name; every other id gets an empty name.
    std::wstring MapName(uint32_t id) const override { return id == 3 ? L"长安" : L""; }
    // Map 3 shows a coordinate per two cells; other maps cannot convert.
    bool CellToDisplay(uint32_t id, int32_t x, int32_t y, int32_t* dx, int32_t* dy) const override {
        // Any other id returns false and leaves the outputs untouched; for map 3 integer division
        // halves each axis, so the cell (240, 91) in RecordedCoordinateItem shows as (120, 45).
        if (id != 3)
            return false;
        *dx = x / 2;
        *dy = y / 2;
        return true;
    }
    int64_t ServerNow() const override { return now; }
    int32_t HeroLevel() const override { return heroLevel; }

    // Card data for the card-set builders: sets by set id, each set's card ids, records and
    // templates by card id, and the keys that CardCollected reports as collected.
    std::map<uint8_t, TipCardSet> cardSets;
    std::map<uint8_t, std::vector<uint32_t>> setCards;
    std::map<uint32_t, TipCardRecord> cardRecords;
    std::map<uint32_t, TipCardTemplate> cardTemplates;
    std::set<uint8_t> collected;
    template <typename K, typename V>
    static std::optional<V> Find(const std::map<K, V>& m, K key) {
        auto it = m.find(key);
        return it == m.end() ? std::nullopt : std::optional<V>(it->second);
    }
    std::optional<TipCardSet> CardSet(uint8_t id) const override { return Find(cardSets, id); }
    std::optional<std::vector<uint32_t>> SetCards(uint8_t id) const override { return Find(setCards, id); }
    std::optional<TipCardRecord> CardRecord(uint32_t id) const override { return Find(cardRecords, id); }
    std::optional<TipCardTemplate> CardTemplate(uint32_t id) const override { return Find(cardTemplates, id); }
    // Tests against the key the caller passes. In CardSource, record keys run 1 to 4 for cards 101
    // to 104, so {2, 3} marks 102 and 103 as collected.
    bool CardCollected(uint8_t key) const override { return collected.count(key) != 0; }
};

using Attribs = std::map<uint8_t, uint32_t>;

// Holds the tip, extension and builder arguments of one item. args.tip and args.ext point at this
// object's own members, so each test builds on the Item in place.
struct Item {
    STRU_ITEM_TIP_INFO tip;
    STRU_ITEM_EXT_INFO ext;
    ItemTipArgs args;
    // emplace never overwrites a key the caller passed, so a case's own values for keys 2 and 22
    // win over these defaults.
    explicit Item(Attribs attribs = {}) {
        attribs.emplace(2, 0x10);  // repairable unless a case says otherwise
        // TailPricesAndDescription shows a key-22 value such as 50 as the price line, and 0 as not
        // for sale.
        attribs.emplace(22, 50);
        DecodeItemAttribMap(tip, attribs);
        tip.tmpl.name = L"青锋";
        args.tip = &tip;
        args.ext = &ext;
        // The header cases judge requirements against this unit: level 31 exceeds 10 and is red,
        // stage 2 matches and is white, race 1 matches and is white.
        args.unit.level = 10;
        args.unit.stage = 2;
        args.unit.sex = 0;
        args.unit.race = 1;
    }
    // Appends one typed value after the pairs already stored. Tests pass the attribute number
    // minus 55, for example 58 - 55 = 3 for the main attribute below.
    void Pair(uint8_t index, int32_t value) {
        ext.pairs[ext.byPairCount].byType = index;
        ext.pairs[ext.byPairCount].nValue = value;
        ++ext.byPairCount;
    }
    // Runs the whole description against the given source; a test can call it repeatedly after
    // changing item or source.
    ItemTipOut Build(const FakeSource& source) { return BuildItemDescription(args, source); }
};

// True only when a single run matches both the whole text and the colour exactly.
bool Has(const std::vector<TipRun>& runs, const std::wstring& text, uint32_t colour) {
    for (const auto& r : runs)
        if (r.text == text && r.colour == colour)
            return true;
    return false;
}
// Counts runs whose text contains part, not occurrences: a run containing it twice still adds one.
int Count(const std::vector<TipRun>& runs, const std::wstring& part) {
    int n = 0;
    for (const auto& r : runs)
        if (r.text.find(part) != std::wstring::npos)
            ++n;
    return n;
}

}  // namespace

// Checks the pure kind-to-builder mapping and that a full build reports the same builder. Kinds 0
// and 61, outside the listed ranges, fall back to Default; kind 50 maps to None.
TEST(TooltipDesc, KindDispatch) {
    struct Case {
        int kind;
        ETipBuilder builder;
    };
    for (const Case& c : std::vector<Case>{{1, ETipBuilder::Equipment}, {58, ETipBuilder::Equipment},
                                           {2, ETipBuilder::PetSupplies}, {9, ETipBuilder::PetSupplies},
                                           {10, ETipBuilder::Default}, {11, ETipBuilder::MapPos},
                                           {14, ETipBuilder::Furniture}, {16, ETipBuilder::Furniture},
                                           {17, ETipBuilder::Plain17}, {19, ETipBuilder::Timed19},
                                           {22, ETipBuilder::Attrib22}, {33, ETipBuilder::TimedDurability},
                                           {36, ETipBuilder::TimedDurability}, {37, ETipBuilder::Default},
                                           {43, ETipBuilder::Card}, {50, ETipBuilder::None},
                                           {0, ETipBuilder::Default}, {61, ETipBuilder::Default}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(TipBuilderOf(c.kind), c.builder);
        // Only the kind under attribute 131 is added to the constructor's defaults, so the builder
        // choice depends on the kind alone.
        Item item(Attribs{{131, static_cast<uint32_t>(c.kind)}});
        FakeSource source;
        const ItemTipOut out = item.Build(source);
        EXPECT_EQ(out.builder, c.builder);
        // Kind 50 leaves every pane as the common steps set it.
        EXPECT_EQ(out.nameSet, c.builder != ETipBuilder::None);
    }
}

// Each case sets up a fresh item and source, then looks for one exact line in the info pane. Red
// marks a requirement the unit does not meet; white marks one it meets or a plain statement.
TEST(TooltipDesc, HeaderLinesAndColours) {
    struct Case {
        const char* what;
        std::function<void(Item&, FakeSource&)> setup;
        std::wstring text;
        uint32_t colour;
    };
    const std::vector<Case> cases = {
        {"bound", [](Item& i, FakeSource&) { i.ext.f9 = 1; }, L"已绑定\n", kTipWhite},
        {"not repairable", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{131, 1}, {36, 100}, {2, 0}}); },
         L"不可修理\n", kTipWhite},
        {"use kind", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{131, 3}, {2, 0x10}}); },
         L"右键单击使用\n", kTipWhite},
        {"place kind", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{131, 51}, {2, 0x10}}); },
         L"右键单击摆放\n", kTipWhite},
        {"build kind", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{131, 16}, {2, 0x10}}); },
         L"右键单击建造\n", kTipWhite},
        {"equip kind", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{131, 1}, {2, 0x10}}); },
         L"右键单击装备\n", kTipWhite},
        {"type", [](Item&, FakeSource&) {}, L"类型：剑\n", kTipWhite},
        {"pet age unmet", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{6, 11}}); }, L"宠龄要求：11\n",
         kTipRed},
        {"stage met", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{8, 2}}); }, L"要求阶段：2\n",
         kTipWhite},
        {"stage above max", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{9, 1}}); },
         L"最高可用阶段：1\n", kTipRed},
        // The race table names race 1 人族.
        {"race other", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{13, 2}}); }, L"种族：魔族\n",
         kTipRed},
        {"race same", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{13, 1}}); }, L"种族：人族\n",
         kTipWhite},
        {"level unmet", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{10, 31}}); }, L"要求等级：31\n",
         kTipRed},
        {"sex female for a male", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{12, 2}}); },
         L"性别：女\n", kTipRed},
        {"max level", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{11, 20}}); },
         L"最高可用等级：20\n", kTipRed},
        {"vehicle level", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{127, 2}}); },
         L"要求载具等级：2\n", kTipRed},
        {"vehicle cap", [](Item& i, FakeSource&) { DecodeItemAttribMap(i.tip, {{128, 5}}); },
         L"载具等级上限：5\n", kTipWhite},
        {"stunt skill item",
         [](Item& i, FakeSource& s) {
             // Kind 48 and ext f18 = 7 select skill 7; the second string of its record is the text
             // that appears after "技能描述：".
             DecodeItemAttribMap(i.tip, {{131, 48}});
             i.ext.f18 = 7;
             s.skills[7] = {L"火球", L"喷火"};
         },
         L"技能描述：喷火\n", kTipWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item item;
        FakeSource source;
        c.setup(item, source);
        // Pinned after setup, so the level cases always compare against 10: a requirement of 31
        // shows red.
        item.args.unit.level = 10;
        const ItemTipOut out = item.Build(source);
        EXPECT_TRUE(Has(out.info, c.text, c.colour));
    }
    // Max level is left out for items used on pets; the 255 caps are no lines.
    Item pet(Attribs{{11, 20}, {28, 1}, {128, 255}, {9, 255}});
    FakeSource source;
    const ItemTipOut out = pet.Build(source);
    // One count covers both caps: key 11 would give "最高可用等级" and key 9 "最高可用阶段", and both contain
    // "最高可用".
    EXPECT_EQ(Count(out.info, L"最高可用"), 0);
    EXPECT_EQ(Count(out.info, L"载具等级上限"), 0);
}

// Key 4 picks the name colour: 3 gives 0xFF3BAEFF, and 6, outside the table, gives 0. The ext
// fields f11 and f22 set here produce the "(水)" prefix.
TEST(TooltipDesc, NameWithElementInQualityColour) {
    Item item(Attribs{{131, 1}, {4, 3}});
    item.ext.f11 = 2;
    item.ext.f22 = 4;
    FakeSource source;
    const ItemTipOut out = item.Build(source);
    // The name pane is a single run, and its last flag is true, as it is for the other title runs
    // in these tests.
    ASSERT_EQ(out.name.size(), 1u);
    EXPECT_EQ(out.name[0], (TipRun{L"(水)青锋", 0xFF3BAEFF, true}));
    Item odd(Attribs{{131, 1}, {4, 6}});
    EXPECT_EQ(odd.Build(source).name[0].colour, 0u);
}

// The context decides where the durability figures come from. With context 2 and no instance (-1),
// the template's 100 shows as 100/100 in green. With context 0, the ext values show, red at 0.
// Context 12 shows 110/90 in green for current 10, maximum 90 and template 100.
TEST(TooltipDesc, DurabilityLineByContext) {
    struct Case {
        int context;
        uint32_t current, maximum;
        int32_t instance;
        std::wstring text;
        uint32_t colour;
    };
    for (const Case& c : std::vector<Case>{{2, 0, 0, -1, L"耐久：100/100\n", kTipGreen},
                                           {0, 0, 80, 5, L"耐久：0/80\n", kTipRed},
                                           {0, 40, 80, 5, L"耐久：40/80\n", kTipWhite},
                                           {12, 10, 90, 5, L"耐久：110/90\n", kTipGreen}}) {
        SCOPED_TRACE(c.context);
        Item item(Attribs{{131, 1}, {36, 100}});
        item.ext.f13 = c.current;
        // The cast narrows the maximum to the 16 bits of f10; the case values all fit.
        item.ext.f10 = static_cast<uint16_t>(c.maximum);
        // -1 becomes 0xFFFFFFFF, the same no-instance value QuestRewardAndRecipeVariants writes
        // directly.
        item.ext.dwValue1 = static_cast<uint32_t>(c.instance);
        item.args.context = c.context;
        FakeSource source;
        EXPECT_TRUE(Has(item.Build(source).info, c.text, c.colour));
    }
    // Without key 36 no durability line appears at all, whatever the ext fields hold.
    Item none(Attribs{{131, 1}});
    FakeSource source;
    EXPECT_EQ(Count(none.Build(source).info, L"耐久"), 0);
}

TEST(TooltipDesc, EquipmentAttributesSocketsStars) {
    // Key 0 = 40 and key 23 = 58 come back as the level and main arguments of StarBonus; bonusAsk
    // below checks them.
    Item item(Attribs{{131, 1}, {23, 58}, {24, 255}, {0, 40}});
    item.ext.f11 = 1;
    item.Pair(58 - 55, 30);     // main attribute: listed once with its name
    item.Pair(65 - 55, 30);     // equal to the main value: not listed
    item.Pair(72 - 55, 250);    // critical rate, whole-line pattern
    item.Pair(105 - 55, 15);    // resistance in tenths
    item.Pair(59 - 55, -3);     // negative: never listed
    item.ext.wPrimary[0] = 5;   // strength
    item.ext.f25 = 0;           // empty red socket
    item.ext.f26 = 900;         // strength gem of 12
    item.ext.f27 = 0xFFFFFFFFu; // no socket
    item.ext.extraData[0] = 1;
    // f16 = 2 lit stars of f17 = 5: stars[1] is lit and stars[2] is not.
    item.ext.f16 = 2;
    item.ext.f17 = 5;
    FakeSource source;
    // Gem 900 is the one socket 1 holds; its last field yields the caption "力量+12".
    source.gems[900] = TipGem{std::wstring(L"pic/gem.png"), 0, 0, 32, 32, 50, {{50, 12}}};
    // Class code 57 gives position 2 in the StarBonus request.
    source.classCode = 57;
    source.bonus = STRU_STAR_BONUS{120, 0};
    const ItemTipOut out = item.Build(source);
    const uint32_t green = 0xFF93E32C;
    EXPECT_TRUE(Has(out.info, L"力量：+5\n", green));
    EXPECT_TRUE(Has(out.info, L"致命率 : 2.5%\n", green));
    EXPECT_TRUE(Has(out.info, L"金抗性：1.5%\n", green));
    EXPECT_EQ(Count(out.info, L"物理攻击："), 0);
    EXPECT_EQ(Count(out.info, L"法术攻击"), 0);
    EXPECT_EQ(Count(out.info, L"物理防御"), 0);
    // Exactly one run ends in " : 30": the main attribute. The pair equal to the main value and
    // the negative pair leave no line.
    EXPECT_EQ(Count(out.info, L" : 30\n"), 1);
    // Stars: two lit of five.
    ASSERT_EQ(out.stars.size(), 5u);
    EXPECT_EQ(out.stars[1], L"set:Common image:GradeStar");
    EXPECT_EQ(out.stars[2], L"set:Common image:GradeStar_No");
    // Sockets.
    EXPECT_TRUE(out.sockets[0].visible);
    EXPECT_EQ(*out.sockets[0].tint, 0xFFFF0103u);
    EXPECT_EQ(*out.sockets[0].caption, L"红色宝石镶嵌孔");
    EXPECT_EQ(*out.sockets[1].tint, kTipWhite);
    EXPECT_EQ(*out.sockets[1].caption, L"力量+12");
    EXPECT_TRUE(out.sockets[1].fromFile);
    EXPECT_FALSE(out.sockets[2].visible);
    EXPECT_EQ(out.socketRows, 2);
    EXPECT_TRUE(out.keepStarRow);
    // Star-smash bonus at class position 2 (code 57), star level - 1; then the gem caption last.
    EXPECT_EQ(source.bonusAsk, (std::vector<int64_t>{2, 40, 58, 1}));
    EXPECT_TRUE(Has(out.info, L"砸星\n", kTipYellow));
    EXPECT_EQ(out.info.back(), (TipRun{L"宝石", kTipYellow, false}));
    // Exactly one run in the info pane contains a double space.
    EXPECT_EQ(Count(out.info, L"  "), 1);
    EXPECT_TRUE(out.compare);
    // Without a bonus record the gem caption is left out.
    source.bonus.reset();
    const ItemTipOut bare = item.Build(source);
    EXPECT_EQ(Count(bare.info, L"宝石"), 0);
    // A gem the item data does not know clears the image and keeps the text.
    source.gems.clear();
    const ItemTipOut unknown = item.Build(source);
    EXPECT_EQ(*unknown.sockets[1].image, L"");
    EXPECT_FALSE(unknown.sockets[1].caption.has_value());
}

// Checks the description pane for each price variant. Context 2 shows key 21 instead of key 22. A
// sold price puts the description first, ended by a line feed, then the "售出价格" run. Cursor 13
// replaces the price with the repair price.
TEST(TooltipDesc, TailPricesAndDescription) {
    struct Case {
        const char* what;
        Attribs attribs;
        int context;
        int32_t sold;
        int cursor;
        std::vector<TipRun> desc;
    };
    const std::vector<Case> cases = {
        {"not for sale", {{131, 17}, {22, 0}}, 0, 0, 0, {{L"售价：不可出售\n", kTipOrange}, {L"说明", kTipWhite}}},
        {"buy price", {{131, 17}, {21, 9}, {22, 50}}, 0, 0, 0, {{L"售价：50\n", kTipOrange}, {L"说明", kTipWhite}}},
        {"shop offer sells at 21", {{131, 17}, {21, 9}, {22, 50}}, 2, 0, 0,
         {{L"售价：9\n", kTipOrange}, {L"说明", kTipWhite}}},
        {"repurchase", {{131, 17}, {22, 50}}, 0, 300, 0, {{L"说明\n", kTipWhite}, {L"售出价格 300", kTipSold}}},
        // Under the repair cursor the repair price shows with its own label.
        {"repair cursor", {{131, 17}, {22, 50}}, 0, 0, 13, {{L"修理价格：77\n", kTipOrange}, {L"说明", kTipWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item item;
        // Decoded on top of the constructor's defaults; each case's map carries its own key 22
        // value where the price matters.
        DecodeItemAttribMap(item.tip, c.attribs);
        item.tip.tmpl.description = L"说明";
        item.args.context = c.context;
        item.args.soldPrice = c.sold;
        FakeSource source;
        source.cursor = c.cursor;
        const ItemTipOut out = item.Build(source);
        EXPECT_TRUE(out.descSet);
        EXPECT_EQ(out.desc, c.desc);
    }
}

// Kind 61 builds through Default. Unlike kind 11, its coordinates show as stored: map 3 at (12,
// 34) becomes "长安(12,34)" with no halving.
TEST(TooltipDesc, RecordedPositionTail) {
    Item item(Attribs{{131, 61}, {22, 0}});
    item.tip.tmpl.description = L"记录于%s，%d";
    FakeSource source;
    STRU_ITEM_MAP_POS pos;
    pos.dwMapId = 3;
    pos.x = 12;
    pos.y = 34;
    // PackItemMapPos returns the number of bytes it wrote, which becomes the extra length the
    // builder reads back.
    item.ext.nExtraLen = PackItemMapPos(item.ext.extraData, kItemExtraDataSize, pos);
    ItemTipOut out = item.Build(source);
    // The description is never a format: only its first %s takes the place.
    EXPECT_TRUE(Has(out.desc, L"记录于长安(12,34)，%d", kTipCyan));
    // Two bytes are too few for a packed position, so the cyan error text appears in its place.
    item.ext.nExtraLen = 2;
    out = item.Build(source);
    EXPECT_TRUE(Has(out.desc, L"位置信息错误", kTipCyan));
}

// Context 25 has three variants, chosen by the make record and the formula lookup. Key 10 = 40 is
// above the unit's level 10, so the need-level line is red.
TEST(TooltipDesc, QuestRewardAndRecipeVariants) {
    Item item(Attribs{{131, 1}, {10, 40}, {36, 100}});
    item.args.context = 25;
    FakeSource source;
    // Without a make record: the full equipment description.
    EXPECT_EQ(item.Build(source).stars.size(), 0u);
    EXPECT_EQ(Count(item.Build(source).info, L"属性未知"), 0);
    source.make = STRU_ITEM_MAKE_INFO{1};
    // With a make record and a product but formula -1, the unidentified line appears in lavender,
    // and the last info run is a title.
    source.product = STRU_ITEM_PRODUCT{5, 0, 3};
    ItemTipOut out = item.Build(source);
    EXPECT_TRUE(Has(out.info, L"      属性未知！", kTipLavender));
    EXPECT_TRUE(Has(out.info, L"需要等级：40\n", kTipRed));
    EXPECT_TRUE(out.info.back().title);
    // A known formula without product attributes: title in the product's quality, then the
    // durability line of the template (worn out: red).
    source.formula = 0;
    // With no instance durability, the template's 100 gives 0/100, which is red.
    item.ext.dwValue1 = 0xFFFFFFFFu;
    out = item.Build(source);
    EXPECT_EQ(out.name[0].colour, 0xFFE083FFu);
    EXPECT_TRUE(Has(out.info, L"耐久：0/100\n", kTipRed));
    EXPECT_EQ(Count(out.info, L"属性未知"), 0);
    // Crafting context: always unidentified, with the binding in the title.
    item.args.context = 9;
    // In context 9 the name run has "(已绑定)" appended in white, and the product colour no longer
    // applies.
    item.ext.f9 = 1;
    out = item.Build(source);
    EXPECT_EQ(out.name[0], (TipRun{L"青锋(已绑定)", kTipWhite, true}));
}

// Each case decodes its own kind and values over the defaults and checks one line's presence or
// absence. None of these kinds get socket rows or a comparison, and all of them get a layout pass.
TEST(TooltipDesc, OtherKinds) {
    struct Case {
        const char* what;
        Attribs attribs;
        std::function<void(Item&, FakeSource&)> setup;
        std::wstring text;
        uint32_t colour;
        bool present;
    };
    const auto none = [](Item&, FakeSource&) {};
    const std::vector<Case> cases = {
        {"pet food on pet", {{131, 3}, {28, 1}, {55, 20}}, none, L"忠诚：+20\n", kTipCyan, true},
        {"pet food on pet not life", {{131, 3}, {28, 1}, {55, 20}}, none, L"生命：+20\n", kTipCyan, false},
        {"pet food", {{131, 3}, {55, 20}, {39, 5}}, none, L"清洁：+5\n", kTipCyan, true},
        {"furniture comfort", {{131, 15}, {42, 7}}, none, L"舒适：+7\n", kTipCyan, true},
        {"kind 14 value", {{131, 14}, {36, 9}}, none, L"价值：+9\n", kTipCyan, true},
        {"kind 16 no value", {{131, 16}, {36, 9}}, none, L"价值：+9\n", kTipCyan, false},
        {"attribute item", {{131, 22}}, [](Item& i, FakeSource&) { i.Pair(72 - 55, 150); }, L"致命率：1.5%\n",
         kTipCyan, true},
        {"attribute item primary", {{131, 22}}, [](Item& i, FakeSource&) { i.ext.wPrimary[2] = 4; },
         L"体质 +4\n", kTipCyan, true},
        {"restore amount", {{131, 40}, {56, 300}}, none, L"剩余恢复量：300\n", kTipCyan, true},
        {"silver note", {{131, 54}}, [](Item& i, FakeSource&) { i.ext.f23 = 5000; }, L"银票：5000\n", kTipCyan, true},
        {"goods loss",
         {{131, 28}},
         [](Item& i, FakeSource&) { i.args.goods = {2, 0, 100, 90}; },
         L"亏损：10(-10%)\n", kTipCyan, true},
        {"goods profit",
         {{131, 28}},
         [](Item& i, FakeSource&) { i.args.goods = {2, 0, 100, 150}; },
         L"盈利：50(50%)\n", kTipCyan, true},
        {"goods weight", {{131, 28}}, [](Item& i, FakeSource&) { i.args.goods = {1, 12, 100, 0}; },
         L"重量：12\n", kTipCyan, true},
        {"goods free purchase", {{131, 28}}, [](Item& i, FakeSource&) { i.args.goods = {2, 0, 0, 90}; },
         L"盈利", kTipCyan, false},
        {"timed expired",
         {{131, 19}},
         [](Item& i, FakeSource& s) {
             // The timed cases fit f21 as minutes and f20 as a start in seconds: 10 minutes
             // started an hour ago is expired and red, with an empty remainder.
             i.ext.f21 = 10;
             i.ext.f20 = static_cast<uint32_t>(s.now - 3600);
         },
         L"剩余时间：\n", kTipRed, true},
        {"timed 59 minutes",
         {{131, 19}},
         [](Item& i, FakeSource& s) {
             // 60 minutes started 60 seconds ago leaves 59 minutes, still red.
             i.ext.f21 = 60;
             i.ext.f20 = static_cast<uint32_t>(s.now - 60);
         },
         L"剩余时间：59分\n", kTipRed, true},
        {"timed 60 minutes",
         {{131, 33}},
         [](Item& i, FakeSource& s) {
             // 61 minutes less one leaves exactly 60, shown as one hour in cyan, here through kind
             // 33.
             i.ext.f21 = 61;
             i.ext.f20 = static_cast<uint32_t>(s.now - 60);
         },
         L"剩余时间：1小时\n", kTipCyan, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item item;
        DecodeItemAttribMap(item.tip, c.attribs);
        FakeSource source;
        c.setup(item, source);
        const ItemTipOut out = item.Build(source);
        if (c.present)
            EXPECT_TRUE(Has(out.info, c.text, c.colour));
        else
            EXPECT_EQ(Count(out.info, c.text), 0);
        // All kinds in this list get a layout pass, no socket rows and no comparison.
        EXPECT_TRUE(out.layout);
        EXPECT_EQ(out.socketRows, 0);
        EXPECT_FALSE(out.compare);
    }
    // A kind-17 item: only the header lines.
    Item plain(Attribs{{131, 17}});
    FakeSource source;
    const ItemTipOut out = plain.Build(source);
    // Kind 17 adds nothing beyond the header, and with the default attributes the header is the
    // type line alone.
    EXPECT_EQ(out.info.size(), 1u);  // the type line
}

TEST(TooltipDesc, RecordedCoordinateItem) {
    Item item(Attribs{{131, 11}});
    FakeSource source;
    STRU_ITEM_MAP_POS pos;
    pos.dwMapId = 3;
    pos.x = 240;  // the recorded cell; the tip shows the map's coordinates
    pos.y = 91;
    item.ext.nExtraLen = PackItemMapPos(item.ext.extraData, kItemExtraDataSize, pos);
    // Kind 11 converts the stored cell through CellToDisplay, so (240, 91) shows as (120, 45)
    // beneath the map name.
    EXPECT_TRUE(Has(item.Build(source).info, L"记录坐标 长安\n(120, 45)\n", kTipCyan));
    // With no extra data there is no position to read, and the line is left out entirely.
    item.ext.nExtraLen = 0;
    EXPECT_EQ(Count(item.Build(source).info, L"记录坐标"), 0);
}

#include "frames/common/TooltipTips.h"

// The hot-key label is "F" followed by hotKey + 1, so 2 gives F3 and -1 gives no label. The widths
// decide the gap between name and label: 12 spaces, none, or 61 spaces. When the first width
// equals the tip's 200, the two are joined by one space.
TEST(TooltipTips, SkillTitleSpacing) {
    struct Case {
        int32_t hotKey;
        TipTitleWidths w;
        std::wstring title;
    };
    for (const Case& c : std::vector<Case>{{-1, {50, 200, 185, 5}, L"火球"},
                                           {2, {50, 200, 185, 5}, L"火球" + std::wstring(12, L' ') + L"F3"},
                                           {0, {175, 200, 185, 5}, L"火球F1"},
                                           {0, {60, 200, 185, 0}, L"火球" + std::wstring(61, L' ') + L"F1"},
                                           // As wide as the tip: name and label kept.
                                           {7, {200, 200, 185, 5}, L"火球 F8"}}) {
        SCOPED_TRACE(c.hotKey);
        EXPECT_EQ(SkillTitle(L"火球", c.hotKey, c.w), c.title);
    }
    // FastkeyTitle puts the label first, in its own colour, and keeps at least one space before
    // the name even when the widths leave no room.
    const auto runs = FastkeyTitle(L"铁锭", 0, {175, 200, 185, 5});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (TipRun{L"F1", kHotKeyLabel, false}));
    EXPECT_EQ(runs[1], (TipRun{L" 铁锭", kTipWhite, false}));  // at least one space
    EXPECT_EQ(FastkeyTitle(L"铁锭", -1, {300, 200, 185, 5}).front(), (TipRun{L"铁锭", kTipWhite, false}));
}

// A copy of the base skill is edited by each case. The kind picks the type line, and a second line
// is added only for passive kind 2. Kind 9 gives an empty type in colour 0. Cost lines are red
// when the cost exceeds what the caster has; an equal amount is green.
TEST(TooltipTips, SkillLinesAndCosts) {
    STRU_SKILL_DATA_INFO skill;
    skill.description = L"描述";
    struct Case {
        const char* what;
        std::function<void(STRU_SKILL_DATA_INFO&, SkillTipState&)> setup;
        std::vector<TipRun> runs;
    };
    const std::vector<Case> cases = {
        {"passive, no costs", [](STRU_SKILL_DATA_INFO& k, SkillTipState&) { k.kind = 2; },
         {{L"\n类型：被动\n", kSkillPassive}, {L"描述\n", kTipWhite}}},
        {"odd kind", [](STRU_SKILL_DATA_INFO& k, SkillTipState&) { k.kind = 9; },
         {{L"\n类型：\n", 0}, {L"描述\n", kTipWhite}}},
        {"life cost above, mana equal",
         [](STRU_SKILL_DATA_INFO& k, SkillTipState& s) {
             k.costFlag = 1;
             k.lifeCost = 30;
             k.manaCost = 10;
             s.life = 20;
             s.mana = 10;
         },
         {{L"描述\n", kTipWhite}, {L"消耗生命：30\n", kTipRed}, {L"\n消耗魔法：10", kTipGreen}}},
        {"cast state unmet without a unit",
         [](STRU_SKILL_DATA_INFO& k, SkillTipState& s) {
             k.costFlag = 1;
             k.castState = 5;
             s.stateName = L"隐身";
         },
         {{L"描述\n", kTipWhite}, {L"释放状态：隐身\n", kCastStateOff}}},
        {"pet pays without the cost flag",
         [](STRU_SKILL_DATA_INFO& k, SkillTipState& s) {
             k.rageCost = 5;
             s.pet = true;
             s.rage = 5;
         },
         {{L"描述\n", kTipWhite}, {L"\n消耗怒气：5", kTipGreen}}},
        // Proportional costs below one percent, and a rage cost below 100 with no rage: no
        // division by the cost, the line is red.
        {"proportional",
         [](STRU_SKILL_DATA_INFO& k, SkillTipState& s) {
             k.costFlag = 1;
             k.lifePermille = 55;
             k.ragePermille = 5;
             // A zero silver share produces no line; the 55 life share of 100 life shows as 5%,
             // and the 5 rage share as 0.50%.
             k.silverPermille = 0;
             s.life = 100;
             s.rage = 0;
         },
         {{L"描述\n", kTipWhite}, {L"\n消耗生命：5%", kTipGreen}, {L"\n消耗怒气：0.50%", kTipRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        STRU_SKILL_DATA_INFO k = skill;
        SkillTipState s;
        c.setup(k, s);
        // Set after setup so the state points at this case's edited copy rather than the shared
        // base skill.
        s.skill = &k;
        EXPECT_EQ(SkillInfoRuns(s), c.runs);
    }
}

TEST(TooltipTips, TeamAndWorkLines) {
    // An empty map still yields its line, with nothing after the label.
    EXPECT_EQ(TeamMemberRuns({L"阿明", 42, L"", L""}).back(), (TipRun{L"地图：\n", kTipWhite, false}));
    EXPECT_EQ(TeamMemberRuns({L"阿明", 42, L"剑客", L"长安"})[2], (TipRun{L"职业：剑客\n", kTipWhite, false}));
    // Kinds outside the name tables give empty names, never a read past them.
    const auto work = WorkerRuns(9, 7, 100, 0);
    EXPECT_EQ(work[0].text, L"工作者 \n");
    EXPECT_EQ(work[1].text, L"工作内容 中\n");
    EXPECT_EQ(work[2].text, L"工作进度 100%\n");
}

// Every run is white; the cases differ only in which lines appear. A job shows worker, content,
// remaining time and percentage: 90 minutes gives one hour thirty. Unbuilt, 30 of 120 gives 25%,
// and the guild estate drops the paused-time line. A built element without a job gives no lines.
TEST(TooltipTips, BuildingWorkAndFurniture) {
    struct Case {
        const char* what;
        std::optional<WorkView> job;
        ElementView element;
        bool guild;
        std::vector<std::wstring> lines;
    };
    const std::vector<Case> cases = {
        {"with a job", WorkView{1, 0, 45, 90}, {L"木屋", false, 0, 0}, false,
         {L"工作者 宝宝\n", L"工作内容 建造中\n", L"剩余时间 1小时30分\n", L"完成度:45%\n"}},
        {"unbuilt", std::nullopt, {L"木屋", false, 30, 120}, false, {L"木屋\n", L"剩余时间:暂停\n", L"完成度:25%\n"}},
        {"unbuilt in the guild estate", std::nullopt, {L"木屋", false, 30, 120}, true, {L"木屋\n", L"完成度:25%\n"}},
        // Nothing to build: not started, and no division by the total.
        {"total 0", std::nullopt, {L"木屋", false, 0, 0}, true, {L"木屋\n", L"完成度:0%\n"}},
        {"large totals", std::nullopt, {L"木屋", false, 4000000000u, 4000000000u}, true,
         {L"木屋\n", L"完成度:100%\n"}},
        {"built without a job", std::nullopt, {L"木屋", true, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> lines;
        for (const TipRun& run : BuildingWorkRuns(c.job, c.element, c.guild)) {
            lines.push_back(run.text);
            EXPECT_EQ(run.colour, kTipWhite);
        }
        EXPECT_EQ(lines, c.lines);
    }
    // At level 0 there is no level line, and a negative comfort shows with its sign. At level 3
    // the level run comes first.
    EXPECT_EQ(FurnitureRuns(0, -5, L"小床"), (std::vector<TipRun>{{L"舒适度: -5\n", kTipPaleYellow, false},
                                                                  {L"描述: 小床\n", kTipPaleYellow, false}}));
    EXPECT_EQ(FurnitureRuns(3, 2, L"").front(), (TipRun{L"等级: ", kTipPaleYellow, false}));
    EXPECT_EQ(FurnitureTitle(L"床"), (TipRun{L"床", kTipLavender, true}));
}

TEST(TooltipTips, StuntCostsAndTitle) {
    // Ten minus three matches the expected 7, and all-zero inputs give 0.
    EXPECT_EQ(StuntManaCost(10, 3, 1000, 2, 5000), 7);
    EXPECT_EQ(StuntManaCost(0, 0, 0, 0, 0), 0);
    // The padding shrinks as the width grows: 85 gives ten spaces, 180 one, and 300 none.
    EXPECT_EQ(StuntTitle(L"横扫", 300, 185, 5), L"横扫特技：");
    EXPECT_EQ(StuntTitle(L"横扫", 180, 185, 5), L" 横扫特技：");
    EXPECT_EQ(StuntTitle(L"横扫", 85, 185, 5), std::wstring(10, L' ') + L"横扫特技：");
    struct Case {
        int32_t rage;
        uint32_t heroRage;
        int64_t mana;
        uint32_t heroMana;
        std::vector<TipRun> runs;
    };
    // Rage 30 against 29 is red, and equal amounts are white. A mana of -1 leaves out the MP line,
    // and a rage of 0 leaves out the rage line.
    for (const Case& c : std::vector<Case>{
             {30, 29, -1, 0, {{L"描述\n", kTipWhite}, {L"消耗怒气：30\n", kTipRed}}},
             {30, 30, 7, 6, {{L"描述\n", kTipWhite}, {L"消耗怒气：30\n", kTipWhite}, {L"消耗MP：7\n", kTipRed}}},
             {0, 0, 7, 7, {{L"描述\n", kTipWhite}, {L"消耗MP：7\n", kTipWhite}}}}) {
        EXPECT_EQ(StuntRuns(L"描述", c.rage, c.heroRage, c.mana, c.heroMana), c.runs);
    }
}

TEST(TooltipTips, PeopleLines) {
    // Collects the texts and checks along the way that every run is white.
    const auto texts = [](const std::vector<TipRun>& runs) {
        std::vector<std::wstring> out;
        for (const TipRun& r : runs) {
            EXPECT_EQ(r.colour, kTipWhite);
            out.push_back(r.text);
        }
        return out;
    };
    // The true flag gives the female label, and an empty job shows "无职业".
    EXPECT_EQ(texts(MateRuns({L"小红", true, 30, L"", 88})),
              (std::vector<std::wstring>{L"性别: 女\n", L"等级: 30\n", L"职业: 无职业\n", L"情谊度: 88\n"}));
    VideoMemberView other{10002, L"一区", 5, 50, 7, 70, false};
    EXPECT_EQ(texts(VideoMemberRuns(other)),
              (std::vector<std::wstring>{L"ID: 10002\n", L"服务器: 一区\n", L"人气: 5\n", L"总人气: 50\n"}));
    // Marking the member as self appends two point lines after the four common ones.
    other.self = true;
    const auto self = texts(VideoMemberRuns(other));
    ASSERT_EQ(self.size(), 6u);
    EXPECT_EQ(self[4], L"当前点券: 7\n");
    EXPECT_EQ(self[5], L"总点券: 70\n");
}

namespace {

// Five cards, two collected; card 105 has no record and 106 no template (counted, not listed).
FakeSource CardSource() {
    FakeSource s;
    s.cardSets[7] = TipCardSet{L"四灵", 900, L"集齐可学会制作四灵卡"};
    s.setCards[7] = {101, 102, 103, 104, 105};
    s.cardTemplates[101] = {L"青龙", 1};
    s.cardTemplates[102] = {L"白虎", 2};
    s.cardTemplates[103] = {L"朱雀", 4};
    s.cardTemplates[104] = {L"玄武", 3};
    s.cardTemplates[900] = {L"四灵图鉴", 0};
    for (uint32_t id : {101u, 102u, 103u, 104u})
        s.cardRecords[id] = TipCardRecord{static_cast<uint8_t>(id - 100), true, 7};
    s.collected = {2, 3};
    return s;
}

}  // namespace

// Lists the given card ids under a count line. The count counts all 5 ids, including 105 with no
// record, and 2 collected. Card 105 itself gets no line.
TEST(TooltipDesc, CardSetListingCountsAndColours) {
    const FakeSource source = CardSource();
    std::vector<TipRun> runs;
    // Passed by reference: a collected card's grade can set it, and a later collected card without
    // its own colour reuses it.
    uint32_t pen = 0;
    AppendCardSetListing(runs, pen, L"四灵", true, {101, 102, 103, 104, 105}, source);
    const std::vector<TipRun> expected{
        {L"四灵图鉴套装(2/5)\n", kTipGreen, false},
        {L"青龙\n", 0xFF7D7D7D, false},     // not collected
        {L"白虎\n", kTipLavender, false},   // grade 2
        {L"朱雀\n", kTipLavender, false},   // collected grade 4 keeps the pen's colour
        {L"玄武\n", 0xFF7D7D7D, false},
    };
    EXPECT_EQ(runs, expected);

    // The set tip: without a name no title and no count line, but the cards are listed.
    FakeSource unnamed = CardSource();
    // An empty set name drops both the title and the count line, but the cards and the set text
    // still appear.
    unnamed.cardSets[7].name.clear();
    const CardSetTip tip = BuildCardSetTip(7, unnamed);
    EXPECT_TRUE(tip.found);
    EXPECT_TRUE(tip.name.empty());
    EXPECT_EQ(Count(tip.desc, L"图鉴套装("), 0);
    EXPECT_EQ(Count(tip.desc, L"青龙"), 1);
    EXPECT_EQ(tip.desc.back().text, L"集齐可学会制作四灵卡");
    // Without a set only the collecting hint.
    const CardSetTip none = BuildCardSetTip(8, unnamed);
    EXPECT_FALSE(none.found);
    ASSERT_EQ(none.desc.size(), 1u);
    EXPECT_EQ(none.desc[0].text, L"收集图鉴就能学会制作卡片");
    // Without the card list (no item data) the count line and the cards are left out.
    FakeSource noList = CardSource();
    // With no card list for set 7, only one description run is left, but the title still takes the
    // set's name.
    noList.setCards.clear();
    const CardSetTip bare = BuildCardSetTip(7, noList);
    ASSERT_EQ(bare.desc.size(), 1u);
    EXPECT_EQ(bare.name[0].text, L"四灵");
}

// A kind-43 item with template 102 shows the set its card record names. The pane opens with the
// explanation and ends with the set's text and then the template-900 title, coloured by the item's
// quality 2. No price lines appear.
TEST(TooltipDesc, CardItemShowsItsSet) {
    FakeSource source = CardSource();
    Item item(Attribs{{131, 43}, {4, 2}});
    item.tip.tmpl.nId = 102;
    ItemTipOut out = item.Build(source);
    EXPECT_TRUE(out.layout);
    EXPECT_EQ(out.desc.front().text, L"说明：四灵图鉴套装之一\n");
    EXPECT_TRUE(Has(out.desc, L"四灵图鉴套装(2/5)\n", kTipGreen));
    EXPECT_EQ(out.desc[out.desc.size() - 2].text, L"集齐可学会制作四灵卡");
    EXPECT_EQ(out.desc.back(), (TipRun{L"四灵图鉴", TipQualityColour(2), false}));
    EXPECT_EQ(Count(out.desc, L"售价"), 0);

    // A card whose record has no text: no explanation and no count line.
    source.cardRecords[102].hasText = false;
    out = item.Build(source);
    EXPECT_EQ(Count(out.desc, L"说明"), 0);
    EXPECT_EQ(Count(out.desc, L"图鉴套装("), 0);
    // A card whose set is unknown: the hint.
    source.cardRecords[102].setId = 9;
    out = item.Build(source);
    ASSERT_EQ(out.desc.size(), 1u);
    EXPECT_EQ(out.desc[0].text, L"说明：收集图鉴就能学会制作卡片");
    // No card record: only the header, no layout pass.
    source.cardRecords.erase(102);
    out = item.Build(source);
    EXPECT_TRUE(out.nameSet);
    EXPECT_FALSE(out.descSet);
    EXPECT_FALSE(out.layout);
}

TEST(TooltipTips, GatheringPointLines) {
    struct AmountCase {
        int16_t base;
        uint8_t bonus, state;
        int16_t amount;
    };
    // The bonus cases fit a percentage raise truncated toward zero: 10 raised by 25% gives 12, and
    // -3 raised by 50% gives -4. State 4 gives 11 from the same 10 and 25.
    for (const AmountCase& c : std::vector<AmountCase>{{10, 25, 4, 11}, {10, 25, 0, 12}, {7, 0, 0, 7}, {-3, 50, 0, -4}})
        EXPECT_EQ(GatherAmount(c.base, c.bonus, c.state), c.amount) << c.base << " " << int(c.bonus);

    // Title: "可采集" after the name when both fit, k - 8 spaces when k >= 8, else one.
    EXPECT_EQ(GatherTitle(L"铁矿", 24, 36, 185, 4), L"铁矿" + std::wstring(23, L' ') + L"可采集");
    EXPECT_EQ(GatherTitle(L"铁矿", 24, 36, 90, 4), L"铁矿 可采集");
    EXPECT_EQ(GatherTitle(L"铁矿", 24, 36, 70, 0), L"铁矿 可采集");
    // A name as wide as 150 leaves no room for the label, so the title is the name alone.
    EXPECT_EQ(GatherTitle(L"很长的名字", 150, 36, 185, 4), L"很长的名字");

    GatherView v;
    v.level = 3;
    v.text = L"一座铁矿";
    // The first requirement shows white and the second red; the tool-cost line comes between them.
    v.requirements = {{L"需要采矿技能", true, true}, {L"需要矿镐", false, false}};
    v.toolCost = 5;
    v.toolDurability = 4;
    v.mode = 0;
    v.amount = 11;
    // The uint8_t cast wraps -1 to 255.
    v.gatherCount = static_cast<uint8_t>(4 - 5);  // gathered five times: shown as 255
    v.extra = L"右键单击弹出操作菜单";
    const std::vector<TipRun> expected{
        {L"等级 3\n", kTipWhite, false},
        {L"一座铁矿\n", kTipWhite, false},
        {L"需要采矿技能\n", kTipWhite, false},
        {L"消耗工具耐久：5\n", kTipRed, false},  // durability 4 below the cost
        {L"需要矿镐\n", kTipRed, false},
        {L"剩余资源量：11\n可采集次数:255\n", kTipWhite, false},
        {L"右键单击弹出操作菜单\n", kTipLavender, false},
    };
    EXPECT_EQ(GatherRuns(v), expected);

    // The estate's resource list: the building level line only when the building is too low.
    GatherView list;
    list.level = 3;
    list.mode = 1;
    list.amount = 9;  // ignored outside the scene
    list.buildingLevel = 2;
    std::vector<TipRun> runs = GatherRuns(list);
    EXPECT_EQ(runs.back(), (TipRun{L"需要建筑等级：3\n", kTipRed, false}));
    // At 255 the building-level line goes away, leaving two runs.
    list.buildingLevel = 255;
    runs = GatherRuns(list);
    EXPECT_EQ(runs.size(), 2u);
}

namespace {

// A furniture whose single use event needs a life-profession level.
class ProfessionSource : public FakeSource {
public:
    bool met = true;
    std::map<int64_t, TipProfession> professions;
    mutable int64_t asked = -1;
    // Answers every condition the same way, so one flag switches a case between met and unmet.
    bool ConditionMet(ICondition*) const override { return met; }
    std::optional<TipProfession> Profession(int64_t value) const override {
        // Records the last requested profession value before looking it up, whether or not a
        // profession exists for it.
        asked = value;
        return Find(professions, value);
    }
};

// Gives the template one use event. Its condition is created with type 1, holding either the leaf
// conditions directly or, when nested, a second type-1 condition that holds them. Each leaf is
// created with type 0, gets a code from MakeCondCode with the given type and 1, and gets the given
// value.
void AddUseEvent(STRU_ITEM_TIP_INFO& tip, std::vector<std::pair<uint16_t, int64_t>> conditions, bool nested) {
    auto* event = new STRU_GLOBAL_EVENT_INFO();
    event->pCondition = static_cast<CComplexCondition*>(CreateCondition(1));
    ICondition* holder = event->pCondition;
    if (nested) {
        ICondition* inner = CreateCondition(1);
        holder->Add(inner);
        holder = inner;
    }
    for (const auto& [type, value] : conditions) {
        ICondition* c = CreateCondition(0);
        c->SetCode(MakeCondCode(type, 1));
        c->SetValues(value);
        holder->Add(c);
    }
    tip.tmpl.events.AddEvent(event);
}

}  // namespace

// A type-11 condition's value names the profession: 4 is the carpenter at level 3. A line appears
// only for exactly one use event with such a leaf, found directly or in a nested list. It is white
// or red by ConditionMet.
TEST(TooltipDesc, FurnitureNamesTheProfessionLevelItNeeds) {
    struct Case {
        const char* name;
        int events;  // use events, each with the conditions below
        std::vector<std::pair<uint16_t, int64_t>> conditions;
        bool nested;
        bool met;
        std::wstring line;  // empty: no profession line
        uint32_t colour;
    } cases[] = {
        {"met", 1, {{11, 4}}, false, true, L"要求木工等级：3", kTipWhite},
        {"not met", 1, {{11, 4}}, false, false, L"要求木工等级：3", kTipRed},
        {"found among others", 1, {{2, 1}, {11, 4}}, false, true, L"要求木工等级：3", kTipWhite},
        {"found in a nested list", 1, {{11, 4}}, true, true, L"要求木工等级：3", kTipWhite},
        {"no profession condition", 1, {{2, 1}}, false, true, L"", 0},
        {"two events", 2, {{11, 4}}, false, true, L"", 0},
        {"no event", 0, {}, false, true, L"", 0},
        {"empty condition list", 1, {}, false, true, L"", 0},
        {"unknown profession", 1, {{11, 9}}, false, true, L"", 0},
        {"cut to the line's room", 1, {{11, 5}}, false, true, L"要求" + std::wstring(37, L'长'), kTipWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item item(Attribs{{131, 15}});
        for (int i = 0; i < c.events; ++i)
            AddUseEvent(item.tip, c.conditions, c.nested);
        ProfessionSource source;
        source.met = c.met;
        source.professions[4] = TipProfession{L"木工", 3};
        source.professions[5] = TipProfession{std::wstring(40, L'长'), 12};
        const ItemTipOut out = item.Build(source);
        EXPECT_EQ(Count(out.info, L"要求"), c.line.empty() ? 0 : 1);
        if (!c.line.empty()) {
            // The cut line holds 39 characters, so the test compares the first 39 of the expected
            // text, which for the short lines is the whole text.
            EXPECT_TRUE(Has(out.info, c.line.substr(0, 39), c.colour));
            EXPECT_EQ(Count(out.info, L"\n要求"), 0) << "no line feed of its own";
        }
    }
}
