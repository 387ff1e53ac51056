#pragma once
// "TipsBlebFrame": the new-player guide's speech bubble. It places itself beside the guided
// window's spot on the side of the screen with more room, shows the one corner pointer facing the
// spot and follows the window every frame.
#include <cstdint>
#include <string>

#include <CEGUI/UDim.h>

#include "wnd/BaseDlg.h"

struct STRU_ITEM_ICON;

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

class CTipsBlebFrame : public CBaseDlg {
public:
    ~CTipsBlebFrame() override;
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void UpdateScenePosition(uint32_t elapsedMs) override;
    void ClampToScreen() override {}

    void SetText(const std::wstring& text);
    // -1 hides the item slot and its background; otherwise shows the item's picture. The game logic
    // has no item template table here: the caller hands the icon it found (null: slot unchanged).
    void SetItem(int32_t itemTypeId, const STRU_ITEM_ICON* icon = nullptr);
    void AttachTo(CEGUI::Window* target, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The guide's overlay window and the guided frame, forgotten when the bubble is closed.
    void SetGuide(CEGUI::Window* overlay, CBaseDlg* guided) {
        m_pOverlay = overlay;
        m_pGuided = guided;
    }

    // The name of the corner pointer shown by the last placement (empty before one).
    std::string GetPointer() const;
    int32_t GetItemTypeId() const { return m_nItemTypeId; }
    CEGUI::Window* GetTarget() const { return m_pTarget; }

private:
    void Place();
    bool OnTargetDestroyed(const CEGUI::EventArgs& args);
    void ApplyRect();

    CEGUI::CRichEdit* m_pContent = nullptr;
    CEGUI::Window* m_pCorners[4] = {nullptr, nullptr, nullptr, nullptr};
    CEGUI::Window* m_pSlot = nullptr;
    CEGUI::Window* m_pSlotBack = nullptr;
    float m_x = 0, m_y = 0, m_w = 230, m_h = 60;
    CEGUI::Window* m_pTarget = nullptr;
    CEGUI::Event::Connection m_targetGone;
    int32_t m_offsets[4] = {0, 0, 0, 0};
    CEGUI::Window* m_pOverlay = nullptr;
    CBaseDlg* m_pGuided = nullptr;
    int32_t m_nItemTypeId = -1;
};

}  // namespace KZ
