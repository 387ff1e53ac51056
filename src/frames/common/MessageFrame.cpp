/*
 * Runs the message box: a text, up to three controls (OK, Cancel and an input line) chosen by
 * button bits, and an answer sent as MSG_MSGBOX_ANSWER with the box's tag. The box is sized to its
 * laid-out text and placed with its OK button under the mouse cursor. OK clicks, Enter in the
 * input line and QueryHook all end in OnInputKeyDown, while Cancel and closing go through OnClose.
 * Both paths reach SendAnswer, which then shows the next queued box or closes the window.
 */
#include "frames/common/MessageFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "wendrel/System.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kTextColour = 0xFFFAF7DD;
constexpr float kTextAreaWidth = 140.f;
constexpr float kTextAreaHeight = 200.f;

bool IsLeftButton(const CEGUI::EventArgs& args) {
    // Events that are not mouse events count as a left click, so synthetic calls pass.
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

// The extent of the laid-out text: the wrapping width of the text control, and the height of its lines.
// A short line still gets the full width, or the buttons would fall outside a box sized to it.
CEGUI::Sizef TextExtent(CEGUI::Window* text) {
    CEGUI::Sizef extent = text->getPixelSize();
    // Missing extent properties, or values that fail to parse, leave the control's own pixel size.
    try {
        if (text->isPropertyPresent("HorzExtent"))
            extent.d_width = std::max(extent.d_width,
                                      CEGUI::PropertyHelper<float>::fromString(text->getProperty("HorzExtent")));
        if (text->isPropertyPresent("VertExtent"))
            extent.d_height = CEGUI::PropertyHelper<float>::fromString(text->getProperty("VertExtent"));
    } catch (const CEGUI::Exception&) {
    }
    return extent;
}
}  // namespace

CMessageFrame::~CMessageFrame() { m_waiting.clear(); }

void CMessageFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_MSGBOX_CONTEXT, this);
}

void CMessageFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == MSG_MSGBOX_CONTEXT) {
        // Sets the OK answer and the tag for the box about to be shown; SendAnswer uses both
        // later.
        m_dwOkAnswer = static_cast<uint32_t>(wParam);
        m_tag = lParam;
    }
}

bool CMessageFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pText = GetChildWindow("MessageFrame/Text");
    m_pOkButton = GetChildWindow("MessageFrame/OKButton");
    m_pCancelButton = GetChildWindow("MessageFrame/CancelButton");
    m_pInput = GetChildWindow("MessageFrame/InputText");
    if (m_pText)
        m_pText->setEnabled(false);
    if (m_pOkButton) {
        AddConnection(m_pOkButton->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                  CEGUI::Event::Subscriber(&CMessageFrame::OnOkClicked, this)));
        // The OK button's layout area is kept so ClampToScreen can undo the centring it applies
        // when Cancel is hidden.
        m_okArea = m_pOkButton->getArea();
    }
    if (m_pCancelButton)
        AddConnection(m_pCancelButton->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                      CEGUI::Event::Subscriber(&CMessageFrame::OnClose, this)));
    if (m_pInput)
        AddConnection(m_pInput->subscribeEvent(CEGUI::Window::EventKeyDown,
                                               CEGUI::Event::Subscriber(&CMessageFrame::OnInputKeyDown, this)));
    return true;
}

void CMessageFrame::FitRootToText(float extraHeight) {
    if (!m_pText || !m_pRootWnd)
        return;
    const CEGUI::Sizef extent = TextExtent(m_pText);
    // The text control keeps to its lines, or it would reach past the bottom of a box sized to them.
    m_pText->setHeight(CEGUI::UDim(0, std::ceil(extent.d_height)));
    CEGUI::URect area = m_pText->getArea();
    // The root is 40 pixels wider than the text and extraHeight taller: text of 140 by 60 with 80
    // extra gives a box of 180 by 140.
    area.d_max.d_x = area.d_min.d_x + CEGUI::UDim(0, extent.d_width + 40.f);
    area.d_max.d_y = area.d_min.d_y + CEGUI::UDim(0, extent.d_height + extraHeight);
    m_pRootWnd->setArea(area);
}

void CMessageFrame::SetMessageText(const std::wstring& text) {
    if (!m_pText)
        return;
    // The text control is reset to 140 by 200 before the new text goes in, so the text wraps
    // against that width rather than the previous box's size.
    m_pText->setSize(CEGUI::USize(CEGUI::UDim(0, kTextAreaWidth), CEGUI::UDim(0, kTextAreaHeight)));
    char colour[16];
    std::snprintf(colour, sizeof colour, "%08X", kTextColour);
    if (m_pText->isPropertyPresent("NormalTextColour"))
        m_pText->setProperty("NormalTextColour", colour);
    m_pText->setText(ToGuiString(text));
    FitRootToText(80.f);
}

void CMessageFrame::ApplyButtons(uint8_t buttons) {
    if (m_pOkButton)
        m_pOkButton->setVisible((buttons & MSGBOX_BTN_OK) != 0);
    if (m_pCancelButton)
        m_pCancelButton->setVisible((buttons & MSGBOX_BTN_CANCEL) != 0);
    if (m_pInput)
        m_pInput->setVisible((buttons & MSGBOX_BTN_INPUT) != 0);
}

void CMessageFrame::ShowMessage(int32_t arg, uint8_t buttons, CMessageFrame* frame, const std::wstring& text,
                                PFN_MsgBoxSetup setup) {
    SetMessageText(text);
    ApplyButtons(buttons);
    if (setup)
        setup(frame, arg);
}

void CMessageFrame::QueueMessage(CMessageFrame*, const std::wstring& text, uint8_t buttons, MsgValue tag,
                                 IMessageResponder* responder, PFN_MsgBoxSetup setup, int32_t setupArg) {
    STRU_MSGBOX_INFO info;
    info.kind = 1;
    info.buttons = buttons;
    info.tag = tag;
    info.text = text;
    info.responder = responder;
    info.setup = setup;
    info.setupArg = setupArg;
    m_waiting.push_back(std::move(info));
}

void CMessageFrame::SetInputMaxLength(int32_t length) {
    if (!m_pInput)
        return;
    char pattern[32];
    // Length 12 gives the pattern ".{0,12}", which allows up to 12 characters.
    std::snprintf(pattern, sizeof pattern, ".{0,%d}", length);
    try {
        m_pInput->setProperty("ValidationString", pattern);
    } catch (const CEGUI::Exception&) {
        // A toolkit built without a regular-expression matcher limits the length directly.
        m_pInput->setProperty("MaxTextLength", CEGUI::PropertyHelper<int>::toString(length));
    }
}

void CMessageFrame::SetButtonTexts(CMessageFrame*, const std::wstring& okText, const std::wstring& cancelText) {
    if (m_pOkButton)
        m_pOkButton->setText(ToGuiString(okText));
    if (m_pCancelButton)
        m_pCancelButton->setText(ToGuiString(cancelText));
}

void CMessageFrame::ClampToScreen() {
    if (!m_pRootWnd)
        return;
    // Showing the input line focuses it and empties it, so each box starts with a blank answer.
    if (m_pInput && m_pInput->isVisible()) {
        m_pInput->activate();
        m_pInput->setText("");
    }
    if (m_pOkButton) {
        m_pOkButton->setArea(m_okArea);
        const float rootWidth = m_pRootWnd->getPixelSize().d_width;
        const float okWidth = m_pOkButton->getPixelSize().d_width;
        if (m_pCancelButton && !m_pCancelButton->isVisible())
            m_pOkButton->setXPosition(CEGUI::UDim(0, (rootWidth - okWidth) / 2));
        // The box opens with its OK button under the mouse cursor.
        if (CEGUI::CSystem* system = CEGUI::CSystem::GetSingletonPtr()) {
            const CEGUI::Vector2f cursor = system->GetGUIContext().getMouseCursor().getPosition();
            const CEGUI::Rectf okRect(CEGUI::CoordConverter::asAbsolute(m_pOkButton->getArea(),
                                                                        m_pRootWnd->getPixelSize()));
            const float rootHeight = m_pRootWnd->getPixelSize().d_height;
            // Left puts the OK button's centre on the cursor's x: with the cursor at x 400 and the
            // button spanning 60 to 120, left is 400 - 120 + 30 = 310. Top puts the box's bottom
            // edge 10 pixels plus half the button's height below the cursor.
            const float left = cursor.d_x - okRect.right() + okRect.getWidth() / 2;
            const float top = cursor.d_y - rootHeight + 10.f + okRect.getHeight() / 2;
            m_pRootWnd->setPosition(CEGUI::UVector2(CEGUI::UDim(0, left), CEGUI::UDim(0, top)));
        }
    }
    CBaseDlg::ClampToScreen();
}

void CMessageFrame::ExtraHook() {
    // Fits with 65 pixels of extra height rather than the 80 that SetMessageText uses. It then
    // places the box and clears the pending layout flag.
    FitRootToText(65.f);
    ClampToScreen();
    SetLayoutPending(false);
}

void CMessageFrame::SendAnswer(uint32_t answer) {
    // The tag is taken and cleared before sending, so any later answer before a new tag arrives
    // goes out with tag 0.
    const MsgValue tag = m_tag;
    m_tag = 0;
    if (m_pPublisher)
        m_pPublisher->Send(MSG_MSGBOX_ANSWER, tag, answer, 0, 0);
    if (ShowNextQueued())
        return;
    CloseThroughModalStack();
    // On close, the OK and Cancel buttons get their fixed captions back, so a caption set for one
    // box does not carry over.
    SetButtonTexts(this, L"确定", L"取消");
}

bool CMessageFrame::OnInputKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (!key || (key->scancode != CEGUI::Key::Return && key->scancode != CEGUI::Key::NumpadEnter))
        return false;  // other keys stay with the input line (editing keys need them)
    // A zero OK answer, as ResetContent leaves it, falls back to MSGBOX_ANSWER_OK.
    SendAnswer(m_dwOkAnswer != 0 ? m_dwOkAnswer : MSGBOX_ANSWER_OK);
    return true;
}

bool CMessageFrame::OnOkClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The OK button builds an Enter key event, so a click and Enter in the input line answer the
    // same way.
    CEGUI::KeyEventArgs enter(m_pInput);
    enter.scancode = CEGUI::Key::Return;
    enter.codepoint = 0;
    enter.sysKeys = 0;
    return OnInputKeyDown(enter);
}

bool CMessageFrame::QueryHook() {
    CEGUI::MouseEventArgs click(m_pOkButton);
    click.button = CEGUI::LeftButton;
    click.sysKeys = 0;
    click.wheelChange = 0;
    click.clickCount = 1;
    OnOkClicked(click);
    return true;
}

bool CMessageFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // With Cancel shown, closing answers cancel. A box without Cancel answers as if OK had been
    // clicked, so closing always sends an answer.
    if (m_pCancelButton && m_pCancelButton->isVisible()) {
        SendAnswer(MSGBOX_ANSWER_CANCEL);
        return true;
    }
    CEGUI::MouseEventArgs click(m_pOkButton);
    click.button = CEGUI::LeftButton;
    click.sysKeys = 0;
    click.wheelChange = 0;
    click.clickCount = 1;
    OnOkClicked(click);
    return true;
}

void CMessageFrame::ResetContent() {
    m_tag = 0;
    m_dwOkAnswer = 0;
    m_waiting.clear();
}

bool CMessageFrame::ShowNextQueued() {
    if (m_waiting.empty())
        return false;
    STRU_MSGBOX_INFO info = std::move(m_waiting.front());
    m_waiting.pop_front();
    if (m_pPublisher) {
        // Only the queued box's responder receives MSG_MSGBOX_ANSWER from now on; a box without a
        // responder leaves the answer with no subscriber.
        m_pPublisher->ClearSubscribers(MSG_MSGBOX_ANSWER, 0);
        if (info.responder)
            m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, info.responder);
    }
    ShowQueuedMessage(info);
    // The OK answer comes from the queued entry and replaces the one a MSG_MSGBOX_CONTEXT set for
    // the previous box.
    m_dwOkAnswer = info.okAnswer;
    ClampToScreen();
    return true;
}

void CMessageFrame::ShowQueuedMessage(const STRU_MSGBOX_INFO& info) {
    SetMessageText(info.text);
    ApplyButtons(info.buttons);
    m_tag = info.tag;
    if (info.setup)
        info.setup(this, info.setupArg);
}

}  // namespace KZ
