#pragma once
// "TopFrame": the leader boards. Eight tabs group 35 rankings; the chosen ranking's page of ten
// entries fills a list whose columns are rebuilt for each ranking. Paging, the hero's position,
// the ranking's description, a record list, look-info, and for the combat-power ranking a find
// action and a row menu.
#include <cstdint>
#include <string>
#include <vector>

#include "frames/chat/ChatLink.h"
#include "frames/heads/RankingRows.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
class TabControl;
class Listbox;
class MultiColumnList;
}  // namespace CEGUI
class IGameDataMgr;
class IRankingMgr;

namespace KZ {

// What a cell of a ranking row shows after the rank.
// The ranking message's pet (0x200C3C): six values of the row, then the pet's record.
struct STRU_RANKING_PET_INFO {
    uint32_t values[6] = {};
    STRU_CHAT_CONTENT pet;
};

enum class ERankingCell : uint8_t { Name, Profession, ValueA, ValueB, ValueC, Minutes, Empty };

struct STRU_RANKING_COLUMN {
    const wchar_t* title;
    float width;
    ERankingCell cell;
};

// A ranking of the window: its list text, its tab (-1: listed in none) and its columns.
struct STRU_RANKING_INFO {
    const wchar_t* text;
    int32_t tab;
    std::vector<STRU_RANKING_COLUMN> columns;
};

// The rankings by id (0..34); null for any other id.
const STRU_RANKING_INFO* FindRankingInfo(uint32_t rankingId);
// The profession name of a value C ("无" for indexes past the table).
const wchar_t* RankingProfession(uint32_t index);

class CTopFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnTabChanged(const CEGUI::EventArgs& args);
    bool OnRankingSelected(const CEGUI::EventArgs& args);
    bool OnRefreshButton(const CEGUI::EventArgs& args);
    bool OnPrevPage(const CEGUI::EventArgs& args);
    bool OnNextPage(const CEGUI::EventArgs& args);
    bool OnRecordClicked(const CEGUI::EventArgs& args);
    bool OnLookInfoClicked(const CEGUI::EventArgs& args);
    bool OnRowClicked(const CEGUI::EventArgs& args);
    bool OnRowMenu(const CEGUI::EventArgs& args);
    bool OnFindClicked(const CEGUI::EventArgs& args);

    uint32_t GetPage() const { return m_dwPage; }
    uint32_t GetRankingId() const { return m_dwRankingId; }
    uint8_t GetListMode() const { return m_byListMode; }

private:
    void OnPageData(uint32_t rankingId, uint8_t page, uint8_t listMode);
    void SetColumns(uint32_t rankingId);
    void FillRows(uint32_t rankingId);
    IRankingMgr* Rankings() const;

    uint32_t m_dwShownTab = 1;
    uint32_t m_dwPage = 0;
    uint32_t m_dwRankingId = 0;
    // Paging before any page has arrived asks in the mode of the lists chosen by tab.
    uint8_t m_byListMode = 1;
    // The locate record of the row last chosen in the combat-power ranking.
    bool m_bLocateChosen = false;
    int32_t m_anChosenLocate[4] = {};
    IGameDataMgr* m_pGameData = nullptr;
    CEGUI::TabControl* m_pTab = nullptr;
    CEGUI::Listbox* m_pListTab = nullptr;
    // The rows of "TopFrame/HomeList".
    CRankingRows m_rows;
    CEGUI::MultiColumnList* m_pList = nullptr;
    CEGUI::Window* m_pLookInfo = nullptr;
    CEGUI::Window* m_pRecord = nullptr;
    CEGUI::Window* m_pFindInfo = nullptr;
    CEGUI::Window* m_pMyPosition = nullptr;
    CEGUI::Window* m_pText0 = nullptr;
};

}  // namespace KZ
