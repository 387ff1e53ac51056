#pragma once
// The walking state: on entering it the bars of the screen open.
#include "behaviour/GuiStateBehavior.h"

class CGuiNormalBehavior : public CGuiStateBehavior {
public:
    CGuiNormalBehavior() : CGuiStateBehavior(0) {}
    void OnEnter(CGuiMgr* mgr) override;
};
