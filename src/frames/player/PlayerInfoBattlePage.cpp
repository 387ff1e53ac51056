// The character sheet's battle page: battle values with the change display after an equipment
// change, the twelve worn items and three consumables with their glow and tooltips, putting items
// on and off through the pickup, and the model preview.
#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/bars/BarHelpers.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/BagTables.h"
#include "frames/player/PlayerInfoFrame.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

using namespace sheet_msg;

namespace {

// Bag ids 0 (worn), 2 (main) and 5 (consumables), and the pickup kinds stored in the pickup info:
// 2 worn item, 1 bag item, 5 consumable, with 0 meaning nothing is picked up.
constexpr int32_t kEquipBag = 0, kMainBag = 2, kConsumeBag = 5;
constexpr uint32_t kPickupWorn = 2, kPickupBagItem = 1, kPickupConsume = 5;
// The accumulator of the change display: one for all sheets.
uint32_t g_changeDisplayMs = 0;

// Slot i gets window ID i + 1, which is its worn-bag position: SlotFeet is 1, SlotHander1 is 5,
// SlotHander2 is 7, SlotTool1 is 11 and Car is 12.
const char* const kEquipSlots[12] = {"SlotFeet",    "SlotBelt",  "SlotBody",    "SlotHead",
                                     "SlotHander1", "SlotNeck",  "SlotHander2", "SlotWeapon",
                                     "SlotFinger2", "SlotFinger1", "SlotTool1", "Car"};
// The fourteen battle values: label, index into the values, the way it is shown.
enum class EShow { Pair, PairNoBonus, Plain, Strike, DodgeSeveral };
struct STRU_VALUE_ROW {
    const char* name;
    int index;
    EShow show;
};
// For Pair and PairNoBonus rows the index also picks the current value from {life, mana, rage}, so
// those rows must keep indexes 0..2.
const STRU_VALUE_ROW kRows[14] = {
    {"Img3HP", 0, EShow::Pair},           {"Img3MP", 1, EShow::Pair},
    {"Img3Dander", 2, EShow::PairNoBonus}, {"Img3Speed", 24, EShow::Plain},
    {"Img3HitRate", 19, EShow::Plain},    {"Img3Dodge", 22, EShow::Plain},
    {"Img3Strike", 18, EShow::Strike},    {"Img3DodgeSeveral", 17, EShow::DodgeSeveral},
    {"Img3CounterAttack", 23, EShow::Plain}, {"Img3Attack", 3, EShow::Plain},
    {"Img3Defense", 4, EShow::Plain},     {"Img3MagicAttack", 10, EShow::Plain},
    {"Img3MagicDefense", 11, EShow::Plain}, {"Img3Resist", 21, EShow::Plain}};

std::wstring Format(const wchar_t* format, ...) {
    wchar_t buffer[64] = {};
    va_list args;
    va_start(args, format);
    // Writes at most 40 wide characters, the terminator included, into the zeroed buffer.
    std::vswprintf(buffer, 40, format, args);
    va_end(args);
    return buffer;
}

const CEGUI::String& LimeColourRect() {
    // Built once on first use and shared by every call.
    static const CEGUI::String lime = MakeColourRect(0xFF66FF00);
    return lime;
}

int32_t WindowId(const CEGUI::EventArgs& args) {
    const auto* w = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    // Returns -1 when the args carry no window.
    return w && w->window ? static_cast<int32_t>(w->window->getID()) : -1;
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args) {
    const auto* w = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return w ? w->window : nullptr;
}

bool IsButton(const CEGUI::EventArgs& args, CEGUI::MouseButton button) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == button;
}

// The bag's own busy marks, free-position search and slot kinds come with the bag's game-logic
// interface; until it lands they stand on what IBag and IItem offer: a blocked position is busy,
// the first empty position is free, and a slot takes the equipment whose own position it is.
// The bag's own operations and its one equipment table.
namespace bag_seam {
// A position counts as busy when it is marked pending or the bag reports it blocked.
bool IsPending(IBag* bag, int32_t pos) { return bag && (bag->IsPending(pos) || bag->IsItemBlocked(pos)); }
void SetPending(IBag* bag, int32_t pos) {
    if (bag)
        bag->SetPending(pos);
}
// -1 without a bag, as well as when the bag has no free position.
int32_t FindFreePos(IBag* bag) { return bag ? bag->FindFreePos() : -1; }
bool IsSlotKindAccepted(int32_t slot, IItem* item) {
    return item && KZ::IsSlotKindAccepted(slot, item->GetEquipmentKind());
}
// The glow's class is the item's kind: only kind 1 takes the enhancement tiers, other equipment
// kinds (33..36) glow as plain items.
uint8_t ItemClass(IItem* item) { return static_cast<uint8_t>(item ? item->GetKind() : 0); }
uint8_t EnhanceLevel(IItem* item) { return item ? item->GetEnhanceLevel() : 0; }
}  // namespace bag_seam

}  // namespace

uint32_t ItemGlowKey(uint8_t itemClass, uint8_t enhanceLevel, uint8_t quality) {
    uint32_t flag = 0, tier = 6;
    if (itemClass == 1) {
        flag = 1;
        // Tiers: levels 0..5 give 0, 6..8 give 6, 9..11 give 9, and 12 or more give 12. Example:
        // class 1, level 10, quality 3 gives (1 << 16) | (9 << 8) | 3 = 0x10903; any other class
        // with quality 2 gives (6 << 8) | 2 = 0x602.
        tier = enhanceLevel < 6 ? 0 : enhanceLevel < 9 ? 6 : enhanceLevel < 12 ? 9 : 12;
    }
    return (flag << 16) | (tier << 8) | quality;
}

void CPlayerInfoFrame::CreateBattlePage() {
    m_pPickup = m_pWndMgr ? dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true)) : nullptr;
    for (int i = 0; i < 14; ++i)
        m_pValueLabels[i] = W(kRows[i].name);
    for (int n = 0; n < 6; ++n)
        m_pExtraLabels[n] = W(("FreeImg" + std::to_string(n + 1) + "Text").c_str());
    m_pPreview = W("Preview");
    // A label or string missing from the layout or string table just gets no tooltip.
    static const std::pair<const char*, uint32_t> kTips[] = {
        {"HPColon", 100562},      {"MPColon", 100563},          {"DanderColon", 100581},
        {"AttackColon", 100568},  {"DefenseColon", 100569},     {"MagicAttackColon", 100573},
        {"MagicDefenseColon", 100574}, {"HitRateColon", 100570}, {"DodgeColon", 100571},
        {"StrikeColon", 100575},  {"CounterAttackColon", 100576}, {"SpeedColon", 100572}};
    for (const auto& [name, id] : kTips) {
        CEGUI::Window* label = W(name);
        const wchar_t* text = m_pStrings ? m_pStrings->GetText(id) : nullptr;
        if (label && text)
            label->setTooltipText(ToGuiString(text));
    }
    for (int i = 0; i < 12; ++i) {
        CEGUI::Window* slot = m_pEquipSlots[i] = W(kEquipSlots[i]);
        if (!slot)
            continue;
        slot->setID(static_cast<CEGUI::uint>(i + 1));
        Bind(slot, CEGUI::Window::EventMouseLeavesArea, &CPlayerInfoFrame::OnSlotMouseLeaves);
        Bind(slot, CEGUI::Window::EventMouseMove, &CPlayerInfoFrame::ShowEquipTip);
        Bind(slot, CEGUI::Window::EventMouseButtonDown, &CPlayerInfoFrame::OnEquipSlotLeftDown);
        // Left and right handlers share the press event; each one checks the button with IsButton
        // and returns false for the other.
        Bind(slot, CEGUI::Window::EventMouseButtonDown, &CPlayerInfoFrame::OnEquipSlotRightDown);
        // When the pickup is restored, the whole group is redrawn from the bag.
        Bind(slot, CEGUI::CPickupCtrl::EventPickupRestore, &CPlayerInfoFrame::RefreshEquipSlots);
    }
    for (int n = 0; n < 3; ++n) {
        CEGUI::Window* slot = m_pConsumeSlots[n] = W(("Consume" + std::to_string(n)).c_str());
        if (!slot)
            continue;
        // Consumable slots use IDs 0..2, their positions in bag 5.
        slot->setID(static_cast<CEGUI::uint>(n));
        Bind(slot, CEGUI::Window::EventMouseMove, &CPlayerInfoFrame::ShowConsumeTip);
        Bind(slot, CEGUI::Window::EventMouseLeavesArea, &CPlayerInfoFrame::OnSlotMouseLeaves);
        Bind(slot, CEGUI::Window::EventMouseButtonDown, &CPlayerInfoFrame::OnConsumeSlotLeftDown);
        Bind(slot, CEGUI::CPickupCtrl::EventPickupRestore, &CPlayerInfoFrame::RefreshConsumeSlots);
    }
    if (CEGUI::Window* back = W("BattlePageImg2"))
        AddConnection(back->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                           CEGUI::Event::Subscriber([](const CEGUI::EventArgs&) { return true; })));
    ResetContent();
}

void CPlayerInfoFrame::SubscribeBattlePage() {
    for (uint32_t id : {k20040A, k20040B, k20040E, k20040F, k20041A, k200B9E, k20041D, k20041B, k20041C, k200450,
                        k200451, k200452, k20041F, k200423, k200424, k200425, k200786, k200442})
        m_pPublisher->Subscribe(id, this);
}

void CPlayerInfoFrame::OnBattlePageMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Messages are ignored until the frame is created and while its root window is hidden.
    if (!m_bCreated || !m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    const uint32_t code = static_cast<uint32_t>(wParam);
    switch (id) {
    case k20040A:
    case k20040B:
    case k20040E:
    case k20040F:
    case k20042D:
    case k200442:
    case k200786:
    case k200B9E:
        Refresh();
        break;
    case k20041A:
    case k20041B:
    case k20041C:
    case k20043F:
        if (code != kResultOk)
            ShowText(code);
        break;
    case k20042C: {
        // For this message lParam carries a pointer to an int32 result rather than a value.
        const auto* result = reinterpret_cast<const int32_t*>(lParam);
        if (!result)
            break;
        if (static_cast<uint32_t>(*result) != kResultOk)
            ShowText(static_cast<uint32_t>(*result));
        else
            Refresh();
        break;
    }
    case k200423:
    case k200424:
    case k200425:
        // The diffs are drawn before the slots are redrawn, while m_valuesBefore still holds the
        // snapshot.
        if (id == k200425 && m_bChangePending)
            ShowAttributeChanges();
        if (code != kResultOk)
            ShowText(code);
        // Slots are only redrawn while page 2 is visible.
        if (m_pPages[2] && m_pPages[2]->isVisible()) {
            DrawSlots(kEquipBag);
            DrawSlots(kConsumeBag);
        }
        if (id == k200425)
            ClearPickup();
        break;
    case k200450:
        OnHpChanged();
        break;
    case k200451:
        OnMpChanged();
        break;
    case k200452:
        OnRageChanged();
        break;
    default:
        break;
    }
}

void CPlayerInfoFrame::RefreshBattlePage() {
    if (!m_bCreated)
        return;
    RefreshAttributes();
    DrawSlots(kEquipBag);
    DrawSlots(kConsumeBag);
    RefreshPreview();
}

void CPlayerInfoFrame::RefreshAttributes() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* a = hero ? hero->GetAttribValues() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* b = hero ? hero->GetBonusValues() : nullptr;
    const STRU_HERO_INFO* c = hero ? hero->GetHeroInfo() : nullptr;
    if (!a || !c)
        return;
    // All 75 values are zero and it is built once; it stands in for the bonus record.
    static const STRU_UNIT_ATTRIB_VALUES kNone = [] {
        STRU_UNIT_ATTRIB_VALUES none;
        std::fill(none.nValues, none.nValues + 75, 0);
        return none;
    }();
    IBattleMgr* battle = m_pGameCore->GetBattleMgr();
    // Only bits 0x3C of the battle mode count. Bonus values drop to zero without a bonus record,
    // in mode 0x30, or in mode 8 during a battle.
    const uint8_t mode = battle ? static_cast<uint8_t>(battle->GetModeFlags() & 0x3C) : 0;
    if (!b || mode == 0x30 || (mode == 8 && InBattle()))
        b = &kNone;
    const int32_t current[3] = {c->nLife, c->nMana, c->nRage};
    for (int i = 0; i < 14; ++i) {
        CEGUI::Window* label = m_pValueLabels[i];
        if (!label)
            continue;
        const STRU_VALUE_ROW& row = kRows[i];
        const int32_t sum = a->nValues[row.index] + b->nValues[row.index];
        // PairNoBonus rows keep their colour; every other row goes back to white, which undoes the
        // lime or red of a change display.
        if (row.show != EShow::PairNoBonus)
            label->setProperty("TextColours", GetWhiteColourRect());
        std::wstring text;
        switch (row.show) {
        case EShow::Pair: text = Format(L"%u/%u", current[row.index], sum); break;
        case EShow::PairNoBonus: text = Format(L"%u/%u", current[row.index], a->nValues[row.index]); break;
        case EShow::Plain: text = Format(L"%u", sum); break;
        // Example: a sum of 1550 shows "15%" for Strike (integer division) and "15.5%" for
        // DodgeSeveral.
        case EShow::Strike: text = Format(L"%d%%", sum / 100); break;
        case EShow::DodgeSeveral: text = Format(L"%.1f%%", sum / 100.0); break;
        }
        label->setText(ToGuiString(text));
    }
    for (int n = 0; n < 6; ++n)
        if (m_pExtraLabels[n])
            m_pExtraLabels[n]->setText(ToGuiString(Format(L"%u", a->nValues[50 + n] / 10)));
}

void CPlayerInfoFrame::BeginChangeDisplay() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* a = hero ? hero->GetAttribValues() : nullptr;
    m_bChangePending = true;
    // The snapshot is taken before the move request. The pending flag lets k200425 draw the diffs
    // and UpdateScenePosition time them out.
    if (a && a != &m_valuesBefore)
        m_valuesBefore = *a;
}

// Compares only the base values, not the bonus values, with the snapshot. Rows that did not change
// keep their current text. Example: attack 120 to 135 shows "+15" in lime; Strike falling by 300
// shows "-3" in red.
void CPlayerInfoFrame::ShowAttributeChanges() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* a = hero ? hero->GetAttribValues() : nullptr;
    if (!a)
        return;
    for (int i = 0; i < 14; ++i) {
        const STRU_VALUE_ROW& row = kRows[i];
        CEGUI::Window* label = m_pValueLabels[i];
        if (!label || row.show == EShow::PairNoBonus)
            continue;
        const int32_t d = a->nValues[row.index] - m_valuesBefore.nValues[row.index];
        if (d == 0)
            continue;
        std::wstring text;
        bool up = d > 0;
        if (row.show == EShow::Strike) {
            const double x = d / 100.0;
            up = x > 0;
            text = Format(up ? L"+%.0f" : L"%.0f", x);
        } else if (row.show == EShow::DodgeSeveral) {
            text = Format(up ? L"+%.1f" : L"%.1f", d / 100.0);
        } else {
            text = Format(up ? L"+%u" : L"%d", d);
        }
        label->setProperty("TextColours", up ? LimeColourRect() : GetRedColourRect());
        label->setText(ToGuiString(text));
    }
}

void CPlayerInfoFrame::UpdateScenePosition(uint32_t elapsedMs) {
    if (!m_bChangePending)
        return;
    // The accumulator is one global for every sheet, and it only grows while a change is pending.
    // Example: 16 ms frames cross 2000 after 126 calls, and then the real values come back.
    g_changeDisplayMs += elapsedMs;
    if (g_changeDisplayMs > 2000) {
        RefreshAttributes();
        g_changeDisplayMs = 0;
        m_bChangePending = false;
    }
}

bool CPlayerInfoFrame::RefreshEquipSlots(const CEGUI::EventArgs&) {
    DrawSlots(kEquipBag);
    return true;
}

bool CPlayerInfoFrame::RefreshConsumeSlots(const CEGUI::EventArgs&) {
    DrawSlots(kConsumeBag);
    return true;
}

// The slot is fully blanked first, so an empty position ends up clear. The glow is only applied
// for a nonzero quality with game data present, and only for effect properties the slot actually
// has.
void DrawItemSlot(CEGUI::Window* slot, IItem* item, IGameDataMgr* data) {
    slot->setText("");
    SetStaticImage(L"", slot);
    CEGUI::CWindowExt::SetEffectEnabled(slot, false);
    if (!item)
        return;
    if (const STRU_ITEM_ICON* icon = item->GetIcon())
        SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, slot, true);
    const STRU_GAME_ITEM_EXT* ext = item->GetExtInfo();
    if (!ext || ext->quality == 0 || !data)
        return;
    const auto effects =
        data->GetSlotEffect(ItemGlowKey(bag_seam::ItemClass(item), bag_seam::EnhanceLevel(item), ext->quality));
    if (effects.empty())
        return;
    CEGUI::CWindowExt::SetEffectEnabled(slot, true);
    for (const auto& [name, value] : effects)
        if (slot->isPropertyPresent(ToGuiString(name)))
            slot->setProperty(ToGuiString(name), ToGuiString(value));
}

// The first colour record is required; without it the call returns false and the view is left
// unchanged. Alpha is forced to FF; without a second record that part gets id 0 and white. The
// view must be non-null.
bool ApplyLookColours(IModelView* view, IGameDataMgr* data, const STRU_HERO_LOOK_INFO& look) {
    const STRU_COLOUR_RECORD* c1 = data ? data->GetColourRecord(look.dwColour1) : nullptr;
    const STRU_COLOUR_RECORD* c2 = data ? data->GetColourRecord(look.dwColour2) : nullptr;
    if (!c1)
        return false;
    if (c2) {
        view->SetPartIds(c1->wPart, c2->wPart);
        view->SetPartParams(static_cast<int32_t>(c1->dwSecond), static_cast<int32_t>(c2->dwSecond), 0);
        view->SetPartColours(c1->dwRgb | 0xFF000000u, c2->dwRgb | 0xFF000000u, 0xFFFFFFFFu);
    } else {
        view->SetPartIds(c1->wPart, 0);
        view->SetPartParams(static_cast<int32_t>(c1->dwSecond), 0, 0);
        view->SetPartColours(c1->dwRgb | 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu);
    }
    return true;
}

void CPlayerInfoFrame::DrawSlots(int32_t bagId) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(bagId) : nullptr;
    if (!bag)
        return;
    const bool equipment = bagId == kEquipBag;
    CEGUI::Window* const* slots = equipment ? m_pEquipSlots : m_pConsumeSlots;
    const int count = equipment ? 12 : 3;
    for (int i = 0; i < count; ++i) {
        CEGUI::Window* slot = slots[i];
        if (!slot)
            continue;
        // The slot's ID is used as the bag position.
        IItem* item = bag->GetItem(static_cast<int32_t>(slot->getID()), 0);
        DrawItemSlot(slot, item, m_pGameData);
        if (item && equipment && slot->isPropertyPresent("ImageColours"))
            slot->setProperty("ImageColours", hero->CanEquip(item) ? GetWhiteColourRect() : GetRedColourRect());
    }
    // A pickup taken from this group is dropped: its slot shows the item again.
    CEGUI::CPickupCtrl* ctrl = m_pPickup ? m_pPickup->GetSlot() : nullptr;
    if (ctrl && ctrl->GetPickupInfo().kind != 0 && ctrl->GetPickupInfo().container == bagId)
        ClearPickup();
}

void CPlayerInfoFrame::ClearPickup() {
    if (m_pPickup)
        m_pPickup->ClearPickup();
}

// --- Tooltips -----------------------------------------------------------------------------------

void CPlayerInfoFrame::HideTooltip() {
    // Hides the tooltip only if it is visible.
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
}

bool CPlayerInfoFrame::ShowEquipTip(const CEGUI::EventArgs& args) {
    ShowSlotTip(args, kEquipBag);
    return true;
}

bool CPlayerInfoFrame::ShowConsumeTip(const CEGUI::EventArgs& args) {
    ShowSlotTip(args, kConsumeBag);
    return true;
}

void CPlayerInfoFrame::ShowSlotTip(const CEGUI::EventArgs& args, int32_t bagId) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(bagId) : nullptr;
    CEGUI::Window* window = EventWindow(args);
    const int32_t id = WindowId(args);
    IItem* item = bag ? bag->GetItem(id, 0) : nullptr;
    CEGUI::CPickupCtrl* ctrl = m_pPickup ? m_pPickup->GetSlot() : nullptr;
    const bool pickedSource = ctrl && ctrl->GetPickupInfo().kind != 0 && ctrl->GetPickupInfo().source == window;
    auto* tips = dynamic_cast<CTooltipsFrame*>(m_pTooltips);
    // No tip when the slot is empty or is the source of the current pickup, since that slot has
    // been drawn blank.
    if (!item || pickedSource || !tips || !m_pWndMgr) {
        HideTooltip();
        return;
    }
    // When the tip is already up for the same ID, ShowFrame is not called again and ShowObjectTip
    // is told the tip is already showing.
    const bool showing = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && id == m_nLastTipSlot;
    if (!showing) {
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        m_nLastTipSlot = id;
    }
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Without mouse args the tip is placed at (0, 0).
    const CEGUI::Vector2f at = mouse ? mouse->position : CEGUI::Vector2f(0.f, 0.f);
    tips->ShowObjectTip(item, at.d_x, at.d_y, 1, showing, true);
}

bool CPlayerInfoFrame::OnSlotMouseLeaves(const CEGUI::EventArgs&) {
    HideTooltip();
    return true;
}

// --- Putting items on and off -------------------------------------------------------------------

bool CPlayerInfoFrame::CanEquip(int32_t container, int32_t position, int32_t slot) {
    IHero* hero = m_pGameCore->GetHero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(container) : nullptr;
    IItem* item = bag ? bag->GetItem(position, 0) : nullptr;
    if (!item)
        return false;
    // The checks run in order, and each failure shows its own text: 7020 for the wrong slot kind,
    // 7021 when the hero cannot equip the item, and 7046 for position 11 (SlotTool1) while the
    // state manager reports state 4.
    if (!bag_seam::IsSlotKindAccepted(slot, item)) {
        ShowText(7020);
        return false;
    }
    if (!hero->CanEquip(item)) {
        ShowText(7021);
        return false;
    }
    IGameStateMgr* states = m_pGameCore->GetStateMgr();
    if (slot == 11 && states && states->GetState() == 4) {
        ShowText(7046);
        return false;
    }
    return true;
}

bool CPlayerInfoFrame::BeginSlotPress(const CEGUI::EventArgs& args, int32_t bagId, SlotPress& press) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return false;
    // Action 64 must be allowed (else text 9050). The press is usable only when the bag, the
    // pickup control and the request sender all exist; the slot is the window ID, which is -1
    // without a window.
    if (!hero->IsActionAllowed(64)) {
        ShowText(9050);
        return false;
    }
    press.bags = hero->GetBagMgr();
    press.bag = press.bags ? press.bags->GetBag(bagId) : nullptr;
    press.ctrl = m_pPickup ? m_pPickup->GetSlot() : nullptr;
    press.sender = m_pGameCore->GetRequestSender();
    press.slot = WindowId(args);
    return press.bag && press.ctrl && press.sender;
}

bool CPlayerInfoFrame::LinkOrPickUp(const CEGUI::EventArgs& args, IItem* here, int32_t pickupKind, int32_t bagId,
                                    int32_t slot) {
    // A Ctrl-click sends k200B15 with the item's type id and extended info instead of picking the
    // item up, and returns false.
    if (const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
        mouse && (mouse->sysKeys & CEGUI::Control)) {
        if (m_pPublisher)
            m_pPublisher->Send(k200B15, here->GetTypeId(), reinterpret_cast<uintptr_t>(here->GetItemExtInfo()), 0, 0);
        return false;
    }
    CPickupCtrlFrame::STRU_ITEM_REQUEST request;
    request.kind = pickupKind;
    request.index = slot;
    request.source = EventWindow(args);
    m_pPickup->PickupItem(request, bagId);
    // The picked-up item leaves its slot, worn or carried alike.
    if (CEGUI::Window* window = request.source) {
        window->setText("");
        SetStaticImage(L"", window);
        CEGUI::CWindowExt::SetEffectEnabled(window, false);
    }
    return true;
}

bool CPlayerInfoFrame::OnEquipSlotLeftDown(const CEGUI::EventArgs& args) {
    if (!IsButton(args, CEGUI::LeftButton))
        return false;
    SlotPress press;
    if (!BeginSlotPress(args, kEquipBag, press))
        return true;
    IBagMgr* bags = press.bags;
    IBag* worn = press.bag;
    CEGUI::CPickupCtrl* ctrl = press.ctrl;
    IRequestSender* sender = press.sender;
    const int32_t s = press.slot;
    // Records the slot for ShowSlotTip's same-slot check.
    m_nLastTipSlot = s;
    IGameStateMgr* states = m_pGameCore->GetStateMgr();
    if ((s == 11 && states && states->GetState() == 4) || bag_seam::IsPending(worn, s)) {
        ShowText(7046);
        return true;
    }
    CEGUI::STRU_PICKUP_INFO& info = ctrl->GetPickupInfo();
    IItem* here = worn->GetItem(s, 0);
    switch (info.kind) {
    case 0:
        // With nothing picked up, a press on an occupied slot picks up its worn item.
        if (!here)
            break;
        LinkOrPickUp(args, here, kPickupWorn, kEquipBag, s);
        break;
    case kPickupBagItem: {
        IBag* from = bags->GetBag(info.container);
        IItem* item = from ? from->GetItem(info.index, 0) : nullptr;
        if (!item)
            break;
        // The item must be equipment, pass CanEquip and target a position that is not busy. The
        // snapshot is taken, the move is sent, and both positions are marked pending until the
        // server answers; any failure cancels the pickup.
        if (item->IsEquipment() && CanEquip(info.container, info.index, s) && !bag_seam::IsPending(worn, s)) {
            BeginChangeDisplay();
            sender->MoveItem(static_cast<uint8_t>(info.container), static_cast<uint8_t>(info.index), kEquipBag,
                             static_cast<uint8_t>(s), 0);
            bag_seam::SetPending(worn, s);
            bag_seam::SetPending(from, info.index);
        } else {
            m_pPickup->CancelPickup();
        }
        break;
    }
    case kPickupWorn:
        if (!here || s != info.index) {
            // Between worn slots only positions 5 and 7 (SlotHander1 and SlotHander2) swap. Any
            // other free pair leaves the pickup as it is; a busy position cancels it.
            if (bag_seam::IsPending(worn, info.index) || bag_seam::IsPending(worn, s)) {
                m_pPickup->CancelPickup();
            } else if ((s == 5 && info.index == 7) || (s == 7 && info.index == 5)) {
                sender->MoveItem(static_cast<uint8_t>(info.container), static_cast<uint8_t>(info.index), kEquipBag,
                                 static_cast<uint8_t>(s), 0);
                bag_seam::SetPending(worn, s);
                bag_seam::SetPending(worn, info.index);
            }
        } else {
            // Dropping a worn item back onto its own occupied slot cancels the pickup.
            m_pPickup->CancelPickup();
        }
        break;
    default:
        break;
    }
    return true;
}

bool CPlayerInfoFrame::OnEquipSlotRightDown(const CEGUI::EventArgs& args) {
    if (!IsButton(args, CEGUI::RightButton))
        return false;
    HideTooltip();
    // Refused during a battle (text 12052), with no free main-bag position (6024), or when that
    // position is busy (7046).
    if (InBattle()) {
        ShowText(12052);
        return true;
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* main = bags ? bags->GetBag(kMainBag) : nullptr;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (!main || !sender)
        return true;
    const int32_t p = bag_seam::FindFreePos(main);
    if (p < 0) {
        ShowText(6024);
        return true;
    }
    if (bag_seam::IsPending(main, p)) {
        ShowText(7046);
        return true;
    }
    IBag* worn = bags->GetBag(kEquipBag);
    if (!worn)
        return true;
    const int32_t s = WindowId(args);
    m_nLastTipSlot = s;
    // The move is sent only when the free position is really empty and the worn slot holds an
    // item; it goes to the first free main-bag position.
    if (!main->GetItem(p, 0) && worn->GetItem(s, 0)) {
        BeginChangeDisplay();
        sender->MoveItem(kEquipBag, static_cast<uint8_t>(s), kMainBag, static_cast<uint8_t>(p), 0);
        bag_seam::SetPending(main, p);
        bag_seam::SetPending(worn, s);
    }
    return true;
}

bool CPlayerInfoFrame::OnConsumeSlotLeftDown(const CEGUI::EventArgs& args) {
    if (!IsButton(args, CEGUI::LeftButton))
        return false;
    SlotPress press;
    if (!BeginSlotPress(args, kConsumeBag, press))
        return true;
    IBagMgr* bags = press.bags;
    IBag* pack = press.bag;
    CEGUI::CPickupCtrl* ctrl = press.ctrl;
    IRequestSender* sender = press.sender;
    const int32_t s = press.slot;
    IItem* here = pack->GetItem(s, 0);
    CEGUI::STRU_PICKUP_INFO& info = ctrl->GetPickupInfo();
    switch (info.kind) {
    case 0:
        if (!here)
            break;
        LinkOrPickUp(args, here, kPickupConsume, kConsumeBag, s);
        break;
    case kPickupBagItem: {
        IBag* from = bags->GetBag(info.container);
        IItem* item = from ? from->GetItem(info.index, 0) : nullptr;
        if (!item)
            break;
        const int32_t kind = item->GetKind();
        // Only bag items of kinds 30..32 are taken; other kinds leave the pickup in place.
        if (kind < 30 || kind > 32)
            break;
        if (!m_pGameCore->GetHero()->CanEquip(item)) {
            ShowText(7021);
            m_pPickup->CancelPickup();
            break;
        }
        // A drop on an occupied slot needs the same kind. A drop on an empty slot goes to the
        // first position already holding that kind, so it stacks there. Example: kind 31 dropped
        // on empty slot 2 while position 0 holds kind 31 moves to 0.
        int32_t target = s;
        if (here) {
            if (here->GetKind() != kind)
                break;
        } else {
            for (int32_t pos = 0; pos < pack->GetCount(); ++pos) {
                IItem* other = pack->GetItem(pos, 0);
                if (other && other->GetKind() == kind) {
                    target = pos;
                    break;
                }
            }
        }
        sender->MoveItem(static_cast<uint8_t>(info.container), static_cast<uint8_t>(info.index), kConsumeBag,
                         static_cast<uint8_t>(target), 0);
        bag_seam::SetPending(from, info.index);
        bag_seam::SetPending(pack, target);
        break;
    }
    case kPickupConsume:
        // A consumable moved to another consumable slot is sent as a move; dropped on its own
        // slot, the pickup is cancelled.
        if (s != info.index) {
            sender->MoveItem(static_cast<uint8_t>(info.container), static_cast<uint8_t>(info.index), kConsumeBag,
                             static_cast<uint8_t>(s), 0);
            bag_seam::SetPending(pack, s);
            bag_seam::SetPending(pack, info.index);
        } else {
            m_pPickup->CancelPickup();
        }
        break;
    default:
        break;
    }
    return true;
}

// --- Model preview ------------------------------------------------------------------------------

void CPlayerInfoFrame::RefreshPreview() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_LOOK_INFO* lookRecord = hero ? hero->GetLookInfo() : nullptr;
    if (!lookRecord || !m_pPreview)
        return;
    const STRU_HERO_LOOK_INFO look = *lookRecord;
    // The model view and the render texture are created once, on the first refresh; the texture
    // keeps the preview's pixel size from that moment.
    if (!m_pModelView)
        m_pModelView = m_pGameCore->CreateModelView();
    if (!m_pModelView)
        return;
    if (!m_pPreviewTexture)
        m_pPreviewTexture = ShowWindowTexture(m_pPreview, "PlayerInfoFrame/Preview", "PlayerInfoFrame/Preview",
                                              m_pPreview->getPixelSize(), nullptr);
    if (look.dwTransformId == 0) {
        m_pModelView->SetModel(look.dwModelId);
        m_pModelView->SetModelParams(look.dwModelId, look.byModelFlag ? hero->GetModelValue() : 0);
        m_pModelView->SetModelParams(look.dwModelId, static_cast<int32_t>(look.dwModelArg));
        m_pModelView->SetVisible(false);
        // When the colours cannot be applied, the refresh ends before the render target, position
        // and action are set.
        if (!ApplyLookColours(m_pModelView, m_pGameData, look))
            return;
    } else {
        // A nonzero transform id shows that model instead, without the look colours.
        m_pModelView->SetModel(look.dwTransformId);
        m_pModelView->SetVisible(true);
        m_pModelView->SetModelParams(look.dwTransformId, 0);
    }
    const CEGUI::Sizef size = m_pPreview->getPixelSize();
    m_pModelView->SetRenderTarget(reinterpret_cast<uintptr_t>(m_pPreviewTexture));
    static const std::wstring kPreviewParticle = L"data/particle/skills/akzt.pscript";
    m_pModelView->SetParticleScript(kPreviewParticle.c_str(), 0, 0, 0);
    // Centred horizontally, 10 pixels above the bottom edge; for a 200x300 preview this is (100,
    // 290).
    m_pModelView->SetPosition(static_cast<int32_t>(size.d_width * 0.5f), static_cast<int32_t>(size.d_height - 10));
    m_pModelView->SetRenderEnabled(1);
    m_pModelView->PlayAction(1);
}

}  // namespace KZ
