// Comparison window texts from small item records: lines, colours, stars and sockets.
#include <gtest/gtest.h>

#include <functional>

#include "frames/common/EquipCompareText.h"
#include "public/Trevalle/FormatText.h"

using namespace KZ;

namespace {

// In-memory IEquipCompareData. Gem and skill lookups return null for unknown ids, the type name is
// always 剑 and the repair price always 77. Each test sets the cursor, clock, part code and
// strengthen record itself.
class FakeData : public IEquipCompareData {
public:
    std::map<int32_t, EquipGemTemplate> gems;
    std::map<uint16_t, EquipSkillInfo> skills;
    std::optional<EquipStrengthenInfo> strengthen;
    uint16_t partCode = 0;
    int cursor = 0;
    int64_t now = 1000000;
    // Mutable so the const GetStrengthenInfo can record its last arguments as part, level, main
    // and star.
    mutable std::vector<int> strengthenAsk;

    const EquipGemTemplate* GetGem(int32_t id) const override {
        auto it = gems.find(id);
        // The pointer points into the map and stays valid until that entry is erased or the map is
        // destroyed.
        return it == gems.end() ? nullptr : &it->second;
    }
    std::wstring GetTypeName(int32_t) const override { return L"剑"; }
    const EquipSkillInfo* GetSkill(uint16_t id) const override {
        auto it = skills.find(id);
        return it == skills.end() ? nullptr : &it->second;
    }
    uint16_t GetEquipPartCode(uint32_t) const override { return partCode; }
    std::optional<EquipStrengthenInfo> GetStrengthenInfo(uint8_t part, uint8_t level, uint8_t main,
                                                         uint8_t star) const override {
        strengthenAsk = {part, level, main, star};
        // Empty by default, so no strengthen bonus line appears unless a case sets a record.
        return strengthen;
    }
    int32_t GetRepairPrice(uint32_t, uint16_t, uint32_t, uint8_t, int8_t, uint32_t) const override { return 77; }
    int GetCursorType() const override { return cursor; }
    int64_t Now() const override { return now; }
};

using Attribs = std::map<uint8_t, uint32_t>;

// Item records are built from an attribute map. The constructor decodes the map into the tip and
// names the template 青锋, which the name test sees with its prefix.
struct Item {
    STRU_ITEM_TIP_INFO tip;
    STRU_ITEM_EXT_INFO ext;
    explicit Item(Attribs attribs = {}) {
        // emplace leaves a key 2 already in the map untouched, so only cases that omit key 2 get
        // 0x10.
        attribs.emplace(2, 0x10);  // repairable unless a case says otherwise
        DecodeItemAttribMap(tip, attribs);
        tip.tmpl.name = L"青锋";
    }
    // Appends a pair after those already set, so a later pair with the same index comes after the
    // earlier one. The first-window table expects the later value, 8 rather than 5, to show.
    void Pair(uint8_t index, int32_t value) {
        ext.pairs[ext.byPairCount].byType = index;
        ext.pairs[ext.byPairCount].nValue = value;
        ++ext.byPairCount;
    }
};

// True if any run matches both the text and the colour exactly.
bool Has(const std::vector<EquipTextRun>& runs, const std::wstring& text, uint32_t colour) {
    for (const auto& r : runs)
        if (r.text == text && r.colour == colour)
            return true;
    return false;
}
// Counts the runs whose text contains part anywhere.
int Count(const std::vector<EquipTextRun>& runs, const std::wstring& part) {
    int n = 0;
    for (const auto& r : runs)
        if (r.text.find(part) != std::wstring::npos)
            ++n;
    return n;
}

}  // namespace

// Each case starts from a fresh item, hero and data record, so no state passes between cases.
// present false checks that the exact run is absent; this is how the main-attribute cases show
// 物理攻击 once in the "name : value" form and not as a base line.
TEST(EquipCompareText, FirstWindowLinesAndColours) {
    struct Case {
        const char* what;
        std::function<void(Item&, EquipHeroInfo&, FakeData&)> setup;
        std::wstring text;
        uint32_t colour;
        bool present;
    };
    const Case cases[] = {
        {"main attribute shown once",
         [](Item& i, EquipHeroInfo&, FakeData&) { i = Item(Attribs{{23, 58}}); i.Pair(3, 120); },
         L"物理攻击 : 120\n", kEquipWhite, true},
        {"main attribute not repeated as base line",
         [](Item& i, EquipHeroInfo&, FakeData&) { i = Item(Attribs{{23, 58}}); i.Pair(3, 120); },
         L"物理攻击：+120\n", 0xFFFFFFFF, false},
        {"critical rate as percent",
         [](Item& i, EquipHeroInfo&, FakeData&) { i = Item(Attribs{{23, 72}}); i.Pair(17, 1550); },
         L"致命率 : 15%\n", kEquipWhite, true},
        {"metal resistance one decimal, quality colour",
         [](Item& i, EquipHeroInfo&, FakeData&) { i.Pair(50, 125); i.ext.f11 = 2; },
         L"金抗性：12.5%\n", 0xFF3BAEFF, true},
        {"strength word in quality colour",
         [](Item& i, EquipHeroInfo&, FakeData&) { i.ext.wPrimary[0] = 9; i.ext.f11 = 1; },
         L"力量：+9\n", 0xFF93E32C, true},
        {"later pair of the same index wins",
         [](Item& i, EquipHeroInfo&, FakeData&) { i.Pair(0, 5); i.Pair(0, 8); },
         L"生命：+8\n", kEquipWhite, true},
        {"pair index past the table is skipped",
         [](Item& i, EquipHeroInfo&, FakeData&) { i.Pair(200, 999); i.Pair(75, 999); },
         L"生命：+999\n", kEquipWhite, false},
        {"main type past the table shows no line",
         [](Item& i, EquipHeroInfo&, FakeData&) { i = Item(Attribs{{23, 200}}); i.Pair(0, 4); },
         L"生命：+4\n", kEquipWhite, true},
        {"min level failing is red",
         [](Item& i, EquipHeroInfo& h, FakeData&) { i = Item(Attribs{{10, 40}}); h.level = 30; },
         L"要求等级：40\n", kEquipRed, true},
        {"max level below hero is red",
         [](Item& i, EquipHeroInfo& h, FakeData&) { i = Item(Attribs{{11, 20}}); h.level = 30; },
         L"最高可用等级：20\n", kEquipRed, true},
        {"max level hidden for use target 1",
         [](Item& i, EquipHeroInfo& h, FakeData&) { i = Item(Attribs{{11, 20}, {28, 1}}); h.level = 30; },
         L"最高可用等级：20\n", kEquipRed, false},
        {"gender met is white",
         [](Item& i, EquipHeroInfo& h, FakeData&) { i = Item(Attribs{{12, 2}}); h.gender = 1; },
         L"性别：女\n", kEquipWhite, true},
        {"race differs is red",
         [](Item& i, EquipHeroInfo& h, FakeData&) { i = Item(Attribs{{13, 2}}); h.race = 1; },
         L"种族：魔族\n", kEquipRed, true},
        {"vehicle level always red",
         [](Item& i, EquipHeroInfo&, FakeData&) { i = Item(Attribs{{127, 3}}); },
         L"要求载具等级：3\n", kEquipRed, true},
        {"bound", [](Item& i, EquipHeroInfo&, FakeData&) { i.ext.f9 = 1; }, L"已绑定\n", kEquipWhite, true},
        {"not repairable with durability",
         [](Item& i, EquipHeroInfo&, FakeData&) { i = Item(Attribs{{36, 50}}); i.tip.a2 = 0; },
         L"不可修理\n", kEquipWhite, true},
        {"broken durability red",
         [](Item& i, EquipHeroInfo&, FakeData&) { i = Item(Attribs{{36, 50}}); },
         L"耐久：0/50\n", kEquipRed, true},
        {"durability white",
         [](Item& i, EquipHeroInfo&, FakeData&) { i = Item(Attribs{{36, 50}}); i.ext.f13 = 12; },
         L"耐久：12/50\n", kEquipWhite, true},
        {"use kind 15 hint",
         [](Item& i, EquipHeroInfo&, FakeData&) { i = Item(Attribs{{131, 15}}); },
         L"右键单击在家园中种植或养殖\n", kEquipWhite, true},
        {"default equip hint",
         [](Item&, EquipHeroInfo&, FakeData&) {}, L"右键单击装备\n", kEquipWhite, true},
        {"type line", [](Item&, EquipHeroInfo&, FakeData&) {}, L"类型：剑\n", kEquipWhite, true},
        {"empty blue socket caption counted for gem label",
         [](Item& i, EquipHeroInfo&, FakeData&) { i.ext.f25 = 0; i.ext.extraData[0] = 4; },
         L"宝石", kEquipYellow, true},
        {"strengthen without record: no gem label",
         [](Item& i, EquipHeroInfo&, FakeData&) { i.ext.f25 = 0; i.ext.f16 = 2; },
         L"宝石", kEquipYellow, false},
        {"strengthen bonus line",
         [](Item& i, EquipHeroInfo&, FakeData& d) {
             // Main attribute 58 with f16 = 2 and a record giving 30 yields the green line 物理攻击力 +
             // 30. Without a record, as in the case above, no gem label appears either.
             i = Item(Attribs{{23, 58}});
             i.ext.f16 = 2;
             d.strengthen = EquipStrengthenInfo{30, 0};
         },
         L"  物理攻击力 + 30\n", kEquipGreen, true},
    };
    for (const Case& c : cases) {
        Item item;
        EquipHeroInfo hero;
        FakeData data;
        c.setup(item, hero, data);
        // Only the info runs are checked here; the name, stars, sockets and description have their
        // own tests.
        const EquipCompareText t = BuildEquipCompare1Text(item.tip, item.ext, hero, data);
        EXPECT_EQ(Has(t.info, c.text, c.colour), c.present) << c.what;
    }
}

// One item covers the whole header: the name gets the (火) prefix and quality 3's colour, a star
// count of 14 still yields only 12 images, and the price 300 from key 22 opens the description.
TEST(EquipCompareText, FirstWindowNameSocketsStarsAndDescription) {
    FakeData data;
    EquipGemTemplate gem;
    gem.icon = L"icons/gem.png";
    gem.gemAttribType = 106;  // wood resistance reads key 109
    gem.attribs = {{109, 7}};
    data.gems[500] = gem;
    Item item(Attribs{{4, 3}, {22, 300}});
    item.tip.tmpl.description = L"古剑。";
    item.ext.f11 = 3;
    item.ext.f22 = 8;
    // Socket 0 holds gem 500, whose attribute type 106 is read under key 109, so its caption is
    // 木抗性+7. Socket 1 is empty with extra data 4 and reads as a blue socket. Socket 2 stays
    // hidden.
    item.ext.f25 = 500;
    item.ext.f26 = 0;
    item.ext.extraData[1] = 4;
    item.ext.f27 = 0xFFFFFFFFu;
    item.ext.f16 = 2;
    item.ext.f17 = 14;  // more stars than images
    const EquipCompareText t = BuildEquipCompare1Text(item.tip, item.ext, EquipHeroInfo{}, data);

    EXPECT_EQ(t.name.text, L"(火)青锋");
    EXPECT_EQ(t.name.colour, 0xFFE083FFu);
    ASSERT_EQ(t.stars.size(), 12u);
    EXPECT_EQ(t.stars[1], L"set:Common image:GradeStar");
    EXPECT_EQ(t.stars[2], L"set:Common image:GradeStar_No");
    EXPECT_EQ(t.socketCount, 2);
    EXPECT_TRUE(t.sockets[0].iconFromFile);
    EXPECT_EQ(t.sockets[0].caption, std::optional<std::wstring>(L"木抗性+7"));
    EXPECT_EQ(t.sockets[0].imageColours, std::optional<uint32_t>(kEquipWhite));
    EXPECT_EQ(t.sockets[1].image, L"set:Common image:Socket");
    EXPECT_EQ(t.sockets[1].caption, std::optional<std::wstring>(L"蓝色宝石镶嵌孔"));
    EXPECT_EQ(t.sockets[1].imageColours, std::optional<uint32_t>(0xFFCFA0FFu));
    EXPECT_FALSE(t.sockets[2].visible);
    EXPECT_TRUE(t.descSet);
    EXPECT_EQ(t.desc, (std::vector<EquipTextRun>{{L"售价：300\n", kEquipOrange}, {L"古剑。", kEquipWhite}}));

    // Cursor 13 replaces the sale price with the repair price, which is 77 from the fake data.
    data.cursor = 13;  // repair cursor
    const EquipCompareText r = BuildEquipCompare1Text(item.tip, item.ext, EquipHeroInfo{}, data);
    EXPECT_EQ(r.desc.front(), (EquipTextRun{L"修理价格：77\n", kEquipOrange}));

    // Quality above 5 leaves the name uncoloured.
    Item odd(Attribs{{4, 9}});
    EXPECT_EQ(BuildEquipCompare1Text(odd.tip, odd.ext, EquipHeroInfo{}, data).name.colour, 0u);
}

// Use kind 1 with skill 9 and no skill record leaves the description unset. Once the record
// exists, the description shows the heading and the skill name joined to its text. For use kind 48
// with an unknown skill, the level requirement is left out but the type line stays.
TEST(EquipCompareText, MissingSkillStopsRequirementsAndKeepsDescription) {
    FakeData data;
    Item item(Attribs{{131, 1}, {10, 40}});
    item.ext.f18 = 9;
    EquipCompareText t = BuildEquipCompare1Text(item.tip, item.ext, EquipHeroInfo{}, data);
    EXPECT_FALSE(t.descSet);

    data.skills[9] = EquipSkillInfo{L"疾风", std::wstring(L"速度提升")};
    t = BuildEquipCompare1Text(item.tip, item.ext, EquipHeroInfo{}, data);
    EXPECT_EQ(t.desc, (std::vector<EquipTextRun>{{L"特技：\n", kEquipYellow}, {L"疾风速度提升\n", kEquipGreen}}));

    Item pet(Attribs{{131, 48}, {10, 40}});
    pet.ext.f18 = 3;
    t = BuildEquipCompare1Text(pet.tip, pet.ext, EquipHeroInfo{}, data);
    EXPECT_EQ(Count(t.info, L"要求等级"), 0);
    EXPECT_TRUE(Has(t.info, L"类型：剑\n", kEquipWhite));
}

// The clock is set relative to f20 and f21. For 59 minutes left, now is 5000 + 61 × 60 = 8660,
// which is 3540 seconds short of 5000 + 120 × 60 = 12200, shown red as 59分. At 60 minutes the span
// is cyan 1小时; at the end it is empty and red.
TEST(EquipCompareText, TimedItemRemainingTime) {
    struct Case { uint32_t minutesLeft; bool expired; uint32_t colour; std::wstring span; };
    const Case cases[] = {
        {59, false, kEquipRed, L"59分"}, {60, false, kEquipCyan, L"1小时"}, {0, true, kEquipRed, L""},
    };
    for (const Case& c : cases) {
        FakeData data;
        Item item(Attribs{{131, 34}});
        item.ext.f21 = 120;
        item.ext.f20 = 5000;
        data.now = c.expired ? 5000 + 120 * 60 : 5000 + (120 - c.minutesLeft) * 60;
        // Both windows must give the same remaining-time run, end with the grey equip hint and
        // show no stars for this use kind.
        for (auto build : {&BuildEquipCompare1Text, &BuildEquipCompare2Text}) {
            const EquipCompareText t = build(item.tip, item.ext, EquipHeroInfo{}, data);
            EXPECT_TRUE(Has(t.info, L"【剩余时间】：" + c.span + L"\n", c.colour)) << c.minutesLeft;
            EXPECT_EQ(t.info.back(), (EquipTextRun{L"右键单击装备\n", kEquipGrey}));
            EXPECT_TRUE(t.stars.empty());
        }
    }
}

// The short form writes pairs as 【name】：+value in cyan with raw values, so 1550 stays 1550 where
// the first window shows 15%. It leaves out strengthen lines and the " : " form, and puts gem
// attributes in the description in purple.
TEST(EquipCompareText, SecondWindowShortForm) {
    FakeData data;
    EquipGemTemplate gem;
    gem.attribs = {{58, 15}, {50, 3}};
    data.gems[700] = gem;
    Item item(Attribs{{4, 1}, {16, 3}, {21, 0}, {23, 58}, {10, 40}, {13, 2}});
    item.ext.f17 = 8;
    item.ext.f16 = 1;
    item.Pair(3, 120);
    item.Pair(17, 1550);
    item.ext.f25 = 700;
    item.ext.f26 = 0;
    // Overwrites the f16 = 1 set above; the item is built with this later value.
    item.ext.f16 = 4;
    EquipHeroInfo hero;
    hero.level = 30;
    hero.race = 2;
    const EquipCompareText t = BuildEquipCompare2Text(item.tip, item.ext, hero, data);
    EXPECT_EQ(t.name.colour, 0xFF93E32Cu);
    EXPECT_EQ(t.stars.size(), 3u);
    EXPECT_EQ(t.socketCount, 1);
    EXPECT_TRUE(Has(t.info, L"【物理攻击】：+120\n", kEquipCyan));
    EXPECT_TRUE(Has(t.info, L"【致命率】：+1550\n", kEquipCyan));
    EXPECT_TRUE(Has(t.info, L"不可出售\n", kEquipWhite));
    EXPECT_TRUE(Has(t.info, L"【要求】：等级 40\n", kEquipRed));
    EXPECT_EQ(Count(t.info, L"强化"), 0);
    EXPECT_EQ(Count(t.info, L" : "), 0);
    EXPECT_EQ(t.desc, (std::vector<EquipTextRun>{{L"【镶嵌宝石】：物理攻击+15\n", kEquipPurple},
                                                  {L"【镶嵌宝石】：力量+3\n", kEquipPurple}}));
}

// Name runs use size 12 with outline effect 1 in 0xFF1C1C1C; the other runs keep size 9 and no
// effect.
TEST(EquipCompareText, NameOutlineGemWithoutIconAndNegativeGemValues) {
    // The name run is drawn larger with a dark outline; the other runs keep the plain format.
    CFormatText text;
    AppendEquipNameRun(text, {L"青锋", 0xFFE083FFu});
    AppendEquipRuns(text, {{L"\n", kEquipWhite}});
    ASSERT_GE(text.GetItems().size(), 2u);
    const STRU_FORMAT_TEXT* name = text.GetItems().front();
    EXPECT_EQ(name->colour, 0xFFE083FFu);
    EXPECT_EQ(name->size, 12);
    EXPECT_EQ(name->effect, 1);
    EXPECT_EQ(name->effectColour, 0xFF1C1C1Cu);
    const STRU_FORMAT_TEXT* plain = text.GetItems().back();
    EXPECT_EQ(plain->size, 9);
    EXPECT_EQ(plain->effect, 0);

    // A gem template without an icon leaves the socket's picture; an unknown gem clears it.
    FakeData data;
    EquipGemTemplate bare;
    // Gem 700 has no icon, so socket 0 keeps its picture, while gem 701 has no template, so socket
    // 1's image is set to empty. −15 stored as uint32_t still prints as a signed value, giving
    // +-15.
    bare.attribs = {{58, static_cast<uint32_t>(-15)}, {50, 3}};
    data.gems[700] = bare;
    Item item(Attribs{{4, 1}, {16, 3}});
    item.ext.f25 = 700;
    item.ext.f26 = 701;
    item.ext.f16 = 2;
    const EquipCompareText second = BuildEquipCompare2Text(item.tip, item.ext, EquipHeroInfo{}, data);
    EXPECT_TRUE(second.sockets[0].visible);
    EXPECT_FALSE(second.sockets[0].setImage);
    EXPECT_FALSE(second.sockets[0].iconFromFile);
    EXPECT_TRUE(second.sockets[1].visible);
    EXPECT_TRUE(second.sockets[1].setImage);
    EXPECT_TRUE(second.sockets[1].image.empty());
    // Every non-zero gem value gets its line, a negative one too.
    EXPECT_TRUE(Has(second.desc, L"【镶嵌宝石】：物理攻击+-15\n", kEquipPurple));
    EXPECT_TRUE(Has(second.desc, L"【镶嵌宝石】：力量+3\n", kEquipPurple));
}
