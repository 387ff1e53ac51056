#pragma once
// "NewPrizeFrame": the quest prize notice in the bottom-right corner; for a ring quest it also names
// the cycle and ring. It counts down six seconds and closes itself; a click closes it at once.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
class CRichEdit;
}  // namespace CEGUI

namespace KZ {

class CNewPrizeFrame : public CBaseDlgEx {
public:
    static constexpr uint32_t kSeconds = 6;

    void OnMessage(uint32_t, MsgValue, MsgValue) override {}
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { CBaseDlg::SetPublisher(publisher); }
    void ClampToScreen() override;
    void UpdateScenePosition(uint32_t elapsedMs) override;

    void ShowTaskPrize(uint32_t questId);
    uint32_t GetElapsed() const { return m_dwElapsed; }

private:
    bool OnClick(const CEGUI::EventArgs& args);

    uint32_t m_dwElapsed = 0;
    CEGUI::Window* m_pRing = nullptr;
    CEGUI::Window* m_pCount = nullptr;
    CEGUI::CRichEdit* m_pText = nullptr;
};

}  // namespace KZ
