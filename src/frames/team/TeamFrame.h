#pragma once
// "TeamFrame": the hero's team with its five member rows, the formation, the applicants and the
// leader's and members' actions; it follows the game logic's team messages and holds back a quit
// or a kick asked during a battle until the battle ends.
#include <cstdint>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class MultiColumnList;
class ToggleButton;
}  // namespace CEGUI
class CSelectListBoxItem_ManualDelete;
class IGameDataMgr;
class ITeam;
class ITeamMember;

namespace KZ {

// Whether a window carries the greyed look the team window gives unusable video buttons.
bool IsGreyed(const CEGUI::Window* window);

class CTeamFrame : public CBaseDlg {
public:
    ~CTeamFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_pSelectedRow = nullptr; }
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void UpdateTacticLabel();
    void RunDeferredActions();
    void SetMemberDisabled(uint32_t memberId, bool disabled);

    bool OnQuitTeamClick(const CEGUI::EventArgs& args);
    bool OnAcceptClick(const CEGUI::EventArgs& args);
    bool OnRefuseClick(const CEGUI::EventArgs& args);
    bool AnswerApplicant(const CEGUI::EventArgs& args, bool accept);
    bool OnClearListClick(const CEGUI::EventArgs& args);
    bool OnFuncClick(const CEGUI::EventArgs& args);
    bool OnStrategiesClick(const CEGUI::EventArgs& args);
    bool OnTeamSetClick(const CEGUI::EventArgs& args);
    bool OnCheckClick(const CEGUI::EventArgs& args);
    bool OnApplyListClick(const CEGUI::EventArgs& args);
    bool OnMakeLeaderClick(const CEGUI::EventArgs& args);
    bool OnKickClick(const CEGUI::EventArgs& args);
    bool OnVideoClick(const CEGUI::EventArgs& args);
    bool OnFrameMouseMove(const CEGUI::EventArgs& args);
    bool OnPortraitHover(const CEGUI::EventArgs& args);
    bool OnRowPressed(const CEGUI::EventArgs& args);
    bool OnRowButtonPressed(const CEGUI::EventArgs& args);

    bool HasDeferredQuit() const { return m_byDeferredQuit != 0; }
    uint32_t GetDeferredKick() const { return m_dwDeferredKick; }
    // The hero's team is gone: what was held back for it goes too.
    void DropDeferredActions();
    CEGUI::Window* GetRowChild(int row, int child) const;
    CEGUI::Window* GetSelectedRow() const { return m_pSelectedRow; }

private:
    void ClearRows();
    void SelectRow(CEGUI::Window* row, int button);
    void ShowPlayerInfo(uint32_t playerId);
    void SetTwoButtons(bool enabled);
    ITeamMember* SelectedMember(ITeam* team) const;

    CEGUI::Window* m_rows[5][7] = {};
    std::vector<CSelectListBoxItem_ManualDelete*> m_cells;
    IGameDataMgr* m_pGameData = nullptr;
    CEGUI::Window* m_pTacticLabel = nullptr;
    CEGUI::ToggleButton* m_pCheck = nullptr;
    CEGUI::MultiColumnList* m_pApplyList = nullptr;
    CEGUI::Window* m_pAccept = nullptr;
    CEGUI::Window* m_pRefuse = nullptr;
    CEGUI::Window* m_pClear = nullptr;
    CEGUI::Window* m_pFunc = nullptr;
    CEGUI::Window* m_pQuit = nullptr;
    CEGUI::Window* m_pTeamSet = nullptr;
    CEGUI::Window* m_pSelectedRow = nullptr;
    CEGUI::Window* m_pLeaderButton = nullptr;
    CEGUI::Window* m_pKickButton = nullptr;
    uint8_t m_byDeferredQuit = 0;  // 1 leave, 2 disband: what the hero asked for
    uint32_t m_dwDeferredKick = 0;
};

}  // namespace KZ
