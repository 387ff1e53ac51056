/*
 * Runs the hero's main-bag window. It has a tabbed page of slot windows plus a battle row for bag
 * slots 60 to 69. Each slot window carries its bag index as its window ID, so every handler reads
 * the slot back from the event's window. Publisher messages and button presses lead to
 * RefreshBagMode, which draws plain slots or hands over to SetBagMode when a crafting window or
 * the decomposition cursor wants a filtered look. Left presses pick up, drop, merge and split
 * through the pickup window and the request sender, and mark both ends pending until the answer
 * comes. Right presses use or equip items by kind. Message-box and split-count answers return
 * through OnMessage on temporary subscriptions and finish the stored action using m_bySelected and
 * m_nPendingEquip.
 */
#include "frames/items/PlayerItemFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/Edition.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "Mgr/SoundMgr.h"
#include "behaviour/StateHelpers.h"
#include "data/ItemData.h"
#include "tolvane/MapMgr.h"
#include "frames/bars/BarHelpers.h"
#include "frames/common/FilterBagFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/SmallFrames.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/CraftingSeams.h"
#include "frames/items/FlyEnsignFrame.h"
#include "frames/items/GiftFlowerEditFrame.h"
#include "frames/items/ItemSlots.h"
#include "frames/items/PetSeams.h"
#include "frames/pets/PetInfoFrame.h"
#include "frames/team/MapMoveToolFrame.h"
#include "frames/login/TreasurePSWLockFrame.h"
#include "frames/player/PlayerInfoFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "win32/Win32.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/ToolWindow.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuideStep.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

constexpr uint32_t MSG_200B90 = 0x200B90;
constexpr uint32_t kNoText = 0x80000000u;
// Permission the hero must hold to press slots on pages 2 and up, and to equip from the bag.
constexpr uint32_t kPermissionUpperPages = 64;
// While this state bit is set, the teleport flag item, type ids 106003000 to 106003006, and kinds
// 11 and 12 are refused with text 7106.
constexpr uint32_t kStateNoFlags = 0x2000;
// Type ids that UseSlot handles before any equipment or kind rule.
constexpr uint32_t kTeleportFlag = 106017101, kPackingCard = 106026001, kContainer = 106027001;
constexpr uint32_t kDesignPlanA = 106027002, kDesignPlanB = 106027003;
constexpr uint32_t kItemUseEvent = 0x100190;
// Size of the found-stack buffer that UseRecipe gives FindStacks for each material.
constexpr int32_t kMaxFoundStacks = 90;

// Every id that SetPublisher subscribes to. Three of them are replaced there by the early
// edition's ids.
constexpr uint32_t kSubscribed[] = {MSG_463,    MSG_465,    MSG_20041F, MSG_200422, MSG_200423, MSG_200424,
                                    MSG_200425, MSG_200426, MSG_200428, MSG_20040A, MSG_20040B, MSG_20040E,
                                    MSG_20043B, MSG_20040F, MSG_200C35, MSG_200FC5, MSG_200B90};
// The earlier edition's bag hears its results under older ids; its other differences (six pages
// without a battle row, money in three texts, the rent page) belong to its own form of the window.
constexpr uint32_t kEarlyResult1 = 1113, kEarlyResult2 = 1115, kEarlyMoneyUse = 2099083;
// The move notice of 0x200425, 0x200426 and 0x200428: only these bytes are read.
struct STRU_MOVE_NOTICE {
    // The first eight bytes are skipped; OnMove reads only the four bytes after them.
    uint8_t head[8];
    uint8_t fromBag, fromSlot, toBag, toSlot;
};

// Estate item kinds. Kind 15 has its own rules in UseEstateItem and in the home-editing greying.
bool IsEstateKind(int32_t kind) { return kind == 14 || kind == 15 || kind == 16 || kind == 18 || kind == 51; }
// Template id bands: 1 to 10000 is class 0, 10001 to 20000 is class 1, and anything else, 0
// included, is class 2. DrawSlot and UseEstateItem treat class 1 as the indoor class.
int32_t IdRangeClass(uint16_t id) { return id >= 1 && id <= 10000 ? 0 : id >= 10001 && id <= 20000 ? 1 : 2; }

// The equipment-kind 60 alternation and the bag 5 counter last as long as the program.
int32_t g_ringAlternate = 5;

}  // namespace

// ---- creation and messages ----

bool CPlayerItemFrame::Create(const wchar_t* layoutName) {
    // The base creation loads the layout; none of the child windows below can be found without it.
    if (!CBaseDlg::Create(layoutName))
        return false;
    if (m_pWndMgr) {
        // Looked up once and kept. Later handlers test m_pPickup and m_pTooltip for null before
        // most uses.
        m_pPickup = dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true));
        m_pTooltip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    }
    m_pTabs = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("PlayerItemFrame/TabCtrl"));
    m_pTidy = GetChildWindow("PlayerItemFrame/TidyUpBtn");
    m_pDecom = GetChildWindow("PlayerItemFrame/DecomBtn");
    m_pGold = GetChildWindow("PlayerItemFrame/GoldText");
    m_pCrystal = GetChildWindow("PlayerItemFrame/Crystal0");
    // Page and battle slots all get the same five handlers. Both press handlers hear every button
    // and check MouseButton themselves.
    auto bindSlot = [this](CEGUI::Window* slot) {
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                           CEGUI::Event::Subscriber(&CPlayerItemFrame::OnSlotLeftDown, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                           CEGUI::Event::Subscriber(&CPlayerItemFrame::OnSlotRightDown, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseMove,
                                           CEGUI::Event::Subscriber(&CPlayerItemFrame::OnSlotMouseMove, this)));
        AddConnection(slot->subscribeEvent(CEGUI::CPickupCtrl::EventPickupRestore,
                                           CEGUI::Event::Subscriber(&CPlayerItemFrame::OnSlotRestore, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                           CEGUI::Event::Subscriber(&CPlayerItemFrame::OnMouseLeaves, this)));
    };
    char path[64];
    for (int i = 0; i < kPageSlots; ++i) {
        std::snprintf(path, sizeof path, "PlayerItemFrame/ItemSlot%02d", i);
        m_pSlots[i] = GetChildWindow(path);
        std::snprintf(path, sizeof path, "PlayerItemFrame/LockImg%02d", i);
        // Lock markers start hidden. Only DrawSlotInMode shows them, for pending or held items.
        if ((m_pLocks[i] = GetChildWindow(path)))
            m_pLocks[i]->setVisible(false);
    }
    for (int i = 0; i < kBattleSlots; ++i) {
        std::snprintf(path, sizeof path, "PlayerItemFrame/BattleSlot%02d", i);
        if ((m_pBattle[i] = GetChildWindow(path)))
            bindSlot(m_pBattle[i]);
    }
    if (CEGUI::Window* close = GetChildWindow("PlayerItemFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CPlayerItemFrame::OnCloseClicked, this)));
    if (m_pTabs)
        AddConnection(m_pTabs->subscribeEvent(CEGUI::TabControl::EventSelectionChanged,
                                              CEGUI::Event::Subscriber(&CPlayerItemFrame::OnPageChanged, this)));
    for (CEGUI::Window* slot : m_pSlots)
        if (slot)
            bindSlot(slot);
    if (CGuiHintMsgMgr* hints = m_pHintMgr) {
        // The colon labels take their tooltips from hint texts; an empty formatted hint leaves the
        // label without a tooltip.
        const std::pair<const char*, uint32_t> colons[] = {{"PlayerInfoFrame/CrystalColon", 106414},
                                                           {"PlayerInfoFrame/GoldColon", 106415}};
        for (const auto& [name, text] : colons) {
            CEGUI::Window* colon = GetChildWindow(name);
            std::wstring tip;
            if (!colon)
                continue;
            hints->FormatHint({}, {}, tip, static_cast<int32_t>(text));
            if (!tip.empty())
                colon->setTooltipText(ToGuiString(tip));
        }
    }
    // Leaving the whole window also hides the tooltip and forgets its slot.
    AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                             CEGUI::Event::Subscriber(&CPlayerItemFrame::OnMouseLeaves, this)));
    // Drops land on the page tabs the player presses: the buttons the tab control made for the pages.
    for (int p = 0; p < 4; ++p) {
        std::snprintf(path, sizeof path, "PlayerItemFrame/Page%d", p);
        if (CEGUI::Window* tab = FindTabButton(m_pTabs, GetChildWindow(path))) {
            // The tab's ID holds its page index, which OnPageDrop reads back.
            tab->setID(static_cast<CEGUI::uint>(p));
            AddConnection(tab->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                              CEGUI::Event::Subscriber(&CPlayerItemFrame::OnPageDrop, this)));
        }
    }
    using Handler = bool (CPlayerItemFrame::*)(const CEGUI::EventArgs&);
    // The four crafting buttons share OnReformButton, which tells them apart by window name.
    const std::pair<const char*, Handler> buttons[] = {
        {"PlayerItemFrame/SeeBtn", &CPlayerItemFrame::OnSeeButton},
        {"PlayerItemFrame/keyBtn", &CPlayerItemFrame::OnKeyButton},
        {"PlayerItemFrame/InsetBtn", &CPlayerItemFrame::OnInsetButton},
        {"PlayerItemFrame/DecomBtn", &CPlayerItemFrame::OnDecomButton},
        {"PlayerItemFrame/EnhanceBtn", &CPlayerItemFrame::OnReformButton},
        {"PlayerItemFrame/ComposeBtn", &CPlayerItemFrame::OnReformButton},
        {"PlayerItemFrame/ConverBtn", &CPlayerItemFrame::OnReformButton},
        {"PlayerItemFrame/GoldBtn", &CPlayerItemFrame::OnReformButton},
        {"PlayerItemFrame/TidyUpBtn", &CPlayerItemFrame::OnTidyButton},
    };
    for (const auto& [name, handler] : buttons)
        if (CEGUI::Window* button = GetChildWindow(name))
            AddConnection(
                button->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    // Presses on these two backgrounds go to OnSwallow, which only marks them handled.
    for (const char* name : {"PlayerItemFrame/PetBag", "PlayerItemFrame/BagImageBG_1"})
        if (CEGUI::Window* window = GetChildWindow(name))
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                 CEGUI::Event::Subscriber(&CPlayerItemFrame::OnSwallow, this)));
    // Docking: the sheet and the crafting windows move with the bag, the bag with the warehouse.
    if (auto* tool = dynamic_cast<CEGUI::CToolWindow*>(m_pRootWnd)) {
        for (const wchar_t* name : {L"PlayerInfoFrame", L"ReformationFrame", L"InsetFrame"}) {
            CBaseDlg* dlg = m_pWndMgr ? m_pWndMgr->GetDlg(name, true) : nullptr;
            if (dlg && dlg->GetRootWindow())
                tool->AddConglutinationSubWnd(dlg->GetRootWindow());
        }
    }
    if (CBaseDlg* store = m_pWndMgr ? m_pWndMgr->GetDlg(L"StorehouseFrame", true) : nullptr)
        if (auto* tool = dynamic_cast<CEGUI::CToolWindow*>(store->GetRootWindow()))
            tool->AddConglutinationSubWnd(m_pRootWnd);
    if (CEGUI::Window* key = GetChildWindow("PlayerItemFrame/keyBtn"))
        key->setVisible(false);
    return true;
}

void CPlayerItemFrame::Reset() {
    // Window pointers are cleared only if creation took place; the base reset then does its own
    // teardown.
    if (m_bCreated) {
        std::fill(std::begin(m_pSlots), std::end(m_pSlots), nullptr);
        std::fill(std::begin(m_pLocks), std::end(m_pLocks), nullptr);
        std::fill(std::begin(m_pBattle), std::end(m_pBattle), nullptr);
        m_pTabs = nullptr;
        m_pTidy = m_pDecom = m_pGold = m_pCrystal = nullptr;
    }
    CBaseDlg::Reset();
}

void CPlayerItemFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    // In the early edition, MSG_463, MSG_465 and MSG_200FC5 are subscribed under the older ids.
    // OnMessage handles those ids in the same cases.
    for (uint32_t id : kSubscribed) {
        if (Ombrel::IsEarlyEdition() && (id == MSG_463 || id == MSG_465 || id == MSG_200FC5))
            id = id == MSG_463 ? kEarlyResult1 : id == MSG_465 ? kEarlyResult2 : kEarlyMoneyUse;
        m_pPublisher->Subscribe(id, this);
    }
}

void CPlayerItemFrame::ResetContent() {
    // Back to the first page with no tooltip slot and no selection.
    m_nTooltipSlot = -1;
    m_bySelected = 0;
    m_byPage = 0;
    if (m_pTabs && m_pTabs->getTabCount() > 0)
        m_pTabs->setSelectedTabAtIndex(0);
}

IBag* CPlayerItemFrame::Bag(int32_t id) const { return HeroBag(m_pGameCore, id); }

bool CPlayerItemFrame::InBattle() const {
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    // Game state 1 counts as battle. A missing state manager counts as not in battle.
    return state && state->GetState() == 1;
}

int32_t CPlayerItemFrame::CursorType() const {
    CCursorMgr* cursor = CGuiMgr::GetInstance()->GetCursorMgr();
    // Returns 0 without a cursor manager. RefreshBagMode also uses 0 as the plain cursor.
    return cursor ? cursor->GetCursorType() : 0;
}

void CPlayerItemFrame::ClearPickupState() {
    if (m_pPickup)
        m_pPickup->ClearPickup();
}

void CPlayerItemFrame::HideTooltip() {
    if (m_pWndMgr && m_pWndMgr->HasFrame(L"TooltipsFrame"))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
}

void CPlayerItemFrame::ShowHintW(MsgValue value) {
    // A value equal to kNoText carries no text and shows nothing.
    if (static_cast<uint32_t>(value) != kNoText && m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(value));
}

void CPlayerItemFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base dialog sees every message first, whether or not the bag is shown.
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Everything below is skipped while the bag is hidden or not created.
    if (!m_bCreated || !m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    // Early-edition money answers: 1 shows 7054, 3 shows 7055, and any other value shows nothing.
    if (Ombrel::IsEarlyEdition() && id == kEarlyMoneyUse) {
        if (lParam == 1 || lParam == 3)
            ShowText(lParam == 1 ? 7054 : 7055);
        return;
    }
    switch (id) {
    case kEarlyResult1:
    case kEarlyResult2:
    case MSG_463:
    case MSG_465:
    case MSG_20041F:
        // Result messages show the text named in wParam, drop what the pickup carries, and redraw.
        ShowHintW(wParam);
        ClearPickupState();
        RefreshBagMode();
        break;
    case MSG_200422:
        ClearPickupState();
        RefreshBagMode();
        break;
    case MSG_200423:
    case MSG_200424:
        ShowHintW(wParam);
        RefreshBagMode();
        break;
    case MSG_200425:
    case MSG_200426:
    case MSG_200428: OnMove(id, wParam, lParam); break;
    case MSG_20040A:
    case MSG_20040B:
        RefreshBagMode();
        // ClampToScreen does more than clamp: it re-reads game data, redraws, refreshes the money
        // and resets the tidy button.
        ClampToScreen();
        break;
    case MSG_20040E: ClampToScreen(); break;
    case MSG_20043B: RefreshBagMode(); break;
    case MSG_20040F:
    case MSG_200C35: RefreshMoney(); break;
    case MSG_200FC5: ShowHintW(wParam); break;
    case MSG_200B90: {
        const uint32_t v = static_cast<uint32_t>(lParam);
        // lParam packs a category in bits 8 to 15 and a code in bits 0 to 7. Only category 12 with
        // code 0 or 1 shows a text, so 0x0C01 shows 2011.
        if (v == kNoText || ((v >> 8) & 0xFF) != 12)
            break;
        if ((v & 0xFF) == 0)
            ShowText(2007);
        else if ((v & 0xFF) == 1)
            ShowText(2011);
        break;
    }
    // Heard only while a split is open: OnSlotLeftDown subscribes to MSG_20043A and OnSplitAnswer
    // unsubscribes.
    case MSG_20043A: OnSplitAnswer(wParam, lParam); break;
    // The answer subscription is dropped after each answer, so one box gets one answer.
    case MSG_MSGBOX_ANSWER:
        OnMsgBoxAnswer(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        break;
    default: break;
    }
}

void CPlayerItemFrame::OnMove(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // lParam points at the move notice. Moves that touch neither end of the main bag are ignored.
    const auto* notice = reinterpret_cast<const STRU_MOVE_NOTICE*>(lParam);
    if (!notice || (notice->fromBag != kMainBag && notice->toBag != kMainBag))
        return;
    if (id == MSG_200426)
        ShowHintW(wParam);
    ClearPickupState();
    // A move within the main bag to a different page per BagPageOfSlot selects the destination
    // page. This does not happen for moves out of the battle row (page 4) or into a page the tabs
    // lack.
    if (id == MSG_200425 && notice->fromBag == kMainBag && notice->toBag == kMainBag) {
        const int32_t from = BagPageOfSlot(notice->fromSlot), to = BagPageOfSlot(notice->toSlot);
        if (from != to && from != 4 && to < 4)
            SelectPage(static_cast<uint8_t>(to));
    }
    RefreshBagMode();
    if (id != MSG_200425)
        return;
    // After a plain move the bag starts a queued tidy, and the tidy button stays disabled while a
    // tidy runs.
    if (IBag* bag = Bag(kMainBag)) {
        if (bag->IsTidyPending())
            bag->StartTidy();
        if (m_pTidy)
            m_pTidy->setEnabled(!bag->IsTidyRunning());
    }
}

// The bag's refresh; it stands where its layout anchors it, so nothing is clamped here.
void CPlayerItemFrame::ClampToScreen() {
    // Game data is re-read on every call; ApplySlotGlow and the decomposition check use it.
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    RefreshBagMode();
    RefreshMoney();
    if (IBag* bag = Bag(kMainBag); bag && m_pTidy) {
        const bool shown = m_bCreated && m_pRootWnd && m_pRootWnd->isVisible();
        // Disabled only when a tidy is pending and the bag is hidden. A pending tidy with the bag
        // shown leaves the button enabled.
        m_pTidy->setEnabled(!(bag->IsTidyPending() && !shown));
    }
}

void CPlayerItemFrame::RefreshMoney() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return;
    if (m_pGold)
        m_pGold->setText(ToGuiString(std::to_wstring(static_cast<int32_t>(hero->GetGold()))));
    if (m_pCrystal)
        m_pCrystal->setText(ToGuiString(std::to_wstring(static_cast<int32_t>(hero->GetMoney()))));
}

// ---- drawing ----

void CPlayerItemFrame::SelectPage(uint8_t page) {
    // An index at or beyond the tab count is ignored.
    if (m_pTabs && page < m_pTabs->getTabCount())
        m_pTabs->setSelectedTabAtIndex(page);
}

void CPlayerItemFrame::SetLockImgVisible(bool show, int32_t slot) {
    // The slot index modulo kPageSlots picks the marker, so one marker stands for the same
    // position on every page.
    if (slot >= 0 && m_pLocks[slot % kPageSlots])
        m_pLocks[slot % kPageSlots]->setVisible(show);
}

// Picks the bag's look from the windows around it. A reformation page, the decomposition cursor or
// the inset window each hand over to SetBagMode; otherwise plain slots are drawn below.
void CPlayerItemFrame::RefreshBagMode() {
    if (!m_pWndMgr)
        return;
    auto* reform = dynamic_cast<CReformationFrame*>(m_pWndMgr->GetDlg(L"ReformationFrame", true));
    m_pWndMgr->GetDlg(L"InsetFrame", true);
    const bool reformShown = reform && m_pWndMgr->IsFrameVisible(L"ReformationFrame", false);
    // 255 means there is no reformation window, and it matches none of the page tests.
    const uint8_t page = reform ? reform->GetPage() : 255;
    // Reformation pages map to modes 0→0, 2→2, 1→3 and 5→5, the same pairs OnReformButton uses for
    // its buttons.
    if (reformShown && page == 0)
        return SetBagMode(0);
    if (reformShown && page == 2)
        return SetBagMode(2);
    if (reformShown && page == 1)
        return SetBagMode(3);
    // Page 0 reaches this test only when the reformation window exists but is hidden; a shown page
    // 0 returned above.
    if (page == 0 && CursorType() == kDecomCursor)
        return SetBagMode(4);
    if (reformShown && page == 5)
        return SetBagMode(5);
    if (m_pWndMgr->IsFrameVisible(L"InsetFrame", false))
        return SetBagMode(1);
    // With the plain cursor, the decomposition button gets its first label back.
    if (CursorType() == 0 && m_pDecom)
        m_pDecom->setText(ToGuiString(L"装备分解"));
    // Plain drawing forgets the tooltip slot, so the next mouse move reshows the tip.
    m_nTooltipSlot = -1;
    IBag* bag = Bag(kMainBag);
    if (!bag)
        return;
    const int32_t start = BagPageStart(m_byPage);
    IHome* home = m_pGameCore->GetHome();
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    // While the home's elements are being edited, items are greyed and disabled, except estate
    // kinds other than 15 whose template id lies outside 1 to 10000.
    const bool editing = elements && elements->IsEditing();
    for (int i = 0; i < kPageSlots; ++i) {
        if (!m_pSlots[i])
            continue;
        DrawSlot(m_pSlots[i], bag, start + i);
        IItem* item = bag->GetItem(start + i, 0);
        if (editing && item &&
            (IdRangeClass(item->GetEstateTemplateId()) == 0 || !IsEstateKind(item->GetKind()) || item->GetKind() == 15)) {
            m_pSlots[i]->setEnabled(false);
            m_pSlots[i]->setProperty("ImageColours", GetRosyGreyColourRect());
        }
    }
    // The battle row always shows bag slots 60 onward, whatever the page.
    for (int i = 0; i < kBattleSlots; ++i)
        if (m_pBattle[i])
            DrawSlot(m_pBattle[i], bag, 60 + i);
}

void CPlayerItemFrame::DrawSlot(CEGUI::Window* window, IBag* bag, int32_t slot) {
    // The window ID becomes the bag index that every handler reads back.
    window->setID(static_cast<CEGUI::uint>(slot));
    // Enabled state, colour, text and image are reset first because the same windows are reused
    // across pages.
    window->setEnabled(true);
    window->setProperty("ImageColours", GetWhiteColourRect());
    ClearSlotLook(window);
    IItem* item = bag->GetItem(slot, 0);
    if (!item)
        return;
    DrawItemIcon(window, item);
    IHero* hero = m_pGameCore->GetHero();
    // Equipment the hero cannot wear is red. Otherwise, equipment on a pending slot is green.
    if (item->IsEquipment() && hero && !hero->CanEquip(item))
        window->setProperty("ImageColours", GetRedColourRect());
    else if (item->IsEquipment() && bag->IsPending(slot))
        window->setProperty("ImageColours", GetGreenColourRect());
    // Estate items are recoloured afterwards, overriding the equipment colour. They are red where
    // the template class does not fit the hero's place: indoors wants class 1, outdoors anything
    // else.
    if (IsEstateKind(item->GetKind()) && hero) {
        const int32_t idClass = IdRangeClass(item->GetEstateTemplateId());
        const bool red = hero->IsIndoors() ? idClass != 1 : idClass == 1;
        window->setProperty("ImageColours", red ? GetRedColourRect() : GetWhiteColourRect());
    }
    ApplySlotGlow(window, item, m_pGameData);
}

void CPlayerItemFrame::DrawSlotInMode(CEGUI::Window* window, IBag* bag, int32_t slot, int32_t mode) {
    // Same reset as DrawSlot, since a mode can end and leave the window to plain drawing.
    window->setID(static_cast<CEGUI::uint>(slot));
    window->setEnabled(true);
    window->setProperty("ImageColours", GetWhiteColourRect());
    ClearSlotLook(window);
    // In a crafting mode the marker also shows the items a window beside the bag holds.
    if (slot < 60)
        SetLockImgVisible(bag->IsPending(slot) || bag->IsItemHeld(slot), slot);
    IItem* item = bag->GetItem(slot, 0);
    if (!item)
        return;
    DrawItemIcon(window, item);
    IHero* hero = m_pGameCore->GetHero();
    if (item->IsEquipment()) {
        if (hero && !hero->CanEquip(item)) {
            window->setProperty("ImageColours", GetRedColourRect());
        } else if (bag->IsPending(slot)) {
            window->setProperty("ImageColours", GetGreenColourRect());
        } else if (CursorType() == kDecomCursor && m_pGameData &&
                   !m_pGameData->FindDecomposeData(item->GetLevel(), item->GetQualityKey())) {
            // Under the decomposition cursor, wearable equipment with no decomposition data for
            // its level and quality is greyed and disabled.
            window->setEnabled(false);
            window->setProperty("ImageColours", GetDarkGreyColourRect());
        }
    }
    ApplySlotGlow(window, item, m_pGameData);
    // The mode's kind filter runs last, so its refusal overrides any colour set above, glow
    // included.
    if (!IsKindEnabledInMode(mode, item->GetKind())) {
        window->setEnabled(false);
        window->setProperty("ImageColours", GetDarkGreyColourRect());
    }
}

void CPlayerItemFrame::SetBagMode(int32_t mode) {
    IBag* bag = Bag(kMainBag);
    if (!bag)
        return;
    // Draws the same windows as plain drawing: page slots from the current page start, and battle
    // slots from 60.
    const int32_t start = BagPageStart(m_byPage);
    for (int i = 0; i < kPageSlots; ++i)
        if (m_pSlots[i])
            DrawSlotInMode(m_pSlots[i], bag, start + i, mode);
    for (int i = 0; i < kBattleSlots; ++i)
        if (m_pBattle[i])
            DrawSlotInMode(m_pBattle[i], bag, 60 + i, mode);
}

CEGUI::Window* CPlayerItemFrame::SlotWindowOf(int32_t slot) const {
    // Battle slots map directly. Other indices must fall on the current page, else null, so a slot
    // whose page was left has no window.
    if (slot >= 60 && slot < 70)
        return m_pBattle[slot - 60];
    const int32_t index = slot - BagPageStart(m_byPage);
    return index >= 0 && index < kPageSlots ? m_pSlots[index] : nullptr;
}

bool CPlayerItemFrame::OnPageChanged(const CEGUI::EventArgs&) {
    if (m_pTabs)
        m_byPage = static_cast<uint8_t>(m_pTabs->getSelectedTabIndex());
    RefreshBagMode();
    return true;
}

bool CPlayerItemFrame::OnSlotMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = EventWindow(args);
    IBag* bag = Bag(kMainBag);
    if (!window || !bag)
        return true;
    const int32_t slot = static_cast<int32_t>(window->getID());
    IItem* item = bag->GetItem(slot, 0);
    const CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    // No tip over the window the carried item was picked from.
    if (item && (!info || info->source != window) && m_pTooltip && m_pWndMgr) {
        // For the same slot with the tip already up, the frame is not reshown and the tip is told
        // the call is a repeat.
        const bool same = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && slot == m_nTooltipSlot;
        if (!same) {
            m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
            m_nTooltipSlot = slot;
        }
        const CEGUI::Vector2f at = MousePosition();
        // A design drawing tells its design; the tip of an equipment piece brings the worn pieces of
        // its place beside it.
        if (item->GetTypeId() == kDesignPlanA || item->GetTypeId() == kDesignPlanB)
            m_pTooltip->ShowItemDescTip(item, at.d_x, at.d_y);
        else
            m_pTooltip->ShowObjectTip(item, at.d_x, at.d_y, 0, same, false);
    } else if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false)) {
        HideTooltip();
    }
    return true;
}

bool CPlayerItemFrame::OnMouseLeaves(const CEGUI::EventArgs&) {
    HideTooltip();
    m_nTooltipSlot = -1;
    return true;
}

// Marks presses on the pet bag and the bag background as handled and does nothing else.
bool CPlayerItemFrame::OnSwallow(const CEGUI::EventArgs&) { return true; }

bool CPlayerItemFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CPlayerItemFrame::OnClose(const CEGUI::EventArgs& args) {
    m_nTooltipSlot = -1;
    if (!m_pWndMgr)
        return true;
    // A shown reformation window is closed through its own OnClose along with the bag.
    m_pWndMgr->HideFrameByName(L"PlayerItemFrame");
    HideTooltip();
    if (m_pWndMgr->IsFrameVisible(L"ReformationFrame", false))
        if (CBaseDlg* reform = m_pWndMgr->GetDlg(L"ReformationFrame", false))
            reform->OnClose(args);
    // An open authentication window is hidden too, and the close of the NPC sub-window is
    // announced.
    if (m_pWndMgr->IsFrameVisible(L"AuthenticateFrame", false)) {
        m_pWndMgr->HideFrameByName(L"AuthenticateFrame");
        if (m_pPublisher)
            m_pPublisher->Send(MSG_NPC_SUBWINDOW_CLOSED, 0, 0, 0, 0);
    }
    HideGuideEffects();
    // A tutorial step waiting on the bag ends with it.
    StopGuideStep(*this);
    return true;
}

// ---- moving, stacking and splitting ----

void CPlayerItemFrame::PlayItemSound(IItem* item) {
    IItemTypeTable* types = m_pGameCore && item ? m_pGameCore->GetItemTypeTable() : nullptr;
    CSoundMgr* sound = CGuiMgr::GetInstance()->GetSoundMgr();
    // Sound id 0 means no sound; a missing type table or item also gives 0.
    const uint16_t id = types ? types->GetSoundId(item->GetTypeId(), 0) : 0;
    if (sound && id)
        sound->PlaySound(id);
}

bool CPlayerItemFrame::OnSlotLeftDown(const CEGUI::EventArgs& args) {
    // Only the left button, 0; the same presses also reach OnSlotRightDown.
    if (MouseButton(args) != 0)
        return false;
    HideTooltip();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Pages 2 and up need the permission; without it, text 9050 shows and nothing else happens.
    if (m_byPage >= 2 && hero && !hero->IsActionAllowed(kPermissionUpperPages)) {
        ShowText(9050);
        return true;
    }
    const bool battle = InBattle();
    IBag* bag = Bag(kMainBag);
    CEGUI::Window* window = EventWindow(args);
    if (!bag || !window)
        return true;
    const int32_t slot = static_cast<int32_t>(window->getID());
    // Kept as a byte for the split answer and the message-box answers to find later.
    m_bySelected = static_cast<uint8_t>(slot);
    // A slot waiting for the answer to an earlier request cannot be touched.
    if (bag->IsPending(slot)) {
        ShowText(7046);
        return true;
    }
    IItem* item = bag->GetItem(slot, 0);
    // Under the decomposition cursor, the pressed item goes to the decomposition window instead of
    // the pickup. Quality 0 is refused with text 7104.
    if (item && CursorType() == kDecomCursor) {
        auto* decom = m_pWndMgr ? dynamic_cast<CDecomFrame*>(m_pWndMgr->GetDlg(L"DecomFrame", true)) : nullptr;
        if (!decom)
            return false;
        if (item->GetQualityKey() == 0) {
            ShowText(7104);
            return false;
        }
        // The cursor returns to normal and hover is reset before the window opens.
        CGuiMgr::GetInstance()->SetCursorType(0);
        CGuiMgr::GetInstance()->ResetHover();
        decom->SetItem(item, slot);
        m_pWndMgr->ShowFrame(L"DecomFrame", true, true);
        return true;
    }
    CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    const uint32_t kind = info ? info->kind : 0;
    // Without a pickup record the kind counts as 0, nothing carried.
    switch (kind) {
    case 0: {
        if (!item)
            return true;
        // A Ctrl-press sends the item's type and extra info as MSG_200B15 and leaves the item
        // where it is.
        if (SysKeys(args) & CEGUI::Control) {
            if (m_pPublisher)
                m_pPublisher->Send(MSG_200B15, item->GetTypeId(), reinterpret_cast<uintptr_t>(item->GetItemExtInfo()), 0, 0);
            return false;
        }
        if (battle) {
            ShowText(12052);
            return true;
        }
        // Shift on a stack of more than one asks for a count. The answer comes as MSG_20043A, and
        // OnSplitAnswer acts on it only because m_bSplitting is set here.
        if ((SysKeys(args) & CEGUI::Shift) && item->GetCount() > 1) {
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"InputFrame", true, false);
            if (m_pPublisher) {
                m_bSplitting = true;
                m_pPublisher->Subscribe(MSG_20043A, this);
                m_pPublisher->Send(MSG_200439, 1, item->GetCount(), 0, 0);
            }
            return true;
        }
        CPickupCtrlFrame::STRU_ITEM_REQUEST request;
        request.kind = 1;
        request.index = slot;
        request.source = window;
        // A whole-stack pickup carries the full count, and the slot is drawn empty until the move
        // settles.
        m_pPickup->PickupItem(request, bag->GetId());
        info->count = item->GetCount();
        ClearSlotLook(window);
        PlayItemSound(item);
        return true;
    }
    case 1:
    case 2:
    case 3:
    case 5: return DropOnSlot(slot, bag);
    case 4: return DropPart(slot, bag);
    case 13: return DropPetEquip(slot, bag);
    default:
        if (battle)
            ShowText(12052);
        return true;
    }
}

IItem* CPlayerItemFrame::CarriedForDrop(IRequestSender** sender) {
    // Battle blocks every drop. Null also comes back when the carried item is gone or there is no
    // request sender, so callers test only the result.
    if (InBattle()) {
        ShowText(12052);
        return nullptr;
    }
    CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    IBag* from = Bag(info->container);
    IItem* carried = from ? from->GetItem(info->index, 0) : nullptr;
    *sender = m_pGameCore->GetRequestSender();
    return *sender ? carried : nullptr;
}

// A whole carried item pressed on a slot moves into an empty slot, merges with or trades places
// with the same type, or trades places with equipment or a same-kind item. Every request sent
// marks both ends pending.
bool CPlayerItemFrame::DropOnSlot(int32_t slot, IBag* bag) {
    IRequestSender* sender = nullptr;
    IItem* carried = CarriedForDrop(&sender);
    if (!carried)
        return true;
    CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    IBag* from = Bag(info->container);
    PlayItemSound(carried);
    const int32_t c = info->index, container = info->container, m = bag->GetId();
    IItem* target = bag->GetItem(slot, 0);
    // Both the target slot and the source slot wait for the answer, so neither can be pressed
    // again meanwhile.
    auto lockBoth = [&] {
        bag->SetPending(slot);
        from->SetPending(c);
    };
    if (!target) {
        // Slots 70 and up on the fourth page take only kind 19; anything else is refused with text
        // 7082.
        if (m_byPage == 3 && slot >= 70 && carried->GetKind() != 19) {
            ShowText(7082);
            return false;
        }
        // The character sheet takes its attribute snapshot before the move is sent.
        TakeSheetSnapshot();
        from->ResetMoveState(0);
        sender->MoveItem(container, c, m, slot, 0);
        lockBoth();
        return true;
    }
    // Dropped back on its own slot, the pickup is simply cancelled.
    if (container == m && c == slot) {
        m_pPickup->CancelPickup();
        return false;
    }
    // Items carried from bag 4 are not placed on occupied slots.
    if (container == 4)
        return true;
    if (target->GetTypeId() == carried->GetTypeId()) {
        // Room left in the target stack: a maximum of 20 holding 17 leaves 3, so a carried count
        // of 5 merges 3.
        const int32_t room = static_cast<int32_t>(target->GetMaxStack()) - target->GetCount();
        if (room > 0) {
            const int32_t n = std::min(room, info->count);
            // Merging needs matching binding. A bound target asks first under TAG_BIND_STACK, and
            // OnMsgBoxAnswer sends the merge.
            if (target->IsBound() == carried->IsBound()) {
                sender->MergeItem(container, c, m, slot, n, 0);
                lockBoth();
                return true;
            }
            if (target->IsBound()) {
                ShowMsgBoxNoArgs(7072, TAG_BIND_STACK);
                return false;
            }
            return false;
        }
        // With the target full, the same stack text sends a plain move; a different text cancels
        // the pickup.
        if (std::wstring(target->GetStackText()) == carried->GetStackText()) {
            sender->MoveItem(container, c, m, slot, 0);
            lockBoth();
            return true;
        }
        m_pPickup->CancelPickup();
        return false;
    }
    // Carried kind 2: the target must be equipment of the same equipment kind and wearable at the
    // carried item's place c.
    if (info->kind == 2) {
        const int32_t tk = target->GetKind();
        if (!IsEquipClass(tk) || target->GetEquipmentKind() != carried->GetEquipmentKind() ||
            !CanEquipItemAt(c, m, slot)) {
            m_pPickup->CancelPickup();
            return false;
        }
        // Targets whose bind rule is neither 1 nor 2 ask first. The TAG_BIND_EQUIP answer moves
        // the selected bag slot into place c.
        if (target->GetBindRule() != 1 && target->GetBindRule() != 2) {
            m_nPendingEquip = c;
            ShowMsgBoxNoArgs(7073, TAG_BIND_EQUIP);
            return false;
        }
    } else if (info->kind == 5 && target->GetKind() != carried->GetKind()) {
        // Kind 5 trades places only with an item of the same kind.
        m_pPickup->CancelPickup();
        return false;
    }
    if (m_byPage == 3 && slot >= 70 && target->GetKind() != 19) {
        ShowText(7082);
        return false;
    }
    // The target is the moving item here: it goes from the bag slot to the carried item's place.
    sender->MoveItem(m, slot, container, c, 0);
    lockBoth();
    return true;
}

// Drops part of a stack, kind 4. The part moves into an empty slot, or merges into a same-type
// stack only if all of it fits, so 8 onto 15 of 20 is refused.
bool CPlayerItemFrame::DropPart(int32_t slot, IBag* bag) {
    IRequestSender* sender = nullptr;
    IItem* carried = CarriedForDrop(&sender);
    if (!carried)
        return true;
    CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    IBag* from = Bag(info->container);
    const int32_t c = info->index, container = info->container, m = bag->GetId(), k = info->count;
    IItem* target = bag->GetItem(slot, 0);
    if (!target) {
        if (m_byPage == 3 && slot >= 70 && carried->GetKind() != 19) {
            ShowText(7082);
            return false;
        }
        sender->MoveItemCount(container, c, m, slot, k, 0);
        // Both places wait for the answer, so a second press cannot send the part again.
        bag->SetPending(slot);
        from->SetPending(c);
        return true;
    }
    if ((container == m && c == slot) || target->GetTypeId() != carried->GetTypeId() ||
        target->GetCount() + k > target->GetMaxStack()) {
        m_pPickup->CancelPickup();
        return false;
    }
    sender->MergeItem(container, c, m, slot, k, 0);
    bag->SetPending(slot);
    from->SetPending(c);
    return true;
}

bool CPlayerItemFrame::DropPetEquip(int32_t slot, IBag* bag) {
    // Battle blocks taking off a pet's equipment.
    if (InBattle()) {
        ShowText(12052);
        return true;
    }
    auto* petWindow = m_pWndMgr ? dynamic_cast<CPetInfoFrame*>(m_pWndMgr->GetDlg(L"PetInfoFrame", true)) : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    // The carried count names the pet, the carried position its worn place.
    IPet* pet = petWindow && hero && info ? hero->GetPet(info->count) : nullptr;
    IItem* worn = pet ? pet->GetEquipItem(info->index) : nullptr;
    if (!worn || !sender)
        return true;
    PlayItemSound(worn);
    IItem* target = bag->GetItem(slot, 0);
    if (!target) {
        sender->TakePetEquip(pet->GetId(), info->index, kMainBag, slot, 0, 0);
        return true;
    }
    // Only equipment whose equip kind is 1 trades places with the worn item, and only after
    // CheckPetState passes; otherwise nothing is sent.
    if (target->IsEquipment() && target->GetEquipKind() == 1 && CheckPetState(petWindow, target, info->index))
        sender->SwapPetEquip(info->container, info->index, pet->GetId(), slot, 0);
    return true;
}

// A carried item of kind 1 to 5 dropped on a page tab goes to the first fitting stack before the
// page's first empty slot, or else to that empty slot.
bool CPlayerItemFrame::OnPageDrop(const CEGUI::EventArgs& args) {
    CEGUI::Window* tab = EventWindow(args);
    CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    IBag* bag = Bag(kMainBag);
    if (!tab || !info || info->kind < 1 || info->kind > 5 || !bag)
        return false;
    IBag* from = Bag(info->container);
    IItem* carried = from ? from->GetItem(info->index, 0) : nullptr;
    IRequestSender* sender = m_pGameCore->GetRequestSender();
    if (!carried || !sender)
        return false;
    const int32_t page = static_cast<int32_t>(tab->getID());
    // Page 3 takes only kind 19.
    if (page == 3 && carried->GetKind() != 19)
        return false;
    const int32_t start = BagPageStart(page);
    int32_t stack = -1, empty = -1;
    // The search stops at the first empty slot. With slot 3 empty, a fitting stack at slot 7 is
    // never considered.
    for (int32_t s = start; s < start + kPageSlots; ++s) {
        IItem* item = bag->GetItem(s, 0);
        if (!item) {
            empty = s;
            break;
        }
        if (stack < 0 && item->CanStackWith(carried) && item->GetMaxStack() > 1 &&
            item->GetCount() + info->count <= item->GetMaxStack())
            stack = s;
    }
    const int32_t m = bag->GetId();
    // The carried stack's own slot is the only fit on the page, so the pickup is cancelled.
    if (stack >= 0 && info->container == kMainBag && stack == info->index) {
        m_pPickup->CancelPickup();
        return false;
    }
    int32_t target = -1;
    if (stack >= 0) {
        sender->MergeItem(info->container, info->index, m, stack, info->count, 0);
        target = stack;
    } else if (empty >= 0) {
        // A part, kind 4, sends a counted move; kind 5 cannot go to an empty slot; the others move
        // whole.
        if (info->kind == 4)
            sender->MoveItemCount(info->container, info->index, m, empty, info->count, 0);
        else if (info->kind != 5)
            sender->MoveItem(info->container, info->index, m, empty, 0);
        else
            return false;
        target = empty;
    } else {
        return false;
    }
    bag->SetPending(target);
    from->SetPending(info->index);
    // Returns false in every case, leaving the press unhandled even after a request was sent.
    return false;
}

void CPlayerItemFrame::OnSplitAnswer(MsgValue result, MsgValue count) {
    // Answers that arrive without an open split are ignored.
    if (!m_bSplitting)
        return;
    m_bSplitting = false;
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_20043A, this);
    IBag* bag = Bag(kMainBag);
    IItem* item = bag ? bag->GetItem(m_bySelected, 0) : nullptr;
    // Only a result equal to kNoText picks up, using the entered count, which PickupSplitCount
    // bounds. If the page changed, SlotWindowOf gives null and no source window is cleared.
    if (item && static_cast<uint32_t>(result) == kNoText)
        PickupSplitCount(m_pPickup, item, bag->GetId(), m_bySelected, static_cast<uint32_t>(count),
                         SlotWindowOf(m_bySelected));
}

bool CPlayerItemFrame::OnSlotRestore(const CEGUI::EventArgs& args) {
    if (CEGUI::Window* window = EventWindow(args))
        window->setVisible(true);
    ClearPickupState();
    RefreshBagMode();
    return true;
}

// Checks in order that the bag slot is not pending, that the place accepts its equipment kind,
// that the hero can wear it, and that the worn place is not pending. Each failure shows its own
// text.
bool CPlayerItemFrame::CanEquipItemAt(int32_t position, int32_t bagId, int32_t slot) {
    IBag* bag = Bag(bagId);
    IItem* item = bag ? bag->GetItem(slot, 0) : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!item || !hero)
        return false;
    if (bag->IsPending(slot)) {
        ShowText(7046);
        return false;
    }
    if (!IsSlotKindAccepted(position, item->GetEquipmentKind())) {
        ShowText(7021);
        return false;
    }
    if (!hero->CanEquip(item)) {
        ShowText(7002);
        return false;
    }
    if (IBag* worn = Bag(kEquipBag); worn && worn->IsPending(position)) {
        ShowText(7046);
        return false;
    }
    return true;
}

void CPlayerItemFrame::OnMsgBoxAnswer(uint32_t tag, uint32_t answer) {
    // Only answer 2 carries out the action. Any other answer drops a stored equip place.
    if (answer != 2) {
        if (tag == TAG_BIND_EQUIP)
            m_nPendingEquip = -1;
        return;
    }
    IBag* bag = Bag(kMainBag);
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    switch (tag) {
    case TAG_USE:
        // TAG_USE checks usability again. TAG_RESET_POINTS uses the item directly because UseSlot
        // checked before opening its box.
        if (CanUseItem(m_bySelected))
            UseItemAt(m_bySelected, false);
        break;
    case TAG_RESET_POINTS: UseItemAt(m_bySelected, false); break;
    case TAG_BIND_STACK: {
        CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
        IBag* from = info ? Bag(info->container) : nullptr;
        IItem* target = bag ? bag->GetItem(m_bySelected, 0) : nullptr;
        if (!from || !target || !sender)
            break;
        // The merge count is worked out again from the target's room at answer time.
        const int32_t n = std::min<int32_t>(info->count, target->GetMaxStack() - target->GetCount());
        sender->MergeItem(info->container, info->index, kMainBag, m_bySelected, n, 0);
        bag->SetPending(m_bySelected);
        from->SetPending(info->index);
        break;
    }
    case TAG_BIND_EQUIP: {
        IBag* worn = Bag(kEquipBag);
        if (bag && worn && sender && m_nPendingEquip >= 0) {
            sender->MoveItem(kMainBag, m_bySelected, kEquipBag, m_nPendingEquip, 0);
            bag->SetPending(m_bySelected);
            worn->SetPending(m_nPendingEquip);
        }
        m_nPendingEquip = -1;
        break;
    }
    case TAG_SET_LOCK: OpenLockWindow(CTreasurePSWLockFrame::MODE_SET); break;
    default: break;
    }
}

// ---- using items ----

void CPlayerItemFrame::TakeSheetSnapshot() {
    if (auto* sheet = m_pWndMgr ? dynamic_cast<CPlayerInfoFrame*>(m_pWndMgr->GetDlg(L"PlayerInfoFrame", true)) : nullptr)
        sheet->TakeAttribSnapshot();
}

int32_t CPlayerItemFrame::ChooseEquipSlot(IBag* equipBag, IItem* item) {
    // Place 0 when there is no worn bag or no item.
    if (!equipBag || !item)
        return 0;
    // Kinds other than 60 take their kind index plus one. Kind 60 takes free place 5, then free
    // place 7.
    if (item->GetEquipmentKind() != 60)
        return GetEquipKindIndex(item->GetEquipmentKind()) + 1;
    if (!equipBag->GetItem(5, 0))
        return 5;
    if (!equipBag->GetItem(7, 0))
        return 7;
    // With both 5 and 7 filled, successive calls alternate starting from 5: the first gives 7, the
    // next 5, and so on.
    g_ringAlternate = g_ringAlternate == 5 ? 7 : 5;
    return g_ringAlternate;
}

int32_t CPlayerItemFrame::ChooseBag5Slot(IBag* bag5, IItem* item) {
    // -1 without an item, 0 without bag 5. Otherwise the first slot holding an item of the same
    // kind, then a free position, whose negative result UseSlot reports as text 6024.
    if (!item)
        return -1;
    if (!bag5)
        return 0;
    const int32_t count = bag5->GetCount();
    for (int32_t s = 0; s < count; ++s)
        if (IItem* held = bag5->GetItem(s, 0); held && held->GetKind() == item->GetKind())
            return s;
    // A full bag 5 without an item of this kind has no place for it: no occupied slot is taken.
    return bag5->FindFreePos();
}

bool CPlayerItemFrame::CanUseItem(int32_t slot) {
    IBag* bag = Bag(kMainBag);
    IItem* item = bag ? bag->GetItem(slot, 0) : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Items whose charges have reached their limit are refused without a text. The hero's refusal
    // shows 7001.
    if (!item || !hero || item->GetCharges() >= item->GetChargeLimit())
        return false;
    if (hero->CanUseItem(item, 1))
        return true;
    ShowText(7001);
    return false;
}

void CPlayerItemFrame::UseItemAt(int32_t slot, bool check) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBag* bag = Bag(kMainBag);
    if (!hero || !bag || (check && !CanUseItem(slot)))
        return;
    // Sent with the hero as target, and the slot is marked pending.
    hero->UseItem(kMainBag, slot, hero->GetId());
    bag->SetPending(slot);
}

bool CPlayerItemFrame::OnSlotRightDown(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 1)
        return false;
    HideTooltip();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (m_byPage >= 2 && hero && !hero->IsActionAllowed(kPermissionUpperPages)) {
        ShowText(9050);
        return true;
    }
    if (InBattle()) {
        ShowText(12052);
        return true;
    }
    // Both the main bag and bag 5 must exist before anything is used.
    if (!Bag(kMainBag) || !Bag(kBag5) || !hero)
        return true;
    const CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    // GUI state type 1 or a carried item leaves the press unhandled.
    if (CGuiMgr::GetInstance()->GetStateType() == 1 || (info && info->kind != 0))
        return false;
    CEGUI::Window* window = EventWindow(args);
    if (!window)
        return true;
    const int32_t slot = static_cast<int32_t>(window->getID());
    m_bySelected = static_cast<uint8_t>(slot);
    const bool result = UseSlot(window, slot);
    // A press that returned true advances a waiting tutorial step on this window.
    if (result)
        OnGuideTargetClicked(window);
    return result;
}

bool CPlayerItemFrame::UseSlot(CEGUI::Window* window, int32_t slot) {
    IBag* bag = Bag(kMainBag);
    IHero* hero = m_pGameCore->GetHero();
    IItem* item = bag->GetItem(slot, 0);
    if (!item || bag->IsPending(slot))
        return true;
    const int32_t kind = item->GetKind();
    const uint32_t type = item->GetTypeId();
    // Kind 1 also opens the character sheet on tab 2, its right edge placed at the bag's left
    // edge: x = bag x minus sheet width.
    if (kind == 1 && m_pWndMgr) {
        if (auto* sheet = dynamic_cast<CPlayerInfoFrame*>(m_pWndMgr->GetDlg(L"PlayerInfoFrame", true))) {
            sheet->SelectTab(2);
            CEGUI::Window* root = sheet->GetRootWindow();
            if (root && m_pRootWnd) {
                const CEGUI::UVector2 at = m_pRootWnd->getPosition();
                root->setPosition(CEGUI::UVector2(at.d_x - root->getWidth(), at.d_y));
            }
            m_pWndMgr->ShowFrame(L"PlayerInfoFrame", true, true);
        }
    }
    PlayItemSound(item);
    // The state bit that refuses flag items with text 7106.
    const bool noFlags = (hero->GetStateFlags() & kStateNoFlags) != 0;
    if (type == kTeleportFlag) {
        if (noFlags) {
            ShowText(7106);
        } else if (m_pWndMgr) {
            if (auto* flags = dynamic_cast<CFlyEnsignFrame*>(m_pWndMgr->GetDlg(L"FlyEnsignFrame", true)))
                flags->SetFlagItemPos(static_cast<uint16_t>(slot));
            m_pWndMgr->ShowFrame(L"FlyEnsignFrame", true, true);
        }
        return true;
    }
    if (type == kPackingCard) {
        // Packing card: preview mode 0, only in the hero's own home; elsewhere text 7009.
        if (hero->IsInOwnHome())
            OpenPreview(0, slot, item);
        else
            ShowText(7009);
        return true;
    }
    if ((type == kDesignPlanA || type == kDesignPlanB) && hero->IsInOwnHome()) {
        // The plan's map decides where it may be laid out: outdoor maps only while outdoors.
        STRU_ITEM_MAP_POS pos;
        // The ext data length is clamped to the buffer before unpacking. An unreadable position
        // counts as indoor.
        const STRU_ITEM_EXT_INFO* ext = item->GetItemExtInfo();
        const bool read = ext && UnpackItemMapPos(ext->extraData, static_cast<uint32_t>(std::clamp(
                                                                       ext->nExtraLen, 0, kItemExtraDataSize)),
                                                  pos) == 1;
        const bool outdoor = read && IsMapIdInSpecialRanges(static_cast<uint16_t>(pos.dwMapId));
        // An outdoor plan while indoors, or an indoor plan while outdoors, shows 1216 with the
        // place word filled in twice.
        if (outdoor == hero->IsIndoors()) {
            const std::wstring place = outdoor ? L"室外" : L"室内";
            ShowTextStr(1216, {place, place});
            return false;
        }
        OpenPreview(3, slot, item);
        return true;
    }
    if (type == kContainer) {
        OpenPreview(1, slot, item);
        return true;
    }
    if (IsEquipClass(kind)) {
        if (!hero->IsActionAllowed(kPermissionUpperPages)) {
            ShowText(9050);
            return true;
        }
        IBag* worn = Bag(kEquipBag);
        // The chosen place is stored before the check so a later bind answer can use it.
        const int32_t position = ChooseEquipSlot(worn, item);
        m_nPendingEquip = position;
        if (!CanEquipItemAt(position, kMainBag, slot))
            return true;
        TakeSheetSnapshot();
        if (IRequestSender* sender = m_pGameCore->GetRequestSender())
            sender->MoveItem(kMainBag, slot, kEquipBag, position, 0);
        bag->SetPending(slot);
        if (worn)
            worn->SetPending(position);
        return true;
    }
    switch (kind) {
    case 52:
        if (hero->GetSpecialUseFlag() != 0)
            UseItemAt(slot, true);
        else
            ShowText(9096);
        return true;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
    case 19: case 27: case 29: case 39: case 41: case 43: case 46: case 53: case 56: case 62: case 69:
    case 70: case 72:
        return UseListedKind(item, slot);
    case 38: return UseRecipe(item);
    case 14: case 15: case 16: case 18: case 51: return UseEstateItem(item, slot);
    case 30: case 31: case 32: {
        IBag* bag5 = Bag(kBag5);
        // Kinds 30 to 32 move to bag 5, onto a slot of the same kind or a free one; a negative
        // place means no room.
        const int32_t q = ChooseBag5Slot(bag5, item);
        if (q < 0) {
            ShowText(6024);
            return true;
        }
        if (IRequestSender* sender = m_pGameCore->GetRequestSender())
            sender->MoveItem(kMainBag, slot, kBag5, q, 0);
        bag->SetPending(slot);
        bag5->SetPending(q);
        return true;
    }
    case 37:
        if (CanUseItem(slot))
            ShowMsgBoxNoArgs(7053, TAG_USE);
        return true;
    case 40: {
        const STRU_HERO_INFO* record = hero->GetHeroInfo();
        const uint16_t* points = record ? record->awResetPoints : nullptr;
        // When all four reset values are zero, text 2020 shows and no box opens.
        if (!points || (points[0] == 0 && points[1] == 0 && points[2] == 0 && points[3] == 0))
            ShowText(2020);
        else if (CanUseItem(slot))
            ShowMsgBoxNoArgs(2019, TAG_RESET_POINTS);
        return true;
    }
    case 49:
        if (m_pWndMgr) {
            auto* editor = dynamic_cast<CGiftFlowerEditFrame*>(m_pWndMgr->GetDlg(L"GiftFlowerEditFrame", true));
            if (editor)
                editor->SetItem(static_cast<uint8_t>(kMainBag), static_cast<uint8_t>(slot));
            m_pWndMgr->ShowFrame(L"GiftFlowerEditFrame", true, false);
            if (editor)
                editor->ClampToScreen();
        }
        return true;
    case 60:
        // Used as it is: no use check and no lock.
        hero->UseItem(kMainBag, slot, hero->GetId());
        return true;
    // Kind 61 works only near the map position stored in the item.
    case 61: return UseAtMapPos(item, slot);
    case 71: return UseNearResource(type, slot);
    default: (void)window; return true;
    }
}

bool CPlayerItemFrame::UseListedKind(IItem* item, int32_t slot) {
    IHero* hero = m_pGameCore->GetHero();
    const int32_t kind = item->GetKind();
    const uint32_t type = item->GetTypeId();
    const bool noFlags = (hero->GetStateFlags() & kStateNoFlags) != 0;
    // Items unusable at the moment are refused with 7092 before any kind rule.
    if (item->IsUnusableNow()) {
        ShowText(7092);
        return false;
    }
    if (kind == 19) {
        // The item's own use events run; a set that ran through closes the bag.
        const STRU_ITEM_TEMPLATE_INFO* tmpl = item->GetItemData();
        // The template comes from the item data, or else from its attribute data.
        if (!tmpl && item->GetAttribData())
            tmpl = item->GetAttribData()->tmpl;
        if (tmpl) {
            STRU_ITEM_TIP_INFO tip;
            // The events run on a tip record: its attributes are reset, decoded from the item, and
            // the template is copied in.
            ResetItemAttribs(tip);
            if (const STRU_ITEM_ATTRIB_DATA* data = item->GetAttribData())
                DecodeItemAttribMap(tip, data->attribs);
            tip.tmpl = *tmpl;
            IConditionChecker* checker = m_pGameCore->GetEventChecker(m_pGameCore->GetMsgPublisher());
            // FireEvent returning kNoText with at least one event hides the bag; an empty event
            // set leaves it open.
            if (tip.tmpl.events.FireEvent(kItemUseEvent, 0, checker, nullptr) == kNoText &&
                tip.tmpl.events.GetEventCount() > 0 && m_pWndMgr)
                m_pWndMgr->HideFrameByName(L"PlayerItemFrame");
        }
        return true;
    }
    // These type ids are refused under the state bit whatever their kind.
    if (noFlags && type >= 106003000 && type <= 106003006) {
        ShowText(7106);
        return true;
    }
    if (kind == 11 || kind == 12) {
        if (noFlags) {
            ShowText(7106);
            return true;
        }
        // Kind 12 cannot be used in any home, and it needs a free main-bag slot.
        if (kind == 12 && (hero->IsInOwnHome() || hero->IsInOtherHome() || hero->IsInGuildHome() || hero->IsAtHome())) {
            ShowText(7001);
            return true;
        }
        if (kind == 12 && Bag(kMainBag)->FindFreePos() < 0) {
            ShowText(6024);
            return true;
        }
        if (hero->IsCampRestricted()) {
            ShowText(21052);
            return true;
        }
        // For kinds 11 and 12, a pending hero action is cancelled before the use is sent.
        if (hero->HasPendingAction())
            hero->CancelPendingAction();
    }
    // Kind 39 is always refused with 7001.
    if (kind == 39) {
        ShowText(7001);
        return true;
    }
    UseItemAt(slot, true);
    return true;
}

bool CPlayerItemFrame::UseRecipe(IItem* item) {
    IHero* hero = m_pGameCore->GetHero();
    IBag* bag = Bag(kMainBag);
    const STRU_ITEM_TEMPLATE_INFO* tmpl = item->GetItemData();
    if (!tmpl && item->GetAttribData())
        tmpl = item->GetAttribData()->tmpl;
    IFormulationMgr* making = hero->GetFormulationMgr();
    if (!tmpl || !making)
        return true;
    // A recipe item names its recipe in the last value of its base record.
    const uint32_t recipe = static_cast<uint32_t>(tmpl->nLast);
    std::map<uint32_t, uint16_t> materials;
    if (!making->GetRecipeMaterials(recipe, &materials))
        return true;
    std::vector<STRU_MATERIAL_SLOT> list;
    for (const auto& [typeId, needed] : materials) {
        STRU_FOUND_ITEM found[kMaxFoundStacks];
        int32_t count = kMaxFoundStacks;
        // count goes in as the buffer size and is read afterwards as the number of stacks found.
        // The returned total is compared with the need.
        const int32_t total = bag->FindStacks(found, &count, typeId, needed);
        // One short material ends the use with 7100 and sends nothing.
        if (total < needed) {
            ShowText(7100);
            return false;
        }
        // The stack count is clamped to the buffer's entries before copying.
        for (int32_t i = 0; i < std::clamp(count, 0, kMaxFoundStacks); ++i) {
            STRU_MATERIAL_SLOT m;
            m.count = found[i].wValue;
            m.slot = found[i].byValue;
            m.value = found[i].dwValue;
            m.bagId = static_cast<uint8_t>(kMainBag);
            list.push_back(m);
        }
    }
    if (IRequestSender* sender = m_pGameCore->GetRequestSender())
        sender->MakeRecipe(recipe, list, 1, 255, 1);
    return true;
}

bool CPlayerItemFrame::UseEstateItem(IItem* item, int32_t slot) {
    IHero* hero = m_pGameCore->GetHero();
    const int32_t kind = item->GetKind();
    // Kind 15 is usable only in the hero's own home and only outdoors.
    if (kind == 15) {
        if (!hero->IsInOwnHome()) {
            ShowText(7009);
            return true;
        }
        if (hero->IsIndoors()) {
            ShowText(7013);
            return false;
        }
    } else {
        // Other estate kinds look their template up in the guild home when the hero is in one,
        // else in the hero's own home.
        IHome* scene = hero->IsInGuildHome() ? m_pGameCore->GetGuildHome() : m_pGameCore->GetHome();
        IHomeEleMgr* elements = scene ? scene->GetEleMgr() : nullptr;
        const uint16_t templateId = item->GetEstateTemplateId();
        const STRU_HOME_TEMPLATE_RECORD* record = elements ? elements->GetTemplateRecord(templateId) : nullptr;
        if (!record)
            return true;
        // Sort 2 skips the ownership and barred-sort checks.
        if (record->sort != 2) {
            if (elements->IsOwnEstateTemplate(templateId) && !hero->IsInOwnHome()) {
                ShowText(7009);
                return true;
            }
            if (elements->IsGuildEstateTemplate(templateId) && !hero->IsInGuildHome()) {
                ShowText(21113);
                return true;
            }
            // Only the low byte of the sort is compared with 5 to 7.
            const uint8_t low = static_cast<uint8_t>(record->sort & 0xFF);
            if (hero->IsInOwnHome() && (low == 5 || low == 6 || low == 7) && elements->IsSortBarred()) {
                ShowText(1046);
                return true;
            }
        }
        const int32_t idClass = IdRangeClass(templateId);
        // Outdoors, a class-1 template is refused with 7080 or 7012, depending on whether outdoor
        // placement is barred.
        if (hero->IsIndoors() && idClass != 1) {
            ShowText(7013);
        } else if (!hero->IsIndoors() && idClass == 1) {
            ShowText(hero->IsOutdoorPlacementBarred() ? 7080 : 7012);
            return false;
        }
    }
    if (!CanUseItem(slot))
        return true;
    IGameStateMgr* state = m_pGameCore->GetStateMgr();
    // Sub-state 2 refuses with 1079. States other than 0 and 2 refuse silently.
    if (state && state->GetSubState() == 2) {
        ShowText(1079);
        return true;
    }
    if (state && state->GetState() != 0 && state->GetState() != 2)
        return true;
    IHome* own = m_pGameCore->GetHome();
    IHomeEleMgr* ownElements = own ? own->GetEleMgr() : nullptr;
    // Edit modes 2 and 3 of the own home stop the use silently.
    if (ownElements && (ownElements->GetEditMode() == 2 || ownElements->GetEditMode() == 3))
        return true;
    // In a home, placement begins at the mouse, the bag hides and the slot waits pending. Outside
    // a home nothing is sent.
    if (hero->IsInOwnHome() || hero->IsInGuildHome()) {
        UseCurrentItem(this);
        const CEGUI::Vector2f at = MousePosition();
        CGuiMgr::GetInstance()->ShowChooseWorker(static_cast<uint8_t>(slot), at.d_x, at.d_y, nullptr,
                                                 kind == 15 ? 1 : 0, kMainBag);
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"PlayerItemFrame");
        HideTooltip();
        Bag(kMainBag)->SetPending(slot);
        if (kind != 15)
            ShowText(1086);
    }
    return true;
}

bool CPlayerItemFrame::UseAtMapPos(IItem* item, int32_t slot) {
    IHero* hero = m_pGameCore->GetHero();
    STRU_ITEM_MAP_POS pos;
    const STRU_ITEM_EXT_INFO* ext = item->GetItemExtInfo();
    // Items without a readable map position do nothing and return false.
    if (!ext ||
        UnpackItemMapPos(ext->extraData, static_cast<uint32_t>(std::clamp(ext->nExtraLen, 0, kItemExtraDataSize)),
                         pos) != 1)
        return false;
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    int32_t heroX = 0, heroY = 0, cellX = 0, cellY = 0;
    // Without a view the cells stay 0, and the check refuses. For a place at (10,10), hero cell
    // (12,9) passes, while (13,10) is refused with 7001.
    hero->GetPosition(&heroX, &heroY);
    if (view)
        view->WorldToCell(heroX, heroY, &cellX, &cellY);
    // The item works only on its own map, within two cells of its place on either axis.
    if (!map || !view || map->GetMapId() != pos.dwMapId || std::abs(cellX - pos.x) > 2 || std::abs(cellY - pos.y) > 2) {
        ShowText(7001);
        return false;
    }
    hero->UseItem(kMainBag, slot, hero->GetId());
    return true;
}

bool CPlayerItemFrame::UseNearResource(uint32_t typeId, int32_t slot) {
    IHero* hero = m_pGameCore->GetHero();
    if (!hero->IsInOwnHome()) {
        ShowText(7009);
        return false;
    }
    // Each listed type needs NPC resources of one sort, and works if any of them is at stage 3 or
    // 4 and not taken.
    struct Need { uint32_t type; int32_t sort; uint32_t refusal; };
    static const Need kNeeds[] = {{108003001, 2, 1225}, {108003002, 1, 1226}, {108003003, 3, 1227}};
    const Need* need = nullptr;
    for (const Need& n : kNeeds)
        if (n.type == typeId)
            need = &n;
    // Types not in the table do nothing and return true.
    if (!need)
        return true;
    INpcMgr* npcs = m_pGameCore->GetNpcMgr();
    if (npcs)
        for (uint32_t id : npcs->GetResourceIds(need->sort)) {
            const STRU_RESOURCE_RECORD* r = npcs->GetResource(id);
            if (r && (r->stage == 3 || r->stage == 4) && r->taken == 0) {
                hero->UseItem(kMainBag, slot, hero->GetId());
                return true;
            }
        }
    // With no fitting resource, the type's own refusal text shows.
    ShowText(need->refusal);
    return false;
}

void CPlayerItemFrame::OpenPreview(int32_t mode, int32_t slot, IItem* item) {
    if (!m_pWndMgr)
        return;
    if (auto* preview = dynamic_cast<CTemplateUsingHintFrame*>(m_pWndMgr->GetDlg(L"TempPreviewFrame", true))) {
        STRU_ITEM_MAP_POS pos;
        const STRU_ITEM_EXT_INFO* ext = item->GetItemExtInfo();
        if (ext)
            UnpackItemMapPos(ext->extraData, static_cast<uint32_t>(std::clamp(ext->nExtraLen, 0, kItemExtraDataSize)),
                             pos);
        preview->SetItem(slot, pos.dwMapId, pos.dwE);
        const CEGUI::Vector2f at = MousePosition();
        // UseSlot passes mode 0 for the packing card, 1 for the container and 3 for design plans.
        preview->SetMode(mode, at.d_x, at.d_y);
    }
    m_pWndMgr->ShowFrame(L"TempPreviewFrame", true, false);
}

// Ends any pending placement, with true, before UseEstateItem opens a new one.
void UseCurrentItem(CBaseDlg*) { EndPendingPlacement(true); }

// ---- function buttons ----

bool CPlayerItemFrame::OnReformButton(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (CGuiMgr::GetInstance()->GetStateType() == 1 || !m_pWndMgr)
        return true;
    CEGUI::Window* button = EventWindow(args);
    if (!button)
        return true;
    // Buttons are told apart by name, with or without the frame prefix. Any other name, EnhanceBtn
    // included, gives page 0 and mode 0.
    const std::string name = button->getName().c_str();
    uint8_t page = 0;
    int32_t mode = 0;
    if (name == "GoldBtn" || name == "PlayerItemFrame/GoldBtn")
        page = 1, mode = 3;
    else if (name == "ComposeBtn" || name == "PlayerItemFrame/ComposeBtn")
        page = 2, mode = 2;
    else if (name == "ConverBtn" || name == "PlayerItemFrame/ConverBtn")
        page = 5, mode = 5;
    auto* reform = dynamic_cast<CReformationFrame*>(m_pWndMgr->GetDlg(L"ReformationFrame", true));
    CBaseDlg* inset = m_pWndMgr->GetDlg(L"InsetFrame", true);
    if (!reform || !inset)
        return false;
    // The inset and reformation windows never show together; the inset window closes first.
    if (m_pWndMgr->IsFrameVisible(L"InsetFrame", false))
        inset->OnClose(args);
    if (m_pWndMgr->IsFrameVisible(L"ReformationFrame", false)) {
        // Pressing the button of the page already shown only closes it and redraws.
        const bool same = reform->GetPage() == page;
        reform->OnClose(args);
        if (same) {
            RefreshBagMode();
            return true;
        }
    }
    reform->SetPage(page);
    // Toggled after SetPage, then the bag is drawn directly in the chosen mode.
    m_pWndMgr->ToggleFrame(L"ReformationFrame");
    SetBagMode(mode);
    OnGuideTargetClicked(button);
    return true;
}

bool CPlayerItemFrame::OnInsetButton(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (CGuiMgr::GetInstance()->GetStateType() == 1 || !m_pWndMgr)
        return true;
    CBaseDlg* reform = m_pWndMgr->GetDlg(L"ReformationFrame", true);
    CBaseDlg* inset = m_pWndMgr->GetDlg(L"InsetFrame", true);
    if (!reform || !inset)
        return false;
    if (m_pWndMgr->IsFrameVisible(L"ReformationFrame", false))
        reform->OnClose(args);
    // An open inset window closes itself, giving back the items it holds.
    if (m_pWndMgr->IsFrameVisible(L"InsetFrame", false))
        inset->OnClose(args);
    else
        m_pWndMgr->ToggleFrame(L"InsetFrame");
    // Mode 1 while the inset window shows; closing it here hands the bag its plain mode back.
    RefreshBagMode();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CPlayerItemFrame::OnDecomButton(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    // Ignored while something is carried or the GUI state type is 1.
    const CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    if (CGuiMgr::GetInstance()->GetStateType() == 1 || (info && info->kind != 0) || !m_pWndMgr)
        return true;
    if (!m_pWndMgr->GetDlg(L"ReformationFrame", true) || !m_pWndMgr->GetDlg(L"InsetFrame", true))
        return false;
    // Each window closes itself, releasing the items it holds.
    for (const wchar_t* name : {L"ReformationFrame", L"InsetFrame"})
        if (m_pWndMgr->IsFrameVisible(name, false))
            if (CBaseDlg* dlg = m_pWndMgr->GetDlg(name, false))
                dlg->OnClose(args);
    // Toggles the decomposition cursor. Turning it off redraws plain slots; turning it on draws
    // mode 4.
    if (CursorType() == kDecomCursor) {
        if (m_pDecom)
            m_pDecom->setText(ToGuiString(L"装备分解"));
        CGuiMgr::GetInstance()->SetCursorType(0);
        RefreshBagMode();
    } else {
        CGuiMgr::GetInstance()->SetCursorType(kDecomCursor);
        if (m_pDecom)
            m_pDecom->setText(ToGuiString(L"取消分解"));
        CGuiMgr::GetInstance()->ResetHover();
        SetBagMode(4);
    }
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CPlayerItemFrame::OnTidyButton(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    // No tidy while the reformation window is shown.
    if (CGuiMgr::GetInstance()->GetStateType() == 1 || !m_pWndMgr ||
        m_pWndMgr->IsFrameVisible(L"ReformationFrame", false))
        return true;
    if (IBag* bag = Bag(kMainBag))
        bag->StartTidy();
    return true;
}

bool CPlayerItemFrame::OnSeeButton(const CEGUI::EventArgs&) {
    auto* sheet = m_pWndMgr ? dynamic_cast<CPlayerInfoFrame*>(m_pWndMgr->GetDlg(L"PlayerInfoFrame", true)) : nullptr;
    if (!sheet)
        return true;
    sheet->SelectTab(2);
    // Hiding before showing reopens the sheet on tab 2 even when it was already open.
    if (m_pWndMgr->IsFrameVisible(L"PlayerInfoFrame", false))
        m_pWndMgr->HideFrameByName(L"PlayerInfoFrame");
    m_pWndMgr->ShowFrame(L"PlayerInfoFrame", true, true);
    return true;
}

void CPlayerItemFrame::OpenLockWindow(uint8_t mode) {
    auto* pad = m_pWndMgr ? dynamic_cast<CTreasurePSWLockFrame*>(m_pWndMgr->GetDlg(L"TreasurePSWLockFrame", true))
                          : nullptr;
    if (!pad)
        return;
    pad->SetMode(mode);
    m_pWndMgr->ShowFrame(L"TreasurePSWLockFrame", true, true);
}

bool CPlayerItemFrame::OnKeyButton(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* record = hero ? hero->GetHeroInfo() : nullptr;
    // Lock flags: without bit 0 a box offers TAG_SET_LOCK, without bit 1 the main treasure frame
    // opens, and with both set the pad opens to unlock.
    const uint16_t flags = record ? record->wLockFlags : 0;
    if (!(flags & 1)) {
        ShowMsgBoxNoArgs(9041, TAG_SET_LOCK);
        return true;
    }
    if (!(flags & 2)) {
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"TreasureMainFrame", true, true);
        return true;
    }
    if (m_pWndMgr)
        m_pWndMgr->GetDlg(L"TreasurePSWLockFrame", true);
    // The failures are counted apart from the pad, so closing or resetting it does not reopen guessing.
    const uint32_t since = GetTickCount() - CTreasurePSWLockFrame::GetLastFailureTime();
    // The unsigned subtraction keeps the elapsed time right across a tick-count wraparound. Three
    // or more failures within the window refuse with 9068.
    if (since < CTreasurePSWLockFrame::kFailureWindowMs && CTreasurePSWLockFrame::GetFailureCount() >= 3) {
        ShowText(9068);
        return true;
    }
    OpenLockWindow(CTreasurePSWLockFrame::MODE_UNLOCK);
    return true;
}

}  // namespace KZ
