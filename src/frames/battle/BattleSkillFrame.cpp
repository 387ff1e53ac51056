/*
 * Lists the battle skills the player can pick, in modes chosen by m_byStep. Step 0 shows the
 * hero's or the pet's list, split by m_dwHeroMode; steps 1 and 2 show a general's template skills,
 * and step 3 a form's. Refresh clears every slot and calls the mode's fill function, which draws
 * icons and stores a 64-bit code per slot in m_slotIds, plus m_formCodes and m_byFormKind6Slot in
 * step 3. Resolve maps a clicked or hovered slot back to a skill through those same codes, so each
 * fill function must agree with its branch in Resolve. Scrolling redraws through Refresh.
 */
#include "frames/battle/BattleSkillFrame.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "Mgr/MsgIds.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/BattleFrames.h"
#include "frames/common/TooltipsFrame.h"
#include "quenby/GameCore.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

// The slot and the code that Resolve treats as the special skill.
constexpr int kSpecialSlot = 19;

// Puts a group in the high word and an index in the low word: MakeId(3, 5) gives
// 0x0000000300000005. Only the low 32 bits reach the window ID.
uint64_t MakeId(uint32_t high, uint32_t low) { return static_cast<uint64_t>(high) << 32 | low; }

// A pet's learnt skill seen as the other lists' skills are (icon, kind, enabled, tip record).
class CPetSkillEntry final : public ISkillEntry {
public:
    // Set by PetSkill before each use; every method dereferences it.
    IPetSkill* skill = nullptr;
    uint16_t GetId() const override { return skill->GetId(); }
    // Name and description are empty, the level is fixed at 1, costs are zero and every level is
    // usable. Only the id, icon, kind, enabled flag and tip record come from the pet skill.
    const wchar_t* GetName() const override { return L""; }
    const wchar_t* GetDesc() const override { return L""; }
    const wchar_t* GetIconFile() const override { return skill->GetIconFile(); }
    int32_t* GetIconRect(int32_t* rect) const override {
        skill->GetIconRect(&rect[0], &rect[1], &rect[2], &rect[3]);
        return rect;
    }
    uint8_t GetKind() const override { return skill->GetKind(); }
    int32_t GetLevel() const override { return 1; }
    int32_t GetProficiency() const override { return 0; }
    int32_t GetProficiencyNeeded() const override { return 0; }
    ISkillData* GetTipRecord() override { return skill->GetSkillData(); }
    uint32_t GetMoneyCost() const override { return 0; }
    uint32_t GetExpCost() const override { return 0; }
    bool IsEnabled() const override { return skill->IsEnabled(); }
    bool IsLevelUsable() const override { return true; }
};

// The view is used at once by the caller and not kept.
ISkillEntry* PetSkill(IPet* pet, uint8_t index) {
    // One shared view, so each call repoints it and an earlier returned pointer then describes the
    // new skill. Returns null when there is no pet or no skill at the index.
    static CPetSkillEntry view;
    view.skill = pet ? pet->GetSkill(index) : nullptr;
    return view.skill ? &view : nullptr;
}

// Free-move codes 12-17 map to kinds 0-5 and code 18 to kind 9; for example, code 14 gives kind 2.
uint8_t FreeKind(int slot) { return slot == 18 ? 9 : static_cast<uint8_t>(slot - 12); }
}  // namespace

bool CBattleSkillFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pBagBG = GetChildWindow("BattleSkillFrame/PetBagBG");
    // Keeps the layout's sizes so the hero and form lists can restore them after the pet and
    // general lists resize the panel.
    if (m_pRootWnd)
        m_frameSize = m_pRootWnd->getSize();
    if (m_pBagBG)
        m_bagSize = m_pBagBG->getSize();
    m_pScroll = dynamic_cast<CEGUI::Scrollbar*>(GetChildWindow("BattleSkillFrame/LFScrollbar"));
    if (m_pScroll) {
        // Positions run from 0 to 1.
        m_pScroll->setDocumentSize(1.0f);
        m_pScroll->setPageSize(0.0f);
        // With step 0.5 the position can be 0, 0.5 or 1.
        m_pScroll->setStepSize(0.5f);
        m_pScroll->setScrollPosition(0.0f);
    }
    for (int i = 0; i < kSlots; ++i) {
        // Slots below kListSlots form the scrolled list. The rest are the fixed free-move slots,
        // which include the special slot.
        std::string name = i < kListSlots ? "BattleSkillFrame/Slot" + std::to_string(i)
                                          : "BattleSkillFrame/FreedomSlot" + std::to_string(i - kListSlots);
        m_pSlots[i] = GetChildWindow(name);
        // Each slot's default code is its own index.
        m_slotIds[i] = static_cast<uint64_t>(i);
        if (!m_pSlots[i])
            continue;
        m_pSlots[i]->setID(static_cast<CEGUI::uint>(i));
        AddConnection(m_pSlots[i]->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                  CEGUI::Event::Subscriber(&CBattleSkillFrame::OnSlotClick, this)));
        AddConnection(m_pSlots[i]->subscribeEvent(CEGUI::Window::EventMouseMove,
                                                  CEGUI::Event::Subscriber(&CBattleSkillFrame::OnSlotHover, this)));
    }
    if (m_pRootWnd)
        AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                                 CEGUI::Event::Subscriber(&CBattleSkillFrame::OnMouseLeaves, this)));
    if (CEGUI::Window* close = GetChildWindow("BattleSkillFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CBattleSkillFrame::OnClose, this)));
    if (m_pScroll)
        AddConnection(m_pScroll->subscribeEvent(CEGUI::Scrollbar::EventScrollPositionChanged,
                                                CEGUI::Event::Subscriber(&CBattleSkillFrame::OnScroll, this)));
    return true;
}

bool CBattleSkillFrame::OnShown(const CEGUI::EventArgs&) { return true; }

// Hiding closes any tips bubble and drops the current guide step.
bool CBattleSkillFrame::OnHidden(const CEGUI::EventArgs&) {
    if (IsOpen(L"TipsBlebFrame"))
        battle_ui::Close(L"TipsBlebFrame");
    DropGuideStep();
    return true;
}

void CBattleSkillFrame::ResetContent() {
    if (m_pScroll)
        m_pScroll->setScrollPosition(0.0f);
}

int32_t CBattleSkillFrame::FirstVisible(int32_t length) const {
    const float position = m_pScroll ? m_pScroll->getScrollPosition() : 0.0f;
    // The start index is half the length times the position: 30 entries start at 7 at position 0.5
    // and at 15 at position 1.
    return static_cast<int32_t>(position * static_cast<float>(length) * 0.5f);
}

void CBattleSkillFrame::SetSlotId(int slot, uint64_t id) {
    // m_slotIds keeps the full code for Resolve; the window gets only the low word.
    m_slotIds[slot] = id;
    if (m_pSlots[slot])
        m_pSlots[slot]->setID(static_cast<CEGUI::uint>(id & 0xFFFFFFFFu));
}

void CBattleSkillFrame::Draw(int slot, ISkillEntry* skill) {
    CEGUI::Window* window = m_pSlots[slot];
    if (!window || !skill)
        return;
    window->setText("");
    int32_t rect[4] = {0, 0, 0, 0};
    skill->GetIconRect(rect);
    // A skill with no icon file leaves the slot blank but still counts in m_byEntries.
    if (skill->GetIconFile() && skill->GetIconFile()[0])
        SetImageFromFile(skill->GetIconFile(), rect[0], rect[1], rect[2], rect[3], window, true, 1.0f, 1.0f);
    ++m_byEntries;
}

void CBattleSkillFrame::ShowTitles(bool first, bool others) {
    if (CEGUI::Window* t = GetChildWindow("BattleSkillFrame/Title1"))
        t->setVisible(first);
    for (const char* name : {"BattleSkillFrame/Title2", "BattleSkillFrame/Title3"})
        if (CEGUI::Window* t = GetChildWindow(name))
            t->setVisible(others);
}

void CBattleSkillFrame::KeepLayoutSize() {
    if (m_pRootWnd)
        m_pRootWnd->setSize(m_frameSize);
    if (m_pBagBG)
        m_pBagBG->setSize(m_bagSize);
}

// Keeps the layout's pixel width and sets absolute heights.
void CBattleSkillFrame::SetPanelHeight(float rootHeight, float bagHeight) {
    const float width = m_frameSize.d_width.d_offset;
    if (m_pRootWnd)
        m_pRootWnd->setSize(CEGUI::USize(CEGUI::UDim(0, width), CEGUI::UDim(0, rootHeight)));
    if (m_pBagBG)
        m_pBagBG->setSize(CEGUI::USize(CEGUI::UDim(0, width), CEGUI::UDim(0, bagHeight)));
}

void CBattleSkillFrame::Refresh() {
    m_byEntries = 0;
    // Each slot's code returns to its index, and its icon and text are cleared before the mode
    // redraws.
    for (int i = 0; i < kSlots; ++i) {
        SetSlotId(i, static_cast<uint64_t>(i));
        if (m_pSlots[i]) {
            m_pSlots[i]->setText("");
            SetStaticImage(L"", m_pSlots[i]);
        }
    }
    switch (m_byStep) {
    case 0:
        if (m_dwHeroMode)
            FillHeroList();
        else
            FillPetList();
        break;
    case 1:
    case 2: FillGeneralList(); break;
    case 3: FillFormList(); break;
    default: break;
    }
}

int CBattleSkillFrame::FillFreeSkills() {
    ISkillMgr* skills = Skills();
    int n = 0;
    bool sixTaken = false;
    for (int j = 0; j < kFreeSlots && skills; ++j) {
        // Free move j is kind j, except that j 6 is kind 9.
        const uint8_t kind = j == 6 ? 9 : static_cast<uint8_t>(j);
        ISkillEntry* skill = skills->GetFreeMove(kind);
        if (!skill || skill->GetKind() != 1)
            continue;
        // Kind-1 free moves other than kind 9 are packed from the first free slot on; kind 9
        // always sits at free position 6. The code stays 12+j, so FreeKind recovers the kind: with
        // only kinds 0 and 2, kind 2 lands at position 1 with code 14, and FreeKind(14) is 2.
        const int position = kind == 9 ? 6 : n;
        if (kind == 9)
            sixTaken = true;
        const int slot = kListSlots + position;
        if (position < kFreeSlots && m_pSlots[slot] && skill->IsEnabled()) {
            SetSlotId(slot, static_cast<uint64_t>(12 + j));
            Draw(slot, skill);
        }
        // n counts the kind-1 free moves other than kind 9, drawn or not.
        if (kind != 9)
            ++n;
    }
    // Unused free positions get code 12+p, except position 6 when kind 9 filled it.
    for (int p = n; p < kFreeSlots; ++p)
        if (!(p == 6 && sixTaken))
            SetSlotId(kListSlots + p, static_cast<uint64_t>(12 + p));
    return n;
}

void CBattleSkillFrame::FillSpecial() {
    ISkillMgr* skills = Skills();
    const int32_t index = skills ? skills->GetSpecialIndex(1) : -1;
    // A special index of -1 means there is none.
    if (index != -1)
        if (ISkillEntry* special = skills->GetSpecialSkill(index))
            Draw(kSpecialSlot, special);
}

void CBattleSkillFrame::FillHeroList() {
    ShowTitles(true, true);
    KeepLayoutSize();
    IHero* hero = Hero();
    ISkillMgr* skills = Skills();
    if (!hero || !skills)
        return;
    // PrepareGeneralSkills runs first when the hero has extra units or is in general form.
    if (hero->HasExtraUnits() || InGeneralForm(hero))
        skills->PrepareGeneralSkills();
    int32_t count = 0;
    const uint32_t* codes = skills->GetSkillCodes(1, &count);
    const int32_t first = FirstVisible(count);
    for (int k = 0; codes && first + k < count && k < kListSlots; ++k) {
        const uint32_t code = codes[first + k];
        // Bits 16-23 of the code select the group and its low byte the skill: 0x00030007 gives
        // group 3, skill 7. A disabled skill leaves its slot blank.
        ISkillEntry* skill = skills->GetBattleSkill(static_cast<uint8_t>(code >> 16), code & 0xFF);
        if (skill && skill->IsEnabled())
            Draw(k, skill);
    }
    FillFreeSkills();
    FillSpecial();
}

void CBattleSkillFrame::FillPetList() {
    ShowTitles(false, true);
    // The pet list uses a fixed panel height, which KeepLayoutSize undoes in the hero and form
    // lists.
    SetPanelHeight(248.0f, 208.0f);
    IBattleMgr* battle = Battle();
    IHero* hero = Hero();
    IPet* pet = battle && hero ? hero->FindPetById(battle->GetPetId()) : nullptr;
    if (!pet)
        return;
    const int32_t count = pet->GetSkillCount();
    const int32_t first = FirstVisible(count);
    int n = 0;
    int32_t i = 0;
    for (; i + first < count && i < kListSlots; ++i) {
        ISkillEntry* skill = PetSkill(pet, static_cast<uint8_t>(i));
        // Only kind-1 skills take a slot, packed from slot 0. A disabled one keeps its slot blank
        // but still uses it up.
        if (!skill || skill->GetKind() != 1 || n >= kListSlots)
            continue;
        if (skill->IsEnabled()) {
            // The slot code is the pet skill's index, which Resolve passes on to PetSkill.
            SetSlotId(n, static_cast<uint64_t>(i));
            Draw(n, skill);
        }
        ++n;
    }
    // Slots after the packed entries take the indices that follow.
    for (int slot = n; slot < kListSlots; ++slot)
        SetSlotId(slot, static_cast<uint64_t>(i + (slot - n)));
}

const STRU_SKILL_SHOW_INFO* CBattleSkillFrame::GeneralRecord() const {
    IHero* hero = Hero();
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (!hero || !data)
        return nullptr;
    // Step 3 reads the hero's form template; steps 1 and 2 read the first or the second general's
    // template.
    if (m_byStep == 3)
        return data->GetUnitTemplate(hero->GetFormTemplateId());
    return data->GetUnitTemplate(hero->GetGeneralId(static_cast<uint8_t>(m_byStep - 1)));
}

namespace {
// A general's skill is listed when it exists and its level's record does not bar it.
bool Listed(ISkillEntry* skill) { return skill && skill->IsLevelUsable(); }
}  // namespace

void CBattleSkillFrame::FillGeneralList() {
    ShowTitles(true, false);
    SetPanelHeight(338.0f, 298.0f);
    // List slots start as kNoId, so a slot left empty resolves to nothing.
    for (int i = 0; i < kListSlots; ++i)
        SetSlotId(i, kNoId);
    IHero* hero = Hero();
    ISkillMgr* skills = Skills();
    const STRU_SKILL_SHOW_INFO* record = GeneralRecord();
    if (!record || !skills)
        return;
    skills->SelectSkillSet(static_cast<uint16_t>(record->skillSet & 0xFFFF));
    int32_t level = hero->GetLevel();
    // The level used is the higher of the hero's and the arena opponent's; an opponent level of
    // 255 is ignored.
    if (const STRU_ARENA_OPPONENT* opponent = hero->GetArenaOpponent())
        if (opponent->level != 255 && opponent->level > level)
            level = opponent->level;
    // Past the twelfth qualifying skill there is no slot: the list keeps the first twelve.
    int k = 0;
    for (const auto& pair : record->skillGroups) {
        const uint8_t g = skills->FindTemplateGroup(record->profession, pair.key);
        if (g == 255)
            continue;
        const uint8_t size = skills->GetTemplateGroupSize(record->profession, g);
        for (uint8_t j = 0; j < size && k < kListSlots; ++j) {
            // Each group is read at its percentage of that level: 80 percent of 45 gives 36.
            ISkillEntry* s = skills->GetTemplateSkillAt(record->profession, g, j, pair.levelPercent * level / 100);
            if (!Listed(s))
                continue;
            // A kind-1 skill takes slot k with code MakeId(g, j) and advances k. Other kinds mark
            // slot k as kNoId without advancing, so the next kind-1 skill overwrites that slot.
            if (s->GetKind() == 1) {
                SetSlotId(k, MakeId(g, j));
                Draw(k, s);
                ++k;
            } else {
                SetSlotId(k, kNoId);
            }
        }
    }
    // The kind-6 free move goes to the first free slot with code 12 and high word 0, the pair that
    // Resolve maps to kind 6 in steps 1 and 2.
    if (ISkillEntry* free6 = skills->GetFreeMove(6)) {
        Draw(kListSlots, free6);
        SetSlotId(kListSlots, 12);
    }
}

void CBattleSkillFrame::FillFormList() {
    ShowTitles(true, true);
    KeepLayoutSize();
    // -1 marks a list slot that has no form skill.
    std::fill(std::begin(m_formCodes), std::end(m_formCodes), -1);
    ISkillMgr* skills = Skills();
    const STRU_SKILL_SHOW_INFO* record = GeneralRecord();
    if (!record || !skills)
        return;
    skills->SelectSkillSet(static_cast<uint16_t>(record->skillSet & 0xFFFF));
    std::vector<int32_t> levels;
    // Holds the levels of up to six own skills, highest first; group p is read at the p-th highest
    // level.
    for (int32_t i = 0; i < 6; ++i)
        if (ISkillEntry* own = skills->GetOwnSkill(i))
            levels.push_back(own->GetLevel());
    std::sort(levels.begin(), levels.end(), std::greater<int32_t>());
    int k = 0;
    for (size_t p = 0; p < 6; ++p) {
        const uint8_t g = skills->FindTemplateGroup(record->profession, record->formGroups[p]);
        // A group without an own skill to take its level from lists nothing.
        if (g == 255 || p >= levels.size())
            continue;
        const uint8_t size = skills->GetTemplateGroupSize(record->profession, g);
        for (uint8_t j = 0; j < size && k < kListSlots; ++j) {
            ISkillEntry* s = skills->GetTemplateSkillAt(record->profession, g, j, levels[p]);
            if (!Listed(s))
                continue;
            if (s->GetKind() == 1) {
                // The group goes in the high half and the index in the low: group 2, index 4 gives
                // 0x20004.
                m_formCodes[k] = static_cast<int32_t>(g) << 16 | j;
                Draw(k, s);
                ++k;
            } else {
                m_formCodes[k] = -1;
            }
        }
    }
    int n = FillFreeSkills();
    // The kind-6 move is appended after the packed free moves. Its code is remembered so that
    // Resolve maps it to kind 6 rather than through FreeKind.
    if (ISkillEntry* free6 = skills->GetFreeMove(6); free6 && n < kFreeSlots) {
        Draw(kListSlots + n, free6);
        SetSlotId(kListSlots + n, static_cast<uint64_t>(12 + n));
        m_byFormKind6Slot = static_cast<uint8_t>(12 + n);
        ++n;
    }
    FillSpecial();
}

int CBattleSkillFrame::SlotOf(const CEGUI::EventArgs& args) const {
    const auto* win = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    // Matches the event's window against the slots and returns -1 when it is none of them.
    for (int i = 0; win && i < kSlots; ++i)
        if (m_pSlots[i] == win->window)
            return i;
    return -1;
}

ISkillEntry* CBattleSkillFrame::Resolve(int slot, bool send, bool* ok) {
    *ok = false;
    // Returns the slot's skill and sets ok once it is resolved. Request messages go out only when
    // send is true, which only OnSlotClick passes.
    IHero* hero = Hero();
    ISkillMgr* skills = Skills();
    if (slot < 0 || !hero || !skills || m_byStep > 3)
        return nullptr;
    // Splits the slot code back into the high word h and the low word k.
    const uint64_t id = m_slotIds[slot];
    const uint32_t k = static_cast<uint32_t>(id & 0xFFFFFFFFu);
    const uint32_t h = static_cast<uint32_t>(id >> 32);
    auto publish = [&](uint32_t msg, uint32_t a, uint32_t b) {
        if (send && m_pPublisher)
            m_pPublisher->Send(msg, a, b, 0, 0);
    };
    auto special = [&]() -> ISkillEntry* {
        const int32_t index = skills->GetSpecialIndex(0);
        ISkillEntry* s = index == -1 ? nullptr : skills->GetSpecialSkill(index);
        if (s) {
            *ok = true;
            publish(MSG_20121D, 7, static_cast<uint32_t>(index));
        }
        return s;
    };
    auto freeSkill = [&](uint8_t kind) -> ISkillEntry* {
        ISkillEntry* s = skills->GetFreeMove(kind);
        if (s) {
            *ok = true;
            publish(MSG_200818, 7, kind);
        }
        return s;
    };
    // In the hero list, codes 12-18 are free moves and 19 is the special skill; the rest are list
    // indices offset by the scroll position.
    if (m_byStep == 0 && m_dwHeroMode) {
        if (id == kNoId)
            return nullptr;
        if (k == kSpecialSlot)
            return special();
        if (k >= 12 && k <= 18) {
            ISkillEntry* s = freeSkill(FreeKind(static_cast<int>(k)));
            // A clicked free move also reports its slot to OnGuideTargetClicked.
            if (s && send)
                OnGuideTargetClicked(m_pSlots[slot]);
            return s;
        }
        int32_t count = 0;
        const uint32_t* codes = skills->GetSkillCodes(0, &count);
        const int32_t first = FirstVisible(count);
        if (!codes || first + static_cast<int32_t>(k) >= count)
            return nullptr;
        const uint32_t code = codes[first + static_cast<int32_t>(k)];
        ISkillEntry* s = skills->GetBattleSkill(static_cast<uint8_t>(code >> 16), code & 0xFF);
        *ok = true;
        if (s)
            publish(MSG_2007F7, 7, code);
        return s;
    }
    if (m_byStep == 0) {
        IBattleMgr* battle = Battle();
        IPet* pet = battle ? hero->FindPetById(battle->GetPetId()) : nullptr;
        // A click resolves the drawn index; a hover adds the first visible index.
        const uint32_t index = send ? k : k + static_cast<uint32_t>(FirstVisible(pet ? pet->GetSkillCount() : 0));
        if (!pet || id == kNoId || index >= pet->GetSkillCount())
            return nullptr;
        ISkillEntry* s = PetSkill(pet, static_cast<uint8_t>(index));
        if (s) {
            *ok = true;
            publish(MSG_2007F7, 7, index);
        }
        return s;
    }
    const STRU_SKILL_SHOW_INFO* record = GeneralRecord();
    if (!record)
        return nullptr;
    if (m_byStep == 1 || m_byStep == 2) {
        // Code 12 with high word 0 is the kind-6 free move that FillGeneralList placed.
        if (k == 12 && h == 0)
            return freeSkill(6);
        // Other general skills resolve only while the hero has an arena opponent.
        if (id == kNoId || !hero->GetArenaOpponent())
            return nullptr;
        ISkillEntry* s = skills->GetTemplateSkill(record->profession, static_cast<uint8_t>(h), static_cast<uint8_t>(k));
        if (s) {
            *ok = true;
            // Sends the skill id with the group and index packed as 16-bit halves.
            publish(kMsgGeneralSkill, s->GetId(), (h & 0xFFFF) << 16 | (k & 0xFFFF));
        }
        return s;
    }
    // In the form list, list slots read m_formCodes; other codes are the special skill or free
    // moves.
    if (k < 12) {
        const int32_t c = m_formCodes[k];
        if (c == -1)
            return nullptr;
        ISkillEntry* s = skills->GetTemplateSkill(record->profession, static_cast<uint8_t>(c >> 16),
                                                  static_cast<uint8_t>(c & 0xFFFF));
        if (s) {
            *ok = true;
            publish(kMsgGeneralSkill, s->GetId(), static_cast<uint32_t>(c));
        }
        return s;
    }
    if (k == kSpecialSlot)
        return special();
    if (k > 18)
        return nullptr;
    // The code FillFormList remembered for the appended kind-6 move takes precedence over
    // FreeKind.
    return freeSkill(k == m_byFormKind6Slot ? 6 : FreeKind(static_cast<int>(k)));
}

bool CBattleSkillFrame::OnSlotClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    bool ok = false;
    Resolve(SlotOf(args), true, &ok);
    // A resolved click closes both command bars, the other battle menus, this frame and the
    // tooltip.
    if (ok)
        for (const wchar_t* name : {L"BattleBarFrame", L"PetBattleBarFrame", L"BattleStuntFrame", L"BattleSkillFrame",
                                    L"BattleItemFrame", L"TooltipsFrame"})
            battle_ui::Close(name);
    return true;
}

bool CBattleSkillFrame::OnSlotHover(const CEGUI::EventArgs& args) {
    bool ok = false;
    ISkillEntry* skill = Resolve(SlotOf(args), false, &ok);
    // Hovering resolves without sending; a slot with no skill closes the tooltip.
    if (!skill) {
        battle_ui::Close(L"TooltipsFrame");
        return true;
    }
    auto* tip = m_pWndMgr ? dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)) : nullptr;
    battle_ui::Show(L"TooltipsFrame");
    if (tip)
        if (ISkillData* level = skill->GetTipRecord()) {
            float x = 0, y = 0;
            MousePos(args, &x, &y);
            tip->BuildSkillDesc(level, x, y, -1, nullptr);
        }
    return true;
}

bool CBattleSkillFrame::OnMouseLeaves(const CEGUI::EventArgs&) {
    battle_ui::Close(L"TooltipsFrame");
    return true;
}

bool CBattleSkillFrame::OnScroll(const CEGUI::EventArgs&) {
    // Every scroll change redraws the whole list.
    Refresh();
    return true;
}

bool CBattleSkillFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    battle_ui::Close(L"TooltipsFrame");
    // Only an m_dwHeroMode of 1 returns to the hero bar; any other value opens the pet bar.
    battle_ui::Show(m_dwHeroMode == 1 ? L"BattleBarFrame" : L"PetBattleBarFrame");
    battle_ui::Close(L"BattleSkillFrame");
    CGuiBattleTurnInputBehavior::RefreshCursor(CGuiBattleTurnInputBehavior::GetInstance(), 0);
    return true;
}

}  // namespace KZ
