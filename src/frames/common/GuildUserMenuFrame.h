/*
 * Declares the guild member pop-up menu, whose target SetTarget sets before the menu is shown.
 */
#pragma once
// "GuildUserMenuFrame": the menu over another member in the guild window's lists.
#include <cstdint>
#include <string>

#include "frames/common/BasePopMenu.h"

namespace KZ {

class CGuildUserMenuFrame : public CBasePopMenu {
public:
    bool Create(const wchar_t* layoutName) override;
    bool OnShown(const CEGUI::EventArgs& args) override;
    void SetTarget(int32_t playerId, const std::wstring& name, bool offline);

    bool OnTalk(const CEGUI::EventArgs& args);
    bool OnVisit(const CEGUI::EventArgs& args);
    bool OnTeam(const CEGUI::EventArgs& args);
    bool OnBlacklist(const CEGUI::EventArgs& args);
    bool OnView(const CEGUI::EventArgs& args);
    bool OnAskFriend(const CEGUI::EventArgs& args);
    bool OnDemise(const CEGUI::EventArgs& args);

private:
    // Stays -1 until SetTarget; the handlers pass it on cast to uint32_t.
    int32_t m_nTargetId = -1;
    std::wstring m_strTargetName;
    // When true, Talk, Visit, Team and View refuse the click.
    bool m_bOffline = false;
    // Demise, then Menu1 ... Menu6.
    CEGUI::Window* m_items[7] = {};
};

}  // namespace KZ
