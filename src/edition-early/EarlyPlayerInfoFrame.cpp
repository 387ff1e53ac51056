/*
 * Implements the earlier edition's character sheet with three tab pages: a living page with
 * identity, life values, signature and attribute points, a battle page of eleven equipment slots,
 * and a vehicle page of eight slots. Create binds the controls, and while the window is visible,
 * OnMessage refreshes parts of the sheet on game messages. Attribute points are added locally in
 * m_wPending and sent as one request by OK; they are dropped once the hero's attributes or free
 * points differ from m_snapshot, which Refresh records. Equipment is moved through the pickup
 * control; confirmation boxes answer through MSG_MSGBOX_ANSWER with a tag, and a put-on request
 * waits in m_putOn.
 */
#include "edition-early/EarlyPlayerInfoFrame.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <string>

#include <CEGUI/CEGUI.h>

#include "frames/player/SheetText.h"
#include "public/Trevalle/EventArgs.h"

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "data/Condition.h"
#include "frames/bars/BarHelpers.h"
#include "frames/common/MessageFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/BagTables.h"
#include "frames/items/PlayerItemFrame.h"
#include "frames/player/PlayerInfoFrame.h"
#include "moltra/Engine.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/EarlySheet.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/ToolWindow.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

using namespace sheet_msg;
using namespace sheet_text;

namespace {

// Particle script placed on the free-points glow and on the level-up button while it is ready.
constexpr const char* kSheetParticle = "data/particle/scene/ty_jm05.pscript";
// Bag id of the worn equipment; pickups are compared against it as their container.
constexpr int32_t kEquipBag = 0;
// Pickup kinds: an item held from a bag, or a worn piece.
constexpr uint32_t kPickupBagItem = 1, kPickupWorn = 2;
// Box tags of the sheet.
constexpr MsgValue kTagLevelUp = 2, kTagRename = 4, kTagPutOn = 6;

// Window id (0..10) to the equipment bag's position.
struct STRU_EQUIP_SLOT {
    const char* name;
    int32_t position;
};
// Indexed by the slot window id that Create sets; position is the worn bag's place. Example: id 5
// (SlotWeapon) reads position 8.
const STRU_EQUIP_SLOT kEquipSlots[CEarlyPlayerInfoFrame::kEquipSlotCount] = {
    {"SlotHead", 4},   {"SlotBody", 3},     {"SlotBelt", 2},     {"SlotFeet", 1},
    {"SlotTool1", 11}, {"SlotWeapon", 8},   {"SlotFinger1", 10}, {"SlotFinger2", 9},
    {"SlotNeck", 6},   {"SlotHander1", 5},  {"SlotHander2", 7}};
// Worn pieces that may change places with each other: the two rings, the two hand pieces, the weapon
// and the tool.
const int32_t kSwapPairs[3][2] = {{9, 10}, {5, 7}, {8, 11}};
// Indexed by vehicle slot window id, which is also the vehicle bag's position.
const char* const kCarSlots[kVehicleSlots] = {"CarSlot0", "CarSlot1", "CarSlot2", "CarSlot3",
                                              "CarSlot4", "CarSlot5", "CarPortaritSlot", "CarOilSlot"};

// The four attributes: label stem, index in the hero's record (strength, agility, constitution,
// intellect, tenacity) and the breakdown tooltip's text.
struct STRU_PRIMARY {
    const char* name;
    int record;
    uint32_t tipText;
};
// Display order differs from record order: Agility is shown third but reads record index 1.
const STRU_PRIMARY kPrimaries[CEarlyPlayerInfoFrame::kPrimaryCount] = {
    {"Strength", 0, 100564}, {"Constitution", 2, 100566}, {"Agility", 1, 100565}, {"Intellect", 3, 100567}};

// The battle values: label, index into the values, shown as current/maximum.
struct STRU_VALUE_ROW {
    const char* name;
    int index;
};
// index selects an entry in nValues; a bonus at the same index is added unless bonuses are
// excluded.
const STRU_VALUE_ROW kPlainValues[] = {{"Speed", 24},        {"HitRate", 19}, {"Dodge", 22},
                                       {"CounterAttack", 23}, {"Attack", 3},   {"Defense", 4},
                                       {"MagicAttack", 10},  {"MagicDefense", 11}};



// Returns the id Create set on the event's window, or -1 when the event carries no window.
int32_t WindowId(const CEGUI::EventArgs& args) {
    const CEGUI::Window* w = EventWindow(args);
    return w ? static_cast<int32_t>(w->getID()) : -1;
}

// Order does not matter: (10, 9) matches like (9, 10).
bool IsSwapPair(int32_t a, int32_t b) {
    for (const auto& pair : kSwapPairs)
        if ((a == pair[0] && b == pair[1]) || (a == pair[1] && b == pair[0]))
            return true;
    return false;
}

// A slot is busy while a move on it is pending or its item is blocked; a null bag is never busy.
bool IsBusy(IBag* bag, int32_t pos) { return bag && (bag->IsPending(pos) || bag->IsItemBlocked(pos)); }

}  // namespace

CEarlyPlayerInfoFrame::CEarlyPlayerInfoFrame() = default;
CEarlyPlayerInfoFrame::~CEarlyPlayerInfoFrame() = default;

// Looks up a child under the "PlayerInfoFrame/" prefix.
CEGUI::Window* CEarlyPlayerInfoFrame::W(const char* name) const {
    return GetChildWindow(CEGUI::String("PlayerInfoFrame/") + name);
}

// Subscribes a member handler only when the window exists; AddConnection keeps the connection with
// the dialog.
template <typename Handler>
void CEarlyPlayerInfoFrame::Bind(CEGUI::Window* window, const CEGUI::String& event, Handler handler) {
    if (window)
        AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
}

// Null when there is no game core or it lacks the earlier-edition sheet interface; callers check
// for that.
IEarlySheet* CEarlyPlayerInfoFrame::Early() const { return dynamic_cast<IEarlySheet*>(m_pGameCore); }

IHero* CEarlyPlayerInfoFrame::Hero() const { return m_pGameCore ? m_pGameCore->GetHero() : nullptr; }

bool CEarlyPlayerInfoFrame::InBattle() const {
    IGameStateMgr* states = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    // Only state 1 counts as battle.
    return states && states->GetState() == 1;
}

void CEarlyPlayerInfoFrame::PutParticle(CEGUI::Window* window) {
    if (!window)
        return;
    // The particle is placed at half the window's pixel size, then changed to its full size.
    const CEGUI::Sizef size = window->getPixelSize();
    CEGUI::CWindowExt::SetParticle(window, GetRenderer(), kSheetParticle, static_cast<int16_t>(size.d_width / 2),
                                   static_cast<int16_t>(size.d_height / 2));
    CEGUI::CWindowExt::ChangeParticle(window, GetRenderer(), static_cast<int16_t>(size.d_width),
                                      static_cast<int16_t>(size.d_height));
}

void CEarlyPlayerInfoFrame::HideByName(const wchar_t* name) {
    // Hides only a dialog the window manager already has.
    if (m_pWndMgr && m_pWndMgr->GetDlg(name, false))
        m_pWndMgr->HideFrameByName(name);
}

// --- Creation and subscriptions --------------------------------------------------------------

bool CEarlyPlayerInfoFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Game data and string table are cached once; both are null without a game core.
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    m_pStrings = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    m_pTab = dynamic_cast<CEGUI::TabControl*>(W("TabCtrl"));
    const char* pages[3] = {"LivingPage", "BattlePage", "CarPage"};
    for (int i = 0; i < 3; ++i)
        m_pPages[i] = W(pages[i]);
    m_pTooltips = m_pWndMgr ? m_pWndMgr->GetDlg(L"TooltipsFrame", true) : nullptr;
    m_pPickup = m_pWndMgr ? dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true)) : nullptr;
    m_pUpBtn = W("UpBtn");
    m_pSignEdit = W("SignEdit");
    // The signature box limits typing to kSignMaxLength.
    if (m_pSignEdit)
        m_pSignEdit->setProperty("MaxTextLength", CEGUI::PropertyHelper<CEGUI::uint>::toString(kSignMaxLength));
    SetColonTooltips();

    Bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CEarlyPlayerInfoFrame::OnTabChanged);
    Bind(W("CloseButton"), CEGUI::Window::EventMouseClick, &CEarlyPlayerInfoFrame::OnCloseButton);
    Bind(W("TitleButton"), CEGUI::Window::EventMouseButtonUp, &CEarlyPlayerInfoFrame::OnTitleButton);
    Bind(W("SkillBtn"), CEGUI::Window::EventMouseClick, &CEarlyPlayerInfoFrame::OnSkillButton);
    Bind(W("RenameBtn"), CEGUI::Window::EventMouseClick, &CEarlyPlayerInfoFrame::OnRenameButton);
    Bind(W("BuyBtn"), CEGUI::Window::EventMouseClick, &CEarlyPlayerInfoFrame::OnBuyButton);
    Bind(W("IncreaseBtn"), CEGUI::Window::EventMouseClick, &CEarlyPlayerInfoFrame::OnIncreaseButton);
    Bind(W("CarTriggerBtn"), CEGUI::Window::EventMouseClick, &CEarlyPlayerInfoFrame::OnCarTriggerButton);
    Bind(W("SignButton"), CEGUI::Window::EventMouseClick, &CEarlyPlayerInfoFrame::OnSignButton);
    // Each Inc/Dec button carries its attribute index (0..3) as window id, read back by WindowId;
    // names count from 1, so IncButton1 is attribute 0.
    for (int k = 0; k < kPrimaryCount; ++k) {
        for (const char* kind : {"IncButton", "DecButton"}) {
            CEGUI::Window* button = W((std::string(kind) + std::to_string(k + 1)).c_str());
            if (!button)
                continue;
            button->setID(static_cast<CEGUI::uint>(k));
            // With multi-click off, rapid presses each arrive as a separate button-down.
            button->setWantsMultiClickEvents(false);
            // The press repeats while the button is held.
            button->setMouseAutoRepeatEnabled(true);
            // The first letter of kind tells IncButton from DecButton.
            Bind(button, CEGUI::Window::EventMouseButtonDown,
                 kind[0] == 'I' ? &CEarlyPlayerInfoFrame::OnIncButton : &CEarlyPlayerInfoFrame::OnDecButton);
        }
    }
    for (const char* name : {"OKBtn", "BackBtn"})
        if (CEGUI::Window* button = W(name))
            button->setWantsMultiClickEvents(false);
    Bind(W("OKBtn"), CEGUI::Window::EventMouseButtonDown, &CEarlyPlayerInfoFrame::OnOkButton);
    Bind(W("BackBtn"), CEGUI::Window::EventMouseButtonDown, &CEarlyPlayerInfoFrame::OnBackButton);
    Bind(m_pUpBtn, CEGUI::Window::EventMouseClick, &CEarlyPlayerInfoFrame::OnUpButton);

    for (int i = 0; i < kEquipSlotCount; ++i) {
        // Slot windows carry their table index as id, so one handler serves all eleven.
        CEGUI::Window* slot = m_pEquipSlots[i] = W(kEquipSlots[i].name);
        if (!slot)
            continue;
        slot->setID(static_cast<CEGUI::uint>(i));
        // Each press counts: a quick second one puts on or swaps like the first.
        slot->setWantsMultiClickEvents(false);
        Bind(slot, CEGUI::Window::EventMouseMove, &CEarlyPlayerInfoFrame::ShowEquipTip);
        Bind(slot, CEGUI::Window::EventMouseLeavesArea, &CEarlyPlayerInfoFrame::OnSlotMouseLeaves);
        Bind(slot, CEGUI::Window::EventMouseButtonDown, &CEarlyPlayerInfoFrame::OnEquipSlotDown);
        // When a pickup is put back, the equipment slots are redrawn.
        Bind(slot, CEGUI::CPickupCtrl::EventPickupRestore, &CEarlyPlayerInfoFrame::RefreshSlots);
    }
    for (int i = 0; i < kVehicleSlots; ++i) {
        CEGUI::Window* slot = m_pCarSlots[i] = W(kCarSlots[i]);
        if (!slot)
            continue;
        slot->setID(static_cast<CEGUI::uint>(i));
        Bind(slot, CEGUI::Window::EventMouseMove, &CEarlyPlayerInfoFrame::ShowCarTip);
        Bind(slot, CEGUI::Window::EventMouseLeavesArea, &CEarlyPlayerInfoFrame::OnSlotMouseLeaves);
    }

    // The free-points glow; it shows while points are left.
    PutParticle(W("EffectImg"));
    CenterOnScreen();
    // Only the living page starts visible, matching tab 0.
    for (int i = 0; i < 3; ++i)
        if (m_pPages[i])
            m_pPages[i]->setVisible(i == 0);
    ResetContent();
    return true;
}

void CEarlyPlayerInfoFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Subscriptions are made only when the base class kept a publisher.
    if (!m_pPublisher)
        return;
    // No mount, profile or queue messages: this sheet has none of those.
    for (uint32_t id : {k20040A, k20040B, k20040E, k20040F, k20041A, k20041B, k20041C, k200B9E, k200450, k200451,
                        k200452, k200419, k200442, k200472, k200786, k200423, k200424, k200425})
        m_pPublisher->Subscribe(id, this);
}

void CEarlyPlayerInfoFrame::SetColonTooltips() {
    static const std::pair<const char*, uint32_t> kTips[] = {
        {"IDColon", 100552},         {"Lv1Colon", 100586},       {"JobColon", 100600},
        {"ReputationColon", 100558}, {"RaceColon", 100589},      {"TitleTextColon", 100587},
        {"NameColon", 100553},       {"TitleButton", 100506},    {"ClanColon", 100559},
        {"HPColon", 100562},         {"MPColon", 100563},        {"DanderColon", 100581},
        {"PointCountColon", 100590}, {"AttackColon", 100568},    {"DefenseColon", 100569},
        {"MagicAttackColon", 100573}, {"MagicDefenseColon", 100574}, {"HitRateColon", 100570},
        {"DodgeColon", 100571},      {"PopularityColon", 100578}, {"SpeedColon", 100572},
        {"CounterAttackColon", 100576}, {"Text0_1", 100591},       {"Text0_2", 100592}};
    // Without a string table no tooltip is set; a missing window or text skips only that entry.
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

void CEarlyPlayerInfoFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Messages are ignored while the sheet is hidden or not created; the base class still sees
    // them.
    if (!m_bCreated || !m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    const uint32_t code = static_cast<uint32_t>(wParam);
    switch (id) {
    case k20040A:
    case k20040B:
    case k20040E:
    case k20040F:
        // Attribute messages may discard pending points; see CheckAttributesChanged.
        CheckAttributesChanged();
        break;
    case k200419:
        // Success shows text 2017; failures are silent.
        if (code == kResultOk)
            ShowText(2017);
        break;
    case k200442:
    case k200472:
    case k200786:
    case k200B9E:
        Refresh();
        break;
    case k200450:
    case k200451:
    case k200452:
        ShowCurrentValues();
        break;
    case k20041A:
    case k20041B:
    case k20041C:
        // Failures are shown as their own text; success is silent.
        if (code != kResultOk)
            ShowText(code);
        break;
    case k200423:
    case k200424:
    case k200425:
        // Results of equipment moves: failures are shown, the slots redrawn, and after k200425 the
        // pickup is dropped as well.
        if (code != kResultOk)
            ShowText(code);
        RefreshBattlePage();
        if (id == k200425)
            ClearPickup();
        break;
    case MSG_MSGBOX_ANSWER:
        // The subscription is dropped on the first answer, before the answer is handled.
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        OnMsgBoxAnswer(wParam, lParam);
        break;
    default:
        break;
    }
}

void CEarlyPlayerInfoFrame::OnMsgBoxAnswer(MsgValue tag, MsgValue answer) {
    // tag is the one given when asking; in all three cases answer 2 is taken as yes.
    switch (tag) {
    case kTagLevelUp:
        if (answer == 2)
            if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
                sender->RequestLevelUp();
        break;
    case kTagRename:
        if (answer == 2)
            Rename();
        break;
    case kTagPutOn: {
        // The stored request is copied and cleared before anything else, so a later answer cannot
        // replay it; waiting guards against a tag arriving with nothing stored.
        const STRU_PUT_ON request = m_putOn;
        m_putOn = STRU_PUT_ON();
        if (answer == 2 && request.waiting)
            PutOn(request);
        break;
    }
    default:
        break;
    }
}

// --- Frame-level buttons ------------------------------------------------------------------------

bool CEarlyPlayerInfoFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (!m_pTab)
        return true;
    // The selected tab index picks the visible page; page 0 refreshes the whole sheet, pages 1 and
    // 2 only the slots.
    m_nPage = static_cast<int32_t>(m_pTab->getSelectedTabIndex());
    for (int i = 0; i < 3; ++i)
        if (m_pPages[i])
            m_pPages[i]->setVisible(i == m_nPage);
    if (m_nPage == 0)
        Refresh();
    else if (m_nPage == 1 || m_nPage == 2)
        RefreshBattlePage();
    return true;
}

void CEarlyPlayerInfoFrame::SelectTab(int32_t index) {
    // Out-of-range indices are ignored.
    if (m_pTab && index >= 0 && static_cast<size_t>(index) < m_pTab->getTabCount())
        m_pTab->setSelectedTabAtIndex(static_cast<size_t>(index));
}

bool CEarlyPlayerInfoFrame::OnCloseButton(const CEGUI::EventArgs& args) {
    // Non-left clicks are reported as unhandled.
    if (!IsLeftButton(args))
        return false;
    return OnClose(args);
}

bool CEarlyPlayerInfoFrame::OnClose(const CEGUI::EventArgs&) {
    CloseThroughModalStack();
    return true;
}

bool CEarlyPlayerInfoFrame::OnTitleButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The title window does not open during battle.
    if (!InBattle() && m_pWndMgr)
        m_pWndMgr->ShowFrame(L"PlayerTitleFrame", true, true);
    return true;
}

bool CEarlyPlayerInfoFrame::OnSkillButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"PlayerSkillFrame");
    return true;
}

bool CEarlyPlayerInfoFrame::OnBuyButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"PersonalShopFrame", true, true);
    return true;
}

bool CEarlyPlayerInfoFrame::OnIncreaseButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"IncreaseMilkFrame", true, true);
    return true;
}

bool CEarlyPlayerInfoFrame::OnCarTriggerButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IEarlySheet* early = Early();
    if (!early)
        return true;
    // A click while riding dismounts.
    if (early->IsRiding()) {
        early->RequestRide(false);
        return true;
    }
    // When not riding, the refusal decides: mount when there is none, 9070 for no vehicle, 9071
    // for any other reason.
    switch (early->GetRideRefusal()) {
    case ERideRefusal::None:
        early->RequestRide(true);
        break;
    case ERideRefusal::NoVehicle:
        ShowText(9070);
        break;
    default:
        ShowText(9071);
        break;
    }
    return true;
}

bool CEarlyPlayerInfoFrame::OnRenameButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    auto* box = m_pWndMgr ? dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)) : nullptr;
    if (!box)
        return true;
    std::wstring text;
    if (m_pHintMgr)
        m_pHintMgr->FormatHintU({}, {}, text, 9074);
    // OK/Cancel box with an input line; the answer returns tagged kTagRename, and Rename then
    // reads the input.
    box->ShowMessage(0, MSGBOX_BTN_OK | MSGBOX_BTN_CANCEL | MSGBOX_BTN_INPUT, box, text, nullptr);
    box->SetInputMaxLength(kNameMaxLength);
    m_pWndMgr->ShowFrame(L"MessageFrame", true, false);
    AskMsgBoxAnswer(kTagRename);
    return true;
}

void CEarlyPlayerInfoFrame::Rename() {
    CBaseDlg* box = m_pWndMgr ? m_pWndMgr->GetDlg(L"MessageFrame", false) : nullptr;
    CEGUI::Window* input = box ? box->GetChildWindow("MessageFrame/InputText") : nullptr;
    if (!input)
        return;
    // The box's limit is the toolkit's; the name is cut again here before it leaves.
    const std::wstring name = FromGuiString(input->getText()).substr(0, kNameMaxLength);
    IEarlySheet* early = Early();
    // The core checks the name before the request; a rejected name shows 18015, and the input is
    // cleared either way.
    if (early && m_pGameCore->CheckRoleName(name.c_str(), static_cast<int32_t>(name.size())))
        early->RenameHero(name.c_str());
    else
        ShowText(18015);
    input->setText("");
}

bool CEarlyPlayerInfoFrame::OnSignButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IEarlySheet* early = Early();
    if (!early || !m_pSignEdit)
        return true;
    // The text is cut to kSignMaxLength and checked by the core; a rejected text shows 18013 and
    // is not saved.
    const std::wstring sign = FromGuiString(m_pSignEdit->getText()).substr(0, kSignMaxLength);
    if (!m_pGameCore->CheckProfileMessage(sign.c_str(), static_cast<int32_t>(sign.size()))) {
        ShowText(18013);
        return true;
    }
    early->SaveSignature(sign.c_str());
    return true;
}

bool CEarlyPlayerInfoFrame::OnHidden(const CEGUI::EventArgs&) {
    if (!m_bCreated)
        return false;
    // Hiding drops pending points and any waiting put-on, hides the title window and tooltip, and
    // removes guide effects during a guide step; returning false lets the event continue.
    ClearPending();
    m_putOn = STRU_PUT_ON();
    HideByName(L"PlayerTitleFrame");
    HideTooltip();
    if (GetGuideStep())
        HideGuideEffects();
    return false;
}

void CEarlyPlayerInfoFrame::Reset() {
    // Before the base reset, the sheet is removed as a conglutination sub-window of the item bag's
    // tool window.
    if (m_bCreated && m_pWndMgr && m_pRootWnd) {
        auto* bag = dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", false));
        if (auto* tool = bag ? dynamic_cast<CEGUI::CToolWindow*>(bag->GetRootWindow()) : nullptr)
            tool->DelConglutinationSubWnd(m_pRootWnd);
    }
    CBaseDlg::Reset();
}

// --- Living page --------------------------------------------------------------------------------

void CEarlyPlayerInfoFrame::ClampToScreen() {
    // Here ClampToScreen refills the signature and refreshes the sheet instead of moving it.
    FillSignature();
    Refresh();
}

void CEarlyPlayerInfoFrame::FillSignature() {
    IEarlySheet* early = Early();
    const wchar_t* sign = early ? early->GetSignature() : nullptr;
    // A missing signature shows as an empty box, and a long one is cut to kSignMaxLength.
    if (m_pSignEdit)
        SetText(m_pSignEdit, std::wstring(sign ? sign : L"").substr(0, kSignMaxLength));
}

bool CEarlyPlayerInfoFrame::Refresh() {
    IHero* hero = Hero();
    // Nothing is drawn until the hero record is ready; false tells the caller nothing was shown.
    if (!m_bCreated || !hero || !hero->IsRecordReady())
        return false;
    const STRU_UNIT_ATTRIB_VALUES* values = hero->GetAttribValues();
    const STRU_HERO_LOOK_INFO* look = hero->GetLookInfo();
    const STRU_HERO_INFO* info = hero->GetHeroInfo();
    if (!values || !look || !info)
        return false;
    ISkillMgr* skills = hero->GetSkillMgr();

    // Breakdown tooltips: total, base, equipment and mount parts fill the text's numbers in order.
    const STRU_ATTRIB_SOURCES sources = ComputeAttributeSources(hero);
    for (const STRU_PRIMARY& p : kPrimaries) {
        const wchar_t* text = m_pStrings ? m_pStrings->GetText(p.tipText) : nullptr;
        CEGUI::Window* colon = W((std::string(p.name) + "Colon").c_str());
        if (!text || !colon)
            continue;
        // a is the record index, not the display index; the tooltip is cut to 500 characters.
        const int a = p.record;
        const std::wstring tip = CGuiHintMsgMgr::FillTemplate(
            text, {sources.total[a], static_cast<uint32_t>(sources.base[a]), sources.equipment[a], sources.mount[a]},
            true, {});
        colon->setTooltipText(ToGuiString(tip.substr(0, 500)));
    }

    // Identity.
    const std::wstring name = Units(look->szName, 13);
    SetText(W("IDDesc"), Printf(L"%u", hero->GetId()));
    SetText(W("NameDesc"), name);
    SetText(W("RaceDesc"), GetRaceName(static_cast<int8_t>(look->byRace)));
    const uint8_t* school = skills ? skills->GetSchool() : nullptr;
    const wchar_t* job = school && skills ? skills->GetJobName(*school) : nullptr;
    // A missing or empty job shows "无", as do a missing title and a missing clan.
    SetText(W("JobDesc"), job && *job ? job : L"无");
    const STRU_TITLE_INFO* title = m_pGameData ? m_pGameData->GetTitle(look->dwTitleId) : nullptr;
    SetText(W("TitleTextDesc"), title && !title->strName.empty() ? title->strName : L"无");
    SetText(W("ReputationDesc"), Printf(L"%d", look->nReputation));
    IGuildMgr* guilds = m_pGameCore->GetGuildMgr();
    const wchar_t* guild = guilds ? guilds->GetGuildName() : nullptr;
    // Guild id -1 means no clan; otherwise the guild manager's name, empty if none.
    SetText(W("ClanDesc"), look->nGuildId == -1 ? std::wstring(L"无") : std::wstring(guild ? guild : L""));
    SetText(W("PopularityDesc"), Printf(L"%u", look->dwPopularity));
    SetText(W("Lv1Desc"), Printf(L"%u", look->byLevel));

    // Life values and the signature line.
    IEarlySheet* early = Early();
    // Life values are drawn only when the earlier-edition sheet interface is available.
    if (const STRU_LIFE_VALUES* life = early ? early->GetLifeValues() : nullptr) {
        const std::pair<const char*, uint32_t> kLife[] = {
            {"Stamina", life->dwStamina},     {"Clean", life->dwClean},         {"Hunger", life->dwHunger},
            {"Feeling", life->dwFeeling},     {"Health", life->dwHealth},       {"Knowledge", life->dwKnowledge},
            {"SchoolAge", life->dwSchoolAge}, {"Pretty", life->dwPretty},       {"Bright", life->dwBright},
            {"Appearance", life->dwAppearance}, {"SocialEthics", life->dwSocialEthics}};
        for (const auto& [label, value] : kLife)
            SetText(W(label), Printf(L"%u", value));
    }
    const wchar_t* birthday = early ? early->GetBirthday() : nullptr;
    // The names fill the line's places; neither is ever read as a format.
    SetText(W("SignDesc"), CGuiHintMsgMgr::FillTemplate(L"%s，出生日：%s", {}, true, {name, birthday ? birthday : L""}));

    // Attributes, points and the battle values.
    std::copy(info->awPrimary, info->awPrimary + 5, m_snapshot.attrib);
    m_snapshot.freePoints = info->dwFreePoints;
    ShowPrimaries();
    ShowCurrentValues();
    IBattleMgr* battle = m_pGameCore->GetBattleMgr();
    const uint8_t mode = battle ? static_cast<uint8_t>(battle->GetModeFlags() & 0x3C) : 0;
    const STRU_UNIT_ATTRIB_VALUES* bonus = hero->GetBonusValues();
    // Bonus values are left out when there are none, when the masked mode is 0x30, or when it is 8
    // during battle; otherwise each plain value shows base plus bonus.
    const bool noBonus = !bonus || mode == 0x30 || (mode == 8 && InBattle());
    for (const STRU_VALUE_ROW& row : kPlainValues)
        SetText(W(row.name), Printf(L"%u", values->nValues[row.index] + (noBonus ? 0 : bonus->nValues[row.index])));

    // Experience and the level-up button, which stays pressable: its click tells what is missing.
    const int64_t exp = info->nExperience;
    // Experience above 999999 is shown in units of 10000 with 万: 1234567 shows "123万".
    SetText(W("NowPointCount"), exp > 999999 ? Printf(L"%lld万", static_cast<long long>(exp / 10000))
                                             : Printf(L"%lld", static_cast<long long>(exp)));
    const int32_t required = m_pGameData ? m_pGameData->GetLevelExp(static_cast<uint8_t>(look->byLevel + 1)) : -1;
    // -1 from GetLevelExp means no next level; level 100 also counts as the last.
    const bool last = required == -1 || hero->GetLevel() >= 100;
    if (last)
        SetText(W("NextPointCount"), L"-");
    else
        SetText(W("NextPointCount"), required > 999999 ? Printf(L"%d万", required / 10000) : Printf(L"%d", required));
    if (m_pUpBtn) {
        // The button glows while experience reaches the requirement; the particle is added or
        // removed only when that state changes.
        const bool ready = !last && exp >= static_cast<int64_t>(required);
        const bool glowing = CEGUI::CWindowExt::GetParticle(m_pUpBtn) != nullptr;
        if (ready && !glowing)
            PutParticle(m_pUpBtn);
        else if (!ready && glowing)
            CEGUI::CWindowExt::DelParticle(m_pUpBtn);
    }
    if (CEGUI::Window* effect = W("EffectImg"))
        effect->setVisible(info->dwFreePoints > 0);
    // Every full refresh also redraws the battle and vehicle slots.
    RefreshBattlePage();
    return true;
}

void CEarlyPlayerInfoFrame::ShowCurrentValues() {
    IHero* hero = Hero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    const STRU_UNIT_ATTRIB_VALUES* values = hero ? hero->GetAttribValues() : nullptr;
    if (!info || !values)
        return;
    // Current over maximum for life, mana and rage; the maxima are attribute values 0, 1 and 2.
    SetText(W("HP"), Printf(L"%u/%u", info->nLife, values->nValues[0]));
    SetText(W("MP"), Printf(L"%u/%u", info->nMana, values->nValues[1]));
    SetText(W("Dander"), Printf(L"%u/%u", info->nRage, values->nValues[2]));
}

uint32_t CEarlyPlayerInfoFrame::PendingSum() const {
    uint32_t sum = 0;
    // Each count is at most 0xFFFF, so the sum of four fits in 32 bits.
    for (uint16_t p : m_wPending)
        sum += p;
    return sum;
}

void CEarlyPlayerInfoFrame::ClearPending() { std::fill(m_wPending, m_wPending + kPrimaryCount, 0); }

void CEarlyPlayerInfoFrame::ShowPrimaries() {
    IHero* hero = Hero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!info)
        return;
    // Pending points are shown inside the values they will raise.
    for (int k = 0; k < kPrimaryCount; ++k) {
        CEGUI::Window* label = W((std::string(kPrimaries[k].name) + "Desc").c_str());
        if (!label)
            continue;
        // A raised attribute is drawn orange with its pending points included: record 12 with 3
        // pending shows 15.
        label->setProperty("TextColours", m_wPending[k] ? GetOrangeColourRect() : GetWhiteColourRect());
        SetText(label, Printf(L"%u", info->awPrimary[kPrimaries[k].record] + m_wPending[k]));
    }
    // Remaining points are floored at zero: 5 free with 7 pending shows 0, not a wrapped value.
    const uint32_t remaining = info->dwFreePoints - std::min(PendingSum(), info->dwFreePoints);
    if (CEGUI::Window* label = W("PointCountDesc")) {
        label->setProperty("TextColours", remaining == 0 ? GetWhiteColourRect() : GetOrangeColourRect());
        SetText(label, Printf(L"%u", remaining));
    }
}

bool CEarlyPlayerInfoFrame::OnIncButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = Hero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    const int32_t id = WindowId(args);
    // An increase is refused beyond the free points or past 0xFFFF for one attribute; an
    // out-of-range window id is ignored.
    if (!info || id < 0 || id >= kPrimaryCount || PendingSum() >= info->dwFreePoints || m_wPending[id] == 0xFFFF)
        return true;
    ++m_wPending[id];
    ShowPrimaries();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CEarlyPlayerInfoFrame::OnDecButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const int32_t id = WindowId(args);
    if (id < 0 || id >= kPrimaryCount || m_wPending[id] == 0)
        return true;
    --m_wPending[id];
    ShowPrimaries();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CEarlyPlayerInfoFrame::OnOkButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The guide is told of the press even when nothing is sent.
    OnGuideTargetClicked(EventWindow(args));
    IEarlySheet* early = Early();
    if (PendingSum() == 0 || !early)
        return true;
    // One request with the four counts, in battle too; they stay pending until the attributes change.
    STRU_FOUR_POINTS points;
    std::copy(m_wPending, m_wPending + kPrimaryCount, points.wPoints);
    early->AllocateFourPoints(points);
    return true;
}

bool CEarlyPlayerInfoFrame::OnBackButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // Drops every pending point and redraws the counts.
    ClearPending();
    ShowPrimaries();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

void CEarlyPlayerInfoFrame::CheckAttributesChanged() {
    IHero* hero = Hero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    // Any difference in the five values or in the free points means the record changed, so pending
    // points are dropped; the sheet is refreshed either way.
    if (info && (!std::equal(info->awPrimary, info->awPrimary + 5, m_snapshot.attrib) ||
                 info->dwFreePoints != m_snapshot.freePoints))
        ClearPending();
    Refresh();
}

bool CEarlyPlayerInfoFrame::OnUpButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = Hero();
    const STRU_HERO_LOOK_INFO* look = hero ? hero->GetLookInfo() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    IEarlySheet* early = Early();
    if (!m_pGameData || !look || !info || !early)
        return true;
    // Checks run in order, each with its own text: level-up not allowed (1079), a required level
    // above the hero's (2036 with that level), short experience or no next level (2029). Passing
    // all three asks for confirmation tagged kTagLevelUp, which a yes turns into RequestLevelUp.
    if (!early->IsLevelUpAllowed()) {
        ShowText(1079);
        return true;
    }
    const uint8_t next = static_cast<uint8_t>(look->byLevel + 1);
    const int32_t level = early->GetLevelRequirement(next);
    if (level > hero->GetLevel()) {
        ShowTextInt(2036, {level});
        return true;
    }
    const int32_t required = m_pGameData->GetLevelExp(next);
    if (required < 0 || info->nExperience < required) {
        ShowText(2029);
        return true;
    }
    ShowMsgBoxNoArgs(2037, kTagLevelUp);
    return true;
}

// --- Battle and vehicle pages -------------------------------------------------------------------

void CEarlyPlayerInfoFrame::RefreshBattlePage() {
    if (!m_bCreated)
        return;
    DrawEquipSlots();
    DrawCarSlots();
}

bool CEarlyPlayerInfoFrame::RefreshSlots(const CEGUI::EventArgs&) {
    // Pickup-restore handler: only the equipment slots are redrawn.
    DrawEquipSlots();
    return true;
}

void CEarlyPlayerInfoFrame::DrawEquipSlots() {
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* worn = bags ? bags->GetBag(kEquipBag) : nullptr;
    if (!worn)
        return;
    for (int i = 0; i < kEquipSlotCount; ++i) {
        CEGUI::Window* slot = m_pEquipSlots[i];
        if (!slot)
            continue;
        IItem* item = worn->GetItem(kEquipSlots[i].position, 0);
        DrawItemSlot(slot, item, m_pGameData);
        // Items the hero cannot wear are tinted red, where the slot has an ImageColours property.
        if (item && slot->isPropertyPresent("ImageColours"))
            slot->setProperty("ImageColours", hero->CanEquip(item) ? GetWhiteColourRect() : GetRedColourRect());
    }
    // A pickup taken from the worn items is dropped: its slot shows the item again.
    CEGUI::CPickupCtrl* ctrl = m_pPickup ? m_pPickup->GetSlot() : nullptr;
    if (ctrl && ctrl->GetPickupInfo().kind != 0 && ctrl->GetPickupInfo().container == kEquipBag)
        ClearPickup();
}

void CEarlyPlayerInfoFrame::DrawCarSlots() {
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* vehicle = bags ? bags->GetBag(kVehicleBag) : nullptr;
    // Without a vehicle bag, the slots are drawn empty.
    for (int i = 0; i < kVehicleSlots; ++i)
        if (m_pCarSlots[i])
            DrawItemSlot(m_pCarSlots[i], vehicle ? vehicle->GetItem(i, 0) : nullptr, m_pGameData);
}

void CEarlyPlayerInfoFrame::ClearPickup() {
    if (m_pPickup)
        m_pPickup->ClearPickup();
}

void CEarlyPlayerInfoFrame::HideTooltip() {
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
}

bool CEarlyPlayerInfoFrame::ShowEquipTip(const CEGUI::EventArgs& args) {
    const int32_t id = WindowId(args);
    // Only ids within the equipment table are served.
    if (id >= 0 && id < kEquipSlotCount)
        ShowSlotTip(args, kEquipBag, kEquipSlots[id].position);
    return true;
}

bool CEarlyPlayerInfoFrame::ShowCarTip(const CEGUI::EventArgs& args) {
    const int32_t id = WindowId(args);
    if (id >= 0 && id < kVehicleSlots)
        ShowSlotTip(args, kVehicleBag, id);
    return true;
}

void CEarlyPlayerInfoFrame::ShowSlotTip(const CEGUI::EventArgs& args, int32_t bagId, int32_t position) {
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(bagId) : nullptr;
    IItem* item = bag ? bag->GetItem(position, 0) : nullptr;
    CEGUI::Window* window = EventWindow(args);
    CEGUI::CPickupCtrl* ctrl = m_pPickup ? m_pPickup->GetSlot() : nullptr;
    const bool pickedSource = ctrl && ctrl->GetPickupInfo().kind != 0 && ctrl->GetPickupInfo().source == window;
    auto* tips = dynamic_cast<CTooltipsFrame*>(m_pTooltips);
    // No item, the slot being the held pickup's source, or no tooltip frame hides the tip.
    if (!item || pickedSource || !tips || !m_pWndMgr) {
        HideTooltip();
        return;
    }
    // Vehicle places are marked from 100 so that one last-tip mark serves both pages.
    const int32_t mark = bagId == kEquipBag ? position : 100 + position;
    // showing: the tip is already up for this very slot, so the frame is not shown again and the
    // mark stays.
    const bool showing = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && mark == m_nLastTipSlot;
    if (!showing) {
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        m_nLastTipSlot = mark;
    }
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // The mouse position places the tip; without a mouse event it is 0,0.
    const CEGUI::Vector2f at = mouse ? mouse->position : CEGUI::Vector2f(0.f, 0.f);
    tips->ShowObjectTip(item, at.d_x, at.d_y, 1, showing, true);
}

bool CEarlyPlayerInfoFrame::OnSlotMouseLeaves(const CEGUI::EventArgs&) {
    HideTooltip();
    return true;
}

// The left button only: pick up, put on (asking first for an item not yet bound), or change places
// with the other piece of a pair.
bool CEarlyPlayerInfoFrame::OnEquipSlotDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Any button other than the left is reported as unhandled.
    if (!mouse || mouse->button != CEGUI::LeftButton)
        return false;
    IHero* hero = Hero();
    if (!hero)
        return true;
    // Action 64 must be allowed; otherwise text 9050 is shown.
    if (!hero->IsActionAllowed(64)) {
        ShowText(9050);
        return true;
    }
    const int32_t id = WindowId(args);
    IBagMgr* bags = hero->GetBagMgr();
    IBag* worn = bags ? bags->GetBag(kEquipBag) : nullptr;
    CEGUI::CPickupCtrl* ctrl = m_pPickup ? m_pPickup->GetSlot() : nullptr;
    IRequestSender* sender = m_pGameCore->GetRequestSender();
    // If any needed piece is missing, the press is swallowed.
    if (id < 0 || id >= kEquipSlotCount || !worn || !ctrl || !sender)
        return true;
    const int32_t s = kEquipSlots[id].position;
    if (IsBusy(worn, s)) {
        ShowText(7046);
        return true;
    }
    CEGUI::STRU_PICKUP_INFO& info = ctrl->GetPickupInfo();
    IItem* here = worn->GetItem(s, 0);
    // The pickup's kind decides: 0 means nothing held, kPickupBagItem an item from a bag,
    // kPickupWorn a worn piece.
    switch (info.kind) {
    case 0: {
        if (!here)
            break;
        // Ctrl with nothing held sends the item's type and extra info as k200B15 instead of
        // picking it up.
        if (mouse->sysKeys & CEGUI::Control) {
            if (m_pPublisher)
                m_pPublisher->Send(k200B15, here->GetTypeId(), reinterpret_cast<uintptr_t>(here->GetItemExtInfo()), 0, 0);
            break;
        }
        CPickupCtrlFrame::STRU_ITEM_REQUEST request;
        request.kind = kPickupWorn;
        request.index = s;
        request.source = EventWindow(args);
        m_pPickup->PickupItem(request, kEquipBag);
        // The source slot is blanked while its piece is held.
        if (CEGUI::Window* window = request.source) {
            window->setText("");
            SetStaticImage(L"", window);
            CEGUI::CWindowExt::SetEffectEnabled(window, false);
        }
        break;
    }
    case kPickupBagItem: {
        IBag* from = bags->GetBag(static_cast<int32_t>(info.container));
        IItem* item = from ? from->GetItem(info.index, 0) : nullptr;
        // A vanished item or one that is not equipment cancels the pickup silently.
        if (!item || !item->IsEquipment()) {
            m_pPickup->CancelPickup();
            break;
        }
        if (!IsSlotKindAccepted(s, item->GetEquipmentKind())) {
            ShowText(7020);
            m_pPickup->CancelPickup();
            break;
        }
        if (!hero->CanEquip(item)) {
            ShowText(7021);
            m_pPickup->CancelPickup();
            break;
        }
        // The pickup is cancelled in every branch; the request keeps what the move needs later.
        STRU_PUT_ON request;
        request.waiting = true;
        request.container = static_cast<int32_t>(info.container);
        request.index = info.index;
        request.position = s;
        const STRU_GAME_ITEM_EXT* ext = item->GetExtInfo();
        m_pPickup->CancelPickup();
        // An item already bound goes on at once; putting on another binds it, so the player is asked.
        if (ext && (ext->binding == 1 || ext->binding == 2)) {
            PutOn(request);
        } else {
            m_putOn = request;
            ShowMsgBoxNoArgs(7073, kTagPutOn);
        }
        break;
    }
    case kPickupWorn:
        // Dropping on its own slot or from a busy source cancels the pickup; a target outside the
        // piece's pair leaves it held.
        if (s == info.index || IsBusy(worn, info.index)) {
            m_pPickup->CancelPickup();
        } else if (IsSwapPair(s, info.index)) {
            // Both slots are marked pending once the swap is sent.
            sender->MoveItem(kEquipBag, static_cast<uint8_t>(info.index), kEquipBag, static_cast<uint8_t>(s), 0);
            worn->SetPending(s);
            worn->SetPending(info.index);
        }
        break;
    default:
        break;
    }
    return true;
}

void CEarlyPlayerInfoFrame::PutOn(const STRU_PUT_ON& request) {
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* from = bags ? bags->GetBag(request.container) : nullptr;
    IBag* worn = bags ? bags->GetBag(kEquipBag) : nullptr;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    // The bag may have changed while the question was up: the item must still be there.
    IItem* item = from ? from->GetItem(request.index, 0) : nullptr;
    // Nothing is sent when the item, worn bag or sender is missing, or when either place is busy.
    if (!item || !worn || !sender || IsBusy(worn, request.position) || IsBusy(from, request.index))
        return;
    // The move is sent, and both places are marked pending, which IsBusy then reports.
    sender->MoveItem(static_cast<uint8_t>(request.container), static_cast<uint8_t>(request.index), kEquipBag,
                     static_cast<uint8_t>(request.position), 0);
    worn->SetPending(request.position);
    from->SetPending(request.index);
}

}  // namespace KZ
