/*
 * Provides the base behaviour of game frames. Create takes the frame's root window from an
 * existing window or from its layout, subscribes the root's events, places the root under the
 * window manager's sheet and leaves it hidden; OnMessage runs Create lazily on the first message
 * the frame receives. Show and Hide change visibility, keep the window manager's visible list in
 * step and publish a shown or hidden message. Confirmation boxes are queued in a visible
 * MessageFrame when there is one and otherwise shown through the hint manager, after which the
 * frame subscribes for the answer. CBaseDlgEx treats the answer tag as a callback object and adds
 * a tick countdown registered with the GUI manager.
 */
#include "wnd/BaseDlg.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiStateBehavior.h"
#include "brunnet/Brunnet.h"
#include "frames/common/MessageFrame.h"
#include "frames/common/PlaceholderFrames.h"
#include "wnd/GuideStep.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {
constexpr size_t kLayoutSuffixLength = 7;  // ".layout"

// Cursor types for which OnRootMouseMove leaves the current operation running.
bool IsActionOrPlacementCursor(int32_t type) {
    switch (type) {
    case 9: case 11: case 12: case 13: case 38: case 45:
        return true;
    default:
        return false;
    }
}

// Builds left-click arguments with no window and no click count, so Close and a right click can
// call OnClose outside a real click.
CEGUI::MouseEventArgs EmptyLeftClick() {
    CEGUI::MouseEventArgs args(nullptr);
    args.button = CEGUI::LeftButton;
    args.sysKeys = 0;
    args.wheelChange = 0;
    args.clickCount = 0;
    return args;
}
}  // namespace

CBaseDlg::CBaseDlg() {
    m_pGuiMgr = CGuiMgr::GetInstance();
    m_pGameCore = GetGlobalGameCore();
    m_pWndMgr = m_pGuiMgr->GetWndMgr();
    m_pHintMgr = m_pGuiMgr->GetHintMgr();
}

CBaseDlg::~CBaseDlg() {
    // Unsubscribing and disconnecting first keeps the publisher and CEGUI from calling into this
    // object after it is gone.
    if (m_pPublisher)
        m_pPublisher->UnsubscribeAll(this);
    for (auto& connection : m_connections)
        connection->disconnect();
    m_connections.clear();
    delete m_pGuideStep;  // a step still pending when the frame goes
    m_pGuideStep = nullptr;
}

void CBaseDlg::OnMessage(uint32_t, MsgValue, MsgValue) {
    // Any message that reaches a frame not yet created creates it; apart from that, the message is
    // ignored here.
    if (m_bCreated)
        return;
    // Runs inside a message delivery: a broken layout must not unwind into the sender.
    try {
        Create(m_strLayoutName.c_str());
    } catch (const std::exception& e) {
        Log("GuiMgr - frame %ls failed on its first message: %s", m_strFrameName.c_str(), e.what());
    }
}

void CBaseDlg::SetLayoutName(const std::wstring& layoutName) {
    m_strLayoutName = layoutName;
    // The last seven characters are dropped without checking them: "BagFrame.layout" gives the
    // frame name "BagFrame", and a name shorter than seven characters gives an empty frame name.
    m_strFrameName = layoutName.size() >= kLayoutSuffixLength
                         ? layoutName.substr(0, layoutName.size() - kLayoutSuffixLength)
                         : std::wstring();
}

bool CBaseDlg::Create(const wchar_t* layoutName) {
    if (!layoutName || !*layoutName)
        return false;
    SetLayoutName(layoutName);
    m_pCeguiWndMgr = &CEGUI::WindowManager::getSingleton();

    // A window already registered under the frame name is reused, so the layout is loaded only
    // when no such window exists. A null root from either path throws.
    CEGUI::Window* existing = LookupGuiWindow(ToGuiString(m_strFrameName));
    if (existing)
        m_pRootWnd = existing;
    else
        m_pRootWnd = LoadGuiLayout(ToGuiString(m_strLayoutName));
    if (!m_pRootWnd)
        throw std::runtime_error("invalid wnd pointer");

    CEGUI::Window* root = m_pRootWnd;
    AddConnection(root->subscribeEvent(CEGUI::Window::EventShown,
                                       CEGUI::Event::Subscriber(&CBaseDlg::OnShown, this)));
    AddConnection(root->subscribeEvent(CEGUI::Window::EventHidden,
                                       CEGUI::Event::Subscriber(&CBaseDlg::OnHidden, this)));
    AddConnection(root->subscribeEvent(CEGUI::Window::EventMouseMove,
                                       CEGUI::Event::Subscriber(&CBaseDlg::OnRootMouseMove, this)));
    AddConnection(root->subscribeEvent(CEGUI::Window::EventKeyDown,
                                       CEGUI::Event::Subscriber(&CBaseDlg::OnRootKeyDown, this)));
    AddConnection(root->subscribeEvent(CEGUI::Window::EventActivated,
                                       CEGUI::Event::Subscriber(&CBaseDlg::OnActivated, this)));
    AddConnection(root->subscribeEvent(CEGUI::Window::EventDeactivated,
                                       CEGUI::Event::Subscriber(&CBaseDlg::OnDeactivated, this)));

    // Right-click closing is decided per root window, and its handler is subscribed only when it
    // is enabled.
    m_bRightClickClose = ReadRightClickClose(root);
    if (m_bRightClickClose)
        AddConnection(root->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                           CEGUI::Event::Subscriber(&CBaseDlg::OnRootMouseButtonDown, this)));

    if (m_pWndMgr) {
        if (CEGUI::Window* sheet = m_pWndMgr->GetSheetWindow()) {
            // The root is attached to the sheet unless it is the sheet itself or already its
            // direct child.
            if (root != sheet && root->getParent() != sheet)
                sheet->addChild(root);
        }
    }

    // Only these three frames get their HelpButton child wired to OpenHelp.
    if (m_strFrameName == L"PlayerItemFrame" || m_strFrameName == L"TeamSetFrame" ||
        m_strFrameName == L"TeamTacticFrame") {
        if (CEGUI::Window* help = GetChildWindow(ToGuiString(m_strFrameName + L"/HelpButton")))
            AddConnection(help->subscribeEvent(CEGUI::Window::EventMouseClick,
                                               CEGUI::Event::Subscriber(&CBaseDlg::OpenHelp, this)));
    }

    // Frames start hidden. Show makes them visible, and m_bCreated stops OnMessage from creating
    // them again.
    root->setVisible(false);
    m_bCreated = true;
    return true;
}

void CBaseDlg::Reset() {
    // Forgets the root and guide windows without destroying them, then calls the OnReset hook. The
    // next message runs Create again, which finds the existing window by name.
    m_bCreated = false;
    m_pRootWnd = nullptr;
    for (auto& wnd : m_pGuideWnd)
        wnd = nullptr;
    OnReset();
}

void CBaseDlg::SendFrameAnnouncement(uint32_t id) {
    if (!m_pGameCore)
        return;
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    if (!data)
        return;
    const uint8_t frameId = data->GetFrameId(m_strFrameName.c_str());
    // Nothing is sent when the frame id is 255 or when the frame has no publisher.
    if (frameId != 255 && m_pPublisher)
        m_pPublisher->Send(id, frameId, 0, 0, 0);
}

void CBaseDlg::Show() {
    if (!m_pRootWnd)
        return;
    // The visible list changes only on a real visibility change, so repeated Show calls add the
    // frame once, while activation and the announcement happen on every call.
    if (!m_pRootWnd->isEffectiveVisible()) {
        m_pRootWnd->setVisible(true);
        if (m_pWndMgr)
            m_pWndMgr->AddVisibleFrame(this);
    }
    m_pRootWnd->activate();
    SendFrameAnnouncement(MSG_FRAME_SHOWN);
}

void CBaseDlg::Hide() {
    if (!m_pRootWnd)
        return;
    if (m_pRootWnd->isEffectiveVisible()) {
        m_pRootWnd->setVisible(false);
        if (m_pWndMgr)
            m_pWndMgr->RemoveVisibleFrame(this);
    }
    // Modal state is dropped even when the frame was already hidden.
    m_pRootWnd->setModalState(false);
    SendFrameAnnouncement(MSG_FRAME_HIDDEN);
}

void CBaseDlg::SetPublisher(IMessagePublisher* publisher) { m_pPublisher = publisher; }

void CBaseDlg::CloseThroughModalStack() {
    // Closing goes through the window manager by frame name, not through a direct call to Hide.
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(m_strFrameName.c_str());
}

bool CBaseDlg::OnClose(const CEGUI::EventArgs&) {
    CloseThroughModalStack();
    return true;
}

bool CBaseDlg::OnShown(const CEGUI::EventArgs&) {
    ClampToScreen();
    return false;
}

bool CBaseDlg::OnHidden(const CEGUI::EventArgs&) {
    // The guide overlay of a pending step is hidden with the frame; the step stays pending.
    if (m_pGuideStep)
        HideGuideEffects();
    return false;
}

bool CBaseDlg::Close() {
    OnClose(EmptyLeftClick());
    return true;
}

void CBaseDlg::ClampToScreen() {
    if (!m_pRootWnd || !m_pGuiMgr)
        return;
    uint32_t width = 0, height = 0;
    m_pGuiMgr->GetScreenSize(&width, &height);
    CEGUI::URect area = m_pRootWnd->getArea();
    float& left = area.d_min.d_x.d_offset;
    float& top = area.d_min.d_y.d_offset;
    float& right = area.d_max.d_x.d_offset;
    float& bottom = area.d_max.d_y.d_offset;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Only the pixel offsets move; scales are untouched. Example on an 800-wide screen: left -20
    // and right 300 become 0 and 320, and left 600 and right 850 become 550 and 800. The right and
    // bottom checks run last, so a frame larger than the screen keeps its right and bottom edges
    // on screen.
    if (left < 0) {
        right -= left;
        left = 0;
    }
    if (top < 0) {
        bottom -= top;
        top = 0;
    }
    if (right > w) {
        left -= right - w;
        right = w;
    }
    if (bottom > h) {
        top -= bottom - h;
        bottom = h;
    }
    m_pRootWnd->setArea(area);
}

bool CBaseDlg::OpenHelp(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    // The help frame is fetched with the second argument true before the toggle, and the topic in
    // m_wHelpId is opened only when that frame is a CHelpDocFrame.
    CBaseDlg* help = m_pWndMgr->GetDlg(L"HelpDocFrame", true);
    m_pWndMgr->ToggleFrame(L"HelpDocFrame");
    if (auto* doc = dynamic_cast<KZ::CHelpDocFrame*>(help))
        doc->OpenTopic(m_wHelpId);
    return true;
}

CEGUI::Window* CBaseDlg::GetChildWindow(const CEGUI::String& path) const {
    if (!m_pRootWnd)
        return nullptr;
    // Windows are found by global path and rejected unless m_pRootWnd is among their ancestors, so
    // a path into another frame gives null.
    CEGUI::Window* wnd = LookupGuiWindow(path);
    if (!wnd || !wnd->isAncestor(m_pRootWnd))
        return nullptr;
    return wnd;
}

CEGUI::Window* CBaseDlg::LookupChildWindow(CEGUI::Window*& out, const wchar_t* path) const {
    // out keeps the lookup result even when that window is rejected for lying outside this frame;
    // only the return value reflects that check.
    out = path ? LookupGuiWindow(ToGuiString(path)) : nullptr;
    if (!out || !m_pRootWnd || !out->isAncestor(m_pRootWnd))
        return nullptr;
    return out;
}

CEGUI::ProgressBar* CBaseDlg::LookupProgressBar(CEGUI::ProgressBar*& out, const wchar_t* path) const {
    CEGUI::Window* wnd = nullptr;
    // Null when the window is missing, outside this frame or of another type.
    out = dynamic_cast<CEGUI::ProgressBar*>(LookupChildWindow(wnd, path));
    return out;
}

CEGUI::ToggleButton* CBaseDlg::LookupCheckbox(CEGUI::ToggleButton*& out, const wchar_t* path) const {
    CEGUI::Window* wnd = nullptr;
    out = dynamic_cast<CEGUI::ToggleButton*>(LookupChildWindow(wnd, path));
    return out;
}

bool CBaseDlg::IsShown() const { return m_bCreated && m_pRootWnd && m_pRootWnd->isEffectiveVisible(); }

void CBaseDlg::CenterOnScreen() {
    if (!m_pRootWnd || !CEGUI::System::getSingletonPtr())
        return;
    // Centres using the renderer's display size, whereas ClampToScreen uses the GUI manager's
    // screen size; only the offsets change.
    const CEGUI::Sizef display = CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
    CEGUI::URect area = m_pRootWnd->getArea();
    const float width = area.d_max.d_x.d_offset - area.d_min.d_x.d_offset;
    const float height = area.d_max.d_y.d_offset - area.d_min.d_y.d_offset;
    const float left = (display.d_width - width) * 0.5f;
    const float top = (display.d_height - height) * 0.5f;
    area.d_min.d_x.d_offset = left;
    area.d_min.d_y.d_offset = top;
    area.d_max.d_x.d_offset = left + width;
    area.d_max.d_y.d_offset = top + height;
    m_pRootWnd->setArea(area);
}

bool CBaseDlg::OnRootMouseMove(const CEGUI::EventArgs&) {
    CCursorMgr* cursor = m_pGuiMgr ? m_pGuiMgr->GetCursorMgr() : nullptr;
    // While one of those cursor types is active, the move is handled and true is returned; any
    // other move cancels the current operation and lets the event continue.
    if (cursor && IsActionOrPlacementCursor(cursor->GetCursorType()))
        return true;
    CancelCurrentOperation();
    return false;
}

bool CBaseDlg::OnRootKeyDown(const CEGUI::EventArgs& args) {
    // Keys that reach a hidden frame are swallowed. Escape closes the frame through Close, and
    // both Enter keys call QueryHook.
    if (m_pRootWnd && !m_pRootWnd->isEffectiveVisible())
        return true;
    const auto& key = static_cast<const CEGUI::KeyEventArgs&>(args);
    switch (key.scancode) {
    case CEGUI::Key::Escape:
        Close();
        break;
    case CEGUI::Key::Return:
    case CEGUI::Key::NumpadEnter:
        QueryHook();
        break;
    default:
        break;
    }
    return false;
}

bool CBaseDlg::OnRootMouseButtonDown(const CEGUI::EventArgs& args) {
    const auto& mouse = static_cast<const CEGUI::MouseEventArgs&>(args);
    // Any button other than the right one is left to other handlers.
    if (mouse.button != CEGUI::RightButton)
        return false;
    OnClose(EmptyLeftClick());
    return true;
}

// --- confirmation boxes ---------------------------------------------------------------------

bool CBaseDlg::QueueMsgBox(MsgValue tag, const std::wstring& text, uint8_t buttons, KZ::PFN_MsgBoxSetup setup,
                           int32_t setupArg) {
    // Returns false when MessageFrame is not visible, which tells the caller to fall back to the
    // hint manager.
    if (!m_pWndMgr || !m_pWndMgr->IsFrameVisible(L"MessageFrame", false))
        return false;
    if (auto* box = dynamic_cast<KZ::CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)))
        box->QueueMessage(box, text, buttons, tag, this, setup, setupArg);
    return true;
}

void CBaseDlg::AskMsgBoxAnswer(MsgValue tag) {
    if (!m_pPublisher)
        return;
    // Clears the other answer subscribers so that only this frame receives the next answer, then
    // sends the tag as context for that answer.
    m_pPublisher->ClearSubscribers(MSG_MSGBOX_ANSWER, 0);
    m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
    m_pPublisher->Send(MSG_MSGBOX_CONTEXT, 0, tag, 0, 0);
}

// A box up: the question waits in its list with the caller's buttons. Otherwise the hint record of
// the text decides what is shown (routes, buttons, whether a box opens at all).
void CBaseDlg::ShowMsgBox(int32_t textId, MsgValue tag, const std::vector<std::wstring>& strings,
                          const std::vector<uint32_t>& numbers, uint8_t buttons) {
    std::wstring text;
    // The text is formatted only when the box is visible; otherwise it stays empty, and
    // QueueMsgBox fails before the text is used.
    if (m_pHintMgr && m_pWndMgr && m_pWndMgr->IsFrameVisible(L"MessageFrame", false))
        m_pHintMgr->FormatHintU(strings, numbers, text, textId);
    if (QueueMsgBox(tag, text, buttons))
        return;
    if (m_pHintMgr)
        m_pHintMgr->ShowHintU(static_cast<uint32_t>(textId), numbers, strings);
    AskMsgBoxAnswer(tag);
}

void CBaseDlg::ShowMsgBoxRec(const STRU_HINT_REQUEST& request, MsgValue tag, uint8_t buttons) {
    std::wstring text;
    if (m_pHintMgr && m_pWndMgr && m_pWndMgr->IsFrameVisible(L"MessageFrame", false)) {
        // FormatHint takes signed numbers, so the request's numbers are copied into an int32_t
        // vector.
        const std::vector<int32_t> signedNumbers(request.numbers.begin(), request.numbers.end());
        m_pHintMgr->FormatHint(request.strings, signedNumbers, text, request.textId);
    }
    if (QueueMsgBox(tag, text, buttons, request.setup, request.setupArg))
        return;
    if (m_pHintMgr)
        m_pHintMgr->ShowHintRec(request);
    AskMsgBoxAnswer(tag);
}

void CBaseDlg::ShowMsgBoxRecU(const STRU_HINT_REQUEST& request, MsgValue tag, uint8_t buttons) {
    std::wstring text;
    if (m_pHintMgr && m_pWndMgr && m_pWndMgr->IsFrameVisible(L"MessageFrame", false))
        m_pHintMgr->FormatHintU(request.strings, request.numbers, text, request.textId);
    if (QueueMsgBox(tag, text, buttons, request.setup, request.setupArg))
        return;
    if (m_pHintMgr)
        m_pHintMgr->ShowHintRecU(request);
    AskMsgBoxAnswer(tag);
}

void CBaseDlg::ShowMsgBoxNoArgs(int32_t textId, MsgValue tag) { ShowMsgBox(textId, tag, {}, {}, 3); }

void CBaseDlg::ShowMsgBoxText(int32_t textId, MsgValue tag, const std::wstring& text, uint8_t buttons) {
    ShowMsgBox(textId, tag, {text}, {}, buttons);
}

void CBaseDlg::ShowMsgBoxStrArgs(int32_t textId, MsgValue tag) {
    std::vector<std::wstring> strings;
    if (m_pHintMgr)
        strings = m_pHintMgr->SharedStrings();
    ShowMsgBox(textId, tag, strings, {}, 3);
}

// --- CBaseDlgEx ------------------------------------------------------------------------------

void CBaseDlgEx::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // The base handling, which does the lazy creation, runs first for every message; answers are
    // skipped when m_bOwnAnswer is set.
    if (id != MSG_MSGBOX_ANSWER || m_bOwnAnswer)
        return;
    // The tag of a CBaseDlgEx question is the callback object; it is used once and deleted.
    if (auto* callback = reinterpret_cast<IMsgBoxCallback*>(wParam)) {
        // Because the callback is deleted here, the caller must pass a heap object and keep no
        // pointer to it.
        callback->OnResult(static_cast<uint32_t>(lParam));
        delete callback;
    }
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
}

bool CBaseDlgEx::OnUpdate() {
    // Example: after StartCountdown(2), two updates only count down and return false; the third
    // calls OnCountdownDone and returns true.
    if (m_dwCountdown != 0) {
        --m_dwCountdown;
        return false;
    }
    OnCountdownDone();
    return true;
}

bool CBaseDlgEx::StartCountdown(uint32_t ticks) {
    // The counter is reset even when the frame is already registered, which restarts the
    // countdown, but false is returned in that case.
    m_dwCountdown = ticks;
    if (!m_pGuiMgr || m_pGuiMgr->HasUpdateDlg(this))
        return false;
    m_pGuiMgr->AddUpdateDlg(this);
    return true;
}

bool CBaseDlgEx::StopCountdown() {
    if (!m_pGuiMgr || !m_pGuiMgr->HasUpdateDlg(this))
        return false;
    m_pGuiMgr->RemoveUpdateDlg(this);
    return true;
}

int CBaseDlgEx::SafeShowMsgBox(int32_t textId, IMsgBoxCallback* callback, const std::vector<std::wstring>& strings,
                               const std::vector<uint32_t>& numbers, uint8_t buttons) {
    // Any exception while showing the box becomes a result of 0; 1 means the box was queued or
    // handed to the hint manager.
    try {
        ShowMsgBox(textId, reinterpret_cast<MsgValue>(callback), strings, numbers, buttons);
        return 1;
    } catch (...) {
        return 0;
    }
}

int CBaseDlgEx::ShowMsgBoxText(int32_t textId, IMsgBoxCallback* callback, const std::wstring& text) {
    return SafeShowMsgBox(textId, callback, {text}, {}, 2);
}

int CBaseDlgEx::ShowFixedIdMsgBox(IMsgBoxCallback* callback) {
    std::vector<std::wstring> strings;
    if (m_pHintMgr)
        strings = m_pHintMgr->SharedStrings();
    return SafeShowMsgBox(21075, callback, strings, {}, 3);
}

// Each notice gets a new CNoDoAnything as its tag, which OnMessage deletes when the answer
// arrives.
int CBaseDlgEx::ShowNoticeBox(int32_t textId) { return SafeShowMsgBox(textId, new CNoDoAnything, {}, {}, 3); }

int CBaseDlgEx::ShowNoticeBoxText(int32_t textId, const std::wstring& text, uint8_t buttons) {
    return SafeShowMsgBox(textId, new CNoDoAnything, {text}, {}, buttons);
}

void SetImageColors(uint32_t argb, CEGUI::Window* window) {
    if (!window)
        return;
    char text[128];
    // %X prints uppercase hex without padding, so 0x00FF0000 becomes FF0000. The corner order
    // differs from MakeColourRect's, but all four corners get the same colour.
    std::snprintf(text, sizeof text, "tl:%X bl:%X tr:%X br:%X", argb, argb, argb, argb);
    window->setProperty("ImageColours", text);
}
