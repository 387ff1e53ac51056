#pragma once
// The earlier edition's steal state (taking crops from another player's estate or ranch): a reduced
// set of windows, the estate, ranch, guild, trade, bag and team buttons taken away, clicks only on
// players, ranch NPCs and estate elements, and the texts of the steal results.
#include <cstdint>

#include "behaviour/GuiStateBehavior.h"

class CGuiStealBehavior : public CGuiStateBehavior {
public:
    static constexpr uint32_t kStateType = 10;
    // The cursor of a steal: a click on an estate element walks to it.
    static constexpr int32_t kStealCursor = 25;

    CGuiStealBehavior() : CGuiStateBehavior(kStateType) {}

    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnObjectEvent5(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t playerId) override;
    void OnObjectEvent7(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t objectId) override;
    void OnEnter(CGuiMgr* mgr) override;
    void OnLeave(CGuiMgr* mgr) override;
    bool OnMouseButtonDown(const CEGUI::EventArgs& args) override;

    // Walks the hero beside the estate element under the steal cursor; false: not walked.
    virtual bool TryWalkToElement(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t elementId);
    // Walks the hero to the screen point.
    virtual void WalkToPoint(int32_t x, int32_t y);
};
