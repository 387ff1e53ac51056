// The friend list: contacts to tree rows, the friend service's messages to their notices, the row
// pool, the buttons, and the list without its services.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Mgr/GuiMgr.h"
#include "Testbed.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/chat/ChatMsgDlg.h"
#include "frames/chat/FriendBlebFrame.h"
#include "wendrel/RichEdit.h"
#include "frames/common/FriendMenuFrame.h"
#include "frames/login/SettingFrame.h"
#include "frames/social/FriendFrame.h"
#include "Mgr/MsgIds.h"
#include "quenby/Account.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimSocial.h"
#include "quenby/SimTeam.h"
#include "quenby/SimWorld.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace {

// Builds a contact record from its fields: the name's characters are copied into the fixed name
// array. The tests treat online state 2 as online and states 0 and 1 as offline. The default level
// of 20 is above the level 10 the visit button needs.
STRU_FRIEND_ENTRY Contact(int32_t id, const std::wstring& name, uint8_t online, int32_t headPic = 0, int32_t amity = 0,
                          uint8_t level = 20) {
    STRU_FRIEND_ENTRY entry;
    entry.playerId = id;
    std::copy(name.begin(), name.end(), entry.name);
    entry.online = online;
    entry.headPicId = headPic;
    entry.amity = amity;
    entry.level = level;
    return entry;
}

// Fixture shared by every test. SetUp resets the shared menu and world state that each test fills.
// Frame() opens the list. Rows, LastHint and Requested turn what the testbed recorded into strings
// the cases can compare against.
class FriendFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The menu world outlives each test, so its three contact lists are emptied here.
        // Otherwise one test's contacts would appear as rows in the next.
        quenby::MenuWorld().friends.clear();
        quenby::MenuWorld().blacklist.clear();
        quenby::MenuWorld().tempContacts.clear();
        // Each hint id gets the template "<id>:%s", so a shown hint reads as its id followed by
        // the substituted argument, for example 3017 with the name 甲 shows "3017:甲". A hint whose
        // text is not filled keeps "%s", as in "3009:%s". 0x30000001 is 805306369 in decimal,
        // which is why refused results show "805306369:%s".
        for (uint32_t id : {3003u, 3009u, 3017u, 3020u, 3021u, 3027u, 9056u, 1231u, 1230u, 1079u, 21054u, 0x30000001u})
            tb.Sim().SetHintText(id, std::to_wstring(id) + L":%s");
        // Level 30 clears the hero's level-10 limit on the visit button until a test lowers it.
        tb.Sim().Hero().level = 30;
        quenby::World().cellFlags.clear();
        // Clears the recorded requests, so each test sees only the requests its own steps make.
        tb.Sim().ClearRequests();
    }
    // Shows the friend frame, then fetches its dialog. The dynamic_cast yields null if the dialog
    // is not a CFriendFrame.
    KZ::CFriendFrame* Frame() {
        tb.Wnd().ShowFrame(L"FriendFrame", true, true);
        return dynamic_cast<KZ::CFriendFrame*>(tb.Wnd().GetDlg(L"FriendFrame", true));
    }
    // The rows of a group as "name" (visible) or "(name)" (hidden), in order.
    static std::string Rows(const KZ::CFriendFrame* frame, KZ::CFriendFrame::Group group) {
        // Every row, hidden ones included, adds its text and one trailing space. An empty group
        // therefore gives "", and one visible row "x" gives "x ".
        std::string out;
        for (const KZ::CFriendRow* row : frame->GetGroup(group).rows) {
            const std::string text = row->getText().c_str();
            out += (row->m_bVisible ? text : "(" + text + ")") + " ";
        }
        return out;
    }
    // Returns the newest recorded hint, or an empty string when none was shown, so comparing it
    // against a case never reads past an empty vector.
    std::wstring LastHint() {
        const std::vector<std::wstring> hints = tb.Hints();
        return hints.empty() ? std::wstring() : hints.back();
    }
    // Only an exact match of a recorded request string counts; a request with other arguments is
    // not a match.
    bool Requested(const std::string& op) {
        for (const std::string& r : tb.Requests())
            if (r == op)
                return true;
        return false;
    }
    CTestbed tb;
};

// Checks how the friend group is ordered and filtered, and how rows get their colours and amity
// images. It also checks that the strangers, blacklist and messenger groups fill, and that
// repeated rebuilds reuse pooled rows.
TEST_F(FriendFrameTest, ContactListsBecomeRowsInTheirGroups) {
    struct Case {
        const char* name;
        std::vector<STRU_FRIEND_ENTRY> friends;
        std::function<void(KZ::CFriendFrame*)> after;  // runs after the rebuild
        bool showAll;
        const char* rows;
    } cases[] = {
        {"no friends: the customer-service row alone", {}, nullptr, true, "我的客服专员 "},
        {"online first, each part by ascending id",
         {Contact(30, L"丙", 1), Contact(20, L"乙", 2), Contact(10, L"甲", 0), Contact(40, L"丁", 2)},
         nullptr, true, "我的客服专员 乙 丁 甲 丙 "},
        {"online only: a rebuild hides every state but 2",
         {Contact(30, L"丙", 1), Contact(20, L"乙", 2), Contact(10, L"甲", 0)}, nullptr, false,
         "我的客服专员 乙 (甲) (丙) "},
        {"the menu's switch hides the same rows as the rebuild",
         {Contact(30, L"丙", 1), Contact(20, L"乙", 2), Contact(10, L"甲", 0)},
         [](KZ::CFriendFrame* f) { f->SetOnlineOnly(false); }, true, "我的客服专员 乙 (甲) (丙) "},
        {"a head picture that cannot be made leaves the later friends in place",
         {Contact(10, L"甲", 2, 7), Contact(20, L"乙", 2, 8), Contact(30, L"丙", 2)}, nullptr, true,
         "我的客服专员 甲 乙 丙 "},
    };
    // Neither file can be loaded, so head pictures 7 and 8 fail to build. The last case expects
    // the rows after them to be made anyway.
    quenby::MenuWorld().headPictures[7].file = L"\\missing/head7.png";
    quenby::MenuWorld().headPictures[8].file = L"missing/head8.png";
    KZ::CFriendFrame* frame = Frame();
    // One frame serves every case. Each case replaces the friend map and rebuilds, so rows left
    // over from the previous case must be reused or hidden, not duplicated.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quenby::MenuWorld().friends.clear();
        for (const STRU_FRIEND_ENTRY& e : c.friends)
            quenby::MenuWorld().friends[static_cast<uint32_t>(e.playerId)] = e;
        // Sets the switch before the rebuild. A false value keeps the rows of offline friends but
        // hides them: in the third case, state 2 (乙) stays visible while 甲 (state 0) and 丙 (state
        // 1) become hidden.
        frame->SetOnlineOnly(c.showAll);
        // Publishing 0x20080D rebuilds the groups from the menu world. Every test that checks rows
        // publishes it after changing the contacts.
        tb.Publish(0x20080D);
        if (c.after)
            c.after(frame);
        // Order traced for the second case: the customer-service row, then state-2 friends by id
        // (乙 20, 丁 40), then the rest by id (甲 10 with state 0, 丙 30 with state 1).
        EXPECT_EQ(Rows(frame, KZ::CFriendFrame::kFriends), c.rows);
        // The toolkit's group lists the visible rows only.
        size_t visible = 0;
        for (const KZ::CFriendRow* row : frame->GetGroup(KZ::CFriendFrame::kFriends).rows)
            visible += row->m_bVisible ? 1 : 0;
        // The pool keeps hidden rows in the group's list, but the toolkit header holds only the
        // visible ones. The two counts differ by exactly the hidden rows.
        EXPECT_EQ(frame->GetGroup(KZ::CFriendFrame::kFriends).header->getItemCount(), visible);
    }

    // Colours, amity and the other groups.
    quenby::MenuWorld().friends.clear();
    // Amity 0 maps to degree 0, which is raised to 1. Amity 1200 maps to degree 12, which is
    // lowered to the maximum of 9.
    quenby::MenuWorld().friends[10] = Contact(10, L"甲", 2, 0, 0);
    quenby::MenuWorld().friends[20] = Contact(20, L"乙", 0, 0, 1200);
    quenby::MenuWorld().blacklist[50] = Contact(50, L"坏人", 2);
    quenby::MenuWorld().tempContacts[60] = Contact(60, L"路人", 2);
    // The messenger group is filled only while hasMessenger is set; the messenger contact is then
    // its row.
    quenby::MenuWorld().hasMessenger = true;
    quenby::MenuWorld().messenger = Contact(70, L"飞信", 2);
    frame->SetOnlineOnly(true);
    tb.Publish(0x20080D);
    // The strangers and blacklist groups are checked after 0x200B0A has been published as well as
    // the rebuild.
    tb.Publish(0x200B0A);
    const auto& rows = frame->GetGroup(KZ::CFriendFrame::kFriends).rows;
    ASSERT_EQ(rows.size(), 3u);
    // Row 0 is the customer-service row, with id 100. 甲 (online) and 乙 (offline) follow it in that
    // order.
    EXPECT_EQ(rows[0]->getID(), 100u);
    EXPECT_EQ(rows[1]->m_strStateImage, L"Amitydegree1") << "degree 0 is raised to 1";
    EXPECT_EQ(rows[2]->m_strStateImage, L"Amitydegree9") << "degree 12 is lowered to 9";
    EXPECT_EQ(rows[1]->m_dwColour, KZ::CFriendFrame::kColourOnline);
    EXPECT_EQ(rows[2]->m_dwColour, KZ::CFriendFrame::kColourOffline);
    EXPECT_TRUE(rows[2]->m_bOffline);
    EXPECT_EQ(Rows(frame, KZ::CFriendFrame::kBlacklist), "坏人 ");
    // A blacklisted player is drawn in the offline colour even though his state is 2.
    EXPECT_EQ(frame->GetGroup(KZ::CFriendFrame::kBlacklist).rows[0]->m_dwColour, KZ::CFriendFrame::kColourOffline);
    EXPECT_EQ(Rows(frame, KZ::CFriendFrame::kStrangers), "路人 ");
    EXPECT_EQ(Rows(frame, KZ::CFriendFrame::kMessenger), "飞信 ");

    // A steady list makes no new rows.
    const size_t pool = frame->PoolSize();
    for (int i = 0; i < 3; ++i) {
        tb.Publish(0x20080D);
        tb.Publish(0x200B0A);
    }
    EXPECT_EQ(frame->PoolSize(), pool);
}

// The friend service's messages: what each shows and what it does to the rows. A refused stranger
// removal shows its result code through the interface manager, not through the list.
// The hero's card shows his head picture from the head-picture table, whatever picture he uploaded.
TEST_F(FriendFrameTest, TheHeroCardTakesTheHeadPictureTable) {
    // Picture 7's file starts with a backslash, yet the expected image name only needs to contain
    // "pic/face/01.png". The 24 by 24 area is the part of the file the card shows.
    quenby::MenuWorld().headPictures[7].file = L"\\pic/face/01.png";
    quenby::MenuWorld().headPictures[7].areaRight = 24;
    quenby::MenuWorld().headPictures[7].areaBottom = 24;
    quenby::MenuWorld().headPictures[8].file = L"missing/head8.png";
    struct Case {
        int32_t headPicId;
        bool shown;
    };
    // Picture 8's file cannot be loaded, and 99 is not in the table, so both leave the card empty.
    // Repeating 7 at the end proves an empty card recovers on the next show.
    for (const Case& c : {Case{7, true}, Case{8, false}, Case{99, false}, Case{7, true}}) {
        SCOPED_TRACE(c.headPicId);
        tb.Sim().Hero().headPicId = c.headPicId;
        // Hiding and reopening the frame makes the card read the hero's head picture again for
        // each case.
        tb.Wnd().HideFrameByName(L"FriendFrame");
        Frame();
        const std::wstring image = GetStaticImageName(tb.Window("FriendFrame/Head"));
        // On failure the message prints the image name, converted to the toolkit's string type.
        EXPECT_EQ(!image.empty(), c.shown) << std::string(ToGuiString(image).c_str());
        if (c.shown) {
            EXPECT_NE(image.find(L"pic/face/01.png"), std::wstring::npos);
        }
    }
    tb.Sim().Hero().headPicId = 0;
}

TEST_F(FriendFrameTest, MessagesBecomeTheirNotices) {
    // One 64-byte record is reused by every case's lparam. Its address stays the same while its
    // contents are rewritten.
    std::vector<uint8_t> record(64, 0);
    // Lays out a message record: the result at byte 0, the player id at byte 4, and the name from
    // byte 8 on, one character every 4 bytes. Each slot receives sizeof(wchar_t) bytes, and the
    // rest of the slot stays zero from the fill. The record's address is returned as the message
    // parameter.
    auto resultId = [&record](uint32_t result, int32_t id, const std::wstring& name = L"") {
        std::fill(record.begin(), record.end(), 0);
        std::memcpy(record.data(), &result, 4);
        std::memcpy(record.data() + 4, &id, 4);
        for (size_t i = 0; i < name.size(); ++i)
            std::memcpy(record.data() + 8 + 4 * i, &name[i], sizeof(wchar_t));
        return reinterpret_cast<uintptr_t>(record.data());
    };
    static const wchar_t kName[] = L"阿明";
    struct Case {
        const char* name;
        uint32_t id;
        // The parameters are built lazily, so each case's record is written just before it is
        // published. An earlier case cannot overwrite it.
        std::function<uintptr_t()> wparam, lparam;
        std::wstring hint;        // the last text shown ("" none)
        const char* friends;      // the friend group after the message (nullptr: not checked)
        const char* strangers;
        const char* blacklist;
        const char* request;      // a request the message leads to
    } cases[] = {
        {"a name notice", 0x200B0B, [] { return 0; }, [] { return reinterpret_cast<uintptr_t>(kName); }, L"3003:阿明",
         nullptr, nullptr, nullptr, nullptr},
        {"the list is full", 0x200B82, [] { return 0; }, [] { return 0; }, L"3009:%s", nullptr, nullptr, nullptr, nullptr},
        {"a stranger removed", 0x200B0E, [] { return 0; }, [&] { return resultId(0x80000000u, 60); }, L"", nullptr, "",
         nullptr, nullptr},
        {"a stranger not removed", 0x200B0E, [] { return 0; }, [&] { return resultId(0x30000001u, 60); },
         L"805306369:%s", nullptr, "路人 ", nullptr, nullptr},
        {"a friend removed", 0x200B0F, [] { return 0; }, [&] { return resultId(0x80000000u, 10); }, L"3017:甲",
         "我的客服专员 乙 ", nullptr, nullptr, nullptr},
        {"a friend with no row removed", 0x200B0F, [] { return 0; }, [&] { return resultId(0x80000000u, 99); },
         L"3017:", nullptr, nullptr, nullptr, nullptr},
        {"a friend not removed", 0x200B0F, [] { return 0; }, [&] { return resultId(0x30000001u, 10); },
         L"805306369:%s", nullptr, nullptr, nullptr, nullptr},
        {"blacklisted: out of friends and strangers, talk closed", 0x200B10, [] { return 0; },
         [&] { return resultId(0x80000000u, 20); }, L"", "我的客服专员 甲 ", nullptr, nullptr,
         "ITalkWndMgr::CloseTalk(20)"},
        {"blacklisting the master", 0x200B10, [] { return 0; }, [&] { return resultId(0xB00000CBu, 20); },
         L"3021:主人", nullptr, nullptr, nullptr, nullptr},
        {"blacklisting refused by name", 0x200B10, [] { return 0; },
         [&] { return resultId(0x30000D52u, 20, L"某人"); }, L"3020:某人", nullptr, nullptr, nullptr, nullptr},
        {"off the blacklist", 0x200B11, [] { return 0; }, [&] { return resultId(0x80000000u, 50); }, L"3027:坏人",
         nullptr, nullptr, "", nullptr},
        {"not off the blacklist: wparam's text", 0x200B11, [] { return 0x30000001u; },
         [&] { return resultId(0x30000002u, 50); }, L"805306369:%s", nullptr, nullptr, "坏人 ", nullptr},
        {"the mutual byte", 0xB0D, [] { return 0; },
         [&] { record[4] = 7; return reinterpret_cast<uintptr_t>(record.data()); }, L"", nullptr, nullptr, nullptr,
         nullptr},
    };
    // Before each case the three lists are reset and both list messages republished, so a removal
    // in one case does not carry over to the next. Clearing the requests after the rebuild keeps
    // only the ones the tested message makes.
    KZ::CFriendFrame* frame = Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0x80000000 is the result the cases treat as success. Any other result is shown through
        // the hint registered under that code, as the refused cases expect "805306369:%s".
        quenby::MenuWorld().friends = {{10, Contact(10, L"甲", 2)}, {20, Contact(20, L"乙", 2)}};
        quenby::MenuWorld().blacklist = {{50, Contact(50, L"坏人", 2)}};
        quenby::MenuWorld().tempContacts = {{60, Contact(60, L"路人", 2)}};
        tb.Publish(0x20080D);
        tb.Publish(0x200B0A);
        tb.Sim().ClearRequests();
        const size_t hintsBefore = tb.Hints().size();
        tb.Publish(c.id, c.wparam(), c.lparam());
        // An empty expected hint means the message must show no text at all, so the hint count,
        // not just the last hint, is compared.
        if (c.hint.empty()) {
            EXPECT_EQ(tb.Hints().size(), hintsBefore);
        } else {
            EXPECT_EQ(LastHint(), c.hint);
        }
        if (c.friends) {
            EXPECT_EQ(Rows(frame, KZ::CFriendFrame::kFriends), c.friends);
        }
        if (c.strangers) {
            EXPECT_EQ(Rows(frame, KZ::CFriendFrame::kStrangers), c.strangers);
        }
        if (c.blacklist) {
            EXPECT_EQ(Rows(frame, KZ::CFriendFrame::kBlacklist), c.blacklist);
        }
        // Only the presence of the request is checked; other requests may also have been made.
        if (c.request) {
            EXPECT_TRUE(Requested(c.request));
        }
    }
    // The last case's 0xB0D record put 7 in byte 4. The frame keeps that byte after the loop ends.
    EXPECT_EQ(frame->MutualByte(), 7);
}

// Covers the online and offline notices, the bubbles they leave, and the offline block on the team
// button, which a right click on an online friend clears.
TEST_F(FriendFrameTest, OnlineAndOfflineNoticesAndTheTeamButtonsBlock) {
    std::vector<std::wstring> bubbles;
    // The sink receives every notice text and checks its colour, which must be the fixed notice
    // colour 0xFFFFC166 for both online and offline.
    KZ::CFriendFrame::SetNoticeSink([&bubbles](uint32_t, const std::wstring& text, uint32_t colour) {
        EXPECT_EQ(colour, 0xFFFFC166u);
        bubbles.push_back(text);
    });
    quenby::MenuWorld().friends = {{10, Contact(10, L"甲", 2)}};
    KZ::CFriendFrame* frame = Frame();
    tb.Publish(0x20080D);

    // Online: the name from byte 6.
    uint8_t record[40] = {};
    const int32_t id = 10;
    std::memcpy(record, &id, 4);
    const wchar_t name[] = L"甲";
    std::memcpy(record + 6, name, sizeof(wchar_t));
    tb.Publish(0x200B12, 0, reinterpret_cast<uintptr_t>(record));
    // Offline: the player id itself; the team button then refuses until a right click on an online friend.
    quenby::MenuWorld().friends[10].online = 0;
    // The offline message carries the player id directly in lparam rather than pointing to a
    // record. The friend's state is set to 0 first, to match the notice.
    tb.Publish(0x200B13, 0, 10);
    EXPECT_TRUE(frame->IsOfflineBlocked());
    auto* menu = dynamic_cast<KZ::CFriendMenuFrame*>(tb.Wnd().GetDlg(L"FriendMenuFrame", true));
    EXPECT_TRUE(menu->m_bOffline);
    // Id 77 has no row, so no notice is added and the bubble count stays at two.
    tb.Publish(0x200B13, 0, 77);  // no row: no notice, still a rebuild
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0], L"甲上线了");
    EXPECT_EQ(bubbles[1], L"甲下线了");
    KZ::CFriendFrame::SetNoticeSink(nullptr);
    // Both stand as notice bubbles keyed by the hero, newest last, in the private-message column.
    const auto shown = CGuiMgr::GetInstance()->GetFriendBlebMgr()->GetBlebs(tb.Sim().Hero().id, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->GetContent()->StreamOut(), L"甲上线了");
    EXPECT_EQ(shown[1]->GetContent()->StreamOut(), L"甲下线了");
    EXPECT_TRUE(CGuiMgr::GetInstance()->GetFriendBlebMgr()->GetBlebs(tb.Sim().Hero().id, 1).empty());

    tb.Sim().ClearRequests();
    // The click is handled, yet the offline block keeps the team button from sending any request.
    EXPECT_TRUE(tb.Click("FriendFrame/TeamButton"));
    EXPECT_TRUE(tb.Requests().empty());
    quenby::MenuWorld().friends[10].online = 2;
    tb.Publish(0x20080D);
    // The right click on 甲, now online again, clears the block and gives the menu friend context 5
    // with target 10.
    frame->OpenMenuFor(frame->GetGroup(KZ::CFriendFrame::kFriends).rows[1], 100, 100);
    EXPECT_FALSE(frame->IsOfflineBlocked());
    EXPECT_EQ(menu->m_nKind, 5);
    EXPECT_EQ(menu->m_nTargetId, 10);
}

// Checks the context each right-click target gives the shared menu: target id, kind number and
// offline flag.
TEST_F(FriendFrameTest, RightClicksGiveTheMenuItsContext) {
    quenby::MenuWorld().friends = {{10, Contact(10, L"甲", 0)}};
    quenby::MenuWorld().blacklist = {{50, Contact(50, L"坏人", 2)}};
    quenby::MenuWorld().tempContacts = {{60, Contact(60, L"路人", 2)}};
    KZ::CFriendFrame* frame = Frame();
    tb.Publish(0x20080D);
    tb.Publish(0x200B0A);
    auto* menu = dynamic_cast<KZ::CFriendMenuFrame*>(tb.Wnd().GetDlg(L"FriendMenuFrame", true));
    using G = KZ::CFriendFrame;
    struct Case {
        const char* name;
        CEGUI::TreeItem* item;
        int32_t target, kind;
        bool offline;
    } cases[] = {
        {"empty space", nullptr, 0, 0, false},
        {"the friends' header", frame->GetGroup(G::kFriends).header, 0, 1, false},
        {"the strangers' header", frame->GetGroup(G::kStrangers).header, 0, 2, false},
        {"the blacklist's header", frame->GetGroup(G::kBlacklist).header, 0, 3, false},
        {"an offline friend", frame->GetGroup(G::kFriends).rows[1], 10, 5, true},
        {"a blacklisted player", frame->GetGroup(G::kBlacklist).rows[0], 50, 7, false},
        {"a stranger", frame->GetGroup(G::kStrangers).rows[0], 60, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->OpenMenuFor(c.item, 50, 50);
        EXPECT_EQ(menu->m_nTargetId, c.target);
        EXPECT_EQ(menu->m_nKind, c.kind);
        EXPECT_EQ(menu->m_bOffline, c.offline);
        EXPECT_EQ(tb.Shown(L"FriendMenuFrame"), c.item != nullptr);
        // Hiding the menu after each case means the next Shown check reflects only that case's
        // click.
        tb.Wnd().HideFrameByName(L"FriendMenuFrame");
    }
    // The fans' header keeps the previous context.
    frame->OpenMenuFor(frame->GetGroup(G::kStrangers).rows[0], 50, 50);
    frame->OpenMenuFor(frame->GetGroup(G::kFans).header, 50, 50);
    EXPECT_EQ(menu->m_nKind, 6);
    EXPECT_TRUE(tb.Shown(L"FriendMenuFrame"));
}

// Covers the buttons that act on the selected friend: visiting needs both players at level 10 or
// more, talking opens a window without adding a contact, and the mutual button sends the version
// byte.
TEST_F(FriendFrameTest, TalkVisitAndMutualButtons) {
    quenby::MenuWorld().friends = {{10, Contact(10, L"甲", 2, 0, 0, 9)}, {20, Contact(20, L"乙", 2, 0, 0, 30)}};
    KZ::CFriendFrame* frame = Frame();
    tb.Publish(0x20080D);
    // Clears the selection before selecting, so SelectedId and the buttons see exactly one row.
    auto select = [&](CEGUI::TreeItem* item) {
        frame->GetTree()->clearAllSelections();
        frame->GetTree()->setItemSelectState(item, true);
    };
    const auto& rows = frame->GetGroup(KZ::CFriendFrame::kFriends).rows;

    // Visit: the friend must be level 10, the hero too.
    select(rows[1]);
    EXPECT_EQ(frame->SelectedId(), 10);
    tb.Click("FriendFrame/VisitButton");
    EXPECT_EQ(LastHint(), L"1230:%s");
    select(rows[2]);
    tb.Sim().ClearRequests();
    tb.Click("FriendFrame/VisitButton");
    EXPECT_TRUE(Requested("IHome::VisitHome(20)")) << ::testing::PrintToString(tb.Requests());
    // With 乙 still selected, dropping the hero to level 9 switches the refusal to hint 1231.
    tb.Sim().Hero().level = 9;
    tb.Click("FriendFrame/VisitButton");
    EXPECT_EQ(LastHint(), L"1231:%s");

    // Talk with a friend: no contact added; a mentor's name row without a contact keeps the id.
    tb.Sim().ClearRequests();
    tb.Click("FriendFrame/TalkButton");
    EXPECT_TRUE(Requested("ITalkWndMgr::OpenTalk(20,1)"));
    // rfind with position 0 is a prefix test: no request may begin with AddContact.
    for (const std::string& r : tb.Requests())
        EXPECT_EQ(r.rfind("IFriendMgr::AddContact", 0), std::string::npos);

    // The mutual button passes the last list's version byte.
    uint8_t list[8] = {0, 0, 0, 0, 42, 0, 0, 0};
    tb.Publish(0xB0D, 0, reinterpret_cast<uintptr_t>(list));
    tb.Sim().ClearRequests();
    tb.Click("FriendFrame/MutualButton");
    EXPECT_TRUE(Requested("IRequestSender::RequestMutualList(42)"));
    EXPECT_TRUE(tb.Shown(L"MutualFrame"));
}

// Builds an apprentice or master record from an id, a name and an online flag.
quenby::SimMentor Mentor(uint32_t id, const std::wstring& name, bool online) {
    quenby::SimMentor m;
    m.id = id;
    m.name = name;
    m.online = online;
    return m;
}

// The apprentices and the master: their groups follow the master service, the hero is never his own
// apprentice, "恩师" is in the tree only with a master, and show-all hides the offline ones.
TEST_F(FriendFrameTest, MentorGroupsFollowTheMasterService) {
    // The social world is shared state that SetUp does not reset, so each case assigns every field
    // it depends on.
    auto& social = quenby::SocialWorld();
    KZ::CFriendFrame* frame = Frame();
    using G = KZ::CFriendFrame;
    // True only when the master group's header is the last entry in the tree's root list. That is
    // where a master's group is expected to be.
    auto rootHasMaster = [&] {
        // The tree's root list is protected; its member pointer is taken through a subclass.
        struct TreeItems : CEGUI::Tree {
            using CEGUI::Tree::d_listItems;
        };
        // The member pointer's class is CEGUI::Tree, so it applies directly to the frame's tree.
        const auto& items = frame->GetTree()->*(&TreeItems::d_listItems);
        return !items.empty() && items.back() == frame->GetGroup(G::kMaster).header;  // always last
    };
    struct Case {
        const char* name;
        std::vector<quenby::SimMentor> apprentices;
        bool hasMaster;
        quenby::SimMentor master;
        bool showAll;
        const char* mentorRows;
        const char* masterRows;
    } cases[] = {
        {"no apprentices and no master", {}, false, {}, true, "", ""},
        {"the hero's own id is skipped",
         {Mentor(501, L"徒甲", true), Mentor(10001, L"自己", true), Mentor(502, L"徒乙", false)}, false, {}, true,
         "徒甲 徒乙 ", ""},
        {"a master comes after the other groups", {Mentor(501, L"徒甲", true)}, true, Mentor(600, L"师父", true), true,
         "徒甲 ", "师父 "},
        {"a master with an empty name is no master", {}, true, Mentor(600, L"", true), true, "", ""},
        {"show-all off hides offline apprentices and master",
         {Mentor(501, L"徒甲", true), Mentor(502, L"徒乙", false)}, true, Mentor(600, L"师父", false), false,
         "徒甲 (徒乙) ", "(师父) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        social.apprentices = c.apprentices;
        social.hasMaster = c.hasMaster;
        social.master = c.master;
        frame->SetOnlineOnly(c.showAll);
        tb.Publish(0x20080D);
        EXPECT_EQ(Rows(frame, G::kMentor), c.mentorRows);
        EXPECT_EQ(Rows(frame, G::kMaster), c.masterRows);
        // The master group is attached to the tree only when it has a row, which includes the case
        // with the empty name, which has none.
        EXPECT_EQ(frame->GetGroup(G::kMaster).inTree, *c.masterRows != 0);
        EXPECT_EQ(rootHasMaster(), *c.masterRows != 0);
    }
    // Mentor rows: id, colour, no amity image even on a row reused from a friend.
    quenby::MenuWorld().friends = {{10, Contact(10, L"甲", 2)}};
    tb.Publish(0x20080D);
    quenby::MenuWorld().friends.clear();
    social.apprentices = {Mentor(501, L"徒甲", false)};
    frame->SetOnlineOnly(true);
    tb.Publish(0x20080D);
    // 0x200F1C rebuilds the mentor groups, as the message test also expects.
    tb.Publish(0x200F1C);
    const KZ::CFriendRow* row = frame->GetGroup(G::kMentor).rows.at(0);
    EXPECT_EQ(row->getID(), 501u);
    EXPECT_EQ(row->m_dwColour, KZ::CFriendFrame::kColourOffline);
    EXPECT_TRUE(row->m_strStateImage.empty());
    // The switch hides the offline apprentice at once, without a new rebuild.
    frame->SetOnlineOnly(false);
    EXPECT_EQ(Rows(frame, G::kMentor), "(徒甲) ");

    // Right click: the menu's mentor context; double click: a contact of list kind 3, then the talk.
    auto* menu = dynamic_cast<KZ::CFriendMenuFrame*>(tb.Wnd().GetDlg(L"FriendMenuFrame", true));
    // A mentor row gives the menu kind 11. Its target is the apprentice id, and the offline flag
    // follows his state.
    frame->OpenMenuFor(frame->GetGroup(G::kMentor).rows.at(0), 40, 40);
    EXPECT_EQ(menu->m_nKind, 11);
    EXPECT_EQ(menu->m_nTargetId, 501);
    EXPECT_TRUE(menu->m_bOffline);
    frame->GetTree()->clearAllSelections();
    // Show-all is turned back on and the header opened, so the apprentice row can be selected
    // before the double click.
    frame->SetOnlineOnly(true);
    frame->GetGroup(G::kMentor).header->toggleIsOpen();
    frame->GetTree()->setItemSelectState(frame->GetGroup(G::kMentor).rows.at(0), true);
    EXPECT_EQ(frame->SelectedId(), 501);
    tb.Sim().ClearRequests();
    // The double click adds the apprentice as a contact of list kind 3 before opening the talk,
    // since he is not a friend.
    frame->OnListDoubleClicked(CEGUI::EventArgs());
    EXPECT_TRUE(Requested("IFriendMgr::AddContact(501,徒甲,0,2,3)")) << ::testing::PrintToString(tb.Requests());
    EXPECT_TRUE(Requested("ITalkWndMgr::OpenTalk(501,1)"));
}

// The mentorship family: what each message shows, and whether it rebuilds the groups.
TEST_F(FriendFrameTest, MentorMessagesBecomeTheirNotices) {
    // Registers the extra hint ids the mentor messages use, each with the same "<id>:%s" template.
    auto& social = quenby::SocialWorld();
    for (uint32_t id : {3001u, 3002u, 3039u, 3040u, 3041u, 3042u, 3043u, 3044u, 3045u, 3048u, 3049u, 3052u})
        tb.Sim().SetHintText(id, std::to_wstring(id) + L":%s");
    quenby::MenuWorld().friends = {{10, Contact(10, L"甲", 2)}};
    std::vector<uint8_t> record(64, 0);
    const int32_t recordId = 501;
    // Record for 0x200F16: only the player id at byte 48 is set, and it names 徒甲.
    std::memcpy(record.data() + 48, &recordId, 4);
    const uintptr_t recordPtr = reinterpret_cast<uintptr_t>(record.data());
    // kOk and kBad stand for a successful and a refused result. A refused one shows
    // "805306369:%s".
    constexpr uint32_t kOk = 0x80000000u, kBad = 0x30000001u;
    struct Case {
        const char* name;
        uint32_t id;
        uintptr_t wparam, lparam;
        std::wstring hint;  // "" none
        bool rebuilds;
    } cases[] = {
        {"a request refused", 0x200F0F, kBad, 0, L"805306369:%s", false},
        {"a request made", 0x200F0F, kOk, 0, L"", false},
        {"joined", 0x200F11, kOk, 0, L"", true},
        {"not joined", 0x200F11, kBad, 0, L"805306369:%s", false},
        {"state byte 1 (lparam 0x101)", 0x200F12, 0, 0x101, L"", true},
        {"state byte 0", 0x200F12, 0, 0x100, L"3039:%s", false},
        {"taken as apprentice", 0x200F13, kOk, 501, L"3043:徒甲", true},
        {"not taken", 0x200F13, kBad, 501, L"805306369:%s", false},
        {"left", 0x200F14, kOk, 501, L"3044:徒甲", true},
        {"an unknown name shows nothing but rebuilds", 0x200F14, kOk, 999, L"", true},
        {"gone", 0x200F15, 0, 501, L"3040:徒甲", true},
        {"a record naming the player at byte 48", 0x200F16, 0, recordPtr, L"3042:徒甲", true},
        {"graduated, byte 1", 0x200F17, kOk, 1, L"3045:%s", false},
        {"graduated, other byte", 0x200F17, kOk, 0, L"3049:%s", false},
        {"graduation refused", 0x200F17, kBad, 1, L"805306369:%s", false},
        {"rewarded, byte 1", 0x200F18, kOk, 1, L"3048:%s", false},
        {"rewarded, other byte", 0x200F18, kOk, 2, L"3052:%s", false},
        {"an apprentice online", 0x200F1A, 0, 501, L"3001:徒甲", true},
        {"the hero online: rebuild, no text", 0x200F1A, 0, 10001, L"", true},
        {"a friend online: no text", 0x200F1A, 0, 10, L"", true},
        {"an apprentice offline", 0x200F1B, 0, 501, L"3002:徒甲", true},
        {"the hero offline: nothing", 0x200F1B, 0, 10001, L"", false},
        {"list changed", 0x200F1C, 0, 0, L"", true},
        {"list changed again", 0x200F1D, 0, 0, L"", true},
        {"farewell", 0x200F1E, 0, 501, L"3041:徒甲", true},
    };
    KZ::CFriendFrame* frame = Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a rebuilt group holding only 徒甲, then adds 徒乙 without rebuilding.
        // 徒乙's row appears only if the tested message itself rebuilt.
        social.apprentices = {Mentor(501, L"徒甲", true)};
        tb.Publish(0x20080D);
        // A new apprentice shows only after a rebuild.
        social.apprentices.push_back(Mentor(502, L"徒乙", true));
        // Compares counts for messages that must stay silent, because LastHint would still return
        // an earlier case's text.
        const size_t hintsBefore = tb.Hints().size();
        tb.Publish(c.id, c.wparam, c.lparam);
        if (c.hint.empty()) {
            EXPECT_EQ(tb.Hints().size(), hintsBefore);
        } else {
            EXPECT_EQ(LastHint(), c.hint);
        }
        EXPECT_EQ(Rows(frame, KZ::CFriendFrame::kMentor), c.rebuilds ? "徒甲 徒乙 " : "徒甲 ");
    }
}

// The confirmation asked for a team member: its answer goes back to the master service once.
TEST_F(FriendFrameTest, MentorConfirmationAnswersOnce) {
    // Player 77 is in the team and has a name in the players table, so the request confirmation
    // can name him. Player 78 appears in neither.
    quenby::SetTeamMembers({{77, L"队友"}});
    quenby::MenuWorld().players[77].name = L"队友";
    tb.Sim().SetHintText(3037, L"%s请求拜师");
    Frame();
    struct Case {
        const char* name;
        uint32_t player;
        uintptr_t tag, answer;
        const char* request;  // nullptr: none
    } cases[] = {
        {"confirmed", 77, 1, 2, "IMasterMgr::AnswerRequest(1)"},
        {"cancelled", 77, 1, 1, "IMasterMgr::AnswerRequest(0)"},
        {"another tag", 77, 9, 2, nullptr},
        {"not in the team: no box", 78, 1, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tb.Sim().ClearRequests();
        // 0x200F10 carries the requesting player in lparam. Only a team member opens the
        // confirmation box that waits for an answer tagged 1.
        tb.Publish(0x200F10, 0, c.player);
        // With tag 1, answer 2 sends AnswerRequest(1) and answer 1 sends AnswerRequest(0). Tag 9
        // sends nothing.
        tb.Publish(MSG_MSGBOX_ANSWER, c.tag, c.answer);
        // A second answer finds the window no longer listening.
        tb.Publish(MSG_MSGBOX_ANSWER, 1, 2);
        // The answers from both publishes are counted. Exactly one request is allowed when a box
        // was answered, and none otherwise.
        size_t answers = 0;
        for (const std::string& r : tb.Requests())
            answers += r.rfind("IMasterMgr::AnswerRequest", 0) == 0 ? 1 : 0;
        EXPECT_EQ(answers, c.request ? 1u : 0u);
        if (c.request) {
            EXPECT_TRUE(Requested(c.request));
        }
    }
}

// A right click on the tree reaches the row under the mouse.
TEST_F(FriendFrameTest, RightClickOnARowOpensItsMenu) {
    quenby::MenuWorld().friends = {{10, Contact(10, L"甲", 2)}};
    KZ::CFriendFrame* frame = Frame();
    tb.Publish(0x20080D);
    // The tick lays out the tree so its rows have positions before RowAt is asked.
    tb.Tick();
    const KZ::CFriendRow* row = frame->GetGroup(KZ::CFriendFrame::kFriends).rows.at(1);
    // Find the row's place by walking down the tree's middle.
    const CEGUI::Rectf area = frame->GetTree()->getUnclippedInnerRect().get();
    float y = -1;
    // Walks down the tree 30 pixels in from the left edge, in 2-pixel steps, until RowAt returns
    // 甲's row. y stays -1 if no point hits it.
    for (float at = area.top() + 1; at < area.bottom() && y < 0; at += 2)
        if (frame->RowAt(area.left() + 30, at) == row)
            y = at;
    ASSERT_GE(y, 0) << "the friend's row is under no point of the tree";
    // Places the mouse where the event claims it is, so a hover test and the press agree on the
    // row.
    tb.MoveMouse(static_cast<int>(area.left() + 30), static_cast<int>(y));
    CEGUI::MouseEventArgs args(frame->GetTree());
    args.button = CEGUI::RightButton;
    args.position = CEGUI::Vector2f(area.left() + 30, y);
    // A right press on 甲's row gives friend context 5 with target 10 and shows the menu, as
    // OpenMenuFor does.
    frame->OnListMouseDown(args);
    auto* menu = dynamic_cast<KZ::CFriendMenuFrame*>(tb.Wnd().GetDlg(L"FriendMenuFrame", true));
    EXPECT_EQ(menu->m_nKind, 5);
    EXPECT_EQ(menu->m_nTargetId, 10);
    EXPECT_TRUE(tb.Shown(L"FriendMenuFrame"));
}

// Without the friend service the list holds the customer-service row and every button is safe.
TEST_F(FriendFrameTest, NoFriendServiceNothingBreaks) {
    // Each message and button must run without the friend service. The friend group still ends up
    // holding only the customer-service row.
    quenby::MenuWorld().friendServicePresent = false;
    KZ::CFriendFrame* frame = Frame();
    tb.Publish(0x20080D);
    tb.Publish(0x200B0A);
    tb.Publish(0x200B19);
    tb.Publish(0x200B13, 0, 10);
    EXPECT_EQ(Rows(frame, KZ::CFriendFrame::kFriends), "我的客服专员 ");
    // Clicks on all three buttons must return without failing. Their return values are not
    // checked.
    for (const char* button : {"FriendFrame/TalkButton", "FriendFrame/VisitButton", "FriendFrame/TeamButton"})
        tb.Click(button);
    // The flag is part of the shared menu world and SetUp does not reset it, so it is restored for
    // the tests that follow.
    quenby::MenuWorld().friendServicePresent = true;
}

// Hovering rows shows their tips (friends and apprentices) and a header closes it; the options
// button opens the options on their first page; a menu the pop-out chat took into its sheet comes
// back to the game window's sheet, even on the fans' header that opens it without a refresh.
TEST_F(FriendFrameTest, RowTipsOptionsPageAndTheMenuBackFromThePopOut) {
    quenby::MenuWorld().friends = {{10, Contact(10, L"甲", 2)}};
    quenby::SocialWorld().apprentices = {Mentor(501, L"徒甲", true)};
    quenby::SocialWorld().hasMaster = false;
    KZ::CFriendFrame* frame = Frame();
    tb.Publish(0x20080D);
    using G = KZ::CFriendFrame;
    // Opens the mentor group so the apprentice row has a point on screen. The tick then lays it
    // out.
    frame->GetGroup(G::kMentor).header->toggleIsOpen();
    tb.Tick();
    const CEGUI::Rectf area = frame->GetTree()->getUnclippedInnerRect().get();
    // Returns the first y, in 2-pixel steps, at which the item lies under the column 30 pixels in
    // from the tree's left edge, or -1 when it never does.
    auto pointOf = [&](const CEGUI::TreeItem* item) {
        for (float at = area.top() + 1; at < area.bottom(); at += 2)
            if (frame->RowAt(area.left() + 30, at) == item)
                return static_cast<int>(at);
        return -1;
    };
    struct Case {
        const char* name;
        const CEGUI::TreeItem* item;
        bool tip;
    } cases[] = {
        {"a friend", frame->GetGroup(G::kFriends).rows.at(1), true},
        {"a group header", frame->GetGroup(G::kFriends).header, false},
        {"an apprentice", frame->GetGroup(G::kMentor).rows.at(0), true},
        {"the customer-service row", frame->GetGroup(G::kFriends).rows.at(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int y = pointOf(c.item);
        ASSERT_GE(y, 0);
        tb.MoveMouse(static_cast<int>(area.left() + 30), y);
        EXPECT_EQ(tb.Shown(L"TooltipsFrame"), c.tip);
    }

    // Fills the stored settings, so the options page shows them unchanged when it opens.
    quenby::FillDemoAccount();  // stored settings the options page shows unchanged
    tb.Wnd().ShowFrame(L"SettingFrame", true, true);
    auto* setting = dynamic_cast<KZ::CSettingFrame*>(tb.Wnd().GetDlg(L"SettingFrame", false));
    ASSERT_NE(setting, nullptr);
    // Page 2 is selected before the options are hidden. The config button must then reopen them on
    // page 0, not the page last used.
    setting->SelectPage(2);
    ASSERT_EQ(setting->GetCurrentPage(), 2);
    tb.Wnd().HideFrameByName(L"SettingFrame");
    EXPECT_TRUE(tb.Click("FriendFrame/ConfigButton"));
    EXPECT_TRUE(tb.Shown(L"SettingFrame"));
    EXPECT_EQ(setting->GetCurrentPage(), 0);
    tb.Wnd().HideFrameByName(L"SettingFrame");

    CChatMsgDlg* out = tb.Mgr().GetChatMsgDlg();
    ASSERT_NE(out, nullptr);
    // Showing the chat window moves the friend menu into its sheet, as the two asserts confirm
    // before the menu is opened.
    out->Show();
    CEGUI::Window* menu = tb.Window("FriendMenuFrame");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getParent(), out->GetSheet());
    ASSERT_TRUE(out->IsMenuOutside());
    // The fans' header opens the menu without changing its context. The menu must still return to
    // the game window's sheet and leave the chat window.
    frame->OpenMenuFor(frame->GetGroup(G::kFans).header, 40, 40);
    EXPECT_EQ(menu->getParent(), tb.Wnd().GetSheetWindow());
    EXPECT_FALSE(out->IsMenuOutside());
    EXPECT_TRUE(tb.Shown(L"FriendMenuFrame"));
    // Hides the chat window again.
    out->Hide();
}

// A double click on the customer-service row: before the question is ready it asks for it and
// only builds the question window; once ready it shows the window.
TEST_F(FriendFrameTest, CustomerServiceRowOpensTheQuestionWhenReady) {
    // The customer-service row is rows[0] of the friend group. Each case selects it and fires the
    // toolkit's double-click event directly on the tree.
    KZ::CFriendFrame* frame = Frame();
    tb.Publish(0x20080D);
    CEGUI::Tree* tree = frame->GetTree();
    struct Case {
        bool ready;
        bool requested, shown;
    } cases[] = {{false, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ready);
        // Not ready: the row asks the store for the question and builds the question window
        // without showing it. Ready: it shows the window without asking.
        quenby::World().gmHasQuestion = c.ready;
        tb.Sim().ClearRequests();
        tree->clearAllSelections();
        tree->setItemSelectState(frame->GetGroup(KZ::CFriendFrame::kFriends).rows.at(0), true);
        CEGUI::MouseEventArgs twice(tree);
        twice.button = CEGUI::LeftButton;
        tree->fireEvent(CEGUI::Window::EventMouseDoubleClick, twice);
        // The request is accepted in either recorded form, with or without the empty argument
        // list.
        EXPECT_EQ(Requested("IGmNoticeStore::RequestQuestion()") || Requested("IGmNoticeStore::RequestQuestion"),
                  c.requested);
        EXPECT_TRUE(tb.Wnd().HasFrame(L"QuestionFrame"));
        EXPECT_EQ(tb.Shown(L"QuestionFrame"), c.shown);
    }
    // gmHasQuestion is shared world state that SetUp does not reset, so it is put back to false
    // for later tests.
    quenby::World().gmHasQuestion = false;
}

}  // namespace
