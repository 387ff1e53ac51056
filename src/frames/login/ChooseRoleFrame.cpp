/*
 * Runs the role selection screen of login. A kMsgRoleList delivery is copied twice: a working copy
 * whose delete times count down, and the untouched delivery used to recognise a repeat. The roles
 * are shown as listbox rows and as player models, with a particle on the selected one. On its
 * first call after a delivery, ShowRoleModels turns each pending deletion's time into seconds
 * remaining; from then on, OnUpdate subtracts the elapsed time each tick, rewrites changed
 * countdown titles and removes models whose time has run out. The selection moves by row, model or
 * arrow key; delete asks for confirmation first, kMsgDeleteResult applies a deletion result to the
 * matching role, and enter saves the index to System.ini before entering the game.
 */
#include "frames/login/ChooseRoleFrame.h"

#include <cstring>
#include <ctime>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "brunnet/Brunnet.h"
#include "behaviour/GuiLogonBehavior.h"
#include "data/Condition.h"
#include "frames/bars/BarHelpers.h"
#include "frames/login/LoginFrame.h"
#include "frames/login/LoginScene.h"
#include "public/Trevalle/IniFile.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

constexpr uint32_t kMsgRoleList = 0x200413;
constexpr uint32_t kMsgDeleteResult = 0xEC;
// This is the success code read from both the role list message and the deletion result record.
constexpr uint32_t kSuccess = 0x80000000u;
constexpr uint32_t kTextNotDeletable = 14010;
constexpr uint32_t kScanReturn = 28, kScanNumpadEnter = 156, kScanLeft = 203, kScanRight = 205;
// The tag of the deletion confirmation.
constexpr MsgValue kConfirmDeleteTag = 1;
const char kSelectionParticle[] = "data/particle/skills/akzt.pscript";
const char kRowBrush[] = "TaharezLook/ListboxSelectionBrush";
const wchar_t* const kProfessions[] = {L"无", L"猛将", L"策士", L"医师", L"术士", L"羽林", L"侠客"};

const wchar_t* ProfessionName(int8_t profession) {
    // Only 0 to 6 have names; another value shows as none.
    return profession >= 0 && profession <= 6 ? kProfessions[profession] : kProfessions[0];
}

// Fetched through the global game core on each call; every caller checks the result for null.
IPlayerMgr* Players() { return GetGlobalGameCore()->GetPlayerMgr(); }

void SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

// The row of a role in the role list: name, level and profession, and a deletion's countdown.
std::wstring RowText(const STRU_ROLE_INFO& role, const std::wstring& countdown, bool gone) {
    wchar_t level[16];
    std::swprintf(level, 16, L"%d", role.nLevel);
    std::wstring text = RoleName(role) + L"  " + level + L"级 " + ProfessionName(role.chProfession);
    // A removed role gets only the deleted marker. A pending one gets its countdown, or the plain
    // pending marker while the countdown text is empty.
    if (gone)
        text += L"（已删除）";
    else if (role.byPendingDelete == 1)
        text += countdown.empty() ? std::wstring(L"（删除中）") : L"（" + countdown + L"后删除）";
    return text;
}

}  // namespace

CChooseRoleFrame::CChooseRoleFrame() {
    // Both arrays start zeroed. The index saved by EnterGame is read back only when it is
    // non-zero, and only its low 8 bits are kept; SetRoleList resets it if it is out of range.
    std::memset(m_roles, 0, sizeof m_roles);
    std::memset(m_delivered, 0, sizeof m_delivered);
    CIniFile ini;
    int index = 0;
    if (ini.Load(L"System.ini") && ini.GetInt(L"game", L"loginIndex", index, 0) && index != 0)
        m_byCurrent = static_cast<uint8_t>(index & 0xFF);
}

CChooseRoleFrame::~CChooseRoleFrame() = default;

// A clock, when set, replaces time(nullptr) for every countdown calculation.
int64_t CChooseRoleFrame::Now() const { return m_clock ? m_clock() : static_cast<int64_t>(std::time(nullptr)); }

void CChooseRoleFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    m_pPublisher->Subscribe(kMsgRoleList, this);
    m_pPublisher->Subscribe(kMsgDeleteResult, this);
}

bool CChooseRoleFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    auto child = [this](const char* name) { return GetChildWindow(CEGUI::String("ChooseRoleFrame/") + name); };
    m_pDelBtn = child("DelBtn");
    m_pCancelDelBtn = child("CancelDelBtn");
    m_pName = child("Name");
    m_pRace = child("Race");
    m_pWork = child("Work");
    m_pLevel = child("LV");
    m_pPicture = child("DescBG1");
    m_pNewBtn = child("OkBtn");
    m_pBackBtn = child("BackBtn");
    m_pInBtn = child("InBtn");
    m_pRoleList = dynamic_cast<CEGUI::Listbox*>(child("RoleList"));
    // The detail fields only display values, so they are disabled.
    for (CEGUI::Window* window : {m_pName, m_pRace, m_pWork, m_pLevel, m_pPicture})
        if (window)
            window->setEnabled(false);

    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CChooseRoleFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pNewBtn, CEGUI::Window::EventMouseClick, &CChooseRoleFrame::OnNewRole);
    bind(m_pDelBtn, CEGUI::Window::EventMouseClick, &CChooseRoleFrame::OnDelete);
    // Delete and cancel-delete share one handler, which decides by the selected role's pending
    // state.
    bind(m_pCancelDelBtn, CEGUI::Window::EventMouseClick, &CChooseRoleFrame::OnDelete);
    bind(m_pBackBtn, CEGUI::Window::EventMouseClick, &CChooseRoleFrame::OnBack);
    bind(m_pInBtn, CEGUI::Window::EventMouseClick, &CChooseRoleFrame::OnEnter);
    bind(m_pRootWnd, CEGUI::Window::EventKeyDown, &CChooseRoleFrame::OnKeyDown);
    bind(m_pRootWnd, CEGUI::Window::EventMouseButtonDown, &CChooseRoleFrame::OnRootMouseDown);
    bind(m_pRoleList, CEGUI::Listbox::EventSelectionChanged, &CChooseRoleFrame::OnRowSelected);
    // The countdown clock starts at creation; ShowRoleModels restarts it when it converts times.
    m_lastUpdate = Now();
    FillRoleRows();
    return true;
}

void CChooseRoleFrame::Show() {
    const bool wasShown = IsShown();
    CBaseDlg::Show();
    // Shown again over models the login window has just made: they are marked anew.
    if (wasShown)
        ShowRoleModels();
}

bool CChooseRoleFrame::Close() {
    // Escape does not leave the player in an empty login scene: the buttons lead on.
    return false;
}

// Empties the list with times unconverted and no previous selection, so the next delivery is taken
// and converted afresh; m_byCurrent is kept.
void CChooseRoleFrame::ResetContent() {
    m_byCount = 0;
    std::memset(m_roles, 0, sizeof m_roles);
    std::memset(m_delivered, 0, sizeof m_delivered);
    m_byDeliveredCount = 0;
    m_bTimesRemaining = false;
    m_byPrevious = kNoRole;
    for (std::wstring& title : m_titles)
        title.clear();
    FillRoleRows();
}

void CChooseRoleFrame::SetRoleList(uint8_t count, const STRU_ROLE_INFO* roles) {
    // Counts above ROLE_LIST_MAX are cut, and a null list counts as zero roles.
    if (count > ROLE_LIST_MAX)
        count = ROLE_LIST_MAX;
    if (!roles)
        count = 0;
    // The same delivery handed over again: the countdown already runs on it.
    if (m_bTimesRemaining && count == m_byDeliveredCount &&
        (count == 0 || std::memcmp(m_delivered, roles, count * sizeof(STRU_ROLE_INFO)) == 0))
        return;
    // Only on a new delivery: both copies are refilled, times are marked unconverted and an
    // invalid selection is reset. For example, current 3 with a 2-role list becomes 0.
    m_byCount = count;
    std::memset(m_roles, 0, sizeof m_roles);
    std::memset(m_delivered, 0, sizeof m_delivered);
    if (count) {
        std::memcpy(m_roles, roles, count * sizeof(STRU_ROLE_INFO));
        std::memcpy(m_delivered, roles, count * sizeof(STRU_ROLE_INFO));
    }
    m_byDeliveredCount = count;
    m_bTimesRemaining = false;
    if (m_byCurrent >= m_byCount)
        m_byCurrent = 0;
    // Empty titles equal the empty text OnUpdate computes for roles not being deleted, so only
    // pending roles get titles pushed.
    for (std::wstring& title : m_titles)
        title.clear();
    FillRoleRows();
}

void CChooseRoleFrame::ShowRoleModels() {
    const int64_t now = Now();
    IPlayerMgr* players = Players();
    // Conversion happens once per delivery, so showing the models again does not subtract twice.
    // Example: time T, delay D, now T+100 gives D-100 seconds remaining.
    const bool convert = !m_bTimesRemaining;
    for (uint8_t i = 0; i < m_byCount; ++i) {
        STRU_ROLE_INFO& role = m_roles[i];
        if (role.dwRoleId == kGoneRoleId)
            continue;
        // Each model's pending mark follows its role; a pending value other than 0 or 1 leaves the
        // model untouched.
        if (role.byPendingDelete == 1) {
            if (players)
                players->SetPendingDelete(role.dwRoleId, 1);
            if (convert)
                role.nDeleteTime = static_cast<int32_t>(role.nDeleteTime + kDeleteDelay - now);
        } else if (role.byPendingDelete == 0 && players) {
            players->SetPendingDelete(role.dwRoleId, 0);
        }
    }
    if (convert) {
        m_bTimesRemaining = true;
        // The countdown starts now, not when the window was made.
        m_lastUpdate = now;
    }
    // The models may be new: each is told its countdown text again.
    for (std::wstring& title : m_titles)
        title.assign(1, L'\n');
    if (m_pNewBtn)
        m_pNewBtn->setEnabled(m_byCount < ROLE_LIST_MAX);
    FillRoleRows();
    ShowSelectedRole();
}

void CChooseRoleFrame::ShowSelectedRole() {
    // An out-of-range selection falls back to the first role.
    if (m_byCount != 0 && m_byCurrent >= m_byCount)
        m_byCurrent = 0;
    // Nothing is drawn for an empty list, for a removed selected role, or when m_byPrevious equals
    // m_byCurrent, as BackToLoginScene and a role-creation reply can leave it.
    if (m_byCount == 0 || m_byPrevious == m_byCurrent || m_roles[m_byCurrent].dwRoleId == kGoneRoleId)
        return;
    const STRU_ROLE_INFO& role = m_roles[m_byCurrent];
    IPlayerMgr* players = Players();
    if (players) {
        // The particle leaves the previously selected model only if that index is still in the
        // list.
        if (m_byPrevious < m_byCount)
            players->DetachParticle(m_roles[m_byPrevious].dwRoleId, kSelectionParticle);
        // One particle, however often the window is refreshed.
        players->DetachParticle(role.dwRoleId, kSelectionParticle);
        players->AttachParticle(role.dwRoleId, kSelectionParticle, 0, 0, 0);
    }
    for (CEGUI::Window* window : {m_pWork, m_pName, m_pLevel})
        if (window)
            window->setText("");
    if (m_pPicture)
        SetStaticImage(L"", m_pPicture);
    SetText(m_pWork, ProfessionName(role.chProfession));
    SetText(m_pName, RoleName(role));
    if (m_pRace)
        SetText(m_pRace, GetRaceName(static_cast<int8_t>(role.byRace)));
    // Only pending values 0 and 1 update the buttons: a pending role shows cancel-delete instead
    // of delete and cannot be entered.
    if (role.byPendingDelete == 0 || role.byPendingDelete == 1) {
        const bool pending = role.byPendingDelete == 1;
        if (m_pDelBtn)
            m_pDelBtn->setVisible(!pending);
        if (m_pCancelDelBtn)
            m_pCancelDelBtn->setVisible(pending);
        if (players)
            players->SetPendingDelete(role.dwRoleId, pending ? 1 : 0);
        if (m_pInBtn)
            m_pInBtn->setEnabled(!pending);
    }
    wchar_t level[16];
    std::swprintf(level, 16, L"%d", role.nLevel);
    SetText(m_pLevel, level);
    IGameDataMgr* data = GetGlobalGameCore()->GetGameDataMgr();
    if (const STRU_LOOK_RECORD* look = data ? data->GetLookRecord(role.dwLookId) : nullptr) {
        std::wstring file;
        // The picture path is copied from 16-bit units up to the first zero, and one leading
        // backslash is dropped.
        for (char16_t unit : look->szPicture) {
            if (!unit)
                break;
            file.push_back(static_cast<wchar_t>(unit));
        }
        if (!file.empty() && file[0] == L'\\')
            file.erase(0, 1);
        if (m_pPicture && !file.empty()) {
            // A picture that fails to load is logged, and the text fields stay as set.
            try {
                SetImageFromFile(file, 0, 0, look->nPictureRight, look->nPictureBottom, m_pPicture, true, 1.0f, 1.0f);
            } catch (const CEGUI::Exception& e) {
                Log("ChooseRoleFrame - picture %ls: %s", file.c_str(), e.getMessage().c_str());
            }
        }
    }
}

void CChooseRoleFrame::Select(uint8_t index) {
    // Removed roles, invalid indexes and the current index are ignored; otherwise the old index
    // becomes m_byPrevious so its particle is detached.
    if (!HasRole(index) || index == m_byCurrent)
        return;
    m_byPrevious = m_byCurrent;
    m_byCurrent = index;
    ShowSelectedRole();
    FillRoleRows();
}

void CChooseRoleFrame::SelectRoleOfModel(uint32_t modelId) {
    for (uint8_t i = 0; i < m_byCount; ++i)
        if (m_roles[i].dwRoleId == modelId && modelId != kGoneRoleId) {
            Select(i);
            return;
        }
}

// Picks the largest unit that fits. For example, 90000 gives 1 day and 1 hour (90000/86400=1,
// 3600/3600=1), 7200 gives 2 hours, and 61 gives 1 minute; 60 or less, negatives included, gives
// the fixed last text.
std::wstring CChooseRoleFrame::CountdownText(int32_t remaining) {
    wchar_t text[41];
    if (remaining > 86400)
        std::swprintf(text, 41, L"%d天%d小时", remaining / 86400, remaining % 86400 / 3600);
    else if (remaining > 3600)
        std::swprintf(text, 41, L"%d小时", remaining / 3600);
    else if (remaining > 60)
        std::swprintf(text, 41, L"%d分钟", remaining / 60);
    else
        std::swprintf(text, 41, L"小于1分钟");
    return text;
}

bool CChooseRoleFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    const int64_t now = Now();
    // Elapsed time is measured from the previous tick, so countdowns stay right however
    // irregularly OnUpdate runs.
    const int64_t elapsed = now - m_lastUpdate;
    m_lastUpdate = now;
    IPlayerMgr* players = Players();
    for (uint8_t i = 0; i < m_byCount; ++i) {
        STRU_ROLE_INFO& role = m_roles[i];
        if (role.dwRoleId == kGoneRoleId)
            continue;
        IPlayer* model = players ? players->GetPlayer(role.dwRoleId) : nullptr;
        std::wstring text;
        if (role.byPendingDelete == 1) {
            role.nDeleteTime = static_cast<int32_t>(role.nDeleteTime - elapsed);
            text = CountdownText(role.nDeleteTime);
        }
        // The title and the row are rewritten only when the text differs from the last one pushed.
        const bool changed = text != m_titles[i];
        if (changed) {
            if (model)
                model->SetTitleText(text);
            m_titles[i] = text;
            UpdateRowText(i);
        }
        // Once a pending role's time drops below zero, its model is removed and the role gets
        // kGoneRoleId, which later loops skip.
        if (role.byPendingDelete == 1 && role.nDeleteTime < 0) {
            if (players)
                players->RemovePlayer(role.dwRoleId);
            role.dwRoleId = kGoneRoleId;
            UpdateRowText(i);
        }
    }
    return true;
}

void CChooseRoleFrame::FillRoleRows() {
    if (!m_pRoleList)
        return;
    // This flag stops OnRowSelected from treating the reselection below as the player's choice.
    m_bFillingRows = true;
    m_pRoleList->resetList();
    for (uint8_t i = 0; i < m_byCount; ++i) {
        const std::wstring countdown = m_bTimesRemaining ? CountdownText(m_roles[i].nDeleteTime) : std::wstring();
        // Each row's ID is its role index, which OnRowSelected reads back.
        auto* item = new CEGUI::ListboxTextItem(
            ToGuiString(RowText(m_roles[i], countdown, m_roles[i].dwRoleId == kGoneRoleId)), i);
        if (CEGUI::ImageManager::getSingleton().isDefined(kRowBrush))
            item->setSelectionBrushImage(kRowBrush);
        m_pRoleList->addItem(item);
        if (i == m_byCurrent)
            m_pRoleList->setItemSelectState(item, true);
    }
    m_bFillingRows = false;
}

void CChooseRoleFrame::UpdateRowText(uint8_t index) {
    // Rows are looked up by position, which matches the role index because FillRoleRows adds them
    // in order.
    if (!m_pRoleList || index >= m_pRoleList->getItemCount())
        return;
    CEGUI::ListboxItem* item = m_pRoleList->getListboxItemFromIndex(index);
    const STRU_ROLE_INFO& role = m_roles[index];
    const std::wstring countdown = m_bTimesRemaining ? CountdownText(role.nDeleteTime) : std::wstring();
    item->setText(ToGuiString(RowText(role, countdown, role.dwRoleId == kGoneRoleId)));
    m_pRoleList->handleUpdatedItemData();
}

bool CChooseRoleFrame::OnRowSelected(const CEGUI::EventArgs&) {
    if (m_bFillingRows || !m_pRoleList)
        return false;
    CEGUI::ListboxItem* item = m_pRoleList->getFirstSelectedItem();
    if (!item)
        return false;
    // Only the low 8 bits of the row ID are used as the role index.
    const auto index = static_cast<uint8_t>(item->getID() & 0xFF);
    if (HasRole(index))
        Select(index);
    else
        FillRoleRows();  // a removed role cannot be chosen: the selection goes back
    return true;
}

// Passes the click to the current GUI behaviour, or returns false when there is none.
bool CChooseRoleFrame::ForwardMouseDown(const CEGUI::EventArgs& args) {
    CGuiStateBehavior* behavior = m_pGuiMgr ? m_pGuiMgr->GetCurrentBehavior() : nullptr;
    return behavior ? behavior->OnMouseButtonDown(args) : false;
}

bool CChooseRoleFrame::OnNewRole(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    GetGlobalGameCore()->PrepareRoleCreation();
    // While creation is pending, the next role list selects its last role.
    m_bCreationPending = true;
    CloseThroughModalStack();
    CCreateRoleFrame::Open(false);
    return true;
}

bool CChooseRoleFrame::OnDelete(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !HasRole(m_byCurrent))
        return false;
    const STRU_ROLE_INFO& role = m_roles[m_byCurrent];
    // A role whose nDeleteGuard is not -1 can neither be deleted nor have its deletion cancelled.
    if (role.nDeleteGuard != -1) {
        ShowText(kTextNotDeletable);
        return false;
    }
    if (role.byPendingDelete == 1) {
        // A pending deletion is cancelled at once, without confirmation.
        RequestDeletion(1);
    } else if (role.byPendingDelete == 0) {
        // A deletion is asked for only once the player has confirmed it.
        m_dwConfirmRole = role.dwRoleId;
        const std::wstring text = L"确定删除“" + RoleName(role) + L"”？\n七天内可取消删除。";
        // When the box cannot be queued, it is shown through the hint manager and its answer is
        // awaited with the same tag.
        if (!QueueMsgBox(kConfirmDeleteTag, text, MSGBOX_BTN_OK | MSGBOX_BTN_CANCEL)) {
            if (m_pHintMgr)
                m_pHintMgr->ShowMsgBoxText(0, text, MSGBOX_BTN_OK | MSGBOX_BTN_CANCEL);
            AskMsgBoxAnswer(kConfirmDeleteTag);
        }
    }
    return true;
}

void CChooseRoleFrame::RequestDeletion(int32_t cancel) {
    if (!HasRole(m_byCurrent))
        return;
    // cancel is 1 from OnDelete for a pending role, and 0 after a confirmed box.
    GetGlobalGameCore()->DeleteRole(m_roles[m_byCurrent].dwRoleId, cancel);
}

void CChooseRoleFrame::OnConfirmAnswer(MsgValue tag, uint32_t answer) {
    if (tag != kConfirmDeleteTag)
        return;
    // The answer subscription ends whatever the answer was.
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
    const uint32_t confirmed = m_dwConfirmRole;
    // The remembered role is cleared first, so a second answer finds nothing to confirm.
    m_dwConfirmRole = 0;
    // Only the role the box asked about, and only while nothing has changed it meanwhile.
    if (answer != MSGBOX_ANSWER_OK || !HasRole(m_byCurrent))
        return;
    const STRU_ROLE_INFO& role = m_roles[m_byCurrent];
    if (role.dwRoleId == confirmed && role.byPendingDelete == 0 && role.nDeleteGuard == -1)
        RequestDeletion(0);
}

void CChooseRoleFrame::OnDeleteResult(uintptr_t record) {
    // lParam carries the address of the result record; a null address is ignored.
    const auto* result = reinterpret_cast<const STRU_DELETE_ROLE_RESULT*>(record);
    if (!result)
        return;
    if (result->dwResult != kSuccess) {
        // A failure shows its result code as text and redraws the selection.
        ShowText(result->dwResult);
        ShowSelectedRole();
        return;
    }
    for (uint8_t i = 0; i < m_byCount; ++i) {
        STRU_ROLE_INFO& role = m_roles[i];
        if (role.dwRoleId != result->dwRoleId || role.dwRoleId == kGoneRoleId)
            continue;
        if (result->dwCancel) {
            role.byPendingDelete = 0;
            role.nDeleteTime = 0;
        } else {
            role.byPendingDelete = 1;
            // The time becomes seconds remaining at once, the form that OnUpdate counts down:
            // request time + delay - now. For example, a request 10 seconds ago gives delay-10.
            role.nDeleteTime = static_cast<int32_t>(result->nRequestTime - Now() + kDeleteDelay);
        }
        m_titles[i].assign(1, L'\n');
        UpdateRowText(i);
        // The window's copy now differs from the delivery: the next list is taken whatever it holds.
        m_byDeliveredCount = kNoRole;
        break;
    }
    ShowSelectedRole();
}

bool CChooseRoleFrame::OnEnter(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // With no role chosen, enter opens role creation instead.
    if (m_byCurrent == kNoRole) {
        CloseThroughModalStack();
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"CreateRoleFrame", true, false);
    } else if (HasRole(m_byCurrent) && m_roles[m_byCurrent].byPendingDelete == 0) {
        EnterGame();
    }
    return true;
}

void CChooseRoleFrame::EnterGame() {
    if (!HasRole(m_byCurrent))
        return;
    CIniFile ini;
    ini.Load(L"System.ini");
    // The index is saved before entering so the constructor can reselect it; a failed write is
    // only logged.
    ini.SetInt(L"game", L"loginIndex", m_byCurrent);
    if (!ini.SaveKeepingText(L"System.ini"))
        Log("ChooseRoleFrame - System.ini not written");
    GetGlobalGameCore()->EnterGame(m_roles[m_byCurrent].dwRoleId);
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"ChooseRoleFrame", false, false);
}

bool CChooseRoleFrame::OnKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (!key)
        return true;
    const auto scan = static_cast<uint32_t>(key->scancode);
    // Return on a role that cannot be entered redraws the selection instead.
    if (scan == kScanReturn || scan == kScanNumpadEnter) {
        if (HasRole(m_byCurrent) && m_roles[m_byCurrent].byPendingDelete == 0)
            EnterGame();
        else
            ShowSelectedRole();
    } else if (scan == kScanLeft || scan == kScanRight) {
        // The arrows step to the role before or after the selected one.
        const int step = scan == kScanLeft ? -1 : 1;
        // Removed roles are skipped, and nothing happens past either end. For example, with
        // current 2 and role 1 removed, left selects 0.
        for (int i = m_byCurrent + step; i >= 0 && i < m_byCount; i += step)
            if (HasRole(static_cast<uint8_t>(i))) {
                Select(static_cast<uint8_t>(i));
                break;
            }
    } else {
        // Any other key only redraws the selection.
        ShowSelectedRole();
    }
    return true;
}

bool CChooseRoleFrame::OnBack(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    return BackToLoginScene();
}

bool CChooseRoleFrame::BackToLoginScene() {
    // Until leaving succeeds, m_byPrevious equals m_byCurrent, so ShowSelectedRole returns early.
    m_byPrevious = m_byCurrent;
    CloseThroughModalStack();
    if (!m_pWndMgr)
        return false;
    if (auto* login = dynamic_cast<CLoginFrame*>(m_pWndMgr->GetDlg(L"LoginFrame", true)))
        login->ResetContent();
    // If leaving fails, both flags stay as they are and LoginFrame is not shown.
    if (!LeaveAccountToLogin())
        return false;
    m_byPrevious = kNoRole;
    m_bCreationPending = false;
    m_pWndMgr->ShowFrame(L"LoginFrame", true, false);
    return true;
}

void CChooseRoleFrame::OnRoleListMessage(uint32_t code, uintptr_t list) {
    STRU_ROLE_LIST copy;
    const bool carried = CopyRoleList(list, copy);
    if (m_bCreationPending) {
        // After role creation, any list that was carried is taken whatever its code, and its last
        // role is selected.
        if (carried) {
            const uint8_t count = RoleListCount(copy);
            SetRoleList(count, copy.roles);
            m_byPrevious = m_byCurrent;
            if (count)
                m_byCurrent = static_cast<uint8_t>(count - 1);
        }
        m_bCreationPending = false;
    } else if (carried && code == kSuccess && RoleListCount(copy) >= 1) {
        // Taken here too, so that the countdown below runs on this list whether or not the login
        // window has handed it over yet.
        SetRoleList(RoleListCount(copy), copy.roles);
    }
    // Models are shown only under the logon behaviour while its scene is not scrolling.
    auto* logon = dynamic_cast<CGuiLogonBehavior*>(m_pGuiMgr ? m_pGuiMgr->GetCurrentBehavior() : nullptr);
    if (logon && !logon->IsSceneScrolling())
        ShowRoleModels();
}

void CChooseRoleFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base class sees every message first; nothing more is handled until the window exists.
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    switch (id) {
    case kMsgRoleList: OnRoleListMessage(static_cast<uint32_t>(wParam), static_cast<uintptr_t>(lParam)); break;
    case kMsgDeleteResult: OnDeleteResult(static_cast<uintptr_t>(lParam)); break;
    // wParam is the box tag and lParam the answer.
    case MSG_MSGBOX_ANSWER: OnConfirmAnswer(wParam, static_cast<uint32_t>(lParam)); break;
    default: break;
    }
}

}  // namespace KZ
