#pragma once
// Three small game states: the pageant, a trade between two players, and work. Each shows and
// closes its own windows on entering and leaving and passes the item gains to the chat.
#include <cstdint>

#include "behaviour/GuiStateBehavior.h"

class CGuiPageantBehavior : public CGuiStateBehavior {
public:
    CGuiPageantBehavior() : CGuiStateBehavior(11) {}
    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnEnter(CGuiMgr* mgr) override;
    // The scene is only watched: no walking and no clicks on objects.
    bool OnMouseButtonDown(const CEGUI::EventArgs&) override { return true; }
};

class CGuiTradeBehavior : public CGuiStateBehavior {
public:
    CGuiTradeBehavior() : CGuiStateBehavior(5) {}
    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnEnter(CGuiMgr* mgr) override;
    void OnLeave(CGuiMgr* mgr) override;
};

class CGuiWorkBehavior : public CGuiStateBehavior {
public:
    CGuiWorkBehavior() : CGuiStateBehavior(6) {}
    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnEnter(CGuiMgr* mgr) override;
};
