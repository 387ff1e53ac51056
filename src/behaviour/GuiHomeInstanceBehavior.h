#pragma once
// Inside an estate instance: most everyday functions are off, estate elements open their menus on
// a click, and the view scrolls like the estate editor's.
#include <cstdint>

#include "behaviour/GuiStateBehavior.h"

class CGuiHomeInstanceBehavior : public CGuiStateBehavior {
public:
    CGuiHomeInstanceBehavior() : CGuiStateBehavior(9) {}
    void Update(CGuiMgr* mgr, uint32_t elapsedMs) override;
    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnObjectEvent7(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t value) override;
    void OnEnter(CGuiMgr* mgr) override;
    void OnLeave(CGuiMgr* mgr) override;
    bool OnMouseButtonDown(const CEGUI::EventArgs& args) override;
    bool OnKeyDown(const CEGUI::EventArgs& args) override;
};

// Moves the view of the current map by one step in the estate's scroll direction, when the
// moved view stays in the map's scroll rectangle.
void ScrollEstateView(int32_t step);
