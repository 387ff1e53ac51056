/*
 * Shared helpers for the arena windows: lookups of the hero, request sender and game data through
 * the global game core, null-tolerant wrappers for CEGUI windows and events, and named-frame
 * operations through the window manager. Several close paths fake a left click and pass it to a
 * frame's own close or quit handler, so that frame's usual cleanup runs. PrepareHero,
 * CloseServiceWindows and CloseTeamWindows get the hero ready for an arena battle; each does
 * nothing when its frames or the hero are absent.
 */
#include "frames/arena/ArenaCommon.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/battle/BattleFrames.h"
#include "frames/common/PlaceholderFrames.h"
#include "frames/npc/NpcTalkFrame.h"
#include "frames/team/TeamCommon.h"
#include "frames/team/TeamFrame.h"
#include "moltra/Engine.h"
#include "quenby/GameCore.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace arena_ui {
namespace {
// The window manager and the hero come through the battle windows' helpers: one path for both.
using battle_ui::Wnd;
IGameCore* Core() { return GetGlobalGameCore(); }
}  // namespace

IHero* Hero() { return battle_ui::Hero(); }
IRequestSender* Sender() { return Core() ? Core()->GetRequestSender() : nullptr; }
IGameDataMgr* GameData() { return Core() ? Core()->GetGameDataMgr() : nullptr; }

const STRU_HERO_LOOK_INFO* HeroRecord() {
    IHero* hero = Hero();
    return hero ? hero->GetLookInfo() : nullptr;
}

uint8_t HeroProfession() {
    IHero* hero = Hero();
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    const uint8_t* profession = skills ? skills->GetSchool() : nullptr;
    // Each link in hero, skill manager, school may be missing; any gap gives kNone rather than 0,
    // so HeroHasProfession treats it as no profession.
    return profession ? *profession : kNone;
}

bool HeroHasProfession() {
    const uint8_t profession = HeroProfession();
    return profession != 0 && profession != kNone;
}

std::wstring ProfessionText(uint8_t profession) {
    const wchar_t* name = ProfessionName(profession);
    return name ? name : L"";
}

int32_t GameState() { return GameStateOf(Core()); }
bool HeroInTeam() { return TeamStatus(Core()) != 0; }

// The index < 32 test keeps the shift inside the 32-bit mask. Example: bits 0x24 have index 2 and
// index 5 unlocked, index 3 locked, and index 40 always locked.
bool IsGeneralUnlocked(uint32_t unlockedBits, size_t index) { return index < 32 && (unlockedBits >> index) & 1u; }

bool IsLeftButton(const CEGUI::EventArgs& args) { return MouseButton(args) == CEGUI::LeftButton; }

int MouseButton(const CEGUI::EventArgs& args) {
    // Any event that is not a mouse event gives -1, which matches no CEGUI button, so IsLeftButton
    // is false for it.
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse ? static_cast<int>(mouse->button) : -1;
}

// A made-up single left click for calling a frame's handler directly. Every field is set, so
// handlers that read the button or click count see a plain click.
CEGUI::MouseEventArgs LeftClick(CEGUI::Window* window) {
    CEGUI::MouseEventArgs args(window);
    args.button = CEGUI::LeftButton;
    args.clickCount = 1;
    args.sysKeys = 0;
    args.wheelChange = 0.f;
    return args;
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return window ? window->window : nullptr;
}

void MousePos(const CEGUI::EventArgs& args, float* x, float* y) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    *x = mouse ? mouse->position.d_x : 0.f;
    *y = mouse ? mouse->position.d_y : 0.f;
}

void SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

void SetEnabled(CEGUI::Window* window, bool enabled) {
    if (window)
        window->setEnabled(enabled);
}

void SetVisible(CEGUI::Window* window, bool visible) {
    if (window)
        window->setVisible(visible);
}

// With multi-click events off, CEGUI sends a quick second press as another button-down instead of
// a double-click, so press handlers see every press.
void BindPress(CEGUI::Window* window) {
    if (window)
        window->setWantsMultiClickEvents(false);
}

void CloseFrame(const wchar_t* name) { battle_ui::Close(name); }

void ShowModeless(const wchar_t* name) { battle_ui::Show(name); }

void ShowModal(const wchar_t* name) {
    if (CWndMgr* wnd = Wnd())
        wnd->ShowFrame(name, true, false);
}

bool IsOpen(const wchar_t* name) { return battle_ui::IsOpen(name); }

// Without create, a frame the manager does not already hold gives null, so the caller never builds
// a window just to query it.
CBaseDlg* Frame(const wchar_t* name, bool create) {
    CWndMgr* wnd = Wnd();
    if (!wnd || (!create && !wnd->HasFrame(name)))
        return nullptr;
    return wnd->GetDlg(name, create);
}

void CloseAutoBattle() {
    if (IsOpen(L"AutoBattleFrame"))
        if (CBaseDlg* autoBattle = Frame(L"AutoBattleFrame", false)) {
            CEGUI::MouseEventArgs click = LeftClick(autoBattle->GetRootWindow());
            autoBattle->OnClose(click);
        }
}

void ShowGeneralPicture(const STRU_SKILL_SHOW_INFO* general, CEGUI::Window* window, float scale) {
    if (!window)
        return;
    // A missing general, an empty image name or a failed load all leave an empty picture rather
    // than the previous general's.
    if (!general || general->image.empty() || !SetImageFromFile(general->image, 0, 0, 48, 48, window, true, scale, scale))
        ClearPicture(window);
}

void ClearPicture(CEGUI::Window* window) {
    if (window)
        SetStaticImage(L"", window);
}

bool ShowHeadPictureIfKnown(uint32_t pictureId, CEGUI::Window* window, float scale) {
    IGameDataMgr* data = GameData();
    // A missing data manager or window gives false before any lookup, like a picture id the table
    // does not know.
    const STRU_HEAD_PICTURE* picture = data && window ? data->GetHeadPicture(static_cast<int32_t>(pictureId)) : nullptr;
    if (!picture)
        return false;
    std::wstring file = picture->file;
    // Only one leading backslash is dropped, so the path loads relative to the game's files.
    if (!file.empty() && file[0] == L'\\')
        file.erase(0, 1);
    if (file.empty() || !SetImageFromFile(file, 0, 0, picture->areaRight, picture->areaBottom, window, true, scale, scale))
        ClearPicture(window);
    return true;
}

void StartSelectParticle(CEGUI::Window* window) {
    if (!window)
        return;
    const CEGUI::Sizef size = window->getPixelSize();
    // The particle is placed at the window's centre, then its area is changed to the window's full
    // pixel size.
    CEGUI::CWindowExt::SetParticle(window, GetRenderer(), "data/particle/scene/ty_jm05.pscript",
                                   static_cast<int16_t>(size.d_width / 2), static_cast<int16_t>(size.d_height / 2));
    CEGUI::CWindowExt::ChangeParticle(window, GetRenderer(), static_cast<int16_t>(size.d_width),
                                      static_cast<int16_t>(size.d_height));
}

void StopParticle(CEGUI::Window* window) {
    if (window)
        CEGUI::CWindowExt::DelParticle(window);
}

void EnableFuncBarButtons(bool enabled) {
    CBaseDlg* bar = Frame(L"FuncBar2Frame", false);
    if (!bar)
        return;
    SetEnabled(bar->GetChildWindow("FuncBar2Frame/TeamButton"), enabled);
    SetEnabled(bar->GetChildWindow("FuncBar2Frame/FunctionBtn5"), enabled);
}

void CloseTeamWindows() {
    for (const wchar_t* name : {L"TeamFrame", L"TeamListFrame"})
        if (IsOpen(name))
            CloseFrame(name);
}

void CloseServiceWindows() {
    // The NPC talk is ended through its own EndTalk instead of being closed by name.
    if (IsOpen(L"NpcTalkFrame"))
        if (auto* talk = dynamic_cast<CNpcTalkFrame*>(Frame(L"NpcTalkFrame", false)))
            talk->EndTalk(true);
    for (const wchar_t* name : {L"ShopFrame", L"DyeFrame", L"SelLifeProFrame", L"BattleSkillStudyFrame",
                                L"GuildHeaderFrame", L"ApprenticeFrame"}) {
        // Frame(name, true) may create a window object that was absent; only ones already created
        // and shown get the faked close click.
        CBaseDlg* frame = Frame(name, true);
        if (frame && frame->IsCreated() && frame->IsShown()) {
            CEGUI::MouseEventArgs click = LeftClick(frame->GetRootWindow());
            frame->OnClose(click);
        }
    }
}

void PrepareHero() {
    IHero* hero = Hero();
    // The current action stops first whether or not the hero is in a team; leaving the team goes
    // through the team frame's quit handler as if the player clicked it.
    if (hero && hero->HasCurrentAction())
        hero->StopCurrentAction();
    if (!HeroInTeam())
        return;
    if (auto* team = dynamic_cast<CTeamFrame*>(Frame(L"TeamFrame", true))) {
        CEGUI::MouseEventArgs click = LeftClick(team->GetRootWindow());
        team->OnQuitTeamClick(click);
    }
}

}  // namespace arena_ui
}  // namespace KZ
