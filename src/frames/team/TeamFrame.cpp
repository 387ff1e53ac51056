/*
 * The team window: it builds five member rows from a row layout and a three-column applicant list,
 * fills both from the team object in Refresh, and turns button presses into team manager requests.
 * Every handler fetches the team again through TeamOf, and the selected row's window ID is the
 * member index that SelectedMember reads. Messages subscribed in SetPublisher reach OnMessage,
 * which shows hints, closes frames and calls Refresh. A quit or kick pressed during battle (game
 * state 1) is stored and carried out by RunDeferredActions on a later message, or dropped when the
 * team ends first.
 */
#include "frames/team/TeamFrame.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/HeadImgMgr.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/social/NpcSocialServices.h"
#include "frames/team/TeamCommon.h"
#include "frames/video/VideoMgrFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "quenby/VideoRoom.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// kMsgMsgBoxAnswer is not in kTeamMsgs, and OnMessage unsubscribes from it after each answer it
// receives.
constexpr uint32_t kMsgTeamShown = 0x2007F0, kMsgTeamShown2 = 0x2007F1, kMsgMsgBoxAnswer = 0x2007EA;
// Every id that SetPublisher subscribes; each one has a case in OnMessage, and an id added here
// without a case reaches only CBaseDlg::OnMessage.
constexpr uint32_t kTeamMsgs[] = {0x2007F0, 0x200539, 0x2007F1, 0x200537, 0x200534, 0x200535, 0x200546,
                                  0x20052E, 0x200547, 0x200548, 0x20054A, 0x20054B, 0x200544, 0x200545,
                                  0x200542, 0x200532, 0x20053E, 0x200549, 0x200550, 0x200418, 0x200552,
                                  0x20042C, 0x200554, 0x200556, 0x200533, 0x20045E, 0x200430};
// Tags sent with the message boxes and returned as wParam of kMsgMsgBoxAnswer, so OnMessage can
// tell which question was answered; an lParam of 2 is taken as the accepting answer.
constexpr MsgValue kTagSummon = 1;
constexpr MsgValue kTagLeaveRoom = 2;

// A level cell sorts by the level it carries.
class CLevelCell : public CSelectListBoxItem_ManualDelete {
public:
    // Compares the user data as integers; Refresh stores the applicant's level there, so levels
    // sort by number (9 before 10) rather than as text, where "10" would come before "9".
    bool operator<(const CEGUI::ListboxItem& rhs) const override {
        return reinterpret_cast<uintptr_t>(getUserData()) < reinterpret_cast<uintptr_t>(rhs.getUserData());
    }
};

// The caption is cut to its first 40 characters.
void SetCaption(CEGUI::Window* w, const std::wstring& text) {
    if (w)
        w->setText(ToGuiString(text.substr(0, 40)));
}
// These wrappers ignore a null window, so a child missing from the layout can be passed without a
// check.
void ShowWnd(CEGUI::Window* w, bool shown) {
    if (w)
        w->setVisible(shown);
}
void EnableWnd(CEGUI::Window* w, bool enabled) {
    if (w)
        w->setEnabled(enabled);
}

// A member's video button that cannot be used is disabled and greyed: its caption draws grey in
// every state (the look's own colours come back with the flag), redrawn only when the flag changes.
const char* const kGreyedFlag = "Greyed";
// The caption colour properties that greying swaps; one that the window's look lacks is skipped.
const char* const kCaptionColours[] = {"NormalTextColour", "HoverTextColour", "PushedTextColour"};
void SetGreyed(CEGUI::Window* w, bool greyed) {
    // Returning when the flag already matches keeps a second greying call from saving the grey
    // colour over the kept original.
    if (!w || IsGreyed(w) == greyed)
        return;
    for (const char* property : kCaptionColours) {
        if (!w->isPropertyPresent(property))
            continue;
        // The saved copy's key, e.g. "KeptNormalTextColour".
        const CEGUI::String kept = CEGUI::String("Kept") + property;
        if (greyed) {
            w->setUserString(kept, w->getProperty(property));
            w->setProperty(property, "tl:FF7F7F7F tr:FF7F7F7F bl:FF7F7F7F br:FF7F7F7F");
        } else if (w->isUserStringDefined(kept)) {
            w->setProperty(property, w->getUserString(kept));
        }
    }
    // This flag is what IsGreyed reads.
    w->setUserString(kGreyedFlag, greyed ? "True" : "False");
    w->invalidate();
}
// Enabling and ungreying go together, so a disabled button always looks greyed.
void SetVideoButtonUsable(CEGUI::Window* w, bool usable) {
    EnableWnd(w, usable);
    SetGreyed(w, !usable);
}

// Yields an empty string when the member or its name is null, so no std::wstring is built from a
// null pointer.
std::wstring NameOf(ITeamMember* m) { return m && m->GetName() ? m->GetName() : L""; }

}  // namespace

bool IsGreyed(const CEGUI::Window* window) {
    // A window that was never greyed has no flag string and counts as not greyed; only the exact
    // value "True" counts.
    return window && window->isUserStringDefined(kGreyedFlag) && window->getUserString(kGreyedFlag) == "True";
}

CTeamFrame::~CTeamFrame() {
    // The list is detached from the pooled cells before the pool in m_cells is freed.
    DetachPooledItems(m_pApplyList);
    ClearListItemPool(m_cells);
}

bool CTeamFrame::Create(const wchar_t* layoutName) {
    // Returns false only when the base dialog fails; every child looked up afterwards may be null
    // and is checked where used.
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Kept for the head pictures of members without a custom head in Refresh.
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    m_pTacticLabel = GetChildWindow("TeamFrame/Strategies");
    m_pCheck = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("TeamFrame/Check"));
    m_pApplyList = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("TeamFrame/ApplyList"));
    m_pAccept = GetChildWindow("TeamFrame/AcceptButton");
    m_pRefuse = GetChildWindow("TeamFrame/RefuseButton");
    m_pClear = GetChildWindow("TeamFrame/ClearListButton");
    m_pFunc = GetChildWindow("TeamFrame/FuncButton");
    m_pQuit = GetChildWindow("TeamFrame/QuitTeamButton");
    m_pTeamSet = GetChildWindow("TeamFrame/TeamSetButton");
    m_pLeaderButton = GetChildWindow("TeamFrame/TeamHeaderButton");
    m_pKickButton = GetChildWindow("TeamFrame/GetOutButton");

    using Handler = bool (CTeamFrame::*)(const CEGUI::EventArgs&);
    // Skips a null window, so a control missing from the layout simply has no handler.
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, Handler handler) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // The member rows under the text background, each from the row layout with its own prefix.
    CEGUI::Window* rowParent = GetChildWindow("TeamFrame/TextBGImg1");
    // Rows are stacked from y = 6, each placed below the previous one with a 2-pixel gap and
    // rounded down to a whole pixel; rows 40 high land at 6, 48 and 90.
    float y = 6.f;
    // A row whose layout fails is skipped without moving y, so the next row takes its place on
    // screen while keeping its own index i.
    for (int i = 0; i < 5 && rowParent; ++i) {
        char prefix[32];
        // The prefix keeps each row's window names unique, e.g. "TeamMemberItem2".
        std::snprintf(prefix, sizeof prefix, "TeamMemberItem%d", i);
        CEGUI::Window* row = nullptr;
        try {
            row = CEGUI::CWindowMgr::LoadWindowLayout("TeamItemFrame1.layout", prefix, "");
        } catch (const CEGUI::Exception&) {
            row = nullptr;
        }
        if (!row)
            continue;
        // Slot 0 is the row and slots 1 to 6 its descendants with IDs 1 to 6: the portrait, the
        // name, the level text, then the make-leader, kick and video buttons.
        for (int c = 0; c < 7; ++c)
            m_rows[i][c] = c == 0 ? row : row->getChildRecursive(static_cast<CEGUI::uint>(c));
        // The IDs are changed only after the lookups: the row and its portrait then carry the
        // member index i, which the press and hover handlers turn into a team member.
        row->setID(static_cast<CEGUI::uint>(i));
        if (m_rows[i][1])
            m_rows[i][1]->setID(static_cast<CEGUI::uint>(i));
        rowParent->addChild(row);
        row->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 6.f), CEGUI::UDim(0, y)));
        y = static_cast<float>(static_cast<int>(y + row->getHeight().d_offset + 2.f));
        row->setVisible(true);
        bind(m_rows[i][1], CEGUI::Window::EventMouseMove, &CTeamFrame::OnPortraitHover);
        // The three buttons also select their row on mouse down, which comes before the click, so
        // the click handlers act on the member of the row that was pressed.
        for (int c = 0; c <= 3; ++c)
            bind(m_rows[i][c], CEGUI::Window::EventMouseButtonDown, &CTeamFrame::OnRowPressed);
        for (int c = 4; c <= 6; ++c)
            bind(m_rows[i][c], CEGUI::Window::EventMouseButtonDown, &CTeamFrame::OnRowButtonPressed);
        bind(m_rows[i][4], CEGUI::Window::EventMouseClick, &CTeamFrame::OnMakeLeaderClick);
        bind(m_rows[i][5], CEGUI::Window::EventMouseClick, &CTeamFrame::OnKickClick);
        bind(m_rows[i][6], CEGUI::Window::EventMouseClick, &CTeamFrame::OnVideoClick);
    }
    // Single-row selection keeps getFirstSelectedItem pointing at one applicant; column ids 0 to 2
    // are the ones that setItem uses in Refresh.
    if (m_pApplyList) {
        m_pApplyList->addColumn(ToGuiString(L"昵称"), 0, CEGUI::UDim(0, 120));
        m_pApplyList->addColumn(ToGuiString(L"职业"), 1, CEGUI::UDim(0, 55));
        m_pApplyList->addColumn(ToGuiString(L"等级"), 2, CEGUI::UDim(0, 55));
        m_pApplyList->setUserSortControlEnabled(true);
        m_pApplyList->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
    }
    bind(GetChildWindow("TeamFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CTeamFrame::OnClose);
    bind(m_pQuit, CEGUI::Window::EventMouseClick, &CTeamFrame::OnQuitTeamClick);
    bind(m_pAccept, CEGUI::Window::EventMouseClick, &CTeamFrame::OnAcceptClick);
    bind(m_pRefuse, CEGUI::Window::EventMouseClick, &CTeamFrame::OnRefuseClick);
    bind(m_pClear, CEGUI::Window::EventMouseClick, &CTeamFrame::OnClearListClick);
    bind(m_pFunc, CEGUI::Window::EventMouseClick, &CTeamFrame::OnFuncClick);
    bind(GetChildWindow("TeamFrame/StrategiesButton"), CEGUI::Window::EventMouseClick, &CTeamFrame::OnStrategiesClick);
    bind(m_pTeamSet, CEGUI::Window::EventMouseClick, &CTeamFrame::OnTeamSetClick);
    bind(m_pCheck, CEGUI::Window::EventMouseClick, &CTeamFrame::OnCheckClick);
    bind(m_pApplyList, CEGUI::Window::EventMouseClick, &CTeamFrame::OnApplyListClick);
    bind(m_pLeaderButton, CEGUI::Window::EventMouseClick, &CTeamFrame::OnMakeLeaderClick);
    bind(m_pKickButton, CEGUI::Window::EventMouseClick, &CTeamFrame::OnKickClick);
    // Both moving and leaving go to the same handler, so the member tip is hidden once the mouse
    // is off a portrait or out of the frame.
    bind(m_pRootWnd, CEGUI::Window::EventMouseMove, &CTeamFrame::OnFrameMouseMove);
    bind(m_pRootWnd, CEGUI::Window::EventMouseLeavesArea, &CTeamFrame::OnFrameMouseMove);
    CenterOnScreen();
    return true;
}

void CTeamFrame::SetPublisher(IMessagePublisher* publisher) {
    // A null publisher is stored as well, and then nothing is subscribed.
    m_pPublisher = publisher;
    if (!publisher)
        return;
    for (uint32_t id : kTeamMsgs)
        publisher->Subscribe(id, this);
}

CEGUI::Window* CTeamFrame::GetRowChild(int row, int child) const {
    // Returns null for any row outside 0 to 4 or child outside 0 to 6.
    return row >= 0 && row < 5 && child >= 0 && child < 7 ? m_rows[row][child] : nullptr;
}

// Blanks all five rows, including rows without a member, and hides their buttons; Refresh shows
// the buttons again only where they apply.
void CTeamFrame::ClearRows() {
    CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr;
    for (auto& row : m_rows) {
        if (row[1]) {
            SetStaticImage(L"", row[1]);
            if (heads)
                heads->RemoveHeadImage(row[1]);
        }
        SetCaption(row[2], L"");
        SetCaption(row[3], L"");
        for (int c = 4; c <= 6; ++c)
            ShowWnd(row[c], false);
    }
}

void CTeamFrame::Refresh() {
    // Nothing is drawn while the window is hidden; the messages that show it call Refresh again.
    if (!m_bCreated || !m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    // The highlight is hidden on every refresh, but m_pSelectedRow still points at that row, so
    // the make-leader and kick handlers can still act on it.
    if (m_pSelectedRow)
        m_pSelectedRow->setProperty("FrameEnabled", "False");
    const int32_t status = TeamStatus(m_pGameCore);
    // With no team status or no team the previous contents stay on screen.
    if (status == 0)
        return;
    ITeam* team = TeamOf(m_pGameCore);
    if (!team)
        return;
    UpdateTacticLabel();
    // The function button: step away while following, return while away.
    if (status == 2 || status == 3) {
        ShowWnd(m_pFunc, true);
        SetCaption(m_pFunc, status == 2 ? L"暂离" : L"归队");
    } else {
        ShowWnd(m_pFunc, false);
        SetCaption(m_pFunc, L"");
    }
    const bool leader = HeroLeads(m_pGameCore, team);
    SetCaption(m_pQuit, leader ? L"解散" : L"离开");
    // The leader's two buttons start disabled; SelectRow enables them once another member's row is
    // chosen.
    for (CEGUI::Window* w : {m_pLeaderButton, m_pKickButton}) {
        ShowWnd(w, leader);
        EnableWnd(w, false);
    }
    ShowWnd(m_pCheck, leader);
    ShowWnd(m_pTeamSet, leader);

    ClearRows();
    const uint32_t heroId = HeroIdOf(m_pGameCore);
    CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr;
    const int count = team->GetMemberCount();
    // At most five rows are filled; a null member leaves its row blank.
    for (int i = 0; i < count && i < 5; ++i) {
        ITeamMember* m = team->GetMemberAt(i);
        if (!m)
            continue;
        auto& row = m_rows[i];
        // A leader gets the per-row buttons on every row but his own.
        if (leader && m->GetId() != heroId)
            for (int c = 4; c <= 6; ++c)
                ShowWnd(row[c], true);
        if (row[1]) {
            // A custom head goes through the head manager; otherwise the game data's picture for
            // the head id is drawn at 48 by 48, and without one the portrait stays blank.
            if (m->HasCustomHead()) {
                if (heads)
                    heads->SetHeadImage(row[1], m->GetId());
            } else if (const STRU_HEAD_PICTURE* pic = m_pGameData ? m_pGameData->GetHeadPicture(m->GetHeadId()) : nullptr) {
                SetImageFromFile(pic->smallFile, 0, 0, 48, 48, row[1], false, 1.0f, 1.0f);
            }
        }
        SetCaption(row[2], NameOf(m));
        const wchar_t* job = ProfessionName(m->GetJob());
        // 41 wide characters hold 40 plus the terminator, the same limit SetCaption clips to.
        wchar_t text[41];
        std::swprintf(text, 41, L"%d级 %ls", m->GetLevel(), job ? job : L"无职业");
        SetCaption(row[3], text);
    }
    // Team video buttons follow the video chat's seats while team video is on.
    for (int i = 0; i < count && i < 5; ++i) {
        ITeamMember* m = team->GetMemberAt(i);
        const bool off = CTeamVideo::IsTeamVideoOn() && m && CTeamVideo::IsSeatButtonDisabled(m->GetId());
        SetVideoButtonUsable(m_rows[i][6], !off);
    }
    // Applicants.
    if (m_pApplyList) {
        // The pooled cells are taken off the list before it is reset, and are refilled below
        // rather than created anew.
        DetachPooledItems(m_pApplyList);
        m_pApplyList->resetList();
    }
    // Accept and Refuse stay disabled until an applicant row is selected.
    SetTwoButtons(false);
    const int32_t listed = team->GetApplicantCount();
    // A negative applicant count leaves the list empty and the three buttons as they were.
    if (listed >= 0 && m_pApplyList) {
        const int n = static_cast<uint8_t>(listed);
        if (n == 0) {
            ShowWnd(m_pAccept, false);
            ShowWnd(m_pRefuse, false);
            ShowWnd(m_pClear, false);
        } else {
            ShowWnd(m_pAccept, true);
            ShowWnd(m_pRefuse, true);
            ShowWnd(m_pClear, true);
            // The pool grows by whole triples (name, job, level) and never shrinks: two applicants
            // need six cells, and a later single applicant reuses the first three.
            while (m_cells.size() < static_cast<size_t>(3 * n)) {
                m_cells.push_back(new CSelectListBoxItem_ManualDelete());
                m_cells.push_back(new CSelectListBoxItem_ManualDelete());
                m_cells.push_back(new CLevelCell());
            }
            for (int i = 0; i < n; ++i) {
                const STRU_TEAM_APPLICANT* a = team->GetApplicant(i);
                if (!a)
                    continue;
                // Applicant i always uses cells 3i, 3i+1 and 3i+2.
                CSelectListBoxItem_ManualDelete* cells[3] = {m_cells[3 * i], m_cells[3 * i + 1], m_cells[3 * i + 2]};
                const wchar_t* job = ProfessionName(a->byJob);
                // The applicant id passed with each cell is what AnswerApplicant and
                // OnApplyListClick read back with getID.
                SetListItem(a->name, cells[0], 0, a->dwId);
                SetListItem(job ? job : L"无职业", cells[1], 0, a->dwId);
                SetListItem(std::to_wstring(a->nLevel), cells[2], 0, a->dwId);
                // The level goes into the user data for CLevelCell's numeric sort.
                cells[2]->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(a->nLevel)));
                // Rows are inserted in the team's order, and the row ID carries the applicant id
                // that OnClearListClick reads.
                const CEGUI::uint row = m_pApplyList->insertRow(cells[0], 0, static_cast<CEGUI::uint>(i));
                m_pApplyList->setRowID(row, a->dwId);
                m_pApplyList->setItem(cells[1], 1, row);
                m_pApplyList->setItem(cells[2], 2, row);
            }
            // When nothing is selected after the rebuild, the first cell in the pool is selected
            // so Accept and Refuse can be used at once.
            if (!m_pApplyList->getFirstSelectedItem() && !m_cells.empty() && m_pApplyList->getRowCount() > 0)
                m_pApplyList->setItemSelectState(m_cells[0], true);
            if (m_pApplyList->getFirstSelectedItem())
                SetTwoButtons(true);
        }
    }
    if (m_pCheck) {
        // The check box mirrors bit 0 of the third recruit byte, the same bit OnCheckClick writes.
        uint8_t b[3] = {0, 0, 0};
        team->GetRecruitInfo(&b[0], &b[1], &b[2]);
        m_pCheck->setSelected((b[2] & 1) != 0);
    }
}

void CTeamFrame::SetTwoButtons(bool enabled) {
    EnableWnd(m_pAccept, enabled);
    EnableWnd(m_pRefuse, enabled);
}

void CTeamFrame::UpdateTacticLabel() {
    ITeam* team = TeamOf(m_pGameCore);
    if (!team || !m_pTacticLabel)
        return;
    // 255 shows the caption for no formation; an id with no record leaves the label unchanged.
    if (team->GetTactic() == 255) {
        SetCaption(m_pTacticLabel, L"无阵型");
    } else if (const STRU_TACTIC_RECORD* t = TacticOf(m_pGameCore, team->GetTactic())) {
        SetCaption(m_pTacticLabel, t->name);
    }
}

ITeamMember* CTeamFrame::SelectedMember(ITeam* team) const {
    if (!team || !m_pSelectedRow)
        return nullptr;
    // The row's ID is the member index set in Create.
    return team->GetMemberAt(static_cast<int32_t>(m_pSelectedRow->getID()));
}

void CTeamFrame::SelectRow(CEGUI::Window* row, int button) {
    // A null row keeps the current selection and highlight.
    if (row) {
        if (m_pSelectedRow)
            m_pSelectedRow->setProperty("FrameEnabled", "False");
        row->setProperty("FrameEnabled", "True");
        m_pSelectedRow = row;
    }
    ITeam* team = TeamOf(m_pGameCore);
    ITeamMember* m = team && row ? team->GetMemberAt(static_cast<int32_t>(row->getID())) : nullptr;
    if (!m)
        return;
    // A right press also opens the member's player information.
    if (button == CEGUI::RightButton)
        ShowPlayerInfo(m->GetId());
    // Make-leader and kick are enabled only for a member other than the hero.
    const bool self = m->GetId() == HeroIdOf(m_pGameCore);
    EnableWnd(m_pLeaderButton, !self);
    EnableWnd(m_pKickButton, !self);
}

bool CTeamFrame::OnRowPressed(const CEGUI::EventArgs& args) {
    // A press on the row or on its portrait, name or level text.
    CEGUI::Window* row = EventWindow(args);
    for (const auto& r : m_rows)
        if (row && r[0] && row->getParent() == r[0])
            row = r[0];
    ITeam* team = TeamOf(m_pGameCore);
    SelectRow(row, MouseButtonOf(args));
    // The press counts as handled only when the row's index holds a member.
    return team && row && team->GetMemberAt(static_cast<int32_t>(row->getID()));
}

bool CTeamFrame::OnRowButtonPressed(const CEGUI::EventArgs& args) {
    CEGUI::Window* button = EventWindow(args);
    // The grandparent is the default; it is replaced by the row when the button is a direct child
    // of it.
    CEGUI::Window* row = button && button->getParent() ? button->getParent()->getParent() : nullptr;
    // The buttons sit in the row itself or one level down.
    for (const auto& r : m_rows)
        if (button && button->getParent() == r[0])
            row = r[0];
    // Passed as a left press, so a button never opens the player information.
    SelectRow(row, CEGUI::LeftButton);
    return true;
}

void CTeamFrame::ShowPlayerInfo(uint32_t playerId) {
    // The invalid id 0xFFFFFFFF, the hero's own id and a missing window manager are ignored.
    if (playerId == 0xFFFFFFFFu || playerId == HeroIdOf(m_pGameCore) || !m_pWndMgr)
        return;
    // The viewed id is stored in the information frame before the request is sent.
    if (auto* see = dynamic_cast<CSeeInfoFrame*>(m_pWndMgr->GetDlg(L"SeeInfoFrame", true)))
        see->m_dwViewedId = playerId;
    if (IHero* hero = HeroOf(m_pGameCore))
        hero->BeginInfoRequest(1);
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->RequestPlayerInfo(playerId);
}

bool CTeamFrame::OnPortraitHover(const CEGUI::EventArgs& args) {
    // The portrait's ID is the member index, as set in Create.
    CEGUI::Window* portrait = EventWindow(args);
    ITeam* team = TeamOf(m_pGameCore);
    ITeamMember* m = team && portrait ? team->GetMemberAt(static_cast<int32_t>(portrait->getID())) : nullptr;
    if (m)
        ShowMemberTip(m_pWndMgr, m, args);
    return true;
}

// Returns false so the event goes on; the tip is hidden for any window that is not a portrait.
bool CTeamFrame::OnFrameMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* w = EventWindow(args);
    for (const auto& row : m_rows)
        if (w && w == row[1])
            return false;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return false;
}

bool CTeamFrame::OnMakeLeaderClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    ITeam* team = TeamOf(m_pGameCore);
    // Acts on the selected row; SelectRow enables this button only for another member.
    if (ITeamMember* m = SelectedMember(team))
        TeamMgrOf(m_pGameCore)->TransferLeader(m->GetId());
    return true;
}

bool CTeamFrame::OnKickClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    ITeam* team = TeamOf(m_pGameCore);
    ITeamMember* m = SelectedMember(team);
    if (!m)
        return true;
    // During battle the kick is stored and only a hint naming the member is shown; a second kick
    // in battle replaces the first stored one.
    if (GameStateOf(m_pGameCore) == 1) {
        m_dwDeferredKick = m->GetId();
        m_pHintMgr->ShowHintStrArgs(77, {NameOf(m)});
    } else {
        TeamMgrOf(m_pGameCore)->KickMember(m->GetId());
    }
    return true;
}

bool CTeamFrame::AnswerApplicant(const CEGUI::EventArgs& args, bool accept) {
    if (!IsLeftPress(args))
        return false;
    ITeam* team = TeamOf(m_pGameCore);
    // With five members both Accept and Refuse do nothing.
    if (!team || team->GetMemberCount() >= 5)
        return true;
    CEGUI::ListboxItem* cell = m_pApplyList ? m_pApplyList->getFirstSelectedItem() : nullptr;
    // A cell whose id is 0xFFFFFFFF is not answered, but the alarm is stopped and the window
    // refreshed either way.
    if (cell && cell->getID() != 0xFFFFFFFFu) {
        if (accept)
            TeamMgrOf(m_pGameCore)->AcceptApplicant(cell->getID());
        else
            TeamMgrOf(m_pGameCore)->RefuseApplicant(cell->getID());
    }
    SetTeamAlarm(m_pWndMgr, false);
    Refresh();
    return true;
}

bool CTeamFrame::OnAcceptClick(const CEGUI::EventArgs& args) { return AnswerApplicant(args, true); }

bool CTeamFrame::OnRefuseClick(const CEGUI::EventArgs& args) { return AnswerApplicant(args, false); }

bool CTeamFrame::OnClearListClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    ITeam* team = TeamOf(m_pGameCore);
    // Each listed row is refused by its row ID before the whole list is cleared; the alarm stops
    // even when nothing was listed.
    if (team && team->GetApplicantCount() > 0 && m_pApplyList) {
        for (CEGUI::uint r = 0; r < m_pApplyList->getRowCount(); ++r) {
            const CEGUI::uint id = m_pApplyList->getRowID(r);
            if (id != 0xFFFFFFFFu)
                TeamMgrOf(m_pGameCore)->RefuseApplicant(id);
        }
        TeamMgrOf(m_pGameCore)->ClearApplicants();
        Refresh();
    }
    SetTeamAlarm(m_pWndMgr, false);
    return true;
}

bool CTeamFrame::OnApplyListClick(const CEGUI::EventArgs& args) {
    ITeam* team = TeamOf(m_pGameCore);
    // A full team ignores clicks on the list.
    if (!team || team->GetMemberCount() >= 5 || !m_pApplyList)
        return true;
    CEGUI::ListboxItem* cell = m_pApplyList->getFirstSelectedItem();
    // The buttons follow whether any row is now selected.
    SetTwoButtons(cell != nullptr);
    if (cell && MouseButtonOf(args) == CEGUI::RightButton)
        ShowPlayerInfo(cell->getID());
    return true;
}

bool CTeamFrame::OnCheckClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    ITeam* team = TeamOf(m_pGameCore);
    if (!team || !m_pCheck)
        return true;
    uint8_t b[3] = {0, 0, 0};
    team->GetRecruitInfo(&b[0], &b[1], &b[2]);
    // Only bit 0 of the third byte follows the box's current state; the other bytes and bits are
    // written back as read.
    b[2] = static_cast<uint8_t>(m_pCheck->isSelected() ? (b[2] | 1) : (b[2] & ~1));
    TeamMgrOf(m_pGameCore)->SetRecruitInfo(b[0], b[1], b[2]);
    return true;
}

bool CTeamFrame::OnStrategiesClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args) || !m_pWndMgr)
        return false;
    // The team window is hidden before the formation window is shown, and the guide is told its
    // target was clicked.
    m_pWndMgr->HideFrameByName(L"TeamFrame");
    m_pWndMgr->ShowFrame(L"TeamTacticFrame", true, true);
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CTeamFrame::OnTeamSetClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args) || !m_pWndMgr)
        return false;
    m_pWndMgr->ToggleFrame(L"TeamSetFrame");
    return true;
}

bool CTeamFrame::OnQuitTeamClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    ITeam* team = TeamOf(m_pGameCore);
    // Without a team status, a team or a leader nothing happens.
    if (TeamStatus(m_pGameCore) == 0 || !team || !team->GetLeader())
        return true;
    const bool leader = HeroLeads(m_pGameCore, team);
    // Where the hero's area forbids it the leader and a follower get different hints.
    if (AreaForbids(m_pGameCore, 0x8000)) {
        m_pHintMgr->ShowHintNoArgs(leader ? 9058 : 9057);
        return true;
    }
    if (GameStateOf(m_pGameCore) == 1) {
        m_pHintMgr->ShowHintNoArgs(leader ? 78 : 76);
        // 2 is stored for a leader and 1 for a follower, but RunDeferredActions only tests for
        // non-zero and decides again from the team at that time.
        m_byDeferredQuit = leader ? 2 : 1;
        return true;
    }
    if (leader)
        TeamMgrOf(m_pGameCore)->DisbandTeam();
    else
        TeamMgrOf(m_pGameCore)->LeaveTeam();
    SetTeamAlarm(m_pWndMgr, false);
    return true;
}

bool CTeamFrame::OnFuncClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    const int32_t position = RunTeamFunction(m_pGameCore, m_pHintMgr, TeamOf(m_pGameCore));
    // -1 means RunTeamFunction has done all there is; any other value is the summon item's
    // main-bag position.
    if (position == -1)
        return true;
    std::vector<std::wstring>& strings = m_pHintMgr->SharedStrings();
    // The shared strings are cleared first so no stale name appears; they stay empty when the bag
    // has no such item or it has no name.
    strings.clear();
    IBag* bag = MainBagOf(m_pGameCore);
    if (IItem* item = bag ? bag->GetItem(position, 0) : nullptr)
        if (const wchar_t* name = item->GetName())
            strings.push_back(name);
    // The OK of this box returns as kMsgMsgBoxAnswer with kTagSummon and sends the summon.
    ShowMsgBoxStrArgs(56, kTagSummon);
    return true;
}

bool CTeamFrame::OnVideoClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    CVideoMgrFrame* video = CVideoMgrFrame::Find(true);
    if (!video)
        return true;
    // In team mode a member's video is requested, in room mode the hero is asked to leave his room
    // first, and otherwise team video is requested.
    if (video->IsTeamMode()) {
        ITeamMember* m = SelectedMember(TeamOf(m_pGameCore));
        if (!m || m->GetId() == 0xFFFFFFFFu)
            return true;
        if (IVideoRoomRequest* request = GetVideoRoomRequest())
            request->RequestMemberVideo(HeroIdOf(m_pGameCore), m->GetId());
    } else if (video->IsRoomMode()) {
        // The hero must leave his video room first.
        ShowMsgBoxNoArgs(5001, kTagLeaveRoom);
    } else {
        video->RequestTeamVideo();
    }
    return true;
}

void CTeamFrame::SetMemberDisabled(uint32_t memberId, bool disabled) {
    // Ignores the invalid id 0xFFFFFFFF and a window that was not created.
    if (memberId == 0xFFFFFFFFu || !m_bCreated)
        return;
    ITeam* team = TeamOf(m_pGameCore);
    if (!team)
        return;
    const int32_t index = team->GetMemberIndex(memberId);
    // Only indexes from 1 up to the member count take effect.
    if (index <= 0 || index >= team->GetMemberCount())
        return;
    SetVideoButtonUsable(m_rows[index][6], !disabled);
}

bool CTeamFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TeamFrame");
    return true;
}

bool CTeamFrame::OnHidden(const CEGUI::EventArgs& args) {
    // Clearing the rows on hiding removes the head images from the portraits.
    CBaseDlg::OnHidden(args);
    if (m_bCreated)
        ClearRows();
    if (m_pGuideStep)
        HideGuideEffects();
    // Returns false so the event goes on.
    return false;
}

void CTeamFrame::DropDeferredActions() {
    // Zero in either field means nothing is pending.
    m_byDeferredQuit = 0;
    m_dwDeferredKick = 0;
}

void CTeamFrame::RunDeferredActions() {
    // Called on message 0x20045E.
    ITeam* team = TeamOf(m_pGameCore);
    ITeamMgr* mgr = TeamMgrOf(m_pGameCore);
    if (!team || !team->GetLeader() || TeamStatus(m_pGameCore) == 0) {
        // The team they were asked for is gone; they must not act on a later team.
        DropDeferredActions();
        return;
    }
    if (m_byDeferredQuit) {
        // The team as it stands now decides: a member who became leader during the battle disbands
        // it, a leader who handed the lead on leaves it.
        if (HeroLeads(m_pGameCore, team))
            mgr->DisbandTeam();
        else
            mgr->LeaveTeam();
        m_byDeferredQuit = 0;
    }
    if (m_dwDeferredKick) {
        // The kick runs only if the member is still in the team and the hero still leads; the
        // stored id is cleared either way.
        if (team->FindMember(m_dwDeferredKick) && HeroLeads(m_pGameCore, team))
            mgr->KickMember(m_dwDeferredKick);
        m_dwDeferredKick = 0;
    }
}

void CTeamFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base dialog sees each message first.
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    ITeam* team = TeamOf(m_pGameCore);
    // For most messages wParam is a result code; a failed result is passed to the hint manager as
    // the text id.
    const uint32_t result = static_cast<uint32_t>(wParam);
    const bool ok = result == kTeamResultOk;
    const uint32_t heroId = HeroIdOf(m_pGameCore);
    const bool visible = m_pRootWnd && m_pRootWnd->isVisible();
    auto text = [this](uint32_t textId) { m_pHintMgr->ShowHintNoArgs(textId); };
    auto textWith = [this](uint32_t textId, const std::wstring& name) { m_pHintMgr->ShowHintStrArgs(textId, {name}); };
    auto close = [this](const wchar_t* name) {
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(name);
    };
    auto wideArg = [](MsgValue value) {
        // A peer's name: read no further than a name can be long.
        const auto* name = reinterpret_cast<const wchar_t*>(value);
        // A null pointer gives an empty name, and at most 64 characters are read.
        return name ? std::wstring(name, wcsnlen(name, 64)) : std::wstring();
    };
    switch (id) {
    case kMsgTeamShown:
    case kMsgTeamShown2:
        if (team)
            Refresh();
        break;
    case kMsgMsgBoxAnswer:
        // Only an lParam of 2 acts; any answer ends the subscription.
        if (wParam == kTagSummon && lParam == 2) {
            if (ITeamMgr* mgr = TeamMgrOf(m_pGameCore))
                mgr->SummonMembers();
        } else if (wParam == kTagLeaveRoom && lParam == 2) {
            CTeamVideo::LeaveRoomForTeamVideo();
        }
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(kMsgMsgBoxAnswer, this);
        break;
    case 0x200539:
        // On success pending battle actions are dropped and the window closes.
        if (!ok) {
            text(result);
        } else {
            DropDeferredActions();
            text(27);
            close(L"TeamFrame");
        }
        break;
    case 0x200537:
        if (ok)
            textWith(38, wideArg(lParam));
        else
            text(result);
        Refresh();
        break;
    case 0x200534:
        if (!ok)
            text(result);
        else if (team)
            Refresh();
        break;
    case 0x200535:
        if (team) {
            std::vector<std::wstring>& strings = m_pHintMgr->SharedStrings();
            strings.clear();
            // Here wParam is a player id compared with the hero's.
            if (static_cast<uint32_t>(wParam) == heroId) {
                SetTeamAlarm(m_pWndMgr, false);
                // For the hero the hint names the leader; for another player it names that member,
                // and with no match it shows without a name.
                if (ITeamMember* leader = team->GetLeader())
                    strings.push_back(NameOf(leader));
                m_pHintMgr->ShowHintStrArgs(44);
            } else {
                if (ITeamMember* m = team->FindMember(static_cast<uint32_t>(wParam)))
                    strings.push_back(NameOf(m));
                m_pHintMgr->ShowHintStrArgs(1);
            }
            Refresh();
        }
        break;
    case 0x200546:
        // When wParam is the hero, pending actions are dropped and the window closes; otherwise
        // the peer's name from lParam is shown.
        if (static_cast<uint32_t>(wParam) == heroId) {
            DropDeferredActions();
            text(27);
            close(L"TeamFrame");
        } else {
            textWith(3, wideArg(lParam));
            Refresh();
        }
        break;
    case 0x20052E:
        if (ok) {
            std::vector<std::wstring>& strings = m_pHintMgr->SharedStrings();
            strings.clear();
            // lParam points at a player id; the name comes from the player manager, else the name
            // cache, else the hint shows without one.
            const auto* idp = reinterpret_cast<const uint32_t*>(lParam);
            if (idp) {
                IPlayerMgr* players = m_pGameCore ? m_pGameCore->GetPlayerMgr() : nullptr;
                IPlayer* p = players ? players->GetPlayer(*idp) : nullptr;
                if (p && p->GetName())
                    strings.push_back(p->GetName());
                else if (const wchar_t* cached = CachedNameOf(m_pGameCore, *idp))
                    strings.push_back(cached);
            }
            m_pHintMgr->ShowHintStrArgs(15);
        } else {
            text(result);
        }
        Refresh();
        break;
    case 0x200547:
        if (!ok) {
            text(result);
        } else {
            // On success the heads and the team window close and team video is ended here.
            DropDeferredActions();
            text(16);
            close(L"TeamHeadFrame");
            close(L"TeamFrame");
            // Hiding the heads by name skips their own ending: team video ends here.
            CVideoMgrFrame* video = CVideoMgrFrame::Find(true);
            if (video && video->IsTeamMode())
                video->Close();
        }
        break;
    case 0x200548:
        DropDeferredActions();
        text(16);
        close(L"TeamFrame");
        break;
    case 0x20054A:
        // When wParam is the hero the window closes after the hint; either way the name from
        // lParam is shown.
        if (static_cast<uint32_t>(wParam) == heroId) {
            DropDeferredActions();
            textWith(39, wideArg(lParam));
            close(L"TeamFrame");
        } else {
            textWith(38, wideArg(lParam));
        }
        Refresh();
        break;
    case 0x20054B:
        if (ok)
            text(25);
        else
            text(result);
        Refresh();
        break;
    case 0x200544:
    case 0x200545: {
        // 0x200544 and 0x200545 share this code and differ only in the hint ids chosen.
        const bool away = id == 0x200544;
        if (static_cast<uint32_t>(wParam) == heroId) {
            text(away ? 25 : 22);
            Refresh();
        } else if (team) {
            std::vector<std::wstring>& strings = m_pHintMgr->SharedStrings();
            strings.clear();
            if (ITeamMember* m = team->FindMember(static_cast<uint32_t>(wParam)))
                strings.push_back(NameOf(m));
            m_pHintMgr->ShowHintStrArgs(away ? 6 : 2);
            Refresh();
        }
        break;
    }
    case 0x200542:
        if (!ok)
            text(result);
        Refresh();
        break;
    case 0x200532:
        if (ok) {
            std::vector<std::wstring>& strings = m_pHintMgr->SharedStrings();
            strings.clear();
            // lParam points at a record with a player id at byte 4 and a team list id at byte 8;
            // memcpy reads them without an alignment requirement.
            if (const auto* ids = reinterpret_cast<const uint8_t*>(lParam)) {
                uint32_t first = 0, second = 0;
                std::memcpy(&first, ids + 4, 4);
                std::memcpy(&second, ids + 8, 4);
                IPlayerMgr* players = m_pGameCore ? m_pGameCore->GetPlayerMgr() : nullptr;
                IPlayer* p = players ? players->GetPlayer(first) : nullptr;
                const STRU_TEAM_LIST_ENTRY* entry = TeamListOf(m_pGameCore) ? TeamListOf(m_pGameCore)->FindEntry(second) : nullptr;
                // The name comes from the player manager first, then from the search entry's
                // leader, then from the name cache.
                if (p && p->GetName())
                    strings.push_back(p->GetName());
                else if (entry)
                    strings.push_back(LeaderNameOf(*entry));
                else if (const wchar_t* cached = CachedNameOf(m_pGameCore, first))
                    strings.push_back(cached);
            }
            m_pHintMgr->ShowHintStrArgs(24);
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"TeamHeadFrame", true, true);
        }
        break;
    case 0x20053E:
        if (const auto* record = reinterpret_cast<const uint8_t*>(lParam))
            textWith(58, wideArg(reinterpret_cast<MsgValue>(record + 8)));
        SetTeamAlarm(m_pWndMgr, false);
        break;
    case 0x200549:
        Refresh();
        break;
    case 0x200550:
        // A result of 0 shows hint 28; any other result is shown as the hint id.
        text(result == 0 ? 28 : result);
        break;
    case 0x200418:
        if (ok)
            Refresh();
        break;
    case 0x200552:
    case 0x200554:
    case 0x200533:
    case 0x20042C:
        // These four refresh only while the window is visible.
        if (visible)
            Refresh();
        break;
    case 0x200556:
        UpdateTacticLabel();
        break;
    case 0x20045E:
        RunDeferredActions();
        break;
    case 0x200430:
        // Refreshes only when wParam is a member of the current team.
        if (team && team->FindMember(static_cast<uint32_t>(wParam)))
            Refresh();
        break;
    default:
        break;
    }
}

}  // namespace KZ
