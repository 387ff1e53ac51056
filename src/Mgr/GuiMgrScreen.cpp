// The map view and the map corner bar follow the screen and the hero.
#include <cwchar>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wnd/GuiText.h"

// Sets the current map view's size to the stored screen width and height. With replace, it reads
// the view's position after resizing and passes the same values back to SetPosition. It returns
// without doing anything when the map manager, the current map or its view is missing.
void CGuiMgr::FitMapViewToScreen(bool replace) {
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    if (!view)
        return;
    view->SetViewSize(static_cast<int32_t>(m_dwScreenWidth), static_cast<int32_t>(m_dwScreenHeight));
    if (replace) {
        int32_t x = 0, y = 0;
        view->GetPosition(&x, &y);
        view->SetPosition(x, y);
    }
}

void CGuiMgr::ShowMapAddress() {
    IMapMgr* maps = GetGlobalMapMgr();
    if (!maps)
        return;
    IMap* map = maps->GetCurMap();
    IHero* hero = GetGlobalGameCore()->GetHero();
    // Without a hero, the world point stays 0,0. Without a view, the cell stays 0,0. In either
    // case the bar reads "X:0  Y:0".
    int32_t x = 0, y = 0, cellX = 0, cellY = 0;
    if (hero)
        hero->GetPosition(&x, &y);
    if (IMapView* view = map ? map->GetView() : nullptr)
        view->WorldToCell(x, y, &cellX, &cellY);
    // Both texts are cut to 40 characters.
    const std::wstring name = std::wstring(map && map->GetMapName() ? map->GetMapName() : L"").substr(0, 40);
    // 41 slots hold the 40 characters allowed for the cell text plus the terminating null.
    wchar_t cell[41] = {};
    std::swprintf(cell, 41, L"X:%d  Y:%d", cellX, cellY);
    if (CEGUI::Window* address = LookupGuiWindow("FuncbarFrame0/Address"))
        address->setText(ToGuiString(name));
    if (CEGUI::Window* addressId = LookupGuiWindow("FuncbarFrame0/AddressID"))
        addressId->setText(ToGuiString(cell));
}
