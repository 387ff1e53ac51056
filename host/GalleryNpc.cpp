// The gallery's data for the NPC service windows, each opened the way the player meets it: the game
// logic's message where one opens the window, else by name as the NPC dialogue does.
#include <string>

#include "FrameGallery.h"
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
        // The NPC dialogue makes the window and asks for the run; the market record opens it.
        wnd.GetDlg(L"CarryFrame", true);
        Scenario(L"npcmerchant");
    } else if (name == L"NpcAwardFrame") {
        wnd.ShowFrame(L"NpcAwardFrame", true, true);
        Scenario(L"npcawards");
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
