#pragma once
// "TeamListFrame": the teams looking for members on a map, page by page, sortable, with apply and
// create.
#include <cstdint>
#include <string>
#include <vector>

#include "public/Trevalle/UiHelpers.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Combobox;
class MultiColumnList;
}  // namespace CEGUI
class CSelectListBoxItem_ManualDelete;
struct STRU_TEAM_LIST_ENTRY;

namespace KZ {

// A grid cell that sorts by the number it keeps when it keeps one, and draws the leader's mark
// whether or not its row is selected.
class CTeamListCell : public CSelectListBoxItem_ManualDelete {
public:
    bool m_bNumber = false;
    const CEGUI::Image* m_pMarker = nullptr;
    bool operator<(const CEGUI::ListboxItem& rhs) const override;
    void draw(CEGUI::GeometryBuffer& buffer, const CEGUI::Rectf& targetRect, float alpha,
              const CEGUI::Rectf* clipper) const override;
};

class CTeamListFrame : public CBaseDlg {
public:
    ~CTeamListFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {
        m_byPending = 0;
        m_nPage = 0;
    }
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void FillGrid();
    void OnTeamListAnswer(uint32_t result);
    // " 将 策" from the requirement mask; "不限职业" when all six are wanted.
    static std::wstring ProfessionText(uint8_t mask);

    bool OnPrevClick(const CEGUI::EventArgs& args);
    bool OnNextClick(const CEGUI::EventArgs& args);
    bool OnApplyClick(const CEGUI::EventArgs& args);
    bool OnCreateClick(const CEGUI::EventArgs& args);
    bool OnGridSelectionChanged(const CEGUI::EventArgs& args);
    bool OnGridDoubleClick(const CEGUI::EventArgs& args);
    bool OnMapChosen(const CEGUI::EventArgs& args);

    int32_t GetPage() const { return m_nPage; }
    bool IsPending() const { return m_byPending != 0; }
    int32_t GetMapId() const { return m_nMapId; }

private:
    // Steps 1 to 6 of an application; false when nothing was selected.
    bool Apply();
    void Request(int32_t page);

    uint8_t m_byPending = 0;
    int32_t m_nPage = 0;
    int32_t m_nMapId = 12;
    CEGUI::MultiColumnList* m_pGrid = nullptr;
    CEGUI::Combobox* m_pCombo = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_cells;
};

}  // namespace KZ
