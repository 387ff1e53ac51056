#pragma once
// The automatic battle window "AutoBattleFrame": the automatic turns left in this battle, the
// continuous automatic battle paid with its item, the cancel button, and collapsing to a strip.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
class ToggleButton;
}  // namespace CEGUI

namespace KZ {

class CAutoBattleFrame : public CBaseDlg {
public:
    static constexpr uint32_t kContinuousItem = 106030001u;
    // Message-box tags: asked with an item in the bag (text 9150) or without one (text 9145).
    static constexpr uint32_t TAG_WITH_ITEM = 0, TAG_NO_ITEM = 1;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void ClampToScreen() override { UpdateRemainRounds(); }

    void UpdateRemainRounds();
    bool OnCollapseClick(const CEGUI::EventArgs& args);
    bool OnExpandClick(const CEGUI::EventArgs& args);
    bool OnOptionChanged(const CEGUI::EventArgs& args);
    bool OnContinuousClick(const CEGUI::EventArgs& args);

private:
    void OnAnswer(uint32_t tag, uint32_t answer);
    void SetContinuousText(int32_t rounds);
    void SetContinuous(bool on);
    bool ContinuousOn() const;
    int32_t ContinuousRounds() const;
    bool Ticked() const;
    void SetTicked(bool on);

    CEGUI::Window* m_pTurns = nullptr;
    CEGUI::Window* m_pContinuousTurns = nullptr;
    CEGUI::ToggleButton* m_pOption = nullptr;
    CEGUI::ToggleButton* m_pContinuous = nullptr;
    CEGUI::Window* m_pCollapse = nullptr;
    CEGUI::Window* m_pExpand = nullptr;
};

}  // namespace KZ
