/*
 * Lists the hero's pets in a listbox built from reusable pooled items and shows the chosen pet's
 * level and seven values. m_nMode decides whether the captions and numbers are battle values or
 * aptitudes. m_nChosenPetId carries the pick across refreshes: Refresh selects its row or else the
 * first row, and OnPetClick updates it. In mode 0 the use button submits a summon or recall and
 * hands the turn to the pet bar; in the other modes OK passes the pick to the aptitude-raise or
 * evolution window through IPetChooseTarget.
 */
#include "frames/battle/PetChooseFrame.h"

#include <CEGUI/CEGUI.h>

#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/BattleFrames.h"
#include "frames/battle/PetBattleBarFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

// Captions for the seven value windows, in the order of the value arrays in Refresh; the aptitude
// set is shown in modes 1 to 4.
constexpr const wchar_t* kBattleCaptions[CPetChooseFrame::kValues] = {L"生命", L"魔法", L"物攻", L"物防",
                                                                      L"魔攻", L"魔防", L"忠诚"};
constexpr const wchar_t* kAptitudeCaptions[CPetChooseFrame::kValues] = {
    L"生命资质", L"物攻资质", L"物防资质", L"魔攻资质", L"魔防资质", L"速度资质", L"悟性"};

void SetNumber(CEGUI::Window* window, uint32_t value) {
    if (window)
        window->setText(ToUIString(std::to_wstring(value)));
}

// Pets are compared by id with the pet the battle reports as fighting; without a battle no pet
// counts as fighting.
bool IsFighting(IHero* hero, IBattleMgr* battle, IPet* pet) {
    IPet* fighting = battle ? hero->FindPetById(battle->GetPetId()) : nullptr;
    return fighting && fighting->GetId() == pet->GetId();
}

// A pet without type info never counts as too high.
bool LevelTooHigh(IHero* hero, IPet* pet) {
    const STRU_PET_TYPE_INFO* type = pet->GetTypeInfo();
    return type && type->byShownLevel > static_cast<uint8_t>(hero->GetLevel());
}
}  // namespace

CPetChooseFrame::~CPetChooseFrame() {
    // The list is emptied before the pool is cleared, so it no longer holds the pooled items.
    if (m_pList)
        m_pList->resetList();
    ClearListItemPool(m_items);
}

bool CPetChooseFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pList = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("PetChooseFrame/ChoosePet"));
    m_pLevel = GetChildWindow("PetChooseFrame/Lv");
    // The window order matches kBattleCaptions and kAptitudeCaptions and the value arrays in
    // Refresh.
    static constexpr const char* kValueNames[kValues] = {"PetChooseFrame/Hp",  "PetChooseFrame/MP",  "PetChooseFrame/Hp1",
                                                         "PetChooseFrame/Hp2", "PetChooseFrame/Hp3", "PetChooseFrame/Hp4",
                                                         "PetChooseFrame/Hp5"};
    for (int i = 0; i < kValues; ++i)
        m_pValues[i] = GetChildWindow(kValueNames[i]);
    m_pUse = GetChildWindow("PetChooseFrame/UseBtn");
    m_pOk = GetChildWindow("PetChooseFrame/OkBtn");
    m_pCancel = GetChildWindow("PetChooseFrame/CancelBtn");
    auto bind = [this](CEGUI::Window* window, bool (CPetChooseFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    };
    // The close and cancel buttons both end in OnClose; a click on the list goes to OnPetClick.
    bind(GetChildWindow("PetChooseFrame/CloseButton"), &CPetChooseFrame::OnClose);
    bind(m_pUse, &CPetChooseFrame::OnUseClick);
    bind(m_pList, &CPetChooseFrame::OnPetClick);
    bind(m_pOk, &CPetChooseFrame::OnOkClick);
    bind(m_pCancel, &CPetChooseFrame::OnClose);
    // The values read zero until a pet is shown.
    SetNumber(m_pLevel, 0);
    for (CEGUI::Window* value : m_pValues)
        SetNumber(value, 0);
    return true;
}

void CPetChooseFrame::ResetContent() {
    // The chosen pet id is kept, so the next refresh selects the same pet again.
    m_nMode = 0;
    m_pSelected = nullptr;
}

void CPetChooseFrame::Refresh() {
    if (!m_pList)
        return;
    m_pList->resetList();
    IHero* hero = Hero();
    const int32_t count = hero ? hero->GetPetCount() : 0;
    if (count == 0)
        return;
    // The pool grows to the pet count and pet i always uses item i, so a left-out pet leaves its
    // item unused instead of shifting the rest; a null pet ends the list early.
    GrowListItemPool(static_cast<size_t>(count), m_items);
    for (int32_t i = 0; i < count; ++i) {
        IPet* pet = hero->GetPet(i);
        if (!pet)
            break;
        const int32_t id = pet->GetId();
        // When the second pet is being picked (modes 2, 4) the first is left out, and when the
        // first is being picked (modes 1, 3) the second is; in modes 0 and 5 nothing is left out.
        if ((id == m_nFirstPetId && (m_nMode == 2 || m_nMode == 4)) ||
            (id == m_nSecondPetId && (m_nMode == 1 || m_nMode == 3)))
            continue;
        SetListItem(pet->GetName() ? pet->GetName() : L"", m_items[static_cast<size_t>(i)], 0, static_cast<uint32_t>(id));
        m_pList->addItem(m_items[static_cast<size_t>(i)]);
    }
    m_pList->clearAllSelections();
    // With no pick yet, the first row becomes the pick. A pick that is not in the list leaves no
    // row selected, but its values still show if the hero owns that pet.
    if (m_nChosenPetId == -1) {
        if (m_pList->getItemCount() > 0) {
            CEGUI::ListboxItem* first = m_pList->getListboxItemFromIndex(0);
            m_nChosenPetId = static_cast<int32_t>(first->getID());
            m_pList->setItemSelectState(first, true);
        }
    } else {
        for (size_t i = 0; i < m_pList->getItemCount(); ++i)
            if (CEGUI::ListboxItem* row = m_pList->getListboxItemFromIndex(i);
                static_cast<int32_t>(row->getID()) == m_nChosenPetId) {
                m_pList->setItemSelectState(row, true);
                break;
            }
    }
    IPet* pet = hero->FindPetById(m_nChosenPetId);
    if (m_pUse)
        m_pUse->setVisible(m_nMode == 0);
    if (pet) {
        const bool recall = IsFighting(hero, Battle(), pet);
        if (m_pUse) {
            m_pUse->setText(ToUIString(recall ? L"收回" : L"召唤"));
            // The use button is disabled when a pet that is not fighting is barred from summoning,
            // or when the pet's shown level is above the hero's level, which blocks a recall too.
            m_pUse->setEnabled(!((!recall && pet->IsSummonBarred()) || LevelTooHigh(hero, pet)));
        }
        if (const STRU_PET_SHOW_INFO* record = pet->GetShowInfo()) {
            SetNumber(m_pLevel, record->byLevel);
            // Modes 1 to 4 show aptitudes and modes 0 and 5 show battle values; the seventh battle
            // value is byPopularityMax.
            const bool aptitudes = m_nMode >= 1 && m_nMode <= 4;
            const uint32_t battleValues[kValues] = {
                record->wAttributes[kPetHp],     record->wAttributes[kPetMp],
                record->wAttributes[kPetAttack], record->wAttributes[kPetDefense],
                record->wAttributes[kPetMagicAttack], record->wAttributes[kPetMagicDefense],
                record->byPopularityMax};
            const uint32_t aptitudeValues[kValues] = {
                record->wAptitudes[kAptHp],          record->wAptitudes[kAptAttack],
                record->wAptitudes[kAptDefense],     record->wAptitudes[kAptMagicAttack],
                record->wAptitudes[kAptMagicDefense], record->wAptitudes[kAptSpeed],
                record->wAptitudes[kAptSavvy]};
            for (int i = 0; i < kValues; ++i)
                SetNumber(m_pValues[i], aptitudes ? aptitudeValues[i] : battleValues[i]);
        }
    }
    // The captions follow the mode even when no pet is shown.
    const bool aptitudes = m_nMode >= 1 && m_nMode <= 4;
    for (int i = 0; i < kValues; ++i)
        if (CEGUI::Window* caption = GetChildWindow("PetChooseFrame/Tit" + std::to_string(i + 1)))
            caption->setText(ToUIString(aptitudes ? kAptitudeCaptions[i] : kBattleCaptions[i]));
    // OK and cancel appear in every mode but 0, where the use button stands alone.
    for (CEGUI::Window* button : {m_pOk, m_pCancel})
        if (button)
            button->setVisible(m_nMode != 0);
}

bool CPetChooseFrame::OnPetClick(const CEGUI::EventArgs&) {
    // A click that leaves no selection keeps the previous pick; the window refreshes either way.
    m_pSelected = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    if (m_pSelected)
        m_nChosenPetId = static_cast<int32_t>(m_pSelected->getID());
    Refresh();
    return true;
}

bool CPetChooseFrame::OnUseClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // Every command window, this one included, closes before the command goes out, even when the
    // pet or battle turns out to be missing.
    for (const wchar_t* name :
         {L"BattleBarFrame", L"BattleStuntFrame", L"BattleSkillFrame", L"BattleItemFrame", L"PetChooseFrame"})
        battle_ui::Close(name);
    IHero* hero = Hero();
    IBattleMgr* battle = Battle();
    IPet* pet = hero ? hero->FindPetById(m_nChosenPetId) : nullptr;
    if (!pet || !battle)
        return true;
    const bool recall = IsFighting(hero, battle, pet);
    // Kind 10 carries the pet's index to summon it, or 0xFFFF when the pet is already fighting and
    // is being recalled.
    const STRU_BATTLE_COMMAND command{10, static_cast<uint16_t>(recall ? 0xFFFF : pet->GetIndex()), 0};
    battle->SubmitHeroCommand(&command);
    // The bar is looked up only if the frame exists, and with false where the other lookups pass
    // true.
    auto petBar = [this]() {
        return m_pWndMgr && m_pWndMgr->HasFrame(L"PetBattleBarFrame")
                   ? dynamic_cast<CPetBattleBarFrame*>(m_pWndMgr->GetDlg(L"PetBattleBarFrame", false))
                   : nullptr;
    };
    // If the pet can act, the bar starts at step 0. Otherwise, if the hero has extra units, the
    // battle's command steps begin and move on to the first general, with the bar at step 1. With
    // neither, no bar opens.
    if (PetCanAct(battle)) {
        HeroCommandFlag() = 0;
        battle_ui::Show(L"PetBattleBarFrame");
        if (CPetBattleBarFrame* bar = petBar())
            bar->SetCommandState(static_cast<uint8_t>(0));
    } else if (hero->HasExtraUnits()) {
        HeroCommandFlag() = 0;
        battle_ui::Show(L"PetBattleBarFrame");
        battle->BeginCommandSteps();
        battle->NextCommandStep();
        if (CPetBattleBarFrame* bar = petBar())
            bar->SetCommandState(static_cast<uint8_t>(1));
    }
    return true;
}

bool CPetChooseFrame::OnOkClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = Hero();
    // A pick that is not one of the hero's pets leaves the window open.
    if (!hero || !hero->FindPetById(m_nChosenPetId))
        return true;
    if (m_nMode == 5) {
        CBaseDlg* frame = m_pWndMgr ? m_pWndMgr->GetDlg(L"PetEvolutionFrame", true) : nullptr;
        if (auto* target = dynamic_cast<IPetChooseTarget*>(frame)) {
            target->SetChosenPet(0, m_nChosenPetId);
            frame->ClampToScreen();
        }
    } else if (m_nMode >= 1 && m_nMode <= 4) {
        CBaseDlg* frame = m_pWndMgr ? m_pWndMgr->GetDlg(L"PetNaturalUpFrame", true) : nullptr;
        auto* target = dynamic_cast<IPetChooseTarget*>(frame);
        if (!target)
            return true;
        // Modes 1 and 3 fill place 0 and modes 2 and 4 fill place 1. The pick then resets to -1,
        // so the next opening selects the first row. Without the aptitude window the chooser stays
        // open.
        target->SetChosenPet(m_nMode == 1 || m_nMode == 3 ? 0 : 1, m_nChosenPetId);
        frame->ClampToScreen();
        m_nChosenPetId = -1;
        target->UpdateResultRange();
        battle_ui::Show(L"PetNaturalUpFrame");
    }
    // Mode 0, and mode 5 without an evolution target, only close the window.
    battle_ui::Close(L"PetChooseFrame");
    m_pSelected = nullptr;
    return true;
}

bool CPetChooseFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_pList) {
        m_pList->clearAllSelections();
        m_pList->resetList();
    }
    m_pSelected = nullptr;
    battle_ui::Close(L"PetChooseFrame");
    // Only in mode 0, the hero's command, does closing bring back BattleBarFrame and refresh the
    // turn cursor with 0.
    if (m_nMode == 0) {
        battle_ui::Show(L"BattleBarFrame");
        CGuiBattleTurnInputBehavior::RefreshCursor(CGuiBattleTurnInputBehavior::GetInstance(), 0);
    }
    return true;
}

}  // namespace KZ
