#pragma once
// "PlayerMenuFrame": the menu of actions on another player, with his head picture and name.
#include <cstdint>

#include "frames/common/BasePopMenu.h"

namespace KZ {

class CPlayerMenuFrame : public CBasePopMenu {
public:
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;

    void SetTarget(uint32_t playerId);
    uint32_t GetTarget() const { return m_dwTarget; }
    void RefreshItems();
    void SetItemEnabledPath(const std::wstring& path, bool enabled) { SetItemEnabled(path, enabled); }
    void DisableMenu8(bool disable);
    // The PK action on a player (also the player pick of the walking state).
    bool OpenForPlayer(uint32_t playerId);
    bool IsPetViewPending() const { return m_bPetViewPending; }

    bool OnFollowClicked(const CEGUI::EventArgs& args);
    bool OnSeeInfoClicked(const CEGUI::EventArgs& args);
    bool OnTalkClicked(const CEGUI::EventArgs& args);
    bool OnTradeClicked(const CEGUI::EventArgs& args);
    bool OnAddFriendClicked(const CEGUI::EventArgs& args);
    bool OnVisitHomeClicked(const CEGUI::EventArgs& args);
    bool OnTeamInviteClicked(const CEGUI::EventArgs& args);
    bool OnMenu8Clicked(const CEGUI::EventArgs& args);
    bool OnPkClicked(const CEGUI::EventArgs& args);
    bool OnMenu10Clicked(const CEGUI::EventArgs& args);
    bool OnGuildInviteClicked(const CEGUI::EventArgs& args);
    bool OnBlacklistClicked(const CEGUI::EventArgs& args);
    bool OnSeePetClicked(const CEGUI::EventArgs& args);
    bool OnUseItemClicked(const CEGUI::EventArgs& args);
    bool OnBloodBagClicked(const CEGUI::EventArgs& args);

private:
    // The checks shared by the PK and the Menu8 action; pk: which one.
    bool PlayerAction(uint32_t target, bool pk);
    void OpenPetSee(int32_t petId);
    void HideThroughManager();

    uint32_t m_dwTarget = 0;
    bool m_bPetViewPending = false;
    CEGUI::Window* m_pHeadImage = nullptr;
    CEGUI::Window* m_pHeadName = nullptr;
};

}  // namespace KZ
