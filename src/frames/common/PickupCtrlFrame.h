#pragma once
// The window whose "PickupCtrlFrame/Slot" carries a picked-up item or image under the mouse cursor;
// the window manager builds it at start-up and hangs the slot on the root sheet.
#include <cstdint>
#include <string>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class CPickupCtrl;
}

namespace KZ {

class CPickupCtrlFrame : public CBaseDlg {
public:
    // What a caller picks up.
    struct STRU_ITEM_REQUEST {
        uint32_t kind = 0;
        int32_t index = -1;
        int32_t owner = 0;
        CEGUI::Window* source = nullptr;
        std::wstring text;
    };
    struct STRU_IMAGE_REQUEST {
        uint32_t kind = 0;
        int32_t owner = 0;
        const wchar_t* file = nullptr;
        CEGUI::Window* source = nullptr;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    // The container of a pet's items.
    static constexpr int32_t kPetContainer = 220;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ClampToScreen() override {}

    void PickupItem(const STRU_ITEM_REQUEST& request, int32_t container);
    void PickupImage(const STRU_IMAGE_REQUEST& request);
    void ClearPickup();
    void CancelPickup();
    CEGUI::CPickupCtrl* GetSlot() const { return m_pSlot; }

private:
    void SetPicture(const std::wstring& file, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void ShowAtCursor(int32_t left, int32_t top, int32_t right, int32_t bottom);
    CEGUI::CPickupCtrl* m_pSlot = nullptr;
};

}  // namespace KZ
