#pragma once
// The arena queue "SignArenaFrame" (leaving the queue) and the match window "FindBattlePlayerFrame":
// both players confirm within 30 seconds, then the general choice opens.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class ProgressBar;
class Window;
}  // namespace CEGUI

namespace KZ {

class CSignArenaFrame : public CBaseDlg {
public:
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ClampToScreen() override {}

    // Also called by the interface manager when a training script starts while signed up.
    bool OnCancelClick(const CEGUI::EventArgs& args);

private:
    void OnOpponentFound();
    CEGUI::Window* m_pCancel = nullptr;
};

class CFindBattlePlayerFrame : public CBaseDlg {
public:
    static constexpr uint32_t kTotalMs = 30000;
    static constexpr uint32_t kDisplayStepMs = 1000;

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ClampToScreen() override { Refresh(); }
    bool OnShown(const CEGUI::EventArgs& args) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    // The game state's tick with the milliseconds since the last one.
    void UpdateScenePosition(uint32_t elapsedMs) override;

    void Refresh();
    bool OnAcceptClick(const CEGUI::EventArgs& args);
    bool OnDeclineClick(const CEGUI::EventArgs& args);

    bool IsWaiting() const { return m_byWaiting != 0; }
    bool HasAccepted() const { return m_byAccepted != 0; }
    uint32_t GetElapsed() const { return m_dwElapsed; }
    // The display throttle is the class's, shared by every match window.
    static uint32_t& DisplayThrottle();

private:
    void OnOpponentAnswer(uint32_t gaveUp);
    void ResetCountdown();
    void BackToStart();
    void OpenChoice();
    void SetButtons(bool enabled);

    uint8_t m_byWaiting = 1;
    uint8_t m_byAccepted = 0;
    uint8_t m_byTimedOut = 0;
    uint32_t m_dwTotal = kTotalMs;
    uint32_t m_dwElapsed = 0;
    CEGUI::ProgressBar* m_pProgress = nullptr;
    CEGUI::Window* m_pSeconds = nullptr;
    CEGUI::Window* m_pAccept = nullptr;
    CEGUI::Window* m_pDecline = nullptr;
    CEGUI::Window* m_pClose = nullptr;
    CEGUI::Window* m_pState = nullptr;
};

}  // namespace KZ
