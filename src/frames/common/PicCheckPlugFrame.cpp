/*
 * Shows a picture check sent by the server and returns the player's answer. A kMsgPicCheck record
 * is handled in three steps: its picture bytes are decoded into a texture made once at Create, its
 * four answers go onto toggle buttons that behave as a single-choice group, and a countdown is
 * started through the GUI manager's update list. OK sends the chosen answer's raw code bytes to
 * the request sender and hides the window. MSG_200C3B results other than kSuccess become hints.
 * m_dwReentry blocks the toggle handler while the code itself changes selections.
 */
#include "frames/common/PicCheckPlugFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "brunnet/Brunnet.h"
#include "quenby/GameCore.h"
#include "wendrel/StaticWidgets.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgPicCheck = 0x200C3A;
constexpr uint32_t kSuccess = 0x80000000u;
// SetupPicture and DropPicture must use the same texture and image names, or the drop would miss
// what the setup made.
const CEGUI::String kPicName = "AuthPic_";
const CEGUI::String kImageName = "AuthPic_/AuthPic_";
// Stands in the picture's place when the bytes do not decode.
const CEGUI::String kNoticeText = reinterpret_cast<const CEGUI::utf8*>(u8"验证图片无法显示，请等待新的验证");

// Event args that are not mouse events count as a left click, so only a mouse click with another
// button is refused.
bool IsLeftButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}
}  // namespace

// The base stores the publisher first; with a null publisher nothing is subscribed.
void CPicCheckPlugFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    m_pPublisher->Subscribe(kMsgPicCheck, this);
    m_pPublisher->Subscribe(MSG_200C3B, this);
}

void CPicCheckPlugFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == kMsgPicCheck) {
        // lParam carries a pointer to the check record; a null pointer is ignored and the window
        // is not shown.
        if (lParam)
            ShowCheck(*reinterpret_cast<const STRU_PIC_CHECK_INFO*>(lParam));
    } else if (id == MSG_200C3B) {
        // wParam is the result code: kSuccess stays silent, and any other code is shown as the
        // hint with that id.
        if (static_cast<uint32_t>(wParam) != kSuccess && m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
    }
}

bool CPicCheckPlugFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // The picture sits on the "Text" child and the countdown is written as the Cancel button's
    // caption.
    m_pPicture = GetChildWindow("ChooseMsgFrame/Text");
    m_pCountdownLabel = GetChildWindow("ChooseMsgFrame/CancelButton");
    m_pNotice = GetChildWindow("ChooseMsgFrame/PicNotice");
    // InputText0..3 become the answer boxes; a child that is missing or not a toggle button stays
    // null and is skipped everywhere later.
    for (int i = 0; i < 4; ++i) {
        char path[48];
        std::snprintf(path, sizeof path, "ChooseMsgFrame/InputText%d", i);
        m_pChoice[i] = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow(path));
        if (m_pChoice[i])
            AddConnection(m_pChoice[i]->subscribeEvent(
                CEGUI::ToggleButton::EventSelectStateChanged,
                CEGUI::Event::Subscriber(&CPicCheckPlugFrame::OnChoiceChanged, this)));
    }
    if (CEGUI::Window* ok = GetChildWindow("ChooseMsgFrame/OKButton"))
        AddConnection(ok->subscribeEvent(CEGUI::Window::EventMouseClick,
                                         CEGUI::Event::Subscriber(&CPicCheckPlugFrame::OnOkClicked, this)));
    // The texture is made once, sized to the picture window's pixel size; each check only loads
    // new bytes into it.
    SetupPicture();
    return true;
}

void CPicCheckPlugFrame::SetupPicture() {
    if (!m_pPicture)
        return;
    std::string error;
    m_pTexture = ShowWindowTexture(m_pPicture, kPicName, kImageName, m_pPicture->getPixelSize(), &error);
    // Logs only when the helper gave an error text; a failure with no text passes silently.
    if (!m_pTexture && !error.empty())
        Log("ChooseMsgFrame - picture texture failed: %s", error.c_str());
}

void CPicCheckPlugFrame::DropPicture() {
    DropWindowTexture(m_pPicture, m_bCreated, kPicName, kImageName);
    // With the pointer cleared, LoadPicture refuses until SetupPicture runs again.
    m_pTexture = nullptr;
}

void CPicCheckPlugFrame::Reset() {
    // The texture is dropped while the base still holds the windows it belongs to.
    DropPicture();
    CBaseDlg::Reset();
}

bool CPicCheckPlugFrame::LoadPicture(const uint8_t* bytes, size_t length) {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    // No decode is tried without the GUI system, without a texture, or with zero bytes.
    if (!system || !m_pTexture || !length)
        return false;
    // The container frees its copy.
    auto* copy = new CEGUI::uint8[length];
    std::memcpy(copy, bytes, length);
    CEGUI::RawDataContainer data;
    data.setData(copy);
    data.setSize(length);
    try {
        // The codec decodes into the existing texture; a null result and a CEGUI exception both
        // count as failure.
        return system->getImageCodec().load(data, m_pTexture) != nullptr;
    } catch (const CEGUI::Exception& e) {
        Log("ChooseMsgFrame - picture does not decode: %s", e.getMessage().c_str());
        return false;
    }
}

// true shows the notice and hides the picture; false does the reverse.
void CPicCheckPlugFrame::ShowPictureNotice(bool show) {
    if (m_pNotice) {
        m_pNotice->setText(kNoticeText);
        m_pNotice->setVisible(show);
    }
    if (m_pPicture)
        m_pPicture->setVisible(!show);
}

void CPicCheckPlugFrame::ShowCheck(const STRU_PIC_CHECK_INFO& info) {
    m_dwReentry = 0;
    if (m_pTexture) {
        // The length comes from the server: never past the record's own buffer.
        const size_t length = std::min<size_t>(info.wPicLength, sizeof info.abyPicture);
        m_bPictureShown = LoadPicture(info.abyPicture, length);
        ShowPictureNotice(!m_bPictureShown);
        if (m_pPicture)
            m_pPicture->invalidate();
        // Each new check restarts the countdown at 240 and puts the frame on the update list, so
        // OnUpdate starts ticking.
        m_dwCountdown = kCountdownSeconds;
        if (m_pGuiMgr)
            m_pGuiMgr->AddUpdateDlg(this);
        // Each answer is five UTF-16 units kept as ten bytes, low byte first; a unit 0x4E2D
        // becomes 0x2D then 0x4E. OK sends these bytes, not the shown text.
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 5; ++k) {
                const char16_t unit = info.szAnswers[i][k];
                m_choiceCodes[i][2 * k] = static_cast<uint8_t>(unit & 0xFF);
                m_choiceCodes[i][2 * k + 1] = static_cast<uint8_t>(unit >> 8);
            }
        // The flag is set so the setSelected(false) calls below do not run OnChoiceChanged.
        m_dwReentry = 1;
        for (int i = 0; i < 4; ++i) {
            if (!m_pChoice[i])
                continue;
            std::wstring text;
            // The shown text stops at the first zero unit, so a caption has at most five
            // characters.
            for (int k = 0; k < 5 && info.szAnswers[i][k]; ++k)
                text.push_back(static_cast<wchar_t>(info.szAnswers[i][k]));
            m_pChoice[i]->setText(ToGuiString(text));
            m_pChoice[i]->setSelected(false);
        }
        m_dwReentry = 0;
    }
    // The frame is shown even without a texture, in which case the picture and answers are not
    // refreshed.
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"ChooseMsgFrame", true, true);
}

// Keeps the boxes as a radio group by clearing every box except the one that changed. If the args
// carry no window, all boxes are cleared.
bool CPicCheckPlugFrame::OnChoiceChanged(const CEGUI::EventArgs& args) {
    if (m_dwReentry)
        return false;
    const auto* changed = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    // Each setSelected call fires this handler again; the flag turns those nested calls into
    // no-ops.
    m_dwReentry = 1;
    for (CEGUI::ToggleButton* box : m_pChoice)
        if (box && (!changed || box != changed->window))
            box->setSelected(false);
    m_dwReentry = 0;
    return true;
}

// The first selected box is answered, and the group keeps at most one selected. With none
// selected, nothing is sent and the window stays open.
bool CPicCheckPlugFrame::OnOkClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!m_pChoice[i] || !m_pChoice[i]->isSelected())
            continue;
        // If there is no core or sender, nothing is sent, but the window still hides.
        if (IGameCore* core = GetGlobalGameCore())
            if (IRequestSender* sender = core->GetRequestSender())
                sender->AnswerPicCheck(m_choiceCodes[i]);
        if (m_pRootWnd)
            m_pRootWnd->hide();
        return true;
    }
    return true;
}

// Runs once per update: it writes the current value, then counts down. Starting at 240, the first
// call shows "240" and leaves 239; the 240th call leaves 0 and returns true, as does every call
// after it.
bool CPicCheckPlugFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    if (m_pCountdownLabel) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(m_dwCountdown));
        m_pCountdownLabel->setText(text);
    }
    if (m_dwCountdown)
        --m_dwCountdown;
    return m_dwCountdown == 0;
}

}  // namespace KZ
