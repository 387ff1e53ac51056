// The shared half of the pet and mount training windows: list, skill slots, card, question, tips.
#include "frames/pets/SkillBindFrame.h"

#include <algorithm>
#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "ferrow/MessagePublisher.h"
#include "frames/common/MessageFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/ShopSeams.h"
#include "frames/pets/PetAptitude.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Confirmation texts are cut to this many characters.
constexpr size_t kTextLimit = 40;
}  // namespace

// The card type feeds the bag count, the icon and the tooltip. The tags are the only values that
// AnswerFor accepts.
CSkillBindFrame::CSkillBindFrame(const char* prefix, uint32_t cardType, MsgValue bindTag, MsgValue unbindTag)
    : m_prefix(prefix), m_dwCardType(cardType), m_bindTag(bindTag), m_unbindTag(unbindTag) {}

CSkillBindFrame::~CSkillBindFrame() {
    // The list lets go of the pooled rows before they are deleted.
    if (m_pList && CEGUI::WindowManager::getSingletonPtr() && CEGUI::WindowManager::getSingleton().isAlive(m_pList))
        m_pList->resetList();
    ClearListItemPool(m_rows);
}

// For example, the prefix "PetTrainFrame/" with "Points" looks up "PetTrainFrame/Points".
CEGUI::Window* CSkillBindFrame::W(const char* name) const { return GetChildWindow(CEGUI::String(m_prefix) + name); }

IHero* CSkillBindFrame::Hero() const { return m_pGameCore ? m_pGameCore->GetHero() : nullptr; }

void CSkillBindFrame::Hint(uint32_t textId) {
    // No hint manager means no hint is shown.
    if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(textId);
}

bool CSkillBindFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event,
                    bool (CSkillBindFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // The list is stored only if the child really is a Listbox. Otherwise m_pList stays null and
    // FillList does nothing.
    m_pList = dynamic_cast<CEGUI::Listbox*>(W("PetList"));
    bind(m_pList, CEGUI::Listbox::EventSelectionChanged, &CSkillBindFrame::OnRowSelected);
    bind(W("BindBtn"), CEGUI::Window::EventMouseClick, &CSkillBindFrame::OnBindClick);
    bind(W("BindCancel"), CEGUI::Window::EventMouseClick, &CSkillBindFrame::OnUnbindClick);
    char name[24];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(name, sizeof name, "Slot%02d", i);
        if ((m_pSlots[i] = W(name))) {
            // Each slot carries its index 0–7 as its window id. SelectClickedSlot and OnSlotHover
            // read this id back from the event window.
            m_pSlots[i]->setID(static_cast<CEGUI::uint>(i));
            bind(m_pSlots[i], CEGUI::Window::EventMouseMove, &CSkillBindFrame::OnSlotHover);
            bind(m_pSlots[i], CEGUI::Window::EventMouseLeavesArea, &CSkillBindFrame::OnTipLeave);
            bind(m_pSlots[i], CEGUI::Window::EventMouseButtonDown, &CSkillBindFrame::OnSlotClick);
        }
        // Lock images are numbered from 1 (LockImg1…LockImg8), while slots run from Slot00 to
        // Slot07.
        std::snprintf(name, sizeof name, "LockImg%d", i + 1);
        m_pLocks[i] = W(name);
    }
    CEGUI::Window* card = W("BindItemSlot00");
    bind(card, CEGUI::Window::EventMouseMove, &CSkillBindFrame::OnCardHover);
    bind(card, CEGUI::Window::EventMouseLeavesArea, &CSkillBindFrame::OnTipLeave);
    // Any of the three close buttons the layout has will close the window. Missing ones are
    // skipped by bind.
    for (const char* close : {"CloseButton", "CloseBtn", "BindClose"})
        bind(W(close), CEGUI::Window::EventMouseClick, &CSkillBindFrame::OnCloseClick);
    bind(W("BindBuy"), CEGUI::Window::EventMouseClick, &CSkillBindFrame::OnBuyCardClick);
    CenterOnScreen();
    return true;
}

bool CSkillBindFrame::OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CSkillBindFrame::OnClose(const CEGUI::EventArgs&) {
    // The model picture is released before the frame is hidden by its name.
    m_picture.Release(m_pGameCore);
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(GetFrameName().c_str());
    return true;
}

void CSkillBindFrame::FillList(uint8_t count, const std::function<bool(uint8_t, STRU_BIND_ROW*)>& row,
                               int32_t highlighted, uint8_t maximum) {
    if (!m_pList)
        return;
    size_t selectedRow = 0;
    // The old selection's position is read before resetList clears it.
    if (CEGUI::ListboxItem* selected = m_pList->getFirstSelectedItem())
        selectedRow = m_pList->getItemIndex(selected);
    m_pList->resetList();
    // The pool holds at least count rows. Row i always uses m_rows[i], even when earlier indexes
    // were skipped.
    GrowListItemPool(count, m_rows);
    int32_t rememberedRow = -1;
    for (uint8_t i = 0; i < count; ++i) {
        STRU_BIND_ROW entry;
        if (!row(i, &entry))
            continue;
        // The highlighted index (the battle pet) gets the reddish colour, and every other row
        // white. The pet id is stored as the row's id.
        SetListItem(entry.name, m_rows[i], entry.index == highlighted ? 0xFFFF8B8B : 0xFFFFFFFF,
                    static_cast<uint32_t>(entry.id));
        m_pList->addItem(m_rows[i]);
        if (rememberedRow == -1 && m_nRememberedId != -1 && entry.id == m_nRememberedId)
            rememberedRow = i;
    }
    if (count > 0) {
        // A remembered pet's row wins. Otherwise the old position is kept, clamped to count − 1;
        // for example, the old row 5 with 3 pets becomes row 2.
        selectedRow = std::min<size_t>(selectedRow, count - 1u);
        if (rememberedRow != -1)
            selectedRow = static_cast<size_t>(rememberedRow);
        // Rows of missing pets were skipped: an index past the last row selects nothing.
        if (selectedRow < m_pList->getItemCount())
            m_pList->setItemSelectState(selectedRow, true);
    }
    if (CEGUI::Window* number = W("PetNum"))
        number->setText(ToUIString(std::to_wstring(count) + L"/" + std::to_wstring(maximum)));
}

int32_t CSkillBindFrame::SelectedRowId() const {
    CEGUI::ListboxItem* row = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    // Returns -1 when no row is selected or there is no list.
    return row ? static_cast<int32_t>(row->getID()) : -1;
}

int32_t CSkillBindFrame::CardsOwned() const {
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    // Cards are counted in bag 2 only. The result is -1 when that bag cannot be reached.
    IBag* bag = bags ? bags->GetBag(2) : nullptr;
    // The whole count: a byte would read 256 cards as none.
    return bag ? std::max(0, bag->CountItems(m_dwCardType)) : -1;
}

void CSkillBindFrame::ShowCard(bool limit) {
    CEGUI::Window* card = W("BindItemSlot00");
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    if (IItemData* data = items ? items->GetItemData(static_cast<int32_t>(m_dwCardType)) : nullptr) {
        std::wstring file;
        int32_t l = 0, t = 0, r = 0, b = 0;
        // The icon is drawn only when the item data gives a non-empty file.
        if (card && data->GetIcon(&file, &l, &t, &r, &b) && !file.empty())
            SetImageFromFile(file, l, t, r, b, card, 1, 1.0f, 1.0f);
    }
    const int32_t owned = CardsOwned();
    // With an unknown card count (-1), the image, tint and texts keep their previous state.
    if (owned < 0 || !card)
        return;
    // The card is greyed out while fewer cards are owned than the next binding needs.
    SetImageColors(owned >= m_byCardsNeeded ? 0xFFFFFFFF : 0xFF7D7D7D, card);
    // Shows needed/owned, for example "4/2".
    card->setText(ToUIString(std::to_wstring(m_byCardsNeeded) + L"/" + std::to_wstring(owned)));
    if (CEGUI::Window* need = W("BindSlot00Text"))
        need->setText(ToUIString(limit ? L"已达到" : L"需要" + std::to_wstring(m_byCardsNeeded) + L"张"));
    if (CEGUI::Window* have = W("BindSlot01Text"))
        have->setText(ToUIString(limit ? L"绑定上限" : L"拥有" + std::to_wstring(owned) + L"张"));
    if (card->isPropertyPresent("TextColours"))
        card->setProperty("TextColours", MakeColourRect(0xFFFF0103));
}

void CSkillBindFrame::ShowSlots(uint8_t count, const std::function<IPetSkill*(uint8_t)>& skill,
                                const std::function<bool(uint16_t)>& bound) {
    // All locks are hidden first, so empty slots and slots past count show none.
    for (CEGUI::Window* lock : m_pLocks)
        if (lock)
            lock->setVisible(false);
    for (uint8_t s = 0; s < 8; ++s) {
        CEGUI::Window* slot = m_pSlots[s];
        if (!slot)
            continue;
        slot->setID(s);
        // Slots at or past count are emptied without calling the skill callback.
        IPetSkill* entry = s < count ? skill(s) : nullptr;
        if (!entry) {
            SetStaticImage(L"", slot);
            continue;
        }
        int32_t l = 0, t = 0, r = 0, b = 0;
        entry->GetIconRect(&l, &t, &r, &b);
        SetImageFromFile(entry->GetIconFile() ? entry->GetIconFile() : L"", l, t, r, b, slot, 1, 1.0f, 1.0f);
        // The lock shows whether this skill is bound.
        if (m_pLocks[s])
            m_pLocks[s]->setVisible(bound(entry->GetId()));
    }
}

void CSkillBindFrame::ApplyButtons(bool bound) {
    // Bind is enabled only for an unbound skill, and unbind only for a bound one.
    if (CEGUI::Window* bind = W("BindBtn"))
        bind->setEnabled(!bound);
    if (CEGUI::Window* unbind = W("BindCancel"))
        unbind->setEnabled(bound);
}

void CSkillBindFrame::MoveSlotMarker(uint8_t slot) {
    if (CEGUI::Window* marker = W("PushedImg0"))
        marker->setPosition(CEGUI::UVector2(CEGUI::UDim(0, static_cast<float>((slot % 4) * 48 + 8)),
                                            CEGUI::UDim(0, static_cast<float>((slot / 4) * 43 + 10))));
}

void CSkillBindFrame::Ask(uint32_t textId, const std::wstring& skillName, bool withCards, MsgValue tag) {
    if (!m_pHintMgr || !m_pWndMgr)
        return;
    // The template is game data: its placeholders are filled, it is never a format.
    std::wstring tmpl;
    m_pHintMgr->FormatHintNoArgs(tmpl, textId);
    std::vector<int64_t> numbers;
    // Only a question that costs cards gets the card count as its number.
    if (withCards)
        numbers.push_back(m_byCardsNeeded);
    std::wstring text = CGuiHintMsgMgr::FillTemplate(tmpl, numbers, false, {skillName});
    if (text.size() > kTextLimit)
        text.resize(kTextLimit);
    auto* box = dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true));
    if (!box)
        return;
    // The tag is stored before the box is shown, so AnswerFor can match the answer.
    m_askedTag = tag;
    // A queued box is answered through MSG_MSGBOX_ANSWER, so that message is subscribed only on
    // this path.
    if (QueueMsgBox(tag, text, 3)) {
        if (m_pPublisher)
            m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
        return;
    }
    box->ShowMessage(0, 3, box, text, nullptr);
    m_pWndMgr->ShowFrame(L"MessageFrame", true, false);
    AskMsgBoxAnswer(tag);
}

bool CSkillBindFrame::AnswerFor(MsgValue tag, MsgValue answer) {
    // Another window's box, or a question this window no longer waits for, changes nothing.
    if (tag != m_askedTag || (tag != m_bindTag && tag != m_unbindTag))
        return false;
    // Clearing the stored tag means a repeated answer to the same box is ignored.
    m_askedTag = 0;
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
    // Only answer value 2 triggers the binding request.
    return answer == 2;
}

void CSkillBindFrame::AnswerBinding(MsgValue tag, MsgValue answer) {
    if (AnswerFor(tag, answer))
        RequestBinding(tag == m_bindTag);
}

// The event must not already be handled, and MouseButton must return 0 or less.
bool CSkillBindFrame::LeftClick(const CEGUI::EventArgs& args) { return args.handled == 0 && MouseButton(args) <= 0; }

std::wstring CSkillBindFrame::SkillName(IPetSkill* skill) {
    return skill && skill->GetName() ? skill->GetName() : L"";
}

bool CSkillBindFrame::SelectClickedSlot(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventWindow(args);
    if (!LeftClick(args) || !slot)
        return false;
    // The old slot's frame is turned off before the new index is stored. An index of 8 or more is
    // not used to index the slot array.
    if (m_bySelectedSlot < 8 && m_pSlots[m_bySelectedSlot])
        if (m_pSlots[m_bySelectedSlot]->isPropertyPresent("FrameEnabled"))
            m_pSlots[m_bySelectedSlot]->setProperty("FrameEnabled", "False");
    m_bySelectedSlot = static_cast<uint8_t>(slot->getID());
    return true;
}

void CSkillBindFrame::DisableButtons() {
    if (CEGUI::Window* bind = W("BindBtn"))
        bind->setEnabled(false);
    if (CEGUI::Window* unbind = W("BindCancel"))
        unbind->setEnabled(false);
}

bool CSkillBindFrame::OnSlotHover(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventWindow(args);
    if (!slot)
        return true;
    IPetSkill* skill = HoveredSkill(static_cast<uint8_t>(slot->getID()));
    // The tip is skipped only when the slot is empty and no pet is remembered. With a remembered
    // pet, ShowSkillTip gets the skill even if it is null.
    if (!skill && m_nRememberedId == -1)
        return true;
    ShowSkillTip(m_pWndMgr, skill, args, nullptr);
    return true;
}

bool CSkillBindFrame::OnTipLeave(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

bool CSkillBindFrame::OnCardHover(const CEGUI::EventArgs& args) {
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(m_dwCardType)) : nullptr;
    if (!data || !m_pWndMgr)
        return true;
    auto* tips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    // Without mouse event args the tip is placed at (0, 0).
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (tips)
        tips->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), nullptr, mouse ? mouse->position.d_x : 0.f,
                              mouse ? mouse->position.d_y : 0.f, 0, false, true);
    m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    return true;
}

bool CSkillBindFrame::OnBuyCardClick(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    // The shop is toggled, and tab 2 is selected whenever the shop dialog exists.
    m_pWndMgr->ToggleFrame(L"PersonalShopFrame");
    if (auto* shop = dynamic_cast<CPersonalShopFrame*>(m_pWndMgr->GetDlg(L"PersonalShopFrame", false)))
        shop->SelectTab(2, 0);
    return true;
}

}  // namespace KZ
