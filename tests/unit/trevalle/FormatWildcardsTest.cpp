/*
 * Tests how placeholder tokens in formatted text are expanded against a fake game-data source, and
 * also tests a few small UI helpers. Before each test the fixture fills FakeSource with one quest
 * and its names and places, then installs it with SetWildcardSource. After each test it removes
 * the source again, so ExpandFormatWildcards and FillTalkTextPlaceholders read only these tables.
 * Most expansion tests build a three-run text whose middle run is a token, then check the
 * resulting text, run types and colours. The last two tests cover number strings, colour rects,
 * room-id bands, resetting a friend entry and pools of manually deleted list and tree items.
 */
#include "public/Trevalle/FormatWildcards.h"
#include "public/Trevalle/UiHelpers.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Game data as a few tables.
class FakeSource : public IWildcardSource {
public:
    // Lets a test make GetHero fail; the hero record is copied out whether or not this is true.
    bool hasHero = true;
    STRU_WILDCARD_HERO hero;
    std::map<uint32_t, STRU_WILDCARD_QUEST> quests;
    std::map<uint32_t, std::wstring> npcs, players, maps, pets;
    std::map<uint32_t, std::pair<std::wstring, uint8_t>> items;
    // GetNpcMapValue and GetAlternativeItem read these and answer 0 for a missing id.
    std::map<uint32_t, uint32_t> npcMapValue, alternatives;
    std::map<uint32_t, std::pair<uint32_t, uint16_t>> itemNpc; // item -> (npc, map value)
    // pet -> (map id, x, y), returned by GetPetPlace.
    std::map<uint32_t, std::tuple<uint32_t, uint16_t, uint16_t>> petPlaces;

    bool GetHero(STRU_WILDCARD_HERO& h) override
    {
        h = hero;
        return hasHero;
    }
    bool GetQuest(uint32_t id, STRU_WILDCARD_QUEST& q) override
    {
        auto it = quests.find(id);
        if (it == quests.end()) {
            return false;
        }
        q = it->second;
        return true;
    }
    static bool Find(const std::map<uint32_t, std::wstring>& m, uint32_t id, std::wstring& out)
    {
        auto it = m.find(id);
        if (it == m.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    bool GetNpcName(uint32_t id, std::wstring& n) override { return Find(npcs, id, n); }
    uint32_t GetNpcMapValue(uint32_t id) override { return npcMapValue.count(id) ? npcMapValue[id] : 0; }
    bool GetPlayerName(uint32_t id, std::wstring& n) override { return Find(players, id, n); }
    bool GetMapName(uint32_t id, std::wstring& n) override { return Find(maps, id, n); }
    // The first argument is ignored, so the answer depends only on the item id; GetAlternativeItem
    // below does the same.
    bool GetItemTargetNpc(uint32_t, uint32_t item, uint32_t& npc, uint16_t& mv) override
    {
        auto it = itemNpc.find(item);
        if (it == itemNpc.end()) {
            return false;
        }
        npc = it->second.first;
        mv = it->second.second;
        return true;
    }
    bool GetItem(uint32_t id, std::wstring& n, uint8_t& q) override
    {
        auto it = items.find(id);
        if (it == items.end()) {
            return false;
        }
        n = it->second.first;
        q = it->second.second;
        return true;
    }
    uint32_t GetAlternativeItem(uint32_t, uint32_t item) override { return alternatives.count(item) ? alternatives[item] : 0; }
    bool GetPetPlace(uint32_t pet, uint32_t& map, uint16_t& x, uint16_t& y) override
    {
        auto it = petPlaces.find(pet);
        if (it == petPlaces.end()) {
            return false;
        }
        std::tie(map, x, y) = it->second;
        return true;
    }
    bool GetPetName(uint32_t id, std::wstring& n) override { return Find(pets, id, n); }
};

class Wildcards : public ::testing::Test {
protected:
    // Quest 1 names npc 100 on map 7 at (-3, 9), monster 200 and two targets. The tests trace
    // tokens through these ids: for example, {%npc} reads npc 100, whose name comes from npcs and
    // whose map value 70 comes from npcMapValue.
    void SetUp() override
    {
        m_src.hero.name = L"阿青";
        m_src.hero.female = true;
        m_src.hero.race = 2;
        m_src.hero.relationPlayerId = 55;
        STRU_WILDCARD_QUEST q;
        q.npcId = 100;
        q.mapId = 7;
        q.x = -3;
        q.y = 9;
        q.monsterId = 200;
        // The second field of each target is the id that the tests see behind {%rpet} (pet 300)
        // and behind {%ritem} and {%item} (item 400).
        q.targets[0] = {6, 300};
        q.targets[1] = {8, 400};
        q.targetCount = 2;
        m_src.quests[1] = q;
        m_src.npcs = {{100, L"老村长"}, {200, L"野狼"}, {101, L"商人"}};
        m_src.npcMapValue = {{100, 70}};
        m_src.players = {{55, L"好友"}};
        m_src.maps = {{7, L"长安"}};
        m_src.items = {{400, {L"铁剑", 2}}, {401, {L"木剑", 0}}};
        m_src.alternatives = {{400, 401}};
        m_src.itemNpc = {{400, {101, 12}}};
        m_src.pets = {{300, L"小白"}};
        m_src.petPlaces = {{300, std::make_tuple(7u, uint16_t(5), uint16_t(6))}};
        // The source is installed only after the tables are filled. TearDown sets it back to null,
        // so the global never points at a destroyed fixture.
        SetWildcardSource(&m_src);
    }
    void TearDown() override { SetWildcardSource(nullptr); }

    // "prefix " + placeholder token + " suffix".
    CFormatText Source(const std::wstring& token)
    {
        CFormatText t;
        STRU_FORMAT_TEXT plain;
        plain.colour = 0xFF010101;
        t.AppendString(plain, L"a ");
        STRU_FORMAT_WILDCARD w;
        w.colour = 0xFF020202;
        t.AppendString(w, token);
        t.AppendString(plain, L" b");
        return t;
    }
    FakeSource m_src;
};

TEST_F(Wildcards, TokensExpandToTextAndItems)
{
    struct Case {
        const wchar_t* token;
        std::wstring middle;
        uint8_t firstType;
        uint32_t firstColour;
    };
    // {%item} resolves item 400 through itemNpc to npc 101. {%monster} and {%pet} become map
    // links: {%pet} takes map 7 from pet 300's place. {%ritem} brackets item 400 and its
    // alternative 401, and the first run takes item 400's quality-2 colour. An unknown token
    // expands to nothing.
    const std::vector<Case> kCases{
        {L"{%1}", L"阿青", FORMAT_WILDCARD, 0xFF020202},
        {L"{%2}", L"姑娘", FORMAT_WILDCARD, 0xFF020202},
        {L"{%3}", L"魔族", FORMAT_WILDCARD, 0xFF020202},
        {L"{%4}", L"无职业者", FORMAT_WILDCARD, 0xFF020202},
        {L"{%npc}", L"老村长", FORMAT_NPC_LINK, WILDCARD_LINK_COLOUR},
        {L"{%friend}", L"好友", FORMAT_NPC_LINK, WILDCARD_PLAYER_COLOUR},
        {L"{%map}", L"长安", FORMAT_MAP_LINK, WILDCARD_LINK_COLOUR},
        {L"{%monster}", L"野狼", FORMAT_MAP_LINK, WILDCARD_LINK_COLOUR},
        {L"{%item}", L"商人", FORMAT_NPC_LINK, WILDCARD_LINK_COLOUR},
        {L"{%ritem}", L"[铁剑]或[木剑]", FORMAT_TEXT, 0xFF3BAEFF},
        {L"{%pet}", L"长安", FORMAT_MAP_LINK, WILDCARD_LINK_COLOUR},
        {L"{%rpet}", L"[小白]", FORMAT_TEXT, WILDCARD_PET_NAME_COLOUR},
        {L"{%unknown}", L"", FORMAT_TEXT, 0xFF010101},
    };
    for (const Case& c : kCases) {
        // The tokens are ASCII, so copying each wchar_t into a char gives a readable trace label.
        SCOPED_TRACE(std::string(c.token, c.token + wcslen(c.token)));
        CFormatText* out = ExpandFormatWildcards(1, Source(c.token));
        EXPECT_EQ(out->GetText(), L"a " + c.middle + L" b");
        // The stored length must agree with the text built from the runs.
        EXPECT_EQ(out->GetLength(), out->GetText().size());
        // With no middle run there is nothing at index 1 to check; instead the two plain runs,
        // which share type and colour, must have merged.
        if (c.middle.empty()) {
            EXPECT_EQ(out->GetItemCount(), 1) << "the token vanished and the plain runs merged";
            continue;
        }
        // Index 1 is the first run the token produced; for {%ritem} that is only the first
        // bracketed name.
        STRU_FORMAT_TEXT* mid = out->GetItem(1);
        ASSERT_NE(mid, nullptr);
        EXPECT_EQ(mid->type, c.firstType);
        EXPECT_EQ(mid->colour, c.firstColour);
    }
}

TEST_F(Wildcards, LinkFieldsAndFallbacks)
{
    CFormatText* out = ExpandFormatWildcards(1, Source(L"{%npc}"));
    // The cast checks that the run really is a link object, not just tagged with a link type.
    // mapId 70 comes from npcMapValue for npc 100, not from the quest's map 7.
    auto* npc = dynamic_cast<STRU_FORMAT_NPC_LINK*>(out->GetItem(1));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->mapId, 70u);
    EXPECT_EQ(npc->npcId, 100u);

    out = ExpandFormatWildcards(1, Source(L"{%map}"));
    auto* map = dynamic_cast<STRU_FORMAT_MAP_LINK*>(out->GetItem(1));
    ASSERT_NE(map, nullptr);
    // Map links copy the quest coordinates, including a negative x.
    EXPECT_EQ(map->x, -3);
    EXPECT_EQ(map->y, 9);

    // Removing one table at a time shows each fallback. A missing map name shows the map id in
    // brackets, and a missing npc name gives a fixed text. With no pet place, {%pet} brackets the
    // pet id 300. With no pet name, {%rpet} stays as written. A missing alternative name is
    // replaced by its id.
    m_src.hero.race = 5;
    m_src.maps.clear();
    m_src.npcs.erase(100);
    m_src.petPlaces.clear();
    m_src.pets.clear();
    m_src.items.erase(401);
    struct Case {
        const wchar_t* token;
        std::wstring middle;
    };
    const std::vector<Case> kCases{
        {L"{%3}", L""}, // only races 1 to 3
        {L"{%map}", L"[7]"},
        {L"{%npc}", L"未知"},
        {L"{%pet}", L"[300]"},
        {L"{%rpet}", L"{%rpet}"},
        {L"{%ritem}", L"[铁剑]或[401]"},
    };
    for (const Case& c : kCases) {
        out = ExpandFormatWildcards(1, Source(c.token));
        EXPECT_EQ(out->GetText(), L"a " + c.middle + L" b") << std::string(c.token, c.token + wcslen(c.token));
    }
    // Quest 99 is not in the table, so GetQuest fails and {%npc} expands to nothing, leaving the
    // two spaces.
    out = ExpandFormatWildcards(99, Source(L"{%npc}"));
    EXPECT_EQ(out->GetText(), L"a  b") << "no quest record: quest placeholders give nothing";
}

TEST_F(Wildcards, PlainSourceIsCopiedAndResultsAreShared)
{
    CFormatText src;
    STRU_FORMAT_TEXT p;
    p.colour = 0xFF000001;
    src.AppendString(p, L"ab");
    src.AppendString(p, L"cd");
    // A source without tokens comes back equal, run for run.
    CFormatText* first = ExpandFormatWildcards(1, src);
    EXPECT_TRUE(*first == src);
    CFormatText* second = ExpandFormatWildcards(1, Source(L"{%1}"));
    // Both calls return the same object, so the text read through first has already changed to the
    // second call's result; a caller must copy the result before expanding again.
    EXPECT_EQ(first, second) << "one shared result, replaced by each call";
    EXPECT_EQ(second->GetText(), L"a 阿青 b");
    // Expanding the shared result itself reads a copy; the name keeps the
    // placeholder type, so a second pass looks it up as a token and drops it.
    CFormatText* again = ExpandFormatWildcards(1, *second);
    EXPECT_EQ(again->GetText(), L"a  b");
}

TEST_F(Wildcards, ItemNamesTakeTheirQualityColour)
{
    // With no alternative there is a single bracketed name, so item 1's colour depends only on the
    // quality.
    m_src.alternatives.clear();
    // Qualities past the table keep the top colour instead of an invisible one.
    const std::vector<std::pair<uint8_t, uint32_t>> kCases{{0, 0xFFFFFFFF}, {1, 0xFF93E32C}, {2, 0xFF3BAEFF},
                                                           {3, 0xFFE083FF}, {4, 0xFFFFD800}, {5, 0xFFFFD800},
                                                           {6, 0xFFFFD800}, {255, 0xFFFFD800}};
    // For example, qualities 5 and 255 both give 0xFFFFD800, the same colour as quality 4.
    for (const auto& [quality, colour] : kCases) {
        m_src.items[400].second = quality;
        CFormatText* out = ExpandFormatWildcards(1, Source(L"{%ritem}"));
        ASSERT_NE(out->GetItem(1), nullptr);
        EXPECT_EQ(out->GetItem(1)->colour, colour) << "quality " << int(quality);
    }
}

TEST_F(Wildcards, LongNamesAreCutInBrackets)
{
    // A 60-character name gives a run of length 40, so long names are shortened rather than shown
    // whole.
    m_src.items[400].first = std::wstring(60, L'x');
    m_src.alternatives.clear();
    CFormatText* out = ExpandFormatWildcards(1, Source(L"{%ritem}"));
    EXPECT_EQ(out->GetItem(1)->length, 40u);
}

// Records each AddTransMeaning call in order, which is the only member FillTalkTextPlaceholders is
// seen to use.
struct FakeBox {
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    void AddTransMeaning(const std::wstring& k, const std::wstring& v) { pairs.emplace_back(k, v); }
};

TEST_F(Wildcards, TalkTextPlaceholders)
{
    // Race 5 has a talk-text name even though {%3} gives nothing for it, and a male hero switches
    // %2 to its other form.
    m_src.hero.race = 5;
    m_src.hero.female = false;
    FakeBox box;
    FillTalkTextPlaceholders(&box);
    using P = std::pair<std::wstring, std::wstring>;
    EXPECT_EQ(box.pairs, (std::vector<P>{{L"%1", L"阿青"}, {L"%2", L"小伙子"}, {L"%3", L"兽族"}}));
    // An unknown race still adds the third pair, using a fixed text.
    m_src.hero.race = 9;
    box.pairs.clear();
    FillTalkTextPlaceholders(&box);
    EXPECT_EQ(box.pairs[2].second, L"未知");
    // Without a hero, no pairs are added at all.
    m_src.hasHero = false;
    box.pairs.clear();
    FillTalkTextPlaceholders(&box);
    EXPECT_TRUE(box.pairs.empty());
}

TEST(UiHelpers, NumbersColoursAndRecords)
{
    const CEGUI::String& a = NumberToUIString(7);
    EXPECT_EQ(a, "7");
    EXPECT_EQ(NumberToUIString(99), "99");
    // The result is a reference to one shared string, so a and b are the same object and a now
    // reads "100"; callers must copy it before the next call.
    const CEGUI::String& b = NumberToUIString(100);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a, "100");
    EXPECT_EQ(NumberToWString(12345), L"12345");
    EXPECT_EQ(GetWhiteColourRect(), "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF");
    EXPECT_EQ(GetRedColourRect(), "tl:FFFF0103 tr:FFFF0103 bl:FFFF0103 br:FFFF0103");
    // Each band is checked with one id inside it and one id outside it.
    EXPECT_FALSE(IsRoomIdInFirstBand(400841));
    EXPECT_TRUE(IsRoomIdInFirstBand(400810));
    EXPECT_TRUE(IsRoomIdInSecondBand(400890));
    EXPECT_FALSE(IsRoomIdInSecondBand(400849));

    STRU_FRIEND_ENTRY e;
    e.playerId = 7;
    e.name[0] = L'x';
    e.online = 0;
    e.headPicId = 9;
    // Every field, including those set above, is reset: id -1, a blank name, online 2 and zero
    // elsewhere.
    InitFriendEntry(&e);
    EXPECT_EQ(e.playerId, -1);
    EXPECT_EQ(e.name[0], L'\0');
    EXPECT_EQ(e.sex, 0);
    EXPECT_EQ(e.online, 2);
    EXPECT_EQ(e.amity, 0);
    EXPECT_EQ(e.headPicId, 0);
}

TEST(UiHelpers, ItemPools)
{
    std::vector<CSelectListBoxItem_ManualDelete*> pool;
    // Growing only adds items: a zero or smaller count keeps the current size, and existing items
    // stay in place, as pool[0] shows.
    GrowListItemPool(3, pool);
    CSelectListBoxItem_ManualDelete* first = pool[0];
    GrowListItemPool(0, pool);
    GrowListItemPool(2, pool);
    EXPECT_EQ(pool.size(), 3u);
    GrowListItemPool(8, pool);
    EXPECT_EQ(pool.size(), 8u);
    EXPECT_EQ(pool[0], first);
    // The list does not auto-delete the items; the pool is emptied by ClearListItemPool.
    EXPECT_FALSE(pool[7]->isAutoDeleted());

    pool[0]->setSelected(true);
    // SetListItem clears the selection and sets the text, colour and id; colour 0 keeps the
    // current colour, as the next call shows.
    SetListItem(L"名字", pool[0], 0xFF112233, 42);
    EXPECT_FALSE(pool[0]->isSelected());
    EXPECT_EQ(pool[0]->getID(), 42u);
    EXPECT_EQ(FromUIString(pool[0]->getText()), L"名字");
    SetListItem(L"x", pool[0], 0, 1);
    EXPECT_EQ(pool[0]->getTextColours().d_top_left.getARGB(), 0xFF112233u) << "colour 0 keeps the old colour";
    ClearListItemPool(pool);
    EXPECT_TRUE(pool.empty());

    std::vector<CTreeTextItem_ManualDelete*> tree;
    GrowTreeItemPool(4, tree);
    EXPECT_EQ(tree.size(), 4u);
    EXPECT_FALSE(tree[0]->isAutoDeleted());
    DeleteTreeTextItems(tree);
    EXPECT_TRUE(tree.empty());
}

} // namespace
