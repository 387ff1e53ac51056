/*
 * Runs the shop window: twenty shop slots show one page of the open shop's goods or the hero's
 * repurchase bag, and twenty bag slots show one page of the hero's main bag. Clicks on either side
 * fill a count box, a name and a total, and the Buy or Sell button then checks money, counts and
 * space before sending a request through the shop logic. Repair mode swaps the cursor and turns
 * bag clicks into repair requests. Messages from the publisher refill both views after each
 * answer. The view, the page indices, both selections, the mode, the unit prices and the count
 * limits are shared by every handler. OpenShop must set the shop id before ClampToScreen can fill
 * anything.
 */
#include "frames/trade/ShopFrame.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/npc/NpcFrameHelpers.h"
#include "frames/npc/ShopSlots.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/Shop.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Result code that messages carry when a request succeeded; any other value is itself passed to
// Hint as a text id.
constexpr uint32_t kSuccess = 0x80000000u;
// Message ids handled in OnMessage: a failed repair answer is hinted, and a buy-back answer goes
// to OnBoughtBack.
constexpr uint32_t kMsgRepairResult = 0x200427;
constexpr uint32_t kMsgBoughtBack = 0x20042B;
// Bag ids given to Bag(): the main bag is the one shown, sold from and repaired; the equipment bag
// only adds to repair costs.
constexpr int32_t kEquipBag = 0;
constexpr int32_t kMainBag = 2;
constexpr int32_t kRepurchaseBag = 201;
// Bit of the NPC's service mask that makes OpenShop show the three repair buttons.
constexpr uint32_t kRepairService = 0x2000;
// Flags passed to IHero::IsActionAllowed: coins before any purchase, bags before selling from bag
// pages 2 and 3.
constexpr uint32_t kCoinAsset = 0x10;
constexpr uint32_t kBagAsset = 0x40;
// Tag given to the special repair's message box; OnConfirm acts on no other tag.
constexpr uint32_t kSpecialRepairTag = 7;
// Cursor type while repair mode is on; SetCursor(0) puts the normal cursor back.
constexpr int32_t kRepairCursor = 13;
// Slot id meaning "select nothing": every slot handler and the tooltip code skip a slot carrying
// it.
constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
// The requests carry counts in one byte.
constexpr uint32_t kMaxRequestCount = 255;
const char* const kTrue = "True";
const char* const kFalse = "False";

// Every slot and tab the window looks up, in one table: twenty bag slots, twenty shop slots, four
// bag page tabs, five shop page tabs and the two view tabs.
const char* const kPaths[] = {
    "ShopFrame/BagSlot00",  "ShopFrame/BagSlot01",  "ShopFrame/BagSlot02",  "ShopFrame/BagSlot03",
    "ShopFrame/BagSlot04",  "ShopFrame/BagSlot05",  "ShopFrame/BagSlot06",  "ShopFrame/BagSlot07",
    "ShopFrame/BagSlot08",  "ShopFrame/BagSlot09",  "ShopFrame/BagSlot10",  "ShopFrame/BagSlot11",
    "ShopFrame/BagSlot12",  "ShopFrame/BagSlot13",  "ShopFrame/BagSlot14",  "ShopFrame/BagSlot15",
    "ShopFrame/BagSlot16",  "ShopFrame/BagSlot17",  "ShopFrame/BagSlot18",  "ShopFrame/BagSlot19",
    "ShopFrame/Slot00",     "ShopFrame/Slot01",     "ShopFrame/Slot02",     "ShopFrame/Slot03",
    "ShopFrame/Slot04",     "ShopFrame/Slot05",     "ShopFrame/Slot06",     "ShopFrame/Slot07",
    "ShopFrame/Slot08",     "ShopFrame/Slot09",     "ShopFrame/Slot10",     "ShopFrame/Slot11",
    "ShopFrame/Slot12",     "ShopFrame/Slot13",     "ShopFrame/Slot14",     "ShopFrame/Slot15",
    "ShopFrame/Slot16",     "ShopFrame/Slot17",     "ShopFrame/Slot18",     "ShopFrame/Slot19",
    "ShopFrame/PlayerPage0", "ShopFrame/PlayerPage1", "ShopFrame/PlayerPage2", "ShopFrame/PlayerPage3",
    "ShopFrame/NPCPage0",   "ShopFrame/NPCPage1",   "ShopFrame/NPCPage2",   "ShopFrame/NPCPage3",
    "ShopFrame/NPCPage4",   "ShopFrame/RepurchasePage0", "ShopFrame/RepurchasePage1"};
// Start of each group in kPaths; for example, shop page tab 2 is kPaths[44 + 2],
// "ShopFrame/NPCPage2".
constexpr int kBagSlotPaths = 0;
constexpr int kShopSlotPaths = 20;
constexpr int kBagTabPaths = 40;
constexpr int kShopTabPaths = 44;
constexpr int kViewTabPaths = 49;
// Keeps the table length in step with the offsets: 20 + 20 + 4 + 5 + 2 = 51.
static_assert(std::size(kPaths) == 51, "slot and tab paths");

CEGUI::String Number(uint32_t value) { return ToGuiString(NpcFormat(L"%u", value)); }

// count × unit price, held at the largest amount rather than wrapping past it.
uint32_t Total(uint32_t count, uint32_t unitPrice) {
    // Multiplies in 64 bits, so 200 × 30,000,000 = 6,000,000,000 is shown as 4294967295 instead of
    // a wrapped small number.
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{count} * unitPrice, 0xFFFFFFFFull));
}

// What a count box accepts: the stack, and no more than one request carries.
uint32_t CountLimit(const IItem* item) { return std::min<uint32_t>(item->GetCount(), kMaxRequestCount); }

// A null box reads as 0, and so does text that ParseUnsigned gives 0 for, which is how an empty
// box counts.
uint32_t ReadNumber(const CEGUI::Window* box) { return box ? ParseUnsigned(FromGuiString(box->getText())) : 0; }

// One more than the box shows, within 1 and the limit: a chosen stack clicked again.
uint32_t CountUp(const CEGUI::Window* box, uint32_t limit) {
    // For example, a box showing 5 with limit 5 stays at 5, and an empty box gives 1.
    return std::max<uint32_t>(std::min(ReadNumber(box) + 1, limit), 1);
}

// The tab's page and its button: a disabled tab cannot be chosen.
void SetTabEnabled(CEGUI::TabControl* tabs, CEGUI::Window* page, bool enabled) {
    if (!page)
        return;
    page->setEnabled(enabled);
    if (!tabs)
        return;
    // Looks up the button the tab control builds for this page from the page's name; if no such
    // child exists, only the page itself changes.
    const CEGUI::String button = "__auto_TabPane__Buttons/__auto_btn" + page->getName();
    if (tabs->isChild(button))
        tabs->getChild(button)->setEnabled(enabled);
}

void SelectTab(CEGUI::TabControl* tabs, CEGUI::Window* page) {
    // Selects only when the page really sits under this tab control and the control has tabs, so a
    // missing or foreign page changes nothing.
    if (tabs && page && tabs->getTabCount() > 0 && page->isAncestor(tabs))
        tabs->setSelectedTab(page->getName());
}

// Linear search; a null window is never found and gives -1.
int IndexOf(CEGUI::Window* const* windows, int count, const CEGUI::Window* window) {
    for (int i = 0; i < count; ++i)
        if (window && windows[i] == window)
            return i;
    return -1;
}

// The toolkit reads only "true" as true: "TRUE" would leave the box editable.
void SetReadOnly(CEGUI::Window* box, bool readOnly) {
    // Only edit boxes are changed; any other window passed in is left as it is.
    if (auto* edit = dynamic_cast<CEGUI::Editbox*>(box))
        edit->setReadOnly(readOnly);
}

// Removes the selection frame and effect, so a refilled slot carries no look from its last goods.
void ClearSlotLook(CEGUI::Window* slot) {
    slot->setProperty("FrameEnabled", kFalse);
    CEGUI::CWindowExt::SetEffectEnabled(slot, false);
}

void ShowIcon(CEGUI::Window* slot, IItem* item) {
    // Draws the icon's rectangle from its image file; goods without an icon leave the slot blank.
    if (const STRU_ITEM_ICON* icon = item->GetIcon())
        SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, slot, true, 1.0f, 1.0f);
    else
        SetStaticImage(L"", slot);
}
}  // namespace

// ---- game objects ----

IHero* CShopFrame::Hero() const { return m_pGameCore ? m_pGameCore->GetHero() : nullptr; }

// Any missing link (hero, bag manager or bag) gives null, and every caller checks for it.
IBag* CShopFrame::Bag(int32_t bagId) const {
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(bagId) : nullptr;
}

ITaskDataMgr* CShopFrame::TaskData() const {
    ITaskHost* host = m_pGameCore ? m_pGameCore->GetTaskHost() : nullptr;
    return host ? host->GetTaskDataMgr() : nullptr;
}

IShopPages* CShopFrame::Pages() const {
    // Looks up the shop by m_dwShopId; null when there is no such shop or it has no pages.
    IShop* shop = GetShopLogic()->GetShop(m_dwShopId);
    return shop ? shop->GetPages() : nullptr;
}

STRU_SHOP_ITEM_INFO CShopFrame::Info(const IBag* bag, int32_t position) const {
    // A null bag gives a default-constructed record, so callers can read its fields without a
    // check.
    return bag ? GetShopLogic()->GetItemInfo(bag->GetId(), position) : STRU_SHOP_ITEM_INFO();
}

IBag* CShopFrame::ShopPage() const {
    IShopPages* pages = Pages();
    // The page shown is m_byShopPage; this is null when the shop has no pages.
    return pages ? pages->GetPage(m_byShopPage) : nullptr;
}

// View 0 is the shop's own goods and view 1 the repurchase bag; buying, the right-click and
// tooltips all read from this.
IBag* CShopFrame::ShopSource() const { return m_byView == 0 ? ShopPage() : Bag(kRepurchaseBag); }

void CShopFrame::Hint(uint32_t textId) {
    // Hint ids are text ids; without a hint manager nothing is shown.
    if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(textId);
}

void CShopFrame::SetCursor(int32_t type) {
    CCursorMgr* cursor = m_pGuiMgr ? m_pGuiMgr->GetCursorMgr() : nullptr;
    // Only sets the cursor when it differs from the current one.
    if (cursor && cursor->GetCursorType() != type)
        m_pGuiMgr->SetCursorType(type);
}

// Either purse alone must cover the whole amount, because the two are never added: bound 60 and
// carried 50 fail a price of 100.
bool CShopFrame::CanPay(uint32_t amount) const {
    IHero* hero = Hero();
    if (!hero)
        return false;
    IShopLogic* shop = GetShopLogic();
    const bool boundFirst = shop->IsBoundMoneyFirst();
    const bool bound = shop->GetBoundMoney() >= amount;
    const bool carried = hero->GetMoney() >= static_cast<int64_t>(amount);
    return boundFirst ? (bound || carried) : (carried || bound);
}

// ---- creation, messages, lifecycle ----

void CShopFrame::SetPublisher(IMessagePublisher* publisher) {
    // Base registration first, then the ids that OnMessage handles.
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        for (uint32_t id : {MSG_463, MSG_465, kMsgRepairResult, kMsgBoughtBack, MSG_20042A, MSG_200786, MSG_20040F,
                            MSG_20043B, MSG_200C35})
            publisher->Subscribe(id, this);
}

bool CShopFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Looks up all 51 paths once and then hands them out by the group offsets above; later code
    // checks each slot and tab for null.
    CEGUI::Window* paths[std::size(kPaths)] = {};
    for (size_t i = 0; i < std::size(kPaths); ++i)
        paths[i] = GetChildWindow(kPaths[i]);
    for (int i = 0; i < kSlots; ++i) {
        m_pBagSlots[i] = paths[kBagSlotPaths + i];
        m_pShopSlots[i] = paths[kShopSlotPaths + i];
    }
    for (int i = 0; i < kBagPages; ++i)
        m_pBagPageTabs[i] = paths[kBagTabPaths + i];
    for (int i = 0; i < kShopPages; ++i)
        m_pShopPageTabs[i] = paths[kShopTabPaths + i];
    m_pViewTabs[0] = paths[kViewTabPaths];
    m_pViewTabs[1] = paths[kViewTabPaths + 1];
    // The tab controls are cast from their windows, so a window of another type leaves the pointer
    // null.
    m_pViewTab = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("ShopFrame/TabRepurchase"));
    m_pShopTab = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("ShopFrame/TabShop"));
    m_pBagTab = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("ShopFrame/TabBag"));
    m_pShopItemName = GetChildWindow("ShopFrame/ShopItemName");
    m_pShopCount = GetChildWindow("ShopFrame/ShopItemCount");
    m_pBagCount = GetChildWindow("ShopFrame/BagItemCount");
    m_pBuyTotal = GetChildWindow("ShopFrame/BuyTotalPricesG");
    m_pSellTotal = GetChildWindow("ShopFrame/SellTotalPricesG");
    m_pBoundMoney = GetChildWindow("ShopFrame/HeroMoneyG");
    m_pMoney = GetChildWindow("ShopFrame/UnbindGold");
    m_pBuyButton = GetChildWindow("ShopFrame/BuyButton");
    m_pSellButton = GetChildWindow("ShopFrame/SellButton");
    m_pRepairButtons[0] = GetChildWindow("ShopFrame/RepairButton");
    m_pRepairButtons[1] = GetChildWindow("ShopFrame/RepairSpecialButton");
    m_pRepairButtons[2] = GetChildWindow("ShopFrame/RepairAllButton");
    // Repair buttons stay hidden until OpenShop finds the repair service on the shop's NPC.
    for (CEGUI::Window* button : m_pRepairButtons)
        if (button)
            button->setVisible(false);

    // The root window's move and leave events drive the item tooltips and hide them.
    Bind(m_pRootWnd, CEGUI::Window::EventMouseMove, &CShopFrame::OnMouseMove);
    Bind(m_pRootWnd, CEGUI::Window::EventMouseLeavesArea, &CShopFrame::OnMouseLeaves);
    Bind(GetChildWindow("ShopFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CShopFrame::OnCloseClick);
    Bind(m_pViewTab, CEGUI::TabControl::EventSelectionChanged, &CShopFrame::OnViewTab);
    Bind(m_pShopTab, CEGUI::TabControl::EventSelectionChanged, &CShopFrame::OnShopPageTab);
    Bind(m_pBagTab, CEGUI::TabControl::EventSelectionChanged, &CShopFrame::OnBagPageTab);
    Bind(m_pBuyButton, CEGUI::Window::EventMouseClick, &CShopFrame::OnBuy);
    Bind(m_pSellButton, CEGUI::Window::EventMouseClick, &CShopFrame::OnSell);
    Bind(m_pRepairButtons[0], CEGUI::Window::EventMouseClick, &CShopFrame::OnRepair);
    Bind(m_pRepairButtons[1], CEGUI::Window::EventMouseClick, &CShopFrame::OnRepairSpecial);
    Bind(m_pRepairButtons[2], CEGUI::Window::EventMouseClick, &CShopFrame::OnRepairAll);
    Bind(m_pRepairButtons[2], CEGUI::Window::EventMouseEntersArea, &CShopFrame::OnRepairAllEnter);
    // The two single repair buttons get mouse moves so that OnMouseMove can show the repair cost
    // hint over them.
    for (CEGUI::Window* button : {m_pRepairButtons[0], m_pRepairButtons[1]})
        Bind(button, CEGUI::Window::EventMouseMove, &CShopFrame::OnMouseMove);
    const CEGUI::String kPresses[] = {CEGUI::Window::EventMouseButtonDown, CEGUI::Window::EventMouseDoubleClick,
                                      CEGUI::Window::EventMouseTripleClick};
    for (int i = 0; i < kSlots; ++i) {
        if (CEGUI::Window* slot = m_pShopSlots[i]) {
            // The slot's id is its index on the page; handlers read the goods position from it,
            // and FillShopView may replace it with kNoSlot.
            slot->setID(static_cast<CEGUI::uint>(i));
            // A quick second or third press is a press too: clicking goods again counts up.
            for (const CEGUI::String& press : kPresses) {
                // Both handlers see every press; each returns false unless the press used its own
                // button, so a press runs only one of them.
                Bind(slot, press, &CShopFrame::OnShopSlotLeft);
                Bind(slot, press, &CShopFrame::OnShopSlotRight);
            }
            Bind(slot, CEGUI::Window::EventMouseMove, &CShopFrame::OnMouseMove);
            Bind(slot, CEGUI::Window::EventMouseLeavesArea, &CShopFrame::OnMouseLeaves);
        }
        if (CEGUI::Window* slot = m_pBagSlots[i]) {
            // Bag slot handlers read this id as the bag position they pass to the bag.
            slot->setID(static_cast<CEGUI::uint>(i));
            for (const CEGUI::String& press : kPresses) {
                Bind(slot, press, &CShopFrame::OnBagSlotLeft);
                Bind(slot, press, &CShopFrame::OnBagSlotRight);
            }
            Bind(slot, CEGUI::Window::EventMouseMove, &CShopFrame::OnMouseMove);
        }
    }
    // Key-up clamps the typed count and refreshes the total; a character key clears a box holding
    // 0 so the digit replaces it.
    Bind(m_pShopCount, CEGUI::Window::EventKeyUp, &CShopFrame::OnShopCountKeyUp);
    Bind(m_pShopCount, CEGUI::Window::EventCharacterKey, &CShopFrame::OnCountChar);
    Bind(m_pBagCount, CEGUI::Window::EventKeyUp, &CShopFrame::OnBagCountKeyUp);
    Bind(m_pBagCount, CEGUI::Window::EventCharacterKey, &CShopFrame::OnCountChar);
    // The boxes stay read-only until an item is chosen: BeginSell always unlocks the bag box, and
    // BeginBuy unlocks the shop box only for the shop's own goods.
    for (CEGUI::Window* box : {m_pShopCount, m_pBagCount})
        if (box)
            SetReadOnly(box, true);
    CenterOnScreen();
    return true;
}

void CShopFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Creates the window on demand, so messages that come before it is first shown still find the
    // child windows.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    // The box answer is unsubscribed before the shown check, so the subscription is dropped even
    // when the window is hidden.
    if (id == MSG_MSGBOX_ANSWER && m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
    // A hidden window ignores every message; its views are refilled by ClampToScreen when it is
    // shown.
    if (!IsShown())
        return;
    // wParam is the result code for trade answers and the box tag for box answers.
    const uint32_t result = static_cast<uint32_t>(wParam);
    switch (id) {
    // After a trade answer both selections are dropped and both views refilled, since stock, the
    // bag and money may all have changed.
    case MSG_463:
    case MSG_20043B:
        ClearBuySelection();
        ClearSellSelection();
        FillShopView();
        FillBagView();
        if (result != kSuccess)
            Hint(result);
        break;
    case MSG_465:
        ClearBuySelection();
        ClearSellSelection();
        FillShopView();
        FillBagView();
        break;
    case MSG_20040F:
    case MSG_200C35:
        ShowMoney();
        break;
    case kMsgRepairResult:
        if (result != kSuccess)
            Hint(result);
        EndRepairModeAndRefresh();
        break;
    case MSG_200786:
        EndRepairModeAndRefresh();
        break;
    case MSG_20042A:
        OnShopLoaded(result);
        break;
    case kMsgBoughtBack:
        OnBoughtBack(result);
        break;
    case MSG_MSGBOX_ANSWER:
        // Only an answer whose lParam is 2 runs OnConfirm.
        if (static_cast<uint32_t>(lParam) == 2)
            OnConfirm(result);
        break;
    default:
        break;
    }
}

void CShopFrame::OpenShop(uint32_t shopId) {
    // A new shop starts from a clean state: no selections, no tooltip memory, page 0 and repair
    // mode off.
    m_dwShopId = shopId;
    ClearBuySelection();
    ClearSellSelection();
    m_nLastTipBag = -1;
    m_nLastTipShop = -1;
    m_byShopSel = kNone;
    m_byBagSel = kNone;
    m_byShopPage = 0;
    EndRepairMode();
    // The shop's id is the selling NPC's; its services say whether it repairs.
    if (ITaskDataMgr* data = TaskData()) {
        // The low 16 bits of the shop id give the NPC: shop 0x00051234 reads NPC record 0x1234.
        const STRU_NPC_RECORD* npc = data->GetNpcRecord(shopId & 0xFFFFu);
        m_bRepairShown =
            npc && npc->bValid && (GetShopLogic()->GetServiceMask(shopId & 0xFFFFu, 0) & kRepairService) != 0;
        for (CEGUI::Window* button : m_pRepairButtons)
            if (button)
                button->setVisible(m_bRepairShown);
    }
    // Showing a window that is up already is no show: another shop opened meanwhile would keep the
    // last one's goods on screen while buying from its own pages.
    if (IsShown())
        ClampToScreen();
}

void CShopFrame::ClampToScreen() {
    // Nothing is filled before Create or while no shop is open (id 0 after OnClose or
    // ResetContent).
    if (!m_bCreated || m_dwShopId == 0)
        return;
    ClearBuySelection();
    ClearSellSelection();
    // The shop's loaded message can reach a window that is still being made for it; the page tabs
    // follow the shop on every show as well.
    EnablePageTabs();
    FillShopView();
    FillBagView();
}

bool CShopFrame::OnCloseClick(const CEGUI::EventArgs& args) {
    // Only the left button closes from the close button.
    if (MouseButton(args) != 0)
        return false;
    return OnClose(args);
}

bool CShopFrame::OnClose(const CEGUI::EventArgs& args) {
    // Only a button above 0 stops the close, so the left button, and anything MouseButton reports
    // below 0, go on to close.
    if (MouseButton(args) > 0)
        return false;
    ClearBuySelection();
    ClearSellSelection();
    m_nLastTipBag = -1;
    m_nLastTipShop = -1;
    // With shop id 0, ClampToScreen and the shop-slot tooltips do nothing until OpenShop runs
    // again.
    m_dwShopId = 0;
    m_byShopSel = kNone;
    m_byBagSel = kNone;
    EndRepairMode();
    // Both count boxes are locked again, as they are after Create.
    for (CEGUI::Window* box : {m_pShopCount, m_pBagCount})
        if (box)
            SetReadOnly(box, true);
    CloseService(L"ShopFrame");
    return true;
}

void CShopFrame::ResetContent() {
    // The tabs go back to their first pages with the view, so the next shop shows what its tabs say.
    for (CEGUI::TabControl* tabs : {m_pViewTab, m_pShopTab, m_pBagTab})
        if (tabs && tabs->getTabCount() > 0)
            tabs->setSelectedTabAtIndex(0);
    // With the tabs back on index 0, the view and both pages are set to 0 so the state and the
    // tabs agree.
    m_byView = 0;
    m_byShopPage = 0;
    m_byBagPage = 0;
    m_byShopSel = kNone;
    m_byBagSel = kNone;
    m_byMode = 0;
    m_bRepairShown = false;
    m_dwShopId = 0;
    m_dwShopLimit = 0;
    m_dwBagLimit = 0;
    m_nLastTipBag = -1;
    m_nLastTipShop = -1;
    // View 0 shows the shop's page tabs, which the repurchase view hides.
    if (m_pShopTab)
        m_pShopTab->setVisible(true);
    m_pBagHighlight = nullptr;
}

// ---- modes and selections ----

void CShopFrame::EndRepairMode() {
    // Outside repair mode this does nothing, so the cursor is only reset when repair mode set it.
    if (m_byMode != kRepairMode)
        return;
    m_byMode = 0;
    SetCursor(0);
}

void CShopFrame::EndRepairModeAndRefresh() {
    // Unlike EndRepairMode this resets the mode and cursor whatever the mode was, and refills both
    // views after a repair answer.
    m_byMode = 0;
    ClearBuySelection();
    ClearSellSelection();
    FillShopView();
    FillBagView();
    SetCursor(0);
}

// Clears the box, name, total and price and unhighlights the goods slot; m_byShopSel keeps its
// value, which only OpenShop, OnClose and ResetContent set to kNone.
void CShopFrame::ClearBuySelection() {
    ClearCountBox(m_pShopCount);
    if (m_pShopItemName)
        m_pShopItemName->setText("");
    if (m_pBuyTotal)
        m_pBuyTotal->setText("");
    m_dwBuyPrice = 0;
    if (IBag* page = ShopPage())
        page->ResetSelection();
    ClearGoodsHighlight(m_pShopSlots, m_byShopSel);
}

void CShopFrame::ClearSellSelection() {
    ClearCountBox(m_pBagCount);
    m_dwSellPrice = 0;
    if (m_pSellTotal)
        m_pSellTotal->setText("");
    ClearBagHighlight(Bag(kMainBag), m_pBagHighlight);
    // With kNone, OnSell does nothing until another bag slot is chosen.
    m_byBagSel = kNone;
}

void CShopFrame::SetCountLength(CEGUI::Window* box, uint32_t limit) {
    if (auto* edit = dynamic_cast<CEGUI::Editbox*>(box))
        edit->setMaxTextLength(limit == 0 ? 1 : DigitCount(limit));
}

// ---- filling ----

void CShopFrame::EnablePageTabs() {
    IShopPages* pages = Pages();
    if (!pages)
        return;
    // Tabs beyond the shop's pages are disabled: a shop with 3 pages leaves tabs 0 to 2 enabled
    // and tabs 3 and 4 disabled.
    const int count = std::min<int>(pages->GetPageCount(), kShopPages);
    for (int i = 0; i < kShopPages; ++i)
        SetTabEnabled(m_pShopTab, m_pShopPageTabs[i], i < count);
    // The page index is clamped to the last tab, 4, before it picks a tab.
    SelectTab(m_pShopTab, m_pShopPageTabs[std::min<int>(m_byShopPage, kShopPages - 1)]);
}

void CShopFrame::OnShopLoaded(uint32_t result) {
    // A failed load is only hinted; the tabs keep their last state.
    if (result != kSuccess) {
        Hint(result);
        return;
    }
    EnablePageTabs();
}

void CShopFrame::FillShopView() {
    IBag* repurchase = Bag(kRepurchaseBag);
    // The repurchase tab is usable only while the repurchase bag holds something.
    SetTabEnabled(m_pViewTab, m_pViewTabs[1], repurchase && repurchase->GetCount() != 0);
    IBag* source = nullptr;
    if (m_byView == 0) {
        IShopPages* pages = Pages();
        // In view 0, without pages or tabs, the slots keep whatever they showed before.
        if (!pages || !m_pShopTab || m_pShopTab->getTabCount() == 0)
            return;
        SelectTab(m_pShopTab, m_pShopPageTabs[std::min<int>(m_byShopPage, kShopPages - 1)]);
        source = pages->GetPage(m_byShopPage);
    } else {
        source = repurchase;
    }
    IGameDataMgr* gameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    for (int i = 0; i < kSlots; ++i) {
        CEGUI::Window* slot = m_pShopSlots[i];
        if (!slot)
            continue;
        ClearSlotLook(slot);
        // Every fill gives the slot its own id back and empties it: a page without goods in a slot
        // shows nothing there rather than what the last page had.
        slot->setID(static_cast<CEGUI::uint>(i));
        slot->setText("");
        IItem* goods = source ? source->GetItem(i, 0) : nullptr;
        if (!goods) {
            SetStaticImage(L"", slot);
            continue;
        }
        const STRU_SHOP_ITEM_INFO info = Info(source, i);
        const int32_t category = info.nCategory;
        // In the repurchase view, goods of category 28 or 54 are shown as an empty slot.
        if (m_byView == 1 && (category == 28 || category == 54)) {
            // Hidden goods: a click on the empty slot selects nothing.
            SetStaticImage(L"", slot);
            slot->setID(kNoSlot);
            continue;
        }
        ShowIcon(slot, goods);
        ShowGoodsStock(slot, info.bOutOfStock);
        // Stack sizes appear as text only in the repurchase view, and only for stacks of two or
        // more.
        if (!info.bOutOfStock && m_byView == 1 && goods->GetCount() > 1)
            slot->setText(ToGuiString(NpcFormat(L"%d", static_cast<int>(goods->GetCount()))));
        ApplySlotQuality(gameData, slot, goods->GetKind(), goods->GetEnhanceLevel(), goods->GetQualityKey());
    }
}

void CShopFrame::FillBagView() {
    IBag* bag = Bag(kMainBag);
    // Without a main bag the bag side and the money display are left unchanged.
    if (!bag)
        return;
    SelectTab(m_pBagTab, m_pBagPageTabs[std::min<int>(m_byBagPage, kBagPages - 1)]);
    IGameDataMgr* gameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    IHero* hero = Hero();
    // Fills the slots of page m_byBagPage from the main bag; the callback marks items the hero
    // cannot use.
    FillBagSlots(m_pBagSlots, bag, m_byBagPage, gameData, &IItem::GetEnhanceLevel, [&](IItem* item, int32_t position) {
        // An item is marked only when its shop record demands a use requirement and a hero exists
        // that fails it.
        return Info(bag, position).bUseRequirement && hero && !hero->CanUseItem(item, 0);
    });
    ShowMoney();
}

void CShopFrame::ShowMoney() {
    IHero* hero = Hero();
    if (!hero)
        return;
    if (m_pBoundMoney)
        m_pBoundMoney->setText(Number(GetShopLogic()->GetBoundMoney()));
    if (m_pMoney)
        m_pMoney->setText(Number(static_cast<uint32_t>(std::clamp<int64_t>(hero->GetMoney(), 0, 0xFFFFFFFFll))));
}

// ---- shop slots ----

void CShopFrame::SelectShopSlot(CEGUI::Window* slot, uint32_t count) {
    // The index comes from the slot's id (0 to 19); the old highlight is cleared before the new
    // slot gets its frame.
    const uint8_t index = static_cast<uint8_t>(slot->getID());
    ClearGoodsHighlight(m_pShopSlots, m_byShopSel);
    slot->setProperty("FrameEnabled", kTrue);
    m_byShopSel = index;
    ShowBuyCount(count);
}

void CShopFrame::ShowBuyCount(uint32_t count) {
    if (m_pShopCount)
        m_pShopCount->setText(Number(count));
    // The total uses m_dwBuyPrice, so BeginBuy must have set the price before this is called.
    if (m_pBuyTotal)
        m_pBuyTotal->setText(Number(Total(count, m_dwBuyPrice)));
}

void CShopFrame::ShowSellCount(uint32_t count) {
    if (m_pBagCount)
        m_pBagCount->setText(Number(count));
    if (m_pSellTotal)
        m_pSellTotal->setText(Number(Total(count, m_dwSellPrice)));
}

void CShopFrame::BeginBuy(IItem* goods, uint32_t unitPrice, bool readOnly) {
    m_dwBuyPrice = unitPrice;
    if (m_pShopCount)
        SetReadOnly(m_pShopCount, readOnly);
    // The limit is the stack size capped at 255: a stack of 300 allows 255.
    m_dwShopLimit = CountLimit(goods);
    SetCountLength(m_pShopCount, m_dwShopLimit);
    if (m_pShopItemName && goods->GetName())
        m_pShopItemName->setText(ToGuiString(goods->GetName()));
}

void CShopFrame::BeginSell(IItem* item, uint32_t unitPrice) {
    m_dwSellPrice = unitPrice;
    if (m_pBagCount)
        SetReadOnly(m_pBagCount, false);
    m_dwBagLimit = CountLimit(item);
    SetCountLength(m_pBagCount, m_dwBagLimit);
}

void CShopFrame::EnableTrade(bool buying) {
    // Only one of Buy and Sell is enabled, following the side last chosen.
    if (m_pBuyButton)
        m_pBuyButton->setEnabled(buying);
    if (m_pSellButton)
        m_pSellButton->setEnabled(!buying);
}

bool CShopFrame::OnShopSlotLeft(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    // In repair mode a left click on goods does nothing; a right click ends the mode.
    if (m_byMode == kRepairMode)
        return true;
    CEGUI::Window* slot = EventWindow(args);
    if (!slot || slot->getID() == kNoSlot)
        return true;
    // In the repurchase view a left click acts as a right click, choosing the whole stack, and
    // then enables Buy.
    if (m_byView == 1) {
        CEGUI::MouseEventArgs right(slot);
        right.button = CEGUI::RightButton;
        right.sysKeys = 0;
        right.wheelChange = 0;
        right.clickCount = 1;
        OnShopSlotRight(right);
        if (m_pBuyButton)
            m_pBuyButton->setEnabled(true);
        return true;
    }
    IBag* page = ShopPage();
    IItem* goods = page ? page->GetItem(static_cast<int32_t>(slot->getID()), 0) : nullptr;
    if (!goods)
        return true;
    // Ctrl with the left click sends MSG_200B15 with the goods' type id and ext-info pointer, and
    // selects nothing.
    if (SysKeys(args) & CEGUI::Control) {
        if (m_pPublisher)
            m_pPublisher->Send(MSG_200B15, goods->GetTypeId(), reinterpret_cast<uintptr_t>(goods->GetItemExtInfo()),
                               0, 0);
        return true;
    }
    const STRU_SHOP_ITEM_INFO info = Info(page, static_cast<int32_t>(slot->getID()));
    if (info.bOutOfStock)
        return true;
    // The sell side is cleared first, so only the buy side holds a selection.
    ClearSellSelection();
    BeginBuy(goods, info.dwBuyPrice, false);
    // Clicking the chosen goods again adds one to the count for stackable goods, from 3 to 4 for
    // example; goods that do not stack stay at 1.
    if (slot->getID() == m_byShopSel) {
        if (goods->GetMaxStack() > 1)
            ShowBuyCount(CountUp(m_pShopCount, m_dwShopLimit));
    } else {
        SelectShopSlot(slot, 1);
    }
    EnableTrade(true);
    return true;
}

bool CShopFrame::OnShopSlotRight(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 1)
        return false;
    if (m_byMode == kRepairMode) {
        // A right click on goods only leaves repair mode; it selects nothing.
        EndRepairMode();
        return true;
    }
    CEGUI::Window* slot = EventWindow(args);
    if (!slot || slot->getID() == kNoSlot)
        return true;
    IBag* source = ShopSource();
    IItem* goods = source ? source->GetItem(static_cast<int32_t>(slot->getID()), 0) : nullptr;
    const STRU_SHOP_ITEM_INFO info = Info(source, static_cast<int32_t>(slot->getID()));
    if (!goods || info.bOutOfStock)
        return true;
    ClearSellSelection();
    const bool repurchase = m_byView == 1;
    // Buy-back costs the item's sell price, and its count box is locked.
    BeginBuy(goods, repurchase ? info.dwSellPrice : info.dwBuyPrice, repurchase);
    // Stackable goods start at the full limit: a stack of 20 starts at 20.
    SelectShopSlot(slot, goods->GetMaxStack() > 1 ? CountLimit(goods) : 1);
    EnableTrade(true);
    return true;
}

// ---- bag slots ----

void CShopFrame::SelectBagSlot(CEGUI::Window* slot, int32_t position, uint32_t count) {
    MoveBagHighlight(m_pBagHighlight, slot);
    // The bag position is stored as a byte in m_byBagSel, which OnSell then reads back.
    m_byBagSel = static_cast<uint8_t>(position);
    ShowSellCount(count);
}

bool CShopFrame::OnBagSlotLeft(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    CEGUI::Window* slot = EventWindow(args);
    if (!slot || slot->getID() == kNoSlot)
        return true;
    const int32_t position = static_cast<int32_t>(slot->getID());
    IBag* bag = Bag(kMainBag);
    IItem* item = bag ? bag->GetItem(position, 0) : nullptr;
    // Items locked by SetPending while a sell or repair request waits for its answer cannot be
    // chosen.
    if (!item || bag->IsPending(position))
        return true;
    // Ctrl with the left click sells the whole stack at once through OnSell, which sees the same
    // left-button press.
    if (SysKeys(args) & CEGUI::Control) {
        m_byBagSel = static_cast<uint8_t>(position);
        // The whole stack is sold at its own price: the money limit is checked on this total, not
        // on what the box showed for the last selection.
        const uint32_t count = CountLimit(item);
        m_dwSellPrice = Info(bag, position).dwSellPrice;
        ShowSellCount(count);
        // After the sale, whatever remains at that position goes on to be selected as a normal
        // click.
        OnSell(args);
        // The sale may have changed the bag.
        item = bag->GetItem(position, 0);
        if (!item)
            return true;
    }
    ClearBuySelection();
    const STRU_SHOP_ITEM_INFO info = Info(bag, position);
    if (m_byMode == kRepairMode) {
        // An item that cannot be repaired ends repair mode; an undamaged one only gets a hint and
        // the mode stays on.
        if (!info.bRepairable) {
            Hint(6020);
            EndRepairMode();
            return true;
        }
        if (!info.bDamaged) {
            Hint(6021);
            return true;
        }
        // A special repair costs its own money plus treasure; a normal one costs the repair money
        // and no treasure.
        const uint32_t money = m_bySpecialRepair ? info.dwSpecialRepairMoney : info.dwRepairCost;
        const uint32_t treasure = m_bySpecialRepair ? info.dwSpecialRepairTreasure : 0;
        if (money == 0) {
            Hint(6020);
            return true;
        }
        // Hint 6018 when the money or the treasure falls short.
        if (!CanPay(money) || GetShopLogic()->GetTreasure() < treasure) {
            Hint(6018);
            return true;
        }
        if (m_bySpecialRepair) {
            // A special repair asks first; the position waits in m_nPendingRepair until OnConfirm
            // sends the request.
            m_nPendingRepair = position;
            ShowMsgBox(6057, kSpecialRepairTag, {}, {money, treasure}, 3);
            return true;
        }
        // Locked before the request goes, so an answer that comes at once finds the lock to release.
        bag->SetPending(position);
        GetShopLogic()->RepairItem(kMainBag, position, 0);
        return true;
    }
    BeginSell(item, info.dwSellPrice);
    // Clicking the highlighted bag slot again adds one to the count for stackable items.
    if (slot == m_pBagHighlight) {
        if (item->GetMaxStack() > 1)
            ShowSellCount(CountUp(m_pBagCount, m_dwBagLimit));
    } else {
        SelectBagSlot(slot, position, 1);
    }
    EnableTrade(false);
    return true;
}

bool CShopFrame::OnBagSlotRight(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 1)
        return false;
    CEGUI::Window* slot = EventWindow(args);
    if (!slot || slot->getID() == kNoSlot)
        return true;
    if (m_byMode == kRepairMode) {
        // In repair mode a right click on the bag only leaves the mode.
        EndRepairMode();
        return true;
    }
    const int32_t position = static_cast<int32_t>(slot->getID());
    IBag* bag = Bag(kMainBag);
    IItem* item = bag ? bag->GetItem(position, 0) : nullptr;
    if (!item || bag->IsPending(position))
        return true;
    const STRU_SHOP_ITEM_INFO info = Info(bag, position);
    // Items the shop will not buy are refused with hint 6022 before anything is selected.
    if (!info.bCanSellToShop) {
        Hint(6022);
        return true;
    }
    ClearBuySelection();
    BeginSell(item, info.dwSellPrice);
    // Stackable items start at the full limit, as on the shop side.
    SelectBagSlot(slot, position, item->GetMaxStack() > 1 ? CountLimit(item) : 1);
    EnableTrade(false);
    return true;
}

// ---- count boxes ----

void CShopFrame::OnCountKeyUp(CEGUI::Window* box, uint32_t limit, uint32_t unitPrice, CEGUI::Window* total) {
    if (!box)
        return;
    uint32_t number = ReadNumber(box);
    // Typed counts above the limit are cut back and rewritten: limit 20 and 99 typed give 20 and a
    // total of 20 × price. Nothing stops 0 here; OnBuy and OnSell refuse counts below 1.
    if (number > limit) {
        number = limit;
        box->setText(Number(number));
    }
    if (total)
        total->setText(Number(Total(number, unitPrice)));
}

bool CShopFrame::OnShopCountKeyUp(const CEGUI::EventArgs&) {
    OnCountKeyUp(m_pShopCount, m_dwShopLimit, m_dwBuyPrice, m_pBuyTotal);
    return true;
}

bool CShopFrame::OnBagCountKeyUp(const CEGUI::EventArgs&) {
    OnCountKeyUp(m_pBagCount, m_dwBagLimit, m_dwSellPrice, m_pSellTotal);
    return true;
}

bool CShopFrame::OnCountChar(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    CEGUI::Window* box = EventWindow(args);
    // When the box reads 0 and a digit is typed, the box is emptied so that the digit replaces the
    // 0.
    if (key && box && key->codepoint >= '0' && key->codepoint <= '9' && ReadNumber(box) == 0)
        box->setText("");
    // Returning false leaves the key unhandled, so the edit box still inserts the character.
    return false;
}

// ---- buying and selling ----

bool CShopFrame::OnBuy(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    IHero* hero = Hero();
    // The coin check comes before everything else, even before a selection is required.
    if (hero && !hero->IsActionAllowed(kCoinAsset)) {
        Hint(9050);
        return true;
    }
    if (m_byMode == kRepairMode || m_byShopSel == kNone)
        return true;
    IBag* source = ShopSource();
    IItem* goods = source ? source->GetItem(m_byShopSel, 0) : nullptr;
    if (!goods)
        return true;
    // Total and count are read back from their boxes, so the typed text is what gets checked and
    // sent.
    const uint32_t total = ReadNumber(m_pBuyTotal);
    const uint32_t count = ReadNumber(m_pShopCount);
    if (!CanPay(total)) {
        Hint(6011);
        return true;
    }
    // Count checks come after the money check: too many gives 7019, fewer than one gives 9004.
    if (count > goods->GetMaxStack() || count > kMaxRequestCount) {
        Hint(7019);
        return true;
    }
    if (count < 1) {
        Hint(9004);
        return true;
    }
    IBag* bag = Bag(kMainBag);
    // Refused only when the bag has neither a free position nor a stack that can take this count.
    if (bag && bag->FindFreePos() == -1 && bag->FindStackPos(goods, static_cast<int32_t>(count)) == -1) {
        Hint(6007);
        return true;
    }
    // The request keeps the shop, the source slot and the count for SendBuy or SendBuyBack.
    m_request = STRU_SHOP_REQUEST{m_dwShopId, 0, goods->GetTypeId(), m_byShopSel, count};
    if (m_byView == 0)
        SendBuy();
    else
        SendBuyBack();
    return true;
}

void CShopFrame::SendBuy() {
    IBag* page = ShopPage();
    if (!page)
        return;
    IShopLogic* shop = GetShopLogic();
    // Buys by type id on the current page's key; the count fits a byte since OnBuy refused counts
    // over 255.
    shop->BuyFromShop(m_request.dwItemId, static_cast<uint8_t>(m_request.dwCount), shop->GetShopPageKey(page));
    ClearBuySelection();
}

void CShopFrame::SendBuyBack() {
    // Locks the repurchase slot first and then buys back by slot; no count is sent, since the
    // whole stack comes back.
    if (IBag* repurchase = Bag(kRepurchaseBag))
        repurchase->SetPending(static_cast<int32_t>(m_request.dwSlot));
    GetShopLogic()->BuyBack(static_cast<uint8_t>(m_request.dwSlot));
    ClearBuySelection();
}

bool CShopFrame::OnSell(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (m_byMode == kRepairMode || m_byBagSel == kNone)
        return true;
    IHero* hero = Hero();
    // Selling from bag pages 2 and 3 also needs the bag flag allowed.
    if ((m_byBagPage == 2 || m_byBagPage == 3) && hero && !hero->IsActionAllowed(kBagAsset)) {
        Hint(9050);
        return true;
    }
    IBag* bag = Bag(kMainBag);
    if (!bag)
        return true;
    IItem* item = bag->GetItem(m_byBagSel, 0);
    // A missing or unsellable item is hinted with 7004 and returns false.
    if (!item || !Info(bag, m_byBagSel).bCanSell) {
        Hint(7004);
        return false;
    }
    uint32_t total = ReadNumber(m_pSellTotal);
    uint32_t count = ReadNumber(m_pBagCount);
    if (count < 1) {
        Hint(9004);
        return true;
    }
    // A count above the stack or 255 is cut to the limit, with the total and boxes updated to
    // match.
    if (count > CountLimit(item)) {
        count = CountLimit(item);
        total = Total(count, m_dwSellPrice);
        ShowSellCount(count);
    }
    IShopLogic* shop = GetShopLogic();
    // The sum is taken in 64 bits so it cannot wrap: bound 990, limit 1000 and a total of 20 give
    // 1010, which is refused.
    if (static_cast<uint64_t>(shop->GetBoundMoney()) + total > shop->GetBoundMoneyLimit()) {
        Hint(6019);
        return true;
    }
    m_request = STRU_SHOP_REQUEST{m_dwShopId, static_cast<uint8_t>(kMainBag), 0, m_byBagSel, count};
    SendSell();
    return true;
}

void CShopFrame::SendSell() {
    IBag* bag = Bag(kMainBag);
    const int32_t position = static_cast<int32_t>(m_request.dwSlot);
    IItem* item = bag ? bag->GetItem(position, 0) : nullptr;
    // Checks again that the shop buys this item, since SendSell reads the item at the request's
    // slot afresh.
    if (item && !Info(bag, position).bCanSellToShop) {
        Hint(6022);
        return;
    }
    // Locked before the request goes, so the slot cannot be chosen again until the answer comes.
    if (bag)
        bag->SetPending(position);
    IShopLogic* shop = GetShopLogic();
    shop->SellToShop(m_request.dwShopId, m_request.byBagId, static_cast<uint8_t>(position),
                     static_cast<uint8_t>(m_request.dwCount), shop->GetDialogueTarget());
    ClearSellSelection();
}

// ---- repairs ----

bool CShopFrame::EnterRepairMode(const CEGUI::EventArgs& args, uint8_t special) {
    // Left button only; both selections are dropped so no buy or sell stays waiting while
    // repairing.
    if (MouseButton(args) != 0)
        return false;
    ClearBuySelection();
    ClearSellSelection();
    m_byMode = kRepairMode;
    m_bySpecialRepair = special;
    SetCursor(kRepairCursor);
    return true;
}

bool CShopFrame::OnRepair(const CEGUI::EventArgs& args) { return EnterRepairMode(args, 0); }

bool CShopFrame::OnRepairSpecial(const CEGUI::EventArgs& args) { return EnterRepairMode(args, 1); }

bool CShopFrame::OnRepairAll(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    // Repair-all does nothing while single repair mode is on.
    if (m_byMode == kRepairMode)
        return true;
    ClearBuySelection();
    ClearSellSelection();
    IBag* main = Bag(kMainBag);
    IBag* equipped = Bag(kEquipBag);
    if (!main || !equipped)
        return true;
    IShopLogic* shop = GetShopLogic();
    // The cost covers both the equipment bag and the main bag; 0 means nothing to repair and gives
    // hint 6017.
    const uint32_t cost = shop->GetRepairCost(kEquipBag) + shop->GetRepairCost(kMainBag);
    if (cost == 0) {
        Hint(6017);
        return true;
    }
    if (!CanPay(cost)) {
        Hint(6018);
        return true;
    }
    shop->RepairAll();
    return true;
}

bool CShopFrame::OnRepairAllEnter(const CEGUI::EventArgs&) {
    IBag* main = Bag(kMainBag);
    IBag* equipped = Bag(kEquipBag);
    // Sets the repair-all button's tooltip: text 6017 when nothing costs, or text 6023 filled with
    // the cost.
    if (!main || !equipped || !m_pHintMgr || !m_pRepairButtons[2])
        return true;
    IShopLogic* shop = GetShopLogic();
    const uint32_t cost = shop->GetRepairCost(kEquipBag) + shop->GetRepairCost(kMainBag);
    std::wstring text;
    if (cost == 0) {
        m_pHintMgr->FormatHintNoArgs(text, 6017);
    } else {
        // The cost is handed over through the hint manager's shared strings, which
        // FormatHintStrArgs then reads.
        m_pHintMgr->SharedStrings() = {std::to_wstring(cost)};
        m_pHintMgr->FormatHintStrArgs(text, 6023);
    }
    m_pRepairButtons[2]->setTooltipText(ToGuiString(text));
    return true;
}

void CShopFrame::OnConfirm(uint32_t tag) {
    // Only the special repair's tag with a waiting position sends anything.
    if (tag != kSpecialRepairTag || m_nPendingRepair < 0)
        return;
    if (IBag* bag = Bag(kMainBag))
        bag->SetPending(m_nPendingRepair);
    GetShopLogic()->RepairItem(kMainBag, m_nPendingRepair, m_bySpecialRepair);
    // Reset to -1, so a second answer with the same tag sends nothing.
    m_nPendingRepair = -1;
}

void CShopFrame::OnBoughtBack(uint32_t result) {
    if (result != kSuccess) {
        Hint(result);
        return;
    }
    // The index is the last shop slot given a tooltip; in the repurchase view the page is 0, so it
    // equals the slot.
    if (m_nLastTipShop < 0 || m_nLastTipShop >= kSlots)
        return;
    IBag* repurchase = Bag(kRepurchaseBag);
    // If buy-back emptied that slot, its stack-size text is cleared.
    if (repurchase && !repurchase->GetItem(m_nLastTipShop, 0) && m_pShopSlots[m_nLastTipShop])
        m_pShopSlots[m_nLastTipShop]->setText("");
}

// ---- tips and tabs ----

void CShopFrame::ShowTip(IItem* item, int32_t context, int32_t index, int32_t& lastTipped) {
    auto* tip = m_pWndMgr ? dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)) : nullptr;
    if (!tip)
        return;
    // The tip stays put without re-showing the frame when it is already visible for the same
    // index; bag and shop each pass their own tracker.
    const bool kept = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && lastTipped == index;
    if (!kept)
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    const CEGUI::Vector2f at = MousePosition();
    tip->ShowObjectTip(item, at.d_x, at.d_y, context, kept, true);
    lastTipped = index;
}

bool CShopFrame::OnMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = EventWindow(args);
    if (!window)
        return false;
    // Over the single repair buttons a hint shows the total cost of the main and equipment bags
    // that need repair.
    if (window == m_pRepairButtons[0] || window == m_pRepairButtons[1]) {
        IShopLogic* shop = GetShopLogic();
        uint32_t cost = 0;
        for (int32_t bagId : {kMainBag, kEquipBag})
            if (Bag(bagId) && shop->NeedsRepair(bagId))
                cost += shop->GetRepairCost(bagId);
        if (!m_pHintMgr)
            return true;
        if (cost == 0)
            m_pHintMgr->ShowHintNoArgs(6017);
        else
            m_pHintMgr->ShowHintStrArgs(6023, {std::to_wstring(cost)});
        return true;
    }
    if (IndexOf(m_pBagSlots, kSlots, window) >= 0) {
        IBag* bag = Bag(kMainBag);
        const int32_t position = static_cast<int32_t>(window->getID());
        IItem* item = bag && window->getID() != kNoSlot ? bag->GetItem(position, 0) : nullptr;
        if (item)
            ShowTip(item, m_byMode == kRepairMode ? 5 : 4, position, m_nLastTipBag);
        else
            HideTooltip();
        return true;
    }
    const int slotIndex = IndexOf(m_pShopSlots, kSlots, window);
    // Not a shop slot, or no shop open: returns false and leaves the event unhandled.
    if (slotIndex < 0 || m_dwShopId == 0)
        return false;
    IBag* source = ShopSource();
    IItem* goods = source && window->getID() != kNoSlot ? source->GetItem(static_cast<int32_t>(window->getID()), 0)
                                                        : nullptr;
    const int32_t category = goods ? Info(source, static_cast<int32_t>(window->getID())).nCategory : 0;
    // Hidden repurchase goods show no tooltip, and any tooltip already open stays as it is.
    if (goods && m_byView == 1 && (category == 28 || category == 54))
        return true;
    if (!goods) {
        HideTooltip();
        return true;
    }
    // The index is unique across pages: page 2, slot 7 gives 2 × 20 + 7 = 47.
    ShowTip(goods, m_byView == 0 ? 2 : 3, m_byShopPage * kSlots + slotIndex, m_nLastTipShop);
    return true;
}

bool CShopFrame::OnMouseLeaves(const CEGUI::EventArgs&) {
    HideTooltip();
    return true;
}

bool CShopFrame::OnViewTab(const CEGUI::EventArgs&) {
    if (!m_pViewTab)
        return true;
    const uint8_t view = static_cast<uint8_t>(m_pViewTab->getSelectedTabIndex());
    // Switching to another view ends repair mode; choosing the same view again while repairing
    // changes nothing.
    if (view != m_byView)
        EndRepairMode();
    if (m_byMode == kRepairMode)
        return true;
    ClearBuySelection();
    ClearSellSelection();
    m_byView = view;
    // Each view starts on page 0, and only view 0 shows the page tabs.
    m_byShopPage = 0;
    FillShopView();
    if (m_pShopTab)
        m_pShopTab->setVisible(m_byView == 0);
    return true;
}

bool CShopFrame::OnShopPageTab(const CEGUI::EventArgs&) {
    // During repair mode a page tab change is not applied to m_byShopPage.
    if (m_byMode == kRepairMode || !m_pShopTab)
        return true;
    ClearBuySelection();
    ClearSellSelection();
    m_byShopPage = static_cast<uint8_t>(m_pShopTab->getSelectedTabIndex());
    FillShopView();
    return true;
}

bool CShopFrame::OnBagPageTab(const CEGUI::EventArgs&) {
    if (!m_pBagTab)
        return true;
    ClearBuySelection();
    ClearSellSelection();
    // The selected index is clamped to the last bag page, 3.
    m_byBagPage = static_cast<uint8_t>(std::min<size_t>(m_pBagTab->getSelectedTabIndex(), kBagPages - 1));
    FillBagView();
    return true;
}

}  // namespace KZ
