// The gallery's data for the NPC service windows, each opened the way the player meets it: the game
// logic's message where one opens the window, else through the NPC dialogue's services.
#include <string>

#include "FrameGallery.h"
#include "frames/npc/NpcTalkServices.h"
#include "quenby/Dialogs.h"
#include "quenby/NpcServices.h"
#include "quenby/Sim.h"
#include "quenby/SimNpc.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
void Scenario(const wchar_t* verb) { quenby::RunNpcScenario(verb, {}); }
}  // namespace

bool StageNpcGalleryFrame(::CWndMgr& wnd, const std::wstring& name) {
    static const std::wstring kNames[] = {L"CarryFrame",   L"HonorShopFrame", L"NpcAwardFrame", L"ActivityFrame",
                                          L"AnswerFrame",  L"DishGameFrame",  L"NewPrizeFrame", L"DyeFrame"};
    bool known = false;
    for (const std::wstring& n : kNames)
        known = known || n == name;
    if (!known)
        return false;
    Scenario(L"npcstock");
    if (name == L"CarryFrame") {
        // The dialogue's service asks for the run at the stocked merchant; the market record opens it.
        StartMerchantService(3001);
    } else if (name == L"NpcAwardFrame") {
        OpenNpcAwardService();
        Scenario(L"npcawards");
    } else if (name == L"HonorShopFrame") {
        OpenHonorShopService();
    } else if (name == L"DyeFrame") {
        OpenDyeService();
    } else if (name == L"AnswerFrame") {
        wnd.GetDlg(L"NpcTalkFrame", true);
        Scenario(L"npcquiz");
    } else if (name == L"DishGameFrame") {
        wnd.GetDlg(L"DishGameFrame", true);
        Scenario(L"npcdish");
    } else if (name == L"NewPrizeFrame") {
        Scenario(L"npcprize");
    } else {
        wnd.ShowFrame(name.c_str(), true, true);
    }
    return true;
}

}  // namespace KZ
