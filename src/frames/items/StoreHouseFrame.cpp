/*
 * Runs the warehouse window. It has a number of item pages, each showing kSlots positions of the
 * store bag (position = page × kSlots + slot), plus one pet page whose index equals the page
 * count. Items move through the carried item held by the pickup frame. Drops, merges and splits
 * become requests to the request sender, and both bags mark the touched positions pending until
 * item messages redraw the page. The save and withdraw boxes clamp what is typed and send money
 * requests. The split and message-box answers are handled only while their flags are set, and
 * their subscriptions are removed once the answer has been handled. The bag or pet list is placed
 * as a side window to the right.
 */
#include "frames/items/StoreHouseFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/bars/BarHelpers.h"
#include "frames/common/FilterBagFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/SmallFrames.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/BagTables.h"
#include "frames/items/ItemSlots.h"
#include "frames/items/PetSeams.h"
#include "frames/pets/PetInfoFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// A split answer continues to a partial pickup only when its result equals this value; any other
// result clears the pick state.
constexpr uint32_t kNoText = 0x80000000u;
// The hero action checked before picking up, right-click moving and withdrawing; when it is
// refused, text 9050 is shown instead.
constexpr uint32_t kStoreAction = 32;
// Subscribed in SetPublisher for the window's whole life. MSG_20043A is not listed because it is
// subscribed only while a split is asked for.
constexpr uint32_t kSubscribed[] = {MSG_200A5B, MSG_200425, MSG_200423, MSG_200426,
                                    MSG_200428, MSG_200424, MSG_20040F, MSG_200A62};
// Tab labels of the item pages, indexed only for pages below the page count, which ReadPageCount
// caps at kMaxPages.
const wchar_t* const kPageLabels[] = {L"一", L"二", L"三", L"四", L"五"};

}  // namespace

// ---- creation and messages ----

bool CStoreHouseFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // The tab control may be missing from the layout; every later use of m_pTabs checks for null.
    m_pTabs = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("StorehouseFrame/TabCtrl"));
    if (m_pTabs)
        AddConnection(m_pTabs->subscribeEvent(CEGUI::TabControl::EventSelectionChanged,
                                              CEGUI::Event::Subscriber(&CStoreHouseFrame::OnTabChanged, this)));
    // These boxes clamp their own text on every change, so a click always reads an amount within
    // the current cap.
    m_pSaveBox = GetChildWindow("StorehouseFrame/GoldText0");
    m_pWithdrawBox = GetChildWindow("StorehouseFrame/GoldText1");
    if (m_pSaveBox)
        AddConnection(m_pSaveBox->subscribeEvent(
            CEGUI::Window::EventTextChanged, CEGUI::Event::Subscriber(&CStoreHouseFrame::OnSaveTextChanged, this)));
    if (m_pWithdrawBox)
        AddConnection(m_pWithdrawBox->subscribeEvent(
            CEGUI::Window::EventTextChanged, CEGUI::Event::Subscriber(&CStoreHouseFrame::OnWithdrawTextChanged, this)));
    using Handler = bool (CStoreHouseFrame::*)(const CEGUI::EventArgs&);
    const std::pair<const char*, Handler> clicks[] = {
        {"StorehouseFrame/CloseButton", &CStoreHouseFrame::OnCloseClicked},
        {"StorehouseFrame/SavingButton", &CStoreHouseFrame::OnSaveClick},
        {"StorehouseFrame/WithdrawButton", &CStoreHouseFrame::OnWithdrawClick},
        {"StorehouseFrame/TakeIn", &CStoreHouseFrame::OnTakeInClick},
        {"StorehouseFrame/TakeOut", &CStoreHouseFrame::OnTakeOutClick},
    };
    // Buttons absent from the layout are skipped without error.
    for (const auto& [name, handler] : clicks)
        if (CEGUI::Window* button = GetChildWindow(name))
            AddConnection(
                button->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    char path[48];
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(path, sizeof path, "StorehouseFrame/Slot%.2d", i);
        CEGUI::Window* slot = m_pSlots[i] = GetChildWindow(path);
        if (!slot)
            continue;
        // The ID carries the slot index, so every slot handler gets its position from the event
        // window alone.
        slot->setID(static_cast<CEGUI::uint>(i));
        // Left and right button presses subscribe to the same event; each handler filters by
        // MouseButton and returns false for the other button.
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                           CEGUI::Event::Subscriber(&CStoreHouseFrame::OnSlotLeftDown, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                           CEGUI::Event::Subscriber(&CStoreHouseFrame::OnSlotRightDown, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseMove,
                                           CEGUI::Event::Subscriber(&CStoreHouseFrame::OnSlotMouseMove, this)));
        AddConnection(slot->subscribeEvent(CEGUI::CPickupCtrl::EventPickupRestore,
                                           CEGUI::Event::Subscriber(&CStoreHouseFrame::OnPickupRestore, this)));
        AddConnection(slot->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                           CEGUI::Event::Subscriber(&CStoreHouseFrame::OnSlotMouseLeave, this)));
    }
    m_pItemPageImage = GetChildWindow("StorehouseFrame/PageImage1");
    m_pPetPageImage = GetChildWindow("StorehouseFrame/PageImage2");
    m_pPetArea = GetChildWindow("StorehouseFrame/ShopBagImage1");
    if (m_pWndMgr)
        m_pPickup = dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true));
    // Builds the pet rows once per creation. A selected pet id of -1 means no row is chosen, which
    // OnTakeOutClick relies on.
    LoadPetRows();
    m_nSelPetId = -1;
    m_pSelPetRow = nullptr;
    return true;
}

void CStoreHouseFrame::Reset() {
    // Pointers are dropped only when a layout was created, and before the base reset runs, so
    // later handlers find null rather than windows from the old layout.
    if (m_bCreated) {
        std::fill(std::begin(m_pSlots), std::end(m_pSlots), nullptr);
        std::fill(std::begin(m_petRows), std::end(m_petRows), STRU_STORE_PET_ROW{});
        m_pTabs = nullptr;
        m_pSaveBox = m_pWithdrawBox = m_pItemPageImage = m_pPetPageImage = m_pPetArea = m_pSelPetRow = nullptr;
    }
    CBaseDlg::Reset();
}

void CStoreHouseFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Subscription needs the publisher that the base call has just stored.
    if (m_pPublisher)
        for (uint32_t id : kSubscribed)
            m_pPublisher->Subscribe(id, this);
}

void CStoreHouseFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    // While hidden, only MSG_200A5B acts: it shows the bag side, then the window. m_bFirstLayout
    // is cleared only after PlaceSide has used it, so the first placement centres the pair and
    // later ones keep the window where it is.
    const bool shown = m_pRootWnd && m_pRootWnd->isVisible();
    if (!shown) {
        if (id == MSG_200A5B && m_pWndMgr) {
            ShowBagSide();
            m_pWndMgr->ShowFrame(L"StorehouseFrame", true, true);
            m_bFirstLayout = false;
        }
        return;
    }
    switch (id) {
    // The pick state is kept here; only MSG_200423 and MSG_200424 clear it before redrawing.
    case MSG_20040F: RefreshPage(m_cPage, m_byPageCount); break;
    case MSG_200423:
    case MSG_200424:
        m_byPickState = 0;
        RefreshPage(m_cPage, m_byPageCount);
        break;
    case MSG_200425:
    case MSG_200426: OnPickupCleared(); break;
    case MSG_200428: OnPickupRestored(); break;
    // This message arrives only while a split is pending, because it is subscribed just before
    // MSG_200439 is sent.
    case MSG_20043A: OnSplitAnswer(wParam, lParam); break;
    case MSG_MSGBOX_ANSWER:
        // An answer to a box this window did not ask for is ignored. The flag is cleared before
        // handling, so a second answer does nothing.
        if (!m_bAsking)
            break;
        m_bAsking = false;
        OnMsgBoxAnswer(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        break;
    case MSG_200A62:
        // The pet store is redrawn only while the pet page is the shown page.
        if (m_cPage == m_byPageCount)
            RefreshPetStore();
        break;
    default: break;
    }
}

bool CStoreHouseFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CStoreHouseFrame::OnClose(const CEGUI::EventArgs& args) {
    // Only button 0 (or a non-mouse event) closes the window; other buttons return false.
    if (MouseButton(args) > 0)
        return false;
    m_nLastTipPos = -1;
    if (m_pWndMgr)
        for (const wchar_t* name : {L"PlayerItemFrame", L"StorehouseFrame", L"TooltipsFrame", L"StorePetFrame"})
            if (m_pWndMgr->HasFrame(name))
                m_pWndMgr->HideFrameByName(name);
    if (m_pPublisher)
        m_pPublisher->Send(MSG_NPC_SUBWINDOW_CLOSED, 0, 0, 0, 0);
    // Setting this flag makes the next opening centre the window and its side window again.
    m_bFirstLayout = true;
    return true;
}

// Returns 0 when the hero has no home or no element of type 1. Page 0 is then the pet page.
uint8_t CStoreHouseFrame::ReadPageCount() const {
    IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    IHomeElement* house = elements ? elements->GetElementByType(1) : nullptr;
    // Six tab buttons: at most five item pages and the pet page.
    return house ? std::min<uint8_t>(house->GetStorePageCount(), kMaxPages) : 0;
}

void CStoreHouseFrame::ClampToScreen() {
    // Every time this runs, the window starts over on page 0 with no selected position (255),
    // nothing marked as picked and both money boxes at 0.
    m_byPageCount = ReadPageCount();
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    m_byPickState = 0;
    m_cPage = 0;
    m_bySelPos = 255;
    if (m_pSaveBox)
        m_pSaveBox->setText("0");
    if (m_pWithdrawBox)
        m_pWithdrawBox->setText("0");
    RefreshPage(0, m_byPageCount);
    // With no item pages, page 0 is the pet page, so only the pet image is shown.
    if (m_pItemPageImage)
        m_pItemPageImage->setVisible(m_byPageCount > 0);
    if (m_pPetPageImage)
        m_pPetPageImage->setVisible(m_byPageCount == 0);
}

IBag* CStoreHouseFrame::Bag(int32_t id) const { return HeroBag(m_pGameCore, id); }

// Money goes to the guild home while the hero stands in it, otherwise to the hero's own home. The
// page count, the pet store and the stored-money text always read the own home.
IHome* CStoreHouseFrame::StandingHome() const {
    if (!m_pGameCore)
        return nullptr;
    IHero* hero = m_pGameCore->GetHero();
    return hero && hero->IsInGuildHome() ? m_pGameCore->GetGuildHome() : m_pGameCore->GetHome();
}

CEGUI::STRU_PICKUP_INFO* CStoreHouseFrame::Carried() const { return CarriedInfo(m_pPickup); }

// Kind 0 means nothing is carried; the handlers treat kinds 1 to 5 as carried items.
uint32_t CStoreHouseFrame::CarriedKind() const {
    const CEGUI::STRU_PICKUP_INFO* info = Carried();
    return info ? info->kind : 0;
}

// ---- item pages ----

void CStoreHouseFrame::RefreshPage(int32_t page, int32_t count) {
    IBag* bag = Bag(kStoreBag);
    if (!bag)
        return;
    char name[40];
    // Example with a page count of 2: Page0 and Page1 get table labels, Page2 gets the pet label,
    // and the buttons of Page3 up to kMaxPages are hidden.
    for (int t = 0; t <= kMaxPages; ++t) {
        std::snprintf(name, sizeof name, "StorehouseFrame/Page%d", t);
        CEGUI::Window* tab = GetChildWindow(name);
        if (!tab)
            continue;
        // The pane's text labels its button; a spare page hides its button, not only its pane.
        if (t < count)
            tab->setText(ToGuiString(kPageLabels[t]));
        else if (t == count)
            tab->setText(ToGuiString(L"宠物"));
        if (CEGUI::Window* button = FindTabButton(m_pTabs, tab))
            button->setVisible(t <= count);
    }
    // Selecting a tab raises the selection event. OnTabChanged then finds the index equal to
    // m_cPage and returns at once, so this reselection does not recurse.
    if (m_pTabs && m_cPage >= 0 && m_cPage <= count) {
        std::snprintf(name, sizeof name, "Page%d", static_cast<int>(m_cPage));
        if (m_pTabs->getSelectedTabIndex() != static_cast<size_t>(m_cPage))
            m_pTabs->setSelectedTab(name);
    }
    if (m_cPage == count) {
        RefreshPetStore();
        return;
    }
    // Draws the page passed in, at positions page × kSlots + j. Callers pass m_cPage.
    for (int j = 0; j < kSlots; ++j)
        if (m_pSlots[j])
            DrawSlot(m_pSlots[j], bag->GetItem(page * kSlots + j, 0));
    SetStoredMoneyText();
}

void CStoreHouseFrame::DrawSlot(CEGUI::Window* window, IItem* item) {
    // The effect is turned off first so an emptied slot keeps no glow from its last item.
    CEGUI::CWindowExt::SetEffectEnabled(window, false);
    if (!item) {
        SetStaticImage(L"", window);
        window->setText("");
        return;
    }
    DrawItemIcon(window, item);
    window->setProperty("ImageColours", GetWhiteColourRect());
    IHero* hero = m_pGameCore->GetHero();
    // Equipment the hero cannot wear is tinted red over the white set just before.
    if (item->IsEquipment() && hero && !hero->CanEquip(item))
        window->setProperty("ImageColours", GetRedColourRect());
    ApplySlotGlow(window, item, m_pGameData);
}

void CStoreHouseFrame::SetStoredMoneyText() {
    IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
    CEGUI::Window* text = GetChildWindow("StorehouseFrame/GoldText");
    if (home && text)
        text->setText(ToGuiString(std::to_wstring(static_cast<int32_t>(home->GetStoredMoney()))));
}

void CStoreHouseFrame::OnPickupCleared() {
    // The carried kind is cleared and the pickup slot hidden, so nothing stays on the cursor.
    if (CEGUI::STRU_PICKUP_INFO* info = Carried()) {
        info->kind = 0;
        m_pPickup->GetSlot()->setVisible(false);
    }
    m_byPickState = 0;
    RefreshPage(m_cPage, m_byPageCount);
}

void CStoreHouseFrame::OnPickupRestored() {
    // Restore is called before the kind is cleared, and the page is redrawn afterwards.
    if (m_pPickup && m_pPickup->GetSlot())
        m_pPickup->GetSlot()->Restore();
    if (CEGUI::STRU_PICKUP_INFO* info = Carried())
        info->kind = 0;
    m_byPickState = 0;
    RefreshPage(m_cPage, m_byPageCount);
}

bool CStoreHouseFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (!m_pTabs)
        return false;
    // t is the tab just selected; m_cPage still holds the page shown.
    const int32_t t = static_cast<int32_t>(m_pTabs->getSelectedTabIndex());
    if (t == m_cPage)
        return true;
    // The page count is read again, since the estate may have changed since the window opened.
    const int32_t c = ReadPageCount();
    m_byPageCount = static_cast<uint8_t>(c);
    CEGUI::STRU_PICKUP_INFO* info = Carried();
    const uint32_t kind = info ? info->kind : 0;
    bool switched = false;
    // A refused switch selects the shown page's tab again, so tab and page never disagree.
    auto refuse = [&] {
        RefreshPage(m_cPage, c);
        return false;
    };
    // With an item carried, choosing another item page drops the item there instead of turning the
    // page. Choosing the pet page only shows text 1081.
    if (kind >= 1 && kind <= 4) {
        if (m_cPage >= c)
            return refuse();
        if (t >= c) {
            RefreshPage(m_cPage, c);
            ShowText(1081);
            return true;
        }
        IBag* store = Bag(kStoreBag);
        IBag* from = Bag(info->container);
        IItem* carried = from ? from->GetItem(info->index, 0) : nullptr;
        IRequestSender* sender = m_pGameCore->GetRequestSender();
        if (!store || !carried || !sender)
            return refuse();
        // The scan stops at the first empty slot. A stackable slot found before it is used in
        // preference; one after it is never seen. Example: slot 0 takes the stack and slot 2 is
        // empty, so stack = 0 and free = 2, and a merge is sent to t × kSlots + 0.
        int32_t stack = -1, free = -1;
        for (int32_t j = 0; j < kSlots; ++j) {
            IItem* item = store->GetItem(t * kSlots + j, 0);
            if (!item) {
                free = j;
                break;
            }
            // A slot can stack only when the whole carried count fits, e.g. 15 of a maximum of 20
            // plus a carried 5.
            if (stack < 0 && item->CanStackWith(carried) && item->GetMaxStack() > 1 &&
                item->GetCount() + info->count <= item->GetMaxStack())
                stack = j;
        }
        const bool fromStore = info->container == kStoreBag;
        // An item from this warehouse dropped on its own page, or onto its own position, is just
        // put back and the page turns.
        if (fromStore && ((stack >= 0 && t * kSlots + stack == info->index) || info->index / kSlots == t)) {
            m_pPickup->CancelPickup();
            m_cPage = static_cast<int8_t>(t);
            switched = true;
        } else if (stack >= 0 || free >= 0) {
            const int32_t target = t * kSlots + (stack >= 0 ? stack : free);
            // Merge wins over move. Kind 4 moves only the carried count; other kinds move the
            // whole item.
            if (stack >= 0)
                sender->MergeItem(info->container, info->index, kStoreBag, target, info->count, 0);
            else if (kind == 4)
                sender->MoveItemCount(info->container, info->index, kStoreBag, target, info->count, 0);
            else
                sender->MoveItem(info->container, info->index, kStoreBag, target, 0);
            // Both positions are marked pending until the item message arrives.
            store->SetPending(target);
            from->SetPending(info->index);
            // The item message that follows redraws the shown page; the tab stays where it was.
            RefreshPage(m_cPage, c);
            return true;
        }
    }
    // A full target page with no stack room ends here too: the page turns and the item stays
    // carried.
    if (!switched)
        m_cPage = static_cast<int8_t>(t);
    // The pet image follows t and the item image follows m_cPage; both equal t when this point is
    // reached.
    if (m_pPetPageImage)
        m_pPetPageImage->setVisible(t == c);
    if (m_pItemPageImage)
        m_pItemPageImage->setVisible(m_cPage < c);
    if (m_cPage == c) {
        RefreshPetStore();
    } else {
        ShowBagSide();
        RefreshPage(m_cPage, c);
    }
    return true;
}

bool CStoreHouseFrame::OnSlotLeftDown(const CEGUI::EventArgs& args) {
    // Only button 0 acts here; the right-button subscription on the same event is handled by
    // OnSlotRightDown.
    if (MouseButton(args) != 0)
        return false;
    CEGUI::Window* window = EventWindow(args);
    if (!window)
        return true;
    const int32_t i = static_cast<int32_t>(window->getID());
    CEGUI::STRU_PICKUP_INFO* info = Carried();
    const uint32_t kind = info ? info->kind : 0;
    // On the pet page or beyond there are no item positions. A kind 1 or 4 item whose index
    // matches this slot is released; any other carried item shows text 1081.
    if (m_cPage >= ReadPageCount()) {
        if (kind >= 1 && kind <= 5) {
            if ((kind == 1 || kind == 4) && info->index == m_cPage * kSlots + i)
                m_pPickup->CancelPickup();
            else
                ShowText(1081);
        }
        return true;
    }
    IBag* store = Bag(kStoreBag);
    if (!store)
        return true;
    const int32_t p = m_cPage * kSlots + i;
    IItem* item = store->GetItem(p, 0);
    IRequestSender* sender = m_pGameCore->GetRequestSender();
    IHero* hero = m_pGameCore->GetHero();
    // An empty slot takes the carried item whole (kinds 1 to 3) or only its carried count (kind
    // 4). Kind 5 is not dropped.
    if (!item) {
        if (kind == 0 || !sender)
            return true;
        IBag* from = Bag(info->container);
        if (kind >= 1 && kind <= 3)
            sender->MoveItem(info->container, info->index, kStoreBag, p, 0);
        else if (kind == 4)
            sender->MoveItemCount(info->container, info->index, kStoreBag, p, info->count, 0);
        else
            return true;
        store->SetPending(p);
        if (from)
            from->SetPending(info->index);
        return true;
    }
    // Ctrl-click with nothing carried sends the item's type id and its extended info pointer in
    // MSG_200B15.
    if (kind == 0 && (SysKeys(args) & CEGUI::Control)) {
        if (m_pPublisher)
            m_pPublisher->Send(MSG_200B15, item->GetTypeId(), reinterpret_cast<uintptr_t>(item->GetItemExtInfo()), 0, 0);
        return true;
    }
    if (kind == 5)
        return true;
    // Kept for the split and bind-stack answers, which arrive later and use this position.
    m_bySelPos = static_cast<uint8_t>(p);
    if (kind == 0) {
        if (hero && !hero->IsActionAllowed(kStoreAction)) {
            ShowText(9050);
        } else if ((SysKeys(args) & CEGUI::Shift) && item->GetCount() > 1) {
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"InputFrame", true, false);
            if (m_pPublisher) {
                m_bSplitting = true;
                m_pPublisher->Subscribe(MSG_20043A, this);
                m_pPublisher->Send(MSG_200439, 1, item->GetCount(), 0, 0);
            }
        } else if (m_pPickup) {
            // A plain click picks up the whole stack as kind 1, hides the slot's look and marks
            // the pick state 1.
            CPickupCtrlFrame::STRU_ITEM_REQUEST request;
            request.kind = 1;
            request.index = p;
            request.source = window;
            m_pPickup->PickupItem(request, kStoreBag);
            if (CEGUI::STRU_PICKUP_INFO* carried = Carried())
                carried->count = item->GetCount();
            ClearSlotLook(window);
            m_byPickState = 1;
        }
        return true;
    }
    if (kind > 4)
        return true;
    IBag* from = Bag(info->container);
    IItem* source = from ? from->GetItem(info->index, 0) : nullptr;
    if (!source || !sender)
        return true;
    // Dropping an item on the position it came from just releases it.
    if (info->container == kStoreBag && info->index == p) {
        m_pPickup->CancelPickup();
        return true;
    }
    // Same-type stackables merge as much as fits. Example: maximum 20, 15 stored, 8 carried gives
    // room 5 and n 5. When only the target is bound, a confirmation is asked first; when only the
    // carried item is bound, nothing is sent.
    if (item->GetMaxStack() > 1 && item->GetTypeId() == source->GetTypeId()) {
        const int32_t room = static_cast<int32_t>(item->GetMaxStack()) - item->GetCount();
        if (room <= 0)
            return true;
        const int32_t n = std::min(room, info->count);
        if (item->IsBound() == source->IsBound()) {
            sender->MergeItem(info->container, info->index, kStoreBag, p, n, 0);
            store->SetPending(p);
            from->SetPending(info->index);
        } else if (item->IsBound()) {
            m_bAsking = true;
            ShowMsgBoxNoArgs(7072, TAG_BIND_STACK);
        }
        return false;
    }
    // A same-type item that cannot stack, or a partial count of kind 4, cannot swap with an
    // occupied slot, so the pickup is cancelled.
    if (item->GetTypeId() == source->GetTypeId() || kind == 4) {
        m_pPickup->CancelPickup();
        return true;
    }
    // Carried equipment swaps only with stored equipment of the same kind index, and only when the
    // stored piece could be worn in that place.
    if (kind == 2) {
        const int32_t index = GetEquipKindIndex(source->GetEquipmentKind());
        if (!IsEquipClass(item->GetKind()) || index < 0 || index != GetEquipKindIndex(item->GetEquipmentKind()) ||
            !CanSwapEquipment(p, index + 1)) {
            m_pPickup->CancelPickup();
            return true;
        }
    }
    // Any other case swaps the two items with one move request.
    sender->MoveItem(info->container, info->index, kStoreBag, p, 0);
    store->SetPending(p);
    from->SetPending(info->index);
    return true;
}

// equipPos is the kind index plus one, as OnSlotLeftDown passes it.
bool CStoreHouseFrame::CanSwapEquipment(int32_t pos, int32_t equipPos) {
    IBag* store = Bag(kStoreBag);
    IItem* item = store ? store->GetItem(pos, 0) : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    return item && hero && item->IsEquipment() && IsSlotKindAccepted(equipPos, item->GetEquipmentKind()) &&
           hero->CanEquip(item);
}

void CStoreHouseFrame::OnSplitAnswer(MsgValue result, MsgValue count) {
    if (!m_bSplitting)
        return;
    // The flag is cleared first, so only one answer per request is handled.
    m_bSplitting = false;
    const uint32_t n = static_cast<uint32_t>(count);
    IBag* store = Bag(kStoreBag);
    IItem* item = store ? store->GetItem(m_bySelPos, 0) : nullptr;
    // A result other than kNoText, or a zero count, cancels the pick. A nonzero kind from
    // PickupSplitCount becomes the pick state; a zero kind leaves the pick state unchanged.
    if (static_cast<uint32_t>(result) != kNoText || n == 0)
        m_byPickState = 0;
    else if (uint32_t kind = PickupSplitCount(m_pPickup, item, kStoreBag, m_bySelPos, n, m_pSlots[m_bySelPos % kSlots]);
             kind != 0)
        m_byPickState = static_cast<uint8_t>(kind);
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_20043A, this);
}

bool CStoreHouseFrame::OnSlotRightDown(const CEGUI::EventArgs& args) {
    // Only button 1 acts; left presses on the same event are handled by OnSlotLeftDown.
    if (MouseButton(args) != 1)
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return true;
    if (!hero->IsActionAllowed(kStoreAction)) {
        ShowText(9050);
        return true;
    }
    const uint32_t kind = CarriedKind();
    IBag* store = Bag(kStoreBag);
    CEGUI::Window* window = EventWindow(args);
    // Right-click works only with nothing carried and on an item page.
    if (!store || (kind >= 1 && kind <= 5) || !window || m_cPage >= m_byPageCount)
        return true;
    const int32_t p = m_cPage * kSlots + static_cast<int32_t>(window->getID());
    IItem* item = store->GetItem(p, 0);
    // Only stored items of kind 19 react to a right-click.
    if (!item || item->GetKind() != 19)
        return true;
    IBagMgr* bags = hero->GetBagMgr();
    IBag* main = Bag(kMainBag);
    IRequestSender* sender = m_pGameCore->GetRequestSender();
    if (!bags || !main || !sender)
        return true;
    if (bags->FindPlace(kMainBag, item, item->GetCount()) != -1 || bags->FindFreePos(kMainBag) != -1)
        return true;
    // A main-bag stack that takes the whole count is preferred, otherwise the first free position.
    // When neither exists, nothing is sent.
    int32_t target = main->FindStackPos(item, item->GetCount());
    if (target != -1) {
        sender->MergeItem(kStoreBag, p, main->GetId(), target, item->GetCount(), 0);
    } else {
        target = main->FindFreePos();
        if (target == -1)
            return true;
        sender->MoveItem(kStoreBag, p, main->GetId(), target, 0);
    }
    main->SetPending(target);
    store->SetPending(p);
    return true;
}

bool CStoreHouseFrame::OnSlotMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = EventWindow(args);
    IBag* store = Bag(kStoreBag);
    if (!window || !store || !m_pWndMgr)
        return true;
    const int32_t p = m_cPage * kSlots + static_cast<int32_t>(window->getID());
    const CEGUI::STRU_PICKUP_INFO* info = Carried();
    // No tooltip on the pet page, on an empty slot, or over the position of the item being
    // carried.
    IItem* item = m_cPage < m_byPageCount ? store->GetItem(p, 0) : nullptr;
    const bool carriedHere = info && info->kind != 0 && info->container == kStoreBag && info->index == p;
    if (carriedHere || !item) {
        if (m_pWndMgr->HasFrame(L"TooltipsFrame"))
            m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        return true;
    }
    auto* tip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    if (!tip)
        return true;
    // Hovering on over the same position with the tooltip already open updates it in place instead
    // of showing the frame again.
    const bool same = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && p == m_nLastTipPos;
    if (!same)
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    const CEGUI::Vector2f at = MousePosition();
    tip->ShowObjectTip(item, at.d_x, at.d_y, 8, same, false);
    m_nLastTipPos = p;
    return true;
}

bool CStoreHouseFrame::OnSlotMouseLeave(const CEGUI::EventArgs&) {
    if (m_pWndMgr && m_pWndMgr->HasFrame(L"TooltipsFrame"))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    // Resetting the position makes the next hover show the tooltip frame afresh.
    m_nLastTipPos = -1;
    return true;
}

bool CStoreHouseFrame::OnPickupRestore(const CEGUI::EventArgs& args) {
    m_byPickState = 0;
    // The slot window that raised the restore event is made visible again, the carried kind is
    // cleared and the page is redrawn.
    if (CEGUI::Window* window = EventWindow(args))
        window->setVisible(true);
    if (CEGUI::STRU_PICKUP_INFO* info = Carried())
        info->kind = 0;
    RefreshPage(m_cPage, m_byPageCount);
    return true;
}

// ---- side windows ----

void CStoreHouseFrame::PlaceSide(const wchar_t* side) {
    // Callers check m_pWndMgr before calling this.
    CBaseDlg* other = m_pWndMgr->GetDlg(side, true);
    CEGUI::Window* sideRoot = other ? other->GetRootWindow() : nullptr;
    if (!m_pRootWnd || !sideRoot)
        return;
    const float width = m_pRootWnd->getPixelSize().d_width, height = m_pRootWnd->getPixelSize().d_height;
    // Only the first placement after opening centres the pair. Example: screen 1024×768, window
    // 400×500, side 300 wide gives x = (1024−400−300)/2 = 162 and y = 134, and the side window
    // lands at x 562.
    if (m_bFirstLayout) {
        uint32_t screenW = 0, screenH = 0;
        CGuiMgr::GetInstance()->GetScreenSize(&screenW, &screenH);
        const float sideW = sideRoot->getPixelSize().d_width;
        const int32_t x = static_cast<int32_t>((static_cast<float>(screenW) - width - sideW) * 0.5f);
        const int32_t y = static_cast<int32_t>((static_cast<float>(screenH) - height) * 0.5f);
        m_pRootWnd->setPosition(CEGUI::UVector2(CEGUI::UDim(0, static_cast<float>(x)), CEGUI::UDim(0, static_cast<float>(y))));
    }
    // The side window always follows this window's current top-left, placed to its right.
    const CEGUI::Vector2f at = m_pRootWnd->getUnclippedOuterRect().get().getPosition();
    sideRoot->setPosition(CEGUI::UVector2(CEGUI::UDim(0, static_cast<float>(static_cast<int32_t>(at.d_x + width))),
                                          CEGUI::UDim(0, at.d_y)));
    m_pWndMgr->ShowFrame(side, true, true);
}

void CStoreHouseFrame::ShowBagSide() {
    if (!m_pWndMgr)
        return;
    // Only one side window is shown at a time. One already visible is left where it is.
    if (m_pWndMgr->HasFrame(L"StorePetFrame"))
        m_pWndMgr->HideFrameByName(L"StorePetFrame");
    if (!m_pWndMgr->IsFrameVisible(L"PlayerItemFrame", false))
        PlaceSide(L"PlayerItemFrame");
}

void CStoreHouseFrame::ShowPetSide() {
    if (!m_pWndMgr)
        return;
    if (m_pWndMgr->HasFrame(L"PlayerItemFrame"))
        m_pWndMgr->HideFrameByName(L"PlayerItemFrame");
    if (!m_pWndMgr->IsFrameVisible(L"StorePetFrame", false))
        PlaceSide(L"StorePetFrame");
}

// ---- money ----

uint32_t CStoreHouseFrame::ReadAmount(const CEGUI::Window* box) {
    if (!box)
        return 0;
    // Reads only the leading digits: "12a3" gives 12 and "" gives 0. Each step stays below 2^64
    // because the value is capped at the 32-bit maximum before multiplying.
    const std::string text = box->getText().c_str();
    uint64_t value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            break;
        // Past the 32-bit range the amount is the largest one; the caps below bring it down.
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(ch - '0'), 0xFFFFFFFFull);
    }
    return static_cast<uint32_t>(value);
}

bool CStoreHouseFrame::OnSaveTextChanged(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero || !m_pSaveBox)
        return true;
    // Money is clamped to 0…0xFFFFFFFF before the cap. Example: money 500 and limit 1000 turn a
    // typed 800 into "500". Rewriting the text raises this event again, but the new text is within
    // the cap, so it stops there.
    const uint32_t money = static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(hero->GetMoney(), 0xFFFFFFFFll)));
    const uint32_t cap = std::min(hero->GetStoreMoneyLimit(), money);
    if (ReadAmount(m_pSaveBox) > cap)
        m_pSaveBox->setText(NumberToUIString(cap));
    return true;
}

bool CStoreHouseFrame::OnWithdrawTextChanged(const CEGUI::EventArgs&) {
    IHome* home = StandingHome();
    if (!home || !m_pWithdrawBox)
        return true;
    // Withdrawals are capped at the money stored in the home the hero stands in.
    if (ReadAmount(m_pWithdrawBox) > home->GetStoredMoney())
        m_pWithdrawBox->setText(NumberToUIString(home->GetStoredMoney()));
    return true;
}

bool CStoreHouseFrame::OnSaveClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IHome* home = StandingHome();
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (!hero || !home || !sender)
        return true;
    const int64_t money = std::max<int64_t>(0, hero->GetMoney());
    // The amount is first capped at the hero's money; zero shows 15001, and a limit of 0 shows
    // 15002.
    uint32_t amount = ReadAmount(m_pSaveBox);
    if (amount > money)
        amount = static_cast<uint32_t>(money);
    if (amount == 0) {
        ShowText(15001);
        return true;
    }
    const uint32_t limit = hero->GetStoreMoneyLimit();
    if (limit == 0) {
        ShowText(15002);
        return true;
    }
    // A warehouse already over its limit has no room: the room is 0, never a wrapped difference.
    const uint64_t stored = home->GetStoredMoney();
    // Example: limit 1000 with 900 stored cuts 300 to 100, while 1200 stored gives 0. The sum is
    // taken in 64 bits.
    if (stored + amount > limit)
        amount = stored >= limit ? 0 : static_cast<uint32_t>(limit - stored);
    sender->SaveMoney(amount);
    if (m_pSaveBox)
        m_pSaveBox->setText("");
    return true;
}

bool CStoreHouseFrame::OnWithdrawClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IHome* home = StandingHome();
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (!hero || !home || !sender)
        return true;
    if (!hero->IsActionAllowed(kStoreAction)) {
        ShowText(9050);
        return true;
    }
    const uint32_t amount = ReadAmount(m_pWithdrawBox);
    // An amount above the stored money sends nothing. One that would take the hero past the money
    // limit asks for confirmation first.
    if (amount > home->GetStoredMoney())
        return true;
    if (static_cast<uint64_t>(std::max<int64_t>(0, hero->GetMoney())) + amount > hero->GetMoneyLimit()) {
        m_bAsking = true;
        ShowMsgBoxNoArgs(15003, TAG_WITHDRAW);
        return true;
    }
    sender->WithdrawMoney(amount);
    if (m_pWithdrawBox)
        m_pWithdrawBox->setText("");
    return true;
}

void CStoreHouseFrame::OnMsgBoxAnswer(uint32_t tag, uint32_t answer) {
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    // Only answer 2 acts; every other answer drops the request.
    if (answer != 2 || !sender)
        return;
    if (tag == TAG_BIND_STACK) {
        CEGUI::STRU_PICKUP_INFO* info = Carried();
        IBag* from = info ? Bag(info->container) : nullptr;
        IBag* store = Bag(kStoreBag);
        IItem* target = store ? store->GetItem(m_bySelPos, 0) : nullptr;
        if (!from || !target)
            return;
        // The room is measured again from the target item as it is when the answer arrives, not
        // when the question was asked.
        const int32_t n = std::min<int32_t>(info->count, target->GetMaxStack() - target->GetCount());
        sender->MergeItem(info->container, info->index, kStoreBag, m_bySelPos, n, 0);
        store->SetPending(m_bySelPos);
        from->SetPending(info->index);
    } else if (tag == TAG_WITHDRAW) {
        // The amount is read again from the box when the answer arrives.
        sender->WithdrawMoney(ReadAmount(m_pWithdrawBox));
        if (m_pWithdrawBox)
            m_pWithdrawBox->setText("");
    }
}

// ---- pets ----

void CStoreHouseFrame::LoadPetRows() {
    if (!m_pPetArea)
        return;
    // Rows are laid out in two columns. Example with 100×40 rows: row 0 at (2,4), row 1 at
    // (104,4), row 2 at (2,48), row 3 at (104,48).
    float x = 2, y = 4;
    char prefix[48];
    for (int i = 0; i < kPetRows; ++i) {
        std::snprintf(prefix, sizeof prefix, "StorehouseFramePetStore%d", i);
        CEGUI::Window* row = nullptr;
        // A layout that fails to load stops the loading; the rows not loaded stay null and
        // RefreshPetStore skips them.
        try {
            row = CEGUI::CWindowMgr::LoadWindowLayout("StoreHouseItemFrame.layout", prefix);
        } catch (const CEGUI::Exception&) {
            return;
        }
        if (!row)
            return;
        m_pPetArea->addChild(row);
        row->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)));
        const CEGUI::Sizef size = row->getPixelSize();
        if (i % 2 == 0) {
            x = static_cast<float>(static_cast<int32_t>(x + size.d_width + 2));
        } else {
            y = static_cast<float>(static_cast<int32_t>(y + size.d_height + 4));
            x = 2;
        }
        STRU_STORE_PET_ROW& record = m_petRows[i];
        record.row = row;
        // The icon, name, level and lock windows are found by child IDs 1 to 4 of the row layout.
        record.icon = row->getChildRecursive(1);
        record.name = row->getChildRecursive(2);
        record.level = row->getChildRecursive(3);
        record.lock = row->getChildRecursive(4);
        // The row ID is its index, and its user data is set to its pet pointer by RefreshPetStore.
        row->setID(static_cast<CEGUI::uint>(i));
        AddConnection(row->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                          CEGUI::Event::Subscriber(&CStoreHouseFrame::OnPetRowDown, this)));
    }
}

void CStoreHouseFrame::RefreshPetStore() {
    IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
    IPetStore* pets = home ? home->GetStoredPets() : nullptr;
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    // Only the six fixed rows exist, whatever page count the estate reports.
    const int usable = std::min<int>(m_byPageCount + 1, kPetRows);
    for (int i = 0; i < kPetRows; ++i) {
        STRU_STORE_PET_ROW& r = m_petRows[i];
        if (!r.row)
            continue;
        IPet* pet = i < usable && pets ? pets->GetAt(i) : nullptr;
        for (CEGUI::Window* w : {r.row, r.icon, r.name, r.level})
            if (w)
                w->setEnabled(pet != nullptr);
        if (r.lock)
            r.lock->setVisible(i >= usable);
        // A row without a pet gets null user data, which OnPetRowDown ignores.
        r.row->setUserData(pet);
        if (r.icon)
            SetStaticImage(L"", r.icon);
        if (!pet) {
            if (r.name)
                r.name->setText("");
            if (r.level)
                r.level->setText("");
            continue;
        }
        if (r.name)
            r.name->setText(ToGuiString(pet->GetName()));
        if (r.level)
            r.level->setText(ToGuiString(std::to_wstring(pet->GetLevel())));
        const STRU_PET_TEMPLATE* tmpl = data ? data->GetPetTemplate(pet->GetTemplateId()) : nullptr;
        if (tmpl && r.icon) {
            // A leading backslash is removed before the image file is loaded; the icon is drawn at
            // 0.6 scale.
            std::wstring file = tmpl->iconFile;
            if (!file.empty() && file[0] == L'\\')
                file.erase(0, 1);
            SetImageFromFile(file, 0, 0, tmpl->iconWidth, tmpl->iconHeight, r.icon, true, 0.6f, 0.6f);
        }
    }
    // Showing the pet store always switches the side window to the pet list.
    ShowPetSide();
}

bool CStoreHouseFrame::OnPetRowDown(const CEGUI::EventArgs& args) {
    CEGUI::Window* row = EventWindow(args);
    auto* pet = row ? static_cast<IPet*>(row->getUserData()) : nullptr;
    if (!pet)
        return false;
    if (MouseButton(args) == 1) {
        if (!m_pWndMgr)
            return true;
        // The info frame is hidden before the pet is given, so showing it again presents the new
        // pet.
        if (m_pWndMgr->HasFrame(L"PetInfoFrame"))
            m_pWndMgr->HideFrameByName(L"PetInfoFrame");
        if (auto* info = dynamic_cast<CPetInfoFrame*>(m_pWndMgr->GetDlg(L"PetInfoFrame", true))) {
            info->SetGivenPet(pet);
            info->OpenPetExt();
        }
        m_pWndMgr->ShowFrame(L"PetInfoFrame", true, true);
        return true;
    }
    // Any button other than the right one selects the row: the previous row's frame is turned off
    // and this row's turned on.
    if (m_pSelPetRow)
        m_pSelPetRow->setProperty("FrameEnabled", "False");
    m_pSelPetRow = row;
    row->setProperty("FrameEnabled", "True");
    m_nSelPetId = pet->GetId();
    return true;
}

bool CStoreHouseFrame::OnTakeOutClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    // The highlight and row pointer are cleared, but m_nSelPetId keeps the last chosen pet.
    if (m_pSelPetRow)
        m_pSelPetRow->setProperty("FrameEnabled", "False");
    m_pSelPetRow = nullptr;
    // Without a chosen row there is no pet to ask for.
    if (m_nSelPetId == -1)
        return true;
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->StorePet(m_nSelPetId, 1, 0, 0);
    return true;
}

bool CStoreHouseFrame::OnTakeInClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    auto* list = m_pWndMgr ? dynamic_cast<CStorePetFrame*>(m_pWndMgr->GetDlg(L"StorePetFrame", true)) : nullptr;
    if (!list)
        return false;
    // The pet comes from the hero's list at the index selected in the pet side window; a negative
    // index sends nothing.
    const int32_t index = list->GetSelectedPetIndex();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IPet* pet = index >= 0 && hero ? hero->GetPet(index) : nullptr;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (pet && sender)
        sender->StorePet(pet->GetId(), 0, 1, 0);
    return true;
}

}  // namespace KZ
