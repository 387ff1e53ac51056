#pragma once
// "TeamHeadFrame": the team-mates' portraits beside the hero's, with the leader's mark, the tint of
// those who stepped away, the member tip and menu, the rejoin and team-video buttons; it opens the
// invitation window and asks now and then where the members who stepped away are.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CTeamHeadFrame : public CBaseDlgEx {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override {}
    bool OnUpdate() override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void PollAwayMembers();

    bool OnSlotPressed(const CEGUI::EventArgs& args);
    bool OnSlotHover(const CEGUI::EventArgs& args);
    bool OnSlotEnters(const CEGUI::EventArgs&) { return true; }
    bool OnSlotLeaves(const CEGUI::EventArgs& args);
    bool OnRejoinClick(const CEGUI::EventArgs& args);
    bool OnTeamVideoClick(const CEGUI::EventArgs& args);

    bool InBattle() const { return m_byBattle != 0; }
    uint32_t GetSequence() const { return m_dwSequence; }
    uint8_t GetTicks() const { return m_byTicks; }
    CEGUI::Window* GetHead(int i) const { return i >= 0 && i < 5 ? m_heads[i] : nullptr; }

private:
    void HideAll();
    void EndTeamVideoWindow();
    void OpenInvitation(int32_t elapsed);

    CEGUI::Window* m_pRejoin = nullptr;
    CEGUI::Window* m_heads[5] = {};
    CEGUI::Window* m_backs[5] = {};
    uint32_t m_dwSequence = 0;
    uint8_t m_byTicks = 0;
    uint8_t m_byBattle = 0;
};

}  // namespace KZ
