/*
 * Runs the on-screen digit pad used to set, unlock or change the property-lock password. Typed
 * keys are refused. Digits come only from clicks on ten buttons whose places Shuffle permutes at
 * each Refresh, and they are kept in m_password and m_confirm; ShowEntry rewrites the masked boxes
 * from those strings. OnOk checks length and match for set and change, or the session's
 * failed-unlock record for unlock, then SendDigest sends a digest of the digits by mode. Replies
 * reach OnReply through OnMessage, which updates the failure record, shows a text, and closes or
 * refreshes the pad.
 */
#include "frames/login/TreasurePSWLockFrame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "frames/bars/BarHelpers.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/GameCore.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

constexpr uint32_t MSG_LOCK_SET = 0x200E8D;
constexpr uint32_t MSG_LOCK_UNLOCK = 0x200E8F;
constexpr uint32_t MSG_LOCK_CHANGE = 0x200E91;
// Each entry holds at most 9 digits, and set or change needs at least 6 in both entries.
constexpr size_t kMaxDigits = 9;
constexpr size_t kMinDigits = 6;

// Failed unlocks of this game session. Kept apart from the window, so a reset of the pad (or of
// every window on the way back to login) cannot clear them and reopen the guessing.
struct STRU_LOCK_FAILURES {
    uint8_t count = 0;
    uint32_t firstTime = GetTickCount();
    uint32_t lastTime = firstTime;
};
// The record is a function-local static, built on the first call and alive for the whole process;
// the constructor calls this so firstTime starts when the first pad is built.
STRU_LOCK_FAILURES& Failures() {
    static STRU_LOCK_FAILURES failures;
    return failures;
}

// Overwrites a secret's characters before dropping them.
template <typename Str>
void Wipe(Str& text) {
    // Zeroing comes first because clear only drops the length, and the characters would otherwise
    // stay in the buffer.
    std::fill(text.begin(), text.end(), typename Str::value_type(0));
    text.clear();
}

}  // namespace

CTreasurePSWLockFrame::CTreasurePSWLockFrame() { Failures(); }

CTreasurePSWLockFrame::~CTreasurePSWLockFrame() {
    Wipe(m_password);
    Wipe(m_confirm);
}

uint8_t CTreasurePSWLockFrame::GetFailureCount() { return Failures().count; }
uint32_t CTreasurePSWLockFrame::GetFirstFailureTime() { return Failures().firstTime; }
uint32_t CTreasurePSWLockFrame::GetLastFailureTime() { return Failures().lastTime; }

void CTreasurePSWLockFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    for (uint32_t id : {MSG_LOCK_SET, MSG_LOCK_UNLOCK, MSG_LOCK_CHANGE})
        m_pPublisher->Subscribe(id, this);
}

bool CTreasurePSWLockFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pPsw = dynamic_cast<CEGUI::Editbox*>(GetChildWindow("TreasurePSWLockFrame/PSW"));
    m_pSurePsw = dynamic_cast<CEGUI::Editbox*>(GetChildWindow("TreasurePSWLockFrame/SurePSW"));
    m_pText0 = GetChildWindow("TreasurePSWLockFrame/Text0");
    m_pText2 = GetChildWindow("TreasurePSWLockFrame/Text2");
    for (CEGUI::Editbox* box : {m_pPsw, m_pSurePsw}) {
        if (!box)
            continue;
        // The masked boxes take the same limit that OnDigit keeps on the stored entries.
        box->setMaxTextLength(kMaxDigits);
        box->setTextMasked(true);
    }
    for (int i = 0; i < 10; ++i) {
        const std::string path = "TreasurePSWLockFrame/Num" + std::to_string(i);
        m_pDigits[i] = GetChildWindow(path.c_str());
        if (m_pDigits[i]) {
            // Each button's layout position is its home slot; the ID carries the digit, so OnDigit
            // knows which digit was pressed wherever the button is shown.
            m_homes[i] = m_pDigits[i]->getPosition();
            m_pDigits[i]->setID(static_cast<uint32_t>(i));
        }
    }
    // Ten zeros give Shuffle the size it requires; seeding from the tick count varies the layouts
    // between sessions.
    m_order.assign(10, 0);
    std::srand(GetTickCount());

    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CTreasurePSWLockFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    for (CEGUI::Editbox* box : {m_pPsw, m_pSurePsw}) {
        bind(box, CEGUI::Window::EventKeyUp, &CTreasurePSWLockFrame::OnBoxKeyUp);
        bind(box, CEGUI::Window::EventKeyDown, &CTreasurePSWLockFrame::OnBoxKeyDown);
        // Character keys go through the same handler as key-down, so typed characters are blocked
        // too.
        bind(box, CEGUI::Window::EventCharacterKey, &CTreasurePSWLockFrame::OnBoxKeyDown);
        bind(box, CEGUI::Window::EventMouseButtonDown, &CTreasurePSWLockFrame::OnBoxMouseDown);
        bind(box, CEGUI::Window::EventActivated, &CTreasurePSWLockFrame::OnBoxActivated);
    }
    bind(GetChildWindow("TreasurePSWLockFrame/Cancel"), CEGUI::Window::EventMouseClick, &CTreasurePSWLockFrame::OnClose);
    bind(GetChildWindow("TreasurePSWLockFrame/OK"), CEGUI::Window::EventMouseClick, &CTreasurePSWLockFrame::OnOk);
    bind(GetChildWindow("TreasurePSWLockFrame/Back"), CEGUI::Window::EventMouseClick, &CTreasurePSWLockFrame::OnBack);
    for (CEGUI::Window* digit : m_pDigits)
        bind(digit, CEGUI::Window::EventMouseClick, &CTreasurePSWLockFrame::OnDigit);
    CenterOnScreen();
    return true;
}

void CTreasurePSWLockFrame::Reset() {
    // The layout stays loaded and the next Create binds it again: the old bindings go.
    for (CEGUI::Event::Connection& connection : m_connections)
        connection->disconnect();
    m_connections.clear();
    // An empty m_order makes Shuffle and HomeIndexOfDigit do nothing until Create assigns ten
    // slots again.
    m_order.clear();
    Wipe(m_password);
    Wipe(m_confirm);
    m_pPsw = m_pSurePsw = m_pFocus = nullptr;
    m_pText0 = m_pText2 = nullptr;
    std::fill(std::begin(m_pDigits), std::end(m_pDigits), nullptr);
    CBaseDlg::Reset();
}

void CTreasurePSWLockFrame::ResetContent() {
    // Both boxes writable again. The failed-unlock record stays: it is the session's.
    for (CEGUI::Editbox* box : {m_pPsw, m_pSurePsw})
        if (box)
            box->setReadOnly(false);
}

bool CTreasurePSWLockFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The entries are wiped on close, so no digits remain for the next showing.
    ClearEntries();
    CloseThroughModalStack();
    return true;
}

void CTreasurePSWLockFrame::ClampToScreen() { Refresh(); }

void CTreasurePSWLockFrame::Shuffle() {
    if (m_order.size() != 10)
        return;
    size_t count = 0;
    // Builds a random permutation of 1..10 by rejection: a draw of 0 or of a value already placed
    // is drawn again.
    while (count < 10) {
        const int32_t r = std::rand() % 11;
        if (r != 0 && std::find(m_order.begin(), m_order.begin() + static_cast<std::ptrdiff_t>(count), r) ==
                          m_order.begin() + static_cast<std::ptrdiff_t>(count))
            m_order[count++] = r;
    }
    // Digit j moves to home slot m_order[j]-1; for example, m_order[3]=7 puts the 3 button where
    // button 6 sat in the layout.
    for (int j = 0; j < 10; ++j)
        if (m_pDigits[j])
            m_pDigits[j]->setPosition(m_homes[m_order[static_cast<size_t>(j)] - 1]);
}

int CTreasurePSWLockFrame::HomeIndexOfDigit(int digit) const {
    if (digit < 0 || digit > 9 || m_order.size() != 10)
        return -1;
    // Slots are stored 1-based, hence the -1; -1 is returned for a digit outside 0..9 or before
    // Create.
    return m_order[static_cast<size_t>(digit)] - 1;
}

void CTreasurePSWLockFrame::Refresh() {
    // Before Create there are no widgets to update.
    if (!m_bCreated)
        return;
    Shuffle();
    ClearEntries();
    // Set and change need the password twice, so only they show the confirm box and the second
    // label, and the first label's text is chosen by the same test.
    const bool confirm = m_byMode == MODE_SET || m_byMode == MODE_CHANGE;
    if (m_pSurePsw) {
        m_pSurePsw->setVisible(confirm);
        if (confirm)
            m_pSurePsw->deactivate();
    }
    if (m_pText0)
        m_pText0->setText(ToGuiString(confirm ? L" 请设置财产锁密码" : L" 请输入财产锁密码"));
    if (m_pText2)
        m_pText2->setVisible(confirm);
    // Focus returns to the password box at each refresh; activate is skipped when that box already
    // holds focus.
    if (m_pPsw && m_pFocus != m_pPsw) {
        m_pPsw->activate();
        m_pFocus = m_pPsw;
    }
}

CEGUI::Editbox* CTreasurePSWLockFrame::FocusBox() const {
    // In unlock mode the confirm box is hidden, so a focus left on it falls back to the password
    // box.
    if (m_pFocus == m_pSurePsw && m_pSurePsw && !m_pSurePsw->isVisible())
        return m_pPsw;
    return m_pFocus;
}

void CTreasurePSWLockFrame::ShowEntry(CEGUI::Editbox* box, const std::wstring& text) {
    if (!box)
        return;
    // The box is rebuilt from the stored entry with the caret at its end; a 4-digit entry leaves
    // the caret at index 4.
    box->setText("");
    box->insertText(ToGuiString(text), 0);
    box->setCaretIndex(text.size());
}

void CTreasurePSWLockFrame::ClearEntries() {
    Wipe(m_password);
    Wipe(m_confirm);
    for (CEGUI::Editbox* box : {m_pPsw, m_pSurePsw})
        if (box)
            box->setText("");
}

bool CTreasurePSWLockFrame::OnBoxKeyDown(const CEGUI::EventArgs& args) {
    // Only the pad enters digits: the keyboard's are dropped.
    if (const auto* key = dynamic_cast<const CEGUI::WindowEventArgs*>(&args))
        if (auto* box = dynamic_cast<CEGUI::Editbox*>(key->window))
            box->setReadOnly(true);
    return true;
}

bool CTreasurePSWLockFrame::OnBoxKeyUp(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    auto* box = key ? dynamic_cast<CEGUI::Editbox*>(key->window) : nullptr;
    if (!box)
        return false;
    // The box becomes writable again and is rewritten from the stored entry, so whatever the key
    // changed is undone.
    box->setReadOnly(false);
    ShowEntry(box, box == m_pSurePsw ? m_confirm : m_password);
    return true;
}

bool CTreasurePSWLockFrame::OnBoxMouseDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    auto* box = mouse ? dynamic_cast<CEGUI::Editbox*>(mouse->window) : nullptr;
    // A click on the box already in focus needs nothing; returning false lets default handling go
    // on.
    if (!box || box == m_pFocus)
        return false;
    box->setReadOnly(false);
    ShowEntry(box, box == m_pSurePsw ? m_confirm : m_password);
    box->deactivate();
    box->activate();
    m_pFocus = box;
    return false;
}

bool CTreasurePSWLockFrame::OnBoxActivated(const CEGUI::EventArgs& args) {
    // A pad button takes the activation when pressed; the box last activated keeps the typing.
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (auto* box = window ? dynamic_cast<CEGUI::Editbox*>(window->window) : nullptr)
        m_pFocus = box;
    return false;
}

bool CTreasurePSWLockFrame::OnDigit(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const auto* mouse = static_cast<const CEGUI::WindowEventArgs*>(&args);
    // The button's ID is its digit as set in Create; a missing window yields 10, which the next
    // check rejects.
    const uint32_t digit = mouse->window ? mouse->window->getID() : 10;
    if (digit > 9)
        return false;
    CEGUI::Editbox* box = FocusBox();
    std::wstring* entry = box == m_pPsw ? &m_password : box == m_pSurePsw ? &m_confirm : nullptr;
    // With no box in focus, or an entry already at 9 digits, the click is consumed and nothing is
    // added.
    if (!entry || entry->size() >= kMaxDigits)
        return true;
    entry->push_back(static_cast<wchar_t>(L'0' + digit));
    ShowEntry(box, *entry);
    // Activation goes back to the box, since pressing the button took it.
    box->activate();
    return true;
}

bool CTreasurePSWLockFrame::OnBack(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CEGUI::Editbox* box = FocusBox();
    std::wstring* entry = box == m_pPsw ? &m_password : box == m_pSurePsw ? &m_confirm : nullptr;
    if (entry && !entry->empty()) {
        // The last digit is zeroed before removal so it does not linger in the buffer.
        entry->back() = 0;
        entry->pop_back();
        ShowEntry(box, *entry);
    }
    return true;
}

void CTreasurePSWLockFrame::SendDigest() {
    IRequestSender* sender = GetGlobalGameCore()->GetRequestSender();
    if (!sender)
        return;
    // Digits in the ANSI code page, MD5 of those bytes, 32 lower-case hex characters.
    std::string ansi = WideToAnsi(m_password);
    // Holds 32 hex characters plus a terminator; only the 32 are sent.
    char digest[33];
    std::memset(digest, 0, sizeof digest);
    CMD5 md5;
    // strlen is enough here because the entry holds only digits, so the converted string has no
    // embedded nul.
    CMD5::HexDigestA(md5, std::strlen(ansi.c_str()), digest, reinterpret_cast<const uint8_t*>(ansi.c_str()));
    Wipe(ansi);
    // The request follows the mode; any other mode sends nothing, though the entries are still
    // wiped below.
    switch (m_byMode) {
    case MODE_SET:
        sender->SetLockPassword(digest, 32);
        break;
    case MODE_UNLOCK:
        sender->UnlockLock(digest, 32);
        break;
    case MODE_CHANGE:
        sender->ChangeLockPassword(digest, 32);
        break;
    default:
        break;
    }
    // Neither the password nor its digest outlives the request.
    std::memset(digest, 0, sizeof digest);
    std::memset(static_cast<void*>(&md5), 0, sizeof md5);
    ClearEntries();
}

bool CTreasurePSWLockFrame::OnOk(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // Without a request sender nothing can be sent, so the click is consumed and the entries are
    // kept.
    if (!GetGlobalGameCore()->GetRequestSender())
        return true;
    if (m_byMode == MODE_UNLOCK) {
        STRU_LOCK_FAILURES& failures = Failures();
        // Unsigned 32-bit subtraction keeps the elapsed time right across a tick-count wrap. Once
        // kFailureWindowMs has passed since firstTime, the count restarts. Inside the window, two
        // recorded failures block a third try: the pad closes and a text is shown without sending.
        if (GetTickCount() - failures.firstTime >= kFailureWindowMs) {
            failures.count = 0;
        } else if (failures.count >= 2) {
            ClearEntries();
            CloseThroughModalStack();
            ShowText(9068);
            return true;
        }
        SendDigest();
        return true;
    }
    if (m_byMode != MODE_SET && m_byMode != MODE_CHANGE)
        return true;
    // A short entry keeps both entries, so the user can add to them.
    if (m_password.size() < kMinDigits || m_confirm.size() < kMinDigits) {
        ShowText(9042);
        return true;
    }
    // A mismatch wipes both entries so they must be entered again.
    if (m_password != m_confirm) {
        ClearEntries();
        ShowText(9044);
        return true;
    }
    SendDigest();
    return true;
}

void CTreasurePSWLockFrame::OnReply(uint32_t id, uint32_t result) {
    const bool ok = result == kResultOk;
    if (id == MSG_LOCK_UNLOCK) {
        STRU_LOCK_FAILURES& failures = Failures();
        // Success clears the record and restarts its window from now.
        if (ok) {
            failures.count = 0;
            failures.firstTime = GetTickCount();
            ShowText(9065);
            CloseThroughModalStack();
            return;
        }
        failures.lastTime = GetTickCount();
        // The count stops at 255 instead of wrapping. Only the first failure of a run moves
        // firstTime, so failures at 10 s and 20 s are both measured from 10 s.
        if (failures.count < 255 && ++failures.count == 1)
            failures.firstTime = failures.lastTime;
        ShowText(9049);
        // Refresh reshuffles the pad and clears the entries for the next try.
        Refresh();
        return;
    }
    if (!ok) {
        // For set or change, a failing result is shown as a text id and the pad refreshes for
        // another try.
        ShowText(result);
        Refresh();
        return;
    }
    if (id == MSG_LOCK_SET) {
        ShowText(9043);
        CloseThroughModalStack();
        // A newly set password leads straight to the settings window; a change only closes the
        // pad.
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"TreasureSettingFrame", true, true);
    } else {
        ShowText(9052);
        CloseThroughModalStack();
    }
}

void CTreasurePSWLockFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // The reply's result travels in wParam; other messages reach only the base handler.
    if (id == MSG_LOCK_SET || id == MSG_LOCK_UNLOCK || id == MSG_LOCK_CHANGE)
        OnReply(id, static_cast<uint32_t>(wParam));
}

}  // namespace KZ
