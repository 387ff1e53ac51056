// The pet item window: the usable bag items of a page, the use rules and their confirmations.
#include "frames/pets/PetItemFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/MessageFrame.h"
#include "frames/items/ShopSeams.h"
#include "frames/pets/PetExtFrame.h"
#include "frames/pets/PetInfoFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/PetLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Message ids subscribed in SetPublisher. Three of them refresh the list; k200FC5 shows the hint
// id it carries.
constexpr uint32_t k200FBD = 0x200FBD, k200424 = 0x200424, k200FC5 = 0x200FC5, k20043B = 0x20043B;
constexpr int32_t kPetTarget = 1, kPlayerTarget = 0;
constexpr int32_t kHealthKind = 55, kSkillBookKind = 59;
constexpr int32_t kLoyaltyClass = 47, kResetClass = 40;
// Item type range, inclusive at both ends, that takes the confirmation with text 2068.
constexpr uint32_t kEggFirst = 106015001, kEggLast = 106015998;
// Question tags. OnMessage acts only on an answer whose tag lies in 1..3 and matches m_nAskedTag.
constexpr int32_t kLoyaltyTag = 1, kEggTag = 2, kResetTag = 3;
// Question text longer than this many characters is cut before it is shown.
constexpr size_t kBoxTextLimit = 255;

const wchar_t* NameOr(const wchar_t* name) { return name ? name : L""; }

}  // namespace

bool CPetItemFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    BindCommon();
    if (m_pCompanyBtn)
        AddConnection(m_pCompanyBtn->subscribeEvent(
            CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(&CPetItemFrame::OnCompanyClick, this)));
    return true;
}

void CPetItemFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {k200FBD, k200424, k200FC5, k20043B})
        publisher->Subscribe(id, this);
}

IPet* CPetItemFrame::TargetPet() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    return hero ? hero->GetPet(m_nPetIndex) : nullptr;
}

// The kind is stored even before creation. The description is set only once created, and any kind
// other than pet or player clears it.
void CPetItemFrame::SetTargetPet(int32_t targetKind) {
    m_nTargetKind = targetKind;
    if (!m_bCreated)
        return;
    if (targetKind == kPetTarget) {
        if (IPet* pet = TargetPet())
            SetDescTarget(NameOr(pet->GetName()));
    } else if (targetKind == kPlayerTarget) {
        IPlayerMgr* players = m_pGameCore ? m_pGameCore->GetPlayerMgr() : nullptr;
        if (IPlayer* player = players ? players->GetPlayer(m_dwPlayerId) : nullptr)
            SetDescTarget(NameOr(player->GetName()));
    } else {
        SetDescTarget(L"");
    }
}

// count goes in as the capacity kEntries and comes back as the number listed. Health mode lists
// items of kind 55; other modes list items usable on the target kind.
void CPetItemFrame::ListEntries(IBag* bag) {
    int32_t count = kEntries;
    if (m_byMode == kHealthMode)
        bag->ListItemsOfKind(m_entries, &count, kHealthKind);
    else
        bag->ListUsableItems(m_entries, &count, m_nTargetKind);
    m_nListed = count;
}

// In health mode the Use button is relabelled because OnUseClick opens the personal shop there.
// The description is written after RefreshSlots.
void CPetItemFrame::ClampToScreen() {
    if (!m_bCreated)
        return;
    IBag* bag = ResetHeader(m_byMode == kHealthMode ? L"显血物品" : L"宠物物品");
    if (!bag)
        return;
    if (m_byMode == kHealthMode) {
        if (m_pUseBtn)
            m_pUseBtn->setText(ToUIString(L"商城"));
        if (m_pCompanyBtn)
            m_pCompanyBtn->setVisible(true);
    }
    RefreshSlots(bag);
    if (m_byMode == kHealthMode)
        SetDesc(L"显血道具:选择物品右键单击使用");
}

// Uses the selected entry on m_dwPlayerId. Nothing happens when the item cannot be used on a
// player.
void CPetItemFrame::UseOnPlayer(IBag* bag, IItem* item) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (hero && item->IsUsableOn(kPlayerTarget))
        hero->UseItem(bag->GetId(), m_entries[m_nSelected].position, m_dwPlayerId);
}

// The tag is stored before queueing. When QueueMsgBox takes the question it is shown later;
// otherwise MessageFrame is shown now and the answer is awaited.
void CPetItemFrame::Ask(int32_t tag, const std::wstring& text) {
    std::wstring shown = text.size() > kBoxTextLimit ? text.substr(0, kBoxTextLimit) : text;
    m_nAskedTag = tag;
    if (QueueMsgBox(tag, shown, 3))
        return;
    auto* box = m_pWndMgr ? dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)) : nullptr;
    if (!box)
        return;
    box->ShowMessage(0, 3, box, shown, nullptr);
    m_pWndMgr->ShowFrame(L"MessageFrame", true, false);
    AskMsgBoxAnswer(tag);
}

// kRefused makes OnUseClick return false, kStopped ends without a refresh, and kDone refreshes.
// The item-type checks run in order, and the first match decides.
CPetItemFrame::UseOutcome CPetItemFrame::UseOnTarget(IBag* bag, IItem* item) {
    if (item->IsUnusableNow()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(7092);
        return UseOutcome::kRefused;
    }
    if (m_nTargetKind == kPlayerTarget) {
        UseOnPlayer(bag, item);
        return UseOutcome::kDone;
    }
    if (m_nTargetKind != kPetTarget)
        return UseOutcome::kDone;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IPet* pet = TargetPet();
    if (!hero || !pet)
        return UseOutcome::kStopped;
    const uint8_t position = m_entries[m_nSelected].position;
    IRequestSender* sender = m_pGameCore->GetRequestSender();
    auto hint = [&](uint32_t id) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(id);
    };
    // A skill book sends no request here. If the hero may use it, the pet skill window opens
    // instead.
    if (item->GetKind() == kSkillBookKind) {
        if (hero->CanUseItemOnPet(item, pet, 1)) {
            if (dynamic_cast<CPetExtFrame*>(m_pWndMgr ? m_pWndMgr->GetDlg(L"PetExtFrame", true) : nullptr))
                m_pWndMgr->ShowFrame(L"PetExtFrame", true, true);
        } else {
            hint(7001);
        }
    } else if (item->IsEquipment() && item->IsUsableOn(kPetTarget) && hero->CanUseItemOnPet(item, pet, 1)) {
        if (sender)
            sender->UseItemOnPetWithArgument(static_cast<uint8_t>(bag->GetId()), position, pet->GetId(),
                                             item->GetEquipPos(), 0);
    } else if (item->GetTypeId() >= kEggFirst && item->GetTypeId() <= kEggLast) {
        // The template is game data: its "%s" are filled, it is never a format.
        std::wstring text;
        // Without a hint manager the text stays empty, and the question is still asked.
        if (m_pHintMgr)
            text = m_pHintMgr->BuildHintText(2068, {}, {NameOr(pet->GetName()), NameOr(item->GetName())});
        Ask(kEggTag, text);
    } else if (item->GetUseClass() == kLoyaltyClass) {
        const STRU_PET_SHOW_INFO* info = pet->GetShowInfo();
        if (pet->GetId() == hero->GetBattlePetId()) {
            hint(7087);
            return UseOutcome::kRefused;
        }
        if (!info || info->byPopularityMax < 120) {
            hint(7090);
            return UseOutcome::kRefused;
        }
        if (info->byPopularity < 120) {
            hint(7094);
            return UseOutcome::kRefused;
        }
        if (info->wExperience < 1500) {
            hint(7091);
            return UseOutcome::kRefused;
        }
        Ask(kLoyaltyTag, m_pHintMgr ? m_pHintMgr->BuildHintText(30008, {}, {}) : std::wstring());
    } else if (item->GetUseClass() == kResetClass) {
        const STRU_PET_SHOW_INFO* info = pet->GetShowInfo();
        // True only when a show record exists and all five attributes are zero. The hint then
        // shows, but the reset question can still follow.
        bool allZero = info != nullptr;
        for (int i = 0; info && i < 5; ++i)
            allZero = allZero && info->wAttributes[kPetConstitution + i] == 0;
        if (allZero)
            hint(2020);
        if (hero->CanUseItemOnPet(item, pet, 1)) {
            // The reset question sets the tag itself instead of going through Ask.
            m_nAskedTag = kResetTag;
            ShowMsgBoxNoArgs(2019, kResetTag);
        }
    } else if (hero->CanUseItemOnPet(item, pet, 1)) {
        if (sender)
            sender->UseItemOnPet(pet->GetId(), position);
    } else {
        hint(7001);
    }
    return UseOutcome::kDone;
}

bool CPetItemFrame::OnUseClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) > 0)
        return false;
    if (m_byMode == kHealthMode) {
        if (!m_pWndMgr)
            return true;
        if (auto* shop = dynamic_cast<CPersonalShopFrame*>(m_pWndMgr->GetDlg(L"PersonalShopFrame", true)))
            shop->ResetView();
        m_pWndMgr->ToggleFrame(L"PersonalShopFrame");
        return true;
    }
    // Needs a listed entry selected before anything is used.
    if (m_nListed < 1 || !EntryListed(m_nSelected))
        return false;
    IBag* bag = MainBag();
    IItem* item = SelectedItem(bag);
    if (!item)
        return true;
    switch (UseOnTarget(bag, item)) {
    case UseOutcome::kRefused:
        return false;
    case UseOutcome::kStopped:
        return true;
    case UseOutcome::kDone:
        break;
    }
    ClampToScreen();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

// The quick use runs the Use button's checks and confirmations; the health-display list closes only
// once its item was used.
bool CPetItemFrame::OnSlotRightClick(const CEGUI::EventArgs& args) {
    // Only button 1 is a quick use.
    if (MouseButton(args) != 1)
        return false;
    IBag* bag = nullptr;
    IItem* item = nullptr;
    if (!SelectForQuickUse(EventWindow(args), bag, item))
        return false;
    // The health list closes only after an item usable on the player was used.
    if (m_byMode == kHealthMode) {
        if (item->IsUsableOn(kPlayerTarget)) {
            UseOnPlayer(bag, item);
            OnClose(CEGUI::EventArgs());
        }
        return true;
    }
    // Refused or stopped uses return before the refresh. In other modes or target kinds the list
    // is only refreshed.
    if (m_byMode == kUseMode && (m_nTargetKind == kPetTarget || m_nTargetKind == kPlayerTarget) &&
        UseOnTarget(bag, item) != UseOutcome::kDone)
        return true;
    ClampToScreen();
    return true;
}

// Works only in health mode and uses the selected item on the player without closing the window.
bool CPetItemFrame::OnCompanyClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) > 0 || m_byMode != kHealthMode)
        return false;
    IBag* bag = MainBag();
    IItem* item = SelectedItem(bag);
    if (!item)
        return false;
    UseOnPlayer(bag, item);
    return true;
}

// Makes the chat edit box writable again; both Hide and OnClose call this.
void CPetItemFrame::SetChatInputFlag() {
    if (auto* edit = dynamic_cast<CEGUI::Editbox*>(LookupGuiWindow("ChatInputFrame/Edit")))
        edit->setReadOnly(false);
}

void CPetItemFrame::Hide() {
    SetChatInputFlag();
    CBaseDlg::Hide();
}

// BeginClose can stop the close. After it, the pet window's captions are updated and the mode
// returns to use mode.
bool CPetItemFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!BeginClose(args, L"PetItemFrame"))
        return false;
    if (m_pWndMgr)
        if (auto* pets = dynamic_cast<CPetInfoFrame*>(m_pWndMgr->GetDlg(L"PetInfoFrame", true)))
            pets->UpdatePanelCaptions();
    SetChatInputFlag();
    m_byMode = kUseMode;
    EndGuideOnClose();
    return true;
}

// The window is created on first message if needed, and messages are ignored while it is hidden.
void CPetItemFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (!IsShown())
        return;
    switch (id) {
    case k200424:
    case k20043B:
    case k200FBD:
        ClampToScreen();
        break;
    case k200FC5:
        ShowHintId(wParam);
        break;
    case MSG_MSGBOX_ANSWER: {
        // Only the answer to the question this window asked acts, once.
        const int32_t tag = static_cast<int32_t>(wParam);
        if (tag < kLoyaltyTag || tag > kResetTag || tag != m_nAskedTag)
            break;
        // The tag is cleared and the answer message unsubscribed, so a repeated answer does
        // nothing.
        m_nAskedTag = 0;
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        // Any answer other than 2 only ends the question.
        if (lParam != 2)
            break;
        IPet* pet = TargetPet();
        IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
        // Every confirmed question sends the same request with the selected entry, provided that
        // entry is still listed.
        if (pet && sender && EntryListed(m_nSelected))
            sender->UseItemOnPet(pet->GetId(), m_entries[m_nSelected].position);
        break;
    }
    default:
        break;
    }
}

}  // namespace KZ
