#pragma once
// The login scene: the login, role and loading windows by the game's log-on progress, and the slow
// camera scroll across the scene to the roles' models.
#include <cstdint>

#include "behaviour/GuiStateBehavior.h"

class CGuiLogonBehavior : public CGuiStateBehavior {
public:
    // Sub-states of logging on.
    enum : uint32_t { kLoginScreen = 60, kLoggingOn = 61, kInWorld = 62 };

    CGuiLogonBehavior() : CGuiStateBehavior(kLogonStateType) {}

    void Update(CGuiMgr* mgr, uint32_t elapsedMs) override;
    void OnGameMessage(uint32_t, MsgValue, MsgValue) override {}
    void SetSubState(uint32_t subState) override;
    void OnLeave(CGuiMgr* mgr) override;
    bool OnMouseButtonDown(const CEGUI::EventArgs& args) override;
    void ForgetFrames() override {
        CGuiStateBehavior::ForgetFrames();
        m_dwCreepMs = 0;
        // The picked role was one of the ended session's roles.
        m_dwSelectedRole = 0;
        m_pIdentifyFrame = nullptr;
        m_pRoleFrame = nullptr;
    }

    virtual void SetSceneScrolling(bool on) { m_bScrolling = on; }
    virtual bool IsSceneScrolling() const { return m_bScrolling; }
    virtual void ScrollLoginScene();
    virtual bool IsSceneScrollDone() const { return m_bScrollDone; }
    virtual void SetSceneScrollDone(bool done) { m_bScrollDone = done; }

    // The role whose model the player clicked last (0: none).
    uint32_t GetSelectedRole() const { return m_dwSelectedRole; }

private:
    void CreepLoadingBar(CGuiMgr* mgr, uint32_t elapsedMs);

    CBaseDlg* m_pIdentifyFrame = nullptr;
    CBaseDlg* m_pRoleFrame = nullptr;
    bool m_bScrolling = false;
    int32_t m_nScrollStartX = 0;
    int32_t m_nScrollStartY = 0;
    bool m_bScrollDone = false;
    uint32_t m_dwSelectedRole = 0;
    uint32_t m_dwCreepMs = 0;
};
