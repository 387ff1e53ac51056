/*
 * Runs the card dialog. Create finds the named child windows, binds their events and lays the ten
 * digit keys on a circle around the entry box. SetCredentials and then SetChallenge fill
 * m_challenge and show its first cell on the card picture. Each key click appends its digit to the
 * read-only entry, up to two; OK stores the pair in the answer slot of the current cell and moves
 * on, and the third OK sends the account, digest and six answer bytes, wipes the challenge and
 * hides the dialog. UpdateScenePosition turns the pad one step per interval; hovering a key stops
 * it, and the angles are file-level globals shared by every instance and showing.
 */
#include "frames/login/IdentifyFrame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "brunnet/Brunnet.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsg200439 = 0x200439;
constexpr float kPi = 3.1415926f;
constexpr float kStep = 0.06283185f;  // a hundredth of a turn

// The keys' angles and the time of the last step are the process's: they carry over showings.
float g_angles[CIdentifyFrame::kKeyCount] = {};
// Set once by InitAngles, so the starting layout is written only on the first call from any
// instance.
bool g_anglesSet = false;
// Time of the last pad step, read by UpdateScenePosition; g_stepTimeSet records that the first
// call has seeded it, so the first interval is measured from that call.
uint32_t g_lastStepMs = 0;
bool g_stepTimeSet = false;

// Puts key k at k·π/5, which spaces the ten keys 36 degrees apart round a full circle (key 0 at
// angle 0, key 5 opposite at π). Later calls return at once, so KeyAngle, Create and RotateKeyPad
// can all call it freely.
void InitAngles() {
    if (g_anglesSet)
        return;
    for (int k = 0; k < CIdentifyFrame::kKeyCount; ++k)
        g_angles[k] = static_cast<float>(k) * kPi / 5;
    g_anglesSet = true;
}

// Mouse events count only for the left button; any other event type, such as a bare EventArgs, is
// taken as a left click.
bool IsLeftClick(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

// Reads only the pixel part of a dimension and ignores its scale part, so the layout maths below
// holds only for windows sized and placed in absolute pixels.
float Px(const CEGUI::UDim& dim) { return dim.d_offset; }
}  // namespace

// Message-box text that the login dialog shows when SetChallenge refuses a challenge.
const wchar_t* const CIdentifyFrame::kBadChallengeText = L"密保卡验证信息有误，无法完成验证，请重新登录。";

// Resets every field. The answer digits are erased with explicit_bzero so the store is not dropped
// as a dead write; the cell numbers are plainly zeroed.
void STRU_CARD_CHALLENGE::Clear() {
    credentials.Clear();
    byKind = 0;
    std::memset(abyCells, 0, sizeof abyCells);
    explicit_bzero(abyAnswers, sizeof abyAnswers);
    byIndex = 0;
}

// Wipes the held account, digest and answers when the dialog is destroyed.
CIdentifyFrame::~CIdentifyFrame() { m_challenge.Clear(); }

// Angle of one key in radians, read from the shared table; an index outside 0..9 gives 0 instead
// of reading past the table.
float CIdentifyFrame::KeyAngle(int key) {
    InitAngles();
    return key >= 0 && key < kKeyCount ? g_angles[key] : 0.f;
}

// Subscribes only when the base class kept a publisher.
void CIdentifyFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(kMsg200439, this);
}

bool CIdentifyFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Seeds the key angles before RotateKeyPad places the keys at the end of Create.
    InitAngles();
    m_pLocation = GetChildWindow("IdentifyFrame/LocationLab");
    m_pEntry = GetChildWindow("IdentifyFrame/CurNumLab");
    m_pColumnBar = GetChildWindow("IdentifyFrame/KeyBrush_Vertical");
    m_pRowBar = GetChildWindow("IdentifyFrame/KeyBrush_Horizontal");
    m_pMarker = GetChildWindow("IdentifyFrame/KeyImg");
    m_pOk = GetChildWindow("IdentifyFrame/OKButton");
    m_pDel = GetChildWindow("IdentifyFrame/DelButton");
    // Connects a handler only when the child was found, so a layout without that window just loses
    // that behaviour; each connection is handed to AddConnection.
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CIdentifyFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    for (int k = 0; k < kKeyCount; ++k) {
        char path[48];
        std::snprintf(path, sizeof path, "IdentifyFrame/KeyBtn%d", k);
        m_pKeys[k] = GetChildWindow(path);
        if (m_pKeys[k]) {
            // The window ID is the key's digit; OnKeyClicked reads it back to learn which key was
            // pressed.
            m_pKeys[k]->setID(static_cast<CEGUI::uint>(k));
            bind(m_pKeys[k], CEGUI::Window::EventMouseClick, &CIdentifyFrame::OnKeyClicked);
            bind(m_pKeys[k], CEGUI::Window::EventMouseEntersArea, &CIdentifyFrame::OnKeyEnter);
            bind(m_pKeys[k], CEGUI::Window::EventMouseLeavesArea, &CIdentifyFrame::OnKeyLeave);
        }
        std::snprintf(path, sizeof path, "IdentifyFrame/KeyImg%d", k);
        m_pKeyImages[k] = GetChildWindow(path);
        if (m_pKeyImages[k]) {
            // The overlay images start hidden and follow their key in RotateKeyPad. Mouse
            // pass-through lets the pointer reach the key button beneath, so that key still gets
            // its enter, leave and click events.
            m_pKeyImages[k]->setVisible(false);
            m_pKeyImages[k]->setAlwaysOnTop(true);
            m_pKeyImages[k]->setMousePassThroughEnabled(true);
        }
    }
    bind(m_pOk, CEGUI::Window::EventMouseClick, &CIdentifyFrame::OnAnswerClicked);
    bind(m_pDel, CEGUI::Window::EventMouseClick, &CIdentifyFrame::OnDelClicked);
    bind(GetChildWindow("IdentifyFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CIdentifyFrame::OnClose);
    bind(GetChildWindow("IdentifyFrame/ShopBagImage3"), CEGUI::Window::EventMouseMove, &CIdentifyFrame::OnBackgroundMove);
    bind(m_pEntry, CEGUI::Window::EventTextChanged, &CIdentifyFrame::OnEntryChanged);
    // The bars start collapsed, the column bar with no height and the row bar with no width. Their
    // other size (column bar width, row bar height) is kept as the size of one card cell, which
    // ShowCardCell reads.
    if (m_pColumnBar)
        m_pColumnBar->setHeight(CEGUI::UDim(0, 0));
    if (m_pRowBar)
        m_pRowBar->setWidth(CEGUI::UDim(0, 0));
    if (m_pEntry) {
        // Centre of the pad circle is the entry box's position plus half its size, in its parent's
        // coordinates. Example: an entry at (100, 80) sized 60×20 gives a centre of (130, 90).
        m_fCentreX = Px(m_pEntry->getXPosition()) + Px(m_pEntry->getWidth()) / 2;
        m_fCentreY = Px(m_pEntry->getYPosition()) + Px(m_pEntry->getHeight()) / 2;
        m_pEntry->setText("");
        // Masked and read-only, so the digits stay hidden and can come only from the pad's keys.
        if (auto* edit = dynamic_cast<CEGUI::Editbox*>(m_pEntry)) {
            edit->setTextMasked(true);
            edit->setReadOnly(true);
        }
    }
    m_fSpeed = 1.0f;
    if (m_pLocation)
        m_pLocation->setText("");
    if (m_pMarker)
        m_pMarker->setVisible(false);
    // OK and Del stay disabled until OnEntryChanged sees text.
    if (m_pOk)
        m_pOk->setEnabled(false);
    if (m_pDel)
        m_pDel->setEnabled(false);
    // Places the keys for the first time; this also advances every angle by one step.
    RotateKeyPad();
    return true;
}

// Clears the previous account and digest before copying, so no old bytes stay in the digest
// buffer.
void CIdentifyFrame::SetCredentials(const STRU_LOGIN_CREDENTIALS& credentials) {
    m_challenge.credentials.Clear();
    m_challenge.credentials.account = credentials.account;
    std::memcpy(m_challenge.credentials.digest, credentials.digest, sizeof credentials.digest);
}

// Column letter from cell % 8, row from cell / 8 counted from 1, with row index 9 printed as two
// digits. Examples: cell 0 gives "A1"; cell 13 gives 13 % 8 = 5 and 13 / 8 = 1, so "F2"; cell 79
// gives "H10". A cell above kLastCell gives an empty string.
std::wstring CIdentifyFrame::FormatCardCell(uint8_t cell) {
    if (cell > kLastCell)
        return std::wstring();
    std::wstring text(1, L"ABCDEFGH"[cell % 8]);
    const int row = cell / 8;
    text += row == 9 ? std::wstring(L"10") : std::wstring(1, L"1234567890"[row]);
    return text;
}

// All three cells are checked before m_challenge is touched, so a refused challenge leaves the
// earlier state unchanged. The caller must pass at least three bytes.
bool CIdentifyFrame::SetChallenge(const uint8_t* cells, uint8_t kind) {
    if (!cells)
        return false;
    // A cell off the card would index past the column letters and row digits.
    for (int i = 0; i < 3; ++i)
        if (cells[i] > kLastCell)
            return false;
    m_challenge.byKind = kind;
    std::memcpy(m_challenge.abyCells, cells, 3);
    // A new challenge starts with no answers and at its first cell.
    explicit_bzero(m_challenge.abyAnswers, sizeof m_challenge.abyAnswers);
    m_challenge.byIndex = 0;
    ShowCurrentCell();
    return true;
}

void CIdentifyFrame::ShowCurrentCell() {
    // The % 3 keeps the read inside abyCells even after byIndex reaches 3 on the last answer.
    const uint8_t cell = m_challenge.abyCells[m_challenge.byIndex % 3];
    if (m_pLocation)
        m_pLocation->setText(ToGuiString(FormatCardCell(cell)));
    // Row and column of the cell: cell 13 shows as row 1, column 5.
    ShowCardCell(cell / 8, cell % 8);
}

// number is the zero-based row and letter the zero-based column. The row bar's own height and the
// column bar's own width give the cell size. Each bar is moved one cell further than its index and
// stretched to reach the cell. Example: row 1, column 5 with 20-pixel rows and 30-pixel columns
// puts the row bar at y 40 with width 180 and the column bar at x 180 with height 40. The marker
// goes to (180, 40), where the bars cross.
void CIdentifyFrame::ShowCardCell(int number, int letter) {
    if (!m_pRowBar || !m_pColumnBar)
        return;
    const float rowHeight = Px(m_pRowBar->getHeight());
    const float columnWidth = Px(m_pColumnBar->getWidth());
    m_pRowBar->setYPosition(CEGUI::UDim(0, static_cast<float>(number + 1) * rowHeight));
    m_pRowBar->setWidth(CEGUI::UDim(0, static_cast<float>(letter + 1) * columnWidth));
    m_pColumnBar->setXPosition(CEGUI::UDim(0, static_cast<float>(letter + 1) * columnWidth));
    m_pColumnBar->setHeight(CEGUI::UDim(0, static_cast<float>(number + 1) * rowHeight));
    if (m_pMarker) {
        m_pMarker->setPosition(CEGUI::UVector2(CEGUI::UDim(0, Px(m_pColumnBar->getXPosition())),
                                               CEGUI::UDim(0, Px(m_pRowBar->getYPosition()))));
        m_pMarker->setVisible(true);
    }
}

// Appends the key's digit (window ID modulo 10) while the entry holds fewer than two characters;
// further presses are ignored. setText raises EventTextChanged, which OnEntryChanged uses to
// update OK and Del.
bool CIdentifyFrame::OnKeyClicked(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (!window || !window->window || !m_pEntry)
        return true;
    CEGUI::String text = m_pEntry->getText();
    if (text.length() < 2) {
        char digit[4];
        std::snprintf(digit, sizeof digit, "%u", static_cast<unsigned>(window->window->getID() % 10));
        text += digit;
        m_pEntry->setText(text);
    }
    return true;
}

// OK is enabled at exactly two digits, Del at one or more.
bool CIdentifyFrame::OnEntryChanged(const CEGUI::EventArgs&) {
    const size_t length = m_pEntry ? m_pEntry->getText().length() : 0;
    if (m_pOk)
        m_pOk->setEnabled(length == 2);
    if (m_pDel)
        m_pDel->setEnabled(length > 0);
    return true;
}

// Clears both digits at once; the text change disables OK and Del again.
bool CIdentifyFrame::OnDelClicked(const CEGUI::EventArgs&) {
    if (m_pEntry)
        m_pEntry->setText("");
    return true;
}

// Does nothing with fewer than two digits. The two digit characters, masked to 7 bits, go into the
// current cell's answer pair: the first cell fills bytes 0-1, the second 2-3, the third 4-5. The
// entry is emptied before the next cell is shown.
bool CIdentifyFrame::OnAnswerClicked(const CEGUI::EventArgs&) {
    if (!m_pEntry || m_pEntry->getText().length() < 2)
        return true;
    const std::string digits = m_pEntry->getText().c_str();
    m_pEntry->setText("");
    const size_t pair = m_challenge.byIndex % 3;
    m_challenge.abyAnswers[2 * pair] = static_cast<uint8_t>(digits[0] & 0x7F);
    m_challenge.abyAnswers[2 * pair + 1] = static_cast<uint8_t>(digits[1] & 0x7F);
    // After the third answer byIndex is 3, and the whole set goes out in one request.
    ++m_challenge.byIndex;
    if (m_challenge.byIndex < 3) {
        ShowCurrentCell();
        return true;
    }
    // With no request sender nothing is sent, yet the challenge is still cleared and the dialog
    // hidden.
    if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
        sender->SendCardAnswer(m_challenge.credentials.account.c_str(), m_challenge.credentials.digest,
                               m_challenge.abyAnswers);
    // Nothing of the log-on stays behind once the answer is out.
    m_challenge.Clear();
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"IdentifyFrame", false, false);
    return true;
}

// A non-left button returns false, leaving the event unhandled. Otherwise the challenge is wiped
// and the log-on abandoned: when Logout(1) succeeds, MSG_200403 is published with 2, else the
// core's login state is reset. In both cases the dialog hides.
bool CIdentifyFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    m_challenge.Clear();
    IGameCore* core = GetGlobalGameCore();
    if (core->Logout(1)) {
        if (IMessagePublisher* publisher = core->GetMsgPublisher())
            publisher->Send(MSG_200403, 2, 0, 0, 0);
    } else {
        core->ResetLogin();
    }
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"IdentifyFrame", false, false);
    return true;
}

// The elapsed argument is ignored and the pad steps from TimeGet_S readings instead. The first
// call only seeds the clock. Later calls step once when more than kStepMs has passed since the
// last step, however much more. Unsigned subtraction keeps the test right across a wrap of the
// counter.
void CIdentifyFrame::UpdateScenePosition(uint32_t) {
    const uint32_t now = TimeGet_S();
    if (!g_stepTimeSet) {
        g_lastStepMs = now;
        g_stepTimeSet = true;
    }
    if (now - g_lastStepMs > kStepMs) {
        RotateKeyPad();
        g_lastStepMs = now;
    }
}

// Each key is centred kRadius from the pad centre at its angle, and its overlay image is put in
// the same place. Its angle then grows by kStep times m_fSpeed, so a speed of 0 freezes the pad.
// Example: key 0 at angle 0, with a 24×24 button and centre (130, 90), gets left 130 + 63 − 12 =
// 181 and top 90 − 12 = 78.
void CIdentifyFrame::RotateKeyPad() {
    InitAngles();
    for (int k = 0; k < kKeyCount; ++k) {
        const float x = std::cos(g_angles[k]) * kRadius;
        const float y = std::sin(g_angles[k]) * kRadius;
        if (m_pKeys[k]) {
            const float left = m_fCentreX + x - Px(m_pKeys[k]->getWidth()) / 2;
            const float top = m_fCentreY + y - Px(m_pKeys[k]->getHeight()) / 2;
            const CEGUI::UVector2 place(CEGUI::UDim(0, left), CEGUI::UDim(0, top));
            m_pKeys[k]->setPosition(place);
            if (m_pKeyImages[k])
                m_pKeyImages[k]->setPosition(place);
        }
        // Once a key is more than a full turn past its starting angle it goes back to that start.
        // All keys gain the same amount each step, so they wrap on the same step, the angles stay
        // small and the keys stay 36 degrees apart.
        g_angles[k] += kStep * m_fSpeed;
        const float start = static_cast<float>(k) * kPi / 5;
        if (g_angles[k] - start > 6.2831852f)
            g_angles[k] = start;
    }
}

// Entering any key stops the pad and shows every key's overlay image.
bool CIdentifyFrame::OnKeyEnter(const CEGUI::EventArgs&) {
    m_fSpeed = 0.f;
    for (CEGUI::Window* image : m_pKeyImages)
        if (image)
            image->setVisible(true);
    return true;
}

// Leaving a key restarts the pad at full speed and hides the overlays.
bool CIdentifyFrame::OnKeyLeave(const CEGUI::EventArgs&) {
    m_fSpeed = 1.0f;
    for (CEGUI::Window* image : m_pKeyImages)
        if (image)
            image->setVisible(false);
    return true;
}

// Restores full speed whenever the mouse moves over the background image, even when no key sent a
// leave event.
bool CIdentifyFrame::OnBackgroundMove(const CEGUI::EventArgs&) {
    m_fSpeed = 1.0f;
    return true;
}

}  // namespace KZ
