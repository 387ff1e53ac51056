// The gallery's data for the trade windows: the NPC shop opened the way the session state opens it
// when the game logic reports the shop ready, with its goods, a worn sword and an earlier sale.
#include <string>

#include "FrameGallery.h"
#include "frames/trade/ShopFrame.h"
#include "quenby/SimShop.h"
#include "quenby/SimWorld.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool StageTradeGalleryFrame(::CWndMgr& wnd, const std::wstring& name) {
    if (name != L"ShopFrame")
        return false;
    quenby::RunShopScenario(L"shopstock", {});
    if (auto* shop = dynamic_cast<CShopFrame*>(wnd.GetDlg(L"ShopFrame", true)))
        shop->OpenShop(quenby::World().shopId);
    wnd.ShowFrame(L"ShopFrame", true, true);
    return true;
}

}  // namespace KZ
