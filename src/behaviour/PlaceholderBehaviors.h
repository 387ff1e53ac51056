#pragma once
// The game-state behaviours, one object per class built on first use, and the classes of the states
// whose own behaviour is not written yet: each is the base behaviour with its state type.
#include <cstdint>

#include "behaviour/GuiStateBehavior.h"

template <typename T>
class CSingletonObj {
public:
    static T* GetInstance() {
        static T instance;
        return &instance;
    }
};

#if __has_include("behaviour/GuiBattleBehavior.h")
#include "behaviour/GuiBattleBehavior.h"
#else
class CGuiBattleBehavior : public CGuiStateBehavior {
public:
    CGuiBattleBehavior() : CGuiStateBehavior(1) {}
};
#endif

#include "behaviour/GuiHomeEditBehavior.h"

#if __has_include("behaviour/GuiLogonBehavior.h")
#include "behaviour/GuiLogonBehavior.h"
#define OMBREL_HAS_LOGON_BEHAVIOR 1
#else
class CGuiLogonBehavior : public CGuiStateBehavior {
public:
    CGuiLogonBehavior() : CGuiStateBehavior(7) {}
};
#endif

#include "behaviour/GuiTradeWorkBehaviors.h"
#include "behaviour/GuiBazaarCollectionBehaviors.h"
#include "behaviour/GuiHomeInstanceBehavior.h"

// The behaviour singleton of a state type; null for 10 and types above 11.
CGuiStateBehavior* GetStateBehaviorSingleton(uint32_t stateType);
