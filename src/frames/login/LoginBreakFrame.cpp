/*
 * Runs the verification picture dialog. SetCredentials stores the account and password digest from
 * the login dialog, and each showing (ClampToScreen) empties the code box, asks the server for a
 * picture with those credentials and moves the dialog to a random place. The picture message
 * copies the server's record into m_picture and decodes its bytes into the texture made in Create.
 * The verdict message asks for a new picture after a wrong code; on success it wipes the
 * credentials, hides the dialog and calls OnCodeAccepted. OK or Enter sends the typed code;
 * Refresh asks for a new picture at most once per kRefreshMs.
 */
#include "frames/login/LoginBreakFrame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiLogonBehavior.h"
#include "brunnet/Brunnet.h"
#include "quenby/GameCore.h"
#include "wendrel/StaticWidgets.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgPicture = 0x200407;
constexpr uint32_t kMsgVerdict = 0x200408;
// Result value meaning success, both in the picture record and in the verdict.
constexpr uint32_t kSuccess = 0x80000000u;
constexpr uint32_t kScanReturn = 28, kScanNumpadEnter = 156;
// Names under which the picture's texture and image are set up in SetUpPicture and released in
// DropPicture.
const CEGUI::String kTextureName = "AuthPic";
const CEGUI::String kImageName = "AuthPic/AuthPic";

// A click from any mouse button but the left one does not count; events that are not mouse events
// always count.
bool IsLeftClick(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

// A remainder below a span that may be empty or negative when the dialog is not smaller than the
// screen: then the dialog keeps to the left or top edge.
uint32_t RandomBelow(int32_t span) { return span > 0 ? static_cast<uint32_t>(std::rand()) % static_cast<uint32_t>(span) : 0; }
}  // namespace

// Static, so every instance shares one refresh throttle. Starting at 0 lets the first click
// through once the tick count is above kRefreshMs.
uint32_t CLoginBreakFrame::s_lastRefreshMs = 0;

// Zeroes the whole picture record, so its length is 0 and LoadPicture refuses until a record has
// arrived.
CLoginBreakFrame::CLoginBreakFrame() { std::memset(&m_picture, 0, sizeof m_picture); }

CLoginBreakFrame::~CLoginBreakFrame() { m_credentials.Clear(); }

void CLoginBreakFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    m_pPublisher->Subscribe(kMsgPicture, this);
    m_pPublisher->Subscribe(kMsgVerdict, this);
}

// The base class sees every message first; picture and verdict messages are handled only after
// Create succeeded.
void CLoginBreakFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    if (id == kMsgPicture)
        OnPicture(static_cast<uint32_t>(wParam), static_cast<uintptr_t>(lParam));
    else if (id == kMsgVerdict)
        OnVerdict(static_cast<uint32_t>(wParam), static_cast<uintptr_t>(lParam));
}

bool CLoginBreakFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Null when the layout's window is not an Editbox; every use of the code box then checks for
    // that.
    m_pCode = dynamic_cast<CEGUI::Editbox*>(GetChildWindow("LoginBreakFrame/VerifyEdit"));
    m_pPicture = GetChildWindow("LoginBreakFrame/PasswordEditImg");
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CLoginBreakFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(GetChildWindow("LoginBreakFrame/BreakButton"), CEGUI::Window::EventMouseClick, &CLoginBreakFrame::OnRefreshClicked);
    bind(GetChildWindow("LoginBreakFrame/OkButton"), CEGUI::Window::EventMouseClick, &CLoginBreakFrame::OnOkClicked);
    bind(GetChildWindow("LoginBreakFrame/CancelButton"), CEGUI::Window::EventMouseClick, &CLoginBreakFrame::OnClose);
    bind(m_pCode, CEGUI::Window::EventKeyUp, &CLoginBreakFrame::OnCodeKeyUp);
    SetUpPicture();
    // Codes are at most four characters.
    if (m_pCode)
        m_pCode->setMaxTextLength(4);
    return true;
}

// Builds the texture at the picture window's pixel size. A failure is logged only when the helper
// filled in an error text.
void CLoginBreakFrame::SetUpPicture() {
    if (!m_pPicture)
        return;
    std::string error;
    m_pTexture = ShowWindowTexture(m_pPicture, kTextureName, kImageName,
                                   CEGUI::Sizef(m_pPicture->getWidth().d_offset, m_pPicture->getHeight().d_offset), &error);
    if (!m_pTexture && !error.empty())
        Log("LoginBreakFrame - picture texture failed: %s", error.c_str());
}

// Afterwards m_pTexture is null, so RefreshPicture and OnPicture leave the picture alone until
// SetUpPicture runs again.
void CLoginBreakFrame::DropPicture() {
    DropWindowTexture(m_pPicture, m_bCreated, kTextureName, kImageName);
    m_pTexture = nullptr;
    m_bPictureLoaded = false;
}

// The picture's texture is released before the base class resets the dialog.
void CLoginBreakFrame::Reset() {
    DropPicture();
    CBaseDlg::Reset();
}

void CLoginBreakFrame::SetCredentials(const STRU_LOGIN_CREDENTIALS& credentials) {
    m_credentials.Clear();
    m_credentials.account = credentials.account;
    std::memcpy(m_credentials.digest, credentials.digest, sizeof credentials.digest);
}

// Copies the picture bytes into a fresh buffer and decodes them into m_pTexture with the system's
// image codec. Returns false with no GUI system, no texture or no bytes, and also when decoding
// throws or yields nothing. Example: with a 4096-byte data field, a record stating 70000 bytes
// decodes only 4096.
bool CLoginBreakFrame::LoadPicture() {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    // The stated length comes from the server: never past the record's data.
    const size_t length = std::min<size_t>(m_picture.wLength, sizeof m_picture.abyData);
    if (!system || !m_pTexture || !length)
        return false;
    auto* copy = new CEGUI::uint8[length];  // the container frees its copy
    std::memcpy(copy, m_picture.abyData, length);
    CEGUI::RawDataContainer data;
    data.setData(copy);
    data.setSize(length);
    try {
        return system->getImageCodec().load(data, m_pTexture) != nullptr;
    } catch (const CEGUI::Exception& e) {
        Log("LoginBreakFrame - picture does not decode: %s", e.getMessage().c_str());
        return false;
    }
}

// Decodes the stored record again without asking the server, then invalidates the window so it
// redraws.
void CLoginBreakFrame::RefreshPicture() {
    if (!m_pTexture)
        return;
    m_bPictureLoaded = LoadPicture();
    if (m_pPicture)
        m_pPicture->invalidate();
}

// With no request sender nothing is asked for.
void CLoginBreakFrame::RequestPicture() {
    if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
        sender->RequestVerifyPicture(m_credentials.account.c_str(), m_credentials.digest);
}

// Seeds rand from the tick count on every call, then picks a top-left corner that keeps the whole
// dialog on screen. Example: a 1024×768 screen and a 400×300 dialog give x in 0..623 and y in
// 0..467. Without a GUI manager the screen size stays 0, both spans go negative and the dialog
// goes to (0, 0).
void CLoginBreakFrame::PlaceAtRandom() {
    if (!m_pRootWnd)
        return;
    std::srand(GetTickCount());
    uint32_t width = 0, height = 0;
    if (m_pGuiMgr)
        m_pGuiMgr->GetScreenSize(&width, &height);
    const auto w = static_cast<int32_t>(m_pRootWnd->getWidth().d_offset);
    const auto h = static_cast<int32_t>(m_pRootWnd->getHeight().d_offset);
    const uint32_t x = RandomBelow(static_cast<int32_t>(width) - w);
    const uint32_t y = RandomBelow(static_cast<int32_t>(height) - h);
    m_pRootWnd->setPosition(CEGUI::UVector2(CEGUI::UDim(0, static_cast<float>(x)), CEGUI::UDim(0, static_cast<float>(y))));
}

// Runs on each showing: empties and focuses the code box, asks for a fresh picture and moves the
// dialog.
void CLoginBreakFrame::ClampToScreen() {
    if (m_pCode) {
        m_pCode->setText("");
        m_pCode->activate();
    }
    RequestPicture();
    PlaceAtRandom();
}

// Also moves the dialog as it hides, on top of the move at the next showing.
bool CLoginBreakFrame::OnHidden(const CEGUI::EventArgs& args) {
    CBaseDlg::OnHidden(args);
    if (m_bCreated)
        PlaceAtRandom();
    return true;
}

// record points to the server's picture record and is copied whole into m_picture. Only a
// successful record is decoded, and only when a texture exists. A null record, a failed result or
// a missing texture shows the hint for code instead. The code box is emptied in every case.
void CLoginBreakFrame::OnPicture(uint32_t code, uintptr_t record) {
    if (record)
        std::memcpy(&m_picture, reinterpret_cast<const void*>(record), sizeof m_picture);
    if (record && m_picture.dwResult == kSuccess && m_pTexture) {
        m_bPictureLoaded = LoadPicture();
        if (m_pPicture)
            m_pPicture->invalidate();
    } else if (m_pHintMgr) {
        m_pHintMgr->ShowHintNoArgs(code);
    }
    if (m_pCode)
        m_pCode->setText("");
}

// The result is the first 32-bit value of the record, or code itself when no record is given. Any
// result but kSuccess empties the code box, shows the hint for code, asks for a new picture and
// moves the dialog.
void CLoginBreakFrame::OnVerdict(uint32_t code, uintptr_t record) {
    const uint32_t result = record ? *reinterpret_cast<const uint32_t*>(record) : code;
    if (result != kSuccess) {
        if (m_pCode)
            m_pCode->setText("");
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(code);
        RequestPicture();
        PlaceAtRandom();
        return;
    }
    // The log-on is through: nothing of the password stays here.
    m_credentials.Clear();
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"LoginBreakFrame", false, false);
    OnCodeAccepted();
}

// Starts the scene scroll only when the current behaviour is the logon behaviour; otherwise
// nothing happens.
void CLoginBreakFrame::OnCodeAccepted() {
    if (auto* logon = dynamic_cast<CGuiLogonBehavior*>(m_pGuiMgr ? m_pGuiMgr->GetCurrentBehavior() : nullptr))
        logon->SetSceneScrolling(true);
}

// Throttled by s_lastRefreshMs: a click within kRefreshMs of the last accepted one shows hint 9064
// and asks for nothing. Example: a click accepted at tick 10000 blocks later clicks up to tick
// 13000; tick 13001 passes. Unsigned subtraction keeps this right across a tick wrap.
bool CLoginBreakFrame::OnRefreshClicked(const CEGUI::EventArgs&) {
    const uint32_t now = GetTickCount();
    if (now - s_lastRefreshMs > kRefreshMs) {
        RequestPicture();
        PlaceAtRandom();
        s_lastRefreshMs = now;
    } else if (m_pHintMgr) {
        m_pHintMgr->ShowHintNoArgs(9064);
    }
    return true;
}

// An empty code box sends nothing. Otherwise the code goes out as wide text with the stored
// account and digest.
bool CLoginBreakFrame::OnOkClicked(const CEGUI::EventArgs&) {
    if (!m_pCode || m_pCode->getText().empty())
        return true;
    const std::wstring code = FromGuiString(m_pCode->getText());
    if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
        sender->SendVerifyCode(m_credentials.account.c_str(), m_credentials.digest, code.c_str());
    return true;
}

// Return or numpad Enter acts as the OK button when the key is released.
bool CLoginBreakFrame::OnCodeKeyUp(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (key && (static_cast<uint32_t>(key->scancode) == kScanReturn ||
                static_cast<uint32_t>(key->scancode) == kScanNumpadEnter))
        OnOkClicked(args);
    return true;
}

// A non-left click returns false. Otherwise the credentials are wiped and the log-on ended: when
// Logout(1) succeeds, MSG_200403 is published with 2, else the login is reset. The dialog hides
// either way.
bool CLoginBreakFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    m_credentials.Clear();
    IGameCore* core = GetGlobalGameCore();
    if (core->Logout(1)) {
        if (IMessagePublisher* publisher = core->GetMsgPublisher())
            publisher->Send(MSG_200403, 2, 0, 0, 0);
    } else {
        core->ResetLogin();
    }
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"LoginBreakFrame", false, false);
    return true;
}

}  // namespace KZ
