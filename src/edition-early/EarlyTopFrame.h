#pragma once
// The earlier edition's "TopFrame": seven panels, each with its own list whose columns are fixed when
// the window is made, and sub-tabs that choose the ranking the list shows. Pages, headings, the
// hero's standing and the estate contest's search come as the earlier game logic's own messages;
// a row's player can be viewed or given the friend menu.
// Unlike the current window it shows no ranking description ("TopFrame/Text0").
#include <cstdint>
#include <string>
#include <vector>

#include "edition-early/EarlyRankingList.h"
#include "frames/heads/RankingRows.h"
#include "quenby/EarlyRankings.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
class TabControl;
class MultiColumnList;
class ToggleButton;
}  // namespace CEGUI
class IRankingMgr;

namespace KZ {

class CEarlyTopFrame : public CBaseDlg, public IEarlyRankingList {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    // Every show asks the shown ranking again, unless the main bar asked just before showing it.
    void ClampToScreen() override {
        if (!m_bAsked)
            Refresh();
        m_bAsked = false;
    }
    // The main bar asks the list before it opens the window.
    void RequestList() override {
        Refresh();
        m_bAsked = true;
    }

    // Asks the first page, the heading and the hero's standing of the shown ranking.
    void Refresh();
    bool OnPanelChanged(const CEGUI::EventArgs& args);
    bool OnSubTabChanged(const CEGUI::EventArgs& args);
    bool OnPrevPage(const CEGUI::EventArgs& args);
    bool OnNextPage(const CEGUI::EventArgs& args);
    bool OnLookInfo(const CEGUI::EventArgs& args);
    bool OnRowSelected(const CEGUI::EventArgs& args);
    bool OnRowMouseDown(const CEGUI::EventArgs& args);
    bool OnFindClicked(const CEGUI::EventArgs& args);
    bool OnCheckChanged(const CEGUI::EventArgs& args);

    uint8_t GetShownList() const { return m_byList; }
    uint8_t GetSubTab() const { return m_bySubTab; }
    uint32_t GetPage() const { return m_dwPage; }
    uint32_t GetPageCount() const { return m_dwPageCount; }
    // The player of a row of the shown list (0: none).
    uint32_t RowPlayer(size_t row) const;

    // The longest name the search sends.
    static constexpr size_t kSearchNameMax = kEarlyNameUnits - 1;

private:
    struct SPanel {
        CEGUI::TabControl* subTabs = nullptr;
        CEGUI::MultiColumnList* list = nullptr;
        CRankingRows rows;
        std::vector<uint32_t> players;
        std::vector<std::wstring> names;
    };

    void AskPage(uint32_t page);
    void ShowPage(uint8_t list, const STRU_EARLY_RANKING_PAGE& record, bool found);
    void ShowHeading(const STRU_EARLY_RANKING_HEADING& heading);
    void ShowStanding(const STRU_EARLY_RANKING_STANDING& standing);
    void ShowPageNumber();
    // "TopFrame/LookInfo" only while a chosen row has a player behind it.
    void UpdateLookInfo();
    void OpenFriendMenu(size_t row, float x, float y);
    uint32_t ShownRankingId() const { return EarlyRankingId(m_byList, m_bySubTab); }
    IRankingMgr* Rankings() const;

    // Set by RequestList until the show that follows it.
    bool m_bAsked = false;
    uint8_t m_byList = kEarlyPropertyList;
    uint8_t m_bySubTab = 0;
    uint32_t m_dwPage = 0;
    uint32_t m_dwPageCount = 0;
    SPanel m_panels[kEarlyListCount];
    CEGUI::TabControl* m_pTab = nullptr;
    CEGUI::Window* m_pGuildTitle = nullptr;
    CEGUI::Window* m_pHomeGameTitle = nullptr;
    CEGUI::Window* m_pPageNum = nullptr;
    CEGUI::Window* m_pLookInfo = nullptr;
    CEGUI::Window* m_pMyRank = nullptr;
    CEGUI::Window* m_pMyLV = nullptr;
    CEGUI::Window* m_pMyTitle = nullptr;
    CEGUI::Window* m_pMyCalculus = nullptr;
    CEGUI::Window* m_pMyCent = nullptr;
    CEGUI::Window* m_pMyClan = nullptr;
    CEGUI::Window* m_pMyGuildOld = nullptr;
    CEGUI::Window* m_pSearchEdit = nullptr;
    CEGUI::ToggleButton* m_pWholeName = nullptr;
    CEGUI::ToggleButton* m_pPartName = nullptr;
    bool m_bSettingChecks = false;
};

}  // namespace KZ
