#pragma once
// The estate editor: the hero's own or guild estate with the estate tools open. The player drags
// rectangles over the ground to choose where to build or which elements to collect from or work
// on; a right click cancels the element being placed or opens an element's menu. The head and
// bars hide while editing and come back on leaving; the view scrolls by the estate's direction.
#include <cstdint>
#include <vector>

#include "behaviour/GuiStateBehavior.h"

class IHomeElement;

class CGuiHomeEditBehavior : public CGuiStateBehavior {
public:
    static constexpr uint32_t kDefaultAreaColour = 0x5011FF11;

    CGuiHomeEditBehavior() : CGuiStateBehavior(2) {}
    void RenderScene(CGuiMgr* mgr) override;
    void Update(CGuiMgr* mgr, uint32_t elapsedMs) override;
    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnEnter(CGuiMgr* mgr) override;
    void OnLeave(CGuiMgr* mgr) override;
    bool OnMouseMove(const CEGUI::EventArgs& args) override;
    bool OnMouseButtonDown(const CEGUI::EventArgs& args) override;
    bool OnMouseButtonUp(const CEGUI::EventArgs& args) override;
    bool OnMouseDoubleClick(const CEGUI::EventArgs&) override { return true; }
    bool OnKeyDown(const CEGUI::EventArgs& args) override;

    void FinishAreaDrag();
    // A click on an estate element: walks the hero to it or opens its window; false when the
    // click is not taken (the caller walks the hero to the point).
    bool OnElementClicked(CGuiMgr* mgr, int32_t x, int32_t y, int32_t elementId);
    void CollectAt(int32_t x, int32_t y);
    void ScrollView();
    void ClearArea() { m_nStartX = m_nStartY = m_nEndX = m_nEndY = 0; }
    // Keeps the pointer 2 pixels inside the game window while an edit mode is active.
    static void KeepMouseInWindow(int32_t x, int32_t y);

    int32_t StartX() const { return m_nStartX; }
    int32_t StartY() const { return m_nStartY; }
    int32_t EndX() const { return m_nEndX; }
    int32_t EndY() const { return m_nEndY; }
    uint32_t AreaColour() const { return m_dwAreaColour; }
    // What the last finished drag asked the worker choice: 2 collect, 3 work, 1 build; and the
    // elements it chose.
    int32_t LastBatchMode() const { return m_nLastBatchMode; }
    const std::vector<int32_t>& LastBatch() const { return m_lastBatch; }

private:
    // Kind-19 elements are built along a row (orientation 0) or a column (6) only.
    void ClampToOrientation(IHomeElement* placed);
    void ShowBuildHint(int32_t x, int32_t y);

    int32_t m_nStartX = 0, m_nStartY = 0, m_nEndX = 0, m_nEndY = 0;
    uint32_t m_dwAreaColour = kDefaultAreaColour;
    bool m_bChatPopped = false;
    uint8_t m_byRestore = 0;
    int32_t m_nLastBatchMode = 0;
    std::vector<int32_t> m_lastBatch;
};
