// The character sheet window and its two living pages.
#include "frames/player/PlayerInfoFrame.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>

#include <CEGUI/CEGUI.h>

#include "frames/player/SheetText.h"
#include "public/Trevalle/EventArgs.h"

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/HeadImgMgr.h"
#include "Mgr/Edition.h"
#include "Mgr/MsgIds.h"
#include "data/Condition.h"
#include "frames/bars/BarHelpers.h"
#include "frames/common/PlaceholderFrames.h"
#include "moltra/Engine.h"
#include "tolvane/MapMgr.h"
#include "wendrel/ToolWindow.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"
#include "frames/video/VideoMgrFrame.h"

namespace KZ {

using namespace sheet_msg;
using namespace sheet_text;

namespace {

// Runs the character sheet frame. Create looks up the tab pages and widgets, binds every button
// and sets the static tooltips. SetPublisher subscribes to the game messages, and OnMessage turns
// them into page refreshes. On the living page the player stages points in m_wPending with the
// plus, minus and suggest buttons, and RefreshPointPreview shows the derived values those points
// would give. The OK button either sends the points at once or, in battle, adds them to m_nQueued
// and applies them to a local copy of the hero info. Level-ups work the same way through
// m_nQueuedLevelUps, and FlushQueuedRequests sends both queues later. Refresh saves the attributes
// and free points in m_snapshot, and CheckAttributesChanged drops the staged points when the hero
// no longer matches that snapshot.
constexpr const char* kSheetParticle = "data/particle/scene/ty_jm05.pscript";
// Values of m_byWarning. kWarnNoPoints makes plus presses do nothing and kWarnNothingBack makes
// minus presses do nothing. Either one is cleared only where the hero's free points exceed the
// pending sum.
constexpr uint8_t kWarnNone = 0, kWarnNoPoints = 1, kWarnNothingBack = 2;
// Box tags of the sheet.
constexpr MsgValue kTagUnsavedProfile = 0, kTagLevelUp = 2, kTagNoPlan = 3, kTagVideoAuth = 5;
// The plus and minus buttons' ids name the attribute: strength, intellect, constitution, agility,
// tenacity; the sheet's arrays are in the order strength, agility, constitution, intellect, tenacity.
constexpr int kButtonAttrib[5] = {0, 3, 2, 1, 4};
// Widget name prefixes in the sheet's array order. Each one is joined with "Colon", "Desc" or
// "Inc", so kPrimaryNames[1] + "Desc" names the "AgilityDesc" label.
constexpr const char* kPrimaryNames[5] = {"Strength", "Agility", "Constitution", "Intellect", "Tenacity"};


// A data text that names a printf conversion for one pre-formatted value: the value fills its
// first "%s", or its first "%.1f" (with a following "%%" kept as one "%"). The text itself is never
// used as a format.
std::wstring FillValueText(std::wstring tmpl, const std::wstring& value) {
    // The "%.1f" is replaced only when no "%s" comes before it. A following "%%" is taken into the
    // replaced span (six characters instead of four), because the value passed in already carries
    // its own percent sign. Example: "Fire %.1f%%" becomes "Fire %s", which then receives "12.5%".
    const size_t f = tmpl.find(L"%.1f");
    if (f != std::wstring::npos && (tmpl.find(L"%s") == std::wstring::npos || f < tmpl.find(L"%s"))) {
        const size_t len = tmpl.compare(f + 4, 2, L"%%") == 0 ? 6 : 4;
        tmpl.replace(f, len, L"%s");
    }
    return CGuiHintMsgMgr::FillTemplate(tmpl, {}, true, {value});
}

// Returns the ID of the event's window, which Create sets to 0 to 4 on the plus and minus buttons.
// Returns 0xFFFFFFFF when the args carry no window, and the point handlers ignore that value
// because it is not below 5.
uint32_t ButtonId(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return window && window->window ? window->window->getID() : 0xFFFFFFFFu;
}


}  // namespace

// Only the five primary attributes and the free point count take part in the comparison.
bool CPlayerInfoFrame::STRU_SNAPSHOT::operator==(const STRU_SNAPSHOT& o) const {
    return std::equal(attrib, attrib + 5, o.attrib) && freePoints == o.freePoints;
}

CPlayerInfoFrame::CPlayerInfoFrame() = default;

CPlayerInfoFrame::~CPlayerInfoFrame() {
    // The city box does not own its pooled items: empty it before they go.
    if (m_bCreated && m_pCity)
        m_pCity->resetList();
    // The pool is cleared only after resetList has emptied the city box, as the existing note
    // requires.
    ClearListItemPool(m_cityPool);
}

// Every child lookup is prefixed with the frame's layout name, so W("OKBtn") asks for
// "PlayerInfoFrame/OKBtn". Callers check the result before use, so a widget missing from the
// layout is skipped.
CEGUI::Window* CPlayerInfoFrame::W(const char* name) const {
    return GetChildWindow(CEGUI::String("PlayerInfoFrame/") + name);
}

// A null window gets no subscription. Every connection is handed to AddConnection, which keeps it
// with the frame.
template <typename Handler>
void CPlayerInfoFrame::Bind(CEGUI::Window* window, const CEGUI::String& event, Handler handler) {
    if (window)
        AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
}

// Game state 1 is treated as battle. The result is false when there is no core or no state
// manager.
bool CPlayerInfoFrame::InBattle() const {
    IGameStateMgr* states = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    return states && states->GetState() == 1;
}

// The particle is placed at the window's centre and then sized to the whole window. For a 64x32
// button it is set at (32,16) and then changed to 64x32.
void CPlayerInfoFrame::PutParticle(CEGUI::Window* window) {
    if (!window)
        return;
    const CEGUI::Sizef size = window->getPixelSize();
    CEGUI::CWindowExt::SetParticle(window, GetRenderer(), kSheetParticle, static_cast<int16_t>(size.d_width / 2),
                                   static_cast<int16_t>(size.d_height / 2));
    CEGUI::CWindowExt::ChangeParticle(window, GetRenderer(), static_cast<int16_t>(size.d_width),
                                      static_cast<int16_t>(size.d_height));
}

// --- Creation and subscriptions --------------------------------------------------------------

bool CPlayerInfoFrame::Create(const wchar_t* layoutName) {
    // The base dialog must create the layout first, because every W lookup below depends on it.
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    m_pStrings = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    m_pTab = dynamic_cast<CEGUI::TabControl*>(W("TabCtrl"));
    // The order here is the tab index order that OnTabChanged uses: 0 is the living page, 1 the
    // great living page, 2 the battle page and 3 the profile view.
    const char* pages[4] = {"LivingPage", "GreateLivingPage", "BattlePage", "MasterView"};
    for (int i = 0; i < 4; ++i)
        m_pPages[i] = W(pages[i]);
    m_pTooltips = m_pWndMgr ? m_pWndMgr->GetDlg(L"TooltipsFrame", true) : nullptr;

    // This must run before the bindings and particles below, because they use m_pUpBtn,
    // m_pEffectImg and m_pOkBtn.
    LookupLivingWidgets();
    CreateBattlePage();
    CreateProfilePage();
    SetColonTooltips();

    Bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CPlayerInfoFrame::OnTabChanged);
    Bind(W("CloseButton"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnCloseButton);
    Bind(W("TitleButton"), CEGUI::Window::EventMouseButtonUp, &CPlayerInfoFrame::OnTitleButton);
    Bind(W("CarBtn"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnCarButton);
    Bind(W("ContributeBTN"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnContributeButton);
    Bind(W("TabBtn1"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnTabBtn1);
    for (int k = 0; k < 5; ++k) {
        for (const char* kind : {"IncButton", "DecButton"}) {
            // The buttons are named IncButton1..5 and DecButton1..5. Their ids are set to 0..4,
            // which ButtonId reads back and kButtonAttrib maps to an array slot.
            CEGUI::Window* button = W((std::string(kind) + std::to_string(k + 1)).c_str());
            if (!button)
                continue;
            button->setID(static_cast<CEGUI::uint>(k));
            // Each press counts, a quick second one too.
            button->setWantsMultiClickEvents(false);
            // The old toolkit's "MouseButtonDownAutoRepeat": the press repeats while held.
            button->setMouseAutoRepeatEnabled(true);
            // Both kinds are bound to the mouse-button-down event, which is the event CEGUI
            // repeats while auto-repeat holds a press. Holding a plus button therefore keeps
            // adding points.
            Bind(button, CEGUI::Window::EventMouseButtonDown,
                 kind[0] == 'I' ? &CPlayerInfoFrame::OnIncButton : &CPlayerInfoFrame::OnDecButton);
        }
    }
    // Multi-click events are turned off on the OK, back, level-up and suggest buttons as well, so
    // that fast repeated presses each arrive as single presses.
    for (CEGUI::Window* button : {m_pOkBtn, W("BackBtn"), m_pUpBtn, W("SuggestBtn")})
        if (button)
            button->setWantsMultiClickEvents(false);
    Bind(m_pOkBtn, CEGUI::Window::EventMouseButtonDown, &CPlayerInfoFrame::OnOkButton);
    Bind(W("BackBtn"), CEGUI::Window::EventMouseButtonDown, &CPlayerInfoFrame::OnBackButton);
    Bind(m_pUpBtn, CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnUpButton);
    Bind(W("SuggestBtn"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnSuggestButton);
    Bind(W("SetBtn"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnSetButton);
    BindProfileEvents();

    // Only the living page (index 0) is visible when the frame is first created.
    CenterOnScreen();
    for (int i = 0; i < 4; ++i)
        if (m_pPages[i])
            m_pPages[i]->setVisible(i == 0);
    // Both widgets start with the sheet particle. Refresh later removes the up button's particle
    // whenever leveling up is not possible.
    PutParticle(m_pUpBtn);
    PutParticle(m_pEffectImg);
    return true;
}

void CPlayerInfoFrame::LookupLivingWidgets() {
    m_pUpBtn = W("UpBtn");
    m_pEffectImg = W("EffectImg");
    m_pOkBtn = W("OKBtn");
}

// Nothing is subscribed when the publisher is null. The message box answer is not in this list,
// and OnMessage unsubscribes it after each answer it handles.
void CPlayerInfoFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    for (uint32_t id : {k20040A, k20040B, k20040E, k20040F, k20041A, k200B9E, k200450, k200451, k200452, k200419,
                        k200442, k200786, k20045E, k200472, k200AD2, k200C36, k2011B6, k2011B5, k2011B4, k2011B3,
                        k2011B2, k2011B1, k2011B0, k2011AE, k2011AF, k2011AD, k200430})
        m_pPublisher->Subscribe(id, this);
    SubscribeBattlePage();
}

// Maps a widget name to a string table id. A widget or text that is missing is skipped, and
// nothing at all is set without a string table.
void CPlayerInfoFrame::SetColonTooltips() {
    static const std::pair<const char*, uint32_t> kTips[] = {
        {"IDColon", 100552}, {"Lv1Colon", 100586}, {"JobColon", 100600}, {"AlohaColon", 100601},
        {"ReputationColon", 100558}, {"BearColon", 100537}, {"AttackAddColon", 100605},
        {"MagicAttackAddColon", 100607}, {"CureColon", 100609}, {"SealColon", 100604}, {"StrikeColon", 107748},
        {"DodgeSeveralColon", 100575}, {"CounterAttackColon", 100576}, {"DoubleAttackColon", 100611},
        {"AttackNumColon", 100612}, {"HuntColon", 100602}, {"DefenseAddColon", 100606},
        {"MagicDefenseAddColon", 100608}, {"RevertColon", 100610}, {"ResistColon", 100577},
        {"GoldDefenseColon", 100593}, {"WoodDefenseColon", 100594}, {"WaterDefenseColon", 100595},
        {"FireDefenseColon", 100596}, {"DustDefenseColon", 100597}, {"EscapeColon", 100603}, {"RaceColon", 100589},
        {"TitleTextColon", 100587}, {"NameColon", 100553}, {"TitleButton", 100506}, {"ClanColon", 100559},
        {"HPColon", 100562}, {"MPColon", 100563}, {"DanderColon", 100581}, {"PointCountColon", 100590},
        {"AttackColon", 100568}, {"DefenseColon", 100569}, {"MagicAttackColon", 100573},
        {"MagicDefenseColon", 100574}, {"HitRateColon", 100570}, {"DodgeColon", 100571},
        {"PopularityColon", 100578}, {"SpeedColon", 100572}, {"Text0_1", 100591}, {"Text0_2", 100592}};
    if (!m_pStrings)
        return;
    for (const auto& [name, id] : kTips) {
        CEGUI::Window* window = W(name);
        const wchar_t* text = m_pStrings->GetText(id);
        if (window && text)
            window->setTooltipText(ToGuiString(text));
    }
}

// --- Messages ----------------------------------------------------------------------------------

void CPlayerInfoFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base dialog sees every message first, and nothing further is done until the frame is
    // created.
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // The frame counts as hidden only when its root window exists and is invisible.
    const bool hidden = m_pRootWnd && !m_pRootWnd->isVisible();
    // This message flushes the queues with the map test, so queued level-ups wait while the
    // current map's id is 66.
    if (id == k20045E)
        FlushQueuedRequests(true);
    // While level-ups are queued and no request sender exists, this returns early. That skips the
    // switch and the battle page forwarding as well.
    if (id == k200B9E) {
        if (hidden)
            CheckAttributesChanged();
        if (m_nQueuedLevelUps > 0 && !(m_pGameCore && m_pGameCore->GetRequestSender()))
            return;
        FlushQueuedRequests(false);
    }
    // A hidden sheet keeps following the hero only while he is low: its refresh spends his points.
    if (hidden && hero && hero->GetLevel() > 10)
        return;
    switch (id) {
    case k20040A:
    case k20040B:
    case k20040E:
    case k20040F:
        CheckAttributesChanged();
        break;
    case k200419:
        // A result of kResultOk shows text 2017, and any other result shows nothing.
        if (static_cast<uint32_t>(wParam) == kResultOk)
            ShowText(2017);
        break;
    case k200442:
    case k200472:
    case k200786:
        Refresh();
        break;
    case k200450:
        OnHpChanged();
        break;
    case k200451:
        OnMpChanged();
        break;
    case k200452:
        OnRageChanged();
        break;
    // Each answer is handled once, and then the subscription is dropped.
    case MSG_MSGBOX_ANSWER:
        OnMsgBoxAnswer(wParam, lParam);
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        break;
    case k200AD2:
        RefreshActivityDegree();
        break;
    case k200C36:
        RefreshProfilePage();
        break;
    // lParam carries a mount id for both messages. For k2011AE, wParam is a result: on kResultOk
    // the mount's name fills text 26008, and otherwise wParam itself is shown as a text id.
    case k2011AE:
    case k2011B6: {
        const int32_t mountId = static_cast<int32_t>(lParam);
        if (id == k2011AE) {
            if (static_cast<uint32_t>(wParam) == kResultOk) {
                if (const STRU_MOUNT_INFO* mount = hero ? hero->GetMount(mountId) : nullptr)
                    ShowTextStr(26008, {mount->strName});
            } else {
                ShowText(static_cast<uint32_t>(wParam));
            }
        }
        // When the ridden mount's wRest is 0, RestMount(-1) is sent and text 26016 is shown.
        // m_pGameCore is non-null here because the hero was obtained from it.
        if (hero && mountId == hero->GetRiddenMountId()) {
            const STRU_MOUNT_INFO* mount = hero->GetMount(mountId);
            if (mount && mount->wRest == 0) {
                IRequestSender* sender = m_pGameCore->GetRequestSender();
                // With no sender this returns, so the battle page does not receive this message.
                if (!sender)
                    return;
                sender->RestMount(-1);
                ShowText(26016);
            }
        }
        break;
    }
    case k2011B5:
        if (InBattle())
            ShowText(26007);
        break;
    default:
        break;
    }
    // Every message that gets past the hidden check and the early returns is also passed to the
    // battle page.
    OnBattlePageMessage(id, wParam, lParam);
}

// Only answer 2 acts on a tag, while every answer hides the SettingFrame. For an unsaved profile,
// the profile is saved through a synthetic left-button event and then this frame is hidden.
void CPlayerInfoFrame::OnMsgBoxAnswer(MsgValue tag, MsgValue answer) {
    if (answer == 2) {
        switch (tag) {
        case kTagUnsavedProfile: {
            CEGUI::MouseEventArgs left(nullptr);
            left.button = CEGUI::LeftButton;
            SaveProfile(left);
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"PlayerInfoFrame", false, true);
            break;
        }
        case kTagLevelUp:
            // LevelUp uses m_pGameData without a check in battle, and the request sender without a
            // check outside battle. These two guards supply what LevelUp needs.
            if (InBattle() && !m_pGameData)
                return;
            if (!InBattle() && !(m_pGameCore && m_pGameCore->GetRequestSender()))
                return;
            LevelUp();
            EndGuide();
            break;
        case kTagNoPlan:
            // For the no-plan box, the point frame is opened through OnSetButton, with the suggest
            // button as the event window that the guide sees.
            OnSetButton(CEGUI::WindowEventArgs(W("SuggestBtn")));
            break;
        case kTagVideoAuth:
            if (CVideoMgrFrame::Find(true))
                EnableMediaSwitch();
            break;
        default:
            break;
        }
    }
    HideByName(L"SettingFrame");
}

// The frame is hidden only when GetDlg returns it.
void CPlayerInfoFrame::HideByName(const wchar_t* name) {
    if (m_pWndMgr && m_pWndMgr->GetDlg(name, false))
        m_pWndMgr->HideFrameByName(name);
}

// --- Frame-level buttons ------------------------------------------------------------------------

bool CPlayerInfoFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (!m_pTab)
        return true;
    // The selected tab index picks the one page to show and the refresh to run. An index outside
    // 0..3 hides all four pages and refreshes nothing.
    m_nPage = static_cast<int32_t>(m_pTab->getSelectedTabIndex());
    for (int i = 0; i < 4; ++i)
        if (m_pPages[i])
            m_pPages[i]->setVisible(i == m_nPage);
    switch (m_nPage) {
    case 0: Refresh(); break;
    case 1: RefreshGreatLivingPage(); break;
    case 2: RefreshBattlePage(); break;
    case 3: RefreshProfilePage(); break;
    default: break;
    }
    return true;
}

// A valid index goes through the tab control, whose selection change lets OnTabChanged set m_nPage
// and refresh. Otherwise only m_nPage is stored, and no page is shown or refreshed.
void CPlayerInfoFrame::SelectTab(int32_t index) {
    if (m_pTab && index >= 0 && static_cast<size_t>(index) < m_pTab->getTabCount())
        m_pTab->setSelectedTabAtIndex(static_cast<size_t>(index));
    else
        m_nPage = index;
}

bool CPlayerInfoFrame::OnCloseButton(const CEGUI::EventArgs& args) {
    // Buttons other than the left one return false, so the event counts as unhandled.
    if (!IsLeftButton(args))
        return false;
    return OnClose(args);
}

bool CPlayerInfoFrame::OnClose(const CEGUI::EventArgs&) {
    // With unsaved profile changes the frame stays open. The question box is not stacked over a
    // MessageFrame that is already visible, and answer 2 saves and hides the frame in
    // OnMsgBoxAnswer.
    if (IsProfileChanged()) {
        if (!(m_pWndMgr && m_pWndMgr->IsFrameVisible(L"MessageFrame", false)))
            ShowMsgBoxNoArgs(9006, kTagUnsavedProfile);
        if (CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr)
            heads->RemoveHeadImage(W("Slot0"));
        return true;
    }
    CloseThroughModalStack();
    return true;
}

bool CPlayerInfoFrame::OnTitleButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The title frame cannot be opened in battle. After a toggle it is centred, whether it was
    // just shown or hidden.
    if (InBattle() || !m_pWndMgr)
        return true;
    m_pWndMgr->ToggleFrame(L"PlayerTitleFrame");
    if (CBaseDlg* titles = m_pWndMgr->GetDlg(L"PlayerTitleFrame", true))
        titles->CenterOnScreen();
    return true;
}

bool CPlayerInfoFrame::OnCarButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"CarInfoFrame");
    return true;
}

bool CPlayerInfoFrame::OnContributeButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"ContributeFrame");
    return true;
}

bool CPlayerInfoFrame::OnTabBtn1(const CEGUI::EventArgs& args) {
    // This button only reports the click to the guide.
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

// Staged points are dropped whenever the sheet hides, together with the sub-frames, the model
// view, the head image and any guide effects. The return value is always false.
bool CPlayerInfoFrame::OnHidden(const CEGUI::EventArgs&) {
    if (!m_bCreated)
        return false;
    ClearPending();
    for (const wchar_t* name : {L"PlayerPointFrame", L"ContributeFrame", L"PlayerTitleFrame"})
        HideByName(name);
    if (m_pModelView) {
        if (m_pGameCore)
            m_pGameCore->ReleaseModelView(m_pModelView);
        m_pModelView = nullptr;
    }
    if (CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr)
        heads->RemoveHeadImage(W("Slot0"));
    if (GetGuideStep())
        HideGuideEffects();
    return false;
}

void CPlayerInfoFrame::Reset() {
    // Before the base reset, this frame's root window is detached from the bag frame's tool
    // window.
    if (m_bCreated && m_pWndMgr && m_pRootWnd) {
        auto* bag = dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", false));
        if (auto* tool = bag ? dynamic_cast<CEGUI::CToolWindow*>(bag->GetRootWindow()) : nullptr)
            tool->DelConglutinationSubWnd(m_pRootWnd);
    }
    CBaseDlg::Reset();
}

// --- Living page refresh ------------------------------------------------------------------------

STRU_ATTRIB_SOURCES ComputeAttributeSources(IHero* hero) {
    // If the hero info is missing, the sources are returned as default-constructed.
    STRU_ATTRIB_SOURCES s;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!info)
        return s;
    const int32_t ridden = hero->GetRiddenMountId();
    // A ridden id of -1 means no mount, and then the mount parts stay untouched.
    const STRU_MOUNT_INFO* mount = ridden != -1 ? hero->GetMount(ridden) : nullptr;
    IBagMgr* bags = hero->GetBagMgr();
    IBag* worn = bags ? bags->GetBag(0) : nullptr;
    for (int a = 0; a < 5; ++a) {
        s.total[a] = info->awPrimary[a];
        if (mount)
            s.mount[a] = mount->awAttribTenths[a] / 10u;
        // Worn equipment sits at slots 1 to 12; slot 12 is the mount's harness and counts too.
        for (int32_t slot = 1; worn && slot <= 12; ++slot) {
            IItem* item = worn->GetItem(slot, 0);
            const STRU_GAME_ITEM_EXT* ext = item ? item->GetExtInfo() : nullptr;
            if (ext)
                s.equipment[a] += ext->primary[a];
        }
        // Base is total minus equipment minus mount, and it is computed in int64 so the
        // subtraction cannot wrap.
        s.base[a] = static_cast<int64_t>(s.total[a]) - s.equipment[a] - s.mount[a];
    }
    return s;
}

bool CPlayerInfoFrame::Refresh() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Returns false when the frame is not created, the hero is missing or the hero's record is not
    // ready. Then nothing on the page changes.
    if (!m_bCreated || !hero || !hero->IsRecordReady())
        return false;
    // The preview runs first because it writes the HP and MP labels, which this method does not
    // write again.
    RefreshPointPreview();
    const STRU_UNIT_ATTRIB_VALUES* values = hero->GetAttribValues();
    const STRU_HERO_LOOK_INFO* look = hero->GetLookInfo();
    const STRU_HERO_INFO* info = hero->GetHeroInfo();
    ISkillMgr* skills = hero->GetSkillMgr();
    if (!values || !look || !info)
        return false;
    RefreshHeadPicture();
    const STRU_ATTRIB_SOURCES sources = ComputeAttributeSources(hero);

    // Breakdown tooltips: total, base, equipment and mount parts fill the text's numbers in order.
    static const int kOrder[5] = {STRENGTH, AGILITY, TENACITY, CONSTITUTION, INTELLECT};
    static const uint32_t kTexts[5] = {100564, 100565, 100588, 100566, 100567};
    for (int i = 0; i < 5 && m_pStrings; ++i) {
        const int a = kOrder[i];
        const wchar_t* text = m_pStrings->GetText(kTexts[i]);
        CEGUI::Window* colon = W((std::string(kPrimaryNames[a]) + "Colon").c_str());
        if (!text || !colon)
            continue;
        std::wstring tip = CGuiHintMsgMgr::FillTemplate(
            text, {sources.total[a], static_cast<uint32_t>(sources.base[a]), sources.equipment[a], sources.mount[a]},
            true, {});
        colon->setTooltipText(ToGuiString(tip.substr(0, 500)));
    }
    for (int i = 0; i < 5 && m_pStrings; ++i) {
        // Texts 100593..100597 each receive an element resistance stored in tenths: nValues[50] =
        // 125 is shown as "12.5%".
        const wchar_t* text = m_pStrings->GetText(100593u + static_cast<uint32_t>(i));
        CEGUI::Window* label = W(("FreeImg" + std::to_string(i + 1) + "Text").c_str());
        if (text && label)
            label->setTooltipText(ToGuiString(FillValueText(text, Printf(L"%.1f%%", values->nValues[50 + i] / 10.0))));
    }

    // Identity and values.
    SetText(W("IDDesc"), Printf(L"%u", hero->GetId()));
    SetText(W("NameDesc"), Units(look->szName, 13));
    SetText(W("RaceDesc"), GetRaceName(static_cast<int8_t>(look->byRace)));
    // A missing school, a missing job name or an empty job name all show the same fixed
    // placeholder.
    const uint8_t* school = skills ? skills->GetSchool() : nullptr;
    const wchar_t* job = school && skills ? skills->GetJobName(*school) : nullptr;
    SetText(W("JobDesc"), job && *job ? job : L"无");
    const STRU_TITLE_INFO* title = m_pGameData ? m_pGameData->GetTitle(look->dwTitleId) : nullptr;
    SetText(W("TitleTextDesc"), title && !title->strName.empty() ? title->strName : L"无");
    SetText(W("ReputationDesc"), Printf(L"%d", look->nReputation));
    IGuildMgr* guilds = m_pGameCore->GetGuildMgr();
    const wchar_t* guild = guilds ? guilds->GetGuildName() : nullptr;
    // Guild id -1 shows the placeholder. Any other id shows the guild manager's name, or nothing
    // when that name is null.
    SetText(W("ClanDesc"), look->nGuildId == -1 ? std::wstring(L"无") : std::wstring(guild ? guild : L""));
    SetText(W("DanderDesc"), Printf(L"%u/%u", info->nRage, values->nValues[2]));
    for (int a = 0; a < 5; ++a)
        SetText(W((std::string(kPrimaryNames[a]) + "Desc").c_str()), Printf(L"%u", info->awPrimary[a]));
    static const std::pair<const char*, int> kDerived[] = {{"SpeedDesc", 24},  {"HitRateDesc", 19},
                                                           {"DodgeDesc", 22},  {"AttackDesc", 3},
                                                           {"DefenseDesc", 4}, {"MagicAttackDesc", 10},
                                                           {"MagicDefenseDesc", 11}};
    for (const auto& [name, index] : kDerived)
        SetText(W(name), Printf(L"%u", values->nValues[index]));
    SetText(W("PopularityDesc"), Printf(L"%u", look->dwPopularity));
    SetText(W("AlohaDesc"), Printf(L"%u/%u", look->dwActivityB, look->dwActivityA));
    SetText(W("BearDesc"), Printf(L"%u/%u", info->dwBear, values->nExtra[3]));
    SetText(W("Lv1Desc"), Printf(L"%u", look->byLevel));
    // This snapshot is what CheckAttributesChanged and the automatic spending below compare the
    // hero against.
    for (int a = 0; a < 5; ++a)
        m_snapshot.attrib[a] = info->awPrimary[a];
    m_snapshot.freePoints = info->dwFreePoints;

    ShowRemaining();
    // Once free points exceed the pending sum again, the plus and minus warnings are cleared.
    if (info->dwFreePoints > PendingSum())
        m_byWarning = kWarnNone;

    const int64_t exp = info->nExperience;
    // Example: 1234567 experience is shown as "123万", while 999999 or less is shown in full.
    SetText(W("NowPointCount"), exp > 999999 ? Printf(L"%lld万", static_cast<long long>(exp / 10000))
                                             : Printf(L"%lld", static_cast<long long>(exp)));
    if (m_pGameData) {
        // GetLevelExp returns -1 when there is no next level, and that case is handled at the end
        // of this block.
        const int32_t required = m_pGameData->GetLevelExp(static_cast<uint8_t>(look->byLevel + 1));
        auto particleOff = [this] {
            if (m_pUpBtn) {
                m_pUpBtn->setEnabled(false);
                if (CEGUI::CWindowExt::GetParticle(m_pUpBtn))
                    CEGUI::CWindowExt::DelParticle(m_pUpBtn);
            }
        };
        // Below level 10 the point buttons are hidden and the points are spent automatically.
        const bool pointButtons = hero->GetLevel() >= 10;
        for (const char* name : {"OKBtn", "BackBtn"})
            if (CEGUI::Window* w = W(name))
                w->setVisible(pointButtons);
        for (int k = 1; k <= 5; ++k)
            for (const char* kind : {"IncButton", "DecButton"})
                if (CEGUI::Window* w = W((std::string(kind) + std::to_string(k)).c_str()))
                    w->setVisible(pointButtons);
        if (pointButtons) {
            // When required is -1, this test passes and enables the button, but the check further
            // down turns it off again.
            if (m_pUpBtn && exp >= static_cast<int64_t>(required)) {
                m_pUpBtn->setEnabled(true);
                if (!CEGUI::CWindowExt::GetParticle(m_pUpBtn))
                    PutParticle(m_pUpBtn);
            } else {
                particleOff();
            }
            if (m_pEffectImg)
                m_pEffectImg->setVisible(info->dwFreePoints > 0);
        } else {
            particleOff();
            if (m_pEffectImg)
                m_pEffectImg->setVisible(false);
            // Low heroes spend their points at once: four fifths on strength, the rest on
            // constitution, sent once for each state of the attributes and points.
            // The earlier edition's sheet leaves low heroes' points to them (its own pages are a seam
            // for now: it shares this living page).
            if (!Ombrel::IsEarlyEdition() && info->dwFreePoints > 0 &&
                !(m_bAutoAllocSent && m_autoAllocFor == m_snapshot)) {
                m_bAutoAllocSent = true;
                m_autoAllocFor = m_snapshot;
                m_wPending[STRENGTH] = static_cast<uint16_t>(static_cast<int32_t>(info->dwFreePoints * 0.8) +
                                                             m_wPending[STRENGTH]);
                m_wPending[CONSTITUTION] = static_cast<uint16_t>(static_cast<int32_t>(info->dwFreePoints * 0.2) +
                                                                 m_wPending[CONSTITUTION]);
                CEGUI::MouseEventArgs click(m_pOkBtn);
                click.button = CEGUI::LeftButton;
                OnOkButton(click);
            }
        }
        // At level 100, or when there is no next level, the up button is off and the next-level
        // amount is shown as "-".
        if (required == -1 || hero->GetLevel() >= 100) {
            particleOff();
            SetText(W("NextPointCount"), L"-");
        } else {
            SetText(W("NextPointCount"),
                    required > 999999 ? Printf(L"%d万", required / 10000) : Printf(L"%d", required));
        }
    }
    // The set and suggest buttons need a nonzero school.
    const bool hasJob = school && *school != 0;
    for (const char* name : {"SetBtn", "SuggestBtn"})
        if (CEGUI::Window* w = W(name))
            w->setVisible(hasJob);
    // A full refresh also refreshes the battle and profile pages.
    WriteWeightsTooltip(*look, skills);
    RefreshBattlePage();
    RefreshProfilePage();
    return true;
}

// Weights come out in the sheet's array order. Plan 0xFF means the hero's own weights. Otherwise
// the plan is looked up by school and plan index, and the result is false, with all zeros, when
// there is no plan.
bool CPlayerInfoFrame::GetWeights(const STRU_HERO_LOOK_INFO& look, ISkillMgr* skills, uint8_t weights[5]) const {
    std::fill(weights, weights + 5, 0);
    if (look.byPointPlan == 0xFF) {
        std::copy(look.abyOwnWeights, look.abyOwnWeights + 5, weights);
        return true;
    }
    const uint8_t* school = skills ? skills->GetSchool() : nullptr;
    const STRU_POINT_PLAN_INFO* plan = school && m_pGameData ? m_pGameData->GetPointPlan(*school, look.byPointPlan) : nullptr;
    if (!plan)
        return false;
    weights[STRENGTH] = plan->byStrength;
    weights[AGILITY] = plan->byAgility;
    weights[CONSTITUTION] = plan->byConstitution;
    weights[INTELLECT] = plan->byIntellect;
    weights[TENACITY] = plan->byTenacity;
    return true;
}

void CPlayerInfoFrame::WriteWeightsTooltip(const STRU_HERO_LOOK_INFO& look, ISkillMgr* skills) {
    CEGUI::Window* suggest = W("SuggestBtn");
    if (!suggest || !m_pStrings)
        return;
    // A plan of 0xFF whose first own weight is also 0xFF means no plan has been chosen, and then
    // text 107747 is shown alone.
    if (look.byPointPlan == 0xFF && look.abyOwnWeights[0] == 0xFF) {
        const wchar_t* text = m_pStrings->GetText(107747);
        suggest->setTooltipText(ToGuiString(text ? text : L""));
        return;
    }
    uint8_t weights[5];
    GetWeights(look, skills, weights);
    static const wchar_t* const kChars[5] = {L"力", L"敏", L"体", L"智", L"韧"};
    std::wstring list;
    // Each nonzero weight adds its attribute's character followed by the number. Weights
    // {2,0,3,0,0} give "力2体3", which fills text 107746 together with an empty second value.
    for (int a = 0; a < 5; ++a)
        if (weights[a])
            list += kChars[a] + std::to_wstring(weights[a]);
    const wchar_t* text = m_pStrings->GetText(107746);
    suggest->setTooltipText(ToGuiString(CGuiHintMsgMgr::FillTemplate(text ? text : L"", {}, true, {list, L""})));
}

void CPlayerInfoFrame::RefreshGreatLivingPage() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* values = hero ? hero->GetAttribValues() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!values || !info)
        return;
    const int32_t* v = values->nValues;
    // These four values are scaled by 65535, so 131070 is shown as "2.0%". The next three are
    // scaled by 10000, so 25000 is shown as "2.5%".
    static const std::pair<const char*, int> kRatio65535[] = {
        {"AttackAddDesc", 9}, {"MagicAttackAddDesc", 16}, {"DefenseAddDesc", 6}, {"MagicDefenseAddDesc", 13}};
    for (const auto& [name, i] : kRatio65535)
        SetText(W(name), Printf(L"%.1f%%", v[i] / 65535.0));
    static const std::pair<const char*, int> kRatio10000[] = {{"CureDesc", 25}, {"DoubleAttackDesc", 30}, {"RevertDesc", 26}};
    for (const auto& [name, i] : kRatio10000)
        SetText(W(name), Printf(L"%.1f%%", v[i] / 10000.0));
    // Strike and dodge are stored in hundredths. Strike is shown without decimals, so 1250 gives
    // "13%", while 1250 of dodge gives "12.5%".
    SetText(W("StrikeDesc"), Printf(L"%.0f%%", v[18] / 100.0));
    SetText(W("DodgeSeveralDesc"), Printf(L"%.1f%%", v[17] / 100.0));
    static const char* const kElements[5] = {"GoldDefenseDesc", "WoodDefenseDesc", "WaterDefenseDesc",
                                             "FireDefenseDesc", "DustDefenseDesc"};
    for (int i = 0; i < 5; ++i)
        SetText(W(kElements[i]), Printf(L"%.1f%%", v[50 + i] / 10.0));
    static const std::pair<const char*, int> kPlain[] = {{"SealDesc", 20}, {"CounterAttackDesc", 23},
                                                         {"AttackNumDesc", 31}, {"HuntDesc", 35},
                                                         {"ResistDesc", 21}, {"EscapeDesc", 34}};
    for (const auto& [name, i] : kPlain)
        SetText(W(name), Printf(L"%u", v[i]));
    SetText(W("SJpointDesc"), Printf(L"%u", info->anContribution[1]));
    SetText(W("JJpointDesc"), Printf(L"%u", info->anContribution[2]));
    SetText(W("XYpointDesc"), Printf(L"%u", info->anContribution[3]));
}

// --- Points --------------------------------------------------------------------------------------

uint32_t CPlayerInfoFrame::PendingSum() const {
    // Sums the five staged values. Each value fits in 16 bits, so the 32-bit sum cannot overflow.
    uint32_t sum = 0;
    for (uint16_t p : m_wPending)
        sum += p;
    return sum;
}

void CPlayerInfoFrame::ClearPending() { std::fill(m_wPending, m_wPending + 5, 0); }

void CPlayerInfoFrame::ShowRemaining() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    CEGUI::Window* label = W("PointCountDesc");
    if (!info || !label)
        return;
    // Example: 20 free points with 5 pending are shown as "15" in orange. Only exactly zero is
    // shown in white.
    const int64_t remaining = static_cast<int64_t>(info->dwFreePoints) - PendingSum();
    label->setProperty("TextColours", remaining == 0 ? GetWhiteColourRect() : GetOrangeColourRect());
    SetText(label, Printf(L"%u", static_cast<uint32_t>(remaining)));
}

namespace {
// Pending points on a primary label: "+n" in orange, nothing for 0. A derived change: "+n" in lime,
// a drop in red as a signed number.
void ShowIncLabel(CEGUI::Window* window, int32_t value, bool derived) {
    if (!window)
        return;
    // The label is made visible in every case. A primary value of zero leaves it shown but empty.
    if (value >= 1) {
        window->setProperty("TextColours", derived ? MakeColourRect(0xFF66FF00) : GetOrangeColourRect());
        window->setText(ToGuiString(Printf(L"+%u", value)));
    } else if (derived) {
        window->setProperty("TextColours", "tl:FFDF0023 tr:FFDF0023 bl:FFDF0023 br:FFDF0023");
        window->setText(ToGuiString(Printf(L"%d", value)));
    } else {
        window->setText("");
    }
    window->setVisible(true);
}
}  // namespace

void CPlayerInfoFrame::RefreshPointPreview() {
    static const char* const kDerived[10] = {"HPInc",      "MPInc",   "AttackInc", "MagicAttackInc", "DefenseInc",
                                             "MagicDefenseInc", "SpeedInc", "HitRateInc", "DodgeInc", "StrikeInc"};
    // Every preview label is hidden first, so a delta that has gone back to zero does not stay on
    // screen.
    for (const char* name : kPrimaryNames)
        if (CEGUI::Window* w = W((std::string(name) + "Inc").c_str()))
            w->setVisible(false);
    for (const char* name : kDerived)
        if (CEGUI::Window* w = W(name))
            w->setVisible(false);
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* values = hero ? hero->GetAttribValues() : nullptr;
    if (!info || !values)
        return;
    if (CEGUI::Window* suggest = W("SuggestBtn"))
        suggest->setEnabled(static_cast<int64_t>(info->dwFreePoints) - PendingSum() > 4);
    for (int a = 0; a < 5; ++a)
        ShowIncLabel(W((std::string(kPrimaryNames[a]) + "Inc").c_str()), m_wPending[a], false);
    if (!m_pGameData)
        return;
    STRU_ATTRIB_CONTRIB d;
    // Each attribute's contribution at (current + pending) is compared with its contribution at
    // the current value. For strength 20 with 3 pending, the difference between the entries for 23
    // and 20 is added. A missing entry ends the preview, leaving the HP and MP labels as they
    // were.
    for (int a = 0; a < 5; ++a) {
        const STRU_ATTRIB_CONTRIB* after = m_pGameData->GetAttribContribution(static_cast<uint8_t>(a), info->awPrimary[a] + m_wPending[a]);
        if (!after)
            return;
        const STRU_ATTRIB_CONTRIB now = *after;
        const STRU_ATTRIB_CONTRIB* before = m_pGameData->GetAttribContribution(static_cast<uint8_t>(a), info->awPrimary[a]);
        if (!before)
            return;
        d.nHP += now.nHP - before->nHP;
        d.nMP += now.nMP - before->nMP;
        d.nAttack += now.nAttack - before->nAttack;
        d.nDefense += now.nDefense - before->nDefense;
        d.nMagicAttack += now.nMagicAttack - before->nMagicAttack;
        d.nMagicDefense += now.nMagicDefense - before->nMagicDefense;
        d.nStrike += now.nStrike - before->nStrike;
        d.nHitRate += now.nHitRate - before->nHitRate;
        d.nDodge += now.nDodge - before->nDodge;
        d.nSpeed += now.nSpeed - before->nSpeed;
    }
    // When staged points change HP, the label shows only current life and the delta shows beside
    // it. Otherwise it shows life over maximum.
    if (d.nHP != 0) {
        ShowIncLabel(W("HPInc"), d.nHP, true);
        SetText(W("HPDesc"), Printf(L"%u", info->nLife));
    } else {
        SetText(W("HPDesc"), Printf(L"%u/%u", info->nLife, values->nValues[0]));
    }
    if (d.nMP != 0) {
        ShowIncLabel(W("MPInc"), d.nMP, true);
        SetText(W("MPDesc"), Printf(L"%u", info->nMana));
    } else {
        SetText(W("MPDesc"), Printf(L"%u/%u", info->nMana, values->nValues[1]));
    }
    const std::pair<const char*, int32_t> others[] = {
        {"AttackInc", d.nAttack},      {"MagicAttackInc", d.nMagicAttack}, {"DefenseInc", d.nDefense},
        {"MagicDefenseInc", d.nMagicDefense}, {"SpeedInc", d.nSpeed}, {"HitRateInc", d.nHitRate},
        {"DodgeInc", d.nDodge},        {"StrikeInc", d.nStrike}};
    // Only nonzero deltas are shown.
    for (const auto& [name, value] : others)
        if (value != 0)
            ShowIncLabel(W(name), value, true);
}

bool CPlayerInfoFrame::OnIncButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // While this warning holds, auto-repeat presses are ignored silently instead of repeating the
    // hint.
    if (m_byWarning == kWarnNoPoints)
        return true;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!info || info->dwFreePoints == 0 || PendingSum() >= info->dwFreePoints) {
        ShowText(2016);
        m_byWarning = kWarnNoPoints;
        return true;
    }
    const uint32_t id = ButtonId(args);
    const uint32_t remaining = info->dwFreePoints - PendingSum();
    // An id of 5 or more stages nothing, but the labels are still redrawn and the guide still
    // hears the click.
    if (id < 5) {
        // The step grows with the points left and never exceeds them. 100 or fewer left give 1,
        // 250 left give 10, and 1500 left give 100.
        const uint16_t step = remaining <= 100 ? 1 : remaining <= 1000 ? 10 : 100;
        uint16_t& pending = m_wPending[kButtonAttrib[id]];
        pending = static_cast<uint16_t>(pending + step);
    }
    ShowRemaining();
    if (info->dwFreePoints > PendingSum())
        m_byWarning = kWarnNone;
    RefreshPointPreview();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CPlayerInfoFrame::OnDecButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_byWarning == kWarnNothingBack)
        return true;
    // The warning is set only when nothing at all is pending. Pressing minus on an attribute with
    // nothing pending shows the same text without setting the warning.
    if (PendingSum() == 0) {
        ShowText(2018);
        m_byWarning = kWarnNothingBack;
        return true;
    }
    const uint32_t id = ButtonId(args);
    if (id >= 5 || m_wPending[kButtonAttrib[id]] == 0) {
        ShowText(2018);
        return true;
    }
    // Minus always removes one point, whatever step the plus button used.
    --m_wPending[kButtonAttrib[id]];
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    ShowRemaining();
    if (info && info->dwFreePoints > PendingSum())
        m_byWarning = kWarnNone;
    RefreshPointPreview();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CPlayerInfoFrame::OnOkButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The guide is told about the click even when nothing is pending, in which case false is
    // returned.
    OnGuideTargetClicked(EventWindow(args));
    if (PendingSum() == 0)
        return false;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!sender || !hero)
        return true;
    STRU_POINT_ALLOC alloc;
    for (int a = 0; a < 5; ++a)
        alloc.nPoints[a] = static_cast<int16_t>(m_wPending[a]);
    // The earlier edition sends in battle too; it queues nothing.
    if (!InBattle() || Ombrel::IsEarlyEdition()) {
        // The pending points stay until the hero's attributes change.
        sender->AllocatePoints(&alloc);
        return true;
    }
    // In battle the points are added to m_nQueued and applied to a local copy of the hero. The
    // copy's free points are read back from the remaining-points label, or computed when that
    // label is missing.
    for (int a = 0; a < 5; ++a)
        m_nQueued[a] = static_cast<int16_t>(m_nQueued[a] + alloc.nPoints[a]);
    ShowText(12063);
    if (const STRU_HERO_INFO* info = hero->GetHeroInfo()) {
        STRU_HERO_INFO copy = *info;
        for (int a = 0; a < 5; ++a)
            copy.awPrimary[a] = static_cast<uint16_t>(copy.awPrimary[a] + m_wPending[a]);
        const CEGUI::Window* shown = W("PointCountDesc");
        copy.dwFreePoints = shown ? static_cast<uint32_t>(std::wcstoul(FromGuiString(shown->getText()).c_str(), nullptr, 10))
                                  : static_cast<uint32_t>(info->dwFreePoints - PendingSum());
        hero->SetHeroInfo(copy);
    }
    ClearPending();
    Refresh();
    return true;
}

// Dropping the staged points and refreshing redraws every preview label back to the hero's real
// values.
bool CPlayerInfoFrame::OnBackButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    ClearPending();
    Refresh();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CPlayerInfoFrame::OnSetButton(const CEGUI::EventArgs& args) {
    // There is no left-button check here, because OnMsgBoxAnswer also calls this with a synthetic
    // window event.
    if (m_pWndMgr && !m_pWndMgr->IsFrameVisible(L"PlayerPointFrame", false))
        m_pWndMgr->ShowFrame(L"PlayerPointFrame", true, true);
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CPlayerInfoFrame::OnUpButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (!m_pGameData)
        return true;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    uint32_t text = 2037;
    if (skills) {
        const int32_t skillLevel = skills->GetFirstSkillLevel();
        // Text 2066 replaces 2037 when the first skill level is negative or more than 10 below the
        // hero's level. For example, hero 35 with skill 24 gives 2066. The answer arrives under
        // kTagLevelUp.
        if (skillLevel < 0 || hero->GetLevel() - skillLevel > 10)
            text = 2066;
    }
    ShowMsgBoxNoArgs(static_cast<int32_t>(text), kTagLevelUp);
    return true;
}

void CPlayerInfoFrame::LevelUp() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return;
    // In battle the level-up is only applied locally. Example: 1500 experience with 1000 required
    // leaves 500 and adds 5 free points. The level itself is not changed, and FlushQueuedRequests
    // sends the request later.
    if (InBattle()) {
        const STRU_HERO_INFO* info = hero->GetHeroInfo();
        const STRU_HERO_LOOK_INFO* look = hero->GetLookInfo();
        if (!info || !look)
            return;
        const int32_t required = m_pGameData->GetLevelExp(static_cast<uint8_t>(look->byLevel + 1));
        if (required >= 0 && info->nExperience >= required) {
            STRU_HERO_INFO copy = *info;
            copy.nExperience -= required;
            copy.dwFreePoints += 5;
            hero->SetHeroInfo(copy);
            Refresh();
            ++m_nQueuedLevelUps;
        }
        return;
    }
    // Outside battle the request is sent directly. OnMsgBoxAnswer has already confirmed that the
    // sender exists.
    m_pGameCore->GetRequestSender()->RequestLevelUp();
}

bool CPlayerInfoFrame::OnSuggestButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_LOOK_INFO* look = hero ? hero->GetLookInfo() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!look || !info)
        return true;
    // With no plan chosen, this asks with box 2069. Answer 2 then opens the point frame.
    if (look->byPointPlan == 0xFF && look->abyOwnWeights[0] == 0xFF) {
        ShowMsgBoxNoArgs(2069, kTagNoPlan);
        return true;
    }
    const int64_t left = static_cast<int64_t>(info->dwFreePoints) - PendingSum();
    // Example: 23 points left give a share of 4. Weights {2,0,3,0,0} then stage 8 for strength and
    // 12 for constitution. If GetWeights fails, nothing is staged.
    const int64_t share = left > 0 ? left / 5 : 0;
    uint8_t weights[5];
    if (GetWeights(*look, hero->GetSkillMgr(), weights))
        for (int a = 0; a < 5; ++a)
            m_wPending[a] = static_cast<uint16_t>(m_wPending[a] + share * weights[a]);
    ShowRemaining();
    RefreshPointPreview();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

void CPlayerInfoFrame::FlushQueuedRequests(bool mapTest) {
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    // Level-ups go first, one per call. Queued points are not sent while any level-up remains.
    // With mapTest set, map 66 holds the level-ups back.
    if (m_nQueuedLevelUps > 0) {
        if (mapTest) {
            IMap* map = GetGlobalMapMgr() ? GetGlobalMapMgr()->GetCurMap() : nullptr;
            if (map && map->GetMapId() == 66)
                return;
        }
        if (sender) {
            sender->RequestLevelUp();
            --m_nQueuedLevelUps;
        }
        return;
    }
    // Queued points are sent only when some value is nonzero and a sender exists, and then the
    // queue is emptied.
    if (std::any_of(m_nQueued, m_nQueued + 5, [](int16_t v) { return v != 0; }) && sender) {
        STRU_POINT_ALLOC alloc;
        std::copy(m_nQueued, m_nQueued + 5, alloc.nPoints);
        sender->AllocatePoints(&alloc);
        std::fill(m_nQueued, m_nQueued + 5, 0);
    }
}

void CPlayerInfoFrame::CheckAttributesChanged() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (info) {
        STRU_SNAPSHOT now;
        std::copy(info->awPrimary, info->awPrimary + 5, now.attrib);
        now.freePoints = info->dwFreePoints;
        // Staged points survive a refresh only while the attributes and free points still match
        // the last snapshot.
        if (!(now == m_snapshot))
            ClearPending();
    }
    Refresh();
    RefreshBattlePage();
    RefreshProfilePage();
}

// The same "life/max" text is written to both the sheet label and the Img3HP label. The mana and
// rage handlers below do the same for their values.
void CPlayerInfoFrame::OnHpChanged() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* values = hero ? hero->GetAttribValues() : nullptr;
    if (!info || !values)
        return;
    const std::wstring text = Printf(L"%u/%u", info->nLife, values->nValues[0]);
    SetText(W("HPDesc"), text);
    SetText(W("Img3HP"), text);
}

void CPlayerInfoFrame::OnMpChanged() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* values = hero ? hero->GetAttribValues() : nullptr;
    if (!info || !values)
        return;
    const std::wstring text = Printf(L"%u/%u", info->nMana, values->nValues[1]);
    SetText(W("MPDesc"), text);
    SetText(W("Img3MP"), text);
}

void CPlayerInfoFrame::OnRageChanged() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* values = hero ? hero->GetAttribValues() : nullptr;
    if (!info || !values)
        return;
    const std::wstring text = Printf(L"%u/%u", info->nRage, values->nValues[2]);
    SetText(W("DanderDesc"), text);
    SetText(W("Img3Dander"), text);
}

}  // namespace KZ
