// The pet training window: the training page (estate pool into a pet) and the skill binding page.
#include "frames/pets/PetTrainFrame.h"

#include <algorithm>
#include <cwctype>
#include <limits>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "ferrow/MessagePublisher.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Item type of the pet binding card. The base class uses it to count cards in the hero's bag, draw
// the card icon and fill its tooltip, and RefreshBindPanel returns early unless the item data
// knows this type.
constexpr uint32_t kPetCard = 106007001;
// If a 0x200A63 message carries exactly this wParam, the Points text is cleared. Any other wParam
// is shown as a hint text id.
constexpr uint32_t kNoText = 0x80000000u;
constexpr int64_t kExpPerPoint = 100;
// The largest point count whose experience (points × 100) still fits in int64_t. Parsing clamps to
// it, so later PointsValue() * kExpPerPoint cannot overflow.
constexpr int64_t kMostPoints = std::numeric_limits<int64_t>::max() / kExpPerPoint;

// The leading number's sign and digits: false without digits.
bool LeadingNumber(const std::wstring& text, bool* negative, int64_t* magnitude) {
    // Skips leading blanks, then reads one optional sign. For example, "  -12abc" gives negative =
    // true and magnitude = 12, and "abc" or "-" returns false.
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    *negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        *negative = text[i++] == L'-';
    if (i >= text.size() || text[i] < L'0' || text[i] > L'9')
        return false;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = value > (kMostPoints - (text[i] - L'0')) / 10 ? kMostPoints : value * 10 + (text[i] - L'0');
    *magnitude = value;
    return true;
}

}  // namespace

int64_t TrainPointsFromText(const std::wstring& text) {
    bool negative = false;
    int64_t magnitude = 0;
    // Non-numeric text and negative numbers both read as 0 points. "-0" also gives 0 here.
    if (!LeadingNumber(text, &negative, &magnitude) || negative)
        return 0;
    return std::min(magnitude, kMostPoints);
}

bool TrainPointsNegative(const std::wstring& text) {
    bool negative = false;
    int64_t magnitude = 0;
    // magnitude > 0 keeps "-0" from counting as negative, so OnPointsChanged leaves that text
    // alone instead of rewriting it.
    return LeadingNumber(text, &negative, &magnitude) && negative && magnitude > 0;
}

// The prefix "PetTrainFrame/" is put in front of every child name that W looks up. The two tags
// mark this window's confirmation boxes so their answers can be told apart.
CPetTrainFrame::CPetTrainFrame() : CSkillBindFrame("PetTrainFrame/", kPetCard, kBindTag, kUnbindTag) {}

// The base Create runs first because it builds the list, slots and card and sets up m_pList, which
// this window's handlers use.
bool CPetTrainFrame::Create(const wchar_t* layoutName) {
    if (!CSkillBindFrame::Create(layoutName))
        return false;
    auto bind = [&](const char* name, const CEGUI::String& event,
                    bool (CPetTrainFrame::*handler)(const CEGUI::EventArgs&)) {
        if (CEGUI::Window* window = W(name))
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind("Points", CEGUI::Window::EventTextChanged, &CPetTrainFrame::OnPointsChanged);
    bind("IncButton1", CEGUI::Window::EventMouseButtonDown, &CPetTrainFrame::OnIncPoints);
    bind("DecButton1", CEGUI::Window::EventMouseButtonDown, &CPetTrainFrame::OnDecPoints);
    bind("MaxBtn", CEGUI::Window::EventMouseClick, &CPetTrainFrame::OnMaxPoints);
    bind("OkBtn", CEGUI::Window::EventMouseClick, &CPetTrainFrame::OnTrainClick);
    // The OK and Up buttons both send the same training request.
    bind("UpBtn", CEGUI::Window::EventMouseClick, &CPetTrainFrame::OnTrainClick);
    bind("ResetBtn", CEGUI::Window::EventMouseClick, &CPetTrainFrame::OnResetPoints);
    // Applies the stored mode (1 unless set before creation) to the page visibility and caption.
    // SetTrainMode skips the widgets while m_bCreated is false.
    SetTrainMode(m_byMode);
    return true;
}

void CPetTrainFrame::Reset() {
    // Releases the model picture through the game core before the base reset runs.
    m_picture.Release(m_pGameCore);
    CBaseDlg::Reset();
}

void CPetTrainFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    // OnMessage handles these ids. MSG_MSGBOX_ANSWER is not subscribed here; Ask subscribes to it
    // only while a question is queued.
    for (uint32_t id : {0x200A5Eu, 0x200A63u, 0xAA3u, 0x200FC4u, 0x200FC9u, 0x200FD0u, 0x200FD1u})
        publisher->Subscribe(id, this);
}

// The mode is stored even when it is above 1 or the window is not yet created. A mode above 1
// changes no widget, and Refresh then updates neither page.
void CPetTrainFrame::SetTrainMode(uint8_t mode) {
    m_byMode = mode;
    if (mode > 1 || !m_bCreated)
        return;
    if (CEGUI::Window* living = W("LivingPageBG"))
        living->setVisible(mode == 0);
    if (CEGUI::Window* skills = W("SkillPageBG"))
        skills->setVisible(mode == 1);
    if (CEGUI::Window* caption = W("Name"))
        caption->setText(ToUIString(mode == 0 ? L"宠物训练室" : L"宠物技能绑定"));
}

IPet* CPetTrainFrame::FindPet(int32_t id) const { return m_pGameCore ? m_pGameCore->FindPet(id) : nullptr; }

void CPetTrainFrame::Refresh() {
    if (!m_bCreated)
        return;
    RefreshPetList();
    if (m_byMode == 0) {
        IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
        IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
        // The room level shown is the element of type 9 from the estate's element manager, cut to
        // 8 bits. If any link in the chain is missing, the label keeps its old text.
        if (IHomeElement* room = elements ? elements->GetElementByType(9) : nullptr)
            if (CEGUI::Window* level = W("RoomLv"))
                level->setText(ToUIString(std::to_wstring(static_cast<uint8_t>(room->GetDataLevel()))));
    } else if (m_byMode == 1) {
        // The binding page follows the remembered pet, not the current list selection.
        RefreshBindPanel(FindPet(m_nRememberedId));
    }
}

void CPetTrainFrame::RefreshPetList() {
    IHero* hero = Hero();
    if (!hero)
        return;
    const STRU_HERO_INFO* info = hero->GetHeroInfo();
    const uint8_t count = hero->GetPetCount();
    FillList(
        count,
        [hero](uint8_t i, STRU_BIND_ROW* row) {
            IPet* pet = hero->GetPet(i);
            if (!pet)
                return false;
            row->id = pet->GetId();
            row->name = pet->GetName() ? pet->GetName() : L"";
            row->index = pet->GetIndex();
            return true;
        },
        info ? info->byBattlePetIndex : -1, info ? info->byMaxPets : 0);
    // With no pets no row can be selected, so the training panel is cleared here.
    if (count == 0)
        RefreshTrainPanel(nullptr);
}

bool CPetTrainFrame::OnRowSelected(const CEGUI::EventArgs&) {
    const int32_t id = SelectedRowId();
    // Skips selection events that leave no row selected, such as the list being reset during a
    // refill. The remembered pet then survives so FillList can select its row again.
    if (id == -1 && !(m_pList && m_pList->getFirstSelectedItem()))
        return true;
    // The remembered id drives the binding page, slot clicks, hover tips, binding requests and
    // FillList's reselection.
    m_nRememberedId = id;
    IPet* pet = FindPet(id);
    if (m_byMode == 0)
        RefreshTrainPanel(pet);
    else if (m_byMode == 1)
        RefreshBindPanel(pet);
    ShowPetModel(pet);
    return true;
}

// --- Training page ------------------------------------------------------------------------------

int64_t CPetTrainFrame::PointsValue() const {
    CEGUI::Window* points = W("Points");
    // A missing Points window reads as 0 points.
    return points ? TrainPointsFromText(FromUIString(points->getText())) : 0;
}

int64_t CPetTrainFrame::PoolExp() const {
    IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
    // A pool below zero has nothing to give; read as such it cannot make the points text rewrite
    // itself back and forth.
    return home ? std::max<int64_t>(0, home->GetTrainExp()) : 0;
}

void CPetTrainFrame::SetPoints(int64_t points) {
    if (CEGUI::Window* window = W("Points"))
        window->setText(ToUIString(std::to_wstring(points)));
}

void CPetTrainFrame::RefreshTrainPanel(IPet* pet) {
    // Pending experience is points × 100; for example, 7 points add 700. It is reset to 0 when no
    // pet is chosen, so the pool bar then shows the full pool.
    int64_t added = PointsValue() * kExpPerPoint;
    auto text = [&](const char* name, const std::wstring& value) {
        if (CEGUI::Window* window = W(name))
            window->setText(ToUIString(value.substr(0, 40)));
    };
    auto bar = [&](const char* name, float value) {
        if (auto* progress = dynamic_cast<CEGUI::ProgressBar*>(W(name)))
            progress->setProgress(value);
    };
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    const STRU_PET_SHOW_INFO* show = pet ? pet->GetShowInfo() : nullptr;
    if (pet) {
        text("PetName", pet->GetName() ? pet->GetName() : L"");
        const int64_t experience = show ? static_cast<int64_t>(show->qwPoints) : 0;
        const uint8_t level = static_cast<uint8_t>(pet->GetLevel());
        int64_t total = experience + added;
        const uint8_t reached = data ? data->GetPetLevelForExp(static_cast<uint8_t>(level + 1), total) : level;
        text("PetLV", std::to_wstring(level) + L"/" + std::to_wstring(reached));
        const int64_t progress = experience + added - total;
        const int32_t next = data ? data->GetPetLevelExp(static_cast<uint8_t>(reached + 1)) : 0;
        text("PotentialBarText1", std::to_wstring(progress) + L"/" + std::to_wstring(next));
        bar("PotentialBar1", next != 0 ? static_cast<float>(progress) / static_cast<float>(next) : 0.f);
        // The crystal price is a tenth of the added experience; for example, 7 points → 700
        // experience → 70 crystals.
        text("CrystalTxt0", std::to_wstring(static_cast<uint32_t>(added / 10)));
    } else {
        text("PetName", L"");
        text("PetLV", L"");
        text("PotentialBarText1", L"");
        bar("PotentialBar1", 0.f);
        added = 0;
    }
    IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
    const int64_t pool = home ? home->GetTrainExp() : 0;
    const int64_t capacity = home ? home->GetTrainExpMax() : 0;
    // The pool shows what would remain after training. For example, a pool of 1234 with 7 points
    // shows 534 against the capacity, and the bar is 0 when the capacity is 0.
    text("PotentialBarText2", std::to_wstring(pool - added) + L"/" + std::to_wstring(capacity));
    bar("PotentialBar2", capacity != 0 ? static_cast<float>(pool - added) / static_cast<float>(capacity) : 0.f);
    IHero* hero = Hero();
    text("CrystalTxt1", std::to_wstring(hero ? hero->GetCrystal() : 0));
}

bool CPetTrainFrame::OnPointsChanged(const CEGUI::EventArgs&) {
    CEGUI::Window* points = W("Points");
    if (!points)
        return true;
    // A negative count would ask the pool for experience it gives back: it reads as none.
    if (TrainPointsNegative(FromUIString(points->getText()))) {
        // Writing "0" re-enters this handler. That text is not negative and fits any pool, so the
        // second pass refreshes the panel.
        SetPoints(0);
        return true;
    }
    const int64_t pool = PoolExp();
    // If the points cost more than the pool holds, they are cut to what the pool covers. For
    // example, pool 1234 and text "20" give 2000 > 1234, so the text is rewritten to 12. The
    // re-entered handler then finds 1200 ≤ 1234 and refreshes.
    if (PointsValue() * kExpPerPoint > pool) {
        SetPoints(pool / kExpPerPoint);
        return true;
    }
    RefreshTrainPanel(FindPet(SelectedRowId()));
    return true;
}

bool CPetTrainFrame::OnIncPoints(const CEGUI::EventArgs&) {
    // Adds one point but never goes past the pool. For example, with 12 points and a pool of 1234,
    // min(1300, 1234) / 100 leaves 12.
    SetPoints(std::min(PointsValue() * kExpPerPoint + kExpPerPoint, PoolExp()) / kExpPerPoint);
    return true;
}

bool CPetTrainFrame::OnDecPoints(const CEGUI::EventArgs&) {
    // Removes one point, stopping at 0.
    SetPoints(std::max<int64_t>(PointsValue() * kExpPerPoint - kExpPerPoint, 0) / kExpPerPoint);
    return true;
}

bool CPetTrainFrame::OnMaxPoints(const CEGUI::EventArgs& args) {
    // Returns false for a click that was already handled or that did not come from the left
    // button, so the event is not marked as handled.
    if (!LeftClick(args))
        return false;
    SetPoints(PoolExp() / kExpPerPoint);
    return true;
}

bool CPetTrainFrame::OnResetPoints(const CEGUI::EventArgs& args) {
    if (!LeftClick(args))
        return false;
    if (CEGUI::Window* points = W("Points"))
        points->setText("");
    return true;
}

bool CPetTrainFrame::OnTrainClick(const CEGUI::EventArgs& args) {
    if (!LeftClick(args))
        return false;
    // Trains only the pet on a selected row, not the remembered one.
    IPet* pet = m_pList && m_pList->getFirstSelectedItem() ? FindPet(SelectedRowId()) : nullptr;
    const int64_t points = PointsValue();
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    // Sends the pet's index and the experience, not the point count; for example, 12 points send
    // 1200. Nothing is sent for 0 points.
    if (pet && sender && points > 0)
        sender->TrainPet(static_cast<uint8_t>(pet->GetIndex()), static_cast<uint32_t>(points * kExpPerPoint));
    return true;
}

// --- Binding page -------------------------------------------------------------------------------

bool CPetTrainFrame::IsBound(const STRU_PET_SHOW_INFO* info, uint16_t skillId) const {
    // Linear search through the pet's marked skill ids. A null info counts as not bound.
    return info && std::find(std::begin(info->wMarkedSkills), std::end(info->wMarkedSkills), skillId) !=
                       std::end(info->wMarkedSkills);
}

void CPetTrainFrame::RefreshBindPanel(IPet* pet) {
    const STRU_PET_SHOW_INFO* info = pet ? pet->GetShowInfo() : nullptr;
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    if (!info || !items || !items->GetItemData(static_cast<int32_t>(kPetCard)))
        return;
    // Cards needed for the next binding: 1 with no skill bound yet, 4 with one and 16 with two.
    // From three bindings on, the last value is kept, and the card shows the limit texts.
    static const uint8_t kNeeded[3] = {1, 4, 16};
    if (info->byMarkedSkillCount < 3)
        m_byCardsNeeded = kNeeded[info->byMarkedSkillCount];
    ShowCard(info->byMarkedSkillCount >= 3);
    ShowSlots(
        pet->GetSkillCount(), [pet](uint8_t s) { return pet->GetSkill(s); },
        [this, info](uint16_t id) { return IsBound(info, id); });
    // The bind and unbind buttons follow the selected slot only when it holds a skill. Otherwise
    // they keep their previous state.
    if (IPetSkill* sel = pet->GetSkill(m_bySelectedSlot))
        ApplyButtons(IsBound(info, sel->GetId()));
}

bool CPetTrainFrame::OnSlotClick(const CEGUI::EventArgs& args) {
    // SelectClickedSlot has already stored the new slot index before the pet is looked up. The
    // marker moves only if the remembered pet still exists.
    if (!SelectClickedSlot(args))
        return false;
    IPet* pet = FindPet(m_nRememberedId);
    if (!pet)
        return true;
    MoveSlotMarker(m_bySelectedSlot);
    IPetSkill* sel = pet->GetSkill(m_bySelectedSlot);
    if (!sel) {
        // An empty slot can be neither bound nor unbound.
        DisableButtons();
        return true;
    }
    if (const STRU_PET_SHOW_INFO* info = pet->GetShowInfo())
        ApplyButtons(IsBound(info, sel->GetId()));
    return true;
}

IPetSkill* CPetTrainFrame::HoveredSkill(uint8_t slot) {
    IPet* pet = FindPet(m_nRememberedId);
    return pet ? pet->GetSkill(slot) : nullptr;
}

// Checks run in order: no skill, already bound, too few cards, then three bindings already made.
// Only when all pass is the confirmation shown, with the card count filled in.
bool CPetTrainFrame::OnBindClick(const CEGUI::EventArgs& args) {
    if (!LeftClick(args))
        return false;
    IPet* pet = FindPet(m_nRememberedId);
    const STRU_PET_SHOW_INFO* info = pet ? pet->GetShowInfo() : nullptr;
    if (!info)
        return true;
    IPetSkill* sel = pet->GetSkill(m_bySelectedSlot);
    // CardsOwned returns -1 when the bag cannot be read. The card check below is then skipped
    // rather than failing.
    const int32_t owned = CardsOwned();
    if (!sel)
        Hint(2065);
    else if (IsBound(info, sel->GetId()))
        Hint(2060);
    else if (owned >= 0 && owned < m_byCardsNeeded)
        Hint(2061);
    else if (info->byMarkedSkillCount >= 3)
        Hint(2062);
    else
        Ask(30010, SkillName(sel), true, kBindTag);
    return true;
}

bool CPetTrainFrame::OnUnbindClick(const CEGUI::EventArgs& args) {
    if (!LeftClick(args))
        return false;
    IPet* pet = FindPet(m_nRememberedId);
    const STRU_PET_SHOW_INFO* info = pet ? pet->GetShowInfo() : nullptr;
    IHero* hero = Hero();
    // A non-null info means the pet was found, so pet is not null below.
    if (!info)
        return true;
    IPetSkill* sel = nullptr;
    // Unbinding is refused for the hero's battle pet before any other check, including an empty
    // slot.
    if (hero && hero->GetBattlePetId() == pet->GetId())
        Hint(2064);
    else if (!(sel = pet->GetSkill(m_bySelectedSlot)))
        Hint(2065);
    else if (IsBound(info, sel->GetId()))
        Ask(30011, SkillName(sel), false, kUnbindTag);
    else
        Hint(2063);
    return true;
}

// --- Picture ------------------------------------------------------------------------------------

void CPetTrainFrame::ShowPetModel(IPet* pet) {
    const STRU_PET_TYPE_INFO* type = pet ? pet->GetTypeInfo() : nullptr;
    // Without type or show info the previous picture stays as it was.
    if (!pet || !pet->GetShowInfo() || !type)
        return;
    // The picture has to be viewed before its texture is taken for the Icon window.
    m_picture.View(m_pGameCore);
    CEGUI::Window* icon = W("Icon");
    CEGUI::Texture* texture = m_picture.Texture(icon);
    const uint8_t kind = pet->GetKind();
    m_picture.ShowPet(*type, kind, pet->GetName(), texture, icon);
    auto badge = [&](const char* name, bool shown) {
        if (CEGUI::Window* window = W(name))
            window->setVisible(shown);
    };
    IHero* hero = Hero();
    // With no carried pets every badge is hidden, even though the model was drawn.
    if (!hero || hero->GetPetCount() == 0) {
        for (const char* name : {"IconDesc", "IconDesc1", "IconDesc2", "IconDesc3", "IconDesc4"})
            badge(name, false);
        return;
    }
    // A kind above 2 leaves the first three badges as they were.
    if (kind <= 2) {
        badge("IconDesc", kind == 0);
        badge("IconDesc1", kind == 1);
        badge("IconDesc2", kind == 2);
    }
    // Exactly one of the last two badges is shown, chosen by the pet's flag.
    badge("IconDesc3", pet->GetFlag());
    badge("IconDesc4", !pet->GetFlag());
}

// --- Messages -----------------------------------------------------------------------------------

void CPetTrainFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The window is built the first time it receives a message. If building fails, the message is
    // dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    // This message opens the window on the training page even while it is hidden. The messages
    // below are acted on only while the window is visible.
    if (id == 0x200A5E) {
        SetTrainMode(0);
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"PetTrainFrame", true, true);
        return;
    }
    if (!m_pWndMgr || !m_pWndMgr->IsFrameVisible(L"PetTrainFrame", false))
        return;
    switch (id) {
    case 0x200A63:
        if (static_cast<uint32_t>(wParam) == kNoText) {
            if (CEGUI::Window* points = W("Points"))
                points->setText("");
        } else {
            Hint(static_cast<uint32_t>(wParam));
        }
        return;
    case 0xAA3:
        Refresh();
        return;
    case 0x200FC4:
        // wParam is a pet id. The panel is refreshed only if that pet is on the selected row.
        if (m_pList && m_pList->getFirstSelectedItem() && SelectedRowId() == static_cast<int32_t>(wParam))
            RefreshTrainPanel(FindPet(SelectedRowId()));
        return;
    case 0x200FC9: {
        // The record is the game's: its second word names the pet.
        const auto* record = reinterpret_cast<const uint32_t*>(lParam);
        // Compared the same way as the previous case, but with the id read from the record's
        // second word.
        if (record && m_pList && m_pList->getFirstSelectedItem() &&
            SelectedRowId() == static_cast<int32_t>(record[1]))
            RefreshTrainPanel(FindPet(SelectedRowId()));
        return;
    }
    case 0x200FD0:
    case 0x200FD1:
        RefreshBindPanel(FindPet(m_nRememberedId));
        // After the binding page changes, the PetExtFrame window is kept on screen if it is open.
        if (m_pWndMgr->IsFrameVisible(L"PetExtFrame", false))
            if (CBaseDlg* ext = m_pWndMgr->GetDlg(L"PetExtFrame", false))
                ext->ClampToScreen();
        return;
    case MSG_MSGBOX_ANSWER:
        // wParam carries the question's tag and lParam the answer.
        AnswerBinding(wParam, lParam);
        return;
    default:
        return;
    }
}

void CPetTrainFrame::RequestBinding(bool bind) {
    // Uses the pet and slot that are current when the answer arrives.
    IPet* pet = FindPet(m_nRememberedId);
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (!pet || !sender)
        return;
    if (bind)
        sender->BindPetSkill(pet->GetId(), m_bySelectedSlot);
    else
        sender->UnbindPetSkill(pet->GetId(), m_bySelectedSlot);
}

}  // namespace KZ
