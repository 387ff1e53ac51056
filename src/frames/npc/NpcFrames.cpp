/*
 * Registers the NPC service windows with the frame registry, each under the frame name the window
 * manager uses to create it.
 */
#include "frames/npc/NpcFrames.h"

#include "frames/npc/ActivityFrame.h"
#include "frames/npc/AnswerFrame.h"
#include "frames/npc/CarryFrame.h"
#include "frames/npc/DishGameFrame.h"
#include "frames/npc/DyeFrame.h"
#include "frames/npc/ExchangeItemFrame.h"
#include "frames/npc/NewPrizeFrame.h"
#include "frames/npc/NpcAwardFrame.h"
#include "wnd/FrameRegistry.h"

void RegisterNpcFrames(CFrameRegistry& registry) {
    registry.Register(L"CarryFrame", &MakeFrame<KZ::CCarryFrame>);
    // The honour shop's frame name creates the exchange item window class.
    registry.Register(L"HonorShopFrame", &MakeFrame<KZ::CExchangeItemFrame>);
    registry.Register(L"NpcAwardFrame", &MakeFrame<KZ::CNpcAwardFrame>);
    registry.Register(L"ActivityFrame", &MakeFrame<KZ::CActivityFrame>);
    registry.Register(L"AnswerFrame", &MakeFrame<KZ::CAnswerFrame>);
    registry.Register(L"DishGameFrame", &MakeFrame<KZ::CDishGameFrame>);
    registry.Register(L"NewPrizeFrame", &MakeFrame<KZ::CNewPrizeFrame>);
    registry.Register(L"DyeFrame", &MakeFrame<KZ::CDyeFrame>);
}
