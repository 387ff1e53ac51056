#pragma once
// The gathering bar "CollectionFrame": progress above the hero while he gathers, a pet sleeps or
// a card is made.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CCollectionFrame : public CBaseDlgEx {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    bool OnUpdate() override;
    void ClampToScreen() override;

    void PlaceAbove(int32_t x, int32_t y);
    bool OnAbandonClicked(const CEGUI::EventArgs& args);

    // Set by the code that starts an action.
    int32_t m_nKind = 0;
    uint8_t m_bySlot = 255;
    int32_t m_nElementId = -1;
    int32_t m_nCollectionId = -1;
    uint32_t m_dwTicks = 0;
    int32_t m_nDuration = 0;

private:
    void AbandonOnServer();
    CEGUI::ProgressBar* m_pProgress = nullptr;
    CEGUI::Window* m_pText = nullptr;
    CEGUI::Window* m_pOpButton = nullptr;
    CEGUI::Window* m_pDoneBtn = nullptr;
};

}  // namespace KZ
