#pragma once
// "TeamCallInFrame": an invitation into a team, accepted or refused within its ten minutes.
#include <cstdint>
#include <string>

#include "wnd/BaseDlg.h"

namespace KZ {

class CTeamCallInFrame : public CBaseDlg {
public:
    static constexpr int32_t kInviteSeconds = 600;

    void OnMessage(uint32_t, MsgValue, MsgValue) override {}
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    void ResetContent() override {
        m_nElapsed = 0;
        m_byCounting = 0;
    }
    bool OnUpdate() override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void StartCountdown(int32_t elapsed) {
        m_nElapsed = elapsed;
        m_byCounting = 1;
    }
    void Refresh();
    // "2分5秒": minutes and seconds left, each only when not 0.
    static std::wstring RemainingText(int32_t remaining);

    bool OnAcceptClick(const CEGUI::EventArgs& args);
    bool OnRefuseClick(const CEGUI::EventArgs& args);

    int32_t GetElapsed() const { return m_nElapsed; }
    bool IsCounting() const { return m_byCounting != 0; }

private:
    void Finish();

    int32_t m_nElapsed = 0;
    uint8_t m_byCounting = 0;
    CEGUI::Window* m_pTitle = nullptr;
};

}  // namespace KZ
