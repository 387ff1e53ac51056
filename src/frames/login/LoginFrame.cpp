/*
 * Runs the account and password dialog and the steps that follow it. A login click or Enter
 * connects if needed; SendLogin then gives the account and an MD5 hex digest of the password to
 * the game core and locks the input until an answer comes. The login result first hands
 * credentials to the card and picture dialogs. It then opens the card dialog for a card challenge
 * or the picture dialog on success; on failure it unlocks the input with a hint or ban box. The
 * role list hides this dialog and, once no scene scroll runs, builds role models and opens the
 * choose or create dialog.
 */
#include "frames/login/LoginFrame.h"

#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiLogonBehavior.h"
#include "frames/common/MessageFrame.h"
#include "frames/login/IdentifyFrame.h"
#include "frames/login/LoginBreakFrame.h"
#include "moltra/Engine.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Message IDs this dialog subscribes to; OnMessage leaves the picture and verdict IDs to the
// picture dialog.
constexpr uint32_t kMsgLoginResult = 0x200401;
constexpr uint32_t kMsgConnected = 0x200402;
constexpr uint32_t kMsgCardResult = 0x200406;
constexpr uint32_t kMsgPicture = 0x200407;
constexpr uint32_t kMsgVerdict = 0x200408;
constexpr uint32_t kMsgRoleList = 0x200413;
constexpr uint32_t kMsgLaterResult = 0x200414;
// Success result; OnLoginResult checks the special codes below before comparing with it.
constexpr uint32_t kSuccess = 0x80000000u;
constexpr uint32_t kCodeText9015 = 0x100000D8u;
// Compared after the top bit of the result is masked off, so the code means a banned account with
// that bit set or clear.
constexpr uint32_t kCodeBanned = 0x300000DCu;
constexpr uint32_t kCodeBackToScene = 0x300000CDu;
constexpr uint32_t kLoginSceneMap = 902;
// Challenge kind in the login result that opens the card dialog.
constexpr uint8_t kChallengeCard = 6;

// Keyboard scancodes for Tab, Return, numpad Enter, Up and Down.
constexpr uint32_t kScanTab = 15, kScanReturn = 28, kScanNumpadEnter = 156, kScanUp = 200, kScanDown = 208;

// The member site, the game's web site and a second registration site.
const CLoginFrame::STRU_WEB_BUTTON kWebButtons[] = {
    {"LoginFrame/RegisterButton", L"https://member.ombrel-game.cn/?m=regist"},
    {"LoginFrame/Login1Button", L"https://member.ombrel-game.cn/?m=retake_pwd&act=send"},
    {"LoginFrame/WebsiteButton", L"https://www.ombrel-game.cn/"},
    {"LoginFrame/ResButton", L"https://passport.ombrel-partner.cn/?m=regist"},
    {"LoginFrame/IdentifyButton", L"https://member.ombrel-game.cn/?m=secret"},
};

// Non-mouse events, such as the bare EventArgs the Enter handlers pass, count as left clicks.
bool IsLeftClick(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

// Overwrites the characters with explicit_bzero before clearing, since clear alone leaves the old
// bytes in the buffer.
void Wipe(std::string& text) {
    if (!text.empty())
        explicit_bzero(&text[0], text.size());
    text.clear();
}

// Same for wide text; the byte count is the length times sizeof(wchar_t).
void Wipe(std::wstring& text) {
    if (!text.empty())
        explicit_bzero(&text[0], text.size() * sizeof(wchar_t));
    text.clear();
}
}  // namespace

// Erases the account text and the whole digest buffer.
void STRU_LOGIN_CREDENTIALS::Clear() {
    Wipe(account);
    explicit_bzero(digest, sizeof digest);
}

// Writes the 32-character hex MD5 of the password's ANSI form, plus a terminator, into out, which
// must hold 33 chars. out is zeroed first, so it is terminated even if hashing writes nothing. The
// narrow copy is wiped before returning.
void DigestPassword(const std::wstring& password, char out[33]) {
    std::memset(out, 0, 33);
    std::string bytes = WideToAnsi(password);
    CMD5 md5;
    CMD5::HexDigestA(md5, bytes.size(), out, reinterpret_cast<const uint8_t*>(bytes.data()));
    Wipe(bytes);
}

// Reserves room for the remembered names and initialises the role list.
CLoginFrame::CLoginFrame() {
    m_names.reserve(kMaxRememberedNames);
    InitRoleList(m_roleList);
}

CLoginFrame::~CLoginFrame() = default;

void CLoginFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    for (uint32_t id : {kMsgLoginResult, kMsgConnected, kMsgRoleList, kMsgLaterResult, kMsgCardResult, kMsgPicture,
                        kMsgVerdict})
        m_pPublisher->Subscribe(id, this);
}

// The base class sees every message first; the rest is handled only after Create succeeded. wParam
// is the result code and lParam, where used, the address of the message's record. kMsgConnected
// means the connection started in OnLoginClicked is up, so the login goes out then.
void CLoginFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    const uint32_t code = static_cast<uint32_t>(wParam);
    switch (id) {
    case kMsgLoginResult: OnLoginResult(code, static_cast<uintptr_t>(lParam)); break;
    case kMsgConnected: SendLogin(); break;
    case kMsgCardResult: OnCardResult(code); break;
    case kMsgRoleList: OnRoleList(code, static_cast<uintptr_t>(lParam)); break;
    case kMsgLaterResult: OnLaterResult(code); break;
    case MSG_MSGBOX_ANSWER: OnMsgBoxAnswer(); break;
    default: break;  // the picture messages are the picture dialog's
    }
}

bool CLoginFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pPasswordEdit = dynamic_cast<CEGUI::Editbox*>(GetChildWindow("LoginFrame/PasswordEdit"));
    m_pLoginButton = GetChildWindow("LoginFrame/LoginButton");
    m_pRememberCheck = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("LoginFrame/AllAvailableCheck"));
    m_pNameCombo = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("LoginFrame/NameEdit"));
    // The account box is a combo box with the remembered names, or a plain edit box.
    m_pNameEdit = m_pNameCombo ? m_pNameCombo->getEditbox()
                               : dynamic_cast<CEGUI::Editbox*>(GetChildWindow("LoginFrame/NameEdit"));
    m_pKeyboard = GetChildWindow("LoginFrame/Keyboard");

    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event, bool (CLoginFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pLoginButton, CEGUI::Window::EventMouseClick, &CLoginFrame::OnLoginClicked);
    bind(m_pNameEdit, CEGUI::Window::EventKeyDown, &CLoginFrame::OnAccountKeyDown);
    bind(m_pPasswordEdit, CEGUI::Window::EventKeyDown, &CLoginFrame::OnPasswordKeyDown);
    // Every web button in the table shares one handler, which finds the button by its window.
    size_t webCount = 0;
    const STRU_WEB_BUTTON* web = WebButtons(&webCount);
    for (size_t i = 0; i < webCount; ++i)
        bind(GetChildWindow(web[i].path), CEGUI::Window::EventMouseClick, &CLoginFrame::OnWebButton);
    bind(GetChildWindow("LoginFrame/KeyBoardButton"), CEGUI::Window::EventMouseClick, &CLoginFrame::OnKeyboardButton);
    // Both copies of the lock key and of the shift key get the same handler.
    for (const char* path : {"LoginFrame/Lock", "LoginFrame/Lock_1"})
        bind(GetChildWindow(path), CEGUI::Window::EventMouseClick, &CLoginFrame::OnLockToggle);
    for (const char* path : {"LoginFrame/Shift", "LoginFrame/Shift_1"})
        bind(GetChildWindow(path), CEGUI::Window::EventMouseClick, &CLoginFrame::OnShiftToggle);
    bind(GetChildWindow("LoginFrame/Backspace"), CEGUI::Window::EventMouseClick, &CLoginFrame::OnBackspace);
    bind(m_pRememberCheck, CEGUI::Window::EventMouseClick, &CLoginFrame::OnRememberClicked);
    SetUpSoftKeys();

    // Fonts are set, then the saved login info is loaded, then the name list is filled.
    SetUpBoxes();
    LoadLoginInfo();
    FillNameList();
    return true;
}

// Returns the fixed table and, when count is given, its number of entries (five).
const CLoginFrame::STRU_WEB_BUTTON* CLoginFrame::WebButtons(size_t* count) const {
    if (count)
        *count = sizeof kWebButtons / sizeof kWebButtons[0];
    return kWebButtons;
}

// Each box gets its font only if that font is defined.
void CLoginFrame::SetUpBoxes() {
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    if (m_pNameEdit && fonts.isDefined("Edit"))
        m_pNameEdit->setFont("Edit");
    if (m_pPasswordEdit && fonts.isDefined("SkillNameFont"))
        m_pPasswordEdit->setFont("SkillNameFont");
}

// Formats hint 30006 and uses it as both the shown and the queued text.
void CLoginFrame::ShowEmptyFieldsNotice() {
    std::wstring text;
    if (m_pHintMgr)
        m_pHintMgr->FormatHintNoArgs(text, 30006);
    ShowFieldsNotice(text, text);
}

// If the message box is already up, queuedText is queued behind its current message. Otherwise the
// box is shown (and created if needed), given text, and MSG_MSGBOX_CONTEXT is published.
void CLoginFrame::ShowFieldsNotice(const std::wstring& text, const std::wstring& queuedText) {
    auto* box = dynamic_cast<CMessageFrame*>(m_pWndMgr ? m_pWndMgr->GetDlg(L"MessageFrame", false) : nullptr);
    if (box && box->IsShown()) {
        box->QueueMessage(box, queuedText, 3, 0, nullptr);
        return;
    }
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"MessageFrame", true, false);
    box = dynamic_cast<CMessageFrame*>(m_pWndMgr ? m_pWndMgr->GetDlg(L"MessageFrame", true) : nullptr);
    if (box)
        box->ShowMessage(0, 3, box, text, nullptr);
    if (m_pPublisher)
        m_pPublisher->Send(MSG_MSGBOX_CONTEXT, 0, 0, 0, 0);
}

// Both text readers give empty text when their box was not found.
std::wstring CLoginFrame::AccountText() const {
    return m_pNameEdit ? FromGuiString(m_pNameEdit->getText()) : std::wstring();
}

std::wstring CLoginFrame::PasswordText() const {
    return m_pPasswordEdit ? FromGuiString(m_pPasswordEdit->getText()) : std::wstring();
}

// Unlocking while a Login call is in progress sets m_bUnlockedDuringRequest, which keeps SendLogin
// from locking again after the call returns. Locked or not, the soft keyboard is hidden and
// released from modal state. The login button and both boxes are enabled or disabled together.
void CLoginFrame::SetInputLocked(bool locked) {
    if (!locked && m_bRequesting)
        m_bUnlockedDuringRequest = true;
    if (m_pKeyboard) {
        m_pKeyboard->setVisible(false);
        m_pKeyboard->setModalState(false);
    }
    for (CEGUI::Window* window : {m_pLoginButton, static_cast<CEGUI::Window*>(m_pNameEdit),
                                  static_cast<CEGUI::Window*>(m_pPasswordEdit)})
        if (window)
            window->setEnabled(!locked);
}

// Returns false for a non-left click. An empty account or password shows hint 14001 and sends
// nothing; the password copy is wiped right after the check. When remembering is on, the login
// info is saved first. If already connected the login goes out at once; otherwise Connect is
// called, SendLogin runs on kMsgConnected, and hint 9028 shows if Connect fails.
bool CLoginFrame::OnLoginClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    std::wstring password = PasswordText();
    const bool empty = AccountText().empty() || password.empty();
    Wipe(password);
    if (empty) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(14001);
        return true;
    }
    if (m_byRemember)
        SaveLoginInfo();
    IGameCore* core = GetGlobalGameCore();
    if (core->IsConnected()) {
        SendLogin();
    } else if (!core->Connect()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(9028);
    }
    return true;
}

// Checks the boxes again, because it also runs on kMsgConnected after the boxes may have changed;
// empty ones bring up the notice box instead.
void CLoginFrame::SendLogin() {
    const std::wstring account = AccountText();
    std::wstring password = PasswordText();
    if (account.empty() || password.empty()) {
        Wipe(password);
        ShowEmptyFieldsNotice();
        return;
    }
    char digest[33];
    DigestPassword(password, digest);
    Wipe(password);
    // The account goes whole; the digest leaves only here and is wiped at once.
    m_bRequesting = true;
    m_bUnlockedDuringRequest = false;
    // The digest is passed with length 32, leaving out the terminator, along with the GUI
    // manager's host text or an empty string.
    GetGlobalGameCore()->Login(account.c_str(), digest, 32, m_pGuiMgr ? m_pGuiMgr->GetHostText().c_str() : L"");
    m_bRequesting = false;
    explicit_bzero(digest, sizeof digest);
    // Locked once the request is out, unless an answer that came during the call freed the input.
    if (!m_bUnlockedDuringRequest)
        SetInputLocked(true);
}

// Builds credentials from the account and an MD5 hex digest of the password box's narrow text. It
// gives them to the card and picture dialogs, creating them if needed, and then wipes the local
// struct. Without a window manager it returns false and hands nothing over.
bool CLoginFrame::HandOverCredentials() {
    STRU_LOGIN_CREDENTIALS credentials;
    credentials.account = AccountText();
    // The dialogs digest the toolkit's narrow text (equal to the ANSI form for the keyboard's
    // ASCII characters).
    std::string narrow = m_pPasswordEdit ? std::string(m_pPasswordEdit->getText().c_str()) : std::string();
    CMD5 md5;
    CMD5::HexDigestA(md5, narrow.size(), credentials.digest, reinterpret_cast<const uint8_t*>(narrow.data()));
    Wipe(narrow);
    if (!m_pWndMgr)
        return false;
    if (auto* card = dynamic_cast<CIdentifyFrame*>(m_pWndMgr->GetDlg(L"IdentifyFrame", true)))
        card->SetCredentials(credentials);
    if (auto* picture = dynamic_cast<CLoginBreakFrame*>(m_pWndMgr->GetDlg(L"LoginBreakFrame", true)))
        picture->SetCredentials(credentials);
    credentials.Clear();
    return true;
}

// Code kCodeText9015 shows hint 9015; any other code is used as the hint number itself.
void CLoginFrame::ShowResultText(uint32_t code) {
    if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(code == kCodeText9015 ? 9015 : code);
}

// A modal Win32 message box with no owner and a fixed text and title; it blocks until OK is
// pressed.
void CLoginFrame::ShowBanBox() {
    MessageBoxW(nullptr,
                L"由于您使用外挂程序，破坏了游戏平衡，所以您的帐号已被封停。\n如您想解除此状态，请您联系《霁柯》客服！",
                L"您的帐号已被封停", MB_OK);
}

// Hands the credentials over first, whatever the result, so the card or picture dialog that opens
// next can send with them. The cases are then checked in order: a card challenge, code
// kCodeText9015, a ban, any other failure, and success. Success opens the picture dialog and
// leaves the input locked.
void CLoginFrame::OnLoginResult(uint32_t code, uintptr_t record) {
    HandOverCredentials();
    const auto* result = reinterpret_cast<const STRU_LOGIN_RESULT*>(record);
    if (result && result->byChallengeKind == kChallengeCard) {
        auto* card = dynamic_cast<CIdentifyFrame*>(m_pWndMgr ? m_pWndMgr->GetDlg(L"IdentifyFrame", true) : nullptr);
        // A non-null card means the window manager exists too, so this ShowFrame needs no check.
        if (card && card->SetChallenge(result->abyCells, result->byChallengeKind)) {
            m_pWndMgr->ShowFrame(L"IdentifyFrame", true, false);
            return;
        }
        // Cells off the card cannot be answered: say so and let the player log in again.
        if (card)
            card->ResetContent();
        if (m_pHintMgr)
            m_pHintMgr->ShowMsgBoxText(0, CIdentifyFrame::kBadChallengeText, MSGBOX_BTN_OK);
        GetGlobalGameCore()->ResetLogin();
        SetInputLocked(false);
        return;
    }
    if (code == kCodeText9015) {
        ShowResultText(code);
        SetInputLocked(false);
        return;
    }
    // Example: 0x300000DC and 0xB00000DC both match, because the top bit is masked off.
    if ((code & 0x7FFFFFFFu) == kCodeBanned) {
        ShowBanBox();
        SetInputLocked(false);
        return;
    }
    if (code != kSuccess) {
        ShowResultText(code);
        SetInputLocked(false);
        return;
    }
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"LoginBreakFrame", true, false);
}

// On success the picture dialog opens next. On failure the card dialog hides, the hint shows, and
// the picture dialog drops its credentials if it exists. In both cases ResetContent empties this
// dialog's boxes, unlocks its input and refills the names.
void CLoginFrame::OnCardResult(uint32_t code) {
    if (code == kSuccess) {
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"LoginBreakFrame", true, false);
    } else {
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"IdentifyFrame", false, false);
        ShowResultText(code);
        // A refused card leaves nothing behind for the next attempt.
        if (auto* picture = dynamic_cast<CLoginBreakFrame*>(m_pWndMgr ? m_pWndMgr->GetDlg(L"LoginBreakFrame", false) : nullptr))
            picture->ResetContent();
    }
    ResetContent();
}

// A failed list unlocks the input and shows the hint. Otherwise this dialog hides and the list is
// copied into m_roleList.
void CLoginFrame::OnRoleList(uint32_t code, uintptr_t list) {
    if (code != kSuccess) {
        SetInputLocked(false);
        ShowResultText(code);
        return;
    }
    auto* logon = dynamic_cast<CGuiLogonBehavior*>(m_pGuiMgr ? m_pGuiMgr->GetCurrentBehavior() : nullptr);
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"LoginFrame", false, false);
    // Looked up without creating it, so it is null when the create dialog was never made.
    CBaseDlg* creation = m_pWndMgr ? m_pWndMgr->GetDlg(L"CreateRoleFrame", false) : nullptr;
    // A copied list with at least one role goes to the choose dialog, which is created if needed.
    // Otherwise the count is set to 0 when the address is 0 or kNoRoleList. m_bNoRole is set only
    // when the create dialog exists; if it does not, m_bNoRole keeps its earlier value.
    if (CopyRoleList(list, m_roleList) && RoleListCount(m_roleList) >= 1) {
        CBaseDlg* choice = m_pWndMgr ? m_pWndMgr->GetDlg(L"ChooseRoleFrame", true) : nullptr;
        if (auto* receiver = dynamic_cast<IRoleListReceiver*>(choice))
            receiver->SetRoleList(RoleListCount(m_roleList), m_roleList.roles);
        m_bNoRole = false;
    } else {
        if (list == 0 || list == kNoRoleList)
            m_roleList.nCount = 0;
        if (creation)
            m_bNoRole = true;
    }
    // The role dialogs open at once unless the logon behaviour is scrolling the scene.
    if (!logon || !logon->IsSceneScrolling())
        OnSceneScrollDone();
}

// Returns false without a window manager. The GetDlg call with true makes sure the choose dialog
// exists before the test at the end. With no roles the create dialog is flagged and shown;
// otherwise each role gets a model at its login seat, then the create dialog's flag is cleared and
// the choose dialog shown.
bool CLoginFrame::OnSceneScrollDone() {
    if (!m_pWndMgr)
        return false;
    CBaseDlg* creation = m_pWndMgr->GetDlg(L"CreateRoleFrame", false);
    m_pWndMgr->GetDlg(L"ChooseRoleFrame", true);
    if (m_bNoRole) {
        if (auto* receiver = dynamic_cast<INoRoleReceiver*>(creation))
            receiver->SetNoRoleFlag(true);
        m_pWndMgr->ShowFrame(L"CreateRoleFrame", true, false);
        return true;
    }
    IGameCore* core = GetGlobalGameCore();
    const uint8_t count = RoleListCount(m_roleList);
    // A missing player manager ends the loop and returns false; models already made stay, and
    // neither dialog is shown.
    for (uint8_t i = 0; i < count; ++i) {
        const STRU_ROLE_INFO& role = m_roleList.roles[i];
        uint8_t x = 0, y = 0;
        core->GetLoginSeat(i, &x, &y);
        IPlayerMgr* players = core->GetPlayerMgr();
        if (!players)
            return false;
        const std::wstring name = RoleName(role);
        IPlayer* model = players->CreateRoleModel(role.dwRoleId, role.dwLookId, name.c_str(), x, y, 1,
                                                  role.dwModelValue44, role.dwModelValue48, role.dwModelValue64,
                                                  role.nModelValue68);
        // A role whose model cannot be made is skipped and gets no action.
        if (!model)
            continue;
        // Model parameters are 0 when dwModelValue64 is set and nModelValue68 is positive.
        // Otherwise they are the role's own dwModelParam if non-zero, else the race's for the look
        // ID when both the region table and the race are found.
        if (role.dwModelValue64 != 0 && role.nModelValue68 > 0) {
            model->SetModelParams(0);
        } else if (role.dwModelParam != 0) {
            model->SetModelParams(role.dwModelParam);
        } else if (IRegionTable* regions = core->GetRegionTable()) {
            if (const STRU_RACE_INFO* race = regions->GetRaceInfoByLook(role.dwLookId))
                model->SetModelParams(race->dwModelParam);
        }
        model->PlayAction(7);
    }
    if (auto* receiver = dynamic_cast<INoRoleReceiver*>(creation))
        receiver->SetNoRoleFlag(false);
    if (m_pWndMgr->GetDlg(L"ChooseRoleFrame", false))
        m_pWndMgr->ShowFrame(L"ChooseRoleFrame", true, true);
    return true;
}

// Success only marks the scene scroll as not done on the logon behaviour. Failure unlocks the
// input and shows the hint. kCodeBackToScene also returns to the login scene: the choose dialog
// hides, this one shows and map kLoginSceneMap is loaded.
void CLoginFrame::OnLaterResult(uint32_t code) {
    if (code == kSuccess) {
        if (auto* logon = dynamic_cast<CGuiLogonBehavior*>(m_pGuiMgr ? m_pGuiMgr->GetCurrentBehavior() : nullptr))
            logon->SetSceneScrollDone(false);
        return;
    }
    SetInputLocked(false);
    ShowResultText(code);
    if (code != kCodeBackToScene || !m_pWndMgr)
        return;
    m_pWndMgr->ShowFrame(L"ChooseRoleFrame", false, false);
    m_pWndMgr->ShowFrame(L"LoginFrame", true, true);
    IMapMgr* maps = GetGlobalMapMgr();
    if (!maps)
        return;
    maps->LoadMap(kLoginSceneMap, 0);
    IMap* map = maps->GetCurMap();
    IMapView* view = map ? map->GetView() : nullptr;
    if (!view)
        return;
    IRenderer* renderer = GetRenderer();
    // Screens wider than 800 pixels get a 1024×768 view, others 800×600; the view then starts at
    // the map's start point.
    if (renderer && renderer->GetScreenWidth() > 800)
        view->SetViewSize(1024, 768);
    else
        view->SetViewSize(800, 600);
    int32_t a = 0, b = 0;
    map->GetStartPoint(&a, &b);
    view->SetPosition(a, b);
}

// Hides the progress dialog, shows this one, and stops listening for box answers so later ones are
// not handled here.
void CLoginFrame::OnMsgBoxAnswer() {
    if (!m_pWndMgr)
        return;
    m_pWndMgr->ShowFrame(L"ProgressFrame", false, false);
    m_pWndMgr->ShowFrame(L"LoginFrame", true, true);
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
}

// Runs on showing: focuses the account box, resets the roll message dialog (creating it if
// needed), updates the window title and hides ChooseMsgFrame if it is up.
void CLoginFrame::ClampToScreen() {
    if (m_pNameEdit)
        m_pNameEdit->activate();
    if (m_pWndMgr) {
        if (CBaseDlg* roll = m_pWndMgr->GetDlg(L"RollMsgFrame", true))
            roll->ResetContent();
    }
    if (m_pGuiMgr)
        m_pGuiMgr->UpdateWindowTitle(false);
    if (m_pWndMgr) {
        CBaseDlg* check = m_pWndMgr->GetDlg(L"ChooseMsgFrame", false);
        if (check && check->IsShown() && check->GetRootWindow())
            check->GetRootWindow()->hide();
    }
}

// Unlocks the input. When neither box has focus, the account box is deactivated and the password
// box takes focus.
void CLoginFrame::Show() {
    CBaseDlg::Show();
    SetInputLocked(false);
    const bool nameFocus = m_pNameEdit && m_pNameEdit->hasInputFocus();
    const bool passwordFocus = m_pPasswordEdit && m_pPasswordEdit->hasInputFocus();
    if (!nameFocus && !passwordFocus) {
        if (m_pNameEdit)
            m_pNameEdit->deactivate();
        if (m_pPasswordEdit)
            m_pPasswordEdit->activate();
    }
}

// Unlocks the input, empties both boxes and refills the name list.
void CLoginFrame::ResetContent() {
    SetInputLocked(false);
    if (m_pNameEdit)
        m_pNameEdit->setText("");
    if (m_pPasswordEdit)
        m_pPasswordEdit->setText("");
    FillNameList();
}

bool CLoginFrame::OnAccountKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (!key)
        return true;
    if (!m_pNameCombo) {
        // A plain account box: Tab to the password, Enter logs in.
        const auto scan = static_cast<uint32_t>(key->scancode);
        if (scan == kScanTab && m_pPasswordEdit)
            m_pPasswordEdit->activate();
        else if (scan == kScanReturn || scan == kScanNumpadEnter)
            OnLoginClicked(CEGUI::EventArgs());
        return true;
    }
    // Any key first opens the drop list. Because it has just been opened, Enter below logs in only
    // when no names are remembered; with names, it copies the selected one into the box and closes
    // the list.
    if (!m_pNameCombo->isDropDownListVisible())
        m_pNameCombo->showDropList();
    CEGUI::ListboxItem* selected = m_pNameCombo->getSelectedItem();
    // With nothing selected the current index counts as 0, so the first Down selects the second
    // name.
    const int current = selected ? static_cast<int>(m_pNameCombo->getItemIndex(selected)) : 0;
    int target = -1;
    switch (static_cast<uint32_t>(key->scancode)) {
    case kScanTab:
        if (m_pPasswordEdit)
            m_pPasswordEdit->activate();
        return true;
    case kScanReturn:
    case kScanNumpadEnter:
        if (!m_pNameCombo->isDropDownListVisible() || m_names.empty()) {
            OnLoginClicked(CEGUI::EventArgs());
        } else if (selected) {
            m_pNameEdit->setText(selected->getText());
            m_pNameCombo->hideDropList();
        }
        return true;
    case kScanUp:
        // Up does nothing at the first name and Down does nothing at the last.
        if (current - 1 < 0)
            return true;
        target = current - 1;
        break;
    case kScanDown:
        if (current + 1 >= static_cast<int>(m_names.size()))
            return true;
        target = current + 1;
        break;
    default:
        return true;
    }
    // Selects the new name; the selected item's text is then copied into the account box.
    m_pNameCombo->setItemSelectState(static_cast<size_t>(target), true);
    // The scroll position is (target − 2) × 16 from target 3 on, and 0 for targets 0..2. Example:
    // target 5 scrolls to 48.
    if (CEGUI::Scrollbar* bar = m_pNameCombo->getDropList()->getVertScrollbar())
        bar->setScrollPosition(target / 3 >= 1 ? static_cast<float>((target - 2) * 16) : 0.f);
    if (CEGUI::ListboxItem* item = m_pNameCombo->getSelectedItem())
        m_pNameEdit->setText(item->getText());
    return true;
}

// Tab moves to the account box, and Return or numpad Enter logs in; other keys are left alone.
bool CLoginFrame::OnPasswordKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (!key)
        return true;
    const auto scan = static_cast<uint32_t>(key->scancode);
    if (scan == kScanTab && m_pNameEdit)
        m_pNameEdit->activate();
    else if (scan == kScanReturn || scan == kScanNumpadEnter)
        OnLoginClicked(CEGUI::EventArgs());
    return true;
}

// Finds the clicked button by comparing each table path's child window with the event's window,
// then opens that entry's address with the shell.
bool CLoginFrame::OnWebButton(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (!window)
        return true;
    size_t count = 0;
    const STRU_WEB_BUTTON* buttons = WebButtons(&count);
    for (size_t i = 0; i < count; ++i)
        if (GetChildWindow(buttons[i].path) == window->window)
            ShellExecuteW(nullptr, L"open", buttons[i].address, nullptr, nullptr, SW_SHOWNORMAL);
    return true;
}

// Toggles the soft keyboard: hiding also clears its modal state, and showing activates it.
bool CLoginFrame::OnKeyboardButton(const CEGUI::EventArgs&) {
    if (!m_pKeyboard)
        return true;
    if (m_pKeyboard->isVisible()) {
        m_pKeyboard->setVisible(false);
        m_pKeyboard->setModalState(false);
    } else {
        m_pKeyboard->setVisible(true);
        m_pKeyboard->activate();
    }
    return true;
}

}  // namespace KZ
