// The pet extension panel: skills and locks, graded aptitudes, race, bar value and assessment.
#include "frames/pets/PetExtFrame.h"
#include "frames/pets/PetTrainFrame.h"

#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "data/Condition.h"
#include "frames/chat/TalkRuns.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/pets/PetInfoFrame.h"
#include "frames/pets/PetNaturalUpFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wendrel/ToolWindow.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// These are the three ids that make OnMessage refresh. This one is defined here, and the other two
// come from pet_msg.
constexpr uint32_t k200FBD = 0x200FBD;
// Number window names are in kPetAptitudeRows order, so m_pNumbers[row] shows that row's value.
const wchar_t* const kNumberNames[8] = {L"HpBarText",          L"AttackBarText", L"DefenseBarText",
                                        L"MagicAttackBarText", L"MagicDefenseBarText", L"SpeedBarText",
                                        L"GrowthBarText",      L"Dodge"};
constexpr const char* kWhite = "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF";
constexpr const char* kHighlight = "tl:FFEAFF00 tr:FFEAFF00 bl:FFEAFF00 br:FFEAFF00";

std::wstring Path(const wchar_t* name) { return std::wstring(L"PetNaturalFrame/") + name; }

void Shown(CEGUI::Window* window, bool shown) {
    if (window)
        window->setVisible(shown);
}

}  // namespace

// Lookups may leave members null, and later code checks them before use. The pictures are
// Img0..Img8, nine in all, and row r grades into Img r+1.
bool CPetExtFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    for (int i = 0; i < 8; ++i)
        LookupChildWindow(m_pNumbers[i], Path(kNumberNames[i]).c_str());
    for (int i = 0; i <= 8; ++i)
        LookupChildWindow(m_pPictures[i], Path((L"Img" + std::to_wstring(i)).c_str()).c_str());
    LookupChildWindow(m_pRace, L"PetNaturalFrame/PointCount");
    LookupChildWindow(m_pBarText, L"PetNaturalFrame/ExperienceDesc");
    LookupProgressBar(m_pBar, L"PetNaturalFrame/Experience");
    CEGUI::Window* desc = nullptr;
    // The description must be a CRichEdit. Any other window type leaves m_pDesc null, and the text
    // is not shown.
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(LookupChildWindow(desc, L"PetNaturalFrame/PetDesc"));
    if (m_pDesc)
        m_pDesc->SetReadOnly(true);
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event, bool (CPetExtFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // Slots are named Slot00..Slot07 and locks LockImg1..LockImg8. Each slot's ID is set to n
    // because ShowPetSkillTip reads it as the skill index.
    for (int n = 0; n < 8; ++n) {
        wchar_t name[40];
        std::swprintf(name, 40, L"PetNaturalFrame/Slot%02d", n);
        LookupChildWindow(m_pSlots[n], name);
        std::swprintf(name, 40, L"PetNaturalFrame/LockImg%d", n + 1);
        LookupChildWindow(m_pLocks[n], name);
        if (CEGUI::Window* slot = m_pSlots[n]) {
            slot->setID(static_cast<CEGUI::uint>(n));
            bind(slot, CEGUI::Window::EventMouseMove, &CPetExtFrame::OnSlotHover);
            bind(slot, CEGUI::Window::EventMouseLeavesArea, &CPetExtFrame::OnSlotLeave);
            bind(slot, CEGUI::Window::EventMouseButtonDown, &CPetExtFrame::OnSlotMouseDown);
        }
    }
    CEGUI::Window* close = nullptr;
    bind(LookupChildWindow(close, L"PetNaturalFrame/CloseButton"), CEGUI::Window::EventMouseClick,
         &CPetExtFrame::OnCloseClick);
    LookupChildWindow(m_pButtons[0], L"PetNaturalFrame/PetUpBtn");
    LookupChildWindow(m_pButtons[1], L"PetNaturalFrame/PetchangeBtn");
    LookupChildWindow(m_pButtons[2], L"PetNaturalFrame/BindBtn");
    bind(m_pButtons[0], CEGUI::Window::EventMouseClick, &CPetExtFrame::OnRaiseClick);
    bind(m_pButtons[1], CEGUI::Window::EventMouseClick, &CPetExtFrame::OnChangeClick);
    bind(m_pButtons[2], CEGUI::Window::EventMouseClick, &CPetExtFrame::OnBindClick);
    SetLabelTips();
    return true;
}

// Tooltip texts come from the string table, so with no game core nothing is set. A window or text
// lookup that comes back null is skipped.
void CPetExtFrame::SetLabelTips() {
    IStringTable* table = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    if (!table)
        return;
    auto tip = [&](const std::wstring& path, uint32_t id) {
        CEGUI::Window* window = nullptr;
        const wchar_t* text = LookupChildWindow(window, path.c_str()) ? table->GetText(id) : nullptr;
        if (text)
            window->setTooltipText(ToUIString(text));
    };
    // Colon1..Colon10 take ids 107724 + i, so Colon1 gets 107725 and Colon10 gets 107734.
    for (int i = 1; i <= 10; ++i)
        tip(Path((L"Colon" + std::to_wstring(i)).c_str()), 107724u + static_cast<uint32_t>(i));
    tip(L"PetNaturalFrame/PetUpBtn", 107743);
    tip(L"PetNaturalFrame/PetchangeBtn", 107744);
    tip(L"PetNaturalFrame/BindBtn", 107745);
}

void CPetExtFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Subscribes to the same three ids that OnMessage filters on.
    if (publisher)
        for (uint32_t id : {k200FBD, pet_msg::k200FBE, pet_msg::k200FC0})
            publisher->Subscribe(id, this);
}

void CPetExtFrame::OnMessage(uint32_t id, MsgValue, MsgValue) {
    // The first message builds the window. If building fails, nothing is refreshed.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (id == k200FBD || id == pet_msg::k200FBE || id == pet_msg::k200FC0)
        Refresh();
}

void CPetExtFrame::Reset() {
    // The panel is undocked from the pet window's tool window before the base reset. The highlight
    // is then dropped, so the next Assess starts with no picture tinted.
    if (m_bCreated && m_pWndMgr && m_pRootWnd)
        if (CBaseDlg* info = m_pWndMgr->GetDlg(L"PetInfoFrame", false))
            if (auto* tool = dynamic_cast<CEGUI::CToolWindow*>(info->GetRootWindow()))
                tool->DelConglutinationSubWnd(m_pRootWnd);
    m_pHighlighted = nullptr;
    CBaseDlg::Reset();
}

bool CPetExtFrame::OnClose(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Any mouse button other than left is refused, while events that are not mouse events still
    // close the panel.
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    if (!m_pWndMgr)
        return true;
    m_pWndMgr->HideFrameByName(L"PetExtFrame");
    // After hiding, the panel asks the pet window to update its panel captions.
    if (auto* info = dynamic_cast<CPetInfoFrame*>(m_pWndMgr->GetDlg(L"PetInfoFrame", true)))
        info->UpdatePanelCaptions();
    return true;
}

IPet* CPetExtFrame::ShownPet() const {
    // A pet handed in with SetGivenPet wins when m_bUseGivenPet is set. Otherwise the hero's pet
    // at m_nPetIndex is used, and there is none while the index is -1.
    if (m_bUseGivenPet)
        return m_pGivenPet;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    return hero && m_nPetIndex >= 0 ? hero->GetPet(m_nPetIndex) : nullptr;
}

void CPetExtFrame::Refresh() {
    if (!m_bCreated)
        return;
    IPet* pet = ShownPet();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // The buttons follow whether the hero owns any pet, not whether a pet is shown.
    const bool any = hero && hero->GetPetCount() != 0;
    for (CEGUI::Window* button : m_pButtons)
        if (button)
            button->setEnabled(any);

    // All locks are hidden first. A slot's lock is then shown when its skill's id appears among
    // the show info's marked skills.
    for (CEGUI::Window* lock : m_pLocks)
        Shown(lock, false);
    const STRU_PET_SHOW_INFO* shown = pet ? pet->GetShowInfo() : nullptr;
    const uint8_t skills = pet ? pet->GetSkillCount() : 0;
    for (uint8_t n = 0; n < 8; ++n) {
        CEGUI::Window* slot = m_pSlots[n];
        if (!slot)
            continue;
        slot->setID(n);
        IPetSkill* skill = pet && n < skills ? pet->GetSkill(n) : nullptr;
        // An empty slot, or any slot while the pet has no show info, has its image cleared.
        if (!skill || !shown) {
            SetStaticImage(L"", slot);
            continue;
        }
        int32_t l = 0, t = 0, r = 0, b = 0;
        skill->GetIconRect(&l, &t, &r, &b);
        SetImageFromFile(skill->GetIconFile() ? skill->GetIconFile() : L"", l, t, r, b, slot, true);
        for (uint16_t bound : shown->wMarkedSkills)
            if (bound == skill->GetId())
                Shown(m_pLocks[n], true);
    }

    // Without show info, a default-constructed record is read, so the numbers and bar show its
    // default values.
    STRU_PET_SHOW_INFO info;
    if (shown)
        info = *shown;
    const STRU_PET_TYPE_INFO* type = pet ? pet->GetTypeInfo() : nullptr;
    if (type) {
        for (int row = 0; row < 8; ++row) {
            const STRU_PET_APTITUDE_ROW& a = kPetAptitudeRows[row];
            // The returned percent is stored under the row's state index. A row whose number or
            // picture window is null stores 0.
            m_state.percent[a.index] =
                RatePetAptitude(info.wAptitudes[a.aptitude], type->wAptitudeTable[a.base], type->wAptitudeTable[a.upper],
                                m_pNumbers[row], m_pPictures[row + 1], a.growth, m_state, a.index,
                                EAptitudeColourStyle::kTextColours);
        }
        // The bar maximum sits at table index kPetBarMaximum, and a zero maximum leaves the bar as
        // it was. Example: experience 300 of 1200 sets 0.25.
        const uint16_t maximum = type->wAptitudeTable[kPetBarMaximum];
        if (maximum != 0 && m_pBar)
            m_pBar->setProgress(static_cast<float>(info.wExperience) / maximum);
    } else {
        for (int row = 0; row < 8; ++row)
            if (CEGUI::Window* number = m_pNumbers[row]) {
                number->setText(NumberToUIString(info.wAptitudes[kPetAptitudeRows[row].aptitude]));
                number->setProperty("TextColours", kWhite);
            }
    }
    if (m_pBarText)
        m_pBarText->setText(NumberToUIString(info.wExperience));
    // Race 0 is used when the type is unknown.
    const uint8_t race = type ? type->byRace : 0;
    if (m_pRace)
        m_pRace->setText(ToUIString(GetRaceName(static_cast<int8_t>(race))));
    Assess(race);
}

void CPetExtFrame::Assess(uint8_t race) {
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    // When the race has no weights, the text is cleared and all nine pictures are hidden.
    if (!BuildPetAssessment(data, race, m_state, m_desc, nullptr)) {
        if (m_pDesc)
            m_pDesc->ResetContent();
        for (CEGUI::Window* picture : m_pPictures)
            Shown(picture, false);
        return;
    }
    for (CEGUI::Window* picture : m_pPictures)
        Shown(picture, true);
    // The earlier highlight goes back to white before a new one is chosen.
    if (m_pHighlighted)
        m_pHighlighted->setProperty("ImageColours", kWhite);
    // Race 1 highlights Img6, race 2 Img2, races 3 and 4 Img4, and race 5 Img1. Any other race, or
    // a null picture, keeps the earlier pick, which is then tinted again.
    const int pictureOfRace[6] = {-1, 6, 2, 4, 4, 1};
    if (race >= 1 && race <= 5 && m_pPictures[pictureOfRace[race]])
        m_pHighlighted = m_pPictures[pictureOfRace[race]];
    if (m_pHighlighted)
        m_pHighlighted->setProperty("ImageColours", kHighlight);
    if (m_pDesc) {
        m_pDesc->ResetContent();
        m_pDesc->StreamIn(m_desc.GetText(), ToRichItems(m_desc.GetItems()), -1);
    }
}

bool CPetExtFrame::OnSlotHover(const CEGUI::EventArgs& args) {
    IPet* pet = ShownPet();
    ShowPetSkillTip(m_pWndMgr, pet, args, pet);
    return true;
}

bool CPetExtFrame::OnSlotLeave(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

// Shared by the raise and change buttons, which open the raise window on page 0 and page 7.
bool CPetExtFrame::OpenRaise(const CEGUI::EventArgs& args, int32_t tab) {
    if (!m_pWndMgr)
        return false;
    // Toggled off first when open, so the toggle brings it up on top.
    if (CBaseDlg* raise = m_pWndMgr->GetDlg(L"PetNaturalUpFrame", false); raise && raise->IsShown())
        m_pWndMgr->ToggleFrame(L"PetNaturalUpFrame");
    m_pWndMgr->ToggleFrame(L"PetNaturalUpFrame");
    auto* raise = dynamic_cast<CPetNaturalUpFrame*>(m_pWndMgr->GetDlg(L"PetNaturalUpFrame", true));
    if (!raise)
        return false;
    raise->SelectPage(static_cast<uint8_t>(tab));
    // The clicked button is reported as a guide target once the page is chosen.
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CPetExtFrame::OnRaiseClick(const CEGUI::EventArgs& args) { return OpenRaise(args, 0); }
bool CPetExtFrame::OnChangeClick(const CEGUI::EventArgs& args) { return OpenRaise(args, 7); }

// The train window gets the hero's pet at m_nPetIndex even when a given pet is shown. It gets -1
// when the index is -1 or past the pet count.
bool CPetExtFrame::OnBindClick(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return false;
    m_pWndMgr->ShowFrame(L"PetTrainFrame", true, true);
    auto* train = dynamic_cast<CPetTrainFrame*>(m_pWndMgr->GetDlg(L"PetTrainFrame", true));
    if (!train)
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    int32_t petId = -1;
    if (hero && m_nPetIndex != -1 && m_nPetIndex < hero->GetPetCount())
        if (IPet* pet = hero->GetPet(m_nPetIndex))
            petId = pet->GetId();
    train->SetTrainMode(1);
    train->SetRememberedId(petId);
    train->ClampToScreen();
    return true;
}

}  // namespace KZ
