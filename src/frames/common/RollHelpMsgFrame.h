/*
 * Declares the rolling help panel's parts, the per-window open counts that the shown and hidden
 * messages maintain, and the timing state that OnUpdate cycles through, with read-only getters
 * over that state.
 */
#pragma once
// "RollHelpMsgFrame": a small panel at the right of the screen that keeps count of the open windows
// and every few seconds rolls in a help line about one of them.
#include <cstdint>
#include <map>
#include <string>

#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

class CRollHelpMsgFrame : public CBaseDlg {
public:
    // Seconds a line stays before the next pick, and seconds the roll lasts; both compare against
    // differences of ActivityNow.
    static constexpr int64_t kShowSeconds = 6;
    static constexpr int64_t kRollSeconds = 2;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    bool OnUpdate() override;
    void ClampToScreen() override;

    void ShowPanel();
    bool OnLinkClicked(const CEGUI::EventArgs& args);
    bool HandleLink(const STRU_FORMAT_TEXT& link);
    bool OnLastClicked(const CEGUI::EventArgs& args);
    bool OnMaxClicked(const CEGUI::EventArgs& args);
    bool OnInClicked(const CEGUI::EventArgs& args);
    bool OnOutClicked(const CEGUI::EventArgs& args);

    const std::map<uint8_t, uint8_t>& GetOpenWindows() const { return m_openWindows; }
    uint32_t GetState() const { return m_dwState; }
    const std::wstring& GetCurrentText() const { return m_current; }
    const std::wstring& GetPreviousText() const { return m_previous; }

private:
    // Indexes into m_pParts; kParts is their count.
    enum { kText, kLast, kMax, kIn, kOut, kBg, kParts };
    void HideParts();
    bool ChooseText(std::wstring& text);

    CEGUI::CRichEdit* m_pText = nullptr;
    CEGUI::Window* m_pParts[kParts] = {};
    // Window id to the number of shown messages not yet matched by a hidden one.
    std::map<uint8_t, uint8_t> m_openWindows;
    std::wstring m_current;
    std::wstring m_previous;
    int64_t m_changeTime = 0;
    // 1 waits for a first line, 2 holds a line, 3 rolls to the next.
    uint32_t m_dwState = 1;
    // Set while the next ClampToScreen should only hide the parts.
    uint8_t m_byFirstRefresh = 1;
    uint8_t m_byExpanded = 1;
    int64_t m_rollTime = 0;
    float m_fLayoutWidth = 0;
    float m_fBgX = 0;
    CFormatText m_text;
};

}  // namespace KZ
