/*
 * Runs the arena centre and the arena hall. The centre is a three-button menu; each button opens
 * another frame and then closes the centre. The hall shows the hero's arena record on tab 0 and,
 * on tab 1, the battles now being fought, which it requests from the server. Clicks send requests
 * through Sender(). The answers come back as published messages, and OnMessage routes them to
 * OnSignUpAnswer, OnBattleList and OnWatchAnswer. Watching takes two steps: a watch-battle request
 * for the selected battle's key, then, after a good answer, a watch-player request for the side
 * remembered when the button was clicked.
 */
#include "frames/arena/ArenaHallFrames.h"

#include <CEGUI/CEGUI.h>

#include <cstdlib>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/arena/ArenaCommon.h"
#include "frames/arena/ChooseArenaFrame.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/social/NpcSocialServices.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {
using namespace arena_ui;

// A list cell; the level columns compare their numbers, so 9 sorts before 35.
class CArenaListItem : public CSelectListBoxItem_ManualDelete {
public:
    // Set per cell by FillBattleList. Both cells being compared must have it set for the numeric
    // comparison to apply.
    bool numeric = false;
    // Falls back to the base ordering when either item is not a CArenaListItem or is not numeric.
    // atol reads only the leading digits, so text with none compares as 0.
    bool operator<(const CEGUI::ListboxItem& rhs) const override {
        const auto* other = dynamic_cast<const CArenaListItem*>(&rhs);
        if (numeric && other && other->numeric)
            return std::atol(getText().c_str()) < std::atol(other->getText().c_str());
        return CSelectListBoxItem_ManualDelete::operator<(rhs);
    }
};

namespace {
// Subscribes the handler only when the window exists, so a child missing from the layout leaves
// its handler unbound instead of failing Create. The connections are gathered into the caller's
// list, and the caller hands them to AddConnection.
template <typename Frame>
void Bind(Frame* frame, CEGUI::Window* window, const CEGUI::String& event,
          bool (Frame::*handler)(const CEGUI::EventArgs&), std::list<CEGUI::Event::Connection>* into) {
    if (window)
        into->push_back(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, frame)));
}

std::wstring Number(int64_t n) { return std::to_wstring(n); }
}  // namespace

// The centre.
bool CArenaCenterFrame::Create(const wchar_t* layoutName) {
    // If the base creation fails, nothing is looked up or bound.
    if (!CBaseDlg::Create(layoutName))
        return false;
    std::list<CEGUI::Event::Connection> connections;
    Bind(this, GetChildWindow("ArenaCenterFrame/Btn1"), CEGUI::Window::EventMouseClick, &CArenaCenterFrame::OnHallClick,
         &connections);
    Bind(this, GetChildWindow("ArenaCenterFrame/Btn2"), CEGUI::Window::EventMouseClick,
         &CArenaCenterFrame::OnPracticeClick, &connections);
    Bind(this, GetChildWindow("ArenaCenterFrame/Btn3"), CEGUI::Window::EventMouseClick,
         &CArenaCenterFrame::OnGeneralsClick, &connections);
    // The template argument is given explicitly because deduction would see CArenaCenterFrame from
    // this and CBaseDlg from the member pointer, and that conflict would fail.
    Bind<CBaseDlg>(this, GetChildWindow("ArenaCenterFrame/CloseButton"), CEGUI::Window::EventMouseClick,
                   &CBaseDlg::OnClose, &connections);
    for (const auto& c : connections)
        AddConnection(c);
    CenterOnScreen();
    return true;
}

// A non-left click returns false and does nothing else. A left click toggles the hall, reports the
// guide target, and closes the centre.
bool CArenaCenterFrame::OnHallClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"ArenaFrame");
    OnGuideTargetClicked(EventWindow(args));
    return OnClose(args);
}

bool CArenaCenterFrame::OnPracticeClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = Hero();
    // Practice needs the hero at level 25 or more and with a profession. At level 24 the hint
    // shows, and the centre stays open because the method returns before OnClose.
    if (!hero || hero->GetLevel() < 25 || !HeroHasProfession()) {
        m_pHintMgr->ShowHintNoArgs(12078);
        return true;
    }
    // The choice window is put into practice mode before the practice setup window opens.
    if (auto* choose = dynamic_cast<CChooseArenaFrame*>(Frame(L"ChooseArenaFrame", true)))
        choose->SetMode(CChooseArenaFrame::kModePractice);
    ShowModeless(L"ArenaGenralInfoFrame");
    OnGuideTargetClicked(EventWindow(args));
    return OnClose(args);
}

bool CArenaCenterFrame::OnGeneralsClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    ShowModeless(L"ArenaGenralFrame");
    return OnClose(args);
}

// The hall.
CArenaFrame::CArenaFrame() = default;
// Runs in the destructor body, so the list is handled before members such as m_items, which own
// the cells, are destroyed.
CArenaFrame::~CArenaFrame() { DetachPooledItems(m_pList); }

bool CArenaFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGameData = GameData();
    m_pTab = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("ArenaFrame/TabCtrl"));
    m_pRecordImage = GetChildWindow("ArenaFrame/ArenaImage");
    m_pBattlesImage = GetChildWindow("ArenaFrame/ArenaImage2");
    m_pList = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("ArenaFrame/ArenaList2"));
    // The order matters: ShowRecord writes the two battle counts to slots 0 and 1, the arena
    // number to slot 2 and the points to slot 3.
    const char* counts[4] = {"ArenaFrame/ArenaHistoryDesc", "ArenaFrame/ArenaHistoryDesc2", "ArenaFrame/ArenaNumberDesc",
                             "ArenaFrame/ArenaJFDesc"};
    for (int i = 0; i < 4; ++i)
        m_pCounts[i] = GetChildWindow(counts[i]);
    m_pSignUp = GetChildWindow("ArenaFrame/OkButton");
    m_pSecond = GetChildWindow("ArenaFrame/CanButton");
    // Fills the record at once because the hall opens on tab 0.
    ShowRecord(0);
    std::list<CEGUI::Event::Connection> c;
    Bind(this, m_pTab, CEGUI::TabControl::EventSelectionChanged, &CArenaFrame::OnTabChanged, &c);
    Bind(this, GetChildWindow("ArenaFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CArenaFrame::OnClose, &c);
    Bind(this, m_pSignUp, CEGUI::Window::EventMouseClick, &CArenaFrame::OnSignUpClick, &c);
    Bind(this, GetChildWindow("ArenaFrame/Button4"), CEGUI::Window::EventMouseClick, &CArenaFrame::OnWatchSideAClick, &c);
    Bind(this, GetChildWindow("ArenaFrame/Button5"), CEGUI::Window::EventMouseClick, &CArenaFrame::OnWatchSideBClick, &c);
    Bind(this, GetChildWindow("ArenaFrame/Button1"), CEGUI::Window::EventMouseClick, &CArenaFrame::OnRefreshListClick, &c);
    Bind(this, m_pList, CEGUI::Window::EventMouseClick, &CArenaFrame::OnListClick, &c);
    Bind(this, GetChildWindow("ArenaFrame/SystemButton"), CEGUI::Window::EventMouseClick, &CArenaFrame::OnSkillBookClick, &c);
    Bind(this, GetChildWindow("ArenaFrame/RemoveButton"), CEGUI::Window::EventMouseClick, &CArenaFrame::OnGeneralsClick, &c);
    Bind(this, GetChildWindow("ArenaFrame/HelpButton"), CEGUI::Window::EventMouseClick, &CArenaFrame::OnHelpClick, &c);
    for (const auto& connection : c)
        AddConnection(connection);
    CenterOnScreen();
    return true;
}

// Subscribes four ids. OnMessage acts on three of them, and MSG_200803 reaches only the base
// handler.
void CArenaFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {MSG_2012D8, MSG_2012E2, MSG_2012E3, MSG_200803})
        publisher->Subscribe(id, this);
}

void CArenaFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Messages that arrive before Create has succeeded are passed to the base and otherwise
    // ignored.
    if (!m_bCreated)
        return;
    switch (id) {
    case MSG_2012D8: OnSignUpAnswer(static_cast<uint32_t>(wParam)); break;
    // For this message, lParam carries the address of the raw battle-list bytes.
    case MSG_2012E2: OnBattleList(static_cast<uint32_t>(wParam), reinterpret_cast<const uint8_t*>(lParam)); break;
    case MSG_2012E3: OnWatchAnswer(static_cast<uint32_t>(wParam)); break;
    default: break;
    }
}

// Puts both the tab control and m_byTab back on the record tab, so the next opening starts there.
void CArenaFrame::ResetContent() {
    if (m_pTab)
        m_pTab->setSelectedTabAtIndex(0);
    m_byTab = 0;
}

bool CArenaFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    ResetContent();
    return CBaseDlg::OnClose(args);
}

// Any nonzero skip leaves the counts as they are. Refresh passes m_byTab, so the record is
// rewritten only while tab 0 is selected. If there is no record, the old texts stay.
void CArenaFrame::ShowRecord(uint32_t skip) {
    if (skip)
        return;
    const STRU_HERO_LOOK_INFO* record = HeroRecord();
    if (!record)
        return;
    SetText(m_pCounts[0], Number(record->anArenaCounts[0]) + L"场");
    SetText(m_pCounts[1], Number(record->anArenaCounts[1]) + L"场");
    SetText(m_pCounts[2], Number(record->byArenaNumber));
    SetText(m_pCounts[3], Number(record->nArenaPoints));
}

// While the hero is signed up, both watch buttons are off and the hint shows on every refresh,
// which ClampToScreen also triggers.
void CArenaFrame::Refresh() {
    ShowRecord(m_byTab);
    IHero* hero = Hero();
    const bool signedUp = hero && hero->GetArenaFlag();
    SetEnabled(GetChildWindow("ArenaFrame/Button4"), !signedUp);
    SetEnabled(GetChildWindow("ArenaFrame/Button5"), !signedUp);
    if (signedUp)
        m_pHintMgr->ShowHintNoArgs(13016);
}

void CArenaFrame::EmptyList() {
    if (m_pList)
        m_pList->resetList();
}

// The list is emptied on every tab change. Tab 1 only sends the query and is filled later by
// OnBattleList. Any other index just empties the list and records the index.
bool CArenaFrame::OnTabChanged(const CEGUI::EventArgs&) {
    EmptyList();
    m_byTab = m_pTab ? static_cast<uint8_t>(m_pTab->getSelectedTabIndex()) : 0;
    if (m_byTab == 0) {
        SetVisible(m_pRecordImage, true);
        SetVisible(m_pBattlesImage, false);
        ShowRecord(0);
    } else if (m_byTab == 1) {
        SetVisible(m_pRecordImage, false);
        SetVisible(m_pBattlesImage, true);
        if (IRequestSender* sender = Sender())
            sender->QueryArenaBattles();
    }
    return true;
}

bool CArenaFrame::OnRefreshListClick(const CEGUI::EventArgs&) {
    EmptyList();
    if (IRequestSender* sender = Sender())
        sender->QueryArenaBattles();
    return true;
}

// Each cell's user data is its entry's index in m_block. The bounds check ignores rows that point
// past the current block. For example, a row carrying index 5 against a block of 3 entries leaves
// the selection unchanged.
bool CArenaFrame::OnListClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const CEGUI::ListboxItem* item = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    if (!item)
        return true;
    const auto index = static_cast<int32_t>(reinterpret_cast<uintptr_t>(item->getUserData()));
    if (index >= 0 && static_cast<size_t>(index) < m_block.UsedCount()) {
        m_nSelected = index;
        m_selectedBattle = m_block.entries[index];
    }
    return true;
}

bool CArenaFrame::Watch(const CEGUI::EventArgs& args, bool sideA) {
    if (!IsLeftButton(args))
        return false;
    // Nothing is sent while GameState() is 1, with no selection, or when the selected battle holds
    // the empty key.
    if (GameState() == 1 || m_nSelected == -1 || m_selectedBattle.key == STRU_ARENA_BATTLE::kEmptyKey)
        return true;
    IRequestSender* sender = Sender();
    if (!sender)
        return true;
    // The side clicked last is the one watched when the answer comes.
    const uint32_t player = static_cast<uint32_t>(sideA ? m_selectedBattle.a.playerId : m_selectedBattle.b.playerId);
    // Only the clicked side's player id is kept and the other is zeroed, so OnWatchAnswer picks
    // exactly that side.
    m_dwPendingA = sideA ? player : 0;
    m_dwPendingB = sideA ? 0 : player;
    // The 64-bit key goes out low half first. A key of 0x0000000500000007 is sent as 7, then 5.
    sender->WatchArenaBattle(static_cast<uint32_t>(m_selectedBattle.key),
                             static_cast<uint32_t>(m_selectedBattle.key >> 32));
    return true;
}

bool CArenaFrame::OnWatchSideAClick(const CEGUI::EventArgs& args) { return Watch(args, true); }
bool CArenaFrame::OnWatchSideBClick(const CEGUI::EventArgs& args) { return Watch(args, false); }

// A failed answer returns early and leaves the pending ids untouched. A good one watches side A's
// player if it is set, otherwise side B's, and then clears both.
void CArenaFrame::OnWatchAnswer(uint32_t result) {
    if (result != kResultOk)
        return;
    IRequestSender* sender = Sender();
    if (sender && m_dwPendingA)
        sender->WatchArenaPlayer(m_dwPendingA);
    else if (sender && m_dwPendingB)
        sender->WatchArenaPlayer(m_dwPendingB);
    m_dwPendingA = m_dwPendingB = 0;
}

// Same level and profession gate as practice in the centre, but with a different hint.
bool CArenaFrame::OnSignUpClick(const CEGUI::EventArgs& args) {
    IHero* hero = Hero();
    if (!hero || hero->GetLevel() < 25 || !HeroHasProfession()) {
        m_pHintMgr->ShowHintNoArgs(12072);
        return true;
    }
    // Off before the request: its answer, however soon it comes, is what turns the button on again.
    SetEnabled(m_pSignUp, false);
    if (IRequestSender* sender = Sender())
        sender->ArenaSignUp();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

void CArenaFrame::OnSignUpAnswer(uint32_t result) {
    // On failure the button comes back on, and two hints show: one chosen by the result code
    // itself, then a fixed one.
    if (result != kResultOk) {
        SetEnabled(m_pSignUp, true);
        m_pHintMgr->ShowHintNoArgs(result);
        m_pHintMgr->ShowHintNoArgs(21516);
        return;
    }
    // Builds left-click arguments so that OnClose's left-button check passes and the hall closes.
    CEGUI::MouseEventArgs click = LeftClick(m_pRootWnd);
    OnClose(click);
    ShowModeless(L"SignArenaFrame");
    SetEnabled(m_pSignUp, true);
    if (IHero* hero = Hero())
        hero->SetArenaFlag(true);
    // With the hero now queued, the function bar buttons go off and team windows close.
    EnableFuncBarButtons(false);
    CloseTeamWindows();
}

void CArenaFrame::OnBattleList(uint32_t result, const uint8_t* block) {
    // The block is decoded whatever the result, but the list is refilled only on success.
    ReadArenaBattleList(block, &m_block);
    if (result == kResultOk)
        FillBattleList();
}

void CArenaFrame::FillBattleList() {
    if (!m_pList)
        return;
    // Columns are added only on the first fill. The level columns 1 and 4 are tagged NumericSort.
    if (m_pList->getColumnCount() == 0) {
        const wchar_t* titles[6] = {L"甲方", L"等级", L"职业", L"乙方", L"等级", L"职业"};
        const float widths[6] = {105, 75, 75, 105, 75, 75};
        for (CEGUI::uint c = 0; c < 6; ++c) {
            m_pList->addColumn(ToUIString(titles[c]), c, CEGUI::UDim(0, widths[c]));
            m_pList->getHeaderSegmentForColumn(c).setUserString("NumericSort", c == 1 || c == 4 ? "True" : "False");
        }
    }
    const size_t count = m_block.UsedCount();
    // The pool only grows, by six cells per entry, and its cells are reused across fills. For
    // example, 4 entries need at least 24 cells.
    while (m_items.size() < count * 6)
        m_items.push_back(std::make_unique<CArenaListItem>());
    m_pList->resetList();
    // The clicked battle keeps its place only while the new block still holds it.
    int32_t kept = -1;
    size_t next = 0;
    CEGUI::uint row = 0;
    bool first = true;
    for (size_t i = 0; i < count; ++i) {
        const STRU_ARENA_BATTLE& battle = m_block.entries[i];
        // Battles with a side whose player id is -1 are left out and use no cells. Shown rows
        // still carry their block index i.
        if (battle.a.playerId == -1 || battle.b.playerId == -1)
            continue;
        // An empty key never counts as a match, so an unselected state cannot latch onto an empty
        // entry.
        if (m_nSelected != -1 && battle.key == m_selectedBattle.key && battle.key != STRU_ARENA_BATTLE::kEmptyKey)
            kept = static_cast<int32_t>(i);
        const std::wstring texts[6] = {battle.a.name, Number(battle.a.level), ProfessionText(battle.a.profession),
                                       battle.b.name, Number(battle.b.level), ProfessionText(battle.b.profession)};
        CArenaListItem* cells[6];
        for (int c = 0; c < 6; ++c) {
            cells[c] = m_items[next++].get();
            SetListItem(texts[c], cells[c], 0xFFFFFFFFu, static_cast<uint32_t>(i));
            cells[c]->numeric = c == 1 || c == 4;
            cells[c]->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(i)));
        }
        // The row id is the block index. Each insert goes at the index returned for the row before
        // it, starting from 0.
        row = m_pList->insertRow(cells[0], 0, first ? 0 : row, static_cast<CEGUI::uint>(i));
        first = false;
        for (CEGUI::uint c = 1; c < 6; ++c)
            m_pList->setItem(cells[c], c, row);
    }
    // If the selected battle is no longer in the block, both the index and the copy are cleared,
    // and Watch then sends nothing until a new click.
    m_nSelected = kept;
    if (kept == -1)
        m_selectedBattle = STRU_ARENA_BATTLE();
    else
        m_selectedBattle = m_block.entries[kept];
}

bool CArenaFrame::OnSkillBookClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // An open skill book is closed and shown again, and then its third tab (index 2) is selected
    // when that tab exists.
    if (IsOpen(L"PlayerSkillFrame"))
        CloseFrame(L"PlayerSkillFrame");
    ShowModeless(L"PlayerSkillFrame");
    if (CBaseDlg* book = Frame(L"PlayerSkillFrame", false))
        if (auto* tab = dynamic_cast<CEGUI::TabControl*>(book->GetChildWindow("PlayerSkillFrame/TabPage")))
            if (tab->getTabCount() > 2)
                tab->setSelectedTabAtIndex(2);
    return true;
}

bool CArenaFrame::OnGeneralsClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    ShowModeless(L"ArenaGenralFrame");
    return true;
}

bool CArenaFrame::OnHelpClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The help frame is fetched before the toggle, and the topic is opened after it.
    auto* help = dynamic_cast<CHelpDocFrame*>(Frame(L"HelpDocFrame", true));
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"HelpDocFrame");
    if (help)
        help->OpenTopic(kHelpTopic);
    return true;
}

}  // namespace KZ
