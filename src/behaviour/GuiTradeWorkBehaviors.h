#pragma once
// Four small game states: the pageant, a session with an NPC, a trade between two players, and work. Each shows and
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

// A session with an NPC: his shop opens, the held item may be discarded, and at the step the
// game asks for it a click walks the hero.
class CGuiSessionBehavior : public CGuiStateBehavior {
public:
    CGuiSessionBehavior() : CGuiStateBehavior(3) {}
    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnEnter(CGuiMgr* mgr) override;
    void OnLeave(CGuiMgr* mgr) override;
    void SetSubState(uint32_t subState) override;
    bool OnMouseButtonDown(const CEGUI::EventArgs& args) override;
    void OnMsgBoxAnswer(uint32_t tag, uint32_t answer);
    void WalkHeroTo(int32_t x, int32_t y);
    // The shop the last shop message opened.
    uint16_t GetOpenedShop() const { return m_wOpenedShop; }

private:
    uint16_t m_wOpenedShop = 0;
};
