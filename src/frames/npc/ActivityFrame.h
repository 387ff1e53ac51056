#pragma once
// "ActivityFrame": the activity calendar. An upper list of one of two activity kinds (tabs), a lower
// list of dated activities, filters for the current hour and the hero's level, and the selected
// activity's description with walking and item links. Names, levels, requirements, day lists and
// descriptions come from "data/cfg/Activity.xml" through the schedule reader.
#include <cstdint>
#include <ctime>
#include <vector>

#include "frames/common/ActivitySchedule.h"
#include "public/Trevalle/FormatText.h"
#include "frames/npc/NpcServiceDlg.h"

namespace CEGUI {
class Window;
class TabControl;
class MultiColumnList;
class ToggleButton;
class CRichEdit;
}  // namespace CEGUI

class CSelectListBoxItem_ManualDelete;
struct STRU_ACTIVITY_ENTRY;

namespace KZ {

// The day test of the lists: an activity listed with day numbers takes place when the begin time's
// day falls on one of them. Day numbers are 1 (Sunday) to 7 for weekdays and ten times the week of
// the month plus the weekday number for monthly days; no numbers at all means every day.
bool ActivityRunsOn(const STRU_ACTIVITY_INFO& info, const std::tm& begin);

class CActivityFrame : public CNpcServiceDlg {
public:
    ~CActivityFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ClampToScreen() override { Refresh(); }

    // Other windows store an activity before showing the calendar.
    void SetSelectedActivity(uint32_t id) { m_dwSelected = id; }
    uint32_t GetSelectedActivity() const { return m_dwSelected; }
    const ActivityTable& GetTable() const { return m_table; }

    void FillList(uint8_t kind);
    void FilteredFill();
    void ShowDescription();

private:
    void Refresh();
    int64_t Now() const;
    void AddRow(CEGUI::MultiColumnList* list, std::vector<CSelectListBoxItem_ManualDelete*>& pool, size_t& used,
                uint32_t& row, const std::vector<std::wstring>& cells, uint32_t colour, uint32_t id);
    bool OnTab(const CEGUI::EventArgs& args);
    bool OnUpperSelect(const CEGUI::EventArgs& args);
    bool OnLowerSelect(const CEGUI::EventArgs& args);
    bool OnCheck(const CEGUI::EventArgs& args);
    bool OnLink(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args);

    uint32_t m_dwSelected = 0;
    ActivityTable m_table;
    std::vector<CSelectListBoxItem_ManualDelete*> m_upperPool;
    std::vector<CSelectListBoxItem_ManualDelete*> m_lowerPool;
    CFormatText m_desc;
    CEGUI::TabControl* m_pTab = nullptr;
    CEGUI::MultiColumnList* m_pUpper = nullptr;
    CEGUI::MultiColumnList* m_pLower = nullptr;
    CEGUI::ToggleButton* m_pHourCheck = nullptr;
    CEGUI::ToggleButton* m_pLevelCheck = nullptr;
    CEGUI::CRichEdit* m_pDesc = nullptr;
};

}  // namespace KZ
