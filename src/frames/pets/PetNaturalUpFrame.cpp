// The pet aptitude raise window: two of the hero's pets, eight pages, the result range and the raise.
#include "frames/pets/PetNaturalUpFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/chat/TalkRuns.h"
#include "frames/common/MessageFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/pets/PetAptitude.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuideStep.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// These are the two message ids the window subscribes to. The first shows an optional hint and
// closes the window; the second reports how much an aptitude changed.
constexpr uint32_t k200FC6 = 0x200FC6, k200FCF = 0x200FCF;
// A wParam equal to this value on the close message means no hint is shown.
constexpr uint32_t kNoText = 0x80000000u;
// ImageColours values for all four corners of a picture's ground. Red marks a pet that falls short
// of the page's requirement, and white is the normal state.
constexpr const char* kRed = "tl:FFFF0103 tr:FFFF0103 bl:FFFF0103 br:FFFF0103";
constexpr const char* kWhite = "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF";
// The last tab is the skill-change page. It has its own slots, buttons and picks, and no aptitude
// entry in kPages.
constexpr uint8_t kChangePage = 7;
// Texts are cut to 255 characters before they reach a message box.
constexpr size_t kBoxTextLimit = 255;

// By page: kind name, info label, the record's aptitude word, the type's maximum (upper) index.
struct STRU_RAISE_PAGE {
    const wchar_t* kind;
    const wchar_t* label;
    int aptitude;
    int upper;
};
// Indexed by m_byPage. Entry 7 is empty; every aptitude lookup is guarded by m_byPage <
// kChangePage, and the label is skipped on the change page.
const STRU_RAISE_PAGE kPages[8] = {
    {L"物攻", L"物攻资质:", kAptAttack, 0},       {L"魔攻", L"魔攻资质:", kAptMagicAttack, 4},
    {L"物防", L"物防资质:", kAptDefense, 2},      {L"魔防", L"魔防资质:", kAptMagicDefense, 6},
    {L"生命", L"生命资质:", kAptHp, 8},           {L"速度", L"速度资质:", kAptSpeed, 10},
    {L"悟性", L"悟性资质:", kAptSavvy, 14},       {L"", L"", 0, 0},
};

void Shown(CEGUI::Window* window, bool shown) {
    if (window)
        window->setVisible(shown);
}

// The button-down handlers refuse an event that another handler has already marked as handled.
bool AlreadyHandled(const CEGUI::EventArgs& args) { return args.handled != 0; }

// A run of size 9 with no effect and an opaque black effect colour.
STRU_FORMAT_TEXT Run(uint32_t colour) {
    STRU_FORMAT_TEXT run;
    run.colour = colour;
    run.size = 9;
    run.effect = 0;
    run.effectColour = 0xFF000000;
    return run;
}

// Empty text appends nothing, so the box is simply cleared.
void StreamRich(CEGUI::CRichEdit* box, const std::wstring& text, uint32_t colour) {
    if (!box)
        return;
    CFormatText rich;
    if (!text.empty())
        rich.AppendString(Run(colour), text);
    box->ResetContent();
    box->StreamIn(rich.GetText(), ToRichItems(rich.GetItems()), -1);
}

}  // namespace

// Maps a tab to the code sent with the raise request. Pages 1 and 2 swap codes (1 gives 2, 2 gives
// 1); every other page keeps its number, and an out-of-range page gives 0.
uint8_t PetRaiseCode(uint8_t page) {
    static const uint8_t kCodes[8] = {0, 2, 1, 3, 4, 5, 6, 7};
    return page < 8 ? kCodes[page] : 0;
}

// The ratio is truncated, not rounded. For example, current 1000 of maximum 3000 gives 33.3, which
// becomes 33. A zero maximum gives 0.
int32_t PetAptitudePercent(uint16_t current, uint16_t maximum) {
    if (maximum == 0)
        return 0;
    const float ratio = static_cast<float>(static_cast<double>(current) / maximum);
    return static_cast<int32_t>(ratio * 100.0);
}

// Both outputs start at 0. The function fails only on pages 0 to 5 with a zero maximum; page 7
// returns true with a range of 0-0.
bool PetRaiseRange(uint8_t page, uint16_t mainCur, uint16_t mainMax, uint16_t matCur, uint16_t matMax, int32_t* low,
                   int32_t* high) {
    *low = *high = 0;
    if (page <= 5) {
        if (mainMax == 0 || matMax == 0)
            return false;
        // d is how far the material pet's fill ratio exceeds the main pet's. For example, main
        // 1000/2000 and material 1500/2000 give d = 0.25, so dl = 0 and dh = 0.6, and the range is
        // 1000 to 1300.
        const double d = static_cast<double>(matCur) / matMax - static_cast<double>(mainCur) / mainMax;
        const float dl = static_cast<float>(d - 0.25);
        const float dh = static_cast<float>(d + 0.35f);
        *low = static_cast<int32_t>(mainCur + (mainCur * 0.5) * dl);
        *high = static_cast<int32_t>(mainCur + (mainCur * 0.5) * dh);
        // Only the top of the range is capped, at the main pet's maximum. A negative dl lets the
        // bottom fall below the current value.
        if (*high > mainMax)
            *high = mainMax;
    } else if (page == 6) {
        // On page 6 the range is built from the average of both values and capped at 100. For
        // example, 60 and 80 average 70, giving 70 * 0.8001 = 56 and 70, so the range is 56-70.
        const double a = (mainCur + matCur) * 0.5;
        *low = std::min(static_cast<int32_t>(a * 8001.0 / 10000.0), 100);
        *high = std::min(static_cast<int32_t>(a * 10000.0 / 10000.0), 100);
    }
    return true;
}

// Every child window is looked up under the layout prefix NaturalUpFrame/.
CEGUI::Window* CPetNaturalUpFrame::W(const char* name) const {
    return GetChildWindow(CEGUI::String("NaturalUpFrame/") + name);
}

bool CPetNaturalUpFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // A window missing from the layout is skipped. Each connection is kept through AddConnection.
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event,
                    bool (CPetNaturalUpFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    m_pTab = dynamic_cast<CEGUI::TabControl*>(W("TabCtrl"));
    bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CPetNaturalUpFrame::OnTabChanged);
    m_pInfo[0] = dynamic_cast<CEGUI::CRichEdit*>(W("Slot2Desc"));
    m_pInfo[1] = dynamic_cast<CEGUI::CRichEdit*>(W("Slot3Desc"));
    m_pMsgDesc = dynamic_cast<CEGUI::CRichEdit*>(W("MsgDesc"));
    if (m_pMsgDesc)
        m_pMsgDesc->SetReadOnly(true);
    bind(W("ComposeButton"), CEGUI::Window::EventMouseClick, &CPetNaturalUpFrame::OnRaiseClick);
    // The change button reacts to mouse down, so its handler checks AlreadyHandled. The raise
    // button uses click events, which arrive already marked as handled.
    bind(W("ComposeButton_1"), CEGUI::Window::EventMouseButtonDown, &CPetNaturalUpFrame::OnChangeClick);
    for (int i = 0; i < 8; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "SK1Slot%d", i);
        // Each skill slot carries its index 0 to 7 as its window id.
        if ((m_pMainSkills[i] = W(name))) {
            m_pMainSkills[i]->setID(static_cast<CEGUI::uint>(i));
            bind(m_pMainSkills[i], CEGUI::Window::EventMouseMove, &CPetNaturalUpFrame::OnMainSkillHover);
        }
        std::snprintf(name, sizeof name, "SK2Slot%d", i);
        if ((m_pMaterialSkills[i] = W(name))) {
            m_pMaterialSkills[i]->setID(static_cast<CEGUI::uint>(i));
            bind(m_pMaterialSkills[i], CEGUI::Window::EventMouseMove, &CPetNaturalUpFrame::OnMaterialSkillHover);
        }
        // Lock image names count from 1 to 8, while skill slots count from 0 to 7.
        std::snprintf(name, sizeof name, "LockImg%d", i + 1);
        m_pMainLocks[i] = W(name);
        std::snprintf(name, sizeof name, "1LockImg%d", i + 1);
        m_pMaterialLocks[i] = W(name);
    }
    bind(W("CloseButton"), CEGUI::Window::EventMouseButtonDown, &CPetNaturalUpFrame::OnCloseClick);
    bind(W("Text0_0"), CEGUI::Window::EventMouseButtonDown, &CPetNaturalUpFrame::OnChooseMainClick);
    bind(W("Text0_1"), CEGUI::Window::EventMouseButtonDown, &CPetNaturalUpFrame::OnChooseMaterialClick);
    bind(W("Text0_0_1"), CEGUI::Window::EventMouseButtonDown, &CPetNaturalUpFrame::OnChooseChangeMainClick);
    bind(W("Text0_1_1"), CEGUI::Window::EventMouseButtonDown, &CPetNaturalUpFrame::OnChooseChangeMaterialClick);
    // Each side has one cancel button on the aptitude pages and one on the change page; both drop
    // the same pick.
    for (const char* drop : {"CancelButton1", "CancelButton_1"})
        bind(W(drop), CEGUI::Window::EventMouseClick, &CPetNaturalUpFrame::OnDropMainClick);
    for (const char* drop : {"CancelButton2", "CancelButton_2"})
        bind(W(drop), CEGUI::Window::EventMouseClick, &CPetNaturalUpFrame::OnDropMaterialClick);
    ShowPageTexts(0xFFFFFFFF);
    CenterOnScreen();
    HideLocks();
    return true;
}

// The two game messages are subscribed only when a publisher is given.
void CPetNaturalUpFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher) {
        publisher->Subscribe(k200FC6, this);
        publisher->Subscribe(k200FCF, this);
    }
}

void CPetNaturalUpFrame::Reset() {
    // The four pictures' textures and images go with the two views (closing keeps them).
    m_mainPicture.Drop(m_pGameCore);
    m_materialPicture.Drop(m_pGameCore);
    CBaseDlg::Reset();
}

IHero* CPetNaturalUpFrame::Hero() const { return m_pGameCore ? m_pGameCore->GetHero() : nullptr; }

IPet* CPetNaturalUpFrame::FindPet(int32_t petId) const {
    IHero* hero = Hero();
    return hero && petId != -1 ? hero->FindPetById(petId) : nullptr;
}

void CPetNaturalUpFrame::HideLocks() {
    for (int i = 0; i < 8; ++i) {
        Shown(m_pMainLocks[i], false);
        Shown(m_pMaterialLocks[i], false);
    }
}

// Clears both picks and any pending confirmation, then returns to page 0. m_byPage is set before
// the tab is selected, so if selecting the tab fires OnTabChanged, it returns early. The chooser's
// exclusions are cleared, and the locks are hidden only when the chooser exists.
void CPetNaturalUpFrame::ResetContent() {
    m_nMainPetId = m_nMaterialPetId = -1;
    m_byPage = 0;
    m_bConfirmPending = false;
    if (m_pTab && m_pTab->getTabCount() > 0)
        m_pTab->setSelectedTabAtIndex(0);
    ShowPageTexts(0xFFFFFFFF);
    if (auto* chooser = m_pWndMgr ? dynamic_cast<CPetChooseFrame*>(m_pWndMgr->GetDlg(L"PetChooseFrame", true)) : nullptr) {
        chooser->SetExcludedPets(-1, -1);
        HideLocks();
    }
}

void CPetNaturalUpFrame::ShowPageTexts(uint32_t descColour) {
    IStringTable* table = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    // Titles and descriptions are string table entries offset by the page; for example, page 3
    // reads entries 2053 and 2045.
    const wchar_t* title = table ? table->GetText(2050u + m_byPage) : nullptr;
    if (CEGUI::Window* tit = W("TitText"))
        tit->setText(ToUIString(title ? title : L""));
    const wchar_t* desc = table ? table->GetText(2042u + m_byPage) : nullptr;
    StreamRich(m_pMsgDesc, desc ? desc : L"", descColour);
}

void CPetNaturalUpFrame::SelectPage(uint8_t page) {
    if (m_pTab && page < m_pTab->getTabCount())
        m_pTab->setSelectedTabAtIndex(page);
}

// Reselecting the current page does nothing. The change page hides every lock because ShowPet
// shows them again per pet.
bool CPetNaturalUpFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (!m_pTab)
        return true;
    const auto selected = static_cast<uint8_t>(m_pTab->getSelectedTabIndex());
    if (selected == m_byPage)
        return true;
    m_byPage = selected;
    ShowPageTexts(0xFFE8FF22);
    if (m_byPage == kChangePage)
        HideLocks();
    Refresh();
    ShowResultRange();
    return true;
}

void CPetNaturalUpFrame::SetChosenPet(int32_t place, int32_t petId) {
    (place == 0 ? m_nMainPetId : m_nMaterialPetId) = petId;
    // A pick changes what a pending confirmation was about: it is asked again.
    m_bConfirmPending = false;
}

// Only pets of kind 1 or 2 qualify. The change page needs level 30. The other pages need
// byPopularityMax of 105 for both pets on page 6, and otherwise 120 for the main pet and 110 for
// the material. A missing record counts as 0 and fails.
bool CPetNaturalUpFrame::Qualifies(IPet* pet, bool main) const {
    if (!pet)
        return false;
    const uint8_t kind = pet->GetKind();
    if (kind != 1 && kind != 2)
        return false;
    if (m_byPage == kChangePage)
        return pet->GetLevel() >= 30;
    const STRU_PET_SHOW_INFO* info = pet->GetShowInfo();
    const uint8_t loyalty = info ? info->byPopularityMax : 0;
    return loyalty >= (m_byPage == 6 ? 105 : (main ? 120 : 110));
}

void CPetNaturalUpFrame::Refresh() {
    if (!m_bCreated)
        return;
    IHero* hero = Hero();
    const bool change = m_byPage == kChangePage;
    Shown(W("Effect1"), !change);
    Shown(W("Effect2"), change);
    IPet* main = FindPet(m_nMainPetId);
    ShowPet(true, main, hero);
    ShowPet(false, FindPet(m_nMaterialPetId), hero);

    // The cost is 100 times the main type's shown level plus 10; for example, level 25 gives 3500.
    // Page 6 is always 3000 and the change page always 5000. A cost of 0 leaves the gold text
    // empty.
    uint32_t cost = 0;
    if (main)
        if (const STRU_PET_TYPE_INFO* type = main->GetTypeInfo())
            cost = 100u * (type->byShownLevel + 10u);
    if (m_byPage == 6)
        cost = 3000;
    if (change)
        cost = 5000;
    if (CEGUI::Window* gold = W(change ? "GoldText_1" : "GoldText"))
        gold->setText(cost ? ToUIString(std::to_wstring(cost)) : CEGUI::String());

    CEGUI::Window* button = W(change ? "ComposeButton_1" : "ComposeButton");
    if (button) {
        // Row 0 holds the aptitude pages' markers 3 and 4, and row 1 holds the change page's
        // markers 1 and 2, the same numbers ShowPet uses. Any visible marker of the current page
        // disables the button, as does a missing pick.
        const char* const markers[2][4] = {
            {"TitleBGImage3BTn1", "TitleBGImage3BTn2", "TitleBGImage4BTn1", "TitleBGImage4BTn2"},
            {"TitleBGImage1BTn1", "TitleBGImage1BTn2", "TitleBGImage2BTn1", "TitleBGImage2BTn2"}};
        bool enabled = m_nMainPetId != -1 && m_nMaterialPetId != -1;
        for (const char* marker : markers[change ? 1 : 0])
            if (CEGUI::Window* shown = W(marker); shown && shown->isVisible())
                enabled = false;
        button->setEnabled(enabled);
    }
}

void CPetNaturalUpFrame::ShowPet(bool main, IPet* pet, IHero*) {
    const bool change = m_byPage == kChangePage;
    // Markers: kind (BTn1) and level or loyalty (BTn2) with its caption and the picture's ground.
    const int marker = change ? (main ? 1 : 2) : (main ? 3 : 4);
    char kindName[32], needName[32], captionName[32];
    std::snprintf(kindName, sizeof kindName, "TitleBGImage%dBTn1", marker);
    std::snprintf(needName, sizeof needName, "TitleBGImage%dBTn2", marker);
    std::snprintf(captionName, sizeof captionName, "TitleBGImage%dText2", marker);
    const char* ground = change ? (main ? "Slot0_1BG" : "Slot1_1BG") : (main ? "Slot0BG" : "Slot1BG");
    const char* nameBox = change ? (main ? "GuildInfo1_1" : "GuildInfo2_1") : (main ? "GuildInfo1" : "GuildInfo2");
    CEGUI::Window* kindMarker = W(kindName);
    CEGUI::Window* needMarker = W(needName);
    // With no pet, the name, markers, skill icons or info box are cleared; on the aptitude pages
    // an empty main side also clears the range text.
    if (!pet) {
        if (CEGUI::Window* name = W(nameBox))
            name->setText("");
        Shown(kindMarker, false);
        Shown(needMarker, false);
        if (change) {
            CEGUI::Window* const* slots = main ? m_pMainSkills : m_pMaterialSkills;
            for (int i = 0; i < 8; ++i)
                if (slots[i])
                    SetStaticImage(L"", slots[i]);
        } else {
            StreamRich(m_pInfo[main ? 0 : 1], L"", 0xFFFAF7DD);
            if (main)
                if (CEGUI::Window* range = W("GuildInfo3"))
                    range->setText("");
        }
        return;
    }
    if (CEGUI::Window* name = W(nameBox))
        name->setText(ToUIString(pet->GetName() ? pet->GetName() : L""));
    const uint8_t kind = pet->GetKind();
    // The kind marker appears for any kind other than 1 or 2.
    Shown(kindMarker, kind != 1 && kind != 2);
    const STRU_PET_SHOW_INFO* info = pet->GetShowInfo();
    bool short_ = false;
    const wchar_t* caption = L"";
    if (change) {
        short_ = pet->GetLevel() < 30;
        caption = L"必须大于等于30级";
    } else {
        const uint8_t loyalty = info ? info->byPopularityMax : 0;
        const uint8_t need = m_byPage == 6 ? 105 : (main ? 120 : 110);
        short_ = loyalty < need;
        caption = need == 105 ? L"忠诚度需要105以上" : need == 120 ? L"忠诚度需要120以上" : L"忠诚度需要110以上";
    }
    // The requirement marker and the red ground appear only while the kind marker is hidden, so at
    // most one marker shows for a pet.
    if (short_ && !(kindMarker && kindMarker->isVisible())) {
        if (CEGUI::Window* text = W(captionName))
            text->setText(ToUIString(caption));
        Shown(needMarker, true);
        if (CEGUI::Window* bg = W(ground))
            bg->setProperty("ImageColours", kRed);
    } else {
        Shown(needMarker, false);
        if (CEGUI::Window* bg = W(ground))
            bg->setProperty("ImageColours", kWhite);
    }
    // Each skill's icon is drawn, and its lock is shown when its id is among the record's marked
    // skills. A zero entry never matches.
    if (change) {
        CEGUI::Window* const* slots = main ? m_pMainSkills : m_pMaterialSkills;
        CEGUI::Window* const* locks = main ? m_pMainLocks : m_pMaterialLocks;
        for (int i = 0; i < 8; ++i)
            Shown(locks[i], false);
        for (uint8_t i = 0; i < 8; ++i) {
            if (!slots[i])
                continue;
            slots[i]->setID(i);
            IPetSkill* skill = pet->GetSkill(i);
            if (!skill) {
                SetStaticImage(L"", slots[i]);
                continue;
            }
            int32_t l = 0, t = 0, r = 0, b = 0;
            skill->GetIconRect(&l, &t, &r, &b);
            SetImageFromFile(skill->GetIconFile() ? skill->GetIconFile() : L"", l, t, r, b, slots[i], true);
            if (info)
                for (uint16_t bound : info->wMarkedSkills)
                    if (bound != 0 && bound == skill->GetId())
                        Shown(locks[i], true);
        }
    }
    const char* slotName = change ? (main ? "Slot0_1" : "Slot1_1") : (main ? "Slot0" : "Slot1");
    ShowPetInfo(pet, m_pInfo[main ? 0 : 1], main ? m_mainPicture : m_materialPicture, W(slotName));
}

void CPetNaturalUpFrame::ShowPetInfo(IPet* pet, CEGUI::Window* infoBox, CPetModelPicture& picture,
                                     CEGUI::Window* slot) {
    const bool change = m_byPage == kChangePage;
    // The change page has no info boxes of its own: its texts go to the aptitude page's boxes.
    if (!pet || !pet->IsValid())
        return;
    const STRU_PET_TYPE_INFO* type = pet->GetTypeInfo();
    if (!type)
        return;
    // The view is requested before the texture so that ShowPet has a view to configure.
    picture.View(m_pGameCore);
    // The picture keeps the texture, so its paint below draws into it.
    CEGUI::Texture* texture = picture.Texture(slot);
    picture.ShowPet(*type, pet->GetKind(), pet->GetName(), texture, W("Slot0"));
    auto* box = dynamic_cast<CEGUI::CRichEdit*>(infoBox);
    if (!box)
        return;
    // The buffer holds 41 wide characters; swprintf cuts anything longer.
    wchar_t text[41];
    const STRU_PET_SHOW_INFO* info = pet->GetShowInfo();
    if (change || !info) {
        // A valid pet without its state record shows 0 like the change page.
        std::swprintf(text, 41, L"%ls%d(%d%%)", change ? L"" : kPages[m_byPage].label, 0, 0);
    } else {
        // The current value comes from the record's aptitude word, and the maximum from the type's
        // table at the page's upper index. For example, 900 of 1200 reads as 900(75%).
        const uint16_t cur = info->wAptitudes[kPages[m_byPage].aptitude];
        const uint16_t max = type->wAptitudeTable[kPages[m_byPage].upper];
        std::swprintf(text, 41, L"%ls%d(%d%%)", kPages[m_byPage].label, static_cast<int>(cur),
                      static_cast<int>(PetAptitudePercent(cur, max)));
    }
    CFormatText rich;
    rich.InsertString(Run(0xFFFAF7DD), text);
    box->ResetContent();
    box->StreamIn(rich.GetText(), ToRichItems(rich.GetItems()), -1);
}

// Returns -1 when either pick is empty, leaving the range text untouched; 1 when the text is
// cleared; and 0 when a range is shown. On the change page, with all records present, the range
// reads 0-0.
int32_t CPetNaturalUpFrame::ShowResultRange() {
    if (m_nMainPetId == -1 || m_nMaterialPetId == -1)
        return -1;
    IPet* main = FindPet(m_nMainPetId);
    IPet* mat = FindPet(m_nMaterialPetId);
    CEGUI::Window* range = W("GuildInfo3");
    // A pet no longer held, or without its records, leaves no range rather than a stale one.
    const STRU_PET_SHOW_INFO* mainInfo = main && main->IsValid() ? main->GetShowInfo() : nullptr;
    const STRU_PET_SHOW_INFO* matInfo = mat && mat->IsValid() ? mat->GetShowInfo() : nullptr;
    const STRU_PET_TYPE_INFO* mainType = main && main->IsValid() ? main->GetTypeInfo() : nullptr;
    const STRU_PET_TYPE_INFO* matType = mat && mat->IsValid() ? mat->GetTypeInfo() : nullptr;
    int32_t low = 0, high = 0;
    bool known = mainInfo && matInfo && mainType && matType;
    if (known && m_byPage < kChangePage) {
        const STRU_RAISE_PAGE& p = kPages[m_byPage];
        known = PetRaiseRange(m_byPage, mainInfo->wAptitudes[p.aptitude], mainType->wAptitudeTable[p.upper],
                              matInfo->wAptitudes[p.aptitude], matType->wAptitudeTable[p.upper], &low, &high);
    }
    if (!known) {
        if (range)
            range->setText("");
        return 1;
    }
    if (range) {
        wchar_t text[41];
        std::swprintf(text, 41, L"%d-%d", static_cast<int>(low), static_cast<int>(high));
        range->setText(ToUIString(text));
    }
    return 0;
}

void CPetNaturalUpFrame::ChoosePet(int32_t mode) {
    // Modes 1 and 3 pick the main pet, and 2 and 4 pick the material pet. The first exclusion
    // argument holds the main pet and the second the material pet, and only the pet on the other
    // side is excluded.
    auto* chooser = m_pWndMgr ? dynamic_cast<CPetChooseFrame*>(m_pWndMgr->GetDlg(L"PetChooseFrame", true)) : nullptr;
    if (!chooser)
        return;
    chooser->SetMode(mode);
    // The chooser leaves the other pet of this window out of its list.
    const bool pickingMain = mode == 1 || mode == 3;
    chooser->SetExcludedPets(pickingMain ? -1 : m_nMainPetId, pickingMain ? m_nMaterialPetId : -1);
    m_pWndMgr->ShowFrame(L"PetChooseFrame", true, true);
}

bool CPetNaturalUpFrame::OnChooseMainClick(const CEGUI::EventArgs& args) {
    if (AlreadyHandled(args))
        return false;
    ChoosePet(1);
    return true;
}
bool CPetNaturalUpFrame::OnChooseMaterialClick(const CEGUI::EventArgs& args) {
    if (AlreadyHandled(args))
        return false;
    ChoosePet(2);
    return true;
}
bool CPetNaturalUpFrame::OnChooseChangeMainClick(const CEGUI::EventArgs& args) {
    if (AlreadyHandled(args))
        return false;
    ChoosePet(3);
    return true;
}
bool CPetNaturalUpFrame::OnChooseChangeMaterialClick(const CEGUI::EventArgs& args) {
    if (AlreadyHandled(args))
        return false;
    ChoosePet(4);
    return true;
}

// Dropping an empty slot does nothing. Otherwise the pick and any pending confirmation are
// cleared, the view is moved to (-10, -10) as on close, and both page grounds of that side return
// to white.
void CPetNaturalUpFrame::DropPet(int which) {
    int32_t& petId = which == 0 ? m_nMainPetId : m_nMaterialPetId;
    if (petId == -1)
        return;
    petId = -1;
    // The chooser offers the dropped pet again; the other slot's pet stays excluded.
    if (auto* chooser = m_pWndMgr ? dynamic_cast<CPetChooseFrame*>(m_pWndMgr->GetDlg(L"PetChooseFrame", true)) : nullptr)
        chooser->SetExcludedPets(m_nMainPetId, m_nMaterialPetId);
    if (IModelView* view = (which == 0 ? m_mainPicture : m_materialPicture).GetView())
        view->SetPosition(-10, -10);
    m_bConfirmPending = false;
    const char* const backgrounds[2][2] = {{"Slot0BG", "Slot0_1BG"}, {"Slot1BG", "Slot1_1BG"}};
    for (const char* bg : backgrounds[which])
        if (CEGUI::Window* window = W(bg))
            window->setProperty("ImageColours", kWhite);
    Refresh();
}

bool CPetNaturalUpFrame::OnDropMainClick(const CEGUI::EventArgs&) {
    DropPet(0);
    return true;
}

bool CPetNaturalUpFrame::OnDropMaterialClick(const CEGUI::EventArgs&) {
    DropPet(1);
    return true;
}

bool CPetNaturalUpFrame::OnRaiseClick(const CEGUI::EventArgs&) {
    // A click arrives after its button-up, which the toolkit has already counted as handled.
    if (m_byPage == kChangePage)
        return true;
    IPet* main = FindPet(m_nMainPetId);
    // The main pet must meet the full page requirement. The material pet is checked for loyalty
    // only, against 105 on page 6 and 110 elsewhere, not for kind.
    if (!Qualifies(main, true))
        return true;
    IPet* mat = FindPet(m_nMaterialPetId);
    const STRU_PET_SHOW_INFO* matInfo = mat ? mat->GetShowInfo() : nullptr;
    if (!mat || !matInfo || matInfo->byPopularityMax < (m_byPage == 6 ? 105 : 110))
        return true;
    // Picking the same pet for both slots shows hint 2040 and leaves the event unhandled.
    if (m_nMainPetId == m_nMaterialPetId) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(2040);
        return false;
    }
    AskRaise();
    return true;
}

bool CPetNaturalUpFrame::OnChangeClick(const CEGUI::EventArgs& args) {
    if (AlreadyHandled(args))
        return false;
    if (!Hero() || m_byPage != kChangePage)
        return true;
    // Both pets must be held, valid, and qualify for the change page: kind 1 or 2 and level 30 or
    // more.
    for (int32_t id : {m_nMainPetId, m_nMaterialPetId}) {
        IPet* pet = FindPet(id);
        if (!pet || !pet->IsValid() || !Qualifies(pet, id == m_nMainPetId))
            return true;
    }
    if (m_nMainPetId == m_nMaterialPetId) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(2040);
        return false;
    }
    AskRaise();
    return true;
}

// The material pet is given up for good: the player confirms before the request goes.
void CPetNaturalUpFrame::AskRaise() {
    // The pair, the request code and the page are recorded when the question is asked, so
    // SendRaise and ReportChange use what was confirmed even if the tab changes while the box is
    // up.
    IPet* mat = FindPet(m_nMaterialPetId);
    auto* box = m_pWndMgr ? dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)) : nullptr;
    if (!mat || !box)
        return;
    m_bConfirmPending = true;
    m_nAskedMain = m_nMainPetId;
    m_nAskedMaterial = m_nMaterialPetId;
    m_byAskedCode = PetRaiseCode(m_byPage);
    m_byAskedPage = m_byPage;
    std::wstring text = L"宠物“" + std::wstring(mat->GetName() ? mat->GetName() : L"") + L"”将会消失，确定继续吗？";
    if (text.size() > kBoxTextLimit)
        text.resize(kBoxTextLimit);
    // Another window's box up: the question waits behind it.
    if (QueueMsgBox(kConfirmTag, text, 3))
        return;
    box->ShowMessage(0, 3, box, text, nullptr);
    m_pWndMgr->ShowFrame(L"MessageFrame", true, false);
    AskMsgBoxAnswer(kConfirmTag);
}

void CPetNaturalUpFrame::SendRaise() {
    m_bConfirmPending = false;
    // The pets may have changed while the box was up: only the asked pair, still held, is sent.
    if (m_nAskedMain != m_nMainPetId || m_nAskedMaterial != m_nMaterialPetId || !FindPet(m_nAskedMain) ||
        !FindPet(m_nAskedMaterial))
        return;
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->RaisePetAptitude(m_nAskedMain, m_nAskedMaterial, m_byAskedCode);
}

void CPetNaturalUpFrame::ReportChange(int16_t change, int16_t value) {
    if (!m_pHintMgr || !m_pWndMgr)
        return;
    // The aptitude name comes from the page that was asked, not the current tab.
    const std::wstring name = m_byAskedPage < kChangePage ? kPages[m_byAskedPage].kind : L"";
    const std::wstring verb = change < 0 ? L"退化了" : L"成长了";
    // The template is game data: its placeholders are filled, it is never a format.
    std::wstring tmpl;
    m_pHintMgr->FormatHintNoArgs(tmpl, 30009);
    // The sign of the change picks the verb and its size fills the number. For example, a wParam
    // of 0xFFF4 reads as -12 and fills 12 with the decline verb, followed by the new value.
    std::wstring text = CGuiHintMsgMgr::FillTemplate(tmpl, {std::abs(static_cast<int32_t>(change)), value}, false,
                                                     {name, verb, name});
    if (text.size() > kBoxTextLimit)
        text.resize(kBoxTextLimit);
    auto* box = dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true));
    if (!box)
        return;
    if (QueueMsgBox(0, text, 2))
        return;
    box->ShowMessage(0, 2, box, text, nullptr);
    m_pWndMgr->ShowFrame(L"MessageFrame", true, false);
    AskMsgBoxAnswer(0);
}

void CPetNaturalUpFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // A message for a window not yet created creates it first; if creation fails, the message is
    // dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    switch (id) {
    case k200FC6:
        // The window closes whether or not a hint was shown.
        if (static_cast<uint32_t>(wParam) != kNoText && m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
        OnClose(CEGUI::EventArgs());
        break;
    case k200FCF:
        ReportChange(static_cast<int16_t>(static_cast<uint16_t>(wParam)),
                     static_cast<int16_t>(static_cast<uint16_t>(lParam)));
        break;
    case MSG_MSGBOX_ANSWER:
        // The change report's box (tag 0) asks nothing; only the confirmation's answer acts.
        if (m_pPublisher && (wParam == 0 || wParam == static_cast<MsgValue>(kConfirmTag)))
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        if (wParam != static_cast<MsgValue>(kConfirmTag) || !m_bConfirmPending)
            break;
        // Only answer 2 sends the raise; any other answer just drops the pending confirmation.
        if (lParam == 2)
            SendRaise();
        else
            m_bConfirmPending = false;
        break;
    default:
        break;
    }
}

bool CPetNaturalUpFrame::OnCloseClick(const CEGUI::EventArgs& args) {
    if (AlreadyHandled(args))
        return false;
    return OnClose(args);
}

bool CPetNaturalUpFrame::OnClose(const CEGUI::EventArgs& args) {
    if (AlreadyHandled(args))
        return false;
    // Closing clears the picks, moves each view to (-10, -10) and returns it, but keeps the window
    // textures; Reset() destroys those.
    ResetContent();
    for (CPetModelPicture* picture : {&m_mainPicture, &m_materialPicture}) {
        if (IModelView* view = picture->GetView())
            view->SetPosition(-10, -10);
        picture->Release(m_pGameCore);
    }
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"PetNaturalUpFrame");
    if (m_pPublisher)
        m_pPublisher->Send(MSG_NPC_SUBWINDOW_CLOSED, 0, 0, 0, 0);
    HideGuideEffects();
    StopGuideStep(*this);
    return true;
}

bool CPetNaturalUpFrame::OnSkillHover(const CEGUI::EventArgs& args, int32_t petId) {
    // The slot hovered is looked up among the pets chosen for that side; an empty pick passes a
    // null pet.
    ShowPetSkillTip(m_pWndMgr, FindPet(petId), args, nullptr);
    return true;
}

bool CPetNaturalUpFrame::OnMainSkillHover(const CEGUI::EventArgs& args) { return OnSkillHover(args, m_nMainPetId); }
bool CPetNaturalUpFrame::OnMaterialSkillHover(const CEGUI::EventArgs& args) {
    return OnSkillHover(args, m_nMaterialPetId);
}

}  // namespace KZ
