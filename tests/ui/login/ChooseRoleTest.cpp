// The role choice window as a player meets it after the login scroll: the roles in the list and in
// the scene, entering the game, asking for and withdrawing a deletion, the countdown over the
// models, a new role, and going back to the login window.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "LoginSupport.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiLogonBehavior.h"
#include "ferrow/MessagePublisher.h"
#include "frames/login/ChooseRoleFrame.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"

namespace {

using KZ::CChooseRoleFrame;

// The tests publish these message ids themselves: the role list goes out through Deliver, and the
// deletion answer is sent as a stray result in DeletionAnswersSwapTheButtonsAndCountDown.
constexpr uint32_t kMsgRoleList = 0x200413;
constexpr uint32_t kMsgDeleteResult = 0xEC;
// This is the fixed value of the clock that SetUp hands the frame. Countdowns are computed against
// `now`, which starts here, so tests move time only by changing `now`.
constexpr int64_t kNow = 1767225600;  // the tests' clock
// These are the keyboard scan codes that tb.Key takes for the left and right arrows and for the
// keypad Enter. The main Enter key uses kScanReturn instead.
constexpr uint32_t kScanLeft = 203, kScanRight = 205, kScanNumpadEnter = 156;

// The file is read in binary so that line endings are compared byte for byte. A file that cannot
// be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives the window text as narrow bytes, so it can be compared directly with the tests' narrow
// string literals.
std::string Utf8(const CEGUI::String& text) { return std::string(text.c_str()); }

class ChooseRoleTest : public ::testing::Test {
public:
    // The order matters here. The sim is left unscripted, the GUI is moved to state 7 and checked
    // to be in the logon behaviour, and the clock is installed before the first Tick, so the first
    // update already reads `now`.
    void SetUp() override {
        // The server answers only where a test says so.
        quenby::LoginSim().scripted = false;
        // The sim's state is set first. Publishing the change message then makes the manager
        // switch behaviour, and Logon() must then find a CGuiLogonBehavior.
        quenby::Sim().State().state = 7;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 7);
        ASSERT_NE(Logon(), nullptr);
        // Loads the map whose view BackReturnsToTheLoginWindow later moves and reads back.
        GetGlobalMapMgr()->ChangeMap(555, 0);
        tb.Wnd().ShowFrame(L"LoginFrame", true, false);
        // The lambda captures `this` and reads `now` on every call. Raising `now` in a test
        // therefore moves the frame's clock without installing it again.
        Choice()->SetClock([this] { return now; });
        tb.Tick();  // the logon state's first update fetches the role window
    }

    // Returns null whenever the current behaviour is not the logon behaviour, because it uses
    // dynamic_cast.
    CGuiLogonBehavior* Logon() { return dynamic_cast<CGuiLogonBehavior*>(tb.Mgr().GetCurrentBehavior()); }
    CChooseRoleFrame* Choice() { return dynamic_cast<CChooseRoleFrame*>(tb.Wnd().GetDlg(L"ChooseRoleFrame", true)); }

    // The roles as the server sends them after the login: index i has id 101 + i.
    void Deliver(size_t count, const std::function<void(STRU_ROLE_INFO&, size_t)>& edit = {}) {
        // The member list is reset on every call, so fields an earlier `edit` changed never carry
        // over. It is kept as a member so that tests can compare against list.roles afterwards.
        list = STRU_ROLE_LIST{};
        list.dwResult = kSuccess;
        list.nCount = static_cast<int32_t>(count);
        // Only five names exist, so `count` must stay at five or below.
        static const wchar_t* const kNames[] = {L"风清扬", L"苏红袖", L"林小月", L"石敢当", L"叶知秋"};
        for (size_t i = 0; i < count; ++i) {
            // Role i gets id 101 + i and level 10 * (i + 1). For example, index 1 gets id 102 and
            // level 20, which the row text shows as "20级".
            list.roles[i] = quenby::MakeSimRole(101 + static_cast<uint32_t>(i), kNames[i], 201 + static_cast<uint32_t>(i),
                                                10 * static_cast<int32_t>(i + 1));
            // Profession i + 1 is what the rows name: index 0 reads "猛将" and index 1 reads "策士".
            list.roles[i].chProfession = static_cast<int8_t>(i + 1);
            list.roles[i].byRace = 1;
            // `edit` runs after the defaults, so it can override any field, including the
            // pending-delete fields.
            if (edit)
                edit(list.roles[i], i);
        }
        tb.Publish(kMsgRoleList, kSuccess, reinterpret_cast<uintptr_t>(&list));
    }

    // A left click on a role's model where the login scene shows it.
    void ClickModel(size_t index) {
        // The scene is taken to place model i at x = 80 + 100 * i, y = 350; index 2 clicks at
        // (280, 350). The LPARAM packs y into the high 16 bits and x into the low bits, as Win32
        // mouse messages do.
        const int x = 80 + 100 * static_cast<int>(index), y = 350;
        const LPARAM at = static_cast<LPARAM>(y << 16 | x);
        // The cursor is moved first so that the cursor position agrees with the coordinates in the
        // button messages.
        tb.MoveMouse(x, y);
        tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_LBUTTONDOWN, 0, at);
        tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_LBUTTONUP, 0, at);
    }

    // A left click on a row of the role list.
    void ClickRow(size_t index) {
        auto* rows = dynamic_cast<CEGUI::Listbox*>(tb.Window("ChooseRoleFrame/RoleList"));
        ASSERT_NE(rows, nullptr);
        ASSERT_LT(index, rows->getItemCount());
        // The row's centre is found from the outer rect plus the list's render-area offset plus
        // the heights of all earlier rows. With 20-pixel rows, index 1 lands at top + 20 + 10. The
        // x is 10 pixels inside the list's left edge.
        const CEGUI::Rectf area = rows->getListRenderArea();
        const CEGUI::Rectf outer = rows->getUnclippedOuterRect().get();
        float top = outer.top() + area.top();
        for (size_t i = 0; i < index; ++i)
            top += rows->getListboxItemFromIndex(i)->getPixelSize().d_height;
        const float height = rows->getListboxItemFromIndex(index)->getPixelSize().d_height;
        const int x = static_cast<int>(outer.left() + area.left() + 10);
        const int y = static_cast<int>(top + height / 2);
        const LPARAM at = static_cast<LPARAM>(y << 16 | x);
        tb.MoveMouse(x, y);
        tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_LBUTTONDOWN, 0, at);
        tb.Mgr().WndProc(tb.Mgr().GetGameWindow(), WM_LBUTTONUP, 0, at);
    }

    // Returns -1 when the list is missing or has no selected row.
    int SelectedRow() {
        auto* rows = dynamic_cast<CEGUI::Listbox*>(tb.Window("ChooseRoleFrame/RoleList"));
        CEGUI::ListboxItem* item = rows ? rows->getFirstSelectedItem() : nullptr;
        return item ? static_cast<int>(rows->getItemIndex(item)) : -1;
    }

    std::string Text(const char* path) {
        CEGUI::Window* window = tb.Window(path);
        return window ? Utf8(window->getText()) : "<none>";
    }

    bool Visible(const char* path) {
        CEGUI::Window* window = tb.Window(path);
        // Uses isEffectiveVisible, so a button inside a hidden parent counts as hidden.
        return window && window->isEffectiveVisible();
    }

    void Answer(bool confirm) { tb.Click(confirm ? "MessageFrame/OKButton" : "MessageFrame/CancelButton"); }

    CTestbed tb;
    STRU_ROLE_LIST list{};
    int64_t now = kNow;
};

TEST_F(ChooseRoleTest, ListRowsAndSceneSelectionStayInStep) {
    Deliver(3);
    ASSERT_TRUE(tb.Shown(L"ChooseRoleFrame"));
    auto* rows = dynamic_cast<CEGUI::Listbox*>(tb.Window("ChooseRoleFrame/RoleList"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->getItemCount(), 3u);
    EXPECT_EQ(Utf8(rows->getListboxItemFromIndex(1)->getText()), "苏红袖  20级 策士");
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(Text("ChooseRoleFrame/Name"), "风清扬");
    EXPECT_EQ(Text("ChooseRoleFrame/Work"), "猛将");
    EXPECT_EQ(Text("ChooseRoleFrame/LV"), "10");
    // The name field is a display only and stays disabled.
    EXPECT_TRUE(tb.Window("ChooseRoleFrame/Name")->isDisabled());
    // The selection particle marks the selected model only.
    ASSERT_NE(quenby::FindRoleModel(101), nullptr);
    EXPECT_EQ(quenby::FindRoleModel(101)->particles, std::vector<std::string>{"data/particle/skills/akzt.pscript"});

    struct Step {
        const char* how;
        std::function<void()> act;
        uint8_t expected;
    };
    // Each step names the index that every view must then agree on. A right arrow at the last role
    // stays at 2, and clicking the model that is already selected keeps 1.
    const std::vector<Step> kSteps = {
        {"model of the third role", [&] { ClickModel(2); }, 2},
        {"row of the second role", [&] { ClickRow(1); }, 1},
        {"right arrow", [&] { tb.Key(kScanRight); }, 2},
        {"right arrow at the last role", [&] { tb.Key(kScanRight); }, 2},
        {"left arrow", [&] { tb.Key(kScanLeft); }, 1},
        {"model already selected", [&] { ClickModel(1); }, 1},
        {"model of the first role", [&] { ClickModel(0); }, 0},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.how);
        step.act();
        EXPECT_EQ(Choice()->GetCurrentIndex(), step.expected);
        EXPECT_EQ(SelectedRow(), step.expected);
        // The expected name is built from the delivered list, not hard-coded, so it follows any
        // change to kNames.
        EXPECT_EQ(Text("ChooseRoleFrame/Name"), Utf8(ToGuiString(RoleName(list.roles[step.expected]))));
        for (uint8_t i = 0; i < 3; ++i) {
            const auto& particles = quenby::FindRoleModel(101 + i)->particles;
            // Only the selected model may carry the selection particle; every other model must
            // have none.
            EXPECT_EQ(std::count(particles.begin(), particles.end(), "data/particle/skills/akzt.pscript") > 0,
                      i == step.expected)
                << "role " << int(i);
        }
    }
}

TEST_F(ChooseRoleTest, EnterDeleteAndWithdrawAsATable) {
    // Registering text for hint 14010 lets the check look for it by its text.
    tb.Sim().SetHintText(14010, L"not deletable");
    struct Case {
        const char* name;
        uint8_t pending;
        int32_t guard;
        std::function<void(ChooseRoleTest&)> act;
        const char* request;  // the one request expected, or null for none
        bool hint;            // text 14010 shown
    };
    // `pending` and `guard` apply to role 0 only. A guard of -1 lets deletion proceed, while 3
    // makes the delete button refuse with hint 14010 and ask nothing.
    const std::vector<Case> kCases = {
        {"enter button", 0, -1, [](ChooseRoleTest& t) { t.tb.Click("ChooseRoleFrame/InBtn"); }, "IGameCore::EnterGame(101)", false},
        {"Enter key", 0, -1, [](ChooseRoleTest& t) { t.tb.Key(kScanReturn); }, "IGameCore::EnterGame(101)", false},
        {"keypad Enter", 0, -1, [](ChooseRoleTest& t) { t.tb.Key(kScanNumpadEnter); }, "IGameCore::EnterGame(101)", false},
        {"enter with a pending deletion", 1, -1, [](ChooseRoleTest& t) { t.tb.Click("ChooseRoleFrame/InBtn"); }, nullptr, false},
        {"Enter key with a pending deletion", 1, -1, [](ChooseRoleTest& t) { t.tb.Key(kScanReturn); }, nullptr, false},
        {"delete confirmed", 0, -1,
         [](ChooseRoleTest& t) {
             t.tb.Click("ChooseRoleFrame/DelBtn");
             EXPECT_EQ(t.tb.Sim().CountRequests("IGameCore::DeleteRole"), 0u);  // asked first
             t.Answer(true);
         },
         "IGameCore::DeleteRole(101,0)", false},
        {"delete cancelled", 0, -1,
         [](ChooseRoleTest& t) {
             t.tb.Click("ChooseRoleFrame/DelBtn");
             t.Answer(false);
         },
         nullptr, false},
        {"delete of a guarded role", 0, 3, [](ChooseRoleTest& t) { t.tb.Click("ChooseRoleFrame/DelBtn"); }, nullptr, true},
        {"withdraw", 1, -1, [](ChooseRoleTest& t) { t.tb.Click("ChooseRoleFrame/CancelDelBtn"); },
         "IGameCore::DeleteRole(101,1)", false},
        {"right click on delete", 0, -1, [](ChooseRoleTest& t) { t.tb.RightClick("ChooseRoleFrame/DelBtn"); }, nullptr,
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every case delivers the list again, so deletion state left by an earlier case cannot
        // leak into the next one.
        Deliver(2, [&](STRU_ROLE_INFO& role, size_t i) {
            if (i == 0) {
                role.byPendingDelete = c.pending;
                // A pending role's request is placed one hour before the clock.
                role.nDeleteTime = c.pending ? static_cast<int32_t>(kNow - 3600) : 0;
                role.nDeleteGuard = c.guard;
            }
        });
        // The frame is shown again because entering the game in an earlier case hides it.
        tb.Wnd().ShowFrame(L"ChooseRoleFrame", true, true);
        ASSERT_TRUE(tb.Shown(L"ChooseRoleFrame"));
        // With a pending deletion, delete is hidden, withdraw is shown and enter is disabled.
        // Without one, it is the other way round.
        EXPECT_EQ(Visible("ChooseRoleFrame/DelBtn"), c.pending == 0);
        EXPECT_EQ(Visible("ChooseRoleFrame/CancelDelBtn"), c.pending == 1);
        EXPECT_EQ(tb.Window("ChooseRoleFrame/InBtn")->isDisabled(), c.pending == 1);
        tb.Sim().ClearRequests();
        // Clearing the shown hints limits the hint check to this case's action.
        tb.Mgr().GetHintMgr()->ClearShown();
        c.act(*this);
        std::vector<std::string> asked;
        // Only EnterGame and DeleteRole requests count; any other request the action causes is
        // ignored.
        for (const std::string& request : tb.Requests())
            if (request.rfind("IGameCore::EnterGame", 0) == 0 || request.rfind("IGameCore::DeleteRole", 0) == 0)
                asked.push_back(request);
        if (c.request) {
            EXPECT_EQ(asked, std::vector<std::string>{c.request});
        } else {
            // gtest streams the message only when the expectation fails, so front() is read only
            // when `asked` is not empty.
            EXPECT_TRUE(asked.empty()) << asked.front();
        }
        const auto hints = tb.Hints();
        EXPECT_EQ(std::find(hints.begin(), hints.end(), L"not deletable") != hints.end(), c.hint);
        // Closes any message box a case left open, so its buttons cannot catch the next case's
        // clicks.
        tb.Wnd().ShowFrame(L"MessageFrame", false, false);
    }
}

TEST_F(ChooseRoleTest, DeletionAnswersSwapTheButtonsAndCountDown) {
    // Scripted mode makes the sim answer the deletion requests. The deletion it reports happened
    // 100 seconds before the clock.
    quenby::LoginSim().scripted = true;
    quenby::LoginSim().deleteTime = static_cast<int32_t>(kNow - 100);
    Deliver(2);
    tb.Click("ChooseRoleFrame/DelBtn");
    Answer(true);
    // The server accepted: the countdown of seven days starts at the request.
    ASSERT_EQ(Choice()->GetRole(0).byPendingDelete, 1);
    // After acceptance the frame stores seconds remaining, not a timestamp, which here is the
    // delay less the 100 seconds already passed.
    EXPECT_EQ(Choice()->GetRole(0).nDeleteTime, CChooseRoleFrame::kDeleteDelay - 100);
    EXPECT_FALSE(Visible("ChooseRoleFrame/DelBtn"));
    EXPECT_TRUE(Visible("ChooseRoleFrame/CancelDelBtn"));
    EXPECT_TRUE(tb.Window("ChooseRoleFrame/InBtn")->isDisabled());
    EXPECT_EQ(quenby::FindRoleModel(101)->pendingDelete, 1);

    // A refused withdrawal shows its code and changes nothing.
    tb.Sim().SetHintText(0x30000400u, L"withdrawal refused");
    // A nonzero deletion code is shown as the hint registered for that code, and the role stays
    // pending.
    quenby::LoginSim().deleteCode = 0x30000400u;
    tb.Click("ChooseRoleFrame/CancelDelBtn");
    EXPECT_EQ(tb.Hints().back(), L"withdrawal refused");
    EXPECT_EQ(Choice()->GetRole(0).byPendingDelete, 1);

    quenby::LoginSim().deleteCode = kSuccess;
    tb.Click("ChooseRoleFrame/CancelDelBtn");
    EXPECT_EQ(Choice()->GetRole(0).byPendingDelete, 0);
    EXPECT_TRUE(Visible("ChooseRoleFrame/DelBtn"));
    EXPECT_FALSE(tb.Window("ChooseRoleFrame/InBtn")->isDisabled());
    EXPECT_EQ(quenby::FindRoleModel(101)->pendingDelete, 0);

    // An answer about a role the window does not hold changes nothing.
    STRU_DELETE_ROLE_RESULT stray{kSuccess, 0, 999, static_cast<int32_t>(kNow)};
    tb.Publish(kMsgDeleteResult, 0, reinterpret_cast<uintptr_t>(&stray));
    EXPECT_EQ(Choice()->GetRole(0).byPendingDelete, 0);
    EXPECT_EQ(Choice()->GetRole(1).byPendingDelete, 0);
}

TEST(ChooseRoleCountdown, TextsAtTheDayHourAndMinuteBoundaries) {
    struct Case {
        int32_t remaining;
        const wchar_t* text;
    };
    // The day form starts strictly above one day: 86401 gives "1天0小时", while 86400 gives "24小时".
    // For example, 90000 = 86400 + 3600 gives "1天1小时". Hours are whole, so 3601 gives "1小时" and
    // 3600 falls to "60分钟". Sixty seconds and below, including zero and negatives, read "小于1分钟".
    const Case kCases[] = {
        {604800, L"7天0小时"}, {86401, L"1天0小时"}, {86400, L"24小时"}, {90000, L"1天1小时"},
        {3601, L"1小时"},      {3600, L"60分钟"},    {61, L"1分钟"},     {60, L"小于1分钟"},
        {0, L"小于1分钟"},     {-5, L"小于1分钟"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CChooseRoleFrame::CountdownText(c.remaining), c.text) << c.remaining;
}

TEST_F(ChooseRoleTest, CountdownOverTheModelsUntilTheRoleFallsDue) {
    // Requested six days, 23 hours and a minute and a half ago: 90 seconds are left.
    Deliver(2, [](STRU_ROLE_INFO& role, size_t i) {
        if (i == 1) {
            role.byPendingDelete = 1;
            role.nDeleteTime = static_cast<int32_t>(kNow - CChooseRoleFrame::kDeleteDelay + 90);
        }
    });
    // The request time kNow - kDeleteDelay + 90 leaves exactly 90 seconds once stored as remaining
    // time.
    ASSERT_EQ(Choice()->GetRole(1).nDeleteTime, 90);
    tb.Tick();
    // With 90 seconds left the model shows "1分钟". The model without a pending deletion has an
    // empty title.
    EXPECT_EQ(quenby::FindRoleModel(102)->title, L"1分钟");
    EXPECT_EQ(quenby::FindRoleModel(101)->title, L"");
    auto* rows = dynamic_cast<CEGUI::Listbox*>(tb.Window("ChooseRoleFrame/RoleList"));
    EXPECT_EQ(Utf8(rows->getListboxItemFromIndex(1)->getText()), "苏红袖  20级 策士（1分钟后删除）");
    // After 40 seconds, 50 remain, which shows "小于1分钟". After 51 more, the remaining time is -1
    // and the role falls due on that tick.
    now += 40;
    tb.Tick();
    EXPECT_EQ(quenby::FindRoleModel(102)->title, L"小于1分钟");
    now += 51;
    tb.Tick();
    // Fallen due: the model is gone and the role can no longer be chosen by it.
    EXPECT_EQ(tb.Sim().CountRequests("IPlayerMgr::RemovePlayer"), 1u);
    EXPECT_EQ(quenby::FindRoleModel(102), nullptr);
    // The due role's id is replaced, so neither its model nor its row can select it again.
    EXPECT_EQ(Choice()->GetRole(1).dwRoleId, 0xFFFFFFFFu);
    // Both the model click and the row click leave the selection on role 0.
    Choice()->SelectRoleOfModel(102);
    EXPECT_EQ(Choice()->GetCurrentIndex(), 0);
    ClickRow(1);
    EXPECT_EQ(Choice()->GetCurrentIndex(), 0);
    EXPECT_EQ(Utf8(rows->getListboxItemFromIndex(1)->getText()), "苏红袖  20级 策士（已删除）");
}

TEST_F(ChooseRoleTest, TheListDoesNotDependOnWhichWindowHearsTheMessageFirst) {
    auto pendingRole = [](STRU_ROLE_INFO& role, size_t i) {
        if (i == 1) {
            role.byPendingDelete = 1;
            role.nDeleteTime = static_cast<int32_t>(kNow - 1000);
        }
    };
    const int32_t remaining = CChooseRoleFrame::kDeleteDelay - 1000;
    struct Case {
        const char* order;
        bool loginFirst;
    };
    for (const Case& c : {Case{"login window first", true}, Case{"role choice window first", false}}) {
        SCOPED_TRACE(c.order);
        IMessagePublisher* publisher = GetGlobalMsgPublisherPtr();
        CBaseDlg* login = tb.Wnd().GetDlg(L"LoginFrame", true);
        // Subscribing again puts a window last in the delivery order.
        CBaseDlg* last = c.loginFirst ? static_cast<CBaseDlg*>(Choice()) : login;
        publisher->Unsubscribe(kMsgRoleList, last);
        publisher->Subscribe(kMsgRoleList, last);
        // Each case starts with an empty, hidden frame, so the delivery alone decides what it
        // shows.
        Choice()->ResetContent();
        tb.Wnd().ShowFrame(L"ChooseRoleFrame", false, false);
        Deliver(3, pendingRole);
        ASSERT_TRUE(tb.Shown(L"ChooseRoleFrame"));
        EXPECT_EQ(Choice()->GetRoleCount(), 3);
        EXPECT_EQ(Choice()->GetRole(1).nDeleteTime, remaining);
        EXPECT_EQ(quenby::FindRoleModel(102)->pendingDelete, 1);
        EXPECT_EQ(quenby::FindRoleModel(101)->pendingDelete, 0);
        // The same list delivered again keeps the countdown where it is.
        now += 10;
        Deliver(3, pendingRole);
        EXPECT_EQ(Choice()->GetRole(1).nDeleteTime, remaining);
        tb.Tick();
        EXPECT_EQ(Choice()->GetRole(1).nDeleteTime, remaining - 10);
        // The clock is restored so the next case computes from kNow.
        now = kNow;
    }
}

TEST_F(ChooseRoleTest, NewRoleButtonFollowsTheCountAndTheNewestRoleIsSelected) {
    Deliver(5);
    // With five roles the new-role button is disabled; with four it is enabled.
    EXPECT_TRUE(tb.Window("ChooseRoleFrame/OkBtn")->isDisabled());
    Deliver(4);
    ASSERT_FALSE(tb.Window("ChooseRoleFrame/OkBtn")->isDisabled());
    tb.Sim().ClearRequests();
    tb.Click("ChooseRoleFrame/OkBtn");
    EXPECT_EQ(tb.Sim().CountRequests("IGameCore::PrepareRoleCreation"), 1u);
    EXPECT_TRUE(Choice()->IsCreationPending());
    EXPECT_FALSE(tb.Shown(L"ChooseRoleFrame"));
    EXPECT_TRUE(tb.Shown(L"CreateRoleFrame"));
    // The server's list after the creation: the newest role is the last and is selected.
    tb.Wnd().ShowFrame(L"CreateRoleFrame", false, false);
    // Delivering a list while a creation is pending ends the creation and selects the last role,
    // index 4.
    Deliver(5);
    EXPECT_FALSE(Choice()->IsCreationPending());
    EXPECT_EQ(Choice()->GetCurrentIndex(), 4);
    EXPECT_EQ(SelectedRow(), 4);
    EXPECT_TRUE(tb.Shown(L"ChooseRoleFrame"));
    EXPECT_EQ(Text("ChooseRoleFrame/Name"), "叶知秋");
    EXPECT_TRUE(tb.Window("ChooseRoleFrame/OkBtn")->isDisabled());

    // The creation window's back button ends a creation started here.
    tb.Click("ChooseRoleFrame/OkBtn");
    Deliver(4);
    tb.Click("ChooseRoleFrame/OkBtn");
    ASSERT_TRUE(Choice()->IsCreationPending());
    // The creation window's back button clears the pending creation and shows the role window
    // again.
    tb.Click("CreateRoleFrame/BackBtn");
    EXPECT_FALSE(Choice()->IsCreationPending());
    EXPECT_TRUE(tb.Shown(L"ChooseRoleFrame"));
}

TEST_F(ChooseRoleTest, EnteringRemembersTheRoleInSystemIniKeepingItsText) {
    const std::string before = "; the player's own note\n[game]\nloginIndex=0\nmapid=3\n\n[sound]\n# quiet\nvolume=4\n";
    CTestbed::WriteFile("System.ini", before);
    Deliver(3);
    ClickRow(2);
    tb.Sim().ClearRequests();
    tb.Click("ChooseRoleFrame/InBtn");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IGameCore::EnterGame(103)"});
    EXPECT_FALSE(tb.Shown(L"ChooseRoleFrame"));
    const std::string after = ReadFile(tb.GameDir() + "/System.ini");
    // Only the loginIndex value changes. The comment lines, the blank line and the other sections
    // stay byte for byte.
    EXPECT_EQ(after, "; the player's own note\n[game]\nloginIndex=2\nmapid=3\n\n[sound]\n# quiet\nvolume=4\n");
    // The temporary file used for the rewrite must not be left behind.
    EXPECT_FALSE(std::ifstream(tb.GameDir() + "/System.ini.tmp").good());

    // The next window starts on the remembered role; a remembered index past the roles selects the first.
    struct Case {
        size_t roles;
        uint8_t selected;
    };
    // The remembered index 2 is used when three roles exist. With two roles, index 2 is out of
    // range and the first role is chosen.
    for (const Case& c : {Case{3, 2}, Case{2, 0}}) {
        // A fresh frame, not the one the manager holds, picks up the remembered index.
        CChooseRoleFrame next;
        STRU_ROLE_INFO roles[ROLE_LIST_MAX] = {};
        for (size_t i = 0; i < c.roles; ++i)
            roles[i] = quenby::MakeSimRole(300 + static_cast<uint32_t>(i), L"r", 1);
        next.SetRoleList(static_cast<uint8_t>(c.roles), roles);
        EXPECT_EQ(next.GetCurrentIndex(), c.selected) << c.roles;
    }
}

TEST_F(ChooseRoleTest, BackReturnsToTheLoginWindow) {
    struct Case {
        bool logout;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.logout);
        Deliver(2);
        ASSERT_TRUE(tb.Shown(L"ChooseRoleFrame"));
        quenby::LoginSim().logoutResult = c.logout;
        // The view is placed at a known position so the camera reset after a failed logout can be
        // checked against it.
        IMapView* view = GetGlobalMapMgr()->GetCurMap()->GetView();
        view->SetPosition(100, 400);
        Logon()->SetSceneScrollDone(true);
        tb.Sim().ClearRequests();
        tb.Click("ChooseRoleFrame/BackBtn");
        EXPECT_FALSE(tb.Shown(L"ChooseRoleFrame"));
        EXPECT_TRUE(tb.Shown(L"LoginFrame"));
        EXPECT_EQ(tb.Sim().CountRequests("IGameCore::Logout"), 1u);
        // ResetLogin is requested only when Logout reports false.
        EXPECT_EQ(tb.Sim().CountRequests("IGameCore::ResetLogin"), c.logout ? 0u : 1u);
        int32_t x = 0, y = 0;
        view->GetPosition(&x, &y);
        if (!c.logout) {
            // The camera is back where the 1024-wide scroll starts, ready to scroll again.
            EXPECT_EQ(x, 100);
            // Only y moves back, by 282; x is kept.
            EXPECT_EQ(y, 400 - 282);
            EXPECT_FALSE(Logon()->IsSceneScrollDone());
        }
        // Going back clears the previous selection to kNoRole.
        EXPECT_EQ(Choice()->GetPreviousIndex(), CChooseRoleFrame::kNoRole);
        // The logout result is restored to true so later cases and tests start from it.
        quenby::LoginSim().logoutResult = true;
    }
}

}  // namespace
