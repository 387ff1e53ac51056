/*
 * Maps a state type number to the one behaviour object for that state. Each object is created on
 * first request and then reused for every later request.
 */
#include "behaviour/PlaceholderBehaviors.h"

#include "Mgr/Edition.h"
#include "behaviour/GuiNormalBehavior.h"
#include "behaviour/GuiStealBehavior.h"

CGuiStateBehavior* GetStateBehaviorSingleton(uint32_t stateType) {
    // Types 0 to 11 map to classes; any other value returns null. The number matches the type each
    // class passes to its base constructor, for example 5 for trade.
    switch (stateType) {
    case 0: return CSingletonObj<CGuiNormalBehavior>::GetInstance();
    case 1: return CSingletonObj<CGuiBattleBehavior>::GetInstance();
    case 2: return CSingletonObj<CGuiHomeEditBehavior>::GetInstance();
    case 3: return CSingletonObj<CGuiSessionBehavior>::GetInstance();
    case 4: return CSingletonObj<CGuiCollectionBehavior>::GetInstance();
    case 5: return CSingletonObj<CGuiTradeBehavior>::GetInstance();
    case 6: return CSingletonObj<CGuiWorkBehavior>::GetInstance();
    case 7: return CSingletonObj<CGuiLogonBehavior>::GetInstance();
    case 8: return CSingletonObj<CGuiBazaarBehavior>::GetInstance();
    case 9: return CSingletonObj<CGuiHomeInstanceBehavior>::GetInstance();
    // The earlier edition steals in state 10; the current edition has no behaviour there.
    case 10: return Ombrel::IsEarlyEdition() ? CSingletonObj<CGuiStealBehavior>::GetInstance() : nullptr;
    case 11: return CSingletonObj<CGuiPageantBehavior>::GetInstance();
    default: return nullptr;
    }
}
