#pragma once
// "TempPreviewFrame": asks before an estate item of the bag is used: a pack card, a container or a
// home design template. One sentence, use, preview (not for a pack card) and cancel; a design is
// placed with the direction pad, a card is applied when the game logic confirms the estate.
#include <cstdint>

#include "wnd/BaseDlg.h"

class CFormatText;
namespace CEGUI {
class Window;
}

class CTemplateUsingHintFrame : public CBaseDlg {
public:
    static constexpr uint8_t kPackCard = 0, kContainer = 1, kDesign = 3;
    static constexpr uint16_t kNoDesign = 0xFFFF;
    static constexpr int32_t kNoMap = -1, kNoTarget = 0x0FFFFFFF;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ClampToScreen() override;

    void SetTarget(uint8_t design, int32_t targetMapId, int32_t targetId);
    // Kind, the sentence is appended to the rich text (may be null), the mouse point in pixels.
    void SetContent(uint8_t kind, CFormatText* text, float x, float y);
    // The bag's names for the two: the item's bag slot with the two map values of its record, and
    // the kind with the mouse point.
    void SetItem(int32_t bagSlot, uint32_t mapValue1, uint32_t mapValue2) {
        SetTarget(static_cast<uint8_t>(bagSlot), static_cast<int32_t>(mapValue1), static_cast<int32_t>(mapValue2));
    }
    void SetMode(int32_t mode, float x, float y) { SetContent(static_cast<uint8_t>(mode), nullptr, x, y); }

    uint8_t GetKind() const { return m_byKind; }
    uint16_t GetDesign() const { return m_wDesign; }
    int32_t GetTargetMapId() const { return m_nTargetMapId; }
    int32_t GetTargetId() const { return m_nTargetId; }

private:
    bool OnOkClick(const CEGUI::EventArgs& args);
    bool OnPreviewClick(const CEGUI::EventArgs& args);
    bool OnCancelClick(const CEGUI::EventArgs& args);
    bool HasTarget() const { return !(m_nTargetMapId == kNoMap && m_nTargetId == kNoTarget); }
    void ClearTarget();
    void CloseSelf();
    void StartPicking(int32_t pickMode, uint8_t toolMode);
    void HandToFurnitureList();

    CEGUI::Window* m_pText = nullptr;
    CEGUI::Window* m_pOk = nullptr;
    CEGUI::Window* m_pPreview = nullptr;
    CEGUI::Window* m_pCancel = nullptr;
    uint8_t m_byKind = 0;
    uint16_t m_wDesign = kNoDesign;
    int32_t m_nTargetMapId = kNoMap;
    int32_t m_nTargetId = kNoTarget;
};

namespace KZ {
using ::CTemplateUsingHintFrame;
}
