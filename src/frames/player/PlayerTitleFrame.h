#pragma once
// "PlayerTitleFrame": the titles of the game data by tab, the hero's own marked, with how long an
// owned title lasts and what it gives; the shown title is changed here and points are exchanged
// for titles of the activity tab.
#include <cstdint>
#include <memory>
#include <vector>

#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Listbox;
class TabControl;
class CRichEdit;
}  // namespace CEGUI

namespace KZ {

class CPlayerTitleFrame : public CBaseDlg {
public:
    CPlayerTitleFrame();
    ~CPlayerTitleFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    void LoadOwnedTitles();
    void FillTitleList(uint32_t tab);
    bool IsTitleOwned(uint32_t titleId) const;
    int32_t GetSelectedTitle() const { return m_nSelected; }

    bool OnChangeClicked(const CEGUI::EventArgs& args);
    bool OnTitleSelected(const CEGUI::EventArgs& args);
    bool OnExchangeClicked(const CEGUI::EventArgs& args);
    bool OnTabChanged(const CEGUI::EventArgs& args);

private:
    bool CanExchange(uint32_t titleId) const;
    const STRU_OWNED_TITLE* FindOwned(uint32_t titleId) const;

    int32_t m_nSelected = 0;
    uint32_t m_dwTab = 0;
    std::vector<STRU_OWNED_TITLE> m_owned;
    CEGUI::Listbox* m_pList = nullptr;
    CEGUI::Window* m_pTime = nullptr;
    CEGUI::CRichEdit* m_pEffect = nullptr;
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::Window* m_pExchange = nullptr;
    CEGUI::TabControl* m_pTab = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_pool;
    // The "无" item heads every list; one item serves every fill and goes with the window.
    std::unique_ptr<CSelectListBoxItem_ManualDelete> m_pNone;
    IGameDataMgr* m_pGameData = nullptr;
};

}  // namespace KZ
