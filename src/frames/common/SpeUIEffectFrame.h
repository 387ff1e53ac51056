#pragma once
// "SpeUIEffectFrame": the interface's special effects (card effects of game events), played one
// after another.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CSpeUIEffectFrame : public CBaseDlgEx {
public:
    static constexpr uint8_t kEffectKinds = 3;

    // The card effects of arriving letters and requests end by queuing their centre notice (there
    // is no card effect to play on this platform, so they end at once): CenterWndFlashFrame.cpp.
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;

    // Effects waiting to be played; the frame runs while any wait.
    void AddPendingEffects(uint32_t count) {
        m_dwPending += count;
        if (m_dwPending)
            m_bRunning = true;
    }
    // Takes one waiting effect and moves to the next effect kind, round-robin.
    void AdvanceEffects() {
        if (m_dwPending) {
            --m_dwPending;
            m_byIndex = static_cast<uint8_t>((m_byIndex + 1) % kEffectKinds);
        }
        if (!m_dwPending)
            m_bRunning = false;
    }
    uint32_t PendingEffects() const { return m_dwPending; }
    uint8_t EffectIndex() const { return m_byIndex; }
    bool IsRunning() const { return m_bRunning; }

private:
    uint32_t m_dwPending = 0;
    uint8_t m_byIndex = 0;
    bool m_bRunning = false;
};

}  // namespace KZ
