#pragma once
// The market stall state and the gathering state: the stall window with the bar's conflicting
// buttons disabled, and the gathering bar placed over the hero while he gathers.
#include <cstdint>

#include "behaviour/GuiStateBehavior.h"

class CGuiBazaarBehavior : public CGuiStateBehavior {
public:
    CGuiBazaarBehavior() : CGuiStateBehavior(8) {}
    // Only the gift notice: item gains make no chat lines at the stall.
    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnEnter(CGuiMgr* mgr) override;
    void OnLeave(CGuiMgr* mgr) override;
};

class CGuiCollectionBehavior : public CGuiStateBehavior {
public:
    CGuiCollectionBehavior() : CGuiStateBehavior(4) {}
    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnEnter(CGuiMgr* mgr) override;
    void OnLeave(CGuiMgr* mgr) override;
    void SetSubState(uint32_t subState) override;
    void OnCollectResult(MsgValue code, MsgValue record);
};
