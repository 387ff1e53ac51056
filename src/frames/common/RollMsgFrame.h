#pragma once
// The rolling notice bar "RollMsgFrame": today's scheduled activities roll their notices across the
// bar at their notice times, with a description panel the game logic fills.
#include <cstdint>
#include <map>
#include <string>

#include "frames/common/ActivitySchedule.h"
#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
}

struct STRU_ROLL_NOTICE {
    int64_t dueTime = 0;   // time key: when due, then when it went on the bar
    int64_t nextTime = 0;  // time key of the next repeat
    int64_t interval = 30;
    uint32_t spare = 1;
    uint32_t state = 1;  // 1 due, 2 waiting for the bar, 3 on the bar or finished
    uint8_t number = 1;  // which notice window made it
    uint8_t frequency = 0;
    uint8_t repeatsLeft = 0;
    std::wstring text;
    std::wstring effect;
};

namespace KZ {

class CRollMsgFrame : public CBaseDlg {
public:
    static constexpr uint32_t kMsgDescription = 0x200791;  // wparam: CFormatText*, null hides the panel
    static constexpr uint32_t kMsgNoticeEffect = 0x201150; // lparam: the picture's name (wide text)

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    bool OnUpdate() override;
    void ClampToScreen() override;

    // Reads today's activities (the clock of the schedule plus the day it gives).
    void LoadActivities();
    // Requests the activity's highlight once per open notice window.
    void ShowNoticeEffect(int32_t activityId, const std::wstring& picture);
    bool OnLinkClicked(const CEGUI::EventArgs& args);
    bool HandleLink(const STRU_FORMAT_TEXT& link);

    const ActivityTable& GetActivities() const { return m_activities; }
    const std::map<int32_t, STRU_ROLL_NOTICE>& GetNotices() const { return m_notices; }
    const std::map<int32_t, std::wstring>& GetMessages() const { return m_messages; }

private:
    int64_t Now() const;
    void UpdateWindows(const std::tm& local, int64_t minuteKey);
    void ScrollStep(int64_t now);

    CEGUI::CRichEdit* m_pContent = nullptr;
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::Window* m_pDescPanel = nullptr;
    CEGUI::Window* m_pBackground = nullptr;
    std::map<int32_t, STRU_ROLL_NOTICE> m_notices;
    uint8_t m_byChanged = 0;
    uint8_t m_byNoticeShowing = 0;
    std::map<int32_t, std::wstring> m_messages;
    CFormatText m_text;
    CFormatText m_descText;
    ActivityTable m_activities;
    int64_t m_refreshTime = 0;
    int64_t m_scrollTime = 0;
    int64_t m_endTime = 0;
    std::map<int32_t, uint8_t> m_window1;
    std::map<int32_t, uint8_t> m_window2;
};

// The time key of the notices: MMDDhhmm of the local time as a decimal number, times 60, plus seconds.
int64_t RollTimeKey(const std::tm& local);

}  // namespace KZ
