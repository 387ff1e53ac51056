/*
 * Registers the shop window under "ShopFrame" in the frame registry.
 */
#include "frames/trade/TradeFrames.h"

#include "frames/trade/ShopFrame.h"
#include "wnd/FrameRegistry.h"

void RegisterTradeFrames(CFrameRegistry& registry) {
    registry.Register(L"ShopFrame", &MakeFrame<KZ::CShopFrame>);
}
