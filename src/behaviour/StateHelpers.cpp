/*
 * Implements steps several game states share. These include the per-frame draw start and the
 * head-picture renders, the held item and automatic battle, bar buttons and the team alarm, the
 * gift values, and estate placement and area drawing. Most of them fetch the window manager from
 * the CGuiMgr singleton and return quietly when it, or a frame they need, is absent. LastGiftItem
 * and GiftPlaced are the only state kept here, as function-local statics shared by every caller.
 */
#include "behaviour/StateHelpers.h"

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/chat/ChatFrame.h"
#include "frames/chat/ChatMsgDlg.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/social/FriendCenterFrame.h"
#include "frames/social/HeadUpdateFrame.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "moltra/Engine.h"
#include "quenby/MgrLogic.h"
#include "tolvane/MapMgr.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/BaseDlg.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

void RenderHeadPictureFrames(CGuiMgr* mgr) {
    CWndMgr* wnd = mgr ? mgr->GetWndMgr() : nullptr;
    if (!wnd)
        return;
    // Passing false looks up these frames without creating them, so neither frame is built just to
    // draw.
    if (auto* upload = dynamic_cast<KZ::CHeadUpdateFrame*>(wnd->GetDlg(L"HeadUpdateFrame", false)))
        if (upload->IsCreated())
            upload->RenderPreview();
    if (auto* centre = dynamic_cast<KZ::CFriendCenterFrame*>(wnd->GetDlg(L"FriendCenterFrame", false)))
        if (centre->IsCreated())
            centre->RenderHeadImages();
}

bool BeginStateFrame(CGuiMgr* mgr) {
    IRenderer* renderer = GetRenderer();
    if (mgr->IsModeChangeGuarded())
        if (renderer)
            renderer->CheckDevice();
    // The pop-out chat draws before the game window becomes the target again. If it drew later,
    // the clear and scene would go to the wrong window.
    if (CChatMsgDlg* chat = mgr->GetChatMsgDlg())
        chat->Render();
    // The scene begins even while the pause runs; callers use the return value to skip drawing.
    if (renderer) {
        renderer->SetWindowTarget(0);
        renderer->Clear(0xFF000000);
        renderer->BeginScene();
    }
    return mgr->IsModeChangeGuarded();
}

void ShowFrameModeless(const wchar_t* name) {
    if (CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr())
        wnd->ShowFrame(name, true, true);
}

void EndAutoBattle() {
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core ? core->GetHero() : nullptr;
    if (!hero || !hero->IsAutoBattle())
        return;
    // The game is told before the flag is cleared, and only when the hero was fighting
    // automatically.
    if (IMessagePublisher* publisher = core->GetMsgPublisher())
        publisher->Send(MSG_2007FF, 0, 0, 0, 0);
    hero->SetAutoBattle(false);
}

void PutHeldItemBack() {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    CEGUI::CPickupCtrl* slot = wnd ? wnd->GetPickupCtrl() : nullptr;
    if (!slot)
        return;
    // The item returns to its origin first. Then the control's info is reset to a
    // default-constructed value, so nothing stays held.
    wnd->RestorePickup();
    slot->SetPickupInfo(CEGUI::STRU_PICKUP_INFO{});
}

void AlarmTeamButtonIfWaiting(bool applicationsToo) {
    IGameCore* core = GetGlobalGameCore();
    IGameStateMgr* state = core->GetStateMgr();
    ITeamMgr* teams = core->GetTeamMgr();
    // Without a state manager the sub-state is -1 and no alarm is raised.
    const int32_t sub = state ? state->GetSubState() : -1;
    ITeam* team = teams ? teams->GetTeam() : nullptr;
    bool alarm = false;
    // With applicationsToo false, sub-state 1 raises no alarm, because the invitation branch needs
    // sub-state 0. The alarm is only ever switched on here, never off.
    if (applicationsToo && team && sub == 1) {
        ITeamList* applications = team->GetApplications();
        alarm = applications && applications->GetCount() > 0;
    } else if (sub == 0 && teams) {
        ITeamList* invitations = teams->GetInvitations();
        alarm = invitations && invitations->GetCount() > 0;
    }
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    if (!alarm || !wnd || !wnd->GetDlg(L"FuncBar2Frame", true))
        return;
    if (CEGUI::Window* button = CEGUI::CWindowMgr::GetWindow("FuncBar2Frame/TeamButton"))
        CEGUI::CWindowExt::SetAlarm(button, true, 7, false);
}

void SetBarButtonsEnabled(std::initializer_list<const char*> names, bool enabled) {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    CBaseDlg* bar = wnd ? wnd->GetDlg(L"FuncBar2Frame", true) : nullptr;
    CEGUI::Window* root = bar ? bar->GetRootWindow() : nullptr;
    if (!root)
        return;
    for (const char* name : names) {
        CEGUI::Window* button = CEGUI::CWindowMgr::GetWindow(name);
        // The isAncestor check ignores a window of the same name that is not inside the bar.
        if (button && button->isAncestor(root))
            button->setEnabled(enabled);
    }
}

bool AddItemGainChatLine(uint32_t itemTypeId, uint32_t count) {
    IMgrLogic* logic = GetMgrLogic();
    // Without manager logic or a name for the type, no chat line is added and false is returned.
    const wchar_t* name = logic ? logic->GetItemTypeName(itemTypeId) : nullptr;
    if (!name)
        return false;
    KZ::AddItemTypeChatLine(itemTypeId, name, count);
    return true;
}

int32_t& LastGiftItem() {
    // A function-local static gives one value shared by every behaviour, set up on the first call.
    static int32_t item = -1;
    return item;
}

bool& GiftPlaced() {
    static bool placed = false;
    return placed;
}

void ShowTooltipFormatText(const CFormatText& text, float x, float y) {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    auto* tip = wnd ? dynamic_cast<KZ::CTooltipsFrame*>(wnd->GetDlg(L"TooltipsFrame", true)) : nullptr;
    if (!tip)
        return;
    // The text is handed over before the frame is shown, so it never shows the previous text.
    tip->ShowFormatText(text, x, y);
    wnd->ShowFrame(L"TooltipsFrame", true, true);
}

void DiscardPickedItem(uint32_t tag) {
    CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr();
    CEGUI::CPickupCtrl* slot = wnd ? wnd->GetPickupCtrl() : nullptr;
    if (!slot)
        return;
    // Any tag other than 2 only restores the pickup, without resetting its info as PutHeldItemBack
    // does.
    if (tag != 2) {
        wnd->RestorePickup();
        return;
    }
    const CEGUI::STRU_PICKUP_INFO& info = slot->GetPickupInfo();
    // An index of -1 means nothing is held, so no request is sent.
    if (info.index == -1)
        return;
    if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
        sender->RequestDiscard(static_cast<uint8_t>(info.container), static_cast<uint8_t>(info.index),
                               static_cast<uint32_t>(info.count), 0);
}

void SetChatInputFlag(bool on) {
    // Off makes the chat edit box read-only; the box is located by its toolkit name.
    if (auto* edit = dynamic_cast<CEGUI::Editbox*>(LookupGuiWindow("ChatInputFrame/Edit")))
        edit->setReadOnly(!on);
}

IHome* SceneHome() {
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core->GetHero();
    return hero && hero->IsInGuildHome() ? core->GetGuildHome() : core->GetHome();
}

bool EndPendingPlacement(bool forBagUse) {
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    IHomeElement* placed = elements ? elements->GetSelection() : nullptr;
    // The selection is looked up again by its id, so a selection the manager no longer holds
    // counts as nothing placed.
    IHomeElement* element = placed ? elements->GetElement(placed->GetId()) : nullptr;
    if (!element)
        return false;
    const int32_t id = placed->GetId();
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    CWndMgr* wnd = mgr->GetWndMgr();
    // A bag use tests the cancel kind and planting tests the kind; only 1 gives back the bag item.
    if ((forBagUse ? element->GetCancelKind() : element->GetKind()) == 1) {
        auto* worker = wnd ? dynamic_cast<KZ::CChooseWorkerFrame*>(wnd->GetDlg(L"ChooseWorkerFrame", true)) : nullptr;
        IHero* hero = GetGlobalGameCore()->GetHero();
        IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
        // Bag 2 is fetched only when both the bag manager and the worker choice frame exist.
        if (IBag* bag = bags && worker ? bags->GetBag(2) : nullptr) {
            if (forBagUse)
                bag->ClearPending(worker->m_nItemIndex);
            else
                bag->ReleaseItem(worker->m_nItemIndex);
        }
    }
    // The placement is cancelled with the estate's edit key, whatever the element's kind.
    elements->CancelPlacement(id, home->GetEditKey());
    if (wnd && wnd->HasFrame(L"TooltipsFrame"))
        wnd->HideFrameByName(L"TooltipsFrame");
    mgr->ClearPickAction();
    SetChatInputFlag(true);
    return true;
}

IHomeElement* PlacedElement() {
    IHome* home = SceneHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    return elements ? elements->GetSelection() : nullptr;
}

void DrawAreaDiamond(int32_t startX, int32_t startY, int32_t endX, int32_t endY, uint32_t colour) {
    IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    IRenderer* renderer = GetRenderer();
    if (!view || !renderer)
        return;
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    view->ScreenToCell(startX, startY, &ax, &ay);
    view->ScreenToCell(endX, endY, &bx, &by);
    // Corners given in either order give the same area. For example, cells (5,2) and (3,4) give x
    // 3 to 5 and y 2 to 4.
    const int32_t x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
    const int32_t halfW = MAP_CELL_SIZE / 2, halfH = MAP_CELL_SIZE / 2;
    int32_t topX = 0, topY = 0, bottomX = 0, bottomY = 0, leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    // The diamond's points are the centres of the four corner cells. The top and bottom move half
    // a cell up and down, and the left and right half a cell outward, so the edges take in the
    // whole cells.
    view->CellToScreen(x0, y0, &topX, &topY);
    view->CellToScreen(x1, y1, &bottomX, &bottomY);
    view->CellToScreen(x0, y1, &leftX, &leftY);
    view->CellToScreen(x1, y0, &rightX, &rightY);
    topY -= halfH;
    bottomY += halfH;
    leftX -= halfW;
    rightX += halfW;
    // A handle of -1 draws the triangles without a texture.
    const RENDER_HANDLE plain = static_cast<RENDER_HANDLE>(-1);
    renderer->DrawTriangle(plain, leftX, leftY, topX, topY, rightX, rightY, colour, 1);
    renderer->DrawTriangle(plain, leftX, leftY, rightX, rightY, bottomX, bottomY, colour, 1);
}
