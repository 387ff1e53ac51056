/*
 * Drives the head block: the hero's picture, level and bars, the shown pet's bars, and the
 * selected target's head. OnMessage maps game messages to Refresh, single-bar updates, target
 * changes, level notices, duel requests and hints. SetPublisher subscribes the same ids, leaving
 * out the pet-side ones in the earlier edition. Create picks child windows by edition, so many
 * window pointers stay null and each use checks them. Presses on the bars use medicine from the
 * main bag, and presses on the heads open menus or frames through the window manager.
 */
#include "frames/heads/HeadFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <cstdio>
#include <algorithm>
#include <cwchar>
#include <iterator>
#include <initializer_list>
#include <optional>

#include <CEGUI/CEGUI.h>

#include "Mgr/Edition.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/HeadImgMgr.h"
#include "frames/bars/FuncBarFrame2.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/HomeMenus.h"
#include "frames/common/PlayerMenuFrame.h"
#include "moltra/Engine.h"
#include "quenby/EarlyHeads.h"
#include "quenby/GameCore.h"
#include "quenby/Heads.h"
#include "quenby/PetLogic.h"
#include "quenby/WorldLogic.h"
#include "quenby/MenuLogic.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Message ids as the publisher delivers them; for kMsgText a wParam equal to kNoText means there
// is no hint to show.
constexpr uint32_t kMsgRefresh = 0x20040A;
constexpr uint32_t kMsgExpGain = 0x20040B;
constexpr uint32_t kMsgText8001 = 0x200411;
constexpr uint32_t kMsgRefresh2 = 0x20040F;
constexpr uint32_t kMsgPetRefresh = 0x200FC9;
constexpr uint32_t kMsgRefresh3 = 0x200B9E;
constexpr uint32_t kMsgLevelNotice = 0x200B7E;
constexpr uint32_t kMsgClearTarget = 0x200800;
constexpr uint32_t kMsgHomeTarget = 0x200801;
constexpr uint32_t kMsgPlayerTarget = 0x200802;
constexpr uint32_t kMsgDuel = 0x200806;
constexpr uint32_t kMsgPlayerNotice = 0x200807;
constexpr uint32_t kMsgText = 0x200808;
constexpr uint32_t kMsgHp = 0x200450;
constexpr uint32_t kMsgMp = 0x200451;
constexpr uint32_t kMsgRage = 0x200452;
constexpr uint32_t kMsgPetHp = 0x200FCD;
constexpr uint32_t kMsgPetMp = 0x200FCE;
constexpr uint32_t kMsgPetRefresh2 = 0x200FBE;
constexpr uint32_t kMsgPetRefresh3 = 0x200FC0;
constexpr uint32_t kMsgPetChanged = 0x200FC4;
constexpr uint32_t kMsgText9142 = 0x20081A;
constexpr uint32_t kMsgIdle = 0x200430;
constexpr uint32_t kNoText = 0x80000000u;
// Values of the state manager's GetState that this frame compares against.
constexpr int32_t kStateBattle = 1;
constexpr int32_t kStateHomeInstance = 9;
constexpr int32_t kStateLogon = 7;
// Index of the main bag, used both to look the bag up and in the hero's use request.
constexpr int32_t kMainBag = 2;

// The earlier edition has no pet side and subscribes none of these.
bool IsLeftOutEarly(uint32_t id) {
    // OnMessage also drops these ids in the earlier edition, so a delivery that arrives anyway is
    // ignored.
    switch (id) {
    case kMsgPetRefresh:
    case kMsgPetHp:
    case kMsgPetMp:
    case kMsgPetRefresh2:
    case kMsgPetRefresh3:
    case kMsgPetChanged:
    case kMsgText9142:
    case kMsgIdle:
        return true;
    default:
        return false;
    }
}

// A mouse event with no window and only the button set, used to call another frame's click handler
// directly.
CEGUI::MouseEventArgs EmptyMouseEvent(CEGUI::MouseButton button) {
    CEGUI::MouseEventArgs args(nullptr);
    args.button = button;
    return args;
}

void SetProgress(CEGUI::ProgressBar* bar, double value) {
    if (bar)
        bar->setProgress(static_cast<float>(value));
}

void SetWindowText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

// The model record's head picture on a window, or an empty picture when there is none.
void SetModelPicture(IGameDataMgr* data, uint32_t modelId, CEGUI::Window* window) {
    // A null window is skipped; a missing portrait record or a picture that fails to load blanks
    // the window instead.
    if (!window)
        return;
    const STRU_PORTRAIT_INFO* portrait = data ? data->GetPortrait(modelId) : nullptr;
    if (!portrait) {
        SetStaticImage(L"", window);
        return;
    }
    std::wstring file = portrait->strFile;
    // A single leading backslash is removed, so "\a\b.png" is loaded as "a\b.png".
    if (!file.empty() && file[0] == L'\\')
        file.erase(0, 1);
    // A picture the game data names but the client lacks leaves the head empty.
    try {
        SetImageFromFile(file, 0, 0, static_cast<int32_t>(portrait->dwWidth),
                         static_cast<int32_t>(portrait->dwHeight), window, true, 1.0f, 1.0f);
    } catch (const CEGUI::Exception&) {
        SetStaticImage(L"", window);
    }
}
}  // namespace

// Replaces each "%u" in turn with the next number. The search resumes after the inserted digits,
// so a digit never matches again. Surplus numbers are ignored and surplus "%u" stay as they are.
// Example: "%u/%u" with {35, 100} gives "35/100".
std::wstring FillUnsignedPlaces(const std::wstring& text, std::initializer_list<uint64_t> numbers) {
    std::wstring out = text;
    size_t from = 0;
    for (uint64_t number : numbers) {
        const size_t at = out.find(L"%u", from);
        if (at == std::wstring::npos)
            break;
        const std::wstring value = std::to_wstring(number);
        out.replace(at, 2, value);
        from = at + value.size();
    }
    return out;
}

// Tests two decimal fields of the type id. Example: 106019000 % 100000000 = 6019000, divided by
// 1000000 gives 6; 106019000 % 1000000 = 19000, divided by 1000 gives 19, so the id counts.
bool IsPetFoodType(uint32_t typeId) {
    return static_cast<uint8_t>((typeId % 100000000u) / 1000000u) == 6 &&
           static_cast<uint8_t>((typeId % 1000000u) / 1000u) == 19;
}

void CHeadFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // A message can arrive before the window is built; it builds the window first and is dropped
    // if that fails.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (Ombrel::IsEarlyEdition() && IsLeftOutEarly(id))
        return;
    switch (id) {
    case kMsgRefresh:
    case kMsgRefresh2:
    case kMsgPetRefresh:
    case kMsgRefresh3:
    case kMsgPetRefresh2:
    case kMsgPetRefresh3:
        Refresh();
        break;
    case kMsgExpGain:
        Refresh();
        // lParam points at the experience just gained, or is null.
        CheckLevelUpNotice(reinterpret_cast<const int64_t*>(lParam));
        break;
    case kMsgLevelNotice:
        CheckLevelUpNotice(reinterpret_cast<const int64_t*>(lParam));
        break;
    case kMsgText8001:
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(8001);
        break;
    case kMsgClearTarget:
        ClearTarget();
        break;
    case kMsgHomeTarget:
        // An id that is negative when read as signed is ignored, and the current target stays.
        if (static_cast<int32_t>(static_cast<uint32_t>(lParam)) < 0)
            break;
        m_byTargetKind = 1;
        m_dwTargetId = static_cast<uint32_t>(lParam);
        ShowTarget(0, 0);
        break;
    case kMsgPlayerTarget:
        // While the stored target id reads as negative, a new player target is ignored.
        if (static_cast<int32_t>(m_dwTargetId) < 0)
            break;
        m_dwTargetId = static_cast<uint32_t>(lParam);
        m_byTargetKind = 0;
        // wParam packs the press point, high 16 bits x and low 16 bits y, each read as signed; for
        // example, 0x00C80064 gives (200, 100).
        ShowTarget(static_cast<int16_t>((static_cast<uint32_t>(wParam) >> 16) & 0xFFFF),
                   static_cast<int16_t>(static_cast<uint32_t>(wParam) & 0xFFFF));
        break;
    case kMsgDuel: {
        // The record: a 32-bit value, then the requester's name.
        const auto* record = reinterpret_cast<const uint8_t*>(lParam);
        // A null record passes a null name, which leaves the duel window's requester all zeros.
        OnDuelRequest(record ? reinterpret_cast<const wchar_t*>(record + sizeof(uint32_t)) : nullptr);
        break;
    }
    case kMsgPlayerNotice: {
        const auto* record = reinterpret_cast<const uint32_t*>(lParam);
        // The player id is the record's second 32-bit value.
        if (record)
            ShowPlayerNotice(record[1]);
        break;
    }
    case kMsgText:
        if (static_cast<uint32_t>(wParam) != kNoText && m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
        break;
    case kMsgHp:
        OnHeroValueChanged(0, static_cast<int32_t>(lParam));
        break;
    case kMsgMp:
        OnHeroValueChanged(1, static_cast<int32_t>(lParam));
        break;
    case kMsgRage:
        // The rage message carries no value, so the bar takes the record's value.
        OnHeroValueChanged(2, std::nullopt);
        break;
    case kMsgPetHp:
        OnPetValueChanged(static_cast<int32_t>(wParam), static_cast<uint32_t>(lParam), true);
        break;
    case kMsgPetMp:
        OnPetValueChanged(static_cast<int32_t>(wParam), static_cast<uint32_t>(lParam), false);
        break;
    case kMsgPetChanged:
        // Refreshes only when the changed pet's id equals the shown pet's first id; that id is -1
        // when no pet is shown.
        if (static_cast<int32_t>(wParam) == CurrentPetId())
            Refresh();
        break;
    case kMsgText9142:
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(9142);
        break;
    default:
        break;
    }
}

void CHeadFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {kMsgRefresh, kMsgExpGain, kMsgText8001, 0u, kMsgRefresh2, kMsgPetRefresh, kMsgRefresh3,
                        kMsgLevelNotice, kMsgClearTarget, kMsgHomeTarget, kMsgPlayerTarget, kMsgDuel, kMsgPlayerNotice,
                        kMsgText, kMsgHp, kMsgMp, kMsgRage, kMsgPetHp, kMsgPetMp, kMsgPetRefresh2, kMsgPetRefresh3,
                        kMsgPetChanged, kMsgText9142, kMsgIdle})
        if (!Ombrel::IsEarlyEdition() || !IsLeftOutEarly(id))
            publisher->Subscribe(id, this);
}

bool CHeadFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Child names differ by edition. The earlier one uses Stamina, Dander, OnlineTime, Level and
    // the home heads; the later one uses the increment buttons, pet bars, Lv and PetLv. The other
    // edition's pointers stay null.
    const bool early = Ombrel::IsEarlyEdition();
    m_pStrings = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    auto child = [this](const char* name) { return GetChildWindow(CEGUI::String("HeadFrame/") + name); };
    auto bar = [&](const char* name) { return dynamic_cast<CEGUI::ProgressBar*>(child(name)); };
    if (!early)
        for (int n = 1; n <= 3; ++n) {
            char name[40];
            std::snprintf(name, sizeof name, "IncButton%d", n);
            m_pIncButton[n - 1] = child(name);
        }
    m_pPlayerIcon = child("PlayerIcon");
    m_pTargetIcon = child("PlayerTargetIcon");
    m_pTargetIconBG = child("PlayerTargetIconBG");
    m_pHp = bar("HP");
    m_pMp = bar("MP");
    m_pRage = bar(early ? "Stamina" : "Rage");
    m_pExp = bar("Exp");
    if (early) {
        m_pDander = bar("Dander");
        // In the earlier edition the hunger bar is the window named OnlineTime.
        m_pHunger = bar("OnlineTime");
        m_pLv = child("Level");
        m_pHomeIcon = child("HomeTargetIcon");
        m_pHomeIconBG = child("HomeTargetIconBG");
    } else {
        m_pPetHp = bar("PetHP");
        m_pPetMp = bar("PetMP");
        m_pPetLoyal = bar("PetLoyal");
        m_pPetExp = bar("PetExp");
        m_pPetIcon = child("PetIcon");
        m_pLv = child("Lv");
        m_pPetLv = child("PetLv");
    }
    // Starts with no target and every target head hidden.
    ClearTarget();

    using Handler = bool (CHeadFrame::*)(const CEGUI::EventArgs&);
    // Skips null windows, so the bindings for parts this edition lacks do nothing.
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event, Handler handler) {
        if (!window)
            return;
        AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    const CEGUI::String& down = CEGUI::Window::EventMouseButtonDown;
    CEGUI::Window* eat = early ? nullptr : child("EatButton");
    CEGUI::Window* dander = early ? nullptr : child("DanderButton");
    bind(m_pPlayerIcon, down, &CHeadFrame::OnPlayerIconClicked);
    bind(m_pPetIcon, down, &CHeadFrame::OnPetIconClicked);
    bind(eat, down, &CHeadFrame::OnEatPressed);
    bind(dander, down, &CHeadFrame::OnDanderPressed);
    bind(m_pHp, down, &CHeadFrame::OnHpBarPressed);
    bind(m_pMp, down, &CHeadFrame::OnMpBarPressed);
    bind(m_pPetHp, down, &CHeadFrame::OnPetHpBarPressed);
    bind(m_pPetMp, down, &CHeadFrame::OnPetMpBarPressed);
    bind(m_pTargetIconBG, down, &CHeadFrame::OnTargetPressed);
    // The earlier edition shows the target heads with their backgrounds; pressing either opens the menu.
    if (early)
        for (CEGUI::Window* head : {m_pTargetIcon, m_pHomeIcon, m_pHomeIconBG})
            bind(head, down, &CHeadFrame::OnTargetPressed);
    bind(m_pTargetIcon, CEGUI::Window::EventMouseMove, &CHeadFrame::OnTargetHover);
    // A press anywhere on GUIRoot reaches OnSheetPressed, which clears the target for button value
    // 1.
    bind(CEGUI::CWindowMgr::GetWindow("GUIRoot"), down, &CHeadFrame::OnSheetPressed);
    // IncButton1 toggles the pet sheet, and IncButton2 and IncButton3 the player sheet; Refresh
    // shows them for free pet points, free points and enough experience.
    bind(m_pIncButton[0], CEGUI::Window::EventMouseClick, &CHeadFrame::OnPetPointsButtonClicked);
    bind(m_pIncButton[1], CEGUI::Window::EventMouseClick, &CHeadFrame::OnPointsButtonClicked);
    bind(m_pIncButton[2], CEGUI::Window::EventMouseClick, &CHeadFrame::OnLevelUpButtonClicked);
    if (!early)
        bind(child("HelperButton"), CEGUI::Window::EventMouseClick, &CHeadFrame::OnHelperClicked);
    // Quick presses (a second medicine, a head picture toggled back) are presses, not double clicks.
    for (CEGUI::Window* window : {m_pPlayerIcon, m_pPetIcon, eat, dander, static_cast<CEGUI::Window*>(m_pHp),
                                  static_cast<CEGUI::Window*>(m_pMp), static_cast<CEGUI::Window*>(m_pPetHp),
                                  static_cast<CEGUI::Window*>(m_pPetMp), m_pTargetIconBG, early ? m_pTargetIcon : nullptr,
                                  m_pHomeIcon, m_pHomeIconBG})
        if (window)
            window->setWantsMultiClickEvents(false);
    // The root's "always on top" switch of the older toolkit: the block stays above the scene.
    if (m_pRootWnd)
        m_pRootWnd->setAlwaysOnTop(true);
    if (early)
        return true;
    if (CEGUI::Window* upline = child("UplineBtn"))
        upline->setVisible(false);
    // Each increment button gets a particle effect centred on it and sized to it; a 24 x 24
    // button, for example, centres at (12, 12).
    for (int index : {0, 2, 1}) {
        CEGUI::Window* button = m_pIncButton[index];
        if (!button)
            continue;
        const float width = button->getWidth().d_offset, height = button->getHeight().d_offset;
        CEGUI::CWindowExt::SetParticle(button, GetRenderer(), "data/particle/scene/ty_jm03.pscript",
                                       static_cast<int16_t>(width * 0.5f), static_cast<int16_t>(height * 0.5f));
        CEGUI::CWindowExt::ChangeParticle(button, GetRenderer(), static_cast<int16_t>(static_cast<uint16_t>(width)),
                                          static_cast<int16_t>(static_cast<uint16_t>(height)));
    }
    return true;
}

// Returns 0 when the state manager is missing, a value that no state test in this frame matches.
int32_t CHeadFrame::GameState() const {
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    return state ? state->GetState() : 0;
}

IBag* CHeadFrame::MainBag() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(kMainBag) : nullptr;
}

void CHeadFrame::SetBarTip(CEGUI::Window* bar, uint32_t textId, std::initializer_list<uint64_t> numbers,
                           const wchar_t* prefix) {
    const wchar_t* text = m_pStrings ? m_pStrings->GetText(textId) : nullptr;
    if (bar && text)
        bar->setTooltipText(ToGuiString(prefix + FillUnsignedPlaces(text, numbers)));
}

// A bar's share when its maximum is not 0, and its tooltip: the prefix, then the text filled with the
// numbers.
void CHeadFrame::SetBar(CEGUI::ProgressBar* bar, double value, double max, uint32_t textId,
                        std::initializer_list<uint64_t> numbers, const wchar_t* prefix) {
    // A zero maximum leaves the bar's progress as it was, but the tooltip is still rewritten.
    if (max != 0)
        SetProgress(bar, value / max);
    SetBarTip(bar, textId, numbers, prefix);
}

const STRU_PET_SHOW_INFO* CHeadFrame::CurrentPetRecord() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const IPet* pet = hero ? hero->GetShownPet() : nullptr;
    return pet ? pet->GetShowInfo() : nullptr;
}

int32_t CHeadFrame::CurrentPetId() const {
    const STRU_PET_SHOW_INFO* pet = CurrentPetRecord();
    return pet ? static_cast<int32_t>(pet->dwFirstId) : -1;
}

void CHeadFrame::Refresh() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return;
    const STRU_HERO_INFO* infoRecord = hero->GetHeroInfo();
    const STRU_UNIT_ATTRIB_VALUES* maxRecord = hero->GetAttribValues();
    if (!infoRecord || !maxRecord)
        return;
    const STRU_HERO_INFO& info = *infoRecord;
    const uint8_t level = static_cast<uint8_t>(hero->GetLevel());
    const bool early = Ombrel::IsEarlyEdition();
    // The earlier edition fills a level template; the later one shows the bare digits.
    SetWindowText(m_pLv, early ? CGuiHintMsgMgr::FillTemplate(L"%d级", {level}, false, {}) : std::to_wstring(level));
    if (m_pLv && m_pStrings)
        if (const wchar_t* tip = m_pStrings->GetText(100586))
            m_pLv->setTooltipText(ToGuiString(tip));
    // The earlier edition's experience bar shows the cleanliness, and it has no increment buttons.
    if (m_pGameData && !early) {
        // The experience needed for the next level. A need of 0 or less leaves the bar and both
        // increment buttons as they were.
        const int32_t need = m_pGameData->GetLevelExp(static_cast<uint8_t>(level + 1));
        if (need > 0) {
            // Shown once experience reaches the need, and only below level 100.
            if (m_pIncButton[2])
                m_pIncButton[2]->setVisible(info.nExperience >= need && level < 100);
            if (m_pIncButton[1])
                m_pIncButton[1]->setVisible(info.dwFreePoints != 0);
            SetBar(m_pExp, static_cast<double>(info.nExperience), need, 100210,
                   {static_cast<uint64_t>(info.nExperience), static_cast<uint64_t>(need)});
        }
    }
    // Rewrites all three hero bars from the records; in the earlier edition the third one is the
    // stamina.
    for (int index = 0; index < 3; ++index)
        OnHeroValueChanged(index, std::nullopt);
    if (early)
        RefreshLifeBars(false);
    RefreshPlayerIcon();
    if (early)
        return;

    CEGUI::Window* petLvBg = GetChildWindow("HeadFrame/PetLvbg");
    if (const STRU_PET_SHOW_INFO* record = CurrentPetRecord()) {
        const STRU_PET_SHOW_INFO& pet = *record;
        if (petLvBg)
            petLvBg->setVisible(true);
        // 0 without game data, so the pet experience bar then keeps its old state.
        const int32_t petNeed =
            m_pGameData ? m_pGameData->GetPetLevelExp(static_cast<uint8_t>(pet.byLevel + 1)) : 0;
        SetWindowText(m_pPetLv, std::to_wstring(pet.byLevel));
        if (m_pIncButton[0])
            m_pIncButton[0]->setVisible(pet.dwValueE != 0);
        const uint16_t* f = pet.wAttributes;
        const int64_t exp = static_cast<int64_t>(pet.qwPoints);
        // Example: HP 120 of 400 sets the bar to 0.3 and fills the tip with 120 and 400.
        SetBar(m_pPetHp, f[kPetHp], f[kPetMaxHp], 100205, {f[kPetHp], f[kPetMaxHp]});
        SetBar(m_pPetMp, f[kPetMp], f[kPetMaxMp], 100206, {f[kPetMp], f[kPetMaxMp]});
        SetBar(m_pPetLoyal, pet.byPopularity, pet.byPopularityMax, 100207, {pet.byPopularity, pet.byPopularityMax});
        // Past the last level the table gives -1: like the hero's, the bar and its tip stay as they are.
        if (petNeed > 0)
            SetBar(m_pPetExp, static_cast<double>(exp), petNeed, 100208,
                   {static_cast<uint64_t>(exp), static_cast<uint32_t>(petNeed)});
        SetModelPicture(m_pGameData, pet.wPetDataId, m_pPetIcon);
    } else {
        // With no shown pet, every pet bar is cleared of text and progress, the pet head is
        // blanked and the level background and pet points button are hidden.
        for (CEGUI::Window* window : {static_cast<CEGUI::Window*>(m_pPetHp), static_cast<CEGUI::Window*>(m_pPetMp),
                                      static_cast<CEGUI::Window*>(m_pPetLoyal), m_pPetLv,
                                      static_cast<CEGUI::Window*>(m_pPetExp)})
            SetWindowText(window, L"");
        if (m_pPetIcon)
            SetStaticImage(L"", m_pPetIcon);
        if (petLvBg)
            petLvBg->setVisible(false);
        for (CEGUI::ProgressBar* petBar : {m_pPetHp, m_pPetMp, m_pPetLoyal, m_pPetExp})
            SetProgress(petBar, 0.0);
        if (m_pIncButton[0])
            m_pIncButton[0]->setVisible(false);
    }
}

void CHeadFrame::RefreshPlayerIcon() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!info || !m_pPlayerIcon)
        return;
    if (Ombrel::IsEarlyEdition()) {
        // No uploaded pictures: always the model's.
        const STRU_HERO_LOOK_INFO* look = hero->GetLookInfo();
        SetModelPicture(m_pGameData, look ? look->dwModelId : 0, m_pPlayerIcon);
        if (const wchar_t* tip = m_pStrings ? m_pStrings->GetText(100201) : nullptr)
            m_pPlayerIcon->setTooltipText(ToGuiString(tip));
        return;
    }
    CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr;
    // With an uploaded picture the head-image manager sets it by the hero's id; otherwise it is
    // removed and the model's head is set in its place.
    if (info->byHasPicture != 0) {
        if (heads)
            heads->SetHeadImage(m_pPlayerIcon, hero->GetId());
        return;
    }
    if (heads)
        heads->RemoveHeadImage(m_pPlayerIcon);
    const STRU_HERO_LOOK_INFO* look = hero->GetLookInfo();
    SetModelPicture(m_pGameData, look ? look->dwModelId : 0, m_pPlayerIcon);
}

// One of the hero's bars (0 HP, 1 MP, 2 rage) moved to a value (none: the record's); its tooltip keeps
// the record's value.
void CHeadFrame::OnHeroValueChanged(int index, std::optional<int32_t> value) {
    // The earlier edition's third bar is the stamina, which the hero's records do not hold.
    if (index == 2 && Ombrel::IsEarlyEdition()) {
        RefreshLifeBars(true);
        return;
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* max = hero ? hero->GetAttribValues() : nullptr;
    if (!info || !max)
        return;
    // The index picks the same slot in both arrays and in the maximum record (0 life, 1 mana, 2
    // rage), and text ids 100202 to 100204.
    const int32_t current[3] = {info->nLife, info->nMana, info->nRage};
    CEGUI::ProgressBar* bars[3] = {m_pHp, m_pMp, m_pRage};
    SetBar(bars[index], value.value_or(current[index]), max->nValues[index], 100202u + static_cast<uint32_t>(index),
           {static_cast<uint32_t>(current[index]), static_cast<uint32_t>(max->nValues[index])});
}

void CHeadFrame::OnPetValueChanged(int32_t petId, uint32_t value, bool hp) {
    const STRU_PET_SHOW_INFO* pet = CurrentPetRecord();
    // Updates for any pet other than the shown one are ignored.
    if (!pet || petId != static_cast<int32_t>(pet->dwFirstId))
        return;
    const uint16_t max = pet->wAttributes[hp ? kPetMaxHp : kPetMaxMp];
    SetBar(hp ? m_pPetHp : m_pPetMp, value, max, hp ? 100205 : 100206, {value, max});
}

// Shows hint 9089 when the hero has reached the next level's need at level 10 to 99. It needs the
// game data, the window manager and the FuncBar2Frame dialog.
void CHeadFrame::CheckLevelUpNotice(const int64_t* gain) {
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (!data || !m_pWndMgr)
        return;
    if (!dynamic_cast<CFuncBarFrame2*>(m_pWndMgr->GetDlg(L"FuncBar2Frame", true)))
        return;
    IHero* hero = m_pGameCore->GetHero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!info)
        return;
    const uint8_t level = static_cast<uint8_t>(hero->GetLevel());
    const int64_t need = data->GetLevelExp(static_cast<uint8_t>(level + 1));
    // Needs of 0 or -1 end the check.
    if (need == 0 || need == -1)
        return;
    const int64_t exp = info->nExperience;
    // At logon, any experience at or above the need counts. Otherwise a gain must cross the need
    // from below; for example, need 1000, experience 950 and gain 60 give 950 < 1000 and 1010 >=
    // 1000. Without a gain, the experience must equal the need exactly.
    if (GameState() == kStateLogon) {
        if (exp < need)
            return;
    } else {
        if (exp > need)
            return;
        if (gain ? !(exp < need && exp + *gain >= need) : exp != need)
            return;
    }
    if (level >= 10 && level <= 99 && m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(9089);
}

void CHeadFrame::ClearTarget() {
    m_dwTargetId = 0;
    // 255 is the no-target kind; kMsgPlayerTarget sets 0 and kMsgHomeTarget sets 1.
    m_byTargetKind = 255;
    if (m_pTargetIcon)
        m_pTargetIcon->setVisible(false);
    if (m_pTargetIconBG)
        m_pTargetIconBG->setVisible(false);
    for (CEGUI::Window* home : {m_pHomeIcon, m_pHomeIconBG})
        if (home)
            home->setVisible(false);
}

void CHeadFrame::ShowTarget(int16_t x, int16_t y) {
    if (m_byTargetKind == 255) {
        ClearTarget();
        return;
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const uint32_t heroId = hero ? hero->GetId() : 0;
    // A target that is neither the hero nor a player known to the menu logic is dropped.
    if (m_dwTargetId != heroId && !GetMenuLogic()->GetPlayer(m_dwTargetId)) {
        ClearTarget();
        return;
    }
    if (Ombrel::IsEarlyEdition()) {
        ShowEarlyTarget();
        return;
    }
    // In the later edition only player targets get a head; an estate target keeps its kind and id
    // but shows nothing.
    if (m_byTargetKind != 0)
        return;
    if (m_pTargetIcon)
        m_pTargetIcon->setVisible(true);
    if (m_pTargetIconBG)
        m_pTargetIconBG->setVisible(false);
    // Opens the player menu at once, as a right press at the message's point would.
    CEGUI::MouseEventArgs args(nullptr);
    args.position = CEGUI::Vector2f(static_cast<float>(x), static_cast<float>(y));
    args.button = CEGUI::RightButton;
    OnTargetPressed(args);
}

IEarlyHeadBars* CHeadFrame::EarlyBars() const { return dynamic_cast<IEarlyHeadBars*>(m_pGameCore); }

// The earlier edition's stamina, dander, cleanliness and hunger bars (only the stamina on its own
// message); a zero maximum leaves a bar as it was.
void CHeadFrame::RefreshLifeBars(bool staminaOnly) {
    IEarlyHeadBars* early = EarlyBars();
    const STRU_HEAD_LIFE_BARS* bars = early ? early->GetHeadLifeBars() : nullptr;
    if (!bars)
        return;
    const STRU_HEAD_LIFE_BARS& b = *bars;
    // In this edition m_pRage is the stamina bar and m_pExp shows cleanliness.
    SetBar(m_pRage, b.dwStamina, b.dwStaminaMax, 100204, {b.dwStamina, b.dwStaminaMax});
    if (staminaOnly)
        return;
    SetBar(m_pDander, b.dwDander, b.dwDanderMax, 100205, {b.dwDander, b.dwDanderMax});
    SetBar(m_pExp, b.dwClean, b.dwCleanMax, 100544, {b.dwClean, b.dwCleanMax}, L"清洁:");
    SetBar(m_pHunger, b.dwHunger, b.dwHungerMax, 100541, {b.dwHunger, b.dwHungerMax}, L"饥饿:");
}

bool CHeadFrame::TargetLooks(std::wstring* name, uint32_t* modelId) const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // The hero uses his own look; anyone else comes from the menu logic's player list. The result
    // is false, with the outputs untouched, when neither knows the id.
    if (hero && m_dwTargetId == hero->GetId()) {
        const STRU_HERO_LOOK_INFO* look = hero->GetLookInfo();
        *name = hero->GetName() ? hero->GetName() : L"";
        *modelId = look ? look->dwModelId : 0;
        return true;
    }
    const STRU_MENU_PLAYER* player = GetMenuLogic()->GetPlayer(m_dwTargetId);
    if (!player)
        return false;
    *name = player->name;
    *modelId = player->modelId;
    return true;
}

// The earlier edition: a player target shows his model on the target head with its background; an
// estate model shows its owner's on a head of its own, named "<owner>的家园". The menu waits for a
// press on the head.
void CHeadFrame::ShowEarlyTarget() {
    std::wstring name;
    uint32_t modelId = 0;
    if (!TargetLooks(&name, &modelId)) {
        ClearTarget();
        return;
    }
    // Kind 1 shows the estate head pair and hides the player head pair; any other kind does the
    // reverse.
    const bool home = m_byTargetKind == 1;
    for (CEGUI::Window* window : {m_pTargetIcon, m_pTargetIconBG})
        if (window)
            window->setVisible(!home);
    for (CEGUI::Window* window : {m_pHomeIcon, m_pHomeIconBG})
        if (window)
            window->setVisible(home);
    SetModelPicture(m_pGameData, modelId, home ? m_pHomeIcon : m_pTargetIcon);
    // Only the estate head gets a tooltip, naming the owner.
    if (home && m_pHomeIcon)
        m_pHomeIcon->setTooltipText(ToGuiString(CGuiHintMsgMgr::FillTemplate(L"%s的家园", {}, false, {name})));
}

bool CHeadFrame::OnTargetPressed(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    const int32_t x = mouse ? static_cast<int32_t>(mouse->position.d_x) : 0;
    const int32_t y = mouse ? static_cast<int32_t>(mouse->position.d_y) : 0;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const uint32_t heroId = hero ? hero->GetId() : 0;
    // Kind 0 opens the player menu at the press point, and kind 1 the estate model menu; any other
    // kind only hides the head tooltips.
    if (m_byTargetKind == 0 && m_pWndMgr) {
        m_pWndMgr->ShowFrame(L"PlayerMenuFrame", true, true);
        if (auto* menu = dynamic_cast<CPlayerMenuFrame*>(m_pWndMgr->GetDlg(L"PlayerMenuFrame", true))) {
            menu->PlaceAt(x, y, true);
            menu->SetTarget(m_dwTargetId);
            menu->RefreshItems();
            // The earlier edition leaves the pet view (Menu13) and Menu15 to the menu.
            const bool early = Ombrel::IsEarlyEdition();
            // Menu10 starts disabled and is enabled only for another player whose state flags,
            // masked with 0x1E0, equal 0x20.
            menu->SetItemEnabledPath(L"PlayerMenuFrame/Menu10", false);
            if (!early)
                menu->SetItemEnabledPath(L"PlayerMenuFrame/Menu15", true);
            if (m_dwTargetId != heroId) {
                if (const STRU_MENU_PLAYER* player = GetMenuLogic()->GetPlayer(m_dwTargetId)) {
                    menu->SetItemEnabledPath(L"PlayerMenuFrame/Menu10", (player->stateFlags & 0x1E0) == 0x20);
                    if (!early)
                        menu->SetItemEnabledPath(L"PlayerMenuFrame/Menu13",
                                                 GetHeadsLogic()->IsPetViewable(m_dwTargetId));
                }
            }
            const STRU_HERO_LOOK_INFO* look = hero ? hero->GetLookInfo() : nullptr;
            IGuildMgr* guilds = m_pGameCore->GetGuildMgr();
            // Menu11 needs another player as target, a hero look with a guild id other than -1,
            // and the hero listed as a member of the guild manager.
            menu->SetItemEnabledPath(L"PlayerMenuFrame/Menu11", m_dwTargetId != heroId && look &&
                                                                    look->nGuildId != -1 && guilds &&
                                                                    guilds->GetMember(heroId) != nullptr);
            menu->DisableMenu8(hero && hero->IsCampRestricted());
        }
    } else if (m_byTargetKind == 1) {
        CHomeModelFrame::OpenForHead(m_dwTargetId, x, y);
    }
    // Hides any tooltip already open on either head.
    for (CEGUI::Window* head : {m_pTargetIcon, m_pHomeIcon})
        if (head)
            if (CEGUI::Tooltip* tip = head->getTooltip())
                tip->hide();
    return true;
}

bool CHeadFrame::OnTargetHover(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    std::wstring name;
    if (hero && m_dwTargetId == hero->GetId()) {
        name = hero->GetName() ? hero->GetName() : L"";
    } else {
        const STRU_MENU_PLAYER* player = GetMenuLogic()->GetPlayer(m_dwTargetId);
        if (!player)
            return false;
        name = player->name;
    }
    if (m_pTargetIcon)
        m_pTargetIcon->setTooltipText(ToGuiString(name));
    return true;
}

bool CHeadFrame::OnSheetPressed(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 1)
        return false;
    // Clears only when a target is set; the press counts as handled either way.
    if (m_byTargetKind != 255)
        ClearTarget();
    return true;
}

bool CHeadFrame::UseDrug(uint8_t kind, bool pet) {
    // In battle nothing is used, but true is still returned.
    if (GameState() == kStateBattle)
        return true;
    IBag* bag = MainBag();
    if (!bag)
        return true;
    IHero* hero = m_pGameCore->GetHero();
    auto usable = [&](IItem* item) { return pet ? item->IsUsableOn(1) : hero && hero->CanUseItem(item, 1); };
    // Picks the usable item of the given kind with the smallest use order, keeping the first slot
    // on ties; for example, orders 5 at slot 3 and 2 at slot 7 pick slot 7.
    int32_t chosen = -1;
    uint32_t best = 0;
    for (int32_t pos = 0; pos < bag->GetCount(); ++pos) {
        IItem* item = bag->GetItem(pos, 0);
        if (!item || item->GetUseKind() != kind || !usable(item))
            continue;
        if (chosen < 0 || item->GetUseOrder() < best) {
            chosen = pos;
            best = item->GetUseOrder();
        }
    }
    // With no fitting item, hint 7018 is shown and false returned.
    if (chosen < 0) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(7018);
        return false;
    }
    IItem* item = bag->GetItem(chosen, 0);
    // An item whose charges have reached its limit is not used, and no hint is shown.
    if (!item || item->GetCharges() >= item->GetChargeLimit() || !usable(item))
        return false;
    // Pet items go through the request sender with the shown pet's id; hero items go through the
    // hero with the main bag's index and his own id.
    if (pet) {
        if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
            sender->UseItemOnPet(CurrentPetId(), chosen);
    } else if (hero)
        hero->UseItem(kMainBag, chosen, hero->GetId());
    bag->SetPending(chosen);
    return true;
}

bool CHeadFrame::UseHeroDrug(uint8_t kind) { return UseDrug(kind, false); }
bool CHeadFrame::UsePetDrug(uint8_t kind) { return UseDrug(kind, true); }

bool CHeadFrame::OnHpBarPressed(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 1)
        return false;
    UseHeroDrug(2);
    // The guide hook runs after the attempt, whether or not an item was used.
    OnGuideTargetClicked(m_pHp);
    return true;
}

bool CHeadFrame::OnMpBarPressed(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 1)
        return false;
    UseHeroDrug(3);
    OnGuideTargetClicked(m_pMp);
    return true;
}

bool CHeadFrame::OnPetHpBarPressed(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 1)
        return false;
    UsePetDrug(2);
    return true;
}

bool CHeadFrame::OnPetMpBarPressed(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 1)
        return false;
    UsePetDrug(3);
    return true;
}

bool CHeadFrame::OnEatPressed(const CEGUI::EventArgs&) {
    if (GameState() == kStateBattle)
        return true;
    const STRU_PET_SHOW_INFO* pet = CurrentPetRecord();
    if (!pet)
        return true;  // no current pet: nothing to feed
    const int32_t petId = static_cast<int32_t>(pet->dwFirstId);
    // Full popularity shows hint 2073 and feeds nothing.
    if (pet->byPopularity == pet->byPopularityMax) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(2073);
        return true;
    }
    IBag* bag = MainBag();
    if (!bag)
        return true;
    int32_t chosen = -1, smallest = 0;
    for (int32_t pos = 0; pos < bag->GetCount(); ++pos) {
        IItem* item = bag->GetItem(pos, 0);
        if (!item || !IsPetFoodType(item->GetTypeId()) || item->GetCount() == 0 || !item->IsUsableOn(1))
            continue;
        // The count is read as a signed 16-bit number, and the smallest stack is fed first; stacks
        // of 4 and 9, for example, feed from the 4.
        const int32_t count = static_cast<int16_t>(item->GetCount());
        if (chosen < 0 || count < smallest) {
            chosen = pos;
            smallest = count;
        }
    }
    if (chosen < 0) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(7018);
        return true;
    }
    IItem* item = bag->GetItem(chosen, 0);
    if (!item || item->GetCharges() >= item->GetChargeLimit() || !item->IsUsableOn(1))
        return true;
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->UseItemOnPet(petId, chosen);
    bag->SetPending(chosen);
    return true;
}

void CHeadFrame::OnDuelRequest(const wchar_t* name) {
    if (!m_pWndMgr)
        return;
    auto* duel = dynamic_cast<CDuelFrame*>(m_pWndMgr->GetDlg(L"DuelFrame", true));
    if (duel) {
        // The requester buffer is zeroed, then up to 12 characters of the name are copied into it.
        std::fill(std::begin(duel->m_szRequester), std::end(duel->m_szRequester), L'\0');
        if (name)
            for (size_t i = 0; i < 12 && name[i]; ++i)
                duel->m_szRequester[i] = name[i];
    }
    // Refused before the window opens, so it is never shown and closed within one showing.
    if (duel && duel->RefuseIfInArena())
        return;
    const int32_t state = GameState();
    // In game states 1, 4 and 5 the duel window is asked with false, otherwise with true.
    if (state == 1 || state == 4 || state == 5)
        m_pWndMgr->ShowFrame(L"DuelFrame", false, true);
    else
        m_pWndMgr->ShowFrame(L"DuelFrame", true, true);
}

void CHeadFrame::ShowPlayerNotice(uint32_t playerId) {
    const STRU_MENU_PLAYER* player = GetMenuLogic()->GetPlayer(playerId);
    if (player && m_pHintMgr)
        m_pHintMgr->ShowHint(13014, {}, {player->name});
}

bool CHeadFrame::OnPlayerIconClicked(const CEGUI::EventArgs& args) {
    // In the estate instance state the press is swallowed with no effect.
    if (GameState() == kStateHomeInstance)
        return true;
    if (m_pWndMgr) {
        // Acts as a left click on the function bar's info button.
        if (auto* bar = dynamic_cast<CFuncBarFrame2*>(m_pWndMgr->GetDlg(L"FuncBar2Frame", true)))
            bar->OnInfoClicked(EmptyMouseEvent(CEGUI::LeftButton));
    }
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    OnGuideTargetClicked(window ? window->window : nullptr);
    return true;
}

bool CHeadFrame::OnPetIconClicked(const CEGUI::EventArgs& args) {
    if (GameState() == kStateHomeInstance)
        return true;
    if (m_pWndMgr) {
        if (auto* bar = dynamic_cast<CFuncBarFrame2*>(m_pWndMgr->GetDlg(L"FuncBar2Frame", true)))
            bar->OnPetClicked(EmptyMouseEvent(CEGUI::LeftButton));
        // After the bar's click, PetExtFrame follows whether PetInfoFrame is visible.
        const bool petShown = m_pWndMgr->IsFrameVisible(L"PetInfoFrame", false);
        m_pWndMgr->ShowFrame(L"PetExtFrame", petShown, true);
    }
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    OnGuideTargetClicked(window ? window->window : nullptr);
    return true;
}

void CHeadFrame::TogglePlayerSheet() {
    if (!m_pWndMgr)
        return;
    m_pWndMgr->ToggleFrame(L"PlayerInfoFrame");
    // After the toggle, the sheet, if it exists, is set to its first tab.
    if (CBaseDlg* sheet = m_pWndMgr->GetDlg(L"PlayerInfoFrame", true))
        if (auto* tab = dynamic_cast<CEGUI::TabControl*>(sheet->GetChildWindow("PlayerInfoFrame/TabCtrl")))
            tab->setSelectedTabAtIndex(0);
}

bool CHeadFrame::OnLevelUpButtonClicked(const CEGUI::EventArgs& args) {
    // Only button value 0 is handled; other buttons pass through unhandled.
    if (MouseButton(args) != 0)
        return false;
    TogglePlayerSheet();
    return true;
}

bool CHeadFrame::OnPointsButtonClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    TogglePlayerSheet();
    return true;
}

bool CHeadFrame::OnPetPointsButtonClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"PetInfoFrame");
    return true;
}

bool CHeadFrame::OnDanderPressed(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"MagicCardFrame");
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    // Turns the pressed button's alarm off after toggling the card frame.
    if (window && window->window)
        CEGUI::CWindowExt::SetAlarm(window->window, false, 7, false);
    return true;
}

bool CHeadFrame::OnHelperClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (window && window->window)
        CEGUI::CWindowExt::SetAlarm(window->window, false, 7, false);
    if (!m_pWndMgr)
        return true;
    // The help window is fetched before the toggle and asked for topic 1204 whether the toggle
    // showed or hid it.
    auto* help = dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true));
    m_pWndMgr->ToggleFrame(L"HelpDocFrame");
    if (help)
        help->OpenTopic(1204);
    return true;
}

}  // namespace KZ
