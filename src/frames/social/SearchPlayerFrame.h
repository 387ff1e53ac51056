#pragma once
// "SearchPlayerPanelFrame": players found by id or nickname, or by conditions (age, sex, province
// and city, star and zodiac signs); the results are befriended, looked at, talked to or visited.
#include <cstdint>
#include <memory>
#include <vector>

#include "public/Trevalle/UiHelpers.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Combobox;
class ListboxTextItem;
class MultiColumnList;
class ToggleButton;
}  // namespace CEGUI
class IPlayerSearch;
class IRegionTable;

namespace KZ {

// The combo choices of a condition search (entry 0 of each is "不限").
struct STRU_SEARCH_CHOICES {
    int sex = 0, province = 0, city = 0, star = 0, zodiac = 0, age = 0;
};

class CSearchPlayerPanelFrame : public CBaseDlg {
public:
    ~CSearchPlayerPanelFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override { m_bPending = false; }
    bool OnShown(const CEGUI::EventArgs& args) override;

    // The 8-byte condition record as the two values handed to the search service.
    static void PackConditions(const STRU_SEARCH_CHOICES& choices, uint32_t* first, uint32_t* second);

    void Refresh();
    void FillResults();
    bool IsPending() const { return m_bPending; }

    bool OnSearch(const CEGUI::EventArgs& args);
    bool OnSearchAgain(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);
    bool OnAddFriend(const CEGUI::EventArgs& args);
    bool OnLookInfo(const CEGUI::EventArgs& args);
    bool OnDoubleClick(const CEGUI::EventArgs& args);
    bool OnTalk(const CEGUI::EventArgs& args);
    bool OnVisit(const CEGUI::EventArgs& args);
    bool OnExactMode(const CEGUI::EventArgs& args);
    bool OnConditionMode(const CEGUI::EventArgs& args);
    bool OnProvinceChanged(const CEGUI::EventArgs& args);

private:
    IPlayerSearch* Search() const;
    void ShowMode(bool exact);
    void FillCities(uint8_t provinceId);
    // The selected result's player id, -1 when none.
    int32_t SelectedId() const;
    bool LookInfo();

    CEGUI::ToggleButton* m_pExact = nullptr;
    CEGUI::ToggleButton* m_pCondition = nullptr;
    CEGUI::MultiColumnList* m_pResults = nullptr;
    CEGUI::Combobox* m_pAge = nullptr;
    CEGUI::Combobox* m_pSex = nullptr;
    CEGUI::Combobox* m_pProvince = nullptr;
    CEGUI::Combobox* m_pCity = nullptr;
    CEGUI::Combobox* m_pStar = nullptr;
    CEGUI::Combobox* m_pZodiac = nullptr;
    IRegionTable* m_pRegions = nullptr;
    bool m_bPending = false;
    bool m_bLastExact = false;
    std::vector<std::unique_ptr<CEGUI::ListboxTextItem>> m_cells;  // three per result, reused
};

}  // namespace KZ
