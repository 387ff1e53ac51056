#pragma once
// The earlier edition's "PlayerTitleFrame": only the titles the hero owns, the chosen one's text,
// and a button that makes it the shown title. No tabs, no exchange, no messages; the window keeps
// its layout position.
#include <cstdint>
#include <vector>

#include "public/Trevalle/UiHelpers.h"
#include "wnd/BaseDlg.h"

class IGameDataMgr;
namespace CEGUI {
class Listbox;
}

namespace KZ {

class CEarlyPlayerTitleFrame : public CBaseDlg {
public:
    // The value record's header of the earlier game logic's property setter.
    static constexpr uint32_t kValueHeader = 0x140038;

    CEarlyPlayerTitleFrame();
    ~CEarlyPlayerTitleFrame() override;
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    // Every show reloads the list; the place stays where the layout or the player put it.
    void ClampToScreen() override { LoadOwnedTitles(); }

    void LoadOwnedTitles();
    // The chosen entry's position in the hero's owned titles; -1 before a choice.
    int32_t GetSelectedPosition() const { return m_nSelectedPos; }

    bool OnChangeClicked(const CEGUI::EventArgs& args);
    bool OnTitleSelected(const CEGUI::EventArgs& args);
    bool OnCancelClicked(const CEGUI::EventArgs& args);

private:
    int32_t m_nSelectedPos = -1;
    CEGUI::Listbox* m_pList = nullptr;
    CEGUI::Window* m_pText = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_pool;
    IGameDataMgr* m_pGameData = nullptr;
};

}  // namespace KZ
