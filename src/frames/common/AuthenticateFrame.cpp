/*
 * Runs the appraisal dialog, whose one slot holds an appraisable item from the hero's main bag
 * while the fee for its grade is shown. A left click with an item picked up from the bag places
 * and holds it, and a right click releases it. The appraise button sends a request only when the
 * hero's crystal covers the fee. The button then stays disabled until the result message releases
 * the item and clears the slot. Refresh redraws the description, slot and crystal count after
 * publisher messages while the dialog is visible, and closing releases any held item.
 */
#include "frames/common/AuthenticateFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <cwchar>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

constexpr uint32_t kMsg200424 = 0x200424, kMsg20043B = 0x20043B, kMsg200786 = 0x200786, kMsg200790 = 0x200790;
constexpr int32_t kMainBag = 2;
constexpr int32_t kBattleState = 1;
constexpr const wchar_t* kFlavour = L"       和氏璧传说就是我祖先鉴定出来的，不然和氏璧仍然就是块普通的石头。";

}  // namespace

CAuthenticateFrame::CAuthenticateFrame() = default;
CAuthenticateFrame::~CAuthenticateFrame() = default;

bool CAuthenticateFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // The pickup and tooltip dialogs are fetched from the window manager and may stay null, and
    // each use checks them first.
    m_pDescText = std::make_unique<CFormatText>();
    if (m_pWndMgr) {
        m_pPickup = dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true));
        m_pTooltip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    }
    m_pButton = GetChildWindow("AuthenticateFrame/AuthenticateBtn");
    m_pFee = GetChildWindow("AuthenticateFrame/CurCoin");
    m_pCrystal = GetChildWindow("AuthenticateFrame/CurCoin1");
    m_pDesc = GetChildWindow("AuthenticateFrame/Desc");
    m_pItemSlot = GetChildWindow("AuthenticateFrame/unloadItem1");
    // Only windows that exist are subscribed, and each connection is kept through AddConnection.
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, bool (CAuthenticateFrame::*handler)(const CEGUI::EventArgs&)) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pItemSlot, CEGUI::Window::EventMouseButtonDown, &CAuthenticateFrame::OnItemSlotMouseDown);
    bind(m_pItemSlot, CEGUI::Window::EventMouseMove, &CAuthenticateFrame::OnItemSlotMouseMove);
    bind(m_pItemSlot, CEGUI::Window::EventMouseLeavesArea, &CAuthenticateFrame::HideItemTooltip);
    // A mouse move over the dialog body hides the item tooltip that the slot's own move handler
    // shows.
    bind(m_pRootWnd, CEGUI::Window::EventMouseMove, &CAuthenticateFrame::HideItemTooltip);
    bind(GetChildWindow("AuthenticateFrame/Close"), CEGUI::Window::EventMouseClick, &CAuthenticateFrame::OnCloseClicked);
    bind(m_pButton, CEGUI::Window::EventMouseClick, &CAuthenticateFrame::OnAuthenticateClicked);
    return true;
}

void CAuthenticateFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    for (uint32_t id : {MSG_20041F, MSG_200423, kMsg200424, kMsg20043B, kMsg200786, kMsg200790})
        m_pPublisher->Subscribe(id, this);
}

void CAuthenticateFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base class sees every message first; this frame acts only once created and while its
    // root window is visible.
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated || !m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    switch (id) {
    case MSG_20041F:
    case MSG_200423:
    case kMsg200424:
    case kMsg20043B:
    case kMsg200786: Refresh(); break;
    case kMsg200790: OnAuthenticateResult(); break;
    default: break;
    }
}

void CAuthenticateFrame::ClampToScreen() {
    CBaseDlg::ClampToScreen();
    Refresh();
}

IBag* CAuthenticateFrame::MainBag() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    // Returns bag 2 of the hero's bag manager, or null when the core, hero or bag manager is
    // missing.
    return bags ? bags->GetBag(kMainBag) : nullptr;
}

void CAuthenticateFrame::ClearSlotWindow() {
    if (!m_pItemSlot)
        return;
    m_pItemSlot->setText("");
    m_pItemSlot->setProperty("Image", "");
    m_pItemSlot->setProperty("EffectEnabled", "False");
}

// Only the stored entry is reset; the bag still holds the item until ReleaseItem is called.
void CAuthenticateFrame::EmptyEntry() { m_slots[0] = STRU_AUTH_SLOT(); }

void CAuthenticateFrame::SetFee(const wchar_t* fee) {
    if (m_pFee)
        m_pFee->setText(ToGuiString(fee));
}

void CAuthenticateFrame::Refresh() {
    ClearSlotWindow();
    if (m_pDescText) {
        m_pDescText->Clear();
        STRU_FORMAT_TEXT format;
        format.colour = 0xFFFFFFFF;
        m_pDescText->AppendString(format, kFlavour);
        if (auto* edit = dynamic_cast<CEGUI::CRichEdit*>(m_pDesc)) {
            edit->SetReadOnly(true);
            StreamFormatText(edit, *m_pDescText);
        }
    }
    if (m_pItemSlot) {
        // ID -1 marks the slot empty for OnItemSlotMouseMove. It is replaced by the bag index only
        // when the held entry still has an item.
        m_pItemSlot->setID(static_cast<CEGUI::uint>(-1));
        CEGUI::CWindowExt::SetEffectEnabled(m_pItemSlot, false);
        const STRU_AUTH_SLOT& entry = m_slots[0];
        IBag* bag = MainBag();
        IItem* item = !entry.Empty() && bag ? bag->GetItem(entry.index, 0) : nullptr;
        if (item) {
            m_pItemSlot->setID(entry.index);
            m_pItemSlot->enable();
            m_pItemSlot->setProperty("ImageColours", GetWhiteColourRect());
            if (const STRU_ITEM_ICON* icon = item->GetIcon())
                SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, m_pItemSlot, true,
                                 1.0f, 1.0f);
            // A count is shown only when it is above 1.
            m_pItemSlot->setText(entry.count > 1 ? ToGuiString(std::to_wstring(entry.count)) : CEGUI::String());
            IHero* hero = m_pGameCore->GetHero();
            // Equipment the hero cannot equip is tinted red, and everything else white.
            const bool refused = item->IsEquipment() && hero && !hero->CanEquip(item);
            m_pItemSlot->setProperty("ImageColours", refused ? GetRedColourRect() : GetWhiteColourRect());
        } else if (!entry.Empty()) {
            ClearSlotWindow();
        }
    }
    // The crystal count is refreshed only when the window manager returns PlayerItemFrame.
    if (m_pWndMgr && m_pWndMgr->GetDlg(L"PlayerItemFrame", true) && m_pCrystal) {
        IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        m_pCrystal->setText(ToGuiString(std::to_wstring(hero ? hero->GetCrystal() : 0)));
    }
}

bool CAuthenticateFrame::OnItemSlotMouseDown(const CEGUI::EventArgs& args) {
    const auto& mouse = static_cast<const CEGUI::MouseEventArgs&>(args);
    if (mouse.window != m_pItemSlot)
        return true;
    STRU_AUTH_SLOT& entry = m_slots[0];
    if (mouse.button == CEGUI::RightButton) {
        IBag* bag = MainBag();
        // On a right click, the entry is emptied and the fee reset only when the bag releases the
        // held item.
        if (!entry.Empty() && bag && bag->ReleaseItem(entry.index)) {
            EmptyEntry();
            SetFee(L"0");
        }
        Refresh();
        return true;
    }
    if (mouse.button != CEGUI::LeftButton) {
        Refresh();
        return true;
    }
    const CEGUI::STRU_PICKUP_INFO* pickup =
        m_pPickup && m_pPickup->GetSlot() ? &m_pPickup->GetSlot()->GetPickupInfo() : nullptr;
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    const uint32_t kind = pickup ? pickup->kind : 0;
    // Only pickup kinds 1, 2, 3 and 5 are taken, and none while the game state is kBattleState.
    // With nothing picked up the kind is 0, so the click just refreshes.
    if ((kind != 1 && kind != 2 && kind != 3 && kind != 5) || (state && state->GetState() == kBattleState)) {
        Refresh();
        return true;
    }
    IBag* bag = MainBag();
    IItem* item = bag && pickup->index >= 0 ? bag->GetItem(pickup->index, 0) : nullptr;
    if (!item || item->GetKind() != kAppraisableKind)
        return true;
    // Grade 2 gives a fee of 600, and grades other than 1 to 3 leave the fee text as it was.
    switch (item->GetGrade()) {
    case 1: SetFee(L"300"); break;
    case 2: SetFee(L"600"); break;
    case 3: SetFee(L"1000"); break;
    default: break;
    }
    // A blocked bag slot shows hint 7046 and leaves the held entry unchanged.
    if (bag->IsItemBlocked(pickup->index)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(7046);
        return true;
    }
    // A previously held item is released before the new one is held, so this frame holds one bag
    // slot at a time.
    if (!entry.Empty())
        bag->ReleaseItem(entry.index);
    bag->HoldItem(pickup->index);
    entry.typeId = item->GetTypeId();
    // The bag index is stored as a byte.
    entry.index = static_cast<uint8_t>(pickup->index);
    entry.count = item->GetCount();
    entry.bagId = 2;
    m_pPickup->CancelPickup();
    Refresh();
    return true;
}

bool CAuthenticateFrame::OnItemSlotMouseMove(const CEGUI::EventArgs& args) {
    const auto& e = static_cast<const CEGUI::WindowEventArgs&>(args);
    IBag* bag = MainBag();
    if (!bag || !m_pItemSlot)
        return true;
    const int32_t index = static_cast<int32_t>(m_pItemSlot->getID());
    // An empty slot returns false without touching the tooltip.
    if (index == -1)
        return false;
    IItem* item = bag->GetItem(index, 0);
    const CEGUI::Window* dragged =
        m_pPickup && m_pPickup->GetSlot() ? m_pPickup->GetSlot()->GetPickupInfo().source : nullptr;
    if (item && e.window != dragged && m_pTooltip && m_pWndMgr) {
        // When the tooltip is already visible for the same index, the frame is not shown again and
        // ShowObjectTip is told it is a repeat.
        const bool again = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && index == m_nLastTip;
        if (!again) {
            m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
            m_nLastTip = index;
        }
        const CEGUI::Vector2f at = MousePosition();
        m_pTooltip->ShowObjectTip(item, at.d_x, at.d_y, 0, again, false);
    } else if (m_pWndMgr) {
        // With no item, the pointer over the dragged source, or no tooltip dialog, the tooltip is
        // hidden instead.
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    }
    return true;
}

bool CAuthenticateFrame::HideItemTooltip(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

bool CAuthenticateFrame::OnAuthenticateClicked(const CEGUI::EventArgs&) {
    const STRU_AUTH_SLOT& entry = m_slots[0];
    if (entry.Empty() || !m_pFee)
        return true;
    const std::wstring feeText = FromGuiString(m_pFee->getText());
    // The fee is read back from the fee window's text. A fee of "600" against 500 crystal sends
    // nothing, and a negative crystal count never sends.
    const unsigned long fee = std::wcstoul(feeText.c_str(), nullptr, 10);
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const int64_t crystal = hero ? hero->GetCrystal() : 0;
    if (!hero || crystal < 0 || static_cast<unsigned long>(crystal) < fee)
        return true;
    if (IRequestSender* sender = m_pGameCore->GetRequestSender())
        sender->RequestAppraise(entry.index, static_cast<int16_t>(entry.count), entry.typeId);
    // The button stays disabled until OnAuthenticateResult enables it, which happens only while an
    // entry is held.
    if (m_pButton)
        m_pButton->disable();
    return true;
}

void CAuthenticateFrame::OnAuthenticateResult() {
    if (!m_slots[0].Empty()) {
        if (IBag* bag = MainBag())
            bag->ReleaseItem(m_slots[0].index);
        EmptyEntry();
        ClearSlotWindow();
        SetFee(L"0");
        if (m_pButton)
            m_pButton->enable();
    }
    Refresh();
}

bool CAuthenticateFrame::OnClose(const CEGUI::EventArgs&) {
    // Closing releases any held item and resets the fee and the description. It then hides the
    // tooltip, this frame and a visible PlayerItemFrame, and tells the publisher that an NPC
    // subwindow closed.
    if (!m_slots[0].Empty()) {
        if (IBag* bag = MainBag())
            bag->ReleaseItem(m_slots[0].index);
        EmptyEntry();
        ClearSlotWindow();
    }
    SetFee(L"0");
    if (auto* edit = dynamic_cast<CEGUI::CRichEdit*>(m_pDesc))
        edit->ResetContent();
    if (m_pWndMgr) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        m_pWndMgr->HideFrameByName(L"AuthenticateFrame");
        if (m_pWndMgr->IsFrameVisible(L"PlayerItemFrame", false))
            m_pWndMgr->HideFrameByName(L"PlayerItemFrame");
    }
    if (m_pPublisher)
        m_pPublisher->Send(MSG_NPC_SUBWINDOW_CLOSED, 0, 0, 0, 0);
    return true;
}

}  // namespace KZ
