// The pet inspection window: one pet read-only, from the game logic by id or from a handed record.
#include "frames/pets/PetSeeFrame.h"

#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "data/Condition.h"
#include "frames/chat/TalkRuns.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/pets/PetInfoFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Record id passed to GetModelRecord in ShowModel; the record found is attached to the model view
// for pet kinds 0 to 2.
constexpr uint32_t kModelRecord = 21234;
// A message parameter equal to this value shows no hint. Only other values are passed to the hint
// manager as a hint id.
constexpr uint32_t kNoText = 0x80000000u;
// Child window names in the same order as m_pNumbers, which Refresh pairs with kPetAptitudeRows
// row by row. Index 7, LivingDodge, is also written directly from the savvy aptitude.
const wchar_t* const kNumberNames[8] = {L"HpBarText",    L"AttackBarText", L"DefenseBarText",
                                        L"MagicAttackBarText", L"MagicDefenseBarText", L"SpeedBarText",
                                        L"GrowthBarText", L"LivingDodge"};
// IconDesc, IconDesc1 and IconDesc2 mark the pet kinds 0 to 2; IconDesc3 and IconDesc4 show
// whether the type's byFlag is set or not.
const wchar_t* const kBadgeNames[5] = {L"IconDesc", L"IconDesc1", L"IconDesc2", L"IconDesc3", L"IconDesc4"};
// Tooltips for the first five FreeImg element icons. The sixth element gets a number but no
// tooltip.
const wchar_t* const kElementTips[5] = {L"金", L"木", L"水", L"火", L"土"};

// Every child lookup goes through this prefix, so names in the tables stay bare.
std::wstring Path(const std::wstring& name) { return L"PetSeeFrame/" + name; }

// Lets the hide and show passes run over arrays that may hold null entries for windows the layout
// lacks.
void Shown(CEGUI::Window* window, bool shown) {
    if (window)
        window->setVisible(shown);
}

// A 32-pixel cell of an icon sheet, eight a row; a negative index divides toward zero.
void IconCell(int32_t index, int32_t* l, int32_t* t, int32_t* r, int32_t* b) {
    *l = (index % 8) * 32;
    *t = (index / 8) * 32;
    *r = *l + 32;
    *b = *t + 32;
}

}  // namespace

// The base dialog's Create must succeed first, because every lookup below searches the window tree
// it loads.
bool CPetSeeFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    LookupChildWindow(m_pIcon, L"PetSeeFrame/Icon");
    for (int i = 0; i < 8; ++i)
        LookupChildWindow(m_pNumbers[i], Path(kNumberNames[i]).c_str());
    // Nine pictures, Img0 to Img8: Img0 is the pointer that Assess moves, and Img1 to Img8 belong
    // to the eight aptitude rows.
    for (int i = 0; i <= 8; ++i)
        LookupChildWindow(m_pPictures[i], Path(L"Img" + std::to_wstring(i)).c_str());
    for (int i = 0; i < 5; ++i)
        LookupChildWindow(m_pBadges[i], Path(kBadgeNames[i]).c_str());
    LookupProgressBar(m_pBar, L"PetSeeFrame/Experience");
    CEGUI::Window* desc = nullptr;
    // A PetDesc window that is not a rich edit leaves m_pDesc null, and Assess then writes no
    // description.
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(LookupChildWindow(desc, L"PetSeeFrame/PetDesc"));
    if (m_pDesc)
        m_pDesc->SetReadOnly(true);
    // The pointer's layout position is kept as the fixed base for Assess, so each assessment sets
    // an absolute offset instead of adding to the last one.
    if (m_pPictures[0])
        m_img0Position = m_pPictures[0]->getPosition();

    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event,
                    bool (CPetSeeFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // Each equipment slot's ID is its index. The hover handler compares that ID with an item's
    // byKind to find the item.
    for (int k = 0; k < kChatContentItems; ++k) {
        wchar_t name[48];
        // The index appears twice in the name, so slot 1 is MK1ItemSlot11.
        std::swprintf(name, 48, L"PetSeeFrame/MK1ItemSlot%d%d", k, k);
        if (LookupChildWindow(m_pEquip[k], name)) {
            m_pEquip[k]->setID(static_cast<CEGUI::uint>(k));
            bind(m_pEquip[k], CEGUI::Window::EventMouseMove, &CPetSeeFrame::OnItemHover);
            bind(m_pEquip[k], CEGUI::Window::EventMouseLeavesArea, &CPetSeeFrame::OnSlotLeave);
        }
    }
    for (int n = 0; n < kChatContentSkills; ++n) {
        wchar_t name[48];
        // Two-digit names, so n = 3 looks up Slot03. The ID set below lets OnSkillHover map the
        // slot back to record.skills[n].
        std::swprintf(name, 48, L"PetSeeFrame/Slot%.2d", n);
        if (LookupChildWindow(m_pSlots[n], name)) {
            m_pSlots[n]->setID(static_cast<CEGUI::uint>(n));
            bind(m_pSlots[n], CEGUI::Window::EventMouseMove, &CPetSeeFrame::OnSkillHover);
            bind(m_pSlots[n], CEGUI::Window::EventMouseLeavesArea, &CPetSeeFrame::OnSlotLeave);
        }
        // Lock images are numbered from 1, so slot n's lock is LockImg(n+1): Slot00 pairs with
        // LockImg1.
        std::swprintf(name, 48, L"PetSeeFrame/LockImg%d", n + 1);
        LookupChildWindow(m_pLocks[n], name);
    }
    CEGUI::Window* close = nullptr;
    bind(LookupChildWindow(close, L"PetSeeFrame/CloseButton"), CEGUI::Window::EventMouseClick,
         &CPetSeeFrame::OnCloseClick);
    CenterOnScreen();
    // Tooltips are set once at creation and are not refreshed later.
    SetLabelTips();
    return true;
}

void CPetSeeFrame::SetLabelTips() {
    // Without a game core or string table the labels keep no tooltip, and creation still succeeds.
    IStringTable* table = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    if (!table)
        return;
    const wchar_t* const labels[20] = {
        L"IDColon",      L"NameColon",         L"LvColon1",      L"LvColon2",          L"HPColon",
        L"AttackColon",  L"MagicAttackColon",  L"DefenseColon",  L"MagicDefenseColon", L"SpeedColon",
        L"HitRateColon", L"DodgeColon",        L"MPColon",       L"StrengthColon",     L"ConstitutionColon",
        L"AgilityColon", L"IntellectColon",    L"HealthColon",   L"RUTColon",          L"PopularityColon"};
    for (uint32_t i = 0; i < 20; ++i) {
        CEGUI::Window* label = nullptr;
        // Label i takes string 107700 + i; for example, HPColon at index 4 gets text 107704. A
        // missing label or a missing string skips only that label.
        const wchar_t* text = LookupChildWindow(label, Path(labels[i]).c_str()) ? table->GetText(107700 + i) : nullptr;
        if (text)
            label->setTooltipText(ToUIString(text));
    }
}

void CPetSeeFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Three of the ids only trigger a refresh; 0x200FBF carries a hint id in wParam.
    if (publisher)
        for (uint32_t id : {pet_msg::k200FBE, pet_msg::k200FBF, pet_msg::k200FC0, pet_msg::k200FC4})
            publisher->Subscribe(id, this);
}

void CPetSeeFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue) {
    // The window is created on its first message. If creation fails, that message is dropped and
    // creation is tried again on the next one.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (id == pet_msg::k200FBE || id == pet_msg::k200FC0 || id == pet_msg::k200FC4)
        Refresh();
    else if (id == pet_msg::k200FBF && static_cast<uint32_t>(wParam) != kNoText && m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
}

void CPetSeeFrame::Reset() {
    // Closing keeps the picture's texture and image; a reset lets them go with the view.
    m_picture.Drop(m_pGameCore);
    CBaseDlg::Reset();
}

bool CPetSeeFrame::OnClose(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Only the left button closes. Other buttons return false, and non-mouse events are not
    // filtered.
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    // Release, unlike the Drop in Reset, keeps the picture's texture and image for the next
    // showing.
    m_picture.Release(m_pGameCore);
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"PetSeeFrame");
    return true;
}

void CPetSeeFrame::SetPetId(int32_t petId) {
    // Only the source changes here. m_record keeps its old contents until GetPetData refills it
    // from the live pet.
    m_nPetId = petId;
    m_bFromRecord = false;
}

bool CPetSeeFrame::SetPetData(const STRU_CHAT_CONTENT& content) {
    // The record comes from other players: counts past its arrays refuse it whole.
    if (content.byItemCount > kChatContentItems || content.bySkillCount > kChatContentSkills)
        return false;
    m_bFromRecord = true;
    // All eight skill entries are cleared first, so entries past the new count hold no ids from an
    // earlier pet. Item entries past the count are not cleared and are never read past
    // byItemCount.
    for (STRU_CHAT_PET_SKILL& skill : m_record.skills)
        skill = STRU_CHAT_PET_SKILL{};
    if (&content != &m_record) {
        m_record.header = content.header;
        m_record.byItemCount = content.byItemCount;
        for (int i = 0; i < content.byItemCount; ++i)
            m_record.items[i] = content.items[i];
        m_record.bySkillCount = content.bySkillCount;
        for (int i = 0; i < content.bySkillCount; ++i)
            m_record.skills[i] = content.skills[i];
    }
    // The id is cleared so that a later switch back to the live pet path needs a fresh SetPetId.
    m_nPetId = -1;
    Refresh();
    return true;
}

const STRU_CHAT_CONTENT* CPetSeeFrame::GetPetData() {
    if (m_bFromRecord)
        return &m_record;
    // An id of -1 means no live pet was set, so there is nothing to show.
    if (m_nPetId == -1 || !m_pGameCore)
        return nullptr;
    IPet* pet = m_pGameCore->FindPet(m_nPetId);
    if (!pet)
        return nullptr;
    // Filled into a local first, so an out-of-bounds fill returns null without overwriting
    // m_record.
    STRU_CHAT_CONTENT filled;
    pet->FillContent(&filled);
    // What the game logic filled is held to the record's bounds like any other record.
    if (filled.byItemCount > kChatContentItems || filled.bySkillCount > kChatContentSkills)
        return nullptr;
    // Copied into the member so the returned pointer stays valid after this call.
    m_record = filled;
    return &m_record;
}

void CPetSeeFrame::Refresh() {
    // Refresh does nothing before Create; OnMessage creates the window first for this reason.
    if (!m_bCreated || !m_pGameCore)
        return;
    const STRU_CHAT_CONTENT* r = GetPetData();
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    const STRU_PET_SHOW_INFO* h = r ? &r->header : nullptr;
    const STRU_PET_TYPE_INFO* t = h && data ? data->GetPetType(h->wPetDataId) : nullptr;
    // With no record, or a pet type the game data does not know, every field keeps what it showed
    // before.
    if (!t)
        return;
    auto set = [&](const wchar_t* name, const std::wstring& text) {
        if (CEGUI::Window* window = GetChildWindow(ToUIString(Path(name))))
            window->setText(ToUIString(text));
    };
    auto num = [](uint64_t v) { return std::to_wstring(v); };

    // The grade score takes the header and the skill count; PetGrade maps the score to the Lv2
    // text and its colours.
    const uint32_t score = PetGradeScore(*h, r->bySkillCount);
    set(L"Name", h->szName);
    set(L"Lv", num(h->byLevel));
    const STRU_PET_GRADE& grade = PetGrade(score);
    if (CEGUI::Window* lv2 = GetChildWindow("PetSeeFrame/Lv2")) {
        lv2->setText(ToUIString(grade.text));
        lv2->setProperty("TextColours", grade.colours);
    }
    const uint16_t* f = h->wAttributes;
    set(L"LivingDodge", num(h->wAptitudes[kAptSavvy]));
    const struct {
        const wchar_t* name;
        int field;
    } figures[] = {{L"HP", kPetMaxHp},          {L"MP", kPetMaxMp},           {L"Attack", kPetAttack},
                   {L"Defense", kPetDefense},   {L"MagicAttack", kPetMagicAttack}, {L"MagicDefense", kPetMagicDefense},
                   {L"Speed", kPetSpeed},       {L"HitRate", kPetHitRate},    {L"Dodge", kPetDodge},
                   {L"Strength", kPetStrength}, {L"Agility", kPetAgility},    {L"Constitution", kPetConstitution},
                   {L"Intellect", kPetIntellect}, {L"Health", kPetTenacity}};
    // Each figure indexes wAttributes by its field constant and writes the value into the window
    // of the same name.
    for (const auto& figure : figures)
        set(figure.name, num(f[figure.field]));
    set(L"PointCount", num(static_cast<uint32_t>(h->qwPoints)));
    set(L"Popularity", num(h->byPopularity) + L"/" + num(h->byPopularityMax));

    // Row i writes its number into m_pNumbers[i] and its picture into m_pPictures[i + 1]. The
    // result goes to m_state.percent at the row's own index, which Assess later reads through
    // m_state.
    for (int row = 0; row < 8; ++row) {
        const STRU_PET_APTITUDE_ROW& a = kPetAptitudeRows[row];
        m_state.percent[a.index] =
            RatePetAptitude(h->wAptitudes[a.aptitude], t->wAptitudeTable[a.base], t->wAptitudeTable[a.upper],
                            m_pNumbers[row], m_pPictures[row + 1], a.growth, m_state, a.index,
                            EAptitudeColourStyle::kNormalTextColour);
    }
    const uint16_t maximum = t->wAptitudeTable[kPetBarMaximum];
    // A zero maximum leaves the bar untouched instead of dividing by it. Experience 300 over a
    // maximum of 1200 sets progress 0.25.
    if (maximum != 0 && m_pBar)
        m_pBar->setProgress(static_cast<float>(h->wExperience) / maximum);
    set(L"ExperienceDesc", num(h->wExperience));

    ShowEquipment(*r);
    // Every lock is hidden first, so ShowSkills only has to reveal the locks of marked skills.
    for (CEGUI::Window* lock : m_pLocks)
        Shown(lock, false);
    // Without a game data manager, the model, type level, race, elements and assessment are not
    // updated.
    if (!ShowSkills(*r))
        return;
    ShowModel(*h, *t);
    set(L"Lv1", num(t->byShownLevel));
    // Only races 1 to 5 get a name; any other value leaves the previous text.
    if (t->byRace >= 1 && t->byRace <= 5)
        set(L"LivingPointCount", GetRaceName(static_cast<int8_t>(t->byRace)));
    for (int k = 1; k <= 6; ++k) {
        // Negative values (the game logic does not send them) show with their sign.
        set((L"FreeImg" + std::to_wstring(k) + L"Text").c_str(), std::to_wstring(h->nElements[k - 1] / 10));
        if (k <= 5)
            if (CEGUI::Window* element = GetChildWindow(ToUIString(Path(L"FreeImg" + std::to_wstring(k)))))
                element->setTooltipText(ToUIString(kElementTips[k - 1]));
    }
    // Runs last, after the aptitude pass above has filled m_state.
    Assess(t->byRace);
}

void CPetSeeFrame::ShowEquipment(const STRU_CHAT_CONTENT& record) {
    // All three slots are emptied first, so a slot with no item in this record shows no icon from
    // the last pet.
    for (CEGUI::Window* slot : m_pEquip)
        if (slot)
            SetStaticImage(L"", slot);
    IItemDataMgr* items = m_pGameCore->GetItemDataMgr();
    for (int i = 0; i < record.byItemCount && i < kChatContentItems; ++i) {
        const STRU_ITEM_EXT_INFO& item = record.items[i];
        IItemData* data = items ? items->GetItemData(static_cast<int32_t>(item.dwValue2)) : nullptr;
        const STRU_ITEM_ICON_INFO* icon = data ? data->GetIconInfo() : nullptr;
        // The item's byKind picks the slot, not its position in the list. A kind of 3 or more, or
        // an unknown item, is skipped.
        if (!icon || item.byKind >= kChatContentItems || !m_pEquip[item.byKind])
            continue;
        wchar_t file[260];
        // The sheet number is zero-padded: byFile 7 gives pic/item/07.JNA.
        std::swprintf(file, 260, L"%ls%02d.JNA", L"pic/item/", static_cast<int>(icon->byFile));
        int32_t l = 0, t = 0, r = 0, b = 0;
        // Cell index 10 lies in row 1, column 2, giving the rectangle 64,32 to 96,64.
        IconCell(icon->wIndex, &l, &t, &r, &b);
        try {
            SetImageFromFile(file, l, t, r, b, m_pEquip[item.byKind], true);
        } catch (const CEGUI::Exception&) {
            // An icon file the game data lacks leaves the slot empty.
        }
    }
}

bool CPetSeeFrame::ShowSkills(const STRU_CHAT_CONTENT& record) {
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    // Returns false only when the data manager is missing. Unknown skills still count as success.
    if (!data)
        return false;
    for (int n = 0; n < kChatContentSkills; ++n) {
        CEGUI::Window* slot = m_pSlots[n];
        if (!slot)
            continue;
        const IPetSkill* skill = n < record.bySkillCount ? data->FindPetSkill(record.skills[n].wSkillId) : nullptr;
        if (!skill) {
            // Past the count, and a skill the table does not know, show an empty slot.
            SetStaticImage(L"", slot);
            continue;
        }
        int32_t l = 0, t = 0, r = 0, b = 0;
        skill->GetIconRect(&l, &t, &r, &b);
        SetImageFromFile(skill->GetIconFile() ? skill->GetIconFile() : L"", l, t, r, b, slot, true);
        // A skill whose id appears in the header's wMarkedSkills list shows the lock over its
        // slot.
        for (uint16_t bound : record.header.wMarkedSkills)
            if (bound == record.skills[n].wSkillId)
                Shown(m_pLocks[n], true);
    }
    return true;
}

void CPetSeeFrame::ShowModel(const STRU_PET_SHOW_INFO& head, const STRU_PET_TYPE_INFO& type) {
    // The picture supplies the model view and the texture it renders into; the texture is tied to
    // the icon window.
    IModelView* view = m_picture.View(m_pGameCore);
    CEGUI::Texture* texture = m_picture.Texture(m_pIcon);
    if (view) {
        view->SetModel(type.dwModelId);
        if (m_pIcon)
            view->SetPosition(static_cast<int32_t>(m_pIcon->getWidth().d_offset * 0.5f),
                              static_cast<int32_t>(m_pIcon->getHeight().d_offset - 16));
    }
    Shown(m_pBadges[3], type.byFlag != 0);
    Shown(m_pBadges[4], type.byFlag == 0);
    uint32_t colour = 0xFFFFFFFF;
    uint32_t part = 0;
    const uint8_t kind = head.byKind;
    // Badges 0 to 2 and the type's colour word apply only to kinds 0 to 2. Any other kind keeps
    // the badges as they were and uses plain white with part 0.
    if (kind <= 2) {
        for (int k = 0; k < 3; ++k)
            Shown(m_pBadges[k], k == kind);
        // The low 24 bits give the colour with full alpha, and the top byte gives the part value:
        // 0x12AABBCC gives colour 0xFFAABBCC and part 0x12.
        colour = type.dwColourWords[kind] | 0xFF000000u;
        part = type.dwColourWords[kind] >> 24;
    }
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    // A known appearance overrides the type colour and part. An unknown id, or kNoPetColour, keeps
    // the type's values.
    if (head.dwAppearanceId != kNoPetColour)
        if (const STRU_PET_COLOUR* c = data ? data->GetPetColour(head.dwAppearanceId) : nullptr) {
            colour = 0xFF000000u | (c->dwRgb & 0xFFFFFFu);
            part = c->byPartValue;
        }
    if (view) {
        if (const STRU_MODEL_RECORD* record = data ? data->GetModelRecord(kModelRecord) : nullptr) {
            // Kind 2 attaches the record with its byValue28; kinds 0 and 1 attach it plainly;
            // other kinds attach nothing.
            if (kind == 2)
                view->AttachRecordEx(record, record->byValue28, 0, 0);
            else if (kind <= 1)
                view->AttachRecord(record);
        }
        view->SetPartParams(0, 0, static_cast<int32_t>(part));
        view->SetPartColours(0xFFFFFFFF, 0xFFFFFFFF, colour);
        view->SetRenderTarget(reinterpret_cast<uintptr_t>(texture));
        view->SetRenderEnabled(1);
        view->SetVisible(true);
    }
    // The name is painted in the same colour that tints the model.
    m_picture.Paint(head.szName, colour);
}

void CPetSeeFrame::Assess(uint8_t race) {
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    // When no assessment can be built, the description is emptied and every picture is hidden,
    // including the pointer and the aptitude row pictures.
    if (!BuildPetAssessment(data, race, m_state, m_desc, nullptr)) {
        if (m_pDesc)
            m_pDesc->ResetContent();
        for (CEGUI::Window* picture : m_pPictures)
            Shown(picture, false);
        return;
    }
    for (CEGUI::Window* picture : m_pPictures)
        Shown(picture, true);
    // The pointer marks the race's row: raised by race.
    if (CEGUI::Window* pointer = m_pPictures[0]) {
        // Races other than 1 to 4 leave the pointer at its layout position.
        float raise = 0;
        if (race == 1)
            raise = 105;
        else if (race == 2)
            raise = 24;
        else if (race == 3 || race == 4)
            raise = 64;
        CEGUI::UVector2 at = m_img0Position;
        // Only the pixel offset of y changes. The scale part and x stay as captured in Create.
        at.d_y.d_offset += raise;
        pointer->setPosition(at);
    }
    if (m_pDesc) {
        // The old content is cleared first, so the stream replaces the description instead of
        // appending to it.
        m_pDesc->ResetContent();
        m_pDesc->StreamIn(m_desc.GetText(), ToRichItems(m_desc.GetItems()), -1);
    }
}

bool CPetSeeFrame::OnSkillHover(const CEGUI::EventArgs& args) {
    const STRU_CHAT_CONTENT* r = GetPetData();
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    CEGUI::Window* slot = EventWindow(args);
    if (!r || !data || !slot || !m_pWndMgr)
        return false;
    // The ID set in Create is the slot index. It is checked against the skill count so that an
    // empty slot finds no skill.
    const uint32_t n = slot->getID();
    const IPetSkill* skill = n < kChatContentSkills && n < r->bySkillCount ? data->FindPetSkill(r->skills[n].wSkillId)
                                                                           : nullptr;
    if (!skill) {
        // Hovering an empty or unknown skill slot hides the tooltip instead of leaving the
        // previous one up.
        m_pWndMgr->ShowFrame(L"TooltipsFrame", false, true);
        return true;
    }
    auto* tips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Non-mouse events place the tooltip at 0,0. The frame is shown even when no description was
    // built.
    if (tips && skill->GetSkillData())
        tips->BuildSkillDesc(skill->GetSkillData(), mouse ? mouse->position.d_x : 0.f, mouse ? mouse->position.d_y : 0.f,
                             -1, nullptr);
    m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    return true;
}

bool CPetSeeFrame::OnItemHover(const CEGUI::EventArgs& args) {
    const STRU_CHAT_CONTENT* r = GetPetData();
    CEGUI::Window* slot = EventWindow(args);
    if (!r || !slot || !m_pWndMgr)
        return false;
    for (int i = 0; i < r->byItemCount && i < kChatContentItems; ++i) {
        const STRU_ITEM_EXT_INFO& item = r->items[i];
        // Items are matched by the slot they occupy, the same rule ShowEquipment uses to place
        // icons.
        if (item.byKind != slot->getID())
            continue;
        IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
        // An item whose dwValue2 is 0xFFFFFFFF is not looked up. Its slot returns false, leaving
        // any current tooltip as it was.
        IItemData* data = item.dwValue2 != 0xFFFFFFFFu && items ? items->GetItemData(static_cast<int32_t>(item.dwValue2))
                                                                : nullptr;
        if (!data)
            return false;
        auto* tips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
        const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
        if (tips)
            tips->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), &item, mouse ? mouse->position.d_x : 0.f,
                                  mouse ? mouse->position.d_y : 0.f, 0, false, true);
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        return true;
    }
    // No item in this slot: returns false and neither shows nor hides the tooltip.
    return false;
}

bool CPetSeeFrame::OnSlotLeave(const CEGUI::EventArgs&) {
    // Both slot kinds share this handler, so leaving any slot hides the shared tooltip.
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

}  // namespace KZ
