/*
 * Lets the player send advice, bug reports or questions to the game masters within a quota, and
 * keeps a record of what was accepted. Create finds the child windows and wires the buttons;
 * SetPublisher subscribes three game-logic messages, which OnMessage turns into hints, a refresh
 * or the opening of the frame. A send goes out through the request sender with the category from
 * the radio buttons and disables Send. The sent reply re-enables it and, on success, appends the
 * input to the record before any Refresh clears the box. Refresh reads the blocked state and the
 * sent count from the notice store and rebuilds the description.
 */
#include "frames/login/QuestionFrame.h"

#include <cstdio>
#include <ctime>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/common/HelpDocFrame.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
constexpr uint32_t kMsgQuestionInfo = 2100977;  // 0x200EF1
constexpr uint32_t kMsgQuestionSent = 2100978;  // 0x200EF2
constexpr uint32_t kMsgQuestionState = 2100981; // 0x200EF5
constexpr uint32_t kSuccess = 0x80000000u;
constexpr size_t kMaxInput = 117;
constexpr size_t kMaxHeading = 40;

// Events that are not mouse events count as left clicks; only a mouse event with another button is
// rejected.
bool IsLeft(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

// Only the colour is set; every other field keeps STRU_FORMAT_TEXT's defaults.
STRU_FORMAT_TEXT Run(uint32_t colour) {
    STRU_FORMAT_TEXT item;
    item.colour = colour;
    return item;
}

// The edit box keeps a line feed of its own at the end of its text.
std::wstring InputText(CEGUI::Window* input) {
    std::wstring text = input ? FromGuiString(input->getText()) : std::wstring();
    if (!text.empty() && text.back() == L'\n')
        text.pop_back();
    return text;
}
}  // namespace

// localtime_r fills the caller's struct rather than a shared static one, and it returns null when
// the conversion fails.
bool ToLocalTime(int64_t time, struct tm& out) {
    const time_t t = static_cast<time_t>(time);
    return localtime_r(&t, &out) != nullptr;
}

CQuestionFrame::CQuestionFrame() { CShortcutKeyHandle::RegisterHandler(this, 0); }

CQuestionFrame::~CQuestionFrame() { CShortcutKeyHandle::UnregisterHandler(0, this); }

bool CQuestionFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("QuestionFrame/Desc"));
    // The input is not kept as a member: each use looks up QuestionFrame/Input by name, because it
    // is a multi-line edit box and not a rich edit.
    m_pInput = nullptr;
    m_pRecord = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("QuestionFrame/Record"));
    m_pRecordPanel = GetChildWindow("QuestionFrame/RecordTextBG");
    m_pAdvice = dynamic_cast<CEGUI::RadioButton*>(GetChildWindow("QuestionFrame/AdviceRdBtn"));
    m_pBug = dynamic_cast<CEGUI::RadioButton*>(GetChildWindow("QuestionFrame/BugRdBtn"));
    m_pQuestion = dynamic_cast<CEGUI::RadioButton*>(GetChildWindow("QuestionFrame/QuestionRdBtn"));
    m_pSendBtn = GetChildWindow("QuestionFrame/SendBtn");
    if (m_pSendBtn)
        AddConnection(m_pSendBtn->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                 CEGUI::Event::Subscriber(&CQuestionFrame::OnSendClicked, this)));
    if (CEGUI::Window* record = GetChildWindow("QuestionFrame/RecordBtn"))
        AddConnection(record->subscribeEvent(CEGUI::Window::EventMouseClick,
                                             CEGUI::Event::Subscriber(&CQuestionFrame::OnRecordClicked, this)));
    if (CEGUI::Window* close = GetChildWindow("QuestionFrame/CloseBtn"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CQuestionFrame::OnClose, this)));
    if (m_pAdvice)
        m_pAdvice->setSelected(true);
    // The toolkit's rich edit takes no typing: the input is a multi-line edit box of 117 characters.
    if (auto* input = dynamic_cast<CEGUI::MultiLineEditbox*>(GetChildWindow("QuestionFrame/Input")))
        input->setMaxTextLength(kMaxInput);
    // Unclipped, the record panel can be drawn outside the frame's area.
    if (m_pRecordPanel)
        m_pRecordPanel->setClippedByParent(false);
    if (m_pRecord)
        m_pRecord->SetReadOnly(true);
    CenterOnScreen();
    return true;
}

void CQuestionFrame::SetPublisher(IMessagePublisher* publisher) {
    if (!publisher)
        return;
    CBaseDlg::SetPublisher(publisher);
    for (uint32_t id : {kMsgQuestionInfo, kMsgQuestionSent, kMsgQuestionState})
        publisher->Subscribe(id, this);
}

void CQuestionFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Until Create has succeeded, messages go only to the base class.
    if (!m_bCreated)
        return;
    const auto code = static_cast<uint32_t>(wParam);
    switch (id) {
    case kMsgQuestionInfo:
        // Any result other than kSuccess is shown as a hint built from that code. Success
        // refreshes an open frame or opens a closed one.
        if (code != kSuccess) {
            if (m_pHintMgr)
                m_pHintMgr->ShowHintNoArgs(code);
        } else if (IsShown()) {
            Refresh();
        } else if (m_pWndMgr) {
            m_pWndMgr->ShowFrame(L"QuestionFrame", true, true);
        }
        break;
    case kMsgQuestionSent:
        if (m_pSendBtn)
            m_pSendBtn->setEnabled(true);
        if (code == kSuccess) {
            IHero* hero = GetHero();
            // The input is read here, before Refresh below clears the box, so the record holds the
            // text that was accepted. The time is the local clock when the reply arrives, not when
            // the request was sent.
            AppendRecord(hero && hero->GetName() ? hero->GetName() : L"", InputText(GetChildWindow("QuestionFrame/Input")),
                         static_cast<int64_t>(std::time(nullptr)), true);
            if (IsShown())
                Refresh();
        } else if (m_pHintMgr) {
            m_pHintMgr->ShowHintNoArgs(code);
        }
        break;
    case kMsgQuestionState:
        if (IsShown())
            Refresh();
        break;
    default:
        break;
    }
}

void CQuestionFrame::Refresh() {
    IGmNoticeStore* service = m_pGameCore ? m_pGameCore->GetGmNoticeStore() : nullptr;
    if (!service || !m_pHintMgr)
        return;
    std::wstring status;
    bool enable = false;
    // The blocked state wins over the quota. Otherwise Send is enabled only while fewer than three
    // have been sent; for example, a count of 1 puts 2 into the hint argument.
    if (service->IsQuestionBlocked()) {
        m_pHintMgr->FormatHint({}, m_pHintMgr->SharedNumbers(), status, 22003);
    } else {
        const uint8_t count = service->GetSentCount();
        if (count < 3) {
            SetHintIntArg(3 - count);
            m_pHintMgr->FormatHintId22002(status);
            enable = true;
        } else {
            m_pHintMgr->FormatHint({}, m_pHintMgr->SharedNumbers(), status, 22004);
        }
    }
    // The description is the status, then a labelled note, then a labelled reminder, with each
    // label in its own colour run.
    std::wstring note, warm;
    m_pHintMgr->FormatHintNoArgs(note, 22001);
    m_pHintMgr->FormatHintNoArgs(warm, 22005);
    CFormatText text;
    text.AppendString(Run(0xFFFAF7DD), status + L"\n");
    text.AppendString(Run(0xFFFF6501), L"[友情提示]");
    text.AppendString(Run(0xFFFAF7DD), note + L"\n");
    text.AppendString(Run(0xFFFF6501), L"[温馨提示]");
    text.AppendString(Run(0xFFC6E91D), warm);
    StreamFormatText(m_pDesc, text);
    if (m_pSendBtn)
        m_pSendBtn->setEnabled(enable);
    // Every refresh empties the input and gives it focus, so any typed text is lost when the frame
    // refreshes.
    if (CEGUI::Window* input = GetChildWindow("QuestionFrame/Input")) {
        input->setText("");
        input->activate();
    }
}

uint8_t CQuestionFrame::GetCategory() const {
    // The buttons are checked in this order, so if several are selected, advice wins, then bug.
    if (m_pAdvice && m_pAdvice->isSelected())
        return 2;
    if (m_pBug && m_pBug->isSelected())
        return 1;
    if (m_pQuestion && m_pQuestion->isSelected())
        return 0;
    return 2;
}

bool CQuestionFrame::OnSendClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    const std::wstring text = InputText(GetChildWindow("QuestionFrame/Input"));
    // Input of only spaces, tabs and line breaks is ignored, and Send stays enabled.
    if (TrimString(text, L" \t\n\r").empty())
        return true;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (sender)
        sender->SendQuestion(text.c_str(), GetCategory());
    // Send is disabled while the request is out, so a second request cannot follow at once; the
    // kMsgQuestionSent reply re-enables it.
    if (m_pSendBtn)
        m_pSendBtn->setEnabled(false);
    return true;
}

bool CQuestionFrame::OnRecordClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    if (m_pRecordPanel)
        m_pRecordPanel->setVisible(!m_pRecordPanel->isVisible());
    return true;
}

bool CQuestionFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"QuestionFrame", false, true);
    return true;
}

bool CQuestionFrame::OnShortcut0() {
    // Acts only when Send is visible and enabled, so the shortcut follows the same lock as the
    // button. The event is made a left click so IsLeft accepts it, and the key is consumed either
    // way.
    if (m_pSendBtn && m_pSendBtn->isEffectiveVisible() && !m_pSendBtn->isDisabled()) {
        CEGUI::MouseEventArgs args(m_pSendBtn);
        args.button = CEGUI::LeftButton;
        OnSendClicked(args);
    }
    return true;
}

void CQuestionFrame::AppendRecord(const std::wstring& name, const std::wstring& text, int64_t time, bool own) {
    if (!m_pRecord)
        return;
    struct tm local {};
    // The result is ignored: on failure, local stays zeroed and the heading shows 00:00:00.
    ToLocalTime(time, local);
    wchar_t buffer[128];
    std::swprintf(buffer, 128, L"%ls %.2d:%.2d:%.2d\n", name.c_str(), local.tm_hour, local.tm_min, local.tm_sec);
    std::wstring heading = buffer;
    // A long name cuts the heading at 40 characters. For example, a 35-character name gives 35 + 1
    // + 8 + 1 = 45, so the end of the time and the line break are dropped.
    if (heading.size() > kMaxHeading)
        heading.resize(kMaxHeading);
    m_pRecord->BeginNewParagraph();
    CEGUI::STRU_RICH_ITEM format;
    // Each segment's run length is set to that segment's size before it is appended; own entries
    // and others differ only in the heading colour.
    format.colour = own ? 0xFFDEEC5C : 0xFF6BEAC9;
    format.length = static_cast<uint32_t>(heading.size());
    m_pRecord->AppendFormatText(heading, format);
    format.colour = 0xFFFAF7DD;
    format.length = static_cast<uint32_t>(text.size());
    m_pRecord->AppendFormatText(text, format);
    m_pRecord->EndNewParagraph();
}

}  // namespace KZ
