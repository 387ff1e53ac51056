#pragma once
// The game-state behaviours, one object per class built on first use, and the classes of the states
// whose own behaviour is not written yet: each is the base behaviour with its state type.
#include <cstdint>

#include "behaviour/GuiStateBehavior.h"

template <typename T>
class CSingletonObj {
public:
    // Never destroyed: a manager released at exit still reaches the behaviours it used.
    static T* GetInstance() {
        static T* instance = new T;
        return instance;
    }
};

#include "behaviour/GuiBattleBehavior.h"

#include "behaviour/GuiHomeEditBehavior.h"

#include "behaviour/GuiLogonBehavior.h"

#include "behaviour/GuiTradeWorkBehaviors.h"
#include "behaviour/GuiBazaarCollectionBehaviors.h"
#include "behaviour/GuiHomeInstanceBehavior.h"

// The behaviour singleton of a state type; null for types above 11, and for 10 in the current edition.
CGuiStateBehavior* GetStateBehaviorSingleton(uint32_t stateType);
