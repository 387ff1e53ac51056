#pragma once
// The exit summary "ExitGameFrame": what the role gained today, how far the daily tasks have come,
// and the day's activities with their descriptions. Shown modally when the player closes the game
// window (exit mode: continue, log on again, choose a site, quit) and, when the player asks for it,
// on entering the game (entry mode: a check box switches that showing off).
#include <cstdint>
#include <string>
#include <vector>

#include "frames/common/ActivitySchedule.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
class ListboxItem;
class MultiColumnList;
class TabControl;
class ToggleButton;
}  // namespace CEGUI

class CFormatText;

namespace KZ {

class CExitGameFrame : public CBaseDlg {
public:
    enum : uint8_t { MODE_EXIT = 0, MODE_ENTRY = 1 };

    CExitGameFrame();
    ~CExitGameFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    // Runs whenever the window is shown: the summary is rebuilt and the activities asked for.
    void ClampToScreen() override { ShowSummary(); }

    void ShowSummary();
    void FillActivities(uint8_t day);
    void ShowActivityDescription(uint32_t activityId);
    void LoadActivityTexts();

    // The progress lines for a hero level (label and text of each), as the summary streams them.
    static std::vector<std::pair<std::wstring, std::wstring>> ProgressLines(IGameCore* core, int32_t level);

    // Set by whoever shows the window; the leave buttons put it back to exit mode.
    uint8_t m_byMode = MODE_EXIT;

    uint8_t GetDay() const { return m_byDay; }
    const ActivityTable& GetActivityTexts() const { return m_texts; }

private:
    bool OnExit(const CEGUI::EventArgs& args);
    bool OnReLogon(const CEGUI::EventArgs& args);
    bool OnChooseSite(const CEGUI::EventArgs& args);
    bool OnContinue(const CEGUI::EventArgs& args);
    bool OnExitNext(const CEGUI::EventArgs& args);
    bool OnListClicked(const CEGUI::EventArgs& args);
    bool OnCheckChanged(const CEGUI::EventArgs& args);
    bool OnTabChanged(const CEGUI::EventArgs& args);
    void SendLeave(uint32_t mode);

    ActivityTable m_texts;
    uint8_t m_byDay = 0;
    CEGUI::ListboxItem* m_pRemembered = nullptr;
    bool m_bSettingCheck = false;

    CEGUI::ToggleButton* m_pCheck = nullptr;
    CEGUI::Window* m_pCounters[5] = {};
    CEGUI::CRichEdit* m_pProgress = nullptr;
    CEGUI::MultiColumnList* m_pList = nullptr;
    CEGUI::CRichEdit* m_pIntroduction = nullptr;
    CEGUI::TabControl* m_pTab = nullptr;
    CEGUI::Window* m_pLeaveButtons[4] = {};  // Continue, ReLogon, ChooseSite, Exit
};

// The launcher that "choose a site" starts: a plain file name from System.ini [game] "launcher"
// ("launcher.exe" when unset), found in the game folder only. Empty when the setting names
// anything but a plain file name or the file is not there.
std::wstring FindLauncher();

}  // namespace KZ
