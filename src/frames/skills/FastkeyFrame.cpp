/*
 * Runs a bar of kSlots shortcut buttons whose CEGUI window ids hold each slot's shortcut id, with
 * 0 meaning empty. Ids arrive in a skill record message (LoadSlots) or from drops during a drag
 * through the pickup frame (OnSlotMouseUp, SetSlot), and each change is sent through the request
 * sender by SaveSlot. RefreshSlot resolves an id to a skill entry or life profession, draws its
 * icon, and stores it as the button's user data only while it is usable, which the press effect
 * checks. A click or hot key runs the shortcut by kind through UseShortcut, and the min and max
 * buttons fold and unfold the bar.
 */
#include "frames/skills/FastkeyFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <cstdio>

#include "Mgr/GuiMgr.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/CraftingSeams.h"
#include "frames/skills/SkillUse.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/PickupCtrl.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// The first seven ids are subscribed to in SetPublisher; the battle skill, free move and marriage
// ids are sent by SendBattleCommand.
enum : uint32_t {
    kMsgSkillResult = 0x200592,
    kMsgSkills95 = 0x200595,
    kMsgSkills9B = 0x20059B,
    kMsgSkills9C = 0x20059C,
    kMsgSkills98 = 0x200598,
    kMsgSkillRecord = 0x200590,
    kMsgBarsChanged = 0x2007E9,
    kMsgBattleSkill = 0x2007F7,
    kMsgFreeMove = 0x200818,
    kMsgMarriageSkill = 0x20121D,
};
// Values of the state manager's GetState that decide what a shortcut may do.
constexpr int32_t kStateBattle = 1;
constexpr int32_t kStatePageant = 11;

// Null when the event is not a mouse event, so handlers treat such events as not theirs.
const CEGUI::MouseEventArgs* Mouse(const CEGUI::EventArgs& args) {
    return dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
}
// Pickup kinds a slot accepts as a drop; unlike SetSlot, this set includes life professions.
bool IsDragKind(uint32_t kind) {
    return kind == kShortcutBattleSkill || kind == kShortcutFreeMove || kind == kShortcutLifePro ||
           kind == kShortcutFunction || kind == kShortcutMarriage;
}
// rect holds left, top, right and bottom within the icon file.
void ShowImage(const std::wstring& file, const int32_t* rect, CEGUI::Window* window) {
    SetImageFromFile(file, rect[0], rect[1], rect[2], rect[3], window, true, 1.0f, 1.0f);
}
}  // namespace

bool CFastkeyFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // The shared pickup frame is fetched once; drags, swaps and clears all go through it.
    m_pPickup = m_pWndMgr ? dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true)) : nullptr;
    m_areas.clear();
    // Buttons are named Button1 up to Button kSlots and frames SKImage1_0 upward, both stored at
    // index i-1; each button's original area is kept in m_areas so OnSlotMouseLeaves can undo a
    // press offset.
    for (int i = 1; i <= kSlots; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "FastkeyFrame/Button%d", i);
        CEGUI::Window* button = m_pButtons[i - 1] = GetChildWindow(name);
        m_areas.push_back(button ? button->getArea() : CEGUI::URect());
        if (button) {
            // Id 0 marks the slot empty until a record or a drop fills it.
            button->setID(0);
            auto bind = [&](const CEGUI::String& event, bool (CFastkeyFrame::*handler)(const CEGUI::EventArgs&)) {
                AddConnection(button->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
            };
            // Button-down goes to both handlers: the left-button one presses a usable slot and the
            // right-button one only claims right clicks; double and triple clicks also press.
            bind(CEGUI::Window::EventMouseButtonDown, &CFastkeyFrame::OnSlotMouseDown);
            bind(CEGUI::Window::EventMouseButtonDown, &CFastkeyFrame::OnSlotRightDown);
            bind(CEGUI::Window::EventMouseButtonUp, &CFastkeyFrame::OnSlotMouseUp);
            bind(CEGUI::Window::EventMouseDoubleClick, &CFastkeyFrame::OnSlotMouseDown);
            bind(CEGUI::Window::EventMouseTripleClick, &CFastkeyFrame::OnSlotMouseDown);
            bind(CEGUI::Window::EventMouseMove, &CFastkeyFrame::OnSlotMouseMove);
            bind(CEGUI::CPickupCtrl::EventPickupRestore, &CFastkeyFrame::OnPickupRestore);
            bind(CEGUI::Window::EventMouseLeavesArea, &CFastkeyFrame::OnSlotMouseLeaves);
        }
        std::snprintf(name, sizeof name, "FastkeyFrame/SKImage1_%d", i - 1);
        m_pFrames[i - 1] = GetChildWindow(name);
    }
    m_pMinButton = GetChildWindow("FastkeyFrame/MinButton");
    m_pMaxButton = GetChildWindow("FastkeyFrame/MaxButton");
    m_pBG = GetChildWindow("FastkeyFrame/BG");
    // The min button is visible only while expanded; hovering it shows the empty slots too, so a
    // drag can reach them.
    if (m_pMinButton) {
        AddConnection(m_pMinButton->subscribeEvent(CEGUI::Window::EventMouseMove,
                                                   CEGUI::Event::Subscriber(&CFastkeyFrame::OnMinButtonMouseMove, this)));
        AddConnection(m_pMinButton->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                                   CEGUI::Event::Subscriber(&CFastkeyFrame::OnSlotMouseLeaves, this)));
        AddConnection(m_pMinButton->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                   CEGUI::Event::Subscriber(&CFastkeyFrame::OnToggleExpand, this)));
    }
    if (m_pMaxButton)
        AddConnection(m_pMaxButton->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                   CEGUI::Event::Subscriber(&CFastkeyFrame::OnToggleExpand, this)));
    // The bar starts with every slot hidden.
    ShowSlots(false);
    return true;
}

void CFastkeyFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    for (uint32_t id : {kMsgSkillResult, kMsgSkills95, kMsgSkills9B, kMsgSkills9C, kMsgSkills98, kMsgSkillRecord,
                        kMsgBarsChanged})
        m_pPublisher->Subscribe(id, this);
}

void CFastkeyFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base handler always runs first; nothing below touches windows before Create.
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    switch (id) {
    case kMsgSkillResult:
    case kMsgSkills95:
    case kMsgSkills9C:
    case kMsgSkills98:
    case kMsgBarsChanged:
        Refresh();
        break;
    case kMsgSkillRecord:
        // lParam points at the record bytes that ReadShortcutRecord decodes into slot ids.
        LoadSlots(reinterpret_cast<const uint8_t*>(lParam));
        break;
    default:
        break;
    }
}

// Out of range or with no button the slot reads as empty, so the -1 from SlotIndex yields 0.
uint32_t CFastkeyFrame::GetSlotId(int slot) const {
    return slot >= 0 && slot < kSlots && m_pButtons[slot] ? static_cast<uint32_t>(m_pButtons[slot]->getID()) : 0;
}

// No range check here: callers pass an index from 0 to kSlots-1.
void CFastkeyFrame::SetSlotId(int slot, uint32_t id) {
    if (m_pButtons[slot])
        m_pButtons[slot]->setID(id);
}

// -1 for a null window or one that is not a slot button.
int CFastkeyFrame::SlotIndex(const CEGUI::Window* window) const {
    for (int i = 0; i < kSlots; ++i)
        if (window && m_pButtons[i] == window)
            return i;
    return -1;
}

// Leftmost empty slot, or kNoSlot when every existing button is filled.
uint8_t CFastkeyFrame::FindFreeSlot() const {
    for (int i = 0; i < kSlots; ++i)
        if (m_pButtons[i] && GetSlotId(i) == 0)
            return static_cast<uint8_t>(i);
    return kNoSlot;
}

bool CFastkeyFrame::SetSlot(uint8_t kind, uint8_t number, uint8_t slot, uint8_t line) {
    if (slot >= kSlots || !m_pButtons[slot])
        return false;
    // Life professions cannot be placed through this call; the id is kept only if it resolves to a
    // skill entry.
    if (kind != kShortcutBattleSkill && kind != kShortcutFreeMove && kind != kShortcutFunction &&
        kind != kShortcutMarriage)
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero || !hero->GetSkillMgr())
        return false;
    const uint32_t id = MakeShortcutId(kind, static_cast<uint16_t>(line << 8 | number));
    if (!ResolveSkillShortcut(m_pGameCore, id))
        return false;
    SetSlotId(slot, id);
    RefreshSlot(id);
    SaveSlot(m_pButtons[slot], id);
    return true;
}

void CFastkeyFrame::SaveSlot(CEGUI::Window* button, uint32_t id) {
    const int slot = SlotIndex(button);
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    // A window that is not a slot button is never saved.
    if (slot >= 0 && sender)
        sender->SaveShortcut(static_cast<uint8_t>(slot), id);
}

bool CFastkeyFrame::InBattle() const {
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    return state && state->GetState() == kStateBattle;
}

void CFastkeyFrame::Hint(int32_t textId) {
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->ShowHint(static_cast<uint32_t>(textId));
}

// The drag state lives on the pickup frame's slot; null when either is missing.
CEGUI::STRU_PICKUP_INFO* CFastkeyFrame::PickupInfo() const {
    CEGUI::CPickupCtrl* slot = m_pPickup ? m_pPickup->GetSlot() : nullptr;
    return slot ? &slot->GetPickupInfo() : nullptr;
}

void CFastkeyFrame::ShowSlots(bool show) {
    // Shows or hides every slot; while expanded, filled slots are then shown again, so
    // ShowSlots(false) hides only the empty ones there but hides all of them when folded.
    for (int i = 0; i < kSlots; ++i) {
        if (m_pButtons[i])
            m_pButtons[i]->setVisible(show);
        if (m_pFrames[i])
            m_pFrames[i]->setVisible(show);
    }
    if (!m_bExpanded)
        return;
    for (int i = 0; i < kSlots; ++i) {
        if (GetSlotId(i) == 0)
            continue;
        m_pButtons[i]->setVisible(true);
        if (m_pFrames[i])
            m_pFrames[i]->setVisible(true);
    }
}

void CFastkeyFrame::UpdateExpandState() {
    // The min button and background show while expanded, the max button while folded; frames of
    // filled slots are turned on with an expanded bar.
    if (m_pMinButton)
        m_pMinButton->setVisible(m_bExpanded);
    if (m_pBG)
        m_pBG->setVisible(m_bExpanded);
    if (m_pMaxButton)
        m_pMaxButton->setVisible(!m_bExpanded);
    for (int i = 0; i < kSlots; ++i) {
        if (m_pButtons[i])
            m_pButtons[i]->setVisible(m_bExpanded);
        if (m_bExpanded && GetSlotId(i) != 0 && m_pFrames[i])
            m_pFrames[i]->setVisible(true);
    }
}

void CFastkeyFrame::Refresh() {
    UpdateExpandState();
    for (int i = 0; i < kSlots; ++i) {
        // RefreshSlot(0) returns at once, so empty slots are only enabled or disabled.
        RefreshSlot(GetSlotId(i));
        if (m_pButtons[i])
            m_pButtons[i]->setEnabled(m_bSlotsEnabled);
    }
}

void CFastkeyFrame::LoadSlots(const uint8_t* record) {
    uint32_t ids[kSlots] = {};
    // If the record cannot be read the old ids stay, but the bar is still refreshed.
    if (ReadShortcutRecord(record, ids))
        for (int i = 0; i < kSlots; ++i)
            SetSlotId(i, ids[i]);
    Refresh();
}

// Clears the slots on screen only; nothing is sent through SaveSlot.
void CFastkeyFrame::ResetContent() {
    for (int i = 0; i < kSlots; ++i) {
        if (!m_pButtons[i])
            continue;
        m_pButtons[i]->setID(0);
        m_pButtons[i]->setProperty("Image", "");
        if (m_pFrames[i])
            m_pFrames[i]->setVisible(false);
    }
    if (m_pPickup)
        m_pPickup->ClearPickup();
}

// Redraws every slot holding this id, since one shortcut can sit in several slots.
void CFastkeyFrame::RefreshSlot(uint32_t id) {
    if (id == 0)
        return;
    const uint8_t kind = ShortcutKind(id);
    if (kind < kShortcutBattleSkill || kind > kShortcutMarriage || kind == kShortcutNone)
        return;
    const bool battle = InBattle();
    for (int i = 0; i < kSlots; ++i) {
        if (GetSlotId(i) != id)
            continue;
        CEGUI::Window* button = m_pButtons[i];
        int32_t rect[4] = {};
        ISkillEntry* entry = nullptr;
        ILifePro* pro = nullptr;
        // Life professions and skills resolve through different lookups.
        if (kind == kShortcutLifePro)
            pro = ResolveLifeShortcut(m_pGameCore, id);
        else
            entry = ResolveSkillShortcut(m_pGameCore, id);
        // An id that no longer resolves empties its slot and ends the refresh there.
        if (!entry && !pro) {
            button->setID(0);
            button->setProperty("Image", "");
            if (m_pFrames[i])
                m_pFrames[i]->setVisible(false);
            return;
        }
        if (pro)
            ShowImage(pro->GetIconFile(), pro->GetIconRect(rect), button);
        else
            ShowImage(entry->GetIconFile(), entry->GetIconRect(rect), button);
        bool usable;
        // Life professions and functions work only outside battle; skills only in battle and only
        // when their level is above 0.
        if (kind == kShortcutLifePro || kind == kShortcutFunction)
            usable = !battle;
        else
            usable = battle && entry->GetLevel() > 0;
        button->setProperty("ImageColours", usable ? GetWhiteColourRect() : GetRosyGreyColourRect());
        // User data is the resolved object only while usable; OnSlotMouseDown presses only such
        // slots.
        button->setUserData(usable ? (pro ? static_cast<void*>(pro) : static_cast<void*>(entry)) : nullptr);
    }
}

// Moves the button by offset pixels on both axes: +1 on press, -1 on release; OnSlotMouseLeaves
// resets any offset left over.
void CFastkeyFrame::Press(CEGUI::Window* button, float offset) {
    const CEGUI::UVector2 by(CEGUI::UDim(0, offset), CEGUI::UDim(0, offset));
    CEGUI::URect area = button->getArea();
    area.d_min += by;
    area.d_max += by;
    button->setArea(area);
}

bool CFastkeyFrame::OnSlotMouseDown(const CEGUI::EventArgs& args) {
    const auto* mouse = Mouse(args);
    if (!mouse || mouse->button != CEGUI::LeftButton || !mouse->window || !mouse->window->getUserData())
        return false;
    Press(mouse->window, 1.0f);
    return true;
}

bool CFastkeyFrame::OnSlotRightDown(const CEGUI::EventArgs& args) {
    const auto* mouse = Mouse(args);
    // Right clicks are claimed as handled so they go no further, with no action taken.
    return mouse && mouse->button == CEGUI::RightButton;
}

bool CFastkeyFrame::OnSlotMouseUp(const CEGUI::EventArgs& args) {
    const auto* mouse = Mouse(args);
    if (!mouse || mouse->button != CEGUI::LeftButton)
        return false;
    CEGUI::Window* button = mouse->window;
    const int slot = SlotIndex(button);
    if (slot < 0)
        return false;
    // The press is undone only where OnSlotMouseDown could have made it.
    if (button->getUserData())
        Press(button, -1.0f);
    const bool battle = InBattle();
    const uint32_t old = GetSlotId(slot);
    CEGUI::STRU_PICKUP_INFO* info = PickupInfo();
    const uint32_t kind = info ? info->kind : 0;
    // Nothing carried: Shift empties the slot and saves 0, otherwise the shortcut runs, in battle
    // only when HeroCommandFlag is set. Either way the result tells whether the slot held
    // anything.
    if (kind == 0) {
        if (mouse->sysKeys & CEGUI::Shift) {
            SetSlotId(slot, 0);
            button->setProperty("Image", "");
            SaveSlot(button, 0);
            return old != 0;
        }
        if (!battle || HeroCommandFlag())
            UseShortcut(old);
        return old != 0;
    }
    // Carried items of other kinds are not taken.
    if (!IsDragKind(kind))
        return false;
    button->setTooltipText("");
    // The new id joins the carried kind with the carried object id.
    const uint32_t id = MakeShortcutId(static_cast<uint8_t>(kind), info->objectId);
    SetSlotId(slot, id);
    // Dropping on an empty slot ends the drag and folds the empty slots.
    if (old == 0) {
        if (m_pPickup)
            m_pPickup->CancelPickup();
        ShowSlots(false);
    } else if (m_pPickup) {
        // The old entry stays on the cursor: the drag goes on with it.
        int32_t rect[4] = {};
        const wchar_t* file = nullptr;
        if (ShortcutKind(old) == kShortcutLifePro) {
            if (ILifePro* pro = ResolveLifeShortcut(m_pGameCore, old)) {
                file = pro->GetIconFile();
                pro->GetIconRect(rect);
            }
        } else if (ISkillEntry* entry = ResolveSkillShortcut(m_pGameCore, old)) {
            file = entry->GetIconFile();
            entry->GetIconRect(rect);
        }
        if (file) {
            CPickupCtrlFrame::STRU_IMAGE_REQUEST request;
            request.kind = ShortcutKind(old);
            // Owner and the carried object id take the old id's low 16 bits, so a later drop
            // rebuilds an id from the carried kind and object id through MakeShortcutId.
            request.owner = static_cast<int32_t>(old & 0xFFFF);
            request.file = file;
            request.source = button;
            request.left = rect[0];
            request.top = rect[1];
            request.right = rect[2];
            request.bottom = rect[3];
            m_pPickup->PickupImage(request);
            if (CEGUI::STRU_PICKUP_INFO* carried = PickupInfo())
                carried->objectId = static_cast<uint16_t>(old & 0xFFFF);
        }
    }
    RefreshSlot(id);
    SaveSlot(button, id);
    // In battle a drop is followed by hint 12052.
    if (battle)
        Hint(12052);
    return true;
}

void CFastkeyFrame::OnHotKeySlot(CEGUI::Window* button) {
    const int slot = SlotIndex(button);
    if (slot < 0)
        return;
    // A hot key follows the same battle rule as a click.
    if (InBattle() && !HeroCommandFlag())
        return;
    UseShortcut(GetSlotId(slot));
}

void CFastkeyFrame::SendBattleCommand(uint32_t id, uint32_t value) {
    // Sends the command with 7 and the value, sets cursor type 18, then hides the battle bars and
    // the tooltip.
    if (m_pPublisher)
        m_pPublisher->Send(id, 7, value, 0, 0);
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->SetCursorType(18);
    if (m_pWndMgr)
        for (const wchar_t* name :
             {L"BattleBarFrame", L"BattleStuntFrame", L"BattleSkillFrame", L"BattleItemFrame", L"TooltipsFrame"})
            m_pWndMgr->ShowFrame(name, false, true);
}

void CFastkeyFrame::UseFunction(uint32_t function) {
    // Checks run in order and stop at the first failure, each with its own hint; FunctionAllowed
    // may give a text id, shown only when non-zero. m_pGameCore is used unchecked because
    // UseShortcut has already tested it.
    if (HeroBagHasKind54Item()) {
        Hint(4034);
        return;
    }
    if (StallShown()) {
        Hint(16005);
        return;
    }
    if (HeroBusyWithProgress(m_pGameCore))
        return;
    int32_t text = 0;
    if (!FunctionAllowed(m_pGameCore, function, &text)) {
        if (text)
            Hint(text);
        return;
    }
    if (IRequestSender* sender = m_pGameCore->GetRequestSender())
        sender->UseFunction(function);
}

void CFastkeyFrame::UseShortcut(uint32_t id) {
    if (id == 0 || !m_pGameCore)
        return;
    IHome* home = m_pGameCore->GetHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    // Nothing runs while the home is being edited or the state is kStatePageant.
    if (elements && elements->IsEditing())
        return;
    IGameStateMgr* state = m_pGameCore->GetStateMgr();
    const int32_t now = state ? state->GetState() : 0;
    if (now == kStatePageant)
        return;
    const bool battle = now == kStateBattle;
    const uint8_t number = ShortcutNumber(id);
    switch (ShortcutKind(id)) {
    case kShortcutBattleSkill:
        if (battle && ResolveSkillShortcut(m_pGameCore, id))
            SendBattleCommand(kMsgBattleSkill, uint32_t(ShortcutLine(id)) << 16 | number);
        break;
    case kShortcutFreeMove:
        if (battle && ResolveSkillShortcut(m_pGameCore, id))
            SendBattleCommand(kMsgFreeMove, number);
        break;
    case kShortcutMarriage:
        if (battle && ResolveSkillShortcut(m_pGameCore, id))
            SendBattleCommand(kMsgMarriageSkill, number);
        break;
    case kShortcutLifePro:
        // Outside battle a life profession opens MakeFrame set to that number.
        if (!battle && m_pWndMgr) {
            if (auto* make = dynamic_cast<CMakeFrame*>(m_pWndMgr->GetDlg(L"MakeFrame", true)))
                make->SetLifePro(number);
            m_pWndMgr->ShowFrame(L"MakeFrame", true, true);
        }
        break;
    case kShortcutFunction:
        if (!battle)
            UseFunction(number);
        break;
    default:
        break;
    }
}

bool CFastkeyFrame::OnSlotMouseMove(const CEGUI::EventArgs& args) {
    const auto* mouse = Mouse(args);
    CEGUI::Window* button = EventWindow(args);
    const int slot = SlotIndex(button);
    if (slot < 0)
        return false;
    const uint32_t id = GetSlotId(slot);
    ISkillEntry* entry = nullptr;
    ILifePro* pro = nullptr;
    if (id != 0) {
        if (ShortcutKind(id) == kShortcutLifePro)
            pro = ResolveLifeShortcut(m_pGameCore, id);
        else
            entry = ResolveSkillShortcut(m_pGameCore, id);
    }
    // Without mouse args the tip is placed at (0, 0).
    const float x = mouse ? mouse->position.d_x : 0.f, y = mouse ? mouse->position.d_y : 0.f;
    if (entry || pro) {
        button->setTooltipText("");
        auto* tips = m_pWndMgr ? dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)) : nullptr;
        if (tips) {
            if (pro)
                tips->ShowFastkeyTip(pro, x, y, slot);
            else if (ISkillData* record = entry->GetTipRecord())
                tips->BuildSkillDesc(record, x, y, slot, nullptr);
            m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        }
        return true;
    }
    CEGUI::STRU_PICKUP_INFO* info = PickupInfo();
    // An empty slot under a dragged shortcut shows a tooltip saying Shift plus left click deletes,
    // instead of the tips frame.
    if (info && IsDragKind(info->kind)) {
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        button->setTooltipText(ToGuiString(L"Shift键和鼠标左键同时按下可删除!"));
    }
    return true;
}

// A restored pickup is cleared and the empty slots fold away.
bool CFastkeyFrame::OnPickupRestore(const CEGUI::EventArgs&) {
    if (m_pPickup)
        m_pPickup->ClearPickup();
    ShowSlots(false);
    return true;
}

bool CFastkeyFrame::OnSlotMouseLeaves(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    CEGUI::STRU_PICKUP_INFO* info = PickupInfo();
    // Empty slots fold away unless a drag is still on, so drop targets stay visible during a drag.
    if (!info || info->kind == 0)
        ShowSlots(false);
    // Every button returns to its saved area, undoing a press whose button-up never came.
    for (int i = 0; i < kSlots; ++i)
        if (m_pButtons[i] && i < static_cast<int>(m_areas.size()))
            m_pButtons[i]->setArea(m_areas[i]);
    return true;
}

bool CFastkeyFrame::OnMinButtonMouseMove(const CEGUI::EventArgs&) {
    ShowSlots(true);
    return true;
}

bool CFastkeyFrame::OnToggleExpand(const CEGUI::EventArgs&) {
    // Both min and max buttons call this; on expanding all slots show first, then
    // UpdateExpandState sets the buttons.
    m_bExpanded = !m_bExpanded;
    if (m_bExpanded)
        ShowSlots(true);
    UpdateExpandState();
    return true;
}

}  // namespace KZ
