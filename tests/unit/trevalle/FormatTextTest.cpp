/*
 * Tests CFormatText, which keeps a wide string together with a list of format runs given as start
 * and length. Appending and inserting merge neighbouring runs of equal plain format, and deleting
 * trims the runs it touches. Storing and loading through a serializer rebuild both the text and
 * the runs. Build and RunsOf turn (text, colour) pairs into a text and a text back into its runs,
 * so each case can state its expected runs directly. Store and StoredText produce the bytes the
 * load tests read.
 */
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/FileSerialize.h"
#include "public/Trevalle/NetOrderSerialize.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Runs = std::vector<std::pair<uint32_t, uint32_t>>;

// Lists each run as a (start, length) pair, in item order.
Runs RunsOf(const CFormatText& t)
{
    Runs r;
    for (const STRU_FORMAT_TEXT* it : t.GetItems()) {
        r.emplace_back(it->start, it->length);
    }
    return r;
}

// A plain format with only the colour set, so two such formats differ in nothing but colour.
STRU_FORMAT_TEXT Plain(uint32_t colour)
{
    STRU_FORMAT_TEXT p;
    p.colour = colour;
    return p;
}

// Builds a text from (string, colour) runs.
CFormatText Build(const std::vector<std::pair<std::wstring, uint32_t>>& runs)
{
    CFormatText t;
    for (const auto& r : runs) {
        // Each call places its run after the text so far, merging it with the previous run when
        // the formats match.
        t.AppendString(Plain(r.second), r.first);
    }
    return t;
}

TEST(FormatText, AppendMergesEqualFormatsOnly)
{
    struct Case {
        const char* name;
        CFormatText text;
        std::wstring expected;
        Runs runs;
    };
    // The link has the same colour as the plain runs around it, so only its kind keeps it from
    // merging.
    STRU_FORMAT_ITEM_LINK link;
    link.colour = 0xFFFFFFFF;
    CFormatText withLink = Build({{L"ab", 0xFFFFFFFF}});
    withLink.AppendString(link, L"[x]");
    withLink.AppendString(Plain(0xFFFFFFFF), L"c");
    std::vector<Case> cases;
    cases.push_back({"same colour", Build({{L"ab", 0xFF00FF00}, {L"cd", 0xFF00FF00}}), L"abcd", {{0, 4}}});
    cases.push_back({"other colour", Build({{L"ab", 0xFF00FF00}, {L"cd", 0xFFFF0000}}), L"abcd", {{0, 2}, {2, 2}}});
    cases.push_back({"links never merge", withLink, L"ab[x]c", {{0, 2}, {2, 3}, {5, 1}}});
    cases.push_back({"empty string adds an empty run", Build({{L"ab", 1}, {L"", 2}}), L"ab", {{0, 2}, {2, 0}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.GetText(), c.expected);
        EXPECT_EQ(c.text.GetLength(), c.expected.size());
        EXPECT_EQ(RunsOf(c.text), c.runs);
    }
}

TEST(FormatText, InsertSplitsShiftsAndMerges)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, uint32_t>> start;
        uint32_t pos;
        std::wstring str;
        uint32_t colour;
        std::wstring text;
        Runs runs;
        std::vector<uint32_t> colours;
    };
    // Inserting into a run of another colour splits it into (0,1), the insert and the shifted
    // rest. An insert of the same colour just grows the run to 5. At a run end, the insert joins
    // the following run when the formats match, and a position past the end appends.
    const std::vector<Case> kCases{
        {"inside a run of another colour", {{L"abc", 2}}, 1, L"XY", 1, L"aXYbc", {{0, 1}, {1, 2}, {3, 2}}, {2, 1, 2}},
        {"inside a run of the same colour", {{L"abc", 1}}, 1, L"XY", 1, L"aXYbc", {{0, 5}}, {1}},
        {"at a run start", {{L"ab", 1}, {L"cd", 2}}, 2, L"X", 3, L"abXcd", {{0, 2}, {2, 1}, {3, 2}}, {1, 3, 2}},
        {"at 0 before the first run", {{L"ab", 1}}, 0, L"X", 3, L"Xab", {{0, 1}, {1, 2}}, {3, 1}},
        {"at a run end joins the next run", {{L"ab", 1}, {L"cd", 2}}, 2, L"X", 2, L"abXcd", {{0, 2}, {2, 3}}, {1, 2}},
        {"past the end appends", {{L"ab", 1}}, 9, L"X", 1, L"abX", {{0, 3}}, {1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CFormatText t = Build(c.start);
        STRU_FORMAT_TEXT item = Plain(c.colour);
        // The item's start is the insert position, and its length is the string length.
        item.start = c.pos;
        item.length = static_cast<uint32_t>(c.str.size());
        t.InsertString(item, c.str);
        EXPECT_EQ(t.GetText(), c.text);
        EXPECT_EQ(t.GetLength(), c.text.size());
        EXPECT_EQ(RunsOf(t), c.runs);
        std::vector<uint32_t> colours;
        for (const STRU_FORMAT_TEXT* it : t.GetItems()) {
            colours.push_back(it->colour);
        }
        EXPECT_EQ(colours, c.colours);
    }
}

TEST(FormatText, InsertTextTakesThePrecedingPlainFormat)
{
    CFormatText t = Build({{L"ab", 0xFF112233}});
    STRU_FORMAT_NPC_LINK npc;
    npc.colour = 0xFFFFD465;
    t.AppendString(npc, L"NPC");
    // Inserting inside a plain run takes that run's format, so the x joins the first run and the
    // link shifts to (3,3).
    t.InsertText(1, L"x");
    EXPECT_EQ(t.GetText(), L"axbNPC");
    EXPECT_EQ(RunsOf(t), (Runs{{0, 3}, {3, 3}}));
    t.InsertText(6, L"!"); // after a link: default plain format
    EXPECT_EQ(t.GetItem(2)->colour, 0u);
    EXPECT_EQ(t.GetItem(2)->type, FORMAT_TEXT);
}

TEST(FormatText, DeleteKeepsTheOutsideOfEveryRun)
{
    struct Case {
        const char* name;
        uint32_t pos, count;
        bool ok;
        std::wstring text;
        Runs runs;
    };
    // abcdef as runs (0,2) (2,2) (4,2) of three colours.
    const std::vector<Case> kCases{
        {"across two runs", 1, 2, true, L"adef", {{0, 1}, {1, 1}, {2, 2}}},
        {"a whole middle run", 2, 2, true, L"abef", {{0, 2}, {2, 2}}},
        {"inside one run", 4, 1, true, L"abcdf", {{0, 2}, {2, 2}, {4, 1}}},
        {"to the end", 3, 3, true, L"abc", {{0, 2}, {2, 1}}},
        {"count past the end", 3, 100, true, L"abc", {{0, 2}, {2, 1}}},
        {"everything", 0, 6, true, L"", {}},
        {"count 0", 1, 0, false, L"abcdef", {{0, 2}, {2, 2}, {4, 2}}},
        {"from the end", 6, 1, false, L"abcdef", {{0, 2}, {2, 2}, {4, 2}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CFormatText t = Build({{L"ab", 1}, {L"cd", 2}, {L"ef", 3}});
        // Deleting two characters from position 1 of abcdef cuts b and c, leaving a in the first
        // run and d in the second. A count past the end stops at the end. A count of 0, or a start
        // equal to the length, returns false and changes nothing. Deleting everything leaves no
        // runs.
        EXPECT_EQ(t.DelString(c.pos, c.count), c.ok);
        EXPECT_EQ(t.GetText(), c.text);
        EXPECT_EQ(t.GetLength(), c.text.size());
        EXPECT_EQ(RunsOf(t), c.runs);
    }
}

TEST(FormatText, CopyCompareAppendAndRanges)
{
    CFormatText a = Build({{L"ab", 1}, {L"cd", 2}});
    // The copy constructor copies the items deeply, so changing the copy's colour makes the two
    // texts differ.
    CFormatText b(a);
    EXPECT_TRUE(a == b);
    b.GetItem(1)->colour = 9;
    EXPECT_FALSE(a == b) << "the copy owns its items";
    CFormatText& self = a;
    // Self-assignment must keep both items rather than clearing them first.
    a = self;
    EXPECT_EQ(a.GetItemCount(), 2);

    CFormatText c = Build({{L"xy", 1}});
    c.Append(a);
    EXPECT_EQ(c.GetText(), L"xyabcd");
    EXPECT_EQ(RunsOf(c), (Runs{{0, 2}, {2, 2}, {4, 2}})) << "Append does not merge";
    // Only the run (2,2) is returned, because the runs on either side of it only partly overlap
    // the range.
    const FormatItemList& range = c.GetItemsInRange(1, 4);
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(range[0]->start, 2u);
    EXPECT_EQ(c.GetFirstItemString(), L"xy");
    // An index out of range gives nullptr rather than failing.
    EXPECT_EQ(c.GetItem(-1), nullptr);
    EXPECT_EQ(c.GetItem(3), nullptr);

    // A text none of whose items can be copied still adds its characters to the length.
    CFormatText bare = Build({{L"pq", 1}});
    bare.GetItem(0)->type = 0xFF;
    CFormatText d = Build({{L"xy", 1}});
    d.Append(bare);
    EXPECT_EQ(d.GetText(), L"xypq");
    EXPECT_EQ(d.GetLength(), 4u);
    d.AppendString(STRU_FORMAT_TEXT(), L"z");
    EXPECT_EQ(d.GetLength(), 5u);
    EXPECT_EQ(d.GetItem(d.GetItemCount() - 1)->start, 4u) << "the next run starts after the appended characters";
}

TEST(FormatText, EditsOfOneRun)
{
    AssertCounter asserts;
    // DelCtrlChar on run 0 removes both newlines and shrinks that run to 2.
    CFormatText t = Build({{L"a\nb\n", 1}, {L"cd", 2}});
    EXPECT_TRUE(t.DelCtrlChar(0));
    EXPECT_EQ(t.GetText(), L"abcd");
    EXPECT_EQ(t.GetItem(0)->length, 2u);

    STRU_FORMAT_TEXT fmt = Plain(7);
    fmt.start = 1;
    fmt.length = 1;
    // Setting a format on a range inside run 0 recolours the run. A range of zero length is
    // refused.
    EXPECT_TRUE(t.SetTextFormat(fmt));
    EXPECT_EQ(t.GetItem(0)->colour, 7u);
    fmt.length = 0;
    EXPECT_FALSE(t.SetTextFormat(fmt));

    EXPECT_FALSE(t.ModifyString(0, L""));
    EXPECT_FALSE(t.ModifyString(99, L"zz"));
    EXPECT_FALSE(t.DelCtrlChar(99));
    // The refused edits above raise two assertions in all.
    EXPECT_EQ(asserts.Count(), 2u);

    STRU_FORMAT_TEXT wrong;
    wrong.start = 0;
    // Adding an NPC link with a plain item asserts under that function's own name.
    t.AddNpcLink(wrong, L"n");
    EXPECT_EQ(asserts.Functions().back(), "CFormatText::AddNpcLink");
}

// Stores into a 4 KB buffer, checks that Serialize's result matches the bytes written, and trims
// the buffer to them. Storing can also change the text itself, as
// StoreDropsEmptyRunsAndClipsToTheText shows.
std::vector<uint8_t> Store(CFormatText& t)
{
    std::vector<uint8_t> buf(4096);
    CNetOrderSerialize s(buf.data(), SERIALIZE_STORE, static_cast<uint32_t>(buf.size()));
    int n = t.Serialize(&s, 0);
    int len = s.GetLength();
    EXPECT_EQ(n, len);
    buf.resize(static_cast<size_t>(s.GetLength()));
    return buf;
}

TEST(FormatText, StoredLayout)
{
    CFormatText t = Build({{L"ab", 0xFF010203}});
    // Unlike the file families, which count wide text in bytes, this buffer serializer writes 02
    // 00 for two characters.
    EXPECT_EQ(Hex(Store(t)), "01 00 00 00 "          // count
                             "00 "                   // type
                             "00 00 00 00 00 "       // type, start
                             "02 00 00 00 03 02 01 ff " // length, colour
                             "02 00 61 00 62 00");   // text, character count
}

TEST(FormatText, StoreAndLoadRoundTripEveryItemType)
{
    CFormatText t;
    t.AppendString(Plain(0xFF111111), L"plain ");
    STRU_FORMAT_IMAGE img;
    img.colour = 0xFF000001; // alpha-0 colours would load as white
    img.flag = true;
    img.value = -3;
    img.imageset = L"ChatFrame";
    t.AppendString(img, L"#");
    // FORMAT_MAP_LINK2 passed to the constructor gives the map-link variant whose type is checked
    // after loading.
    STRU_FORMAT_MAP_LINK map6(FORMAT_MAP_LINK2);
    map6.colour = 0xFF000002;
    map6.mapId = 12;
    map6.x = -1;
    map6.y = 2;
    t.AppendString(map6, L"[map]");
    STRU_FORMAT_ITEM_LINK item;
    item.colour = 0xFF000003;
    item.itemTypeId = 77;
    item.data = {1, 2, 3};
    t.AppendString(item, L"[item]");
    STRU_FORMAT_PET_LINK pet;
    pet.colour = 0xFF000004;
    t.AppendString(pet, L"[pet]");
    STRU_FORMAT_OPENUI ui;
    ui.colour = 0xFF000005;
    ui.frameName = L"HelpDocFrame";
    t.AppendString(ui, L"帮助");
    STRU_FORMAT_INSIDEID_LINK help;
    help.colour = 0xFF000006;
    help.helpId = 300;
    t.AppendString(help, L"?");

    // Loading must consume every stored byte and compare equal, and then the fields of each kind
    // are checked on the reloaded items.
    std::vector<uint8_t> bytes = Store(t);
    CFormatText back;
    CNetOrderSerialize in(bytes.data(), SERIALIZE_LOAD, static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(back.Serialize(&in, 0), static_cast<int>(bytes.size()));
    EXPECT_TRUE(back == t);
    auto* m = dynamic_cast<STRU_FORMAT_MAP_LINK*>(back.GetItem(2));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->type, FORMAT_MAP_LINK2);
    EXPECT_EQ(m->x, -1);
    auto* i = dynamic_cast<STRU_FORMAT_ITEM_LINK*>(back.GetItem(3));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->data, (std::vector<uint8_t>{1, 2, 3}));
    auto* im = dynamic_cast<STRU_FORMAT_IMAGE*>(back.GetItem(1));
    ASSERT_NE(im, nullptr);
    EXPECT_TRUE(im->flag);
    EXPECT_EQ(im->imageset, L"") << "image names are not stored";
    auto* o = dynamic_cast<STRU_FORMAT_OPENUI*>(back.GetItem(5));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->frameName, L"HelpDocFrame");
}

// A stored text built by hand: runs and text as given.
std::vector<uint8_t> StoredText(const std::vector<std::pair<uint8_t, Runs::value_type>>& items, const std::wstring& text)
{
    // Writes the count, then for each item its type, three zero ints for FORMAT_MAP_LINK2, the
    // type again, the start, the length and a colour with alpha, and finally the text. This lets
    // tests store runs that disagree with the text.
    std::vector<uint8_t> buf(1024);
    CNetOrderSerialize s(buf.data(), SERIALIZE_STORE, 1024);
    int count = static_cast<int>(items.size());
    s.Serialize(count);
    for (const auto& it : items) {
        uint8_t type = it.first;
        s.Serialize(type);
        if (type == FORMAT_MAP_LINK2) {
            int z = 0;
            s.Serialize(z);
            s.Serialize(z);
            s.Serialize(z);
        }
        uint32_t start = it.second.first, length = it.second.second, colour = 0xFF000001;
        s.Serialize(type);
        s.SerializeULong(start);
        s.SerializeULong(length);
        s.Serialize(colour);
    }
    std::wstring t = text;
    s.Serialize(t);
    buf.resize(static_cast<size_t>(s.GetLength()));
    return buf;
}

TEST(FormatText, LoadRepairsRunsAndText)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint8_t, Runs::value_type>> items;
        std::wstring stored;
        std::wstring text;
        Runs runs;
    };
    // Loading keeps only what both the runs and the text cover. Extra text is cut, an empty run is
    // dropped, a gap ends the text at the last run before it, and runs beyond the text are clipped
    // to its length.
    const std::vector<Case> kCases{
        {"runs shorter than the text", {{0, {0, 5}}}, L"abcdefg", L"abcde", {{0, 5}}},
        {"empty run skipped", {{0, {0, 2}}, {0, {2, 0}}, {6, {2, 2}}}, L"abcd", L"abcd", {{0, 2}, {2, 2}}},
        {"gap ends the runs", {{0, {0, 2}}, {0, {3, 1}}}, L"abcd", L"ab", {{0, 2}}},
        {"runs longer than the text", {{0, {0, 2}}, {0, {2, 5}}}, L"abcd", L"abcd", {{0, 2}, {2, 2}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = StoredText(c.items, c.stored);
        CFormatText t;
        CNetOrderSerialize in(bytes.data(), SERIALIZE_LOAD, static_cast<uint32_t>(bytes.size()));
        EXPECT_GT(t.Serialize(&in, 0), 0);
        EXPECT_EQ(t.GetText(), c.text);
        EXPECT_EQ(t.GetLength(), c.text.size());
        EXPECT_EQ(RunsOf(t), c.runs);
    }
}

TEST(FormatText, BadStoredTextsFail)
{
    for (uint8_t type : {uint8_t(5), uint8_t(13)}) {
        std::vector<uint8_t> bytes = StoredText({{type, {0, 1}}}, L"a");
        CFormatText t;
        CNetOrderSerialize in(bytes.data(), SERIALIZE_LOAD, static_cast<uint32_t>(bytes.size()));
        // Types 5 and 13 have no record, so the load throws the int.
        EXPECT_THROW(t.Serialize(&in, 0), int) << int(type);
    }
    // An item cut inside its own fields: the throw frees the half-read item
    // (the sanitizer build reports a leak otherwise).
    std::vector<uint8_t> cut = StoredText({{6, {0, 1}}}, L"a");
    cut.resize(12);
    CFormatText half;
    CNetOrderSerialize cutIn(cut.data(), SERIALIZE_LOAD, static_cast<uint32_t>(cut.size()));
    EXPECT_THROW(half.Serialize(&cutIn, 0), int);
    // A count no text could hold fails at once instead of looping.
    std::vector<uint8_t> huge{0xFF, 0xFF, 0xFF, 0x7F};
    CFormatText t;
    CNetOrderSerialize in(huge.data(), SERIALIZE_LOAD, 4);
    // Here the failure comes back as a -1 result rather than a throw.
    EXPECT_EQ(t.Serialize(&in, 0), -1);
}

TEST(FormatText, StoreDropsEmptyRunsAndClipsToTheText)
{
    CFormatText t = Build({{L"ab", 1}, {L"", 2}, {L"cd", 3}});
    EXPECT_EQ(t.GetItemCount(), 3);
    std::vector<uint8_t> bytes = Store(t);
    // Storing changes the text itself: the empty run is removed, two items remain, and the stored
    // count byte is 2.
    EXPECT_EQ(t.GetItemCount(), 2);
    EXPECT_EQ(bytes[0], 2);
}

TEST(FormatText, FileFamilyRoundTrip)
{
    TempDir dir;
    // Non-ASCII characters check that wide text survives the file stream's byte-counted form.
    CFormatText t = Build({{L"聊天", 0xFF00FF00}, {L"记录", 0xFFFF0000}});
    {
        // The scope destroys the store serializer before the file is reopened for reading.
        CFileSerialize f(SERIALIZE_STORE);
        ASSERT_TRUE(f.Open(dir.WPath("h.bin").c_str(), std::ios::out | std::ios::binary));
        EXPECT_GT(t.Serialize(&f, 0), 0);
    }
    CFormatText back;
    CFileSerialize f;
    ASSERT_TRUE(f.Open(dir.WPath("h.bin").c_str(), std::ios::in | std::ios::binary));
    EXPECT_GT(back.Serialize(&f, 0), 0);
    EXPECT_TRUE(back == t);
}

} // namespace
