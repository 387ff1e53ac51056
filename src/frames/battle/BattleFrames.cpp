#include "frames/battle/BattleFrames.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "quenby/BattleCommands.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace battle_ui {

CWndMgr* Wnd() {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    return mgr ? mgr->GetWndMgr() : nullptr;
}

IBattleMgr* Battle() {
    IGameCore* core = GetGlobalGameCore();
    return core ? core->GetBattleMgr() : nullptr;
}

IHero* Hero() {
    IGameCore* core = GetGlobalGameCore();
    return core ? core->GetHero() : nullptr;
}

void Close(const wchar_t* name) {
    if (CWndMgr* wnd = Wnd())
        wnd->HideFrameByName(name);
}

void Show(const wchar_t* name) {
    if (CWndMgr* wnd = Wnd())
        wnd->ShowFrame(name, true, true);
}

bool IsOpen(const wchar_t* name) {
    CWndMgr* wnd = Wnd();
    return wnd && wnd->HasFrame(name) && wnd->IsFrameVisible(name, false);
}

bool PetCanAct(IBattleMgr* battle) {
    return battle && battle->GetPetId() != -1 && !GetBattleCommands()->IsUnableToAct(0);
}

bool InGeneralForm(IHero* hero) { return hero && (hero->GetStateFlags() & 0x1E0) == 0x160; }

bool IsSpectator(IBattleMgr* battle) {
    const uint16_t* flags = battle ? GetBattleCommands()->GetBattleFlags() : nullptr;
    return flags && (*flags & 0x3C) == 0x14;
}

bool IsLeftButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}

CEGUI::MouseEventArgs LeftClick(CEGUI::Window* window) {
    CEGUI::MouseEventArgs args(window);
    args.button = CEGUI::LeftButton;
    args.clickCount = 1;
    args.sysKeys = 0;
    args.wheelChange = 0.f;
    return args;
}

bool IsUsable(const CEGUI::Window* window) { return window && window->isVisible() && !window->isDisabled(); }

void MousePos(const CEGUI::EventArgs& args, float* x, float* y) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    *x = mouse ? mouse->position.d_x : 0.f;
    *y = mouse ? mouse->position.d_y : 0.f;
}

uint64_t EventWindowId(const CEGUI::EventArgs& args) {
    const auto* win = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return win && win->window ? win->window->getID() : ~uint64_t{0};
}

IBag* MainBag() {
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(2) : nullptr;
}

int32_t FindItemType(IBag* bag, uint32_t typeId) {
    if (!bag)
        return -1;
    const int32_t count = bag->GetCount();
    for (int32_t i = 0; i < count; ++i)
        if (IItem* item = bag->GetItem(i, 0); item && item->GetTypeId() == typeId)
            return i;
    return -1;
}

}  // namespace battle_ui
}  // namespace KZ
