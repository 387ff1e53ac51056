/*
 * Shows GM notices one at a time, taken from the game core's notice store. Each kMsgGmNotice
 * message pops one notice into the description box. The OK and close buttons pop the next notice,
 * or hide the window once the store is empty. A popped notice with byRecord set is also appended
 * to the question window's records.
 */
#include "frames/login/GMNotifyFrame.h"

#include <cstdio>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "frames/common/HelpDocFrame.h"
#include "frames/login/QuestionFrame.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "quenby/Notices.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
constexpr uint32_t kMsgGmNotice = 0x200EF3;
constexpr size_t kMaxHeading = 40;

// A fixed-size text field of the record, never read past its end.
std::wstring FieldText(const wchar_t* field, size_t size) {
    // Stops at the first zero or after size characters, so a field with no terminator yields
    // exactly size characters.
    size_t n = 0;
    while (n < size && field[n])
        ++n;
    return std::wstring(field, n);
}
}  // namespace

bool CGMNotifyFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("GMNotifyFrame/Desc"));
    for (const char* path : {"GMNotifyFrame/CloseButton", "GMNotifyFrame/OKButton"})
        if (CEGUI::Window* button = GetChildWindow(path))
            AddConnection(button->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                 CEGUI::Event::Subscriber(&CGMNotifyFrame::OnClose, this)));
    return true;
}

void CGMNotifyFrame::SetPublisher(IMessagePublisher* publisher) {
    // A null publisher is ignored and any earlier one stays.
    if (publisher)
        CBaseDlg::SetPublisher(publisher);
}

void CGMNotifyFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (m_bCreated && id == kMsgGmNotice)
        ShowNextNotice();
}

void CGMNotifyFrame::ResetContent() {
    if (m_pDesc)
        m_pDesc->ResetContent();
}

void CGMNotifyFrame::ShowNextNotice() {
    IGmNoticeStore* service = m_pGameCore ? m_pGameCore->GetGmNoticeStore() : nullptr;
    if (!service)
        return;
    STRU_GM_NOTICE notice{};
    // When the store has no notice, the box keeps its previous text.
    if (!service->PopNotice(&notice))
        return;
    // The counts given must not exceed the array lengths of szSender and szText.
    const std::wstring sender = FieldText(notice.szSender, 13);
    const std::wstring body = FieldText(notice.szText, 121);
    struct tm local {};
    ToLocalTime(notice.llSentTime, local);
    wchar_t buffer[160];
    // tm_mon counts from 0, hence the +1: March shows as 03. Each date and time field is padded to
    // two digits.
    std::swprintf(buffer, 160, L"[%ls] [%.2d月%.2d日 %.2d时%.2d分%.2d秒]\n", sender.c_str(), local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::wstring heading = buffer;
    if (heading.size() > kMaxHeading)
        heading.resize(kMaxHeading);
    STRU_FORMAT_TEXT run;
    run.colour = 0xFF000000;
    CFormatText text;
    text.AppendString(run, heading);
    text.AppendString(run, body);
    StreamFormatText(m_pDesc, text);
    // Only notices with byRecord set are passed on, with the same sender, body and send time.
    if (notice.byRecord && m_pWndMgr)
        if (auto* question = dynamic_cast<CQuestionFrame*>(m_pWndMgr->GetDlg(L"QuestionFrame", true)))
            question->AppendRecord(sender, body, notice.llSentTime, false);
}

bool CGMNotifyFrame::OnClose(const CEGUI::EventArgs&) {
    IGmNoticeStore* service = m_pGameCore ? m_pGameCore->GetGmNoticeStore() : nullptr;
    if (!service)
        return true;
    // While notices remain, closing replaces the text and keeps the window open; only the close
    // after the last notice hides it.
    if (service->HasNotices())
        ShowNextNotice();
    else if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"GMNotifyFrame", false, true);
    return true;
}

}  // namespace KZ
