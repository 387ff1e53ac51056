/*
 * Keeps the record and picture of the slot that carries a picked-up item or image under the mouse.
 * PickupItem and PickupImage fill the slot's STRU_PICKUP_INFO, set its picture and centre it on
 * the cursor. ClearPickup empties the record and hides the slot, and CancelPickup calls the slot's
 * Restore first. A battle-begin message cancels any pickup. The slot is looked up at Create, and
 * each public method returns early when it is missing.
 */
#include "frames/common/PickupCtrlFrame.h"

#include <CEGUI/CEGUI.h>

#include "quenby/GameCore.h"
#include "wendrel/PickupCtrl.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"

namespace KZ {
namespace {
constexpr uint32_t kMsgBattleBegin = 0x20045D;
constexpr uint32_t kMsgBattleEnd = 0x20045E;

// The empty state: no kind, container 255, index -1, no owner and no source window.
void EmptyRecord(CEGUI::STRU_PICKUP_INFO& info) {
    info.kind = 0;
    info.container = 255;
    info.index = -1;
    info.owner = 0;
    info.source = nullptr;
}
}  // namespace

bool CPickupCtrlFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // The slot starts empty and hidden, so nothing follows the cursor until a pickup.
    m_pSlot = dynamic_cast<CEGUI::CPickupCtrl*>(GetChildWindow("PickupCtrlFrame/Slot"));
    if (m_pSlot) {
        EmptyRecord(m_pSlot->GetPickupInfo());
        m_pSlot->setVisible(false);
    }
    return true;
}

void CPickupCtrlFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    publisher->Subscribe(kMsgBattleBegin, this);
    publisher->Subscribe(kMsgBattleEnd, this);
}

void CPickupCtrlFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // A battle returns whatever is carried to where it came from.
    if (id == kMsgBattleBegin)
        CancelPickup();
}

// Centres the slot on the cursor in absolute pixels. With a picture rect from left 0 to right 32
// and the cursor at x 100, the slot's x is 100 - 16 = 84. The current image is then re-set with
// the given source rect.
void CPickupCtrlFrame::ShowAtCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const CEGUI::Vector2f cursor =
        CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    const int32_t x = static_cast<int32_t>(cursor.d_x) - (right - left) / 2;
    const int32_t y = static_cast<int32_t>(cursor.d_y) - (bottom - top) / 2;
    m_pSlot->setPosition(CEGUI::UVector2(CEGUI::UDim(0, static_cast<float>(x)), CEGUI::UDim(0, static_cast<float>(y))));
    m_pSlot->SetImage(m_pSlot->GetImage(), CEGUI::Rectf(static_cast<float>(left), static_cast<float>(top),
                                                        static_cast<float>(right), static_cast<float>(bottom)));
    m_pSlot->setVisible(true);
}

void CPickupCtrlFrame::SetPicture(const std::wstring& file, int32_t left, int32_t top, int32_t right,
                                  int32_t bottom) {
    // An unreadable picture leaves the slot with the one it had: the drag itself still works.
    try {
        // Exceptions from loading are swallowed here, so callers go on to position and show the
        // slot.
        SetImageFromFile(file, left, top, right, bottom, m_pSlot, true, 1.0f, 1.0f);
    } catch (const std::exception&) {
    }
}

void CPickupCtrlFrame::PickupItem(const STRU_ITEM_REQUEST& request, int32_t container) {
    if (!m_pSlot)
        return;
    // The record is filled before the item lookup, so it holds the request even when the lookup
    // below fails.
    CEGUI::STRU_PICKUP_INFO& info = m_pSlot->GetPickupInfo();
    info.container = container;
    info.index = request.index;
    info.owner = request.owner;
    info.kind = request.kind;
    info.text = ToGuiString(request.text);
    info.source = request.source;

    IHero* hero = GetGlobalGameCore()->GetHero();
    if (!hero)
        return;
    IItem* item = nullptr;
    // For the pet container, owner picks the pet and index picks the item; otherwise container is
    // the bag number.
    if (container == kPetContainer) {
        if (IPet* pet = hero->GetPet(request.owner))
            item = pet->GetItem(request.index);
    } else {
        IBagMgr* bags = hero->GetBagMgr();
        IBag* bag = bags ? bags->GetBag(container) : nullptr;
        // With no bag, the record is set but the slot's visibility and picture are left unchanged.
        if (!bag)
            return;
        item = bag->GetItem(request.index, 0);
    }
    const STRU_ITEM_ICON* icon = item ? item->GetIcon() : nullptr;
    if (!icon) {
        // Nothing new to draw: the slot shows what it showed, where it was.
        m_pSlot->setVisible(true);
        return;
    }
    // The picture is set before positioning, so ShowAtCursor re-sets the image that was just
    // loaded.
    SetPicture(icon->file, icon->left, icon->top, icon->right, icon->bottom);
    ShowAtCursor(icon->left, icon->top, icon->right, icon->bottom);
}

// Only kind, owner, source and text are written; container and index keep their earlier values.
void CPickupCtrlFrame::PickupImage(const STRU_IMAGE_REQUEST& request) {
    if (!m_pSlot)
        return;
    CEGUI::STRU_PICKUP_INFO& info = m_pSlot->GetPickupInfo();
    info.kind = request.kind;
    info.owner = request.owner;
    info.source = request.source;
    info.text = ToGuiString(request.file ? request.file : L"");
    // With no file, the text is empty and the slot is neither repainted nor moved.
    if (!request.file)
        return;
    SetPicture(request.file, request.left, request.top, request.right, request.bottom);
    ShowAtCursor(request.left, request.top, request.right, request.bottom);
}

void CPickupCtrlFrame::ClearPickup() {
    if (!m_pSlot)
        return;
    EmptyRecord(m_pSlot->GetPickupInfo());
    m_pSlot->setVisible(false);
}

void CPickupCtrlFrame::CancelPickup() {
    if (!m_pSlot)
        return;
    // Restore runs while the record still holds the pickup; ClearPickup then empties the record
    // and hides the slot.
    m_pSlot->Restore();
    ClearPickup();
}

}  // namespace KZ
