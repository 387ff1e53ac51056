/*
 * Builds the pop-up menu for one estate element, the one whose id is in m_nElementId, and routes
 * each of its twelve items to a handler. Create binds the layout items, and ClampToScreen then
 * decides which items are visible. In edit mode that is a fixed pair; otherwise it is the items
 * whose operation bits appear in the element's own operation list. Each handler looks the element
 * up again through the menu logic and checks ownership, rights, bag space or storehouse contents.
 * It then acts directly, asks for a confirmation, or fills another frame's fields before showing
 * it. The upgrade count kept from the subscribed upgrades message gates the upgrade window outside
 * the guild estate.
 */
#include "frames/common/HomeEleMenuFrame.h"

#include <map>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/MenuTargetFrames.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgElementUpgrades = 2711;  // MSG_A97
constexpr uint32_t kMsgElementToDesign = 2637;  // MSG_A4D
// Size of the byte record OnBreakout sends with kMsgElementToDesign; the last bytes written are at
// offsets 28 and 29.
constexpr size_t kDesignRecordSize = 30;

// Pairs a layout item path with the operation bit that makes it visible; ClampToScreen shows an
// item only when its bit is among those the element offers.
struct STRU_ELE_ITEM {
    const wchar_t* path;
    uint32_t bit;
};
// In the order the refresh walks them.
const STRU_ELE_ITEM kItems[] = {
    {L"HomeEleMenuFrame/Enter", 0x100},       {L"HomeEleMenuFrame/Move", 0x80},
    {L"HomeEleMenuFrame/Breakout", 0x10},     {L"HomeEleMenuFrame/Recallback", 0x8},
    {L"HomeEleMenuFrame/Look", 0x200},        {L"HomeEleMenuFrame/Build", 0x800},
    {L"HomeEleMenuFrame/Pause", 0x2},         {L"HomeEleMenuFrame/Update", 0x1},
    {L"HomeEleMenuFrame/ResourceSet", 0x4},   {L"HomeEleMenuFrame/QuickFinish", 0x20},
    {L"HomeEleMenuFrame/ChangeAppearance", 0x400}, {L"HomeEleMenuFrame/Vitality", 0x1000},
};

// One step of a design record: a value written at its byte offset, little-endian.
template <typename T>
void Put(uint8_t* record, size_t offset, T value) {
    // Byte i takes the bits from 8*i upward, so Put<uint16_t>(r, 8, 0x1234) writes r[8] = 0x34 and
    // r[9] = 0x12. A negative int32_t is sign-widened first, so its four low bytes are still its
    // two's-complement bytes.
    for (size_t i = 0; i < sizeof(T); ++i)
        record[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}
}  // namespace

bool CHomeEleMenuFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    // Every path bound here also appears in kItems, which ClampToScreen uses to show or hide the
    // same items.
    BindItem(L"HomeEleMenuFrame/Enter", &CHomeEleMenuFrame::OnEnter);
    BindItem(L"HomeEleMenuFrame/Move", &CHomeEleMenuFrame::OnMove);
    BindItem(L"HomeEleMenuFrame/Breakout", &CHomeEleMenuFrame::OnBreakout);
    BindItem(L"HomeEleMenuFrame/Recallback", &CHomeEleMenuFrame::OnRecallback);
    BindItem(L"HomeEleMenuFrame/Look", &CHomeEleMenuFrame::OnLook);
    BindItem(L"HomeEleMenuFrame/Build", &CHomeEleMenuFrame::OnBuild);
    BindItem(L"HomeEleMenuFrame/Pause", &CHomeEleMenuFrame::OnPause);
    BindItem(L"HomeEleMenuFrame/ResourceSet", &CHomeEleMenuFrame::OnResourceSet);
    BindItem(L"HomeEleMenuFrame/QuickFinish", &CHomeEleMenuFrame::OnQuickFinish);
    BindItem(L"HomeEleMenuFrame/Update", &CHomeEleMenuFrame::OnUpdateItem);
    BindItem(L"HomeEleMenuFrame/ChangeAppearance", &CHomeEleMenuFrame::OnChangeAppearance);
    BindItem(L"HomeEleMenuFrame/Vitality", &CHomeEleMenuFrame::OnVitality);
    return true;
}

void CHomeEleMenuFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // The subscription is made only when there is a publisher, so a menu given null never receives
    // the upgrades message.
    if (publisher)
        publisher->Subscribe(kMsgElementUpgrades, this);
}

void CHomeEleMenuFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBasePopMenu::OnMessage(id, wParam, lParam);
    // The count is taken from byte 40 of the buffer lParam points at, and only while the menu is
    // shown. OnUpdateItem later refuses the upgrade window when this value is above 4.
    if (id == kMsgElementUpgrades && lParam && IsShown())
        m_byUpgradeCount = reinterpret_cast<const uint8_t*>(lParam)[40];
}

bool CHomeEleMenuFrame::InGuildHome() const {
    // Without a game core or hero, the element is looked up as one of the hero's own estate, not
    // the guild's.
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    return hero && hero->IsInGuildHome();
}

void CHomeEleMenuFrame::CloseMenu() {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"HomeEleMenuFrame");
}

void CHomeEleMenuFrame::ClampToScreen() {
    // Rather than moving the window, this chooses the visible items and captions for the current
    // element. Nothing changes when the element or the root window is missing.
    IMenuLogic* logic = Logic();
    const STRU_MENU_ELEMENT* element = logic->GetElement(InGuildHome(), static_cast<uint32_t>(m_nElementId));
    if (!element || !m_pRootWnd)
        return;
    // In any edit mode, only Move and, for some elements, Breakout are shown, with fixed captions;
    // the operation list is not consulted.
    if (logic->GetHomeEditMode() != 0) {
        SetItemVisible(L"HomeEleMenuFrame/Move", true);
        for (const wchar_t* path : {L"HomeEleMenuFrame/Enter", L"HomeEleMenuFrame/Recallback", L"HomeEleMenuFrame/Look",
                                    L"HomeEleMenuFrame/Build", L"HomeEleMenuFrame/Pause", L"HomeEleMenuFrame/Update",
                                    L"HomeEleMenuFrame/ResourceSet", L"HomeEleMenuFrame/QuickFinish",
                                    L"HomeEleMenuFrame/ChangeAppearance"})
            SetItemVisible(path, false);
        const uint16_t category = element->category;
        // Categories 0, 1 and 3 and kind 9008 cannot be broken out; OnBreakout applies the same
        // test in edit modes 2 and 3.
        SetItemVisible(L"HomeEleMenuFrame/Breakout",
                       category != 0 && category != 1 && category != 3 && element->kind != 9008);
        SetItemCaption(L"HomeEleMenuFrame/Move", L"移动");
        SetItemCaption(L"HomeEleMenuFrame/Breakout", L"拆除");
        return;
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // The owner's list applies only when the hero is in its own estate; any other case, including
    // no hero, uses the visitors' list.
    const std::vector<uint8_t>& ops = hero && hero->IsInOwnHome() ? element->ownerOps : element->otherOps;
    // Used as a set of bits: operations that map to the same bit collapse into one entry, and
    // operations that GetHomeOperation rejects add nothing.
    std::map<uint32_t, bool> offered;
    for (uint8_t op : ops) {
        uint32_t bit = 0;
        if (logic->GetHomeOperation(op, &bit))
            offered[bit] = true;
    }
    // Example: if the operations map to bits 0x80 and 0x2, only Move and Pause stay visible and
    // the other ten items are hidden.
    for (const STRU_ELE_ITEM& item : kItems)
        SetItemVisible(item.path, offered.count(item.bit) != 0);
    // The Pause caption follows the high nibble of the element state: state 0x13 gives 1 and the
    // first caption, while state 0x03 gives 0 and the second.
    if (offered.count(0x2))
        SetItemCaption(L"HomeEleMenuFrame/Pause", (element->state >> 4) == 1 ? L"关    闭" : L"打    开");
}

void CHomeEleMenuFrame::OpenConfirm(int32_t elementId) {
    if (!m_pWndMgr)
        return;
    auto* confirm = dynamic_cast<CHomeCurrentOperatorFrame*>(m_pWndMgr->GetDlg(L"HomeConfirmFrame", true));
    // The element must exist in the current estate; otherwise the confirmation frame is left
    // untouched and not shown. Its fields are filled before ShowFrame.
    if (!confirm || !Logic()->GetElement(InGuildHome(), static_cast<uint32_t>(elementId)))
        return;
    confirm->m_nElementId = elementId;
    confirm->m_nOperation = 5;
    m_pWndMgr->ShowFrame(L"HomeConfirmFrame", true, true);
}

bool CHomeEleMenuFrame::OnEnter(const CEGUI::EventArgs& args) {
    // Handlers return false for non-left clicks, so the event stays unhandled and the menu stays
    // open.
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    // A refusal shows hint 1244 and leaves the menu open; a missing element returns true without
    // closing it either.
    if (!logic->CanEnterHomeBuilding()) {
        Hint(1244);
        return false;
    }
    const STRU_MENU_ELEMENT* element = logic->GetElement(InGuildHome(), static_cast<uint32_t>(m_nElementId));
    if (!element)
        return true;
    if (!element->entrances.empty()) {
        if (logic->IsAutoMoving())
            logic->StopAutoMove();
        // The walk target is the element position minus its first entrance offset: an element at
        // (40, 30) with entrance (2, -1) sends the hero to (38, 31). Running auto-movement is
        // stopped first.
        logic->WalkTo(element->x - element->entrances[0].first, element->y - element->entrances[0].second);
    }
    CloseMenu();
    return true;
}

bool CHomeEleMenuFrame::OnMove(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    const int32_t id = m_nElementId;
    if (const STRU_MENU_ELEMENT* element = logic->GetElement(InGuildHome(), static_cast<uint32_t>(id))) {
        // Refusals are hints. An element with workers asks confirmation 1135 with its name and
        // worker count, and only the answer starts the move. After a left click the menu closes in
        // every case.
        if (!element->owned) {
            HintStr(1183, element->name);
        } else if (element->byte2 >= 4 && !logic->HasHomeRight(256)) {
            Hint(9050);
        } else if (element->workers == 0) {
            StartMoving(id);
        } else {
            AskConfirm(1135, {element->name, std::to_wstring(element->workers)},
                       std::make_unique<CMenuConfirm>([this, id] { StartMoving(id); }));
        }
    }
    CloseMenu();
    return true;
}

void CHomeEleMenuFrame::StartMoving(int32_t elementId) {
    IMenuLogic* logic = Logic();
    const STRU_MENU_ELEMENT* element = logic->GetElement(InGuildHome(), static_cast<uint32_t>(elementId));
    if (!element)
        return;
    if (!element->owned) {
        HintStr(1183, element->name);
        return;
    }
    if (element->byte2 >= 4 && !logic->HasHomeRight(256)) {
        Hint(9050);
        return;
    }
    // The placement starts at the cell under the mouse cursor, converted from screen pixels by
    // ScreenToCell.
    const CEGUI::Vector2f cursor =
        CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    int32_t cellX = 0, cellY = 0;
    logic->ScreenToCell(static_cast<int32_t>(cursor.d_x), static_cast<int32_t>(cursor.d_y), &cellX, &cellY);
    // The GUI manager records which element is being moved. The placement is then begun with the
    // arguments 3, 0, -1 and the cell, and given the element's kind and state, its id as source,
    // and the cursor cell as position.
    if (m_pGuiMgr)
        m_pGuiMgr->SetMovingElement(static_cast<uint32_t>(elementId));
    logic->BeginPlace(3, 0, -1, cellX, cellY);
    logic->AddPlaceElement(element->kind, element->state, cellX, cellY);
    logic->SetPlaceSource(static_cast<uint32_t>(elementId));
    logic->SetPlacePos(cellX, cellY);
}

bool CHomeEleMenuFrame::StorehouseHoldsItems() const {
    // True when the estate store holds anything or bag 3 is not empty; either case blocks
    // demolishing and recalling a storehouse.
    return Logic()->HasStoredItems() || Logic()->BagHasItems(3);
}

bool CHomeEleMenuFrame::OnBreakout(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    const int32_t id = m_nElementId;
    const int32_t editMode = logic->GetHomeEditMode();
    // Edit modes 2 and 3 skip the ownership and right checks. The element, looked up outside the
    // guild estate, is sent as a design record and removed from the scene without confirmation.
    if (editMode == 2 || editMode == 3) {
        const STRU_MENU_ELEMENT* element = logic->GetElement(false, static_cast<uint32_t>(id));
        if (element && element->category != 0 && element->category != 1 && element->category != 3 &&
            element->kind != 9008) {
            // Record layout: byte 0 is 2, the id at 4, the kind at 8, x at 20, y at 24 and the
            // state at both 28 and 29; all other bytes stay zero. The buffer lives on the stack,
            // so it is valid only during Send.
            uint8_t record[kDesignRecordSize] = {};
            record[0] = 2;
            Put<int32_t>(record, 4, id);
            Put<uint16_t>(record, 8, element->kind);
            Put<int32_t>(record, 20, element->x);
            Put<int32_t>(record, 24, element->y);
            record[28] = element->state;
            record[29] = element->state;
            if (m_pPublisher)
                m_pPublisher->Send(kMsgElementToDesign, 0, reinterpret_cast<MsgValue>(record), 0, 0);
            logic->RemoveFromScene(static_cast<uint32_t>(id));
        }
        CloseMenu();
        return true;
    }
    const bool guild = InGuildHome();
    if (const STRU_MENU_ELEMENT* element = logic->GetElement(guild, static_cast<uint32_t>(id))) {
        if (!element->owned) {
            HintStr(1183, element->name);
        } else if (!logic->HasHomeRight(256)) {
            Hint(9050);
        } else {
            bool refused = false;
            // A storehouse (category 1) has its window hidden before the check and is refused with
            // hint 15005 while it holds items; category 10 is refused with hint 1180 while pets
            // are stored.
            if (element->category == 1) {
                if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"StorehouseFrame", false))
                    m_pWndMgr->HideFrameByName(L"StorehouseFrame");
                if (StorehouseHoldsItems()) {
                    Hint(15005);
                    refused = true;
                }
            } else if (element->category == 10 && logic->GetPetStorageCount() != 0) {
                Hint(1180);
                refused = true;
            }
            if (!refused)
                AskConfirm(1134, {element->name},
                           std::make_unique<CMenuConfirm>([guild, id] { GetMenuLogic()->DemolishElement(guild, static_cast<uint32_t>(id)); }));
        }
    }
    CloseMenu();
    return true;
}

bool CHomeEleMenuFrame::OnRecallback(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    // Checks run in this order: right 256, element, a free slot in bag 0, ownership, then
    // storehouse contents. The right and slot refusals return true; the others return false.
    if (!logic->HasHomeRight(256)) {
        Hint(9050);
        return true;
    }
    const bool guild = InGuildHome();
    const STRU_MENU_ELEMENT* element = logic->GetElement(guild, static_cast<uint32_t>(m_nElementId));
    if (!element)
        return false;
    if (logic->FindFreeSlot(0) == -1) {
        ShowMsgBoxNoArgs(1053, 0);
        return true;
    }
    if (!element->owned) {
        HintStr(1183, element->name);
        return false;
    }
    // A storehouse is refused with hint 15006 while it or bag 3 holds items, after its window has
    // been hidden.
    if (element->category == 1) {
        if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"StorehouseFrame", false))
            m_pWndMgr->HideFrameByName(L"StorehouseFrame");
        if (StorehouseHoldsItems()) {
            Hint(15006);
            return false;
        }
    }
    logic->RecallElement(guild, static_cast<uint32_t>(m_nElementId));
    // After the recall the menu is hidden through ShowFrame with false rather than through
    // CloseMenu.
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"HomeEleMenuFrame", false, true);
    return true;
}

bool CHomeEleMenuFrame::OnLook(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    OpenConfirm(m_nElementId);
    CloseMenu();
    return true;
}

bool CHomeEleMenuFrame::OnBuild(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || !m_pWndMgr)
        return false;
    // The build order goes through the worker frame's confirmation. Its fields are set to worker
    // -1, 0, action kind 2, this element and confirm flag 1. A synthetic left click is then passed
    // to its OnConfirm; no ShowFrame is called here.
    if (auto* workers = dynamic_cast<CChooseWorkerFrame*>(m_pWndMgr->GetDlg(L"ChooseWorkerFrame", true))) {
        workers->m_nWorker = -1;
        workers->m_nSecond = 0;
        workers->m_nActionKind = 2;
        workers->m_nElementId = m_nElementId;
        workers->m_byConfirm = 1;
        CEGUI::MouseEventArgs click(nullptr);
        click.button = CEGUI::LeftButton;
        workers->OnConfirm(click);
    }
    return true;
}

// Unlike most items there is no left-click test. The element is looked up outside the guild estate
// and must allow pausing, and the handler returns TogglePause's result.
bool CHomeEleMenuFrame::OnPause(const CEGUI::EventArgs&) {
    IMenuLogic* logic = Logic();
    const STRU_MENU_ELEMENT* element = logic->GetElement(false, static_cast<uint32_t>(m_nElementId));
    if (!element || !element->canPause)
        return false;
    return logic->TogglePause(static_cast<uint32_t>(m_nElementId));
}

bool CHomeEleMenuFrame::OnResourceSet(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || !m_pWndMgr)
        return false;
    // The element id is set before the frame is shown, then the resources are queried and the menu
    // closes; the frame is shown even when the cast fails.
    if (auto* resources = dynamic_cast<CHomeResFrame*>(m_pWndMgr->GetDlg(L"HomeResFrame", true)))
        resources->m_nElementId = m_nElementId;
    m_pWndMgr->ShowFrame(L"HomeResFrame", true, true);
    Logic()->QueryHomeResources(static_cast<uint32_t>(m_nElementId));
    CloseMenu();
    return true;
}

bool CHomeEleMenuFrame::OnQuickFinish(const CEGUI::EventArgs&) {
    const STRU_MENU_ELEMENT* element = Logic()->GetElement(false, static_cast<uint32_t>(m_nElementId));
    if (!element || !m_pWndMgr)
        return false;
    if (auto* look = dynamic_cast<CHomeItemLookFrame*>(m_pWndMgr->GetDlg(L"HomeItemLookFrame", true))) {
        // The name passed to the look frame is at most the first six characters of the display
        // name; this menu stays open.
        look->m_strName = element->displayName.substr(0, 6);
        look->m_nElementId = m_nElementId;
    }
    m_pWndMgr->ShowFrame(L"HomeItemLookFrame", true, false);
    return true;
}

bool CHomeEleMenuFrame::OnUpdateItem(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    const bool guild = InGuildHome();
    if (logic->GetElement(guild, static_cast<uint32_t>(m_nElementId)) && m_pWndMgr) {
        const wchar_t* window = nullptr;
        // In the guild estate, right 128 decides. In the hero's own estate the element is queried
        // and the count stored by the last upgrades message is compared: 5 or more gives hint
        // 1245, and 4 or less opens BuildUpFrame.
        if (guild) {
            if (!logic->HasHomeRight(128))
                Hint(9050);
            else
                window = L"UpgradeGuildBuildingFrame";
        } else {
            logic->QueryHomeElement(static_cast<uint32_t>(m_nElementId));
            if (m_byUpgradeCount > 4)
                Hint(1245);
            else
                window = L"BuildUpFrame";
        }
        if (window) {
            // The target window gets the element id before it is shown.
            if (auto* target = dynamic_cast<CElementTargetFrame*>(m_pWndMgr->GetDlg(window, true)))
                target->m_nElementId = m_nElementId;
            m_pWndMgr->ShowFrame(window, true, true);
        }
    }
    CloseMenu();
    return true;
}

bool CHomeEleMenuFrame::OnChangeAppearance(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return false;
    // The build bag opens in mode 2 for this element, and the menu stays open.
    if (auto* ark = dynamic_cast<CBuildCollectionArk*>(m_pWndMgr->GetDlg(L"BuildBagFrame", true))) {
        ark->m_nElementId = m_nElementId;
        ark->m_byMode = 2;
    }
    m_pWndMgr->ShowFrame(L"BuildBagFrame", true, false);
    return true;
}

bool CHomeEleMenuFrame::OnVitality(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    const STRU_MENU_ELEMENT* element = logic->GetElement(InGuildHome(), static_cast<uint32_t>(m_nElementId));
    bool found = false;
    // found reports whether a minimum level exists for the kind; without one nothing opens. With a
    // minimum of 20, a hero of level 19 or no hero gets hint 9097, and level 20 opens
    // BuildingUpFrame.
    const uint8_t minLevel = element ? logic->GetBuildingMinLevel(element->kind, &found) : 0;
    if (element && found) {
        IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        if (!hero || hero->GetLevel() < minLevel) {
            Hint(9097);
        } else if (m_pWndMgr) {
            if (auto* target = dynamic_cast<CElementTargetFrame*>(m_pWndMgr->GetDlg(L"BuildingUpFrame", true)))
                target->m_nElementId = m_nElementId;
            m_pWndMgr->ShowFrame(L"BuildingUpFrame", true, true);
        }
    }
    CloseMenu();
    return true;
}

}  // namespace KZ
