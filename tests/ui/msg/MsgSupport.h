#pragma once
// Shared bits of the manager message tests: a behaviour that records what reaches it, and a fresh
// world for the manager's game-logic queries.
#include <cstdint>
#include <cwchar>
#include <vector>

#include "Mgr/GuiHintMsgMgr.h"
#include "Testbed.h"
#include "behaviour/GuiStateBehavior.h"
#include "quenby/MenuLogic.h"
#include "quenby/MgrLogic.h"

struct CRecordingBehavior : CGuiStateBehavior {
    struct Msg {
        uint32_t id;
        uintptr_t w;
        uintptr_t l;
    };
    explicit CRecordingBehavior(uint32_t type = 0) : CGuiStateBehavior(type) {}
    void OnGameMessage(uint32_t id, MsgValue w, MsgValue l) override { got.push_back({id, w, l}); }
    void OnEnter(CGuiMgr*) override { ++entered; }
    void OnLeave(CGuiMgr*) override { ++left; }
    std::vector<Msg> got;
    int entered = 0;
    int left = 0;
};

inline void FreshWorld(CTestbed& tb) {
    quenby::ResetMgrWorld();
    tb.Sim().ClearRequests();
    if (CGuiHintMsgMgr* hints = tb.Mgr().GetHintMgr())
        hints->ClearShown();
}

inline uintptr_t Ptr(const void* p) { return reinterpret_cast<uintptr_t>(p); }
