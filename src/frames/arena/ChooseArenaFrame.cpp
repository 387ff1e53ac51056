/*
 * Lets the player pick two unlocked generals, either to confirm them for an arena battle against a
 * timer or to begin a practice battle. Refresh switches the widgets between the two modes and
 * shows both sides' heads, levels and professions. When the hero has an arena opponent, it lays
 * out the generals through FillGeneralList, which stores each general's id as its portrait's
 * window ID. OnGeneralClick moves ids into and out of m_abyChosen and the first two chosen boxes,
 * and OnConfirmClick or OnBeginClick sends them. UpdateScenePosition runs the choice timer, and
 * closing resets every choice through ResetContent.
 */
#include "frames/arena/ChooseArenaFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/arena/ArenaCommon.h"
#include "frames/arena/ArenaGenralInfoFrame.h"
#include "frames/common/MilitaryTooltipsFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/MgrLogic.h"
#include "tolvane/MapMgr.h"
#include "wendrel/WindowExt.h"
#include "wnd/WndImages.h"

namespace KZ {
using namespace arena_ui;

namespace {
// Generals are drawn at two thirds of their size and practice faces at three quarters.
constexpr float kGeneralScale = 0.67f, kFaceScale = 0.75f;
// Current-map kind on which practice cannot begin; OnBeginClick answers it with hint 12075.
constexpr uint8_t kPracticeBarredMapKind = 5;

// Formats one integer into a 32-character buffer.
std::wstring Text(const wchar_t* format, int32_t n) {
    wchar_t text[32];
    std::swprintf(text, 32, format, n);
    return text;
}
}  // namespace

// A function-local static, so every CChooseArenaFrame shares one throttle counter, and it keeps
// its value across openings of the frame.
uint32_t& CChooseArenaFrame::DisplayThrottle() {
    static uint32_t throttle = 0;
    return throttle;
}

bool CChooseArenaFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Cached once here; FillGeneralList, OnGeneralClick and OnConfirmClick read it instead of
    // asking again.
    m_pGameData = GameData();
    m_pLevel[0] = GetChildWindow("ChooseArenaFrame/ArenaLevel1Desc");
    m_pLevel[1] = GetChildWindow("ChooseArenaFrame/ArenaLevel2Desc");
    m_pJob[0] = GetChildWindow("ChooseArenaFrame/ArenaJob1Desc");
    m_pJob[1] = GetChildWindow("ChooseArenaFrame/ArenaJob2Desc");
    m_pCloseButton = GetChildWindow("ChooseArenaFrame/CloseButton");
    for (int k = 0; k < kSlots; ++k) {
        // Slots are named 1–18 in the layout but stored at indices 0–17.
        const std::string n = std::to_string(k + 1);
        m_slots[k].background = GetChildWindow("ChooseArenaFrame/BG_" + n);
        m_slots[k].portrait = GetChildWindow("ChooseArenaFrame/BagImage" + n);
        m_slots[k].name = GetChildWindow("ChooseArenaFrame/NameText" + n);
        m_slots[k].profession = GetChildWindow("ChooseArenaFrame/ProText" + n);
    }
    m_pHeads[0] = GetChildWindow("ChooseArenaFrame/Slot0");
    m_pHeads[1] = GetChildWindow("ChooseArenaFrame/Slot1");
    // Chosen boxes are BagImage_1 to _4, and the practice face boxes below continue with _5 to _7.
    for (int k = 0; k < 4; ++k)
        m_pChosenBoxes[k] = GetChildWindow("ChooseArenaFrame/BagImage_" + std::to_string(k + 1));
    m_pExp1 = GetChildWindow("ChooseArenaFrame/Exp1");
    m_pExp2 = GetChildWindow("ChooseArenaFrame/Exp2");
    m_pVersus = GetChildWindow("ChooseArenaFrame/ArenaBagImage0_1");
    m_pBegin = GetChildWindow("ChooseArenaFrame/BeginBtn");
    m_pConfirm = GetChildWindow("ChooseArenaFrame/CloseBtn");
    m_pProgress = dynamic_cast<CEGUI::ProgressBar*>(GetChildWindow("ChooseArenaFrame/ProgressBar"));
    if (m_pProgress)
        m_pProgress->setProgress(0.f);
    m_pSeconds = GetChildWindow("ChooseArenaFrame/ProductDesc");
    m_pView1 = GetChildWindow("ChooseArenaFrame/MasterViewbg1");
    m_pView2 = GetChildWindow("ChooseArenaFrame/MasterViewbg2");
    m_pBack = GetChildWindow("ChooseArenaFrame/UpBtn");
    for (int k = 0; k < 3; ++k) {
        m_pFaceBoxes[k] = GetChildWindow("ChooseArenaFrame/BagImage_" + std::to_string(k + 5));
        m_pFaceMasks[k] = GetChildWindow("ChooseArenaFrame/ChooseBla_" + std::to_string(k + 5));
    }
    // The versus image position and root height are saved at creation so that Refresh can restore
    // them each time choice mode is shown.
    if (m_pVersus)
        m_savedPos = m_pVersus->getPosition();
    m_savedHeight = m_pRootWnd->getHeight();
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CChooseArenaFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // Every portrait gets press, click, hover and leave handlers; the click handler reads the
    // general id from the portrait's window ID.
    for (const Slot& slot : m_slots) {
        BindPress(slot.portrait);
        bind(slot.portrait, CEGUI::Window::EventMouseButtonDown, &CChooseArenaFrame::OnGeneralClick);
        bind(slot.portrait, CEGUI::Window::EventMouseMove, &CChooseArenaFrame::OnGeneralHover);
        bind(slot.portrait, CEGUI::Window::EventMouseLeavesArea, &CChooseArenaFrame::OnGeneralLeave);
    }
    bind(m_pCloseButton, CEGUI::Window::EventMouseClick, &CChooseArenaFrame::OnClose);
    bind(m_pConfirm, CEGUI::Window::EventMouseClick, &CChooseArenaFrame::OnConfirmClick);
    bind(m_pBegin, CEGUI::Window::EventMouseClick, &CChooseArenaFrame::OnBeginClick);
    bind(m_pBack, CEGUI::Window::EventMouseClick, &CChooseArenaFrame::OnBackClick);
    // Hidden at first; Refresh shows it only in practice mode.
    SetVisible(m_pCloseButton, false);
    CenterOnScreen();
    return true;
}

void CChooseArenaFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(MSG_2012DD, this);
}

void CChooseArenaFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // MSG_2012DD re-enables Confirm, but only while the dialog is shown.
    if (m_bCreated && IsShown() && id == MSG_2012DD)
        SetEnabled(m_pConfirm, true);
}

// Auto battle is closed before the contents are rebuilt.
bool CChooseArenaFrame::OnShown(const CEGUI::EventArgs&) {
    CloseAutoBattle();
    Refresh();
    return true;
}

void CChooseArenaFrame::Refresh() {
    // Each paired widget below is visible in exactly one of the two modes.
    const bool choice = m_byMode == kModeChoice;
    SetVisible(m_pExp1, choice);
    SetVisible(m_pExp2, !choice);
    SetVisible(m_pConfirm, choice);
    SetVisible(m_pBegin, !choice);
    SetVisible(m_pProgress, choice);
    SetVisible(m_pSeconds, choice);
    SetVisible(m_pView1, choice);
    SetVisible(m_pView2, !choice);
    SetVisible(m_pBack, !choice);
    SetVisible(m_pCloseButton, !choice);
    if (choice) {
        if (m_pVersus)
            m_pVersus->setPosition(m_savedPos);
        m_pRootWnd->setHeight(m_savedHeight);
        SetText(GetChildWindow("ChooseArenaFrame/Title"), L"选将");
    } else {
        SetText(GetChildWindow("ChooseArenaFrame/Title"), L"练习");
        // Practice mode takes up to three faces from the practice setup frame. A face that cannot
        // be loaded leaves an empty box, and a missing face shows its mask instead.
        auto* setup = dynamic_cast<CArenaGenralInfoFrame*>(Frame(L"ArenaGenralInfoFrame", true));
        for (int k = 0; k < 3 && setup; ++k) {
            const uint8_t face = setup->GetChosenFace(static_cast<uint32_t>(k));
            if (face != kNone) {
                const std::wstring path = setup->GetFacePath(face);
                if (m_pFaceBoxes[k] && !SetImageFromFile(path, 0, 0, 48, 48, m_pFaceBoxes[k], true, kFaceScale, kFaceScale))
                    ClearPicture(m_pFaceBoxes[k]);
                SetVisible(m_pFaceMasks[k], false);
            } else {
                SetVisible(m_pFaceMasks[k], true);
            }
        }
        IHero* hero = Hero();
        // Begin is disabled while the hero's arena flag is set.
        SetEnabled(m_pBegin, !(hero && hero->GetArenaFlag()));
    }
    if (m_pProgress)
        m_pProgress->setProgress(0.f);
    // Every Refresh restarts the 30-second count and the bar, whatever the mode.
    m_dwTotal = kTotalMs;
    m_dwElapsed = 0;
    SetEnabled(m_pConfirm, true);

    const STRU_HERO_LOOK_INFO* record = HeroRecord();
    // Shows level 0 when the hero has no look record.
    SetText(m_pLevel[0], Text(L"%d", record ? record->byLevel : 0));
    IHero* hero = Hero();
    // Without a hero or skill manager, the remaining labels and the general list are left as they
    // were.
    if (!hero || !hero->GetSkillMgr())
        return;
    SetText(m_pJob[0], ProfessionText(HeroProfession()));
    if (record)
        ShowHeadPictureIfKnown(record->dwModelId, m_pHeads[0], 1.f);
    const STRU_ARENA_OPPONENT* opponent = hero->GetArenaOpponent();
    // The opponent's side and the general list are filled only when an arena opponent exists.
    if (!opponent)
        return;
    ShowHeadPictureIfKnown(static_cast<uint32_t>(opponent->headPicId), m_pHeads[1], 1.f);
    SetText(m_pLevel[1], Text(L"%d", opponent->level));
    SetText(m_pJob[1], ProfessionText(opponent->profession));
    FillGeneralList();
    SetEnabled(m_pConfirm, true);
}

void CChooseArenaFrame::FillGeneralList() {
    // All backgrounds are hidden first, so slots that receive no general stay invisible.
    for (const Slot& slot : m_slots)
        SetVisible(slot.background, false);
    const std::vector<STRU_SKILL_SHOW_INFO>* list = m_pGameData ? m_pGameData->GetUnitTemplateList() : nullptr;
    const STRU_HERO_LOOK_INFO* record = HeroRecord();
    if (!list || !record)
        return;
    int counters[3] = {0, 0, 0};
    // Six slots a group: unlocked generals past them, or past the unlock bits, are not offered.
    for (size_t i = 0; i < list->size(); ++i) {
        if (!IsGeneralUnlocked(record->dwUnlockedGenerals, i))
            continue;
        // General i goes to group i % 3, at slot kGroupSlots * group + that group's count.
        // Unlocked generals 0, 1, 2 and 3 land in slots 0, 6, 12 and 1.
        const size_t g = i % 3;
        if (counters[g] >= kGroupSlots)
            continue;
        const STRU_SKILL_SHOW_INFO& general = (*list)[i];
        const Slot& slot = m_slots[kGroupSlots * g + counters[g]];
        ShowGeneralPicture(&general, slot.portrait, kGeneralScale);
        if (slot.portrait) {
            // The portrait's window ID carries the general id that clicks and hovers read back.
            slot.portrait->setID(general.id);
            slot.portrait->setEnabled(true);
        }
        SetText(slot.name, general.name);
        SetText(slot.profession, ProfessionText(general.profession));
        SetVisible(slot.background, true);
        ++counters[g];
    }
}

// Window ID 0 marks the box as empty.
void CChooseArenaFrame::EmptyBox(CEGUI::Window* box) {
    if (!box)
        return;
    ClearPicture(box);
    box->setText("");
    CEGUI::CWindowExt::SetEffectEnabled(box, false);
    box->setID(0);
}

bool CChooseArenaFrame::OnGeneralClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CloseFrame(L"MilitaryTooltipsFrame");
    ShowModal(L"ChooseArenaFrame");
    CEGUI::Window* portrait = EventWindow(args);
    // ID 0 (a portrait never filled) and ids at or above kNone are ignored.
    const uint32_t id = portrait ? static_cast<uint32_t>(portrait->getID()) : 0;
    if (id == 0 || id >= kNone)
        return false;
    // Clicking a general that is already chosen deselects it: its box is emptied, its entry
    // becomes kNone and its effect stops.
    for (int j = 0; j < 2; ++j)
        if (id == m_abyChosen[j]) {
            EmptyBox(m_pChosenBoxes[j]);
            m_abyChosen[j] = kNone;
            StopParticle(portrait);
            return false;
        }
    // An entry counts as free when it is above kSlots. The first free entry takes the id and its
    // box shows the general; with both entries taken the click changes nothing.
    for (int j = 0; j < 2; ++j) {
        if (m_abyChosen[j] <= kSlots)
            continue;
        m_abyChosen[j] = static_cast<uint8_t>(id);
        ShowGeneralPicture(m_pGameData ? m_pGameData->GetUnitTemplate(static_cast<uint8_t>(id)) : nullptr,
                           m_pChosenBoxes[j], kGeneralScale);
        if (m_pChosenBoxes[j])
            m_pChosenBoxes[j]->setID(id);
        StartSelectParticle(portrait);
        OnGuideTargetClicked(portrait);
        break;
    }
    return true;
}

bool CChooseArenaFrame::OnGeneralHover(const CEGUI::EventArgs& args) {
    auto* tip = dynamic_cast<CMilitaryTooltipsFrame*>(Frame(L"MilitaryTooltipsFrame", true));
    CEGUI::Window* portrait = EventWindow(args);
    if (!tip || !portrait)
        return true;
    tip->SetMode(1);
    tip->SetSoulId(static_cast<uint8_t>(portrait->getID()));
    float x = 0, y = 0;
    MousePos(args, &x, &y);
    PlaceTipNearCursor(x, y, tip);
    ShowModeless(L"ChooseArenaFrame");
    ShowModeless(L"MilitaryTooltipsFrame");
    return true;
}

bool CChooseArenaFrame::OnGeneralLeave(const CEGUI::EventArgs&) {
    CloseFrame(L"MilitaryTooltipsFrame");
    if (GameState() != 1)
        ShowModal(L"ChooseArenaFrame");
    return true;
}

bool CChooseArenaFrame::OnConfirmClick(const CEGUI::EventArgs&) {
    // Nothing is sent until both entries hold a general.
    if (m_abyChosen[0] == kNone || m_abyChosen[1] == kNone)
        return true;
    if (IRequestSender* sender = Sender())
        sender->ChooseArenaGenerals(m_abyChosen);
    SetEnabled(m_pConfirm, false);
    const std::vector<STRU_SKILL_SHOW_INFO>* list = m_pGameData ? m_pGameData->GetUnitTemplateList() : nullptr;
    // Disables the portraits of list entries 0 to 17 by their layout position: entry i sits in
    // group i % 3, row i / 3, so entry 4 is slot 6 * 1 + 1 = 7.
    const size_t count = list ? std::min(list->size(), static_cast<size_t>(kSlots)) : 0;
    for (size_t i = 0; i < count; ++i)
        SetEnabled(m_slots[kGroupSlots * (i % 3) + i / 3].portrait, false);
    return true;
}

bool CChooseArenaFrame::OnBeginClick(const CEGUI::EventArgs& args) {
    // Checks run in a fixed order, and each shows its own hint and stops: a game state of 1, then
    // membership in a team, then the barred map kind.
    if (GameState() == 1) {
        m_pHintMgr->ShowHintNoArgs(12076);
        return true;
    }
    if (HeroInTeam()) {
        m_pHintMgr->ShowHintNoArgs(12074);
        return true;
    }
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    if (map && GetMgrLogic()->GetMapKind(map->GetMapId()) == kPracticeBarredMapKind) {
        m_pHintMgr->ShowHintNoArgs(12075);
        return true;
    }
    auto* setup = dynamic_cast<CArenaGenralInfoFrame*>(Frame(L"ArenaGenralInfoFrame", true));
    if (!setup || m_abyChosen[0] == kNone || m_abyChosen[1] == kNone)
        return true;
    // Chosen faces are packed to the front. Setup faces kNone, 7, 3 become m_abyFaces 7, 3, kNone.
    size_t next = 0;
    m_abyFaces[0] = m_abyFaces[1] = m_abyFaces[2] = kNone;
    for (uint32_t k = 0; k < 3; ++k)
        if (const uint8_t face = setup->GetChosenFace(k); face != kNone)
            m_abyFaces[next++] = face;
    if (IRequestSender* sender = Sender())
        sender->StartArenaPractice(setup->GetPracticeLevel(), m_abyFaces, m_abyChosen);
    OnGuideTargetClicked(EventWindow(args));
    // Passes the click's arguments on, so the left-button check in OnClose accepts them and the
    // content is reset.
    OnClose(args);
    return true;
}

// Closes this dialog and goes back to the practice setup frame.
bool CChooseArenaFrame::OnBackClick(const CEGUI::EventArgs& args) {
    OnClose(args);
    ShowModeless(L"ArenaGenralInfoFrame");
    return true;
}

void CChooseArenaFrame::ResetContent() {
    // All four chosen boxes are emptied, although only the first two are filled by clicks.
    for (CEGUI::Window* box : m_pChosenBoxes)
        EmptyBox(box);
    for (const Slot& slot : m_slots)
        StopParticle(slot.portrait);
    m_abyChosen[0] = m_abyChosen[1] = kNone;
    m_abyFaces[0] = m_abyFaces[1] = m_abyFaces[2] = kNone;
    for (int k = 0; k < 3; ++k) {
        ClearPicture(m_pFaceBoxes[k]);
        SetVisible(m_pFaceMasks[k], true);
    }
}

bool CChooseArenaFrame::OnClose(const CEGUI::EventArgs& args) {
    // Non-left clicks do nothing, so content is reset only on a real left-button close.
    if (!IsLeftButton(args))
        return false;
    ResetContent();
    return CBaseDlg::OnClose(args);
}

void CChooseArenaFrame::UpdateScenePosition(uint32_t elapsedMs) {
    // Elapsed time always accumulates, but the display updates at most about once per
    // kDisplayStepMs. With 400 ms steps the throttle goes 0, 400, 800, 1200, and only the fourth
    // call updates the display.
    m_dwElapsed += elapsedMs;
    uint32_t& throttle = DisplayThrottle();
    if (throttle < kDisplayStepMs) {
        throttle += elapsedMs;
        return;
    }
    throttle = 0;
    if (m_pProgress)
        m_pProgress->setProgress(m_dwTotal ? static_cast<float>(m_dwElapsed) / static_cast<float>(m_dwTotal) : 1.f);
    if (m_dwElapsed > kTotalMs)
        m_dwElapsed = kTotalMs;
    if (m_pSeconds)
        m_pSeconds->setText(NumberToUIString(m_dwElapsed / 1000));
    // Integer division yields 1 once elapsed reaches the total. Time-up disables Confirm, and the
    // flag is cleared at once, so the same happens on every later displayed step.
    if (m_dwTotal == 0 || m_dwElapsed / m_dwTotal >= 1)
        m_byTimeUp = 1;
    if (m_byTimeUp) {
        SetEnabled(m_pConfirm, false);
        m_byTimeUp = 0;
    }
}

}  // namespace KZ
