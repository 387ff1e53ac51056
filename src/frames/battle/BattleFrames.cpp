/*
 * Helpers the battle windows share. They reach the window manager, battle manager, hero and bags
 * through global instances, each lookup returning null when a link in the chain is missing. They
 * also show and close frames by name, test and build mouse events, and set texts and portraits.
 * StartTargetCommand writes HeroCommandFlag before it publishes.
 */
#include "frames/battle/BattleFrames.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "ferrow/MessagePublisher.h"
#include "behaviour/GuiBattleBehavior.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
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

ISkillMgr* Skills() {
    IHero* hero = Hero();
    return hero ? hero->GetSkillMgr() : nullptr;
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
    // HasFrame is checked first, so a frame that was never created reads as closed.
    return wnd && wnd->HasFrame(name) && wnd->IsFrameVisible(name, false);
}

// A pet id of -1 counts as no pet.
bool PetCanAct(IBattleMgr* battle) {
    return battle && battle->GetPetId() != -1 && !battle->IsUnableToAct(0);
}

// The bits under mask 0x1E0 must equal 0x160 exactly; for example, state flags 0x1E0 mask to 0x1E0
// and fail.
bool InGeneralForm(IHero* hero) { return hero && (hero->GetStateFlags() & 0x1E0) == 0x160; }

bool IsSpectator(IBattleMgr* battle) {
    const uint16_t* flags = battle ? battle->GetBattleFlags() : nullptr;
    // The bits under mask 0x3C of the flag word must equal 0x14; a battle without a flag word
    // counts as not watching.
    return flags && (*flags & 0x3C) == 0x14;
}

bool IsLeftButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}

// One left click with no system keys and no wheel change, so IsLeftButton accepts it when a
// handler is called directly.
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
    // All ones when the event is not a window event or carries no window.
    return win && win->window ? win->window->getID() : ~uint64_t{0};
}

IBag* MainBag() {
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(2) : nullptr;
}

// A linear scan that asks GetItem(i, 0) and returns the first matching index, or -1 for a null bag
// or no match.
int32_t FindItemType(IBag* bag, uint32_t typeId) {
    if (!bag)
        return -1;
    const int32_t count = bag->GetCount();
    for (int32_t i = 0; i < count; ++i)
        if (IItem* item = bag->GetItem(i, 0); item && item->GetTypeId() == typeId)
            return i;
    return -1;
}

void SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

void ShowHeadPicture(IGameDataMgr* data, uint32_t pictureId, CEGUI::Window* portrait, float scale) {
    if (!data || !portrait)
        return;
    const STRU_HEAD_PICTURE* picture = data->GetHeadPicture(static_cast<int32_t>(pictureId));
    std::wstring file = picture ? picture->file : std::wstring();
    // Only one leading backslash is dropped; a file that was just a backslash becomes empty and
    // clears the portrait.
    if (!file.empty() && file[0] == L'\\')
        file.erase(0, 1);
    // A non-empty file implies a record was found, so picture can be read here; the image spans
    // from 0,0 to the record's right and bottom.
    if (file.empty())
        SetStaticImage(L"", portrait);
    else
        SetImageFromFile(file, 0, 0, picture->areaRight, picture->areaBottom, portrait, true, scale, scale);
}

void StartTargetCommand(IMessagePublisher* publisher, int32_t owner, uint32_t msg, uint32_t kind) {
    // The owner value is written before the message goes out, so receivers already see it set.
    HeroCommandFlag() = owner;
    if (publisher)
        publisher->Send(msg, kind, 0, 0, 0);
}

}  // namespace battle_ui
}  // namespace KZ
