#pragma once
// "DishGameFrame": fourteen prize slots and a needle that spins up, slows down and stops on the slot
// the game logic chose; a while after the stop the window closes and the game logic hears of it.
// The needle is drawn by the state behaviour's render pass, its spin driven by the per-frame tick.
#include <cstdint>

#include "moltra/Renderer.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
}

namespace KZ {

class CDishGameFrame : public CBaseDlg {
public:
    static constexpr int kSlots = 14;

    ~CDishGameFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ClampToScreen() override { Refresh(); }
    void UpdateScenePosition(uint32_t elapsedMs) override;

    void RenderPointer();

    int32_t GetAngle() const { return m_nAngle; }
    float GetSpeed() const { return m_fSpeed; }
    bool IsStopped() const { return m_byStopped != 0; }
    bool IsAccelerating() const { return m_byAccelerating != 0; }
    uint8_t GetTarget() const { return m_byTarget; }
    // Whether a needle at that angle stops on the target slot.
    static bool InStopWindow(uint8_t target, int32_t angle);
    // The step timer is one count for the whole program.
    static void ResetStepTimer() { s_dwStepTimer = 0; }
    static uint32_t GetStepTimer() { return s_dwStepTimer; }

private:
    void Refresh();
    void DrawNeedle(float angle);
    void EndGame();
    bool OnSlotMove(const CEGUI::EventArgs& args);
    bool OnSlotLeaves(const CEGUI::EventArgs& args);

    int32_t m_nAngle = 0;
    float m_fSpeed = 0.0f;
    uint8_t m_byTarget = 5;
    uint8_t m_byAccelerating = 1;
    uint8_t m_byStopped = 0;
    RENDER_HANDLE m_hNeedle = 0;
    ITexture* m_pNeedle = nullptr;
    CEGUI::Window* m_pSlots[kSlots] = {};
    CEGUI::Window* m_pMoneyBags[kSlots] = {};

    static uint32_t s_dwStepTimer;
};

}  // namespace KZ
