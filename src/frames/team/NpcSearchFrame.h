#pragma once
// "NpcSearchFrame": lists the NPCs of the hero's map, or every NPC of maps 1 to 56 whose name or
// title holds the typed text, with map and coordinates; the go-to button (or a double click) walks
// the hero to the chosen one. Opened and closed by the guide map's find button.
#include <cstdint>
#include <vector>

#include "wnd/BaseDlg.h"

class CSelectListBoxItem_ManualDelete;
namespace CEGUI {
class Window;
class MultiColumnList;
}  // namespace CEGUI

namespace KZ {

struct STRU_NPC_SEARCH_RESULT {
    int32_t mapId = 0;
    uint32_t npcId = 0;
    wchar_t text[40] = {};
    uint16_t x = 0;
    uint16_t y = 0;
};

class CNpcSearchFrame : public CBaseDlg {
public:
    static constexpr int32_t kFirstMap = 1, kLastMap = 56;

    ~CNpcSearchFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { CBaseDlg::SetPublisher(publisher); }
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    // Appends the loaded NPCs of a map, those whose name or title holds the text when one is given.
    void FillFromMap(const std::wstring* text, int32_t mapId);
    void ShowResults();
    void Search();
    const std::vector<STRU_NPC_SEARCH_RESULT>& Results() const { return m_results; }

private:
    bool OnSearchClicked(const CEGUI::EventArgs& args);
    bool OnGotoClicked(const CEGUI::EventArgs& args);
    bool OnListDoubleClicked(const CEGUI::EventArgs& args);
    bool OnKeyDown(const CEGUI::EventArgs& args);
    bool OnNpcModeClicked(const CEGUI::EventArgs& args);
    bool OnItemModeClicked(const CEGUI::EventArgs& args);
    bool OnPageClicked(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);
    void GoToSelected();

    std::vector<STRU_NPC_SEARCH_RESULT> m_results;
    std::vector<CSelectListBoxItem_ManualDelete*> m_pool;
    CEGUI::Window* m_pKey = nullptr;
    CEGUI::MultiColumnList* m_pList = nullptr;
    CEGUI::Window* m_pModeLabel = nullptr;
    CEGUI::Window* m_pCheck1 = nullptr;
    CEGUI::Window* m_pCheck2 = nullptr;
};

}  // namespace KZ
