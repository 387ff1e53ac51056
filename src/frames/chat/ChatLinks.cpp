/*
 * Carries out the chat link clicks: item and pet payloads are unpacked into the two file-level
 * records, then either handed on by pointer in a message or shown in a frame, and player,
 * team-post and home links drive the menu, team and travel logic. Hint, Send and SubState quietly
 * do nothing, or return 0, when their manager is missing. Each click overwrites the shared
 * records, so a receiver of MSG_200B15 or MSG_200B17 sees their contents change on the next click.
 */
#include "frames/chat/ChatLinks.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/ManagerParts.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiStateBehavior.h"
#include "data/ItemData.h"
#include "frames/chat/ChatLink.h"
#include "frames/common/FriendMenuFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/pets/PetSeeFrame.h"
#include "public/Trevalle/FormatItem.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/GameCore.h"
#include "quenby/Items.h"
#include "quenby/LinkItems.h"
#include "quenby/MenuLogic.h"
#include "quenby/WorldLogic.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

CWndMgr* Wnd() { return CGuiMgr::GetInstance()->GetWndMgr(); }

// Shows nothing when the GUI has no hint manager; Send below likewise drops the message when there
// is no publisher.
void Hint(uint32_t id) {
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->ShowHintNoArgs(id);
}

void Send(uint32_t id, uintptr_t wParam, uintptr_t lParam) {
    if (IMessagePublisher* publisher = CGuiMgr::GetInstance()->GetPublisher())
        publisher->Send(id, wParam, lParam, 0, 0);
}

// Without a state manager this reads 0, the value ApplyToPostedTeam requires before applying and
// the one InviteFromPost sends to its default case.
int32_t SubState() {
    IGameStateMgr* state = GetGlobalGameCore()->GetStateMgr();
    return state ? state->GetSubState() : 0;
}

// The records handed on with MSG_200B15 and MSG_200B17 live until the next link click.
STRU_ITEM_EXT_INFO g_linkItem;
// Written only after a successful unpack, so a bad pet payload leaves the previously clicked pet
// in place, unlike g_linkItem, which is reset first.
STRU_CHAT_CONTENT g_linkPet;

}  // namespace

// The tip is hidden only when its frame already exists; GetDlg is called with false so closing
// never creates it.
void CloseChatTips(float x, float y) {
    CWndMgr* wnd = Wnd();
    if (!wnd)
        return;
    if (wnd->HasFrame(L"TooltipsFrame"))
        if (auto* tip = dynamic_cast<CTooltipsFrame*>(wnd->GetDlg(L"TooltipsFrame", false)))
            tip->SetTipVisible(false, x, y);
    CloseFrameByName(L"TooltipsFrame");
    CloseFrameByName(L"FriendMenuFrame");
}

// GetDlg with true creates the menu on first use; when it still cannot be had, the click counts as
// handled and true is returned.
bool OpenPlayerMenu(uint32_t id, const std::wstring& linkText, float x, float y) {
    CWndMgr* wnd = Wnd();
    auto* menu = wnd ? dynamic_cast<CFriendMenuFrame*>(wnd->GetDlg(L"FriendMenuFrame", true)) : nullptr;
    if (!menu)
        return true;
    menu->m_nTargetId = static_cast<int32_t>(id);
    // Link text longer than two characters loses its first and last character, so "[Ann]" becomes
    // "Ann"; shorter text is used whole.
    menu->SetTargetName(linkText.size() > 2 ? linkText.substr(1, linkText.size() - 2) : linkText);
    IFriendMgr* friends = GetGlobalGameCore()->GetFriendMgr();
    // The target is already written to the menu, but a blocked player returns before it is shown.
    if (friends && friends->IsBlocked(id))
        return false;
    menu->m_nKind = 9;
    menu->m_bOffline = false;
    menu->ClampToScreen();
    wnd->ShowFrame(L"FriendMenuFrame", true, true);
    CEGUI::Window* root = menu->GetRootWindow();
    if (!root)
        return true;
    root->moveToFront();
    if (CChatMsgDlg* out = CGuiMgr::GetInstance()->GetChatMsgDlg())
        out->SetWindowOutside(out->HasChatContent(), root);
    const float height = root->getPixelSize().d_height;
    // A menu shorter than y goes 180 above the mouse: height 200, y 300 gives 120. Otherwise it is
    // pushed down: height 200, y 150 gives 170.
    const float top = height < y ? y - 180.0f : y + height - 180.0f;
    root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, top)));
    return true;
}

void ClickItemLink(const STRU_FORMAT_ITEM_LINK& link, bool control, float x, float y) {
    // A payload past its bounds leaves the fresh record as it is.
    g_linkItem = STRU_ITEM_EXT_INFO();
    UnpackItemExtInfo(g_linkItem, link);
    // The Control path needs no item data, so a link whose type id is unknown still reaches the
    // input.
    if (control) {
        Send(MSG_200B15, link.itemTypeId, reinterpret_cast<uintptr_t>(&g_linkItem));
        return;
    }
    IItemDataMgr* items = GetGlobalGameCore()->GetItemDataMgr();
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(link.itemTypeId)) : nullptr;
    // Without item data or its tip data no frame is opened.
    if (!data || !data->GetTipData())
        return;
    CWndMgr* wnd = Wnd();
    auto* tip = wnd ? dynamic_cast<CTooltipsFrame*>(wnd->GetDlg(L"TooltipsFrame", true)) : nullptr;
    if (!tip)
        return;
    wnd->ShowFrame(L"TooltipsFrame", true, true);
    // The packed record need not carry its own template: the tip reads it from the link.
    g_linkItem.dwValue2 = link.itemTypeId;
    // The game logic's item of the link lets the tip compare linked equipment with the worn piece.
    auto* links = dynamic_cast<IItemLinkMgr*>(items);
    if (IItem* item = links ? links->GetLinkItem(static_cast<int32_t>(link.itemTypeId), g_linkItem) : nullptr)
        tip->ShowItemExtTip(x, y, &g_linkItem, item);
    else
        tip->ShowItemExtTip(x, y, &g_linkItem, data);
}

// Unpacks into a local first so a refused payload neither shows nor sends anything.
void ClickPetLink(const STRU_FORMAT_PET_LINK& link, bool control) {
    STRU_CHAT_CONTENT pet;
    if (!UnpackChatContent(link, pet))
        return;
    g_linkPet = pet;
    if (control) {
        Send(MSG_200B17, 0, reinterpret_cast<uintptr_t>(&g_linkPet));
        return;
    }
    CWndMgr* wnd = Wnd();
    auto* see = wnd ? dynamic_cast<CPetSeeFrame*>(wnd->GetDlg(L"PetSeeFrame", true)) : nullptr;
    // The frame is shown only when it accepts the pet data.
    if (see && see->SetPetData(g_linkPet))
        wnd->ShowFrame(L"PetSeeFrame", true, true);
}

// Checks run in order and the first refusal wins: a known player of another family under travel
// lock 1 (hint 21103), a request already made to this id (hint 7), a non-zero sub-state (silent),
// then the optional bag check.
void ApplyToPostedTeam(uint32_t id, uint32_t teamValue, bool bagCheck) {
    IChatViewLogic* logic = GetChatViewLogic();
    if (logic->TestTravelLock1()) {
        bool present = false;
        const int32_t family = logic->GetPlayerFamilyId(id, &present);
        if (present && family != logic->GetHeroFamilyId()) {
            Hint(21103);
            return;
        }
    }
    // The team frame is hidden before the later checks, so it closes even when the application is
    // refused.
    if (CWndMgr* wnd = Wnd())
        wnd->ShowFrame(L"TeamFrame", false, true);
    if (logic->HasTeamRequest(id)) {
        Hint(7);
        return;
    }
    if (SubState() != 0)
        return;
    if (bagCheck && HeroBagHasKind54Item()) {
        Hint(4035);
        return;
    }
    logic->ApplyToTeam(teamValue, 1);
    // Recording the id makes a second click on the same post stop at hint 7.
    logic->AddTeamRequest(id);
}

void InviteFromPost(uint32_t id) {
    switch (SubState()) {
    case 1: {
        IMenuLogic* menu = GetMenuLogic();
        const int32_t members = menu->GetTeamMemberCount();
        // Sub-state 1 invites only while the team has 0 to 4 members and lacks the player;
        // sub-states 2 and 3 do nothing, and every other one, 0 included, sends MSG_2007F4.
        if (members >= 0 && members < 5 && !menu->TeamHasMember(id))
            Send(MSG_2007F2, 0, id);
        break;
    }
    case 2:
    case 3:
        break;
    default:
        Send(MSG_2007F4, 0, id);
        break;
    }
}

// Every refusal returns true (handled) except the level check, which returns false.
bool VisitHomeFromLink(uint32_t id) {
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core->GetHero();
    IChatViewLogic* logic = GetChatViewLogic();
    if (!hero || !hero->HasCellFlag(0x4000)) {
        Hint(9056);
        return true;
    }
    // A pending state is left before the remaining checks, so it ends even when the visit is then
    // refused.
    if (logic->IsInPendingState())
        logic->LeavePendingState();
    if (hero->GetLevel() < 10) {
        Hint(1231);
        return false;
    }
    if (!logic->AllowsTravel()) {
        Hint(1079);
        return true;
    }
    if (logic->TestTravelLock1() || logic->TestTravelLock2()) {
        Hint(21054);
        return true;
    }
    IHome* home = core->GetHome();
    // Hint 1229 only when the hero is already inside a home whose owner is this id.
    if (logic->IsInHome() && home && home->GetOwnerId() == id) {
        Hint(1229);
        return true;
    }
    GetMenuLogic()->VisitHome(id);
    return true;
}

}  // namespace KZ
