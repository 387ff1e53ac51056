#pragma once
// What the battle command windows share: closing and showing frames by name, the battle manager
// and the hero, the hand-over test, and the synthetic left click the hot keys and refreshes use.
#include <cstdint>
#include <string>

#include <CEGUI/InputEvent.h>

class CWndMgr;
class IBattleMgr;
class IHero;
class ISkillMgr;
class IBag;
class IItem;
class IGameDataMgr;
class IMessagePublisher;
namespace CEGUI {
class Window;
}

namespace KZ {
namespace battle_ui {

// Battle messages the command windows send or take.
constexpr uint32_t kMsgCommandBegin1 = 0x200449, kMsgCommandBegin2 = 0x20044A, kMsgCommandBegin3 = 0x20044B,
                   kMsgCommandBegin4 = 0x20044C, kMsgCommandBegin5 = 0x20044D, kMsgGeneralSkill = 0x20081E;

CWndMgr* Wnd();
IBattleMgr* Battle();
IHero* Hero();
// The hero's skill manager, null without hero or manager.
ISkillMgr* Skills();
// The close-by-name path of the window manager, and a modeless show.
void Close(const wchar_t* name);
void Show(const wchar_t* name);
// The frame exists, is created and its root window is visible.
bool IsOpen(const wchar_t* name);
// A pet can take the turn after the hero: one fights and it is not unable to act.
bool PetCanAct(IBattleMgr* battle);
// The hero fights in a general's form.
bool InGeneralForm(IHero* hero);
// The hero only watches the battle.
bool IsSpectator(IBattleMgr* battle);
bool IsLeftButton(const CEGUI::EventArgs& args);
CEGUI::MouseEventArgs LeftClick(CEGUI::Window* window);
// The window exists, is visible and is not disabled.
bool IsUsable(const CEGUI::Window* window);
// The window's mouse position of a mouse event (0, 0 otherwise).
void MousePos(const CEGUI::EventArgs& args, float* x, float* y);
// The id of the toolkit window the event came from.
uint64_t EventWindowId(const CEGUI::EventArgs& args);
// The main bag (bag 2) and the first position of an item type in a bag (-1: none).
IBag* MainBag();
int32_t FindItemType(IBag* bag, uint32_t typeId);
// A window's text (nothing without the window).
void SetText(CEGUI::Window* window, const std::wstring& text);
// A bar's portrait from the head-picture table: the record's file less one leading backslash, its
// extent, scaled; a missing record or one without a file clears the portrait.
void ShowHeadPicture(IGameDataMgr* data, uint32_t pictureId, CEGUI::Window* portrait, float scale);
// A command whose target the battle state picks: the bar's command windows are closed by the caller,
// then the owner flag is set and the message names the command kind for the target selection.
void StartTargetCommand(IMessagePublisher* publisher, int32_t owner, uint32_t msg, uint32_t kind);

}  // namespace battle_ui
}  // namespace KZ
