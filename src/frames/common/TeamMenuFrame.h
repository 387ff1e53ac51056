#pragma once
// "TeamMenuFrame": the menu over another member of the hero's team. Unlike the other menus it
// stays up when it loses activation; an item, its opener or the ordinary close hides it.
#include <cstdint>

#include "frames/common/BasePopMenu.h"

namespace KZ {

class CTeamMenuFrame : public CBasePopMenu {
public:
    bool Create(const wchar_t* layoutName) override;
    bool OnDeactivated(const CEGUI::EventArgs&) override { return true; }
    bool OnClose(const CEGUI::EventArgs& args) override { return CBaseDlg::OnClose(args); }
    void ApplyItemEnabled(const std::wstring& path, bool enabled) { SetItemEnabled(path, enabled); }

    // The team portraits' right click on the member at that index of the hero's team.
    static void OpenForMember(int32_t index, int32_t mouseX, int32_t mouseY);

    int32_t m_nTarget = 0;

    bool OnDetails(const CEGUI::EventArgs& args);
    bool OnAddFriend(const CEGUI::EventArgs& args);
    bool OnTalk(const CEGUI::EventArgs& args);
    bool OnTrade(const CEGUI::EventArgs& args);
    bool OnVisit(const CEGUI::EventArgs& args);
    bool OnExpel(const CEGUI::EventArgs& args);
    bool OnHandOver(const CEGUI::EventArgs& args);
};

}  // namespace KZ
