#pragma once
// What the team windows share: the team objects, the hero's standing, the left-button test, the
// main bar's team button and the video seam.
#include <cstdint>
#include <string>

#include <CEGUI/EventArgs.h>

#include "wnd/BaseDlg.h"

class CGuiHintMsgMgr;
class CWndMgr;
class IGameCore;
class IBag;
class IGameDataMgr;
class IHero;
class IInstanceMgr;
class IPlayerMgr;
class IRequestSender;
class ITeam;
class ITeamList;
class ITeamMgr;
class ITeamMember;
struct STRU_TACTIC_RECORD;
struct STRU_TEAM_LIST_ENTRY;

namespace CEGUI {
class Window;
}

namespace KZ {

constexpr uint32_t kTeamResultOk = 0x80000000u;

// The game logic's objects the team windows use; each null when the core has none.
ITeamMgr* TeamMgrOf(IGameCore* core);
ITeam* TeamOf(IGameCore* core);
ITeamList* TeamListOf(IGameCore* core);  // the invitations and the team search's pages
IHero* HeroOf(IGameCore* core);
IGameDataMgr* GameDataOf(IGameCore* core);
IRequestSender* SenderOf(IGameCore* core);
IInstanceMgr* InstancesOf(IGameCore* core);
IBag* MainBagOf(IGameCore* core);
// A formation's record (null: none) and a player's remembered name (null: none).
const STRU_TACTIC_RECORD* TacticOf(IGameCore* core, uint8_t id);
const wchar_t* CachedNameOf(IGameCore* core, uint32_t playerId);
// Whatever the hero is busy with stops (before he joins or rejoins a team).
void StopHeroAction(IGameCore* core);
// The team's function button (the team window's and the heads'): a follower steps away, one who
// stepped away rejoins, a leader of more than one checks a summon. Returns the main-bag position of
// the summon item when the leader may summon members who stepped away, else -1.
int32_t RunTeamFunction(IGameCore* core, CGuiHintMsgMgr* hints, ITeam* team);
// The team status (0 none, 1 leader, 2 following, 3 stepped away) and the game state (1 battle).
int32_t TeamStatus(IGameCore* core);
int32_t GameStateOf(IGameCore* core);
uint32_t HeroIdOf(IGameCore* core);
bool HeroLeads(IGameCore* core, ITeam* team);
// The hero's area carries the flag: true when the action is forbidden there.
bool AreaForbids(IGameCore* core, uint32_t flag);
bool IsLeftPress(const CEGUI::EventArgs& args);
int MouseButtonOf(const CEGUI::EventArgs& args);  // -1: not a mouse event
void MousePosOf(const CEGUI::EventArgs& args, float* x, float* y);
CEGUI::Window* EventWindow(const CEGUI::EventArgs& args);
// The profession's name, null when the game logic has none.
const wchar_t* ProfessionName(uint8_t job);
// A search entry's leader name (at most 12 characters).
std::wstring LeaderNameOf(const STRU_TEAM_LIST_ENTRY& entry);
// The main bar's team button blinks (on) or stops (off), when the bar exists.
void SetTeamAlarm(CWndMgr* wnd, bool on);
// The member tip over a team member at the mouse.
void ShowMemberTip(CWndMgr* wnd, ITeamMember* member, const CEGUI::EventArgs& args);

// Team video is the video manager's ("ChannelFrame"): whether it runs, whether the hero sits in a
// video room. The video chat window's seat buttons are not built, so none is disabled.
struct CTeamVideo {
    static bool IsTeamVideoOn();
    static bool IsInVideoRoom();
    static bool IsSeatButtonDisabled(uint32_t) { return false; }
    // The OK of the leave-room question: the hero leaves his room and team video is asked for once
    // the room is left.
    static void LeaveRoomForTeamVideo();
};

// The answer object of the heads' leave-room question (message 5001).
class CSureExitRoom : public IMsgBoxCallback {
public:
    void OnResult(uint32_t answer) override {
        if (answer == 2)
            CTeamVideo::LeaveRoomForTeamVideo();
    }
};

}  // namespace KZ
