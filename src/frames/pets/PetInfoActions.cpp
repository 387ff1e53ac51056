// The pet window's equipment slots (drag and drop through the pickup control, tooltips, item
// links) and its actions on pets with their confirmation boxes.
#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "Mgr/SoundMgr.h"
#include "frames/bars/BarHelpers.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/MessageFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/ShopSeams.h"
#include "frames/pets/PetInfoFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// The container code the pickup control uses for the pet's own equipment. A held item from it is
// read back from the pet, not from a bag.
constexpr int32_t kPetEquipContainer = CPickupCtrlFrame::kPetContainer;
// The pickup kind recorded when a worn item is lifted. OnSlotMouseDown also accepts it as
// something to drop.
constexpr uint32_t kPickupWornPetItem = 13;
// The item type counted in the main bag when raising the carry limit.
constexpr uint32_t kCarryCardType = 106031001;
constexpr int32_t kMainBag = 2;
// Message box text is cut to this many characters.
constexpr size_t kBoxTextLimit = 80;
constexpr int32_t kRenameMaxLength = 7;

// Events that are not mouse events count as not left.
bool IsLeft(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}

bool ControlHeld(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && (mouse->sysKeys & CEGUI::Control);
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return window ? window->window : nullptr;
}

// Action 0 is used on lift and 1 on drop. A sound id of 0, or no sound manager, plays nothing.
void PlayItemSound(IGameCore* core, uint32_t typeId, int32_t action) {
    IItemTypeTable* types = core ? core->GetItemTypeTable() : nullptr;
    CGuiMgr* gui = CGuiMgr::GetInstance();
    CSoundMgr* sound = gui ? gui->GetSoundMgr() : nullptr;
    const uint16_t id = types ? types->GetSoundId(typeId, action) : 0;
    if (sound && id)
        sound->PlaySound(id);
}

}  // namespace

// Returns the cards needed to raise the carry limit from maximum, tripling per step: 4 needs 1, 5
// needs 3, 6 needs 9 and 7 needs 27. Below 4 needs 0, and 8 or more returns -1, which
// OnAddNumClick refuses.
int32_t PetCarryStepNeed(uint8_t maximum) {
    switch (maximum) {
    case 4:
        return 1;
    case 5:
        return 3;
    case 6:
        return 9;
    case 7:
        return 27;
    default:
        return maximum < 4 ? 0 : -1;
    }
}

// Reads two digit groups of the type id: the class from the millions and the subclass from the
// thousands. Example: 106019005 gives class 6 and subclass 19 and passes, while kCarryCardType
// 106031001 gives subclass 31 and fails.
bool IsPetCareType(uint32_t typeId) {
    const auto itemClass = static_cast<uint8_t>((typeId % 100000000u) / 1000000u);
    const auto subClass = static_cast<uint8_t>((typeId % 1000000u) / 1000u);
    return itemClass == 6 && subClass == 19;
}

// The dialog argument is not used. Slot and position are compared by their low byte only, and with
// no type table the slot is -1, which reads as 255.
bool CheckPetState(CBaseDlg*, IItem* item, int32_t position) {
    if (!item)
        return false;
    CGuiMgr* gui = CGuiMgr::GetInstance();
    CGuiHintMsgMgr* hints = gui ? gui->GetHintMgr() : nullptr;
    if (!item->IsEquipment()) {
        if (hints)
            hints->ShowHintNoArgs(7002);
        return false;
    }
    IGameCore* core = GetGlobalGameCore();
    IItemTypeTable* types = core ? core->GetItemTypeTable() : nullptr;
    const int32_t slot = types ? types->GetEquipSlot(item->GetTypeId()) : -1;
    if (static_cast<uint8_t>(slot) != static_cast<uint8_t>(position)) {
        if (hints)
            hints->ShowHintNoArgs(7020);
        return false;
    }
    return true;
}

// --- equipment slots -------------------------------------------------------------------------

bool CPetInfoFrame::OnSlotMouseDown(const CEGUI::EventArgs& args) {
    // Only a left press is handled; other presses return false.
    if (!IsLeft(args))
        return false;
    const bool battle = InBattle();
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    CEGUI::CPickupCtrl* ctrl = m_pPickup ? m_pPickup->GetSlot() : nullptr;
    // Without a pet, a bag manager or a pickup slot, the press is taken and nothing happens.
    if (!m_pCurPet || !bags || !ctrl)
        return true;
    CEGUI::Window* slot = EventWindow(args);
    // The slot's window ID is the equipment position. With no window, position 0 is used.
    const int32_t p = slot ? static_cast<int32_t>(slot->getID()) : 0;
    IItem* worn = m_pCurPet->GetEquipItem(p);
    CEGUI::STRU_PICKUP_INFO& info = ctrl->GetPickupInfo();
    // Kind 0 means nothing is held, so a press lifts the worn item. Kinds 1 and 2 and the
    // worn-item kind hold something to put on this slot.
    switch (info.kind) {
    case 0:
        if (!worn)
            return true;
        // Control-click sends the worn item's type and data for an item link, and returns false
        // instead of lifting.
        if (ControlHeld(args)) {
            if (m_pPublisher)
                m_pPublisher->Send(MSG_200B15, worn->GetTypeId(), reinterpret_cast<uintptr_t>(worn->GetItemData()), 0, 0);
            return false;
        }
        if (battle) {
            Hint(12052);
            return true;
        }
        {
            // The request records the position, the pet's index and the source window. The slot is
            // then emptied on screen until OnSlotPickupRestore or a refresh redraws it.
            CPickupCtrlFrame::STRU_ITEM_REQUEST request;
            request.kind = kPickupWornPetItem;
            request.index = p;
            request.owner = m_pCurPet->GetIndex();
            request.source = slot;
            m_pPickup->PickupItem(request, kPetEquipContainer);
        }
        if (slot) {
            slot->setText("");
            SetStaticImage(L"", slot);
            CEGUI::CWindowExt::SetEffectEnabled(slot, false);
        }
        PlayItemSound(m_pGameCore, worn->GetTypeId(), 0);
        return true;
    case 1:
    case 2:
    case kPickupWornPetItem: {
        if (battle) {
            Hint(12052);
            return true;
        }
        IItem* held = nullptr;
        // The held item is read from the pet itself when it was lifted from pet equipment.
        // Otherwise it is read from the bag it came from, at its index.
        if (info.container == kPetEquipContainer) {
            held = m_pCurPet->GetEquipItem(info.index);
        } else if (IBag* bag = bags->GetBag(info.container)) {
            held = bag->GetItem(info.index, 0);
        }
        if (!held)
            return true;
        PlayItemSound(m_pGameCore, held->GetTypeId(), 1);
        // Items that are not equipment, that fail IsUsableOn(1), or that fit another slot cancel
        // the pickup.
        if (!held->IsEquipment() || !held->IsUsableOn(1) || !CheckPetState(this, held, p)) {
            m_pPickup->CancelPickup();
            return true;
        }
        // The request carries the container and index as bytes, together with the pet id and the
        // target position. The pickup itself is not cleared here.
        if (IRequestSender* sender = m_pGameCore->GetRequestSender())
            sender->UseItemOnPetWithArgument(static_cast<uint8_t>(info.container), static_cast<uint8_t>(info.index),
                                             m_pCurPet->GetId(), p, 0);
        return true;
    }
    default:
        // Kinds 3..12 only draw the battle hint, and any other kind does nothing.
        if (info.kind >= 3 && info.kind <= 12 && battle)
            Hint(12052);
        return true;
    }
}

bool CPetInfoFrame::OnSlotMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::CPickupCtrl* ctrl = m_pPickup ? m_pPickup->GetSlot() : nullptr;
    CEGUI::Window* slot = EventWindow(args);
    IItem* worn = m_pCurPet && slot ? m_pCurPet->GetEquipItem(static_cast<int32_t>(slot->getID())) : nullptr;
    // No tip is shown over the slot a held item was lifted from, since that slot is drawn empty.
    const bool liftedHere = ctrl && ctrl->GetPickupInfo().kind != 0 && ctrl->GetPickupInfo().source == slot;
    if (worn && !liftedHere && m_pWndMgr) {
        if (auto* tips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true))) {
            const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
            tips->ShowObjectTip(worn, mouse ? mouse->position.d_x : 0.0f, mouse ? mouse->position.d_y : 0.0f, 1, false,
                                true);
            m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        }
    } else {
        OnSlotMouseLeave(args);
    }
    return true;
}

bool CPetInfoFrame::OnSlotMouseLeave(const CEGUI::EventArgs&) {
    // Hides the tip only when the tips frame exists and is visible.
    if (m_pWndMgr && m_pWndMgr->GetDlg(L"TooltipsFrame", false) && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

// Shows the source slot again, drops the pickup and redraws from the pet's data.
bool CPetInfoFrame::OnSlotPickupRestore(const CEGUI::EventArgs& args) {
    if (CEGUI::Window* slot = EventWindow(args))
        slot->setVisible(true);
    if (m_pPickup)
        m_pPickup->ClearPickup();
    Refresh();
    return true;
}

// --- actions ---------------------------------------------------------------------------------

void CPetInfoFrame::Ask(MsgValue tag, int32_t petId) {
    // The tag and pet id are kept so that OnMsgBoxAnswer can match the answer and act on the pet
    // that was asked about.
    m_question.tag = tag;
    m_question.petId = petId;
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"MessageFrame", true, false);
    AskMsgBoxAnswer(tag);
}

bool CPetInfoFrame::OnRenameClick(const CEGUI::EventArgs&) {
    auto* box = m_pWndMgr ? dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)) : nullptr;
    if (!box)
        return true;
    box->ShowMessage(0, 7, box, L"请输入宠物名:          ", nullptr);
    box->SetInputMaxLength(kRenameMaxLength);
    // The name goes to the pet chosen now, not to whichever is chosen when the answer comes.
    IHero* hero = Hero();
    // With no row selected, the question is about the hero's first pet.
    IPet* pet = hero ? hero->GetPet(m_pSelRow ? SelectedPetIndex() : 0) : nullptr;
    Ask(kTagRename, pet ? pet->GetId() : -1);
    return true;
}

// Records the question directly rather than through Ask, then shows text 2038 with the selected
// row's text.
bool CPetInfoFrame::OnReleaseClick(const CEGUI::EventArgs& args) {
    if (!IsLeft(args) || !m_pSelRow)
        return false;
    IHero* hero = Hero();
    IPet* pet = hero ? hero->GetPet(SelectedPetIndex()) : nullptr;
    m_question.tag = kTagRelease;
    m_question.petId = pet ? pet->GetId() : -1;
    ShowMsgBoxText(2038, kTagRelease, FromUIString(m_pSelRow->getText()), 3);
    return true;
}

bool CPetInfoFrame::OnFightClick(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    IHero* hero = Hero();
    IPet* pet = hero ? hero->GetPet(SelectedPetIndex()) : nullptr;
    if (!sender || !pet)
        return true;
    const STRU_HERO_INFO* attribs = hero->GetHeroInfo();
    // Clicking the pet that is already the battle pet sends -1 instead of its id. Any other pet is
    // sent by id.
    const bool inBattle = attribs && pet->GetIndex() == attribs->byBattlePetIndex;
    sender->SetBattlePet(inBattle ? -1 : pet->GetId());
    return true;
}

bool CPetInfoFrame::OnShowClick(const CEGUI::EventArgs&) {
    IHero* hero = Hero();
    if (!m_pCurPet || !hero)
        return false;
    // Toggles which pet the hero shows and sets the button caption to match.
    IPet* shown = hero->GetShownPet();
    if (shown && shown->GetId() == m_pCurPet->GetId()) {
        hero->SetShownPet(-1);
        if (m_pShowBtn)
            m_pShowBtn->setText(ToUIString(L"展示"));
    } else {
        hero->SetShownPet(m_pCurPet->GetId());
        if (m_pShowBtn)
            m_pShowBtn->setText(ToUIString(L"收回"));
    }
    return true;
}

bool CPetInfoFrame::OnHelloClick(const CEGUI::EventArgs&) {
    if (InBattle())
        return true;
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(kMainBag) : nullptr;
    if (!bag)
        return true;
    IItem* best = nullptr;
    int32_t bestPos = -1;
    for (int32_t pos = 0; pos < bag->GetCount(); ++pos) {
        IItem* item = bag->GetItem(pos, 0);
        if (!item || !IsPetCareType(item->GetTypeId()) || item->GetRemainCount() <= 0 || !item->IsUsableOn(1))
            continue;
        // Picks the usable pet-care item with the fewest remaining, keeping the first on ties.
        // Example: remaining 5 at position 2 and 3 at position 7 picks position 7.
        if (!best || best->GetRemainCount() > item->GetRemainCount()) {
            best = item;
            bestPos = pos;
        }
    }
    if (!best) {
        Hint(7018);
        return false;
    }
    // The chosen item is refused when its charges have reached the limit, and no hint is shown
    // then.
    if (best->GetCharges() >= best->GetChargeLimit() || !best->IsUsableOn(1))
        return false;
    IRequestSender* sender = m_pGameCore->GetRequestSender();
    if (!sender || !m_pCurPet)
        return false;
    sender->UseItemOnPet(m_pCurPet->GetId(), bestPos);
    // The bag position is held after the use request is sent.
    bag->HoldItem(bestPos);
    return true;
}

bool CPetInfoFrame::OnAddNumClick(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    IHero* hero = Hero();
    const STRU_HERO_INFO* attribs = hero ? hero->GetHeroInfo() : nullptr;
    const uint8_t m = attribs ? attribs->byMaxPets : 0;
    // The need comes from the current maximum. From 8 up there is no further step, and hint 2072
    // is shown.
    const int32_t need = PetCarryStepNeed(m);
    if (need < 0) {
        Hint(2072);
        return false;
    }
    m_carryNeed = static_cast<uint8_t>(need);
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(kMainBag) : nullptr;
    if (!bag)
        return true;
    const auto have = static_cast<uint8_t>(bag->CountItems(kCarryCardType));
    auto* box = m_pWndMgr ? dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)) : nullptr;
    if (!box || !m_pHintMgr)
        return true;
    // The templates are game data: their placeholders are filled, never used as a format.
    const bool short_ = have < m_carryNeed;
    const uint32_t textId = short_ ? 2070 : 2071;
    std::vector<int64_t> numbers = {m, m + 1, m_carryNeed};
    if (short_)
        numbers.push_back(m_carryNeed - have);
    std::wstring tmpl;
    m_pHintMgr->FormatHintNoArgs(tmpl, textId);
    std::wstring text = CGuiHintMsgMgr::FillTemplate(tmpl, numbers, false, {});
    if (text.size() > kBoxTextLimit)
        text.resize(kBoxTextLimit);
    box->ShowMessage(0, 3, box, text, nullptr);
    Ask(short_ ? kTagShop : kTagCarry, -1);
    return true;
}

bool CPetInfoFrame::OnCardClick(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"MagicCardFrame");
    return true;
}

bool CPetInfoFrame::OnSuggestClick(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    if (!m_pWndMgr->IsFrameVisible(L"PetExtFrame", false))
        m_pWndMgr->ShowFrame(L"PetExtFrame", true, true);
    if (auto* help = dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true))) {
        m_pWndMgr->ShowFrame(L"HelpDocFrame", true, true);
        help->OpenTopic(1112);
    }
    return true;
}

void CPetInfoFrame::OnMsgBoxAnswer(MsgValue tag, MsgValue answer) {
    // Only the answer to this window's own open question counts; a box of another window that
    // reaches us while still subscribed is not ours.
    if (m_question.tag == 0 || tag != m_question.tag)
        return;
    // The question is copied and cleared before acting, so a second answer to the same box does
    // nothing.
    const STRU_PENDING_QUESTION question = m_question;
    m_question = STRU_PENDING_QUESTION();
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
    // Only answer 2 acts; any other answer just closes the question.
    if (answer != 2)
        return;
    IHero* hero = Hero();
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    // The pet is found again by its recorded id. A pet the hero no longer has yields null, and
    // nothing is sent for it.
    auto askedPet = [&]() -> IPet* {
        for (int32_t i = 0; hero && i < hero->GetPetCount(); ++i)
            if (IPet* pet = hero->GetPet(i); pet && pet->GetId() == question.petId)
                return pet;
        return nullptr;
    };
    switch (tag) {
    case kTagRename: {
        std::wstring name;
        if (m_pWndMgr)
            if (CBaseDlg* box = m_pWndMgr->GetDlg(L"MessageFrame", false))
                if (CEGUI::Window* input = box->GetChildWindow("MessageFrame/InputText"))
                    name = FromUIString(input->getText()).substr(0, 39);
        if (!m_pGameCore || !m_pGameCore->CheckRoleName(name.c_str(), static_cast<int32_t>(name.size()))) {
            Hint(9019);
            return;
        }
        IPet* pet = askedPet();
        const STRU_PET_SHOW_INFO* info = pet ? pet->GetShowInfo() : nullptr;
        if (info && sender)
            sender->RenamePet(static_cast<int32_t>(info->dwFirstId), name.c_str());
        break;
    }
    case kTagRelease:
        if (IPet* pet = askedPet()) {
            if (sender)
                sender->ReleasePet(pet->GetId());
            // The selected row is cleared once the release request is made.
            m_pSelRow = nullptr;
        }
        break;
    case kTagShop:
        if (m_pWndMgr) {
            auto* shop = dynamic_cast<CPersonalShopFrame*>(m_pWndMgr->GetDlg(L"PersonalShopFrame", true));
            m_pWndMgr->ToggleFrame(L"PersonalShopFrame");
            // The shop is toggled and then set to tab 2.
            if (shop)
                shop->SelectTab(2, 0);
        }
        break;
    case kTagCarry: {
        const STRU_HERO_INFO* attribs = hero ? hero->GetHeroInfo() : nullptr;
        // The new limit is the hero's maximum at answer time plus one.
        if (attribs && sender)
            sender->SetPetCarryLimit(static_cast<uint8_t>(attribs->byMaxPets + 1));
        break;
    }
    default:
        break;
    }
}

}  // namespace KZ
