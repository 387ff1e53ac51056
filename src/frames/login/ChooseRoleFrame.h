#pragma once
// The role choice window "ChooseRoleFrame": after the login camera's scroll the account's roles stand
// as models in the login scene; the window shows the selected role, lets the player select another
// one (its model in the scene, its row in the role list, or the arrow keys), enter the game with it,
// ask for its deletion (after a confirmation) or withdraw that request, create a new role, or go back
// to the login window. A pending deletion is counted down over the role's model.
#include <cstdint>
#include <functional>
#include <string>

#include "frames/login/CreateRoleFrame.h"
#include "frames/login/RoleList.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Listbox;
}

namespace KZ {

class CChooseRoleFrame : public CBaseDlg, public IRoleListReceiver, public IRoleChoiceLink {
public:
    static constexpr uint8_t kNoRole = 255;
    // A requested deletion falls due this long after the request.
    static constexpr int32_t kDeleteDelay = 604800;

    CChooseRoleFrame();
    ~CChooseRoleFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Show() override;
    bool Close() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    // The deletion countdown; the logon state calls it on every update while the window shows.
    bool OnUpdate() override;
    // Runs whenever the window is shown: the models are marked and the selected role's details shown.
    void ClampToScreen() override { ShowRoleModels(); }
    // Clicks into the login scene go to the game state, which selects a role by its model.
    virtual bool ForwardMouseDown(const CEGUI::EventArgs& args);

    // IRoleListReceiver: the login window hands the list over.
    void SetRoleList(uint8_t count, const STRU_ROLE_INFO* roles) override;
    // IRoleChoiceLink: the creation window's back button ends a creation started here.
    void ClearCreationPending() override { m_bCreationPending = false; }

    // The end of the login camera's scroll: the deletion times become remaining seconds, the models
    // are marked and the new-role button follows the count.
    void ShowRoleModels();
    void SelectRoleOfModel(uint32_t modelId);
    void ShowSelectedRole();
    void EnterGame();

    // The text over a model whose deletion falls due in that many seconds.
    static std::wstring CountdownText(int32_t remaining);
    // Seconds since 1970; tests and the demo set their own clock (empty: the system's).
    void SetClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

    uint8_t GetCurrentIndex() const { return m_byCurrent; }
    uint8_t GetPreviousIndex() const { return m_byPrevious; }
    uint8_t GetRoleCount() const { return m_byCount; }
    const STRU_ROLE_INFO& GetRole(uint8_t index) const { return m_roles[index < ROLE_LIST_MAX ? index : 0]; }
    bool IsCreationPending() const { return m_bCreationPending; }

private:
    int64_t Now() const;
    bool HasRole(uint8_t index) const { return index < m_byCount && m_roles[index].dwRoleId != kGoneRoleId; }
    void Select(uint8_t index);
    void FillRoleRows();
    void UpdateRowText(uint8_t index);
    void OnRoleListMessage(uint32_t code, uintptr_t list);
    void OnDeleteResult(uintptr_t record);
    void OnConfirmAnswer(MsgValue tag, uint32_t answer);
    void RequestDeletion(int32_t cancel);
    bool BackToLoginScene();

    bool OnNewRole(const CEGUI::EventArgs& args);
    bool OnDelete(const CEGUI::EventArgs& args);
    bool OnBack(const CEGUI::EventArgs& args);
    bool OnEnter(const CEGUI::EventArgs& args);
    bool OnKeyDown(const CEGUI::EventArgs& args);
    bool OnRowSelected(const CEGUI::EventArgs& args);
    bool OnRootMouseDown(const CEGUI::EventArgs& args) { return ForwardMouseDown(args); }

    // A role whose deletion has fallen due keeps its record with this id.
    static constexpr uint32_t kGoneRoleId = 0xFFFFFFFFu;

    uint8_t m_byCurrent = 0;
    uint8_t m_byPrevious = kNoRole;
    uint8_t m_byCount = 0;
    STRU_ROLE_INFO m_roles[ROLE_LIST_MAX];
    // The list as it was delivered, and whether the deletion times above are remaining seconds yet:
    // the same delivery handed over a second time (by the login window after this window took it
    // from the message, or the other way round) changes nothing.
    STRU_ROLE_INFO m_delivered[ROLE_LIST_MAX];
    uint8_t m_byDeliveredCount = 0;
    bool m_bTimesRemaining = false;
    bool m_bCreationPending = false;
    int64_t m_lastUpdate = 0;
    // The countdown text last given to each model, so that a model is told only of a change.
    std::wstring m_titles[ROLE_LIST_MAX];
    // The role whose deletion the open confirmation asks about.
    uint32_t m_dwConfirmRole = 0;
    std::function<int64_t()> m_clock;

    CEGUI::Window* m_pDelBtn = nullptr;
    CEGUI::Window* m_pCancelDelBtn = nullptr;
    CEGUI::Window* m_pName = nullptr;
    CEGUI::Window* m_pRace = nullptr;
    CEGUI::Window* m_pWork = nullptr;
    CEGUI::Window* m_pLevel = nullptr;
    CEGUI::Window* m_pPicture = nullptr;
    CEGUI::Window* m_pNewBtn = nullptr;
    CEGUI::Window* m_pBackBtn = nullptr;
    CEGUI::Window* m_pInBtn = nullptr;
    CEGUI::Listbox* m_pRoleList = nullptr;
    bool m_bFillingRows = false;
};

}  // namespace KZ
