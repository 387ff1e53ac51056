// The menus over people: friend, player, guild member and team member. Per menu one table of
// (target kind, state) to the items shown and enabled, and one of item to what it leads to.
#include <cstring>

#include "MenuSupport.h"
#include "quenby/SimTeam.h"

#include "frames/common/FriendMenuFrame.h"
#include "frames/common/GuildUserMenuFrame.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/common/PlayerMenuFrame.h"
#include "frames/social/FriendFrame.h"
#include "frames/common/TeamMenuFrame.h"
#include "frames/pets/PetSeeFrame.h"

namespace {

// kFriend is the only entry SetUp puts in the friend list. kStranger is in no list until a test
// adds it, so the two ids pick the friend and non-friend branches of the menus.
constexpr uint32_t kFriend = 501;
constexpr uint32_t kStranger = 502;

// Sets only the id and the name, which are what the menus look up and print. The tests store the
// result in friends or blacklist under the same id it carries.
STRU_FRIEND_ENTRY Entry(uint32_t id, const std::wstring& name) {
    STRU_FRIEND_ENTRY entry;
    entry.playerId = static_cast<int32_t>(id);
    std::copy(name.begin(), name.end(), entry.name);
    return entry;
}

// Builds the record the menu world keeps for a person in view. The level is what the level-10
// checks read: 9 is refused, and 21 or 30 passes.
STRU_MENU_PLAYER Near(uint32_t id, const std::wstring& name, uint8_t level) {
    STRU_MENU_PLAYER player;
    player.id = id;
    player.name = name;
    player.level = level;
    return player;
}

// Each test starts with kFriend as the single friend and no cell flags. A case only sees an area
// refusal when it inserts a flag itself.
class SocialMenusTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Keyed by the same id the entry carries, so a lookup by target id finds the name shown in
        // the menu.
        quenby::MenuWorld().friends[kFriend] = Entry(kFriend, L"阿明");
        // Cleared here because the refusal and Menu8 cases insert cell flags, and a flag left over
        // would change the next test's visits.
        quenby::World().cellFlags.clear();
    }
    // Writes target, kind and offline straight into the dialog and shows it only at the end, so
    // the item states worked out on show see this case. Menu finds the same dialog by name each
    // time, so repeated calls reuse one frame.
    KZ::CFriendMenuFrame* OpenFriend(int32_t kind, uint32_t target, bool offline) {
        auto* menu = Menu<KZ::CFriendMenuFrame>(L"FriendMenuFrame");
        menu->m_nTargetId = static_cast<int32_t>(target);
        menu->m_nKind = kind;
        menu->m_bOffline = offline;
        menu->SetTargetName(target == kFriend ? L"阿明" : L"路人甲");
        menu->ClampToScreen();
        menu->PlaceAt(400, 200, false);
        tb.Wnd().ShowFrame(L"FriendMenuFrame", true, true);
        return menu;
    }
    // Shows the frame first, then sets the target and calls RefreshItems itself. Here the items
    // come from that explicit refresh, not from the show.
    KZ::CPlayerMenuFrame* OpenPlayer(uint32_t target) {
        tb.Wnd().ShowFrame(L"PlayerMenuFrame", true, true);
        auto* menu = Menu<KZ::CPlayerMenuFrame>(L"PlayerMenuFrame");
        menu->PlaceAt(300, 100, false);
        menu->ClampToScreen();
        menu->SetTarget(target);
        menu->RefreshItems();
        return menu;
    }
    // Builds the string each case compares against. For example, Menu1 visible and enabled with
    // Menu2 hidden gives "1e 2- ", and the trailing space is why every expected string ends in
    // one.
    std::string Items(const char* frame, int count) {
        // "1e 2d 3- ...": visible and enabled, visible and disabled, hidden.
        std::string out;
        for (int n = 1; n <= count; ++n) {
            const std::string path = std::string(frame) + "/Menu" + std::to_string(n);
            // Hidden wins over enabled. Visible and Enabled both return false for a path with no
            // window, so a missing item also reads as "-".
            out += std::to_string(n) + (!Visible(path.c_str()) ? "-" : Enabled(path.c_str()) ? "e" : "d") + " ";
        }
        return out;
    }
};

TEST_F(SocialMenusTest, FriendMenuItemsByKindAndState) {
    // Gives the "blacklisted person" case a real blacklist entry for its target 503.
    quenby::MenuWorld().blacklist[503] = Entry(503, L"坏人");
    struct Case {
        const char* name;
        int32_t kind;
        uint32_t target;
        bool offline;
        int32_t subState;
        const char* items;  // Menu1..Menu13; Menu14 stays as the layout has it
    };
    // Kind codes are passed through as numbers. Each row checks only Menu1 to Menu13, with the row
    // name telling what the kind stands for.
    const Case kCases[] = {
        {"no entry under the cursor", 0, 0, false, 0, "1- 2- 3- 4- 5- 6- 7- 8- 9- 10- 11e 12- 13- "},
        {"blacklist header", 3, 0, false, 0, "1- 2- 3- 4- 5- 6- 7- 8- 9- 10e 11e 12- 13- "},
        {"offline friend", 5, kFriend, true, 0, "1e 2e 3d 4- 5e 6e 7d 8- 9- 10- 11e 12- 13d "},
        {"online friend", 5, kFriend, false, 0, "1e 2e 3e 4- 5e 6e 7e 8- 9- 10- 11e 12- 13e "},
        {"friend while the hero is a team member", 5, kFriend, false, 2, "1e 2e 3- 4- 5e 6e 7e 8- 9- 10- 11e 12- 13e "},
        {"other contact, not a friend", 6, kStranger, false, 0, "1e 2e 3e 4- 5- 6e 7e 8e 9- 10- 11e 12- 13e "},
        {"blacklisted person", 7, 503, false, 0, "1- 2- 3- 4- 5- 6- 7- 8- 9e 10e 11e 12- 13- "},
        {"chat name of a friend", 9, kFriend, false, 0, "1e 2e 3e 4- 5- 6e 7e 8- 9- 10- 11- 12- 13e "},
        {"chat name of a stranger", 9, kStranger, false, 0, "1e 2e 3e 4- 5- 6e 7e 8e 9- 10- 11- 12- 13e "},
        {"offline apprentice", 11, kStranger, true, 0, "1e 2- 3- 4- 5- 6- 7d 8- 9- 10- 11e 12- 13d "},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Set before OpenFriend because the items are worked out when the frame opens. The "team
        // member" row differs from "online friend" only by subState 2, which hides Menu3.
        tb.Sim().State().subState = c.subState;
        OpenFriend(c.kind, c.target, c.offline);
        EXPECT_EQ(Items("FriendMenuFrame", 13), c.items);
        // Hidden after each row so the next OpenFriend shows the frame afresh rather than keeping
        // the old items.
        tb.Wnd().HideFrameByName(L"FriendMenuFrame");
    }
    // The guild invitation: the hero leads (or helps lead) a guild the person is not in.
    tb.Sim().State().subState = 0;
    // A guild record for the hero with the stranger in no guild makes Menu12 visible. Giving the
    // stranger any record, even an empty one as below, hides it again.
    quenby::MenuWorld().guildMembers[tb.Sim().Hero().objectId] = STRU_MENU_GUILD_MEMBER{true, false, true, 5};
    OpenFriend(6, kStranger, false);
    EXPECT_TRUE(Visible("FriendMenuFrame/Menu12"));
    // A default-built record is enough: only its presence under kStranger decides the case.
    quenby::MenuWorld().guildMembers[kStranger] = STRU_MENU_GUILD_MEMBER{};
    OpenFriend(6, kStranger, false);
    EXPECT_FALSE(Visible("FriendMenuFrame/Menu12"));
}

TEST_F(SocialMenusTest, FriendMenuItemsLeadToTheirRequestsAndWindows) {
    auto& menuWorld = quenby::MenuWorld();
    // Puts the stranger in view at level 30, so the visit and the team invitation treat him as
    // near and old enough.
    menuWorld.players[kStranger] = Near(kStranger, L"路人甲", 30);
    struct Case {
        const char* name;
        int32_t kind;
        uint32_t target;
        const char* item;
        std::vector<std::string> requests;
        std::wstring hint;
        const wchar_t* window;
    };
    // Each row lists requests that must appear, an optional hint, and a window that must be shown
    // or at least created.
    const std::vector<Case> kCases = {
        {"talk to a stranger adds a contact", 6, kStranger, "Menu1",
         {"IFriendMgr::AddContact(502,路人甲,1,2,2)", "ITalkWndMgr::OpenTalk(502,1)"}, L"", nullptr},
        {"talk to a friend", 5, kFriend, "Menu1", {"ITalkWndMgr::OpenTalk(501,1)"}, L"", nullptr},
        {"visit a near player", 6, kStranger, "Menu2", {"IHome::VisitHome(502)"}, L"", nullptr},
        {"team outside a team invites", 6, kStranger, "Menu3", {}, L"", nullptr},
        {"team with a far friend asks the server", 5, kFriend, "Menu3", {"IRequestSender::TeamInviteById(501)"}, L"", nullptr},
        {"view", 6, kStranger, "Menu7", {"IHero::SetSeeInfo(1)", "RequestPlayerInfo(502)"}, L"", L"SeeInfoFrame"},
        {"ask for friendship", 6, kStranger, "Menu8", {"IFriendMgr::RequestAddFriend(502,0)"}, L"", nullptr},
        {"add to the blacklist by name", 3, 0, "Menu10", {}, L"", L"AddBlackFrame"},
        {"pack shop", 6, kStranger, "Menu13", {}, L"", L"BloodBagFrame"},
        {"gift letter", 5, kFriend, "Menu14", {}, L"", L"GiftLetterFrame"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        OpenFriend(c.kind, c.target, false);
        // Drops the requests and hints left by opening, so the checks below see only what the
        // click caused.
        Take();
        ClearHints();
        // ASSERT stops the whole test if an item window is missing, since nothing after the click
        // would mean anything.
        ASSERT_TRUE(tb.Click(std::string("FriendMenuFrame/") + c.item));
        const std::vector<std::string> got = Take();
        // Checks inclusion, not equality, so extra requests pass. A row with an empty list, such
        // as the team invitation to a near stranger, checks no requests at all.
        for (const std::string& want : c.requests)
            EXPECT_NE(std::find(got.begin(), got.end(), want), got.end()) << want;
        if (!c.hint.empty()) {
            EXPECT_EQ(LastHint(), c.hint);
        }
        if (c.window) {
            // Either shown or merely created passes, since some items only create their window.
            EXPECT_TRUE(tb.Shown(c.window) || tb.Wnd().GetDlg(c.window, false));
            // Hidden so the next row that opens the same window starts from a hidden one.
            tb.Wnd().HideFrameByName(c.window);
        }
        tb.Wnd().HideFrameByName(L"FriendMenuFrame");
    }
    // These windows keep the targets the rows gave them. The view row left the stranger's id, the
    // pack shop row the stranger, and the gift letter row the friend's id and name, with -1 for
    // the third id.
    auto* see = Menu<KZ::CSeeInfoFrame>(L"SeeInfoFrame");
    EXPECT_EQ(see->m_dwViewedId, kStranger);
    EXPECT_EQ(static_cast<uint32_t>(Menu<KZ::CBloodBagFrame>(L"BloodBagFrame")->GetTarget()), kStranger);
    auto* letter = Menu<KZ::CGiftLetterFrame>(L"GiftLetterFrame");
    EXPECT_EQ(letter->m_nReceiverId, static_cast<int32_t>(kFriend));
    EXPECT_EQ(letter->m_strReceiverName, L"阿明");
    EXPECT_EQ(letter->m_nThirdId, -1);

    // The online switch names what its next click does: the friend window starts showing all, so
    // the first click hides the offline friends; twice returns.
    auto* friends = Menu<KZ::CFriendFrame>(L"FriendFrame");
    // Precondition for the toggle below: the caption is read against the friend window's current
    // show-all state.
    ASSERT_TRUE(friends->IsShowAll());
    OpenFriend(5, kFriend, false);
    // The caption is checked right after opening to prove it reflects show-all before any click.
    EXPECT_EQ(Caption("FriendMenuFrame/Menu11"), "只显示在线好友");
    tb.Click("FriendMenuFrame/Menu11");
    EXPECT_FALSE(friends->IsShowAll());
    // Checked without reopening, so the caption follows the click at once.
    EXPECT_EQ(Caption("FriendMenuFrame/Menu11"), "显示全部好友");
    // Reopened before the second click, which turns show-all back on and restores the first
    // caption.
    OpenFriend(5, kFriend, false);
    tb.Click("FriendMenuFrame/Menu11");
    EXPECT_TRUE(friends->IsShowAll());
    EXPECT_EQ(Caption("FriendMenuFrame/Menu11"), "只显示在线好友");
}

TEST_F(SocialMenusTest, FriendVisitRefusalsAndTheAnswerThatDecidesAPendingVisit) {
    struct Refusal {
        const char* name;
        std::function<void()> arrange;
        std::wstring hint;
    };
    // Each lambda sets up one cause of refusal, and the expected hint is that cause's text id as
    // registered in MenuTest::SetUp.
    const std::vector<Refusal> kRefusals = {
        {"the area forbids visits", [] { quenby::World().cellFlags.insert(0x4000); }, L"9056"},
        {"hero below level 10", [this] { tb.Sim().Hero().level = 9; }, L"1231"},
        {"state forbids it", [] { quenby::MenuWorld().actionAllowed = false; }, L"1079"},
        {"guild battle", [] { quenby::MenuWorld().inGuildBattle = true; }, L"21054"},
        {"person below level 10", [] { quenby::MenuWorld().players[kFriend] = Near(kFriend, L"阿明", 9); }, L"1230"},
    };
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        // Only one cause is set per row, because the knobs are restored after the checks below.
        r.arrange();
        OpenFriend(5, kFriend, false);
        Take();
        tb.Click("FriendMenuFrame/Menu2");
        EXPECT_EQ(LastHint(), r.hint);
        // A refusal must stop before the visit request, not merely show a hint beside it.
        EXPECT_FALSE(Requested("IHome::VisitHome(501)"));
        // All five knobs are put back, including the players map, so the next row sees only its
        // own cause.
        quenby::World().cellFlags.clear();
        tb.Sim().Hero().level = 30;
        quenby::MenuWorld().actionAllowed = true;
        quenby::MenuWorld().inGuildBattle = false;
        quenby::MenuWorld().players.clear();
    }

    // The friend is far: his information is asked, and only his information decides the visit.
    auto* menu = OpenFriend(5, kFriend, false);
    Take();
    tb.Click("FriendMenuFrame/Menu2");
    EXPECT_TRUE(Requested("RequestPlayerInfo(501)"));
    EXPECT_TRUE(menu->IsVisitPending());
    // Layout as used here: the person's id in the first four bytes and the level at
    // kPlayerInfoLevelOffset, with everything else zero.
    std::vector<uint8_t> info(KZ::kPlayerInfoSize, 0);
    const uint32_t other = 777;
    // An answer for id 777 must not settle the pending visit, because the menu waits for its own
    // target's id.
    std::memcpy(info.data(), &other, 4);
    info[KZ::kPlayerInfoLevelOffset] = 40;
    // The same message reaches the see-info window. The menu only acts when the id in the data
    // matches.
    tb.Publish(0x200446, 0, reinterpret_cast<uintptr_t>(info.data()));  // meant for the see-info window
    EXPECT_TRUE(menu->IsVisitPending());
    EXPECT_FALSE(Requested("IHome::VisitHome(501)"));
    // Same buffer, now with kFriend's id and level 40 (10 or more), which settles the visit and
    // sends it.
    std::memcpy(info.data(), &kFriend, 4);
    tb.Publish(0x200446, 0, reinterpret_cast<uintptr_t>(info.data()));
    EXPECT_FALSE(menu->IsVisitPending());
    EXPECT_TRUE(Requested("IHome::VisitHome(501)"));
    // A low-level answer refuses with 1230.
    Take();
    // A second pending visit, opened the same way, to check the level rule on the answer path.
    OpenFriend(5, kFriend, false);
    tb.Click("FriendMenuFrame/Menu2");
    // Level 8 is below 10, so the answer refuses with 1230 just as the in-view check does.
    info[KZ::kPlayerInfoLevelOffset] = 8;
    tb.Publish(0x200446, 0, reinterpret_cast<uintptr_t>(info.data()));
    EXPECT_EQ(LastHint(), L"1230");
    EXPECT_FALSE(Requested("IHome::VisitHome(501)"));
}

TEST_F(SocialMenusTest, PlayerMenuItemsByStateAndTeamStanding) {
    auto& menuWorld = quenby::MenuWorld();
    menuWorld.players[kStranger] = Near(kStranger, L"路人甲", 30);
    struct Case {
        const char* name;
        int32_t state, subState;
        uint32_t heroFlags;
        bool team;            // the hero's team exists
        int members;          // its size
        uint32_t targetFlags;
        const char* items;    // Menu1..Menu10
        const char* menu7;    // caption
    };
    const Case kCases[] = {
        {"walking, no team", 0, 0, 0, false, 0, 0, "1e 2e 3e 4e 5e 6e 7e 8e 9e 10e ", "组队邀请"},
        {"no team, target in a team", 0, 0, 0, false, 0, 0x08, "1e 2e 3e 4e 5e 6e 7e 8e 9e 10e ", "组队申请"},
        {"leader of a full team", 0, 1, 0, true, 5, 0, "1e 2e 3e 4e 5e 6e 7d 8e 9e 10e ", "组队邀请"},
        {"leader with room", 0, 1, 0, true, 3, 0, "1e 2e 3e 4e 5e 6e 7e 8e 9e 10e ", "组队邀请"},
        {"a team member keeps the caption", 0, 2, 0, true, 3, 0, "1e 2e 3e 4e 5e 6e 7d 8e 9e 10e ", "组队邀请"},
        {"game state 10", 10, 0, 0, false, 0, 0, "1- 2e 3e 4- 5e 6- 7- 8- 9- 10- ", "组队邀请"},
        {"hero flag 0x1000", 0, 0, 0x1000, false, 0, 0, "1e 2e 3e 4- 5e 6e 7e 8- 9- 10- ", "组队邀请"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        tb.Sim().State().state = c.state;
        tb.Sim().State().subState = c.subState;
        quenby::World().stateFlags = c.heroFlags;
        std::vector<quenby::SimTeamMember> members;
        // Member ids start at 900 so they never clash with kFriend or kStranger. When team is
        // false the loop adds none, whatever members says.
        for (int i = 0; c.team && i < c.members; ++i)
            members.push_back({static_cast<uint32_t>(900 + i), L"队员"});
        // Replaces the whole team for each row, so a full team of 5 never carries into the next
        // row.
        quenby::SetTeamMembers(members);
        // Set before OpenPlayer because RefreshItems reads it. 0x08 is the row that flips Menu7's
        // caption.
        menuWorld.players[kStranger].stateFlags = c.targetFlags;
        OpenPlayer(kStranger);
        EXPECT_EQ(Items("PlayerMenuFrame", 10), c.items);
        EXPECT_EQ(Caption("PlayerMenuFrame/Menu7"), c.menu7);
        tb.Wnd().HideFrameByName(L"PlayerMenuFrame");
    }
    // Checked after the loop, with the frame hidden, because the header text stays from the last
    // OpenPlayer.
    EXPECT_EQ(Caption("PlayerMenuFrame/Text0"), "路人甲") << "the header names the player";
}

TEST_F(SocialMenusTest, PlayerMenuActionsChecksAndResults) {
    auto& menuWorld = quenby::MenuWorld();
    STRU_MENU_PLAYER target = Near(kStranger, L"路人甲", 21);
    target.x = 512;  // half the 1024 screen from the hero at 0
    menuWorld.players[kStranger] = target;
    // Flags 1 and 2 are the ones the row names call "flag 1" and "flag 2". The Menu8 row erases 1
    // to get its refusal.
    quenby::World().cellFlags = {1, 2};
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* item;
        std::string request;  // "" none
        std::wstring hint;
    };
    // Each row has an arrange step, the item to click, one expected request or "" for none, and an
    // optional hint. The PK rows need pkSwitch and secondPkFlag set before distance is even
    // checked.
    const std::vector<Case> kCases = {
        {"follow", [] {}, "Menu1", "IHero::SetFollowTarget(502)", L""},
        {"trade", [] {}, "Menu4", "ITradeMgr::RequestTrade(502)", L""},
        {"trade in a guild battle where flag 2 holds", [] { quenby::MenuWorld().inGuildBattle = true; }, "Menu4", "", L"21102"},
        {"add friend", [] {}, "Menu5", "IFriendMgr::RequestAddFriend(502,0)", L""},
        {"talk to a blacklisted player", [] { quenby::MenuWorld().blacklist[kStranger] = Entry(kStranger, L"x"); }, "Menu3", "", L"3030"},
        {"visit", [] {}, "Menu6", "IHome::VisitHome(502)", L""},
        {"PK without a switch", [] {}, "Menu9", "", L"9098"},
        {"PK on level 20", [] { quenby::MenuWorld().pkSwitch = 1; quenby::MenuWorld().players[kStranger].level = 20; }, "Menu9", "", L"9090"},
        {"PK on a player without a switch", [] { quenby::MenuWorld().pkSwitch = 1; }, "Menu9", "", L"9104"},
        {"PK before the allowed time", [] { quenby::MenuWorld().pkSwitch = 1; quenby::MenuWorld().secondPkFlag = 1; quenby::MenuWorld().players[kStranger].pkAllowedFrom = 0x7FFFFFFF; }, "Menu9", "", L"9100"},
        {"PK half a screen away", [] { quenby::MenuWorld().pkSwitch = 1; quenby::MenuWorld().secondPkFlag = 1; }, "Menu9", "IHero::StartPk(502)", L""},
        {"PK one pixel further", [] { quenby::MenuWorld().pkSwitch = 1; quenby::MenuWorld().secondPkFlag = 1; quenby::MenuWorld().players[kStranger].x = 513; }, "Menu9", "", L"13012:路人甲"},
        {"Menu8 where flag 1 is missing", [] { quenby::World().cellFlags.erase(1); }, "Menu8", "", L"13003"},
        {"Menu8 while busy", [] { quenby::MenuWorld().busy = true; }, "Menu8", "", L"13016"},
        {"Menu10 in the right state", [] { quenby::MenuWorld().players[kStranger].stateFlags = 0x20; }, "Menu10", "IHero::PlayerAction10(502)", L""},
        {"guild invitation by a low rank asks the guild", [] { quenby::MenuWorld().guildId = 9; quenby::MenuWorld().guildMembers[10001] = STRU_MENU_GUILD_MEMBER{true, false, false, 3}; }, "Menu11", "IGuildMgr::RequestMembership(9,502)", L""},
        {"guild invitation by a high rank invites", [] { quenby::MenuWorld().guildId = 9; quenby::MenuWorld().guildMembers[10001] = STRU_MENU_GUILD_MEMBER{true, true, false, 6}; }, "Menu11", "IGuildMgr::InviteToGuild(502)", L""},
        {"guild invitation of a low-level player", [] { quenby::MenuWorld().players[kStranger].level = 9; }, "Menu11", "", L"9118"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The whole menu world and the cell flags are copied here and assigned back after the
        // click, so each arrange lambda affects only its own row.
        auto saved = menuWorld;
        auto savedFlags = quenby::World().cellFlags;
        c.arrange();
        OpenPlayer(kStranger);
        // Clears what opening produced, so "no request" below means the click sent nothing.
        Take();
        ClearHints();
        ASSERT_TRUE(tb.Click(std::string("PlayerMenuFrame/") + c.item));
        if (!c.request.empty()) {
            EXPECT_TRUE(Requested(c.request)) << c.request;
        } else {
            // gtest evaluates the streamed message only when the expectation fails, which here
            // means the list is non-empty. front() is therefore only read when there is an
            // element.
            EXPECT_TRUE(tb.Requests().empty()) << tb.Requests().front();
        }
        if (!c.hint.empty()) {
            EXPECT_EQ(LastHint(), c.hint);
        }
        menuWorld = saved;
        quenby::World().cellFlags = savedFlags;
        tb.Wnd().HideFrameByName(L"PlayerMenuFrame");
    }

    // Result codes: 0x300000CB with bit 31 set shows 9008; success nothing; others as a text.
    ClearHints();
    // The same code without bit 31 is a registered text of its own. The expectation is the mapped
    // 9008, not that number.
    tb.Publish(2099205, 0x300000CBu | 0x80000000u, 0);
    EXPECT_EQ(LastHint(), L"9008");
    ClearHints();
    tb.Publish(2099209, 0x80000000u, 0);
    EXPECT_TRUE(tb.Hints().empty());
    // 4321 is registered in kMenuTexts, so an unknown result shows as its own text "4321".
    tb.Publish(2099212, 4321, 0);
    EXPECT_EQ(LastHint(), L"4321");

    // The pet: a record not yet complete waits for its message, once.
    menuWorld.players[kStranger].shownPet = 66;
    auto* menu = OpenPlayer(kStranger);
    tb.Click("PlayerMenuFrame/Menu13");
    EXPECT_FALSE(tb.Shown(L"PetSeeFrame"));
    EXPECT_TRUE(menu->IsPetViewPending());
    // 65 is not the shown pet, so the pending view stays. The next message with 66 settles it and
    // opens PetSeeFrame on that pet.
    tb.Publish(2101188, 65, 0);
    EXPECT_TRUE(menu->IsPetViewPending());
    tb.Publish(2101188, 66, 0);
    EXPECT_FALSE(menu->IsPetViewPending());
    EXPECT_EQ(Menu<KZ::CPetSeeFrame>(L"PetSeeFrame")->GetPetId(), 66);

    // Menu13 to Menu15 act on any button; Menu1 to Menu12 on the left one only.
    OpenPlayer(kStranger);
    Take();
    // A right click on Menu5 (add friend) sends nothing. A right click on Menu15 still opens the
    // pack shop on the stranger.
    RightClickItem("PlayerMenuFrame/Menu5");
    EXPECT_TRUE(tb.Requests().empty());
    RightClickItem("PlayerMenuFrame/Menu15");
    EXPECT_EQ(static_cast<uint32_t>(Menu<KZ::CBloodBagFrame>(L"BloodBagFrame")->GetTarget()), kStranger);
}

TEST_F(SocialMenusTest, PlayerMenuBlacklistAsksFirst) {
    OpenPlayer(kFriend);
    tb.Click("PlayerMenuFrame/Menu12");
    // The box text "box"+id+":%s" is filled with the target's name, which here comes from the
    // friend entry.
    EXPECT_EQ(LastHint(), L"box3019:阿明");
    // The second argument is empty in the expected request, both before and after the answer.
    EXPECT_FALSE(Requested("IFriendMgr::AddToBlacklist(501,)"));
    Answer(true);
    EXPECT_TRUE(Requested("IFriendMgr::AddToBlacklist(501,)"));
}

TEST_F(SocialMenusTest, GuildMemberMenuItemsAndActions) {
    auto& menuWorld = quenby::MenuWorld();
    // The hero's own record sits under this id, and the leader and deputy flags in it decide the
    // rows.
    const uint32_t hero = tb.Sim().Hero().id;
    auto* menu = Menu<KZ::CGuildUserMenuFrame>(L"GuildUserMenuFrame");
    struct Case {
        const char* name;
        bool heroLeads;
        bool memberOnline;
        const char* items;  // Menu1..Menu6
        bool demise;
    };
    const Case kCases[] = {
        {"leader, online member", true, true, "1e 2e 3e 4e 5e 6e ", true},
        {"deputy, online member", false, true, "1e 2e 3e 4e 5e 6e ", false},
        {"offline member: only the blacklist stays usable", true, false, "1d 2d 3d 4e 5d 6d ", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Leader and deputy are exclusive here: heroLeads sets one and clears the other. Only the
        // leader row expects Demise visible.
        menuWorld.guildMembers[hero] = STRU_MENU_GUILD_MEMBER{true, c.heroLeads, !c.heroLeads, 5};
        menuWorld.guildMembers[kFriend] = STRU_MENU_GUILD_MEMBER{c.memberOnline, false, false, 1};
        // The third argument is the offline flag, so it is the negation of memberOnline.
        menu->SetTarget(static_cast<int32_t>(kFriend), L"阿明", !c.memberOnline);
        menu->PlaceAt(100, 100, false);
        menu->Show();
        EXPECT_EQ(Items("GuildUserMenuFrame", 6), c.items);
        EXPECT_EQ(Visible("GuildUserMenuFrame/Demise"), c.demise);
        tb.Wnd().HideFrameByName(L"GuildUserMenuFrame");
    }
    // Actions on an online member.
    menuWorld.guildMembers[kFriend].online = true;
    menu->SetTarget(static_cast<int32_t>(kFriend), L"阿明", false);
    menu->Show();
    Take();
    tb.Click("GuildUserMenuFrame/Menu2");
    EXPECT_TRUE(Requested("IHome::VisitHome(501)")) << "no level check, no need to be near";
    menu->Show();
    tb.Click("GuildUserMenuFrame/Menu1");
    EXPECT_TRUE(Requested("ITalkWndMgr::OpenTalk(501,1)"));
    // Blacklisting a member not in any list names him by his id.
    menuWorld.friends.clear();
    menu->Show();
    tb.Click("GuildUserMenuFrame/Menu4");
    EXPECT_EQ(LastHint(), L"box3019:501");
    Answer(true);
    EXPECT_TRUE(Requested("IFriendMgr::AddToBlacklist(501,)"));
    // Handing the leadership over asks first; cancel keeps it.
    menu->Show();
    tb.Click("GuildUserMenuFrame/Demise");
    EXPECT_EQ(LastHint(), L"box21071:阿明");
    // Cancel must send nothing. A second Demise click confirmed with true then sends Abdicate.
    Answer(false);
    EXPECT_FALSE(Requested("IGuildMgr::Abdicate(501)"));
    menu->Show();
    tb.Click("GuildUserMenuFrame/Demise");
    Answer(true);
    EXPECT_TRUE(Requested("IGuildMgr::Abdicate(501)"));
}

TEST_F(SocialMenusTest, TeamMemberMenuOpensForOthersAndAsksBeforeExpelling) {
    auto& menuWorld = quenby::MenuWorld();
    const uint32_t hero = tb.Sim().Hero().id;
    // The menu opens over the hero's team where the team windows read it.
    quenby::SetTeamMembers({{hero, L"Hero"}, {kFriend, L"好友"}, {kStranger, L"路人甲"}});
    menuWorld.players[kStranger] = Near(kStranger, L"路人甲", 30);
    // subState 1 is set for every row, while the leader comes from TeamWorld per row.
    tb.Sim().State().subState = 1;
    struct Case {
        const char* name;
        uint32_t leader;
        int32_t index;
        bool shown;
        const char* items;  // Menu1..Menu7
    };
    const Case kCases[] = {
        {"the hero's own portrait", hero, 0, false, ""},
        {"leader on a friend", hero, 1, true, "1e 2d 3e 4e 5e 6e 7e "},
        {"member on a stranger", kFriend, 2, true, "1e 2e 3e 4e 5e 6d 7d "},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::TeamWorld().leaderId = c.leader;
        // Opening on the hero's own index shows nothing. For the others the frame lands at x 710
        // for the 700 passed.
        KZ::CTeamMenuFrame::OpenForMember(c.index, 700, 480);
        EXPECT_EQ(tb.Shown(L"TeamMenuFrame"), c.shown);
        if (c.shown) {
            EXPECT_EQ(Items("TeamMenuFrame", 7), c.items);
            EXPECT_FLOAT_EQ(tb.Wnd().GetDlg(L"TeamMenuFrame", false)->GetRootWindow()->getPosition().d_x.d_offset, 710.f);
        }
    }
    // Items other than the visit keep the menu up; losing focus does not hide it.
    quenby::TeamWorld().leaderId = hero;
    // Opened with the hero as leader on the stranger, so expel and hand-over are enabled.
    KZ::CTeamMenuFrame::OpenForMember(2, 700, 480);
    Take();
    tb.Click("TeamMenuFrame/Menu2");
    EXPECT_TRUE(Requested("IFriendMgr::RequestAddFriend(502,0)"));
    tb.Click("TeamMenuFrame/Menu3");
    EXPECT_TRUE(Requested("IFriendMgr::AddContact(502,路人甲,0,2,6)"));
    EXPECT_TRUE(tb.Shown(L"TeamMenuFrame"));
    // Showing another frame moves focus away, and the team menu must stay up.
    tb.Wnd().ShowFrame(L"TestFrameA", true, true);
    EXPECT_TRUE(tb.Shown(L"TeamMenuFrame"));
    // Expel and hand-over ask first.
    tb.Click("TeamMenuFrame/Menu6");
    EXPECT_EQ(LastHint(), L"box3043:路人甲");
    EXPECT_FALSE(Requested("ITeamMgr::KickMember(502)"));
    Answer(true);
    // Confirm sends the kick. The hand-over below is cancelled and sends nothing.
    EXPECT_TRUE(Requested("ITeamMgr::KickMember(502)"));
    tb.Click("TeamMenuFrame/Menu7");
    EXPECT_EQ(LastHint(), L"box3044:路人甲");
    Answer(false);
    EXPECT_FALSE(Requested("ITeamMgr::TransferLeader(502)"));
    // The visit hides the menu.
    tb.Click("TeamMenuFrame/Menu5");
    EXPECT_TRUE(Requested("IHome::VisitHome(502)"));
    EXPECT_FALSE(tb.Shown(L"TeamMenuFrame"));
}

}  // namespace
