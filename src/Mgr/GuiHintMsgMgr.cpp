#include "Mgr/GuiHintMsgMgr.h"

#include <cwchar>

#include "Mgr/GuiMgr.h"
#include "frames/common/MessageFrame.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace {
// Replaces the first of the given placeholders that is still in the text.
void ReplaceFirst(std::wstring& text, std::initializer_list<const wchar_t*> marks, const std::wstring& value) {
    for (const wchar_t* mark : marks) {
        const size_t at = text.find(mark);
        if (at != std::wstring::npos) {
            text.replace(at, std::wcslen(mark), value);
            return;
        }
    }
}

template <typename Number>
std::wstring FillTemplate(std::wstring text, const std::vector<std::wstring>& strings,
                          const std::vector<Number>& numbers) {
    for (Number n : numbers)
        ReplaceFirst(text, {L"%d", L"%u"}, std::to_wstring(n));
    for (const std::wstring& s : strings)
        ReplaceFirst(text, {L"%s"}, s);
    return text;
}
}  // namespace

std::wstring CGuiHintMsgMgr::Template(int32_t textId) const {
    const wchar_t* text = m_pTable ? m_pTable->GetText(static_cast<uint32_t>(textId)) : nullptr;
    return text ? std::wstring(text) : std::to_wstring(textId);
}

void CGuiHintMsgMgr::FormatHintU(const std::vector<std::wstring>& strings, const std::vector<uint32_t>& numbers,
                                 std::wstring& out, int32_t textId) const {
    out = FillTemplate(Template(textId), strings, numbers);
}

void CGuiHintMsgMgr::FormatHint(const std::vector<std::wstring>& strings, const std::vector<int32_t>& numbers,
                                std::wstring& out, int32_t textId) const {
    out = FillTemplate(Template(textId), strings, numbers);
}

void CGuiHintMsgMgr::ShowMsgBoxText(int32_t, const std::wstring& text, uint8_t buttons) {
    m_shown.push_back(text);
    CWndMgr* wndMgr = CGuiMgr::GetInstance()->GetWndMgr();
    if (!wndMgr)
        return;
    auto* box = dynamic_cast<KZ::CMessageFrame*>(wndMgr->GetDlg(L"MessageFrame", true));
    if (!box)
        return;
    box->ShowMessage(0, buttons, box, text, nullptr);
    wndMgr->ShowFrame(L"MessageFrame", true, false);
}

void CGuiHintMsgMgr::ShowHintUIntArgs(int32_t textId) {
    std::wstring text;
    FormatHintU({}, m_unumbers, text, textId);
    m_shown.push_back(text);
}

void CGuiHintMsgMgr::ShowHintIntArgs(int32_t textId) {
    std::wstring text;
    FormatHint({}, m_numbers, text, textId);
    m_shown.push_back(text);
}
