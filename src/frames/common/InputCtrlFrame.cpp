/*
 * Runs a numeric input dialog requested through MSG_200439, whose wParam is the start value and
 * lParam the maximum. The value is kept in m_nValue and mirrored in the edit box. The plus and
 * minus buttons and typing change it, and these paths keep it between 0 and the maximum. OK or
 * Enter sends MSG_20043A with INPUT_ANSWER_OK and the value. Close or Cancel sends
 * INPUT_ANSWER_CANCELLED with 0, and both paths then close through the modal stack.
 */
#include "frames/common/InputCtrlFrame.h"

#include <cstdio>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "wendrel/System.h"
#include "wnd/GuiText.h"

namespace KZ {

namespace {
bool IsLeftButton(const CEGUI::EventArgs& args) {
    // Arguments that are not mouse events count as left clicks, so keyboard and built events pass.
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

size_t DigitCount(uint32_t value) {
    // Counts decimal digits: 0 and 9 give 1, 10 gives 2, and 4294967295 gives 10.
    size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// wcstoul of base 10 on the box's text; no leading digits read as 0.
uint32_t ReadNumber(const CEGUI::String& text) {
    const std::wstring wide = FromGuiString(text);
    const unsigned long value = std::wcstoul(wide.c_str(), nullptr, 10);
    // Where unsigned long is wider than 32 bits, larger values are capped at 0xFFFFFFFF. Text
    // "12x" reads as 12 and "abc" as 0.
    return value > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}
}  // namespace

void CInputCtrlFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_200439, this);
}

void CInputCtrlFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == MSG_200439)
        OnRequest(static_cast<int32_t>(wParam), static_cast<uint32_t>(lParam));
    CBaseDlg::OnMessage(id, wParam, lParam);
}

bool CInputCtrlFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pEdit = dynamic_cast<CEGUI::Editbox*>(GetChildWindow("InputFrame/Editbox"));
    auto bind = [this](const char* path, const CEGUI::String& event, bool (CInputCtrlFrame::*handler)(const CEGUI::EventArgs&)) {
        if (CEGUI::Window* window = GetChildWindow(path))
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind("InputFrame/IncButton", CEGUI::Window::EventMouseClick, &CInputCtrlFrame::OnIncClicked);
    bind("InputFrame/DecButton", CEGUI::Window::EventMouseClick, &CInputCtrlFrame::OnDecClicked);
    bind("InputFrame/CloseButton", CEGUI::Window::EventMouseClick, &CInputCtrlFrame::OnClose);
    bind("InputFrame/OKButton", CEGUI::Window::EventMouseClick, &CInputCtrlFrame::OnOkClicked);
    bind("InputFrame/CancelButton", CEGUI::Window::EventMouseClick, &CInputCtrlFrame::OnClose);
    bind("InputFrame/Editbox", CEGUI::Window::EventKeyUp, &CInputCtrlFrame::OnBoxKeyUp);
    bind("InputFrame/Editbox", CEGUI::Window::EventCharacterKey, &CInputCtrlFrame::OnBoxCharacter);
    // The box takes Enter itself; it answers like OK (Escape reaches the frame and cancels).
    bind("InputFrame/Editbox", CEGUI::Window::EventKeyDown, &CInputCtrlFrame::OnBoxKeyDown);
    return true;
}

void CInputCtrlFrame::OnRequest(int32_t start, uint32_t maximum) {
    m_nValue = start;
    m_dwMax = maximum;
    if (!m_pEdit)
        return;
    // The box length follows the maximum's digit count: a maximum of 250 allows 3 characters, so
    // 999 can be typed and key-up then caps it.
    m_pEdit->setMaxTextLength(DigitCount(maximum));
    ShowValue();
}

void CInputCtrlFrame::ShowValue() {
    if (!m_pEdit)
        return;
    char text[16];
    // Sixteen bytes hold any int32_t printed with %d, which is at most 11 characters plus the
    // terminator.
    std::snprintf(text, sizeof text, "%d", m_nValue);
    m_pEdit->setText(text);
}

uint32_t CInputCtrlFrame::ReadBox() const { return m_pEdit ? ReadNumber(m_pEdit->getText()) : 0; }

bool CInputCtrlFrame::OnIncClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The sum is formed in 64 bits so a value at INT32_MAX does not overflow. With a maximum of
    // 250, 249 becomes 250 and 250 stays 250.
    const int64_t next = static_cast<int64_t>(m_nValue) + 1;
    m_nValue = next >= static_cast<int64_t>(m_dwMax) ? static_cast<int32_t>(m_dwMax) : static_cast<int32_t>(next);
    ShowValue();
    return true;
}

bool CInputCtrlFrame::OnDecClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // Decrementing stops at 0.
    m_nValue = m_nValue - 1 < 0 ? 0 : m_nValue - 1;
    ShowValue();
    return true;
}

bool CInputCtrlFrame::OnBoxKeyUp(const CEGUI::EventArgs&) {
    const uint32_t typed = ReadBox();
    // Example: typing 300 with a maximum of 250 rewrites the box to 250 and stores 250, while 120
    // is stored as typed.
    if (typed > m_dwMax) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", m_dwMax);
        if (m_pEdit)
            m_pEdit->setText(text);
        m_nValue = static_cast<int32_t>(m_dwMax);
    } else {
        m_nValue = static_cast<int32_t>(typed);
    }
    return true;
}

bool CInputCtrlFrame::OnBoxCharacter(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (!key || key->codepoint < '0' || key->codepoint > '9' || !m_pEdit)
        return false;
    // A typed digit replaces a lone zero; the box inserts the character after this handler.
    if (ReadBox() == 0) {
        m_pEdit->setText("");
        m_pEdit->setCaretIndex(0);
    }
    // Returning false lets the box still insert the digit.
    return false;
}

bool CInputCtrlFrame::OnBoxKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    // Keys other than Return and NumpadEnter return false and stay with the box.
    if (!key || (key->scancode != CEGUI::Key::Return && key->scancode != CEGUI::Key::NumpadEnter))
        return false;
    return QueryHook();
}

bool CInputCtrlFrame::QueryHook() {
    // A left-button click is built so that OnOkClicked's button test passes.
    CEGUI::MouseEventArgs click(nullptr);
    click.button = CEGUI::LeftButton;
    click.sysKeys = 0;
    click.wheelChange = 0;
    click.clickCount = 1;
    return OnOkClicked(click);
}

void CInputCtrlFrame::Answer(uint32_t result, uint32_t value) {
    // The answer is sent before the dialog closes.
    if (m_pPublisher)
        m_pPublisher->Send(MSG_20043A, result, value, 0, 0);
    CloseThroughModalStack();
}

bool CInputCtrlFrame::OnOkClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The box is read and capped again here, so the answer does not depend on key-up having
    // updated m_nValue.
    uint32_t typed = ReadBox();
    if (typed > m_dwMax)
        typed = m_dwMax;
    m_nValue = static_cast<int32_t>(typed);
    Answer(INPUT_ANSWER_OK, typed);
    return true;
}

bool CInputCtrlFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // A cancelled input is told apart from a chosen 0 by its first value.
    Answer(INPUT_ANSWER_CANCELLED, 0);
    return true;
}

void CInputCtrlFrame::ClampToScreen() {
    if (!m_pRootWnd || !m_pEdit)
        return;
    // The window opens with the centre of its box under the mouse cursor.
    if (CEGUI::CSystem* system = CEGUI::CSystem::GetSingletonPtr()) {
        const CEGUI::Vector2f cursor = system->GetGUIContext().getMouseCursor().getPosition();
        const CEGUI::Rectf box(CEGUI::CoordConverter::asAbsolute(m_pEdit->getArea(), m_pRootWnd->getPixelSize()));
        CEGUI::URect area = m_pRootWnd->getArea();
        const float width = area.d_max.d_x.d_offset - area.d_min.d_x.d_offset;
        const float height = area.d_max.d_y.d_offset - area.d_min.d_y.d_offset;
        // left equals the cursor x minus the box's left edge minus half its width. With the cursor
        // at 500 and the box spanning 20 to 120, left is 430, which puts the box centre at 430 +
        // 70 = 500. Width and height keep the old pixel offsets.
        const float left = cursor.d_x - box.right() + box.getWidth() / 2;
        const float top = cursor.d_y - box.bottom() + box.getHeight() / 2;
        area.d_min.d_x.d_offset = left;
        area.d_min.d_y.d_offset = top;
        area.d_max.d_x.d_offset = left + width;
        area.d_max.d_y.d_offset = top + height;
        m_pRootWnd->setArea(area);
    }
    // The box takes keyboard focus so that typing and Enter reach it at once.
    if (!m_pEdit->hasInputFocus())
        m_pEdit->activate();
}

}  // namespace KZ
