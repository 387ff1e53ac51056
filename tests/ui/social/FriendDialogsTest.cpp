// The friend request queue, the blacklist dialog and the mutual help list.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <cstring>
#include <string>
#include <vector>

#include "Testbed.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/social/FriendDialogs.h"
#include "frames/social/MutualFrame.h"
#include "frames/social/SearchPlayerFrame.h"
#include "quenby/Account.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/SimSocial.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimWorld.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Builds a friend entry with the given id, name and online value, and level 20 unless one is
// given; the tests pass 2 for online friends and 0 for offline ones.
STRU_FRIEND_ENTRY Friend(int32_t id, const std::wstring& name, uint8_t online, uint8_t level = 20) {
    STRU_FRIEND_ENTRY entry;
    entry.playerId = id;
    // Copies the name's characters into the entry's fixed array.
    std::copy(name.begin(), name.end(), entry.name);
    entry.online = online;
    entry.level = level;
    return entry;
}

// Each test gets its own testbed; `SetUp` clears the friend table, the world's cell flags and the
// recorded requests, and sets the hero to level 30.
class FriendDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        quenby::MenuWorld().friends.clear();
        tb.Sim().Hero().level = 30;
        quenby::World().cellFlags.clear();
        tb.Sim().ClearRequests();
    }
    // Keeps the recorded calls whose text begins with `op`, in the order they were made.
    std::vector<std::string> RequestsStarting(const std::string& op) {
        std::vector<std::string> out;
        // `rfind` from position 0 can match only at the start, which makes this a prefix test.
        for (const std::string& r : tb.Requests())
            if (r.rfind(op, 0) == 0)
                out.push_back(r);
        return out;
    }
    // Returns "?" for a missing window, so a wrong path fails the comparison instead of
    // dereferencing null.
    std::string Text(const char* path) { return tb.Window(path) ? tb.Window(path)->getText().c_str() : "?"; }
    CTestbed tb;
};

// A request record: {player id; the name from byte 4}.
std::vector<uint8_t> RequestRecord(int32_t id, const std::wstring& name) {
    // Four bytes for the id, then the name plus one more wide character; the vector is
    // zero-filled, so that last character ends the name.
    std::vector<uint8_t> record(4 + (name.size() + 1) * sizeof(wchar_t), 0);
    std::memcpy(record.data(), &id, 4);
    std::memcpy(record.data() + 4, name.data(), name.size() * sizeof(wchar_t));
    return record;
}

// Three requests arrive, and the dialog answers them in arrival order, one per click, closing
// after the last.
TEST_F(FriendDialogsTest, RequestsAreAnsweredOldestFirst) {
    // Player 2 is already a friend, so its request shows no accept-and-ask button.
    quenby::MenuWorld().friends = {{2, Friend(2, L"老友", 2)}};
    // The first name has fourteen characters; the caption shows only its first twelve.
    const std::vector<uint8_t> records[] = {RequestRecord(1, L"一二三四五六七八九十甲乙丙丁"),
                                            RequestRecord(2, L"老友"), RequestRecord(3, L"新人")};
    for (const auto& r : records)
        tb.Publish(0x200B0C, 0, reinterpret_cast<uintptr_t>(r.data()));
    auto* dialog = dynamic_cast<KZ::CAddFriendAppFrame*>(tb.Wnd().GetDlg(L"AddFriendAppFrame", true));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tb.Shown(L"AddFriendAppFrame"));
    // All three are queued before any is answered.
    ASSERT_EQ(dialog->Requests().size(), 3u);
    // A step gives the caption before the click, whether the accept-and-ask button shows, the
    // button clicked, the `IFriendMgr` calls expected in order, and whether the dialog stays open.
    struct Step {
        const char* caption;  // shown before the click
        bool askShown;
        const char* button;
        std::vector<std::string> requests;
        bool shownAfter;
    } steps[] = {
        {"一二三四五六七八九十甲乙想加你为好友", true, "AddFriendAppFrame/AcceptAppButton",
         {"IFriendMgr::AnswerFriendRequest(1,2147483648)", "IFriendMgr::RequestAddFriend(1,0)"}, true},
        {"老友想加你为好友", false, "AddFriendAppFrame/RefuseButton", {"IFriendMgr::AnswerFriendRequest(2,805306585)"},
         true},
        {"新人想加你为好友", true, "AddFriendAppFrame/AcceptButton", {"IFriendMgr::AnswerFriendRequest(3,2147483648)"},
         false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.caption);
        EXPECT_EQ(Text("AddFriendAppFrame/Caption"), s.caption);
        // `AcceptAppButton` answers and also asks to add the requester back, which is why step one
        // expects `RequestAddFriend(1,0)` after the answer.
        EXPECT_EQ(tb.Window("AddFriendAppFrame/AcceptAppButton")->isVisible(), s.askShown);
        // Cleared per step, so each comparison sees only that click's calls.
        tb.Sim().ClearRequests();
        tb.Click(s.button);
        std::vector<std::string> made = RequestsStarting("IFriendMgr::");
        EXPECT_EQ(made, s.requests);
        // The dialog stays open while requests remain and hides once the third is answered.
        EXPECT_EQ(tb.Shown(L"AddFriendAppFrame"), s.shownAfter);
    }
    // With the queue empty a click only closes the dialog.
    tb.Wnd().ShowFrame(L"AddFriendAppFrame", true, true);
    tb.Sim().ClearRequests();
    tb.Click("AddFriendAppFrame/AcceptButton");
    EXPECT_TRUE(RequestsStarting("IFriendMgr::").empty());
    EXPECT_FALSE(tb.Shown(L"AddFriendAppFrame"));
}

// `Radio1` reads the input as an id and `Radio2` as a name. OK sends at most one `AddToBlacklist`
// and then closes the dialog.
TEST_F(FriendDialogsTest, BlacklistByIdOrByName) {
    // Reading the cases: an id is taken like a leading integer, with blanks skipped, a sign kept,
    // digits up to the first other character, and 0 with no digits; it is sent with an empty name.
    // A name is sent with id -1.
    struct Case {
        const char* name;
        bool byId;
        std::wstring input;
        const char* request;  // nullptr: nothing sent
    } cases[] = {
        {"by id", true, L"12345", "IFriendMgr::AddToBlacklist(12345,)"},
        {"by id: digits then letters", true, L"54321abc", "IFriendMgr::AddToBlacklist(54321,)"},
        {"by id: blanks and a sign", true, L"  -7", "IFriendMgr::AddToBlacklist(-7,)"},
        {"by id: no digits", true, L"abc", "IFriendMgr::AddToBlacklist(0,)"},
        {"by name", false, L"坏人", "IFriendMgr::AddToBlacklist(-1,坏人)"},
        {"by name: 50 characters keep 40", false, std::wstring(50, L'名'),
         nullptr},
        {"empty: nothing", true, L"", nullptr},
    };
    // The first forty characters of the 50-character name, in UTF-8 as the recorded request text
    // holds it.
    const std::string forty = WideToUtf8String(std::wstring(40, L'名'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tb.Wnd().ShowFrame(L"AddBlackFrame", true, true);
        // Each show clears the input left by the case before.
        EXPECT_EQ(Text("AddBlackFrame/Input"), "") << "each showing starts empty";
        auto* byId = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("AddBlackFrame/Radio1"));
        auto* byName = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("AddBlackFrame/Radio2"));
        ASSERT_TRUE(byId && byName);
        (c.byId ? byId : byName)->setSelected(true);
        tb.Window("AddBlackFrame/Input")->setText(ToGuiString(c.input));
        tb.Sim().ClearRequests();
        tb.Click("AddBlackFrame/OkButton");
        const std::vector<std::string> made = RequestsStarting("IFriendMgr::AddToBlacklist");
        if (c.request) {
            EXPECT_EQ(made, std::vector<std::string>{c.request});
        } else if (c.input.size() == 50) {
            EXPECT_EQ(made, std::vector<std::string>{"IFriendMgr::AddToBlacklist(-1," + forty + ")"});
        } else {
            EXPECT_TRUE(made.empty());
        }
        // Every case, whether it sent something or not, ends with the dialog hidden.
        EXPECT_FALSE(tb.Shown(L"AddBlackFrame"));
    }
}

// ---- the mutual help list -------------------------------------------------------------------

struct ListRecord {
    // Owns a list message's bytes; the address `Ptr` returns stays valid while the vector lives
    // unchanged.
    std::vector<uint8_t> bytes;
    uintptr_t Ptr() { return reinterpret_cast<uintptr_t>(bytes.data()); }
};

// Builds a list message: an 8-byte header with the version at byte 4 and the entry count at byte
// 5. Then come 16 bytes per entry: animals, plants, fish and player id, four bytes each.
ListRecord List(uint8_t version, const std::vector<KZ::STRU_MUTUAL_ENTRY>& entries) {
    ListRecord r;
    // Zero-filled, so every header byte other than 4 and 5 is 0.
    r.bytes.assign(8 + 16 * entries.size(), 0);
    r.bytes[4] = version;
    r.bytes[5] = static_cast<uint8_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* at = r.bytes.data() + 8 + 16 * i;
        std::memcpy(at, &entries[i].animals, 4);
        std::memcpy(at + 4, &entries[i].plants, 4);
        std::memcpy(at + 8, &entries[i].fish, 4);
        std::memcpy(at + 12, &entries[i].playerId, 4);
    }
    return r;
}

// Joins the player ids, each followed by a space, so every expected order ends in a space.
std::string Ids(const std::vector<KZ::STRU_MUTUAL_ENTRY>& entries) {
    std::string out;
    for (const auto& e : entries)
        out += std::to_string(e.playerId) + " ";
    return out;
}

// `SortByNeeds` puts online entries before offline ones and, among them, more needs first; equal
// entries keep their input order.
TEST_F(FriendDialogsTest, MutualListGroupsByNeedsOnlineFirst) {
    // `kNone` in a slot means that need is absent.
    constexpr uint32_t N = KZ::CMutualFrame::kNone;
    // An entry with no needs at all (9 in the first case) is left out. An entry with 20000 in a
    // slot sorts after one with a single need, as the last case expects.
    struct Case {
        const char* name;
        std::vector<KZ::STRU_MUTUAL_ENTRY> entries;
        std::vector<bool> online;
        const char* order;
    } cases[] = {
        {"three, two, one and no needs",
         {{N, N, 7, 4}, {1, N, 5, 2}, {1, 2, 3, 1}, {N, N, N, 9}}, {true, true, true, true}, "1 2 4 "},
        {"offline after online whatever the needs", {{1, 2, 3, 1}, {N, N, 7, 2}}, {false, true}, "2 1 "},
        {"equal needs keep their order", {{1, N, 5, 3}, {N, 2, 5, 1}, {4, 4, N, 2}}, {true, true, true}, "3 1 2 "},
        {"a value above none sorts last", {{20000, 1, 1, 5}, {N, N, 1, 6}}, {true, true}, "6 5 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The online flags match the entries by position.
        EXPECT_EQ(Ids(KZ::CMutualFrame::SortByNeeds(c.entries, c.online)), c.order);
    }
}

TEST_F(FriendDialogsTest, MutualListRowsSelectionAndVisit) {
    constexpr uint32_t N = KZ::CMutualFrame::kNone;
    // Friends 1, 2 and 4 are online and 3 is offline; friend 4 is level 9.
    quenby::MenuWorld().friends = {{1, Friend(1, L"甲", 2)}, {2, Friend(2, L"乙", 2)}, {3, Friend(3, L"丙", 0)},
                                   {4, Friend(4, L"丁", 2, 9)}};
    // Hint ids 1230 and 1231 show their own numbers, so the last hint tells which one was raised.
    for (uint32_t id : {1230u, 1231u})
        tb.Sim().SetHintText(id, std::to_wstring(id));
    // Version 1 with five entries: friend 3 with three needs (offline), 1 with one, 2 with two, 99
    // (not a friend) and 4 with three (online).
    ListRecord list = List(1, {{1, 2, 3, 3}, {N, N, 7, 1}, {1, N, 5, 2}, {4, 4, 4, 99}, {1, 1, 1, 4}});
    // Hidden, the list takes nothing.
    tb.Publish(0xB0D, 0, list.Ptr());
    auto* frame = dynamic_cast<KZ::CMutualFrame*>(tb.Wnd().GetDlg(L"MutualFrame", true));
    ASSERT_NE(frame, nullptr);
    // The list published while the frame was hidden left it empty.
    EXPECT_TRUE(frame->Shown().empty());

    tb.Wnd().ShowFrame(L"MutualFrame", true, true);
    // Once shown, the same message fills it.
    tb.Publish(0xB0D, 0, list.Ptr());
    EXPECT_EQ(Ids(frame->Shown()), "4 2 1 3 ") << "a stranger (99) is left out; the offline friend last";
    // The icons: Bone and Fish for (1, none, 5), the leftover hidden.
    CEGUI::Window* row = frame->RowOf(2);
    ASSERT_NE(row, nullptr);
    std::vector<std::string> icons;
    // Collects the images of the visible children whose names start with Need.
    for (size_t i = 0; i < row->getChildCount(); ++i) {
        CEGUI::Window* child = row->getChildAtIdx(i);
        if (child->getName().find("Need") == 0 && child->isVisible())
            icons.push_back(child->getProperty("Image").c_str());
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"HeadFrame/Bone", "HeadFrame/Fish"}));
    EXPECT_TRUE(frame->RowOf(3)->getChild("Name")->isDisabled()) << "an offline friend's row is greyed";
    EXPECT_FALSE(frame->RowOf(2)->getChild("Name")->isDisabled());

    // The same version keeps the entries; a new one replaces them; rebuilds reuse the rows.
    const size_t made = frame->RowsMade();
    ListRecord same = List(1, {{1, 1, 1, 1}});
    // Version 1 again, so its single entry is ignored.
    tb.Publish(0xB0D, 0, same.Ptr());
    EXPECT_EQ(Ids(frame->Shown()), "4 2 1 3 ");
    // This message rebuilds the rows from the entries held.
    tb.Publish(0x200B12, 0, 0);
    EXPECT_EQ(frame->RowsMade(), made);
    // Version 2 differs from the held version, so its single entry (friend 1) replaces the list
    // and reuses an existing row.
    ListRecord next = List(2, {{1, 1, 1, 1}});
    tb.Publish(0xB0D, 0, next.Ptr());
    EXPECT_EQ(Ids(frame->Shown()), "1 ");
    EXPECT_EQ(frame->RowsMade(), made);

    // Visit: nothing without a selection; a selected friend below level 10 gives 1230.
    tb.Click("MutualFrame/VisitButton");
    EXPECT_TRUE(RequestsStarting("IHome::VisitHome").empty());
    // A version different from the held 2, so the five-entry list comes back; the tick follows
    // before the rows are clicked.
    tb.Publish(0xB0D, 0, list.Ptr());
    tb.Tick();
    CEGUI::MouseEventArgs press(frame->RowOf(4));
    press.button = CEGUI::LeftButton;
    // `OnRowClicked` is called directly with a left-button event naming friend 4's row.
    frame->OnRowClicked(press);
    EXPECT_EQ(frame->SelectedId(), 4);
    // The selected row's frame is switched on.
    EXPECT_EQ(frame->RowOf(4)->getProperty("FrameEnabled"), "true");
    tb.Click("MutualFrame/VisitButton");
    // Friend 4 is below level 10, so Visit raises hint 1230 instead of sending a visit.
    EXPECT_EQ(tb.Hints().back(), L"1230");
    // The same event object, now pointing at friend 2's row.
    press.window = frame->RowOf(2);
    frame->OnRowClicked(press);
    EXPECT_EQ(frame->RowOf(4)->getProperty("FrameEnabled"), "false") << "a second row clears the first";
    tb.Sim().ClearRequests();
    tb.Click("MutualFrame/VisitButton");
    // Friend 2 is online at level 20, so Visit sends one `VisitHome` for it.
    EXPECT_EQ(RequestsStarting("IHome::VisitHome"), std::vector<std::string>{"IHome::VisitHome(2)"});
}

// ---- the player search -----------------------------------------------------------------------

TEST_F(FriendDialogsTest, SearchConditionsPackIntoEightBytes) {
    // `PackConditions` packs six choices into two words. A choice of 0 means any and fills its
    // field with 0xFF bits; any other choice is sent less one.
    struct Case {
        const char* name;
        KZ::STRU_SEARCH_CHOICES choices;  // sex, province, city, star, zodiac, age
        uint32_t first, second;
    } cases[] = {
        {"everything any", {0, 0, 0, 0, 0, 0}, 0xFFFFFFFFu, 0x00FFFFFFu},
        {"a woman of province 3, city 2", {2, 3, 2, 0, 0, 0}, 0x00010201u, 0x00FFFFFFu},
        {"star 双子 with any zodiac: 0x2F", {0, 0, 0, 3, 0, 0}, 0xFFFFFFFFu, 0x00FFFF2Fu},
        {"star any with 鼠", {0, 0, 0, 0, 1, 0}, 0xFFFFFFFFu, 0x00FFFFF0u},
        {"ages 18-22", {0, 0, 0, 0, 0, 1}, 0xFFFFFFFFu, 0x001612FFu},
        {"ages 31-40 send 31, not 30", {0, 0, 0, 0, 0, 3}, 0xFFFFFFFFu, 0x00281FFFu},
        {"over 40: no upper bound", {0, 0, 0, 0, 0, 4}, 0xFFFFFFFFu, 0x000028FFu},
        {"no zodiac choice: the signs byte is any", {1, 0, 0, 5, -1, 0}, 0xFFFFFF00u, 0x00FFFFFFu},
        {"city 300 takes two bytes", {0, 1, 300, 0, 0, 0}, 0x012B00FFu, 0x00FFFFFFu},
    };
    // Traced: the woman of province 3, city 2 gives sex 1 in byte 0, province 2 in byte 1 and city
    // 1 in bytes 2 and 3 (0x00010201). City 300 becomes 299 (0x012B). In the second word, byte 0
    // holds the star less one high and the zodiac less one low (star 3 gives 0x2F). Bytes 1 and 2
    // are the age bounds: 18 and 22 give 0x12 and 0x16, and over 40 gives 40 with 0 above. A
    // zodiac of -1 sets byte 0 to 0xFF.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nonzero starting values show that both words are written in full, the top byte of the
        // second included.
        uint32_t first = 0, second = 0xDEADBEEF;
        KZ::CSearchPlayerPanelFrame::PackConditions(c.choices, &first, &second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second) << "the reserved byte is sent as 0";
    }
}

TEST_F(FriendDialogsTest, SearchesAndTheirResults) {
    // Profession 3 has a name; 99, used below, has none.
    quenby::ChatViewWorld().professions[3] = L"剑客";
    // These hint ids show their own numbers in decimal.
    for (uint32_t id : {3055u, 1230u, 0x30000009u})
        tb.Sim().SetHintText(id, std::to_wstring(id));
    // The hero's name is set so the own-name case can match it.
    tb.Sim().Hero().name = L"英雄";
    tb.Wnd().ShowFrame(L"SearchPlayerPanelFrame", true, true);
    auto* frame = dynamic_cast<KZ::CSearchPlayerPanelFrame*>(tb.Wnd().GetDlg(L"SearchPlayerPanelFrame", true));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(RequestsStarting("IPlayerSearch::"), std::vector<std::string>{"IPlayerSearch::SearchOnline(-1)"})
        << "every opening asks for the players online";
    // The exact-search panel starts hidden and shows once `Radio1` is picked.
    EXPECT_FALSE(tb.Window("SearchPlayerPanelFrame/FindCondition1")->isVisible());

    // A condition search with the combos on their first entries.
    tb.Sim().ClearRequests();
    // With every combo on its first entry, the conditions pack to the all-any words.
    tb.Click("SearchPlayerPanelFrame/Search");
    EXPECT_EQ(RequestsStarting("IPlayerSearch::"),
              std::vector<std::string>{"IPlayerSearch::SearchByConditions(-1,1,FFFFFFFF:00FFFFFF)"});

    // Exact searches.
    tb.Click("SearchPlayerPanelFrame/Radio1");
    EXPECT_TRUE(tb.Window("SearchPlayerPanelFrame/FindCondition1")->isVisible());
    // An exact search is sent only with a nonzero id or a name, and not for the hero's own id or
    // name. With id 0, a given name is searched instead.
    struct Case {
        const char* name;
        const char* id;
        std::wstring nick;
        const char* request;  // nullptr: nothing sent
    } cases[] = {
        {"both empty", "", L"", nullptr},
        {"id 0 and no name", "0", L"", nullptr},
        {"the hero's own id", "10001", L"", nullptr},
        {"the hero's own name", "", L"英雄", nullptr},
        {"id 0 with a name searches by the name", "0", L"阿明", "IPlayerSearch::SearchExact(-1,阿明)"},
        {"by id", "123", L"", "IPlayerSearch::SearchExact(123,)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tb.Publish(0x200B16, 0x80000000u, 0);  // the answer ends any pending search
        tb.Window("SearchPlayerPanelFrame/PlayerID")->setText(c.id);
        tb.Window("SearchPlayerPanelFrame/NickName")->setText(ToGuiString(c.nick));
        tb.Sim().ClearRequests();
        tb.Click("SearchPlayerPanelFrame/Search");
        const std::vector<std::string> made = RequestsStarting("IPlayerSearch::Search");
        if (c.request) {
            EXPECT_EQ(made, std::vector<std::string>{c.request});
            // A search that was sent leaves the frame pending.
            EXPECT_TRUE(frame->IsPending());
        } else {
            EXPECT_TRUE(made.empty());
        }
    }
    // While pending, a second search sends nothing.
    tb.Window("SearchPlayerPanelFrame/PlayerID")->setText("456");
    tb.Sim().ClearRequests();
    tb.Click("SearchPlayerPanelFrame/Search");
    EXPECT_TRUE(RequestsStarting("IPlayerSearch::").empty());

    // The answer fills the list: grey offline rows, "无" for a profession without a name.
    STRU_SEARCH_RESULT online, offline;
    online.playerId = 31;
    std::wcsncpy(online.name, L"在线者", 12);
    online.level = 30;
    online.profession = 3;
    online.online = 1;
    offline.playerId = 32;
    std::wcsncpy(offline.name, L"离线者", 12);
    offline.level = 9;
    // Profession 99 has no name in the table.
    offline.profession = 99;
    quenby::SocialWorld().searchResults = {online, offline};
    // A result code other than the one that fills the list raises its hint and leaves the list
    // empty. The hint for 0x30000009 was set to that number in decimal, 805306377.
    tb.Publish(0x200B16, 0x30000009u, 0);
    EXPECT_EQ(tb.Hints().back(), L"805306377") << "another code is shown as its hint";
    auto* list = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("SearchPlayerPanelFrame/MasterInformation"));
    EXPECT_EQ(list->getRowCount(), 0u);
    // This code fills the list from `searchResults` and clears the pending flag.
    tb.Publish(0x200B16, 0xB0000D4Cu, 0);
    ASSERT_EQ(list->getRowCount(), 2u);
    EXPECT_FALSE(frame->IsPending());
    for (CEGUI::uint row = 0; row < 2; ++row)
        for (CEGUI::uint column = 0; column < 3; ++column) {
            auto* cell = dynamic_cast<CEGUI::ListboxTextItem*>(list->getItemAtGridReference(CEGUI::MCLGridRef(row, column)));
            // Offline rows are grey in every column and online rows white.
            EXPECT_EQ(cell->getTextColours().d_top_left.getARGB(), row == 0 ? 0xFFFFFFFFu : 0xFFC6C6C6u);
        }
    EXPECT_EQ(std::string(list->getItemAtGridReference(CEGUI::MCLGridRef(0, 2))->getText().c_str()), "剑客");
    EXPECT_EQ(std::string(list->getItemAtGridReference(CEGUI::MCLGridRef(1, 2))->getText().c_str()), "无");

    // Actions: none selected gives 3055; the offline level-9 player's estate gives 1230.
    tb.Sim().ClearRequests();
    // With nothing selected, AddFriend raises hint 3055.
    tb.Click("SearchPlayerPanelFrame/AddFriend");
    EXPECT_EQ(tb.Hints().back(), L"3055");
    // Row 1 is the offline player at level 9, so Visit raises 1230.
    list->setItemSelectState(CEGUI::MCLGridRef(1, 0), true);
    tb.Click("SearchPlayerPanelFrame/Visit");
    EXPECT_EQ(tb.Hints().back(), L"1230");
    list->clearAllSelections();
    // With the online player 31 selected, add, visit and talk each send one call for that player.
    list->setItemSelectState(CEGUI::MCLGridRef(0, 0), true);
    tb.Click("SearchPlayerPanelFrame/AddFriend");
    tb.Click("SearchPlayerPanelFrame/Visit");
    tb.Click("SearchPlayerPanelFrame/Talk");
    EXPECT_EQ(RequestsStarting("IFriendMgr::RequestAddFriend"),
              std::vector<std::string>{"IFriendMgr::RequestAddFriend(31,0)"});
    EXPECT_EQ(RequestsStarting("IHome::VisitHome"), std::vector<std::string>{"IHome::VisitHome(31)"});
    EXPECT_EQ(RequestsStarting("IFriendMgr::AddContact"),
              std::vector<std::string>{"IFriendMgr::AddContact(31,在线者,1,2,2)"});
}

// Province choices list their own cities; the results sort levels as numbers; looking at a result
// (button or double click) asks for that player's information; search again and close end the
// exact search's hold.
TEST_F(FriendDialogsTest, SearchCitiesSortingLookAndRelease) {
    // Province record 0 is the any entry; the city lists are keyed by province record id.
    quenby::Account().provinces = {quenby::MakeRegionEntry(0, L"任意"), quenby::MakeRegionEntry(7, L"北京"),
                                   quenby::MakeRegionEntry(9, L"广东")};
    quenby::Account().cities = {{0, {quenby::MakeRegionEntry(0, L"任意城")}},
                                {7, {quenby::MakeRegionEntry(0, L"东城"), quenby::MakeRegionEntry(1, L"西城")}},
                                {9, {quenby::MakeRegionEntry(0, L"广州")}}};
    tb.Sim().SetHintText(3055, L"3055");
    tb.Wnd().ShowFrame(L"SearchPlayerPanelFrame", true, true);
    auto* frame = dynamic_cast<KZ::CSearchPlayerPanelFrame*>(tb.Wnd().GetDlg(L"SearchPlayerPanelFrame", true));
    ASSERT_NE(frame, nullptr);
    auto* province = dynamic_cast<CEGUI::Combobox*>(tb.Window("SearchPlayerPanelFrame/MasterProvince"));
    auto* city = dynamic_cast<CEGUI::Combobox*>(tb.Window("SearchPlayerPanelFrame/MasterCity"));
    // Joins the combo's item texts, each followed by a space.
    auto texts = [](CEGUI::Combobox* combo) {
        std::string out;
        for (size_t i = 0; i < combo->getItemCount(); ++i)
            out += std::string(combo->getListboxItemFromIndex(i)->getText().c_str()) + " ";
        return out;
    };
    EXPECT_EQ(texts(province), "不限 北京 广东 ") << "record 0 stands for any and is not listed";
    struct Case {
        size_t entry;
        const char* cities;
    } cases[] = {{1, "不限 东城 西城 "}, {2, "不限 广州 "}, {0, "不限 任意城 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        province->clearAllSelections();
        province->setItemSelectState(c.entry, true);
        CEGUI::WindowEventArgs accepted(province);
        // Firing the accepted event by hand runs the handler that refills the city combo.
        province->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, accepted);
        EXPECT_EQ(texts(city), c.cities);
        // After each refill the city combo's first item, the any entry, is selected.
        EXPECT_EQ(city->getSelectedItem(), city->getListboxItemFromIndex(0));
    }

    // Levels 9, 30 and 100 sort as numbers, not as texts.
    STRU_SEARCH_RESULT rows[3];
    const int32_t ids[3] = {41, 42, 43};
    // The levels are given out of order, so sorting has to move them.
    const uint8_t levels[3] = {30, 100, 9};
    std::vector<STRU_SEARCH_RESULT> results;
    for (int i = 0; i < 3; ++i) {
        rows[i].playerId = ids[i];
        std::wcsncpy(rows[i].name, (L"玩家" + std::to_wstring(i)).c_str(), 12);
        rows[i].level = levels[i];
        rows[i].online = 1;
        results.push_back(rows[i]);
    }
    quenby::SocialWorld().searchResults = results;
    // The same code that clears the pending search also fills the list here.
    tb.Publish(0x200B16, 0x80000000u, 0);
    auto* list = dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("SearchPlayerPanelFrame/MasterInformation"));
    ASSERT_EQ(list->getRowCount(), 3u);
    // Column 1 holds the levels; ascending order must come out numeric.
    list->setSortColumn(1);
    list->setSortDirection(CEGUI::ListHeaderSegment::Ascending);
    std::string order;
    for (CEGUI::uint row = 0; row < 3; ++row)
        order += std::string(list->getItemAtGridReference(CEGUI::MCLGridRef(row, 1))->getText().c_str()) + " ";
    EXPECT_EQ(order, "9 30 100 ");

    // Look at a result: the see-info window's player, the viewing flag and the request.
    tb.Sim().ClearRequests();
    // With no row selected, looking raises hint 3055.
    tb.Click("SearchPlayerPanelFrame/LookInfo");
    EXPECT_EQ(tb.Hints().back(), L"3055");
    // After the sort, row 2 is level 100, player 42.
    list->setItemSelectState(CEGUI::MCLGridRef(2, 0), true);
    tb.Click("SearchPlayerPanelFrame/LookInfo");
    auto* see = dynamic_cast<KZ::CSeeInfoFrame*>(tb.Wnd().GetDlg(L"SeeInfoFrame", false));
    ASSERT_NE(see, nullptr);
    EXPECT_EQ(see->m_dwViewedId, 42u);
    EXPECT_EQ(RequestsStarting("RequestPlayerInfo"), std::vector<std::string>{"RequestPlayerInfo(42)"});
    // Looking also sets the hero's viewing flag to 1.
    EXPECT_EQ(RequestsStarting("IHero::SetSeeInfo"), std::vector<std::string>{"IHero::SetSeeInfo(1)"});
    tb.Sim().ClearRequests();
    // The row selected above stays selected, so the double click looks at 42 again.
    CEGUI::MouseEventArgs doubleClick(list);
    list->fireEvent(CEGUI::Window::EventMouseDoubleClick, doubleClick);
    EXPECT_EQ(RequestsStarting("RequestPlayerInfo"), std::vector<std::string>{"RequestPlayerInfo(42)"})
        << "a double click on the list looks too";

    // An exact search holds look (and add) until its answer or the close; searching again does not.
    tb.Click("SearchPlayerPanelFrame/Radio1");
    tb.Window("SearchPlayerPanelFrame/PlayerID")->setText("77");
    // A search by id 77 leaves the frame pending.
    tb.Click("SearchPlayerPanelFrame/Search");
    ASSERT_TRUE(frame->IsPending());
    tb.Sim().ClearRequests();
    tb.Click("SearchPlayerPanelFrame/LookInfo");
    EXPECT_TRUE(RequestsStarting("RequestPlayerInfo").empty()) << "held while the search is pending";
    // `ReFindBtn` sends a fresh online search.
    tb.Click("SearchPlayerPanelFrame/ReFindBtn");
    EXPECT_EQ(RequestsStarting("IPlayerSearch::"), std::vector<std::string>{"IPlayerSearch::SearchOnline(-1)"});
    EXPECT_TRUE(frame->IsPending()) << "searching again does not end the hold";
    // Closing ends the pending search and hides the frame.
    tb.Click("SearchPlayerPanelFrame/CloseButton");
    EXPECT_FALSE(frame->IsPending());
    EXPECT_FALSE(tb.Shown(L"SearchPlayerPanelFrame"));
}

// The care icons name their need when hovered; an entry that matches no pattern shows the row as
// the layout made it, also on a row reused from an entry with needs; close takes the left button.
TEST_F(FriendDialogsTest, MutualIconTipsAndRowsReused) {
    constexpr uint32_t N = KZ::CMutualFrame::kNone;
    quenby::MenuWorld().friends = {{1, Friend(1, L"甲", 2)}};
    tb.Wnd().ShowFrame(L"MutualFrame", true, true);
    auto* frame = dynamic_cast<KZ::CMutualFrame*>(tb.Wnd().GetDlg(L"MutualFrame", true));
    // Version 1 entry (1, none, 3) for friend 1: `Need1` and `Need2` show, `Need3` is hidden.
    ListRecord first = List(1, {{1, N, 3, 1}});
    tb.Publish(0xB0D, 0, first.Ptr());
    CEGUI::Window* row = frame->RowOf(1);
    ASSERT_NE(row, nullptr);
    struct Case {
        const char* child;
        const wchar_t* tip;
    } cases[] = {{"Need1", L"有动物需要喂食"}, {"Need2", L"有鱼需要清洁"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        CEGUI::Window* icon = row->getChild(c.child);
        CEGUI::MouseEventArgs move(icon);
        // The tip is set when the pointer moves over the icon.
        icon->fireEvent(CEGUI::Window::EventMouseMove, move);
        EXPECT_TRUE(icon->getTooltipText() == ToGuiString(c.tip)) << icon->getTooltipText().c_str();
    }
    EXPECT_FALSE(row->getChild("Need3")->isVisible());

    // 20000 in the first slot matches no pattern; version 2 replaces the held entries.
    ListRecord second = List(2, {{20000, 1, N, 1}});
    tb.Publish(0xB0D, 0, second.Ptr());
    ASSERT_EQ(frame->RowOf(1), row) << "the row is reused";
    for (const char* child : {"Need1", "Need2", "Need3"}) {
        SCOPED_TRACE(child);
        CEGUI::Window* icon = row->getChild(child);
        EXPECT_TRUE(icon->isVisible());
        // Each icon is visible with an empty image, as the layout made it.
        EXPECT_EQ(std::string(icon->getProperty("Image").c_str()), "");
        CEGUI::MouseEventArgs move(icon);
        icon->fireEvent(CEGUI::Window::EventMouseMove, move);
        EXPECT_EQ(std::string(icon->getTooltipText().c_str()), "");
    }

    // A right-button click on `CloseButton` leaves the frame open.
    CEGUI::MouseEventArgs right(tb.Window("MutualFrame/CloseButton"));
    right.button = CEGUI::RightButton;
    tb.Window("MutualFrame/CloseButton")->fireEvent(CEGUI::Window::EventMouseClick, right);
    EXPECT_TRUE(tb.Shown(L"MutualFrame"));
    // `CloseButton1` clicked through the testbed closes the frame.
    tb.Click("MutualFrame/CloseButton1");
    EXPECT_FALSE(tb.Shown(L"MutualFrame"));
}

}  // namespace
