#pragma once
// What the arena windows share: the hero's arena record, professions, the general pictures and
// their selection particle, the function bar's team and stall buttons, and getting the hero ready
// for an arena battle.
#include <cstdint>
#include <string>

#include <CEGUI/InputEvent.h>

class IGameCore;
class IGameDataMgr;
class IHero;
class IRequestSender;
class CBaseDlg;
struct STRU_HERO_LOOK_INFO;
struct STRU_SKILL_SHOW_INFO;
namespace CEGUI {
class Window;
}

namespace KZ {
namespace arena_ui {

constexpr uint32_t kResultOk = 0x80000000u;
constexpr uint8_t kNone = 255;
constexpr int kGeneralSlots = 18;

IHero* Hero();
IRequestSender* Sender();
IGameDataMgr* GameData();
const STRU_HERO_LOOK_INFO* HeroRecord();
// The hero's profession byte (255 without one) and whether it counts (neither 0 nor 255).
uint8_t HeroProfession();
bool HeroHasProfession();
// A profession's name, empty when it has none.
std::wstring ProfessionText(uint8_t profession);
int32_t GameState();
// The hero is in a team (the team status is not 0).
bool HeroInTeam();
// The unlock bit of the general at a list index.
bool IsGeneralUnlocked(uint32_t unlockedBits, size_t index);

bool IsLeftButton(const CEGUI::EventArgs& args);
int MouseButton(const CEGUI::EventArgs& args);  // -1: not a mouse event
CEGUI::MouseEventArgs LeftClick(CEGUI::Window* window);
CEGUI::Window* EventWindow(const CEGUI::EventArgs& args);
void MousePos(const CEGUI::EventArgs& args, float* x, float* y);
void SetText(CEGUI::Window* window, const std::wstring& text);
void SetEnabled(CEGUI::Window* window, bool enabled);
void SetVisible(CEGUI::Window* window, bool visible);

// A press handler: every press counts, however quick the one before.
void BindPress(CEGUI::Window* window);
// The close-by-name path of the window manager; shows modeless or modal.
void CloseFrame(const wchar_t* name);
void ShowModeless(const wchar_t* name);
void ShowModal(const wchar_t* name);
bool IsOpen(const wchar_t* name);
// The frame of a name, created when asked; null when there is none.
CBaseDlg* Frame(const wchar_t* name, bool create = true);
// An open "AutoBattleFrame" closes as if its close button were left-clicked.
void CloseAutoBattle();

// A general's picture (its image file, 48 x 48 scaled), and an empty picture.
void ShowGeneralPicture(const STRU_SKILL_SHOW_INFO* general, CEGUI::Window* window, float scale);
void ClearPicture(CEGUI::Window* window);
// A head picture of the table by id (leading backslash skipped); false when the table has none,
// and then the window is left as it was.
bool ShowHeadPictureIfKnown(uint32_t pictureId, CEGUI::Window* window, float scale);
// The selection particle on a window, centred and sized to it, and taking it off.
void StartSelectParticle(CEGUI::Window* window);
void StopParticle(CEGUI::Window* window);

// The function bar's team and stall buttons, when the bar exists.
void EnableFuncBarButtons(bool enabled);
// "TeamFrame" and "TeamListFrame" close when they are created and visible.
void CloseTeamWindows();
// The NPC service windows close before an arena battle.
void CloseServiceWindows();
// The hero stops what he is doing and leaves his team.
void PrepareHero();

}  // namespace arena_ui
}  // namespace KZ
