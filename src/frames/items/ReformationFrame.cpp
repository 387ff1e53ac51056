/*
 * Runs the reformation window, whose pages 0, 1, 2 and 5 each own one group of slot windows in
 * m_pSlotWnd. OnSlotMouseDown takes the item carried from the bag, holds it there, and records its
 * bag, position, type and count in m_slots. m_slots is one array indexed by slot, and
 * ClampToScreen redraws every group, the texts and the buttons from it. OnActionClick checks the
 * page's rules: pages 2 and 5 send at once, while pages 0 and 1 start a timed run that OnUpdate
 * sends. OnResult takes only the answer whose operation matches m_byPendingOp, updates the slots
 * and either ends the run or schedules the next request.
 */
#include "frames/items/ReformationFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "data/CondAttribNames.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/ItemSlots.h"
#include "frames/items/PlayerItemFrame.h"
#include "moltra/Engine.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/RichEdit.h"
#include "wendrel/ToolWindow.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// Same bag id as CPlayerItemFrame::kMainBag; ShowMarker draws lock markers only for slots taken
// from this bag.
constexpr uint8_t kMainBag = 2;
// The bag manager's free-place question over all the bags.
constexpr int32_t kAnyBag = 0;
// Value m_byPage takes once the window is closed; ClampToScreen then skips setting the bag's mode.
constexpr uint8_t kClosedPage = 255;
// State-manager value in which OnSlotMouseDown refuses to place anything.
constexpr int32_t kBattleState = 1;
// Flag passed to IHero::IsActionAllowed before any request; when it is refused, the player sees
// hint 9050.
constexpr uint32_t kActPermission = 64;
// ImageColours value given to a frame whose slot cannot be filled yet; GetWhiteColourRect()
// replaces it once the slot it depends on is filled.
constexpr const char* kRedFrame = "FFFF0103";
// Attribute keys read through AttribOf: the essence level used by the Ganjiang level check and the
// rate formula, and the luck bonus of a luck stone or charm.
constexpr uint8_t kAttribEssenceLevel = 0, kAttribLuck = 57;
// Item kinds.
constexpr int32_t kEquipKind = 1, kGanjiangKind = 20, kMoyeKind = 21, kFluoriteKind = 17;
// Kinds of the third star-smash slot: AcceptOnPage takes only these two there, and only once the
// equipment slot is filled.
constexpr int32_t kLuckStoneKind = 23, kCharmKind = 24;

// One counter for every reformation window: the bars redraw at most every 100 ms of ticks.
uint32_t g_barThrottle = 0;

// Rows follow the groups of GroupOfPage (pages 0, 1, 2, 5); a null entry is a slot that group
// lacks, and Create leaves its window pointer null.
const char* const kSlotNames[4][4] = {
    {"ReformationFrame/EnhanceItem1", "ReformationFrame/EnhanceItem2", "ReformationFrame/EnhanceItem3",
     "ReformationFrame/EnhanceItem4"},
    {"ReformationFrame/AlchemyItem1", "ReformationFrame/AlchemyItem2", "ReformationFrame/AlchemyItem3", nullptr},
    {"ReformationFrame/HEnhanceItem0", "ReformationFrame/HEnhanceItem1", "ReformationFrame/HEnhanceItem2", nullptr},
    {"ReformationFrame/ZEnhanceItem0", "ReformationFrame/ZEnhanceItem1", "ReformationFrame/ZEnhanceItem2",
     "ReformationFrame/ZEnhanceItem3"},
};
// Panels in the same group order; ShowPanel makes exactly the one for the current page visible.
const char* const kPanelNames[4] = {"ReformationFrame/Page0", "ReformationFrame/Page4", "ReformationFrame/Page5",
                                    "ReformationFrame/Page6"};
// The tabs in layout order and the page each opens.
const uint8_t kTabPages[4] = {0, 1, 2, 5};

// Returns 0 for a null item, an item without attribute data or a missing key, so callers can
// compare and add without checks.
uint32_t AttribOf(IItem* item, uint8_t key) {
    const STRU_ITEM_ATTRIB_DATA* data = item ? item->GetAttribData() : nullptr;
    if (!data)
        return 0;
    auto it = data->attribs.find(key);
    return it == data->attribs.end() ? 0 : it->second;
}

// Kinds DrawSlotItem leaves enabled on a page; any other kind is drawn dark grey and disabled, and
// an unknown page disables everything.
bool KindOnPage(uint8_t page, int32_t kind) {
    switch (page) {
    case 0: return kind == kEquipKind || kind == kGanjiangKind || kind == kLuckStoneKind || kind == kCharmKind;
    case 1: return kind == kGanjiangKind || kind == kMoyeKind;
    case 2: return kind == kEquipKind || kind == kFluoriteKind;
    case 5: return kind == kEquipKind || kind == kGanjiangKind || kind == kMoyeKind;
    default: return false;
    }
}

// Formats into a 256-character buffer and returns it as a string; meant for the short rate, count
// and guidance lines of this window.
std::wstring Format(const wchar_t* format, ...) {
    wchar_t buffer[256];
    va_list args;
    va_start(args, format);
    std::vswprintf(buffer, sizeof buffer / sizeof buffer[0], format, args);
    va_end(args);
    return buffer;
}

// Reads a count from an edit window; a null window, an empty text or a non-number all give 0,
// which the action handlers treat as nothing to do.
uint32_t ParseCount(CEGUI::Window* edit) {
    if (!edit)
        return 0;
    const std::wstring text = FromGuiString(edit->getText());
    return static_cast<uint32_t>(std::wcstoul(text.c_str(), nullptr, 10));
}

}  // namespace

CReformationFrame::CReformationFrame() = default;
CReformationFrame::~CReformationFrame() = default;

// --- kernels ------------------------------------------------------------------------------------

uint8_t CReformationFrame::OperationOfPage(uint8_t page) {
    // Operation code sent in the request and kept in m_byPendingOp; any page other than 0, 1, 2
    // and 5 gives 0, which OnResult never matches.
    switch (page) {
    case 0: return kItemOpStarSmash;
    case 1: return kItemOpSynthesis;
    case 2: return kItemOpRecast;
    case 5: return kItemOpStarTransfer;
    default: return 0;
    }
}

// Maps an equipment part code to its row in the star-smash table; the first match wins, so 60
// gives 4 and 61 gives 12. An unknown code gives -1, and callers add 1, so it asks the table for
// part 0.
int32_t CReformationFrame::PartIndexOf(uint8_t partCode) {
    static const uint8_t kParts[15] = {58, 57, 55, 54, 60, 59, 60, 53, 56, 62, 63, 185, 61, 61, 61};
    for (int32_t i = 0; i < 15; ++i)
        if (kParts[i] == partCode)
            return i;
    return -1;
}

// The rate is rowRate times (essence level × 10 / equipment level) to the power 0.2, rounded to
// one decimal through text. Example: essence 8, equipment 20 gives q = 4 and 4^0.2 ≈ 1.3195,
// printed as "1.3"; a row rate of 40 then gives 52.
float CReformationFrame::CalcStarSmashRate(int8_t rowRate, uint8_t equipLevel, uint8_t essenceLevel) {
    // A level-0 equipment would divide by zero: it counts as level 1.
    const double q = essenceLevel * 10.0 / (equipLevel ? equipLevel : 1);
    const float p = std::pow(static_cast<float>(q), 0.2f);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", p);
    // The print-and-parse step makes the factor exactly the one-decimal value, so the rate shown
    // matches this rounded product.
    return static_cast<float>(rowRate * std::strtod(text, nullptr));
}

// Success points a click costs when `points` are already added: (points + 1)² × 4 + 5. From 0 the
// next point costs 9; from 2 it costs 41.
int32_t CReformationFrame::SuccessPointCost(uint8_t points) {
    const int32_t a = points + 1;
    return a * a * 4 + 5;
}

// Number of syntheses the stacks allow: the smaller of ganjiang / perGanjiang and moye / perMoye.
// For example, 25 and 7 with 3 and 2 per run give min(8, 3) = 3. A zero requirement returns 0
// before any division.
int32_t CReformationFrame::MaxSynthesisCount(uint16_t ganjiang, uint16_t moye, uint8_t perGanjiang, uint8_t perMoye) {
    if (perGanjiang == 0 || perMoye == 0)
        return 0;
    const int16_t a = static_cast<int16_t>(static_cast<int16_t>(ganjiang) / perGanjiang);
    const int16_t m = static_cast<int16_t>(static_cast<int16_t>(moye) / perMoye);
    return std::min(a, m);
}

// Most Moye essences a transfer may use: ((100 − baseRate) × (levelDiff / 20 + 1)) / 5 + 1 in
// integers. Base rate 60 and a difference of 45 give b = 2, then 40 × 3 / 5 + 1 = 25.
int32_t CReformationFrame::CalcMaxMoyeCount(uint8_t baseRate, int32_t levelDiff) {
    const int32_t b = static_cast<uint8_t>(levelDiff) / 20;
    return ((100 - baseRate) * (b + 1)) / 5 + 1;
}

// Extra transfer rate in percent: 5 / (levelDiff / 20 + 1) per essence. A difference of 40 and 3
// essences give 5 / 3 × 3 = 5.00; no essences give 0.
double CReformationFrame::MoyeBonus(uint8_t levelDiff, uint8_t count) {
    return count == 0 ? 0.0 : 5.0 / (levelDiff / 20.0 + 1) * count;
}

// Ganjiang level needed is the receiver level divided by 10, rounded up (45 gives 5, 40 gives 4).
// The count is sourceStar × (levelDiff / 20 + 1.5), truncated: star 6 and difference 20 give 15.
void CReformationFrame::TransferNeeds(int32_t receiverLevel, uint8_t sourceStar, int32_t levelDiff, int32_t* level,
                                      int32_t* count) {
    *level = receiverLevel / 10 + (receiverLevel % 10 != 0 ? 1 : 0);
    // A difference of −60 makes the factor −1.5 and b = −9; a negative b falls back to sourceStar
    // below.
    const int32_t b = static_cast<int32_t>(sourceStar * (levelDiff / 20.0 + 0.5 + 1));
    *count = b < 0 ? sourceStar : b;
}

// --- frame --------------------------------------------------------------------------------------

bool CReformationFrame::Create(const wchar_t* layoutName) {
    // Child lookups need the layout the base creates, so nothing else runs when it fails.
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pText = std::make_unique<CFormatText>();
    // Game data is taken once here; every later table lookup also checks it for null.
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (m_pWndMgr) {
        m_pPickup = dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true));
        m_pTooltip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    }
    m_pName = GetChildWindow("ReformationFrame/Name");
    m_pTabs = GetChildWindow("ReformationFrame/TabBag");
    m_pStarBtn = GetChildWindow("ReformationFrame/StarBtn");
    m_pConversionBtn = GetChildWindow("ReformationFrame/ConversionBtn");
    m_pPageSlot = GetChildWindow("ReformationFrame/PageSlot");
    m_pEffectSuccess = GetChildWindow("ReformationFrame/EffectSuccess");
    m_pEffectFail = GetChildWindow("ReformationFrame/EffectFail");
    m_pEffectSuccess1 = GetChildWindow("ReformationFrame/EffectSuccess1");
    // Three bars: the first two fill on page 0 (the second only with a luck item), the third on
    // page 1.
    LookupProgressBar(m_pBars[0], L"ReformationFrame/HP1");
    LookupProgressBar(m_pBars[1], L"ReformationFrame/HP2");
    LookupProgressBar(m_pBars[2], L"ReformationFrame/HP4");
    m_pCount = GetChildWindow("ReformationFrame/Percentage5");
    m_pDesc = GetChildWindow("ReformationFrame/Page4Desc");
    for (int p = 0; p < 4; ++p)
        m_pPanels[p] = GetChildWindow(kPanelNames[p]);
    // Shows the hero's success-point balance before any point is added; OnAddSuccessClick later
    // shows balance minus cost.
    SetChildNumber("ReformationFrame/Percentage4CurCoin", m_pGameCore && m_pGameCore->GetHero()
                                                              ? m_pGameCore->GetHero()->GetSuccessPoints()
                                                              : 0);
    SetText(GetChildWindow("ReformationFrame/Percentage4"), L"0%");
    // The action button stays disabled until ClampToScreen sees slots 0 and 1 filled.
    if (m_pStarBtn)
        m_pStarBtn->setEnabled(false);

    // Subscribes only windows the layout actually has, and keeps each connection through
    // AddConnection.
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event,
                       bool (CReformationFrame::*handler)(const CEGUI::EventArgs&)) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    for (int g = 0; g < 4; ++g)
        for (int s = 0; s < kSlots; ++s) {
            CEGUI::Window* w = kSlotNames[g][s] ? GetChildWindow(kSlotNames[g][s]) : nullptr;
            m_pSlotWnd[g][s] = w;
            if (!w)
                continue;
            // Synthesis slot windows get their slot index as ID; ClampToScreen and DrawSlotItem
            // later overwrite IDs with bag positions.
            if (g == 1)
                w->setID(static_cast<CEGUI::uint>(s));
            bind(w, CEGUI::Window::EventMouseButtonDown, &CReformationFrame::OnSlotMouseDown);
            bind(w, CEGUI::Window::EventMouseMove, &CReformationFrame::OnSlotMouseMove);
            bind(w, CEGUI::Window::EventMouseLeavesArea, &CReformationFrame::OnSlotMouseLeave);
        }
    bind(m_pPageSlot, CEGUI::Window::EventMouseMove, &CReformationFrame::OnSlotMouseMove);
    // A move over the root hides the tooltip, so leaving a slot towards the rest of the window
    // always clears it.
    bind(m_pRootWnd, CEGUI::Window::EventMouseMove, &CReformationFrame::OnSlotMouseLeave);
    bind(m_pTabs, CEGUI::TabControl::EventSelectionChanged, &CReformationFrame::OnTabChanged);
    // All four action buttons share OnActionClick, which picks its work by m_byPage, not by the
    // button.
    for (const char* name : {"ReformationFrame/StarBtn", "ReformationFrame/GoldBtn", "ReformationFrame/ChangeBtn",
                             "ReformationFrame/ConversionBtn"})
        bind(GetChildWindow(name), CEGUI::Window::EventMouseClick, &CReformationFrame::OnActionClick);
    bind(GetChildWindow("ReformationFrame/Close"), CEGUI::Window::EventMouseClick, &CReformationFrame::OnCloseClick);
    bind(GetChildWindow("ReformationFrame/Page4Max"), CEGUI::Window::EventMouseClick,
         &CReformationFrame::OnMaxCountClick);
    bind(m_pCount, CEGUI::Window::EventKeyDown, &CReformationFrame::OnCountKeyDown);
    bind(GetChildWindow("ReformationFrame/AddSucBtn"), CEGUI::Window::EventMouseClick,
         &CReformationFrame::OnAddSuccessClick);
    bind(GetChildWindow("ReformationFrame/IncButton1"), CEGUI::Window::EventMouseClick, &CReformationFrame::OnIncClick);
    bind(GetChildWindow("ReformationFrame/DecButton1"), CEGUI::Window::EventMouseClick, &CReformationFrame::OnDecClick);
    bind(GetChildWindow("ReformationFrame/PersonalShopBtn"), CEGUI::Window::EventMouseClick,
         &CReformationFrame::OnPersonalShopClick);

    // Fills the recast and transfer guidance texts for the empty slots.
    ShowPageTexts();
    // Registers the root with the bag's tool window through AddConglutinationSubWnd; Reset undoes
    // this with DelConglutinationSubWnd.
    if (m_pWndMgr)
        if (CBaseDlg* bag = m_pWndMgr->GetDlg(L"PlayerItemFrame", true))
            if (auto* tool = dynamic_cast<CEGUI::CToolWindow*>(bag->GetRootWindow()))
                tool->AddConglutinationSubWnd(m_pRootWnd);
    return true;
}

// Detaches from the bag only when this window was created and the bag dialog is found, then
// forgets every window pointer so no later call reaches destroyed windows.
void CReformationFrame::Reset() {
    if (m_bCreated && m_pWndMgr)
        if (CBaseDlg* bag = m_pWndMgr->GetDlg(L"PlayerItemFrame", false))
            if (auto* tool = dynamic_cast<CEGUI::CToolWindow*>(bag->GetRootWindow()))
                tool->DelConglutinationSubWnd(m_pRootWnd);
    m_bCreated = false;
    m_pRootWnd = nullptr;
    std::fill(std::begin(m_pGuideWnd), std::end(m_pGuideWnd), nullptr);
    for (auto& group : m_pSlotWnd)
        std::fill(std::begin(group), std::end(group), nullptr);
    std::fill(std::begin(m_pPanels), std::end(m_pPanels), nullptr);
    std::fill(std::begin(m_pBars), std::end(m_pBars), nullptr);
    m_pName = m_pTabs = m_pStarBtn = m_pConversionBtn = m_pPageSlot = nullptr;
    m_pEffectSuccess = m_pEffectFail = m_pEffectSuccess1 = m_pCount = m_pDesc = nullptr;
    OnReset();
}

// Subscribes to the item and bag messages OnMessage refreshes on and to MSG_200785, which carries
// operation results; message-box answers are handled in OnMessage too.
void CReformationFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    for (uint32_t id : {MSG_20041F, MSG_200423, MSG_200426, MSG_200428, MSG_200424, MSG_20043B, MSG_200785, MSG_200786})
        m_pPublisher->Subscribe(id, this);
}

// Nothing is released when the window is hidden; OnClose does the releasing.
bool CReformationFrame::OnHidden(const CEGUI::EventArgs& args) {
    CBaseDlg::OnHidden(args);
    return true;
}

IBag* CReformationFrame::Bag(uint8_t bagId) const { return HeroBag(m_pGameCore, bagId); }

// Resolves the recorded bag position to its item; the item may differ from the recorded type,
// which UpdateSlot checks.
IItem* CReformationFrame::ItemOf(int slot) const { return SlotItem(m_pGameCore, m_slots[slot]); }

CPlayerItemFrame* CReformationFrame::BagFrame() const {
    return m_pWndMgr ? dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", true)) : nullptr;
}

// Group of slot windows for a page; -1 makes OnSlotMouseDown ignore clicks on pages without slots.
int CReformationFrame::GroupOfPage(uint8_t page) const {
    switch (page) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 5: return 3;
    default: return -1;
    }
}

void CReformationFrame::SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

void CReformationFrame::SetChildNumber(const char* path, int64_t value) {
    SetText(GetChildWindow(path), std::to_wstring(value));
}

void CReformationFrame::SetBars(float value) {
    for (CEGUI::ProgressBar* bar : m_pBars)
        if (bar)
            bar->setProgress(value);
}

void CReformationFrame::ShowHint(uint32_t textId) {
    if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(textId);
}

// A marker is shown only for main-bag positions on the bag page on screen; hiding is always passed
// on, so a marker is never left behind.
void CReformationFrame::ShowMarker(const STRU_ITEM_SLOT_REF& slot, bool show) {
    // The bag marks cells of its main bag only, and only on the page it shows.
    if (slot.bagId != kMainBag || slot.position == 255)
        return;
    CPlayerItemFrame* bag = m_pWndMgr ? dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", false))
                                      : nullptr;
    if (!bag)
        return;
    if (show && GetBagPageOfSlot(slot.position) != bag->GetCurrentPage())
        return;
    bag->SetLockImgVisible(show, slot.position);
}

// Does nothing for an empty slot. The namespace-qualified call releases the bag hold and clears
// the reference rather than calling this member again.
void CReformationFrame::ReleaseSlot(int slot, bool hideMarker) {
    if (!IsSlotFilled(m_slots[slot]))
        return;
    if (hideMarker)
        ShowMarker(m_slots[slot], false);
    KZ::ReleaseSlot(m_pGameCore, m_slots[slot]);
}

void CReformationFrame::ReleaseAll(bool hideMarkers) {
    for (int s = 0; s < kSlots; ++s)
        ReleaseSlot(s, hideMarkers);
}

// A slot whose bag position now holds no item or another type is emptied. Otherwise its count is
// taken from the bag and the item is locked again.
void CReformationFrame::UpdateSlot(int slot) {
    STRU_ITEM_SLOT_REF& ref = m_slots[slot];
    IItem* item = ItemOf(slot);
    if (!item || static_cast<int32_t>(item->GetTypeId()) != ref.typeId) {
        ReleaseSlot(slot, true);
        return;
    }
    ref.count = item->GetCount();
    LockBagItem(m_pGameCore, ref.bagId, ref.position);
}

// Pages 3 and 5 share the last panel; any other page leaves the panels as they are.
void CReformationFrame::ShowPanel(uint8_t page) {
    int shown = -1;
    switch (page) {
    case 0: shown = 0; break;
    case 1: shown = 1; break;
    case 2: shown = 2; break;
    case 3:
    case 5: shown = 3; break;
    default: return;
    }
    for (int p = 0; p < 4; ++p)
        if (m_pPanels[p])
            m_pPanels[p]->setVisible(p == shown);
}

// Switching pages empties every slot, because each page accepts other kinds in each slot.
void CReformationFrame::SetPage(uint8_t page) {
    // An answer still out belongs to the page that asked; the new page must not take it as its own.
    if (page != m_byPage)
        m_byPendingOp = 0;
    m_byPage = page;
    for (int s = 0; s < kSlots; ++s) {
        if (!IsSlotFilled(m_slots[s]))
            continue;
        KZ::ReleaseSlot(m_pGameCore, m_slots[s]);
        // Only the first group's windows are cleared here; ClampToScreen later clears every group.
        if (m_pSlotWnd[0][s])
            ClearSlotLook(m_pSlotWnd[0][s]);
    }
    ShowPanel(page);
    // The tabs follow a page set from outside (the bag's buttons).
    if (auto* tabs = dynamic_cast<CEGUI::TabControl*>(m_pTabs)) {
        // m_bSyncingTab keeps OnTabChanged from handling the selection this code makes, which
        // would call SetPage again and stop the progress.
        for (size_t i = 0; i < 4 && i < tabs->getTabCount(); ++i)
            if (kTabPages[i] == page && tabs->getSelectedTabIndex() != i) {
                m_bSyncingTab = true;
                tabs->setSelectedTabAtIndex(i);
                m_bSyncingTab = false;
            }
    }
}

// Starts one timed step: OnUpdate adds 5 per call and sends when the counter reaches 10, and the
// bars fill over 10 × 100 ms.
void CReformationFrame::StartProgress() {
    m_dwTarget = 10;
    m_dwCounter = 0;
    m_dwElapsed = 0;
    SetBars(0.f);
}

// Ends a run entirely: counters and wanted count cleared, and this window no longer gets OnUpdate
// calls.
void CReformationFrame::StopProgress() {
    m_byDone = m_byWanted = 0;
    m_dwCounter = m_dwElapsed = 0;
    m_dwTarget = 10;
    m_byRunning = 0;
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
}

// Sends one record per filled slot, in slot order. On page 5 the Moye record carries the count the
// player chose instead of the stack size.
void CReformationFrame::SendReformRequest() {
    std::vector<STRU_ITEM_SLOT_REF> records;
    for (int s = 0; s < kSlots; ++s) {
        if (!IsSlotFilled(m_slots[s]))
            continue;
        STRU_ITEM_SLOT_REF copy = m_slots[s];
        if (m_byPage == 5 && s == 2)
            copy.count = m_byMoyeCount;
        records.push_back(copy);
    }
    // With all four transfer slots filled, records 2 and 3 are swapped, so the Ganjiang record
    // comes before the Moye one.
    if (m_byPage == 5 && records.size() == 4)
        std::swap(records[2], records[3]);
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (records.empty() || !hero)
        return;
    // Recorded before sending so OnResult can tell this answer from others.
    m_byPendingOp = OperationOfPage(m_byPage);
    // The added success points go with every request; OnResult sets them back to 0.
    hero->RequestItemOperation(m_byPendingOp, records, 0, m_byAddedPoints);
}

// Removes any effect still on the carrier, then starts the script centred on half of sizeOf's
// pixel offsets.
void CReformationFrame::PlayEffect(CEGUI::Window* carrier, const char* script, CEGUI::Window* sizeOf) {
    if (!carrier || !sizeOf)
        return;
    CEGUI::CWindowExt::DelParticle(carrier);
    const float width = sizeOf->getWidth().d_offset, height = sizeOf->getHeight().d_offset;
    CEGUI::CWindowExt::SetParticle(carrier, GetRenderer(), script, static_cast<int16_t>(width / 2),
                                   static_cast<int16_t>(height / 2));
}

// Replaces the rich edit's whole content with one coloured line, reusing the shared m_pText
// buffer.
void CReformationFrame::StreamLine(CEGUI::Window* window, const std::wstring& text, uint32_t colour) {
    auto* edit = dynamic_cast<CEGUI::CRichEdit*>(window);
    if (!edit || !m_pText)
        return;
    m_pText->Clear();
    STRU_FORMAT_TEXT run;
    run.colour = colour;
    m_pText->AppendString(run, text);
    edit->ResetContent();
    StreamFormatText(edit, *m_pText);
}

// --- placing and removing -----------------------------------------------------------------------

bool CReformationFrame::OnSlotMouseDown(const CEGUI::EventArgs& args) {
    // Both buttons look up which slot of the current page's group was hit; a click outside the
    // group does nothing.
    CEGUI::Window* clicked = EventWindow(args);
    const int group = GroupOfPage(m_byPage);
    if (group < 0 || !clicked)
        return true;
    int b = -1;
    for (int s = 0; s < kSlots; ++s)
        if (m_pSlotWnd[group][s] == clicked)
            b = s;
    if (b < 0)
        return true;
    // A right press empties that slot. With slot 0 empty every slot goes too, since the others are
    // only accepted while slot 0 holds an item.
    if (MouseButton(args) == 1) {
        if (IsSlotFilled(m_slots[b]))
            ReleaseSlot(b, true);
        if (!IsSlotFilled(m_slots[0]))
            ReleaseAll(true);
        m_byMoyeCount = 0;
        FollowUp();
        return true;
    }
    // Only a left press places an item.
    if (MouseButton(args) != 0)
        return true;
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    const uint32_t kind = info ? info->kind : 0;
    // Nothing is placed in battle or when the carried object is not of kinds 1, 2, 3 or 5; the
    // window is still refreshed.
    if ((state && state->GetState() == kBattleState) || (kind != 1 && kind != 2 && kind != 3 && kind != 5)) {
        FollowUp();
        return true;
    }
    IBag* bag = info->container >= 0 && info->container < 255 ? Bag(static_cast<uint8_t>(info->container)) : nullptr;
    IItem* item = bag && info->index >= 0 ? bag->GetItem(info->index, 0) : nullptr;
    // The item is read through its source bag and position, so the slot keeps a reference and
    // never a copy.
    if (!item || info->index > 255)
        return true;
    // A Ganjiang essence must be at least a tenth of the equipment's level.
    if (item->GetKind() == kGanjiangKind)
        if (IItem* equipment = ItemOf(0))
            if (AttribOf(item, kAttribEssenceLevel) * 10 < static_cast<uint8_t>(equipment->GetLevel()))
                return true;
    // Page rules come before the bag checks; a refusal here leaves the item carried.
    if (!AcceptOnPage(b, item, clicked))
        return true;
    // An item the bag has blocked or already holds cannot take a second slot (hint 7046).
    if (bag->IsItemBlocked(info->index) || bag->IsItemHeld(info->index)) {
        ShowHint(7046);
        return true;
    }
    // A filled slot is not replaced; the player must empty it first.
    if (IsSlotFilled(m_slots[b]))
        return true;
    STRU_ITEM_SLOT_REF& slot = m_slots[b];
    // The item is held in the bag before its position is recorded, and ShowMarker then shows the
    // lock over it there.
    bag->HoldItem(info->index);
    slot.count = item->GetCount();
    slot.position = static_cast<uint8_t>(info->index);
    slot.typeId = static_cast<int32_t>(item->GetTypeId());
    slot.bagId = static_cast<uint8_t>(info->container);
    ShowMarker(slot, true);
    if (m_pPickup)
        m_pPickup->CancelPickup();
    FollowUp();
    return true;
}

// Decides whether the item fits the slot on the current page. Slots after the first mostly need
// the slots they depend on to be filled, matching the red frames PageTexts draws.
bool CReformationFrame::AcceptOnPage(int slot, IItem* item, CEGUI::Window* clicked) {
    const int32_t kind = item->GetKind();
    bool ok = false;
    switch (m_byPage) {
    case 0:
        if (slot == 0) {
            ok = true;
            if (kind == kEquipKind) {
                const int32_t part = PartIndexOf(item->GetEquipmentKind());
                // Equipment that has no row in the star-smash table cannot be smashed, so it is
                // refused with hint 7108.
                if (!m_pGameData || !m_pGameData->GetStarSmashRow(static_cast<uint8_t>(part + 1),
                                                                  static_cast<uint8_t>(item->GetLevel()),
                                                                  item->GetAttribKind1(), item->GetStarLevel())) {
                    ShowHint(7108);
                    return false;
                }
            }
        } else if (slot == 1) {
            // The essence slot needs an equipment already present.
            ok = kind == kGanjiangKind && ItemOf(0);
        } else if (slot == 2) {
            ok = (kind == kLuckStoneKind || kind == kCharmKind) && IsSlotFilled(m_slots[0]);
        } else {
            ok = true;
        }
        break;
    // Synthesis: Ganjiang in slot 0, Moye in slot 1, anything in slot 2.
    case 1: ok = slot == 2 || (slot == 0 && kind == kGanjiangKind) || (slot == 1 && kind == kMoyeKind); break;
    case 2:
        ok = (slot == 0 && kind == kEquipKind) || (slot == 1 && kind == kEquipKind && IsSlotFilled(m_slots[0])) ||
             (slot == 2 && kind == kFluoriteKind && IsSlotFilled(m_slots[0]));
        break;
    case 5:
        // Transfer: two equipments, then Moye once both are present, and Ganjiang once the source
        // equipment is present.
        ok = ((slot == 0 || slot == 1) && kind == kEquipKind) ||
             (slot == 2 && kind == kMoyeKind && IsSlotFilled(m_slots[0]) && IsSlotFilled(m_slots[1])) ||
             (slot == 3 && kind == kGanjiangKind && IsSlotFilled(m_slots[1]));
        break;
    default: break;
    }
    // Accepted placements on the smash and recast pages advance the guide.
    if (ok && (m_byPage == 0 || m_byPage == 2))
        OnGuideTargetClicked(clicked);
    return ok;
}

// Refreshes the texts that depend on the slots for the current page, then redraws the whole
// window.
void CReformationFrame::FollowUp() {
    switch (m_byPage) {
    case 0: ShowStarSmashRate(); break;
    case 2:
    case 5: ShowPageTexts(); break;
    case 1:
        if (IsSlotFilled(m_slots[0]) && IsSlotFilled(m_slots[1])) {
            if (m_pDesc)
                m_pDesc->setVisible(true);
            ShowSynthesisText();
        } else if (m_pDesc) {
            m_pDesc->setVisible(false);
        }
        break;
    default: break;
    }
    ClampToScreen();
}

// --- tooltips -----------------------------------------------------------------------------------

bool CReformationFrame::OnSlotMouseMove(const CEGUI::EventArgs& args) {
    // Slot windows drawn by DrawSlotItem carry the bag id as a user string and the bag position as
    // their ID; anything else shows no tooltip.
    CEGUI::Window* window = EventWindow(args);
    if (!window || !window->isUserStringDefined("BagId"))
        return true;
    const long bagId = std::strtol(window->getUserString("BagId").c_str(), nullptr, 10);
    IBag* bag = bagId >= 0 && bagId < 255 ? Bag(static_cast<uint8_t>(bagId)) : nullptr;
    if (!bag)
        return true;
    const int32_t position = static_cast<int32_t>(window->getID());
    // An ID of -1 marks a slot window ClampToScreen has cleared.
    if (position == -1)
        return false;
    // Positions from 90 up are not looked up, and no tooltip is shown for them.
    IItem* item = position < 90 ? bag->GetItem(position, 0) : nullptr;
    CEGUI::STRU_PICKUP_INFO* info = CarriedInfo(m_pPickup);
    // No tooltip is shown over the window the carried item was picked from.
    if (item && (!info || info->source != window) && m_pTooltip && m_pWndMgr) {
        // The same position with the tooltip already up only moves it; otherwise the tooltips
        // frame is shown again first.
        const bool again = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && position == m_nTooltipPos;
        if (!again)
            m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        m_nTooltipPos = position;
        const CEGUI::Vector2f at = MousePosition();
        m_pTooltip->ShowObjectTip(item, at.d_x, at.d_y, 0, again, false);
    } else if (m_pWndMgr) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    }
    return true;
}

bool CReformationFrame::OnSlotMouseLeave(const CEGUI::EventArgs&) {
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

// --- star smashing ------------------------------------------------------------------------------

void CReformationFrame::ShowStarSmashRate() {
    // Both texts start at zero, so any missing piece (equipment, table row, essence) leaves them
    // zeroed.
    CEGUI::Window* rateText = GetChildWindow("ReformationFrame/Percentage4");
    CEGUI::Window* costText = GetChildWindow("ReformationFrame/CurCoin");
    IItem* equipment = ItemOf(0);
    SetText(rateText, L"0%");
    SetText(costText, L"0");
    if (!equipment)
        return;
    const STRU_STAR_SMASH_ROW* row =
        m_pGameData ? m_pGameData->GetStarSmashRow(static_cast<uint8_t>(PartIndexOf(equipment->GetEquipmentKind()) + 1),
                                                   static_cast<uint8_t>(equipment->GetLevel()),
                                                   equipment->GetAttribKind1(), equipment->GetStarLevel())
                    : nullptr;
    IItem* essence = ItemOf(1);
    if (!essence || !row)
        return;
    // Capped at 100. Example: row rate 40, equipment level 20 and essence level 8 give 52.0%.
    float rate = std::min(100.f, CalcStarSmashRate(row->rate, static_cast<uint8_t>(equipment->GetLevel()),
                                                   static_cast<uint8_t>(AttribOf(essence, kAttribEssenceLevel))));
    SetText(rateText, Format(L"%.1f%%", rate));
    SetText(costText, Format(L"%d", static_cast<int>(row->cost)));
    // A luck stone or charm adds its luck attribute as percentage points, capped again: 52.0 with
    // luck 10 shows 62.0%.
    if (IItem* stone = ItemOf(2)) {
        rate = std::min(100.f, rate + static_cast<float>(AttribOf(stone, kAttribLuck)));
        SetText(rateText, Format(L"%.1f%%", rate));
    }
}

// Passes on any page but 0, which lets OnUpdate call it for synthesis runs as well.
bool CReformationFrame::CheckStarSmash() {
    if (m_byPage != 0)
        return true;
    IItem* essence = ItemOf(1);
    IItem* equipment = ItemOf(0);
    if (!essence || essence->GetKind() != kGanjiangKind || !equipment || equipment->GetKind() != kEquipKind) {
        ShowHint(7037);
        return false;
    }
    const STRU_STAR_SMASH_ROW* row =
        m_pGameData ? m_pGameData->GetStarSmashRow(static_cast<uint8_t>(PartIndexOf(equipment->GetEquipmentKind()) + 1),
                                                   static_cast<uint8_t>(equipment->GetLevel()),
                                                   equipment->GetAttribKind1(), equipment->GetStarLevel())
                    : nullptr;
    // Without a table row the money check is skipped and the smash goes ahead.
    if (!row)
        return true;
    IHero* hero = m_pGameCore->GetHero();
    // Gold and crystal are added in 64 bits so their sum cannot overflow before being compared
    // with the row's cost.
    const uint64_t wealth = static_cast<uint64_t>(hero->GetGold()) + static_cast<uint64_t>(hero->GetCrystal());
    if (wealth < row->cost) {
        ShowHint(7035);
        return false;
    }
    return true;
}

// Adds one success point per click, up to 15. The shown balance is the hero's balance minus this
// click's cost.
bool CReformationFrame::OnAddSuccessClick(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return false;
    const int32_t balance = hero->GetSuccessPoints();
    const int32_t a = m_byAddedPoints + 1;
    const int32_t cost = SuccessPointCost(m_byAddedPoints);
    // The balance is checked before the cap, so an unaffordable click changes nothing.
    if (balance < cost)
        return false;
    // A 16th point is refused and the count stays at 15.
    if (a == 16) {
        m_byAddedPoints = 15;
        return false;
    }
    m_byAddedPoints = static_cast<uint8_t>(a);
    SetText(GetChildWindow("ReformationFrame/Percentage4_1"), Format(L"%d%%", a));
    SetChildNumber("ReformationFrame/Percentage4CurCoin", balance - cost);
    return true;
}

// --- essence synthesis --------------------------------------------------------------------------

void CReformationFrame::ShowSynthesisText() {
    // Below level 10 the line gives the recipe's Ganjiang and Moye counts and the next level; from
    // level 10 on it is a fixed line.
    auto* edit = dynamic_cast<CEGUI::CRichEdit*>(m_pDesc);
    if (!m_pText || !edit)
        return;
    m_pText->Clear();
    STRU_FORMAT_TEXT run;
    run.colour = 0xFFFFFFFF;
    IItem* essence = SlotItem(m_pGameCore, m_slots[0]);
    const STRU_SYNTHESIS_RECIPE* recipe =
        m_pGameData && IsSlotFilled(m_slots[0]) ? m_pGameData->GetSynthesisRecipe(static_cast<uint32_t>(m_slots[0].typeId))
                                                : nullptr;
    if (!essence || !recipe)
        return;
    const int level = essence->GetLevel();
    const std::wstring text =
        level < 10 ? Format(L"       %d个%d级干将精华和%d个莫邪精华合成一个%d级干将精华", recipe->ganjiang, level,
                            recipe->moye, level + 1)
                   : Format(L"       %d级干将精华无法在提升等级", level);
    m_pText->AppendString(run, text);
    edit->ResetContent();
    StreamFormatText(edit, *m_pText);
}

// Fills the count box with the most syntheses both stacks allow; without a recipe for slot 0
// nothing changes.
bool CReformationFrame::OnMaxCountClick(const CEGUI::EventArgs&) {
    const STRU_SYNTHESIS_RECIPE* recipe =
        m_pGameData && IsSlotFilled(m_slots[0]) ? m_pGameData->GetSynthesisRecipe(static_cast<uint32_t>(m_slots[0].typeId))
                                                : nullptr;
    if (!recipe)
        return false;
    const int32_t n = MaxSynthesisCount(m_slots[0].count, IsSlotFilled(m_slots[1]) ? m_slots[1].count : 0,
                                        recipe->ganjiang, recipe->moye);
    if (m_pCount)
        m_pCount->setText(NumberToUIString(static_cast<uint32_t>(n)));
    return true;
}

// A typed count above the maximum is replaced by the maximum, and the box is limited to that many
// digits (a maximum of 25 gives 2).
bool CReformationFrame::OnCountKeyDown(const CEGUI::EventArgs&) {
    const STRU_SYNTHESIS_RECIPE* recipe =
        m_pGameData && IsSlotFilled(m_slots[0]) ? m_pGameData->GetSynthesisRecipe(static_cast<uint32_t>(m_slots[0].typeId))
                                                : nullptr;
    if (!recipe || !m_pCount)
        return false;
    const int32_t n = MaxSynthesisCount(m_slots[0].count, IsSlotFilled(m_slots[1]) ? m_slots[1].count : 0,
                                        recipe->ganjiang, recipe->moye);
    const uint32_t t = ParseCount(m_pCount);
    if (t > static_cast<uint32_t>(std::max(n, 0))) {
        const int digits = n <= 0 ? 1 : static_cast<int>(std::log(static_cast<double>(n)) / std::log(10.0)) + 1;
        if (auto* box = dynamic_cast<CEGUI::Editbox*>(m_pCount))
            box->setMaxTextLength(static_cast<size_t>(digits));
        m_pCount->setText(NumberToUIString(static_cast<uint32_t>(std::max(n, 0))));
    }
    return true;
}

// --- equipment recast ---------------------------------------------------------------------------

bool CReformationFrame::CheckRecast() {
    // Recast needs equipment in slot 0, equipment in slot 1 and a stone in slot 2; anything else
    // shows hint 8005.
    IItem* equipment = ItemOf(0);
    IItem* material = ItemOf(1);
    IItem* stone = ItemOf(2);
    if (!equipment || equipment->GetKind() != kEquipKind || !stone || !material || material->GetKind() != kEquipKind) {
        ShowHint(8005);
        return false;
    }
    // The material must be of the same type and at most one quality step below the equipment;
    // otherwise hint 7021 is shown with cleared arguments.
    if (material->GetQualityKey() < equipment->GetQualityKey() - 1 || material->GetTypeId() != equipment->GetTypeId()) {
        ClearHintIntArgs();
        if (m_pHintMgr)
            m_pHintMgr->ShowHint(7021, m_pHintMgr->SharedNumbers(), m_pHintMgr->SharedStrings());
        return false;
    }
    return true;
}

// Writes the recast lines and the transfer guidance together, so either page shows current text
// whichever calls it.
void CReformationFrame::ShowPageTexts() {
    // Recast lines.
    CEGUI::Window* desc[3] = {GetChildWindow("ReformationFrame/HDesc1"), GetChildWindow("ReformationFrame/HDesc2"),
                              GetChildWindow("ReformationFrame/HDesc3")};
    const uint32_t lineColour = 0xFFFBFF00;
    if (!IsSlotFilled(m_slots[0])) {
        StreamLine(desc[0], L"请放入需要重铸的装备（品质至少为蓝色）", lineColour);
        StreamLine(desc[1], L"", lineColour);
        StreamLine(desc[2], L"", lineColour);
    } else if (IItem* equipment = ItemOf(0)) {
        // Stone level shown is the equipment level / 10, at least 1: level 45 asks for 4 and level
        // 5 for 1.
        const int k = std::max(1, equipment->GetLevel() / 10);
        const wchar_t* name = equipment->GetName() ? equipment->GetName() : L"";
        const wchar_t* lines[3][2] = {
            {L"该装备品质将提升为紫色，属性重铸", L"需要消耗绿色品质以上的%s"},
            {L"该装备品质有较低几率提升为橙色，属性重铸", L"需要消耗蓝色品质以上的%s"},
            {L"该装备属性将会被重铸", L"至少需要紫色品质以上的%s"},
        };
        const int quality = equipment->GetQualityKey();
        // Quality keys 2 to 4 select rows 0 to 2; other qualities leave the lines unchanged.
        if (quality >= 2 && quality <= 4) {
            StreamLine(desc[0], lines[quality - 2][0], lineColour);
            std::wstring second = lines[quality - 2][1];
            // The item name is put in place of "%s" by replacing text, so a name containing format
            // signs is shown as it is.
            second.replace(second.find(L"%s"), 2, name);
            StreamLine(desc[1], second, lineColour);
            StreamLine(desc[2], Format(L"需要消耗一块%d等级以上的紫光萤石", k), lineColour);
        }
    }
    // Star-transfer guidance.
    CEGUI::Window* z0 = GetChildWindow("ReformationFrame/ZText0");
    CEGUI::Window* z1 = GetChildWindow("ReformationFrame/ZText1");
    // Guidance follows which transfer slots are filled; with both filled it shows the Ganjiang
    // level and count from TransferNeeds.
    if (!IsSlotFilled(m_slots[0])) {
        SetText(z0, L"转星可以将一件装备上的星级转入另一件");
        SetText(z1, L"装备，请先放入需要转入星的装备");
    } else if (!IsSlotFilled(m_slots[1])) {
        SetText(z0, L"请放入需要转出星的装备，转出装备的星");
        SetText(z1, L"级必须高于转入装备");
    } else {
        IItem* receiver = ItemOf(0);
        IItem* source = ItemOf(1);
        // Without both items the line shows level 0 and one essence.
        int32_t level = 0, count = 1;
        if (source && receiver)
            TransferNeeds(receiver->GetLevel(), source->GetStarLevel(), receiver->GetLevel() - source->GetLevel(), &level,
                          &count);
        SetText(z0, Format(L"本次转星需要%d级的干将精华%d个", level, count));
        SetText(z1, L"莫邪精华可以提高成功率");
    }
}

// --- star transfer ------------------------------------------------------------------------------

void CReformationFrame::ShowTransferRates(uint8_t sourceStar, uint8_t levelDiff) {
    // Base transfer rate comes from the table for the source star; the bonus line follows the Moye
    // count chosen.
    const uint8_t rate = m_pGameData ? m_pGameData->GetStarTransferRate(sourceStar) : 0;
    SetText(GetChildWindow("ReformationFrame/ZNum"), Format(L"%d%%", rate));
    SetText(GetChildWindow("ReformationFrame/ZNum1"), Format(L"%.2f%%", MoyeBonus(levelDiff, m_byMoyeCount)));
}

// Checks a transfer before it is sent. A receiver with stars shows message box 7095, and a source
// not above the receiver shows hint 8007.
bool CReformationFrame::CheckStarTransfer() {
    IItem* receiver = SlotItem(m_pGameCore, m_slots[0]);
    IItem* source = SlotItem(m_pGameCore, m_slots[1]);
    if (!source || source->GetKind() != kEquipKind || !receiver) {
        ShowHint(7109);
        return false;
    }
    if (receiver->GetStarLevel() != 0) {
        ShowMsgBoxNoArgs(7095, 1);
        return false;
    }
    if (source->GetStarLevel() <= receiver->GetStarLevel()) {
        ClearHintIntArgs();
        if (m_pHintMgr)
            m_pHintMgr->ShowHint(8007, m_pHintMgr->SharedNumbers(), m_pHintMgr->SharedStrings());
        return false;
    }
    // Without the receiver's star flag, a message box with tag 3 and the receiver's name is shown.
    // OnAnswer sends the request when it is answered with 2 on page 5.
    if (receiver->HasStarFlag())
        return true;
    ShowMsgBoxText(7096, 1, receiver->GetName() ? receiver->GetName() : L"", 3);
    return false;
}

bool CReformationFrame::OnIncClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    IItem* receiver = ItemOf(0);
    IItem* source = ItemOf(1);
    // The Moye stack is looked up in the receiver's bag.
    IBag* bag = IsSlotFilled(m_slots[0]) && IsSlotFilled(m_slots[2]) ? Bag(m_slots[0].bagId) : nullptr;
    IItem* moye = bag ? bag->GetItem(m_slots[2].position, 0) : nullptr;
    if (!receiver || !source || !moye)
        return true;
    const int32_t most = CalcMaxMoyeCount(m_pGameData ? m_pGameData->GetStarTransferRate(receiver->GetStarLevel()) : 0,
                                          receiver->GetLevel() - source->GetLevel());
    const int32_t have = moye->GetCount();
    // Each left click adds one essence until it reaches the smaller of the allowed maximum and the
    // stack; after that the count stays at that limit.
    if (m_byMoyeCount < most && m_byMoyeCount < have)
        ++m_byMoyeCount;
    else
        m_byMoyeCount = static_cast<uint8_t>(std::clamp(std::min(most, have), 0, 255));
    ClampToScreen();
    SetChildNumber("ReformationFrame/ZEnhanceItem2", m_byMoyeCount);
    return true;
}

// Lowers the chosen Moye count by one, never below 0, and redraws it.
bool CReformationFrame::OnDecClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (m_byMoyeCount > 0)
        --m_byMoyeCount;
    ClampToScreen();
    SetChildNumber("ReformationFrame/ZEnhanceItem2", m_byMoyeCount);
    return true;
}

// --- the action ---------------------------------------------------------------------------------

bool CReformationFrame::OnActionClick(const CEGUI::EventArgs& args) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return true;
    // Every action needs the permission flag and at least one free bag place, and both checked
    // slots filled.
    if (!hero->IsActionAllowed(kActPermission)) {
        ShowHint(9050);
        return true;
    }
    IBagMgr* bags = hero->GetBagMgr();
    if (bags && bags->FindFreePos(kAnyBag) == -1) {
        ShowHint(21003);
        StopProgress();
        return true;
    }
    if (!IsSlotFilled(m_slots[0]) || !ItemOf(0) || !IsSlotFilled(m_slots[1]))
        return true;
    switch (m_byPage) {
    case 0: {
        IItem* equipment = ItemOf(0);
        // Equipment already at its star limit is not smashed again.
        if (equipment->GetStarLevel() == static_cast<uint8_t>(equipment->GetStarLimit()))
            return true;
        if (!CheckStarSmash())
            return true;
        // A smash is a run of one: the request is sent by OnUpdate once the progress counter is
        // reached.
        m_byWanted = 1;
        m_byRunning = 1;
        StartProgress();
        if (m_pGuiMgr)
            m_pGuiMgr->AddUpdateDlg(this);
        // The guide advances only after the checks pass.
        OnGuideTargetClicked(EventWindow(args));
        break;
    }
    case 1: {
        // A zero or non-numeric count starts nothing.
        const uint32_t typed = static_cast<uint16_t>(ParseCount(m_pCount));
        if (typed == 0)
            return true;
        // More than one byte's worth of runs is cut to 255, never wrapped.
        m_byWanted = static_cast<uint8_t>(std::min<uint32_t>(typed, 255));
        m_byRunning = 1;
        StartProgress();
        if (m_pGuiMgr)
            m_pGuiMgr->AddUpdateDlg(this);
        break;
    }
    case 2: {
        const bool ok = CheckRecast();
        OnGuideTargetClicked(EventWindow(args));
        if (!ok)
            return true;
        // Recast sends at once and plays its effect on the success carrier.
        if (m_pEffectSuccess1)
            CEGUI::CWindowExt::DelParticle(m_pEffectSuccess1);
        PlayEffect(m_pEffectSuccess1, "data/particle/scene/ty_hczb.pscript", m_pEffectSuccess);
        SendReformRequest();
        break;
    }
    // Transfer sends only when CheckStarTransfer passes; the message-box case sends later from
    // OnAnswer.
    case 5:
        if (CheckStarTransfer())
            SendReformRequest();
        break;
    default: break;
    }
    return true;
}

// Runs the same checks as OnActionClick but sends at once, with no run, progress or effects.
void CReformationFrame::SendCheckedRequest() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return;
    if (!hero->IsActionAllowed(kActPermission)) {
        ShowHint(9050);
        return;
    }
    IBagMgr* bags = hero->GetBagMgr();
    if (bags && bags->FindFreePos(kAnyBag) == -1) {
        ShowHint(21003);
        return;
    }
    if (!IsSlotFilled(m_slots[0]) || !ItemOf(0) || !IsSlotFilled(m_slots[1]))
        return;
    bool ok = false;
    switch (m_byPage) {
    case 0: {
        IItem* equipment = ItemOf(0);
        ok = equipment->GetStarLevel() != static_cast<uint8_t>(equipment->GetStarLimit()) && CheckStarSmash();
        break;
    }
    case 1: ok = static_cast<uint16_t>(ParseCount(m_pCount)) != 0; break;
    case 2: ok = CheckRecast(); break;
    case 5: ok = CheckStarTransfer(); break;
    default: break;
    }
    if (ok)
        SendReformRequest();
}

// Called on each update while registered. Two calls reach the target of 10; then pages 0 and 1
// send one request, and the next step waits for OnResult.
bool CReformationFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    m_dwCounter += 5;
    if (m_dwCounter >= m_dwTarget && m_byRunning) {
        if ((m_byPage == 0 || m_byPage == 1) && CheckStarSmash())
            SendReformRequest();
        m_byRunning = 0;
        // Resets the counter; OnResult sets m_byRunning again when more runs are wanted.
        StartProgress();
    }
    return false;
}

// Bars fill over m_dwTarget × 100 ms, redrawn at most every 100 ms: after 500 ms of a step the
// value is 500 / 1000 = 0.5.
void CReformationFrame::UpdateScenePosition(uint32_t elapsedMs) {
    if (!m_byRunning)
        return;
    m_dwElapsed += elapsedMs;
    g_barThrottle += elapsedMs;
    if (g_barThrottle < 100)
        return;
    g_barThrottle = 0;
    const float value = std::min(1.f, static_cast<float>(m_dwElapsed) / static_cast<float>(m_dwTarget * 100));
    if (m_byPage == 0) {
        if (m_pBars[0])
            m_pBars[0]->setProgress(value);
        // The second bar fills only while a luck item is in slot 2.
        if (m_pBars[1] && m_slots[2].count >= 1)
            m_pBars[1]->setProgress(value);
    } else if (m_byPage == 1 && IsSlotFilled(m_slots[0]) && m_pBars[2]) {
        m_pBars[2]->setProgress(value);
    }
}

// --- result -------------------------------------------------------------------------------------

void CReformationFrame::OnResult(const STRU_ITEM_OP_RESULT& result) {
    // Only the answer to the request this window sent is its own.
    if (m_byPendingOp == 0 || static_cast<uint8_t>(result.operation) != m_byPendingOp)
        return;
    // Cleared at once, so a repeated answer for the same operation is ignored.
    m_byPendingOp = 0;
    const bool success = result.code == kItemOpSuccess;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const int32_t balance = hero ? hero->GetSuccessPoints() : 0;
    // Added success points are spent by any answer, whether it succeeded or not.
    m_byAddedPoints = 0;
    if (result.operation == kItemOpStarSmash) {
        if (success) {
            SetText(GetChildWindow("ReformationFrame/Percentage4_1"), L"0%");
            SetChildNumber("ReformationFrame/Percentage4CurCoin", balance);
            PlayEffect(m_pEffectSuccess, "data/particle/scene/ty_qhcg.pscript", m_pEffectSuccess);
        } else {
            SetChildNumber("ReformationFrame/Percentage4CurCoin", balance);
            PlayEffect(m_pEffectFail, "data/particle/scene/ty_qhsb.pscript", m_pEffectFail);
        }
    }
    switch (m_byPage) {
    case 0:
        // The equipment is locked in the bag again, and the essence's count is read again or its
        // slot emptied when the stack is gone.
        if (IsSlotFilled(m_slots[0]))
            LockBagItem(m_pGameCore, m_slots[0].bagId, m_slots[0].position);
        if (IsSlotFilled(m_slots[1])) {
            if (ItemOf(1)) {
                UpdateSlot(1);
                ShowStarSmashRate();
            } else {
                SetText(GetChildWindow("ReformationFrame/Percentage4"), L"0%");
            }
        }
        if (IsSlotFilled(m_slots[2])) {
            // Each smash uses one luck item from the recorded count; at 0 the slot is emptied and
            // its look cleared.
            m_slots[2].count = static_cast<uint16_t>(m_slots[2].count - 1);
            LockBagItem(m_pGameCore, m_slots[2].bagId, m_slots[2].position);
            if (m_slots[2].count < 1) {
                ReleaseSlot(2, true);
                if (m_pSlotWnd[0][2])
                    ClearSlotLook(m_pSlotWnd[0][2]);
            }
        }
        break;
    case 1:
        // Synthesis keeps slots 0 and 1 while their stacks last, so a run can go on, and always
        // empties slot 2.
        if (IsSlotFilled(m_slots[0])) {
            if (ItemOf(0)) {
                UpdateSlot(0);
            } else {
                SetText(m_pCount, L"0");
                ReleaseSlot(0, true);
            }
        }
        if (IsSlotFilled(m_slots[1]) && ItemOf(1))
            UpdateSlot(1);
        ReleaseSlot(2, true);
        break;
    case 2:
        // Recast uses up all three inputs, so every slot is emptied.
        for (int s = 0; s < 3; ++s)
            ReleaseSlot(s, true);
        break;
    case 5:
        // Transfer keeps the receiver in slot 0; the source and Moye slots are emptied, and the
        // Ganjiang slot once its item is found.
        ReleaseSlot(1, true);
        ReleaseSlot(2, true);
        if (ItemOf(3)) {
            ReleaseSlot(3, true);
            m_byMoyeCount = 0;
        }
        break;
    default: break;
    }
    // A synthesis that failed ends the run: the next ones would fail the same way.
    const bool runEnds = m_byPage == 1 && !success;
    // Counts the finished run. With 3 wanted, the first two answers set the next run going and the
    // third stops the run; pages 2 and 5 want 0 and stop at once.
    if (m_byDone < m_byWanted) {
        ++m_byDone;
        m_dwCounter = 0;
    }
    // When the run ends, only the bars of the page that was running are zeroed.
    if (m_byDone == m_byWanted || runEnds) {
        StopProgress();
        if (m_byPage == 1) {
            if (m_pBars[2])
                m_pBars[2]->setProgress(0.f);
        } else {
            for (int b = 0; b < 2; ++b)
                if (m_pBars[b])
                    m_pBars[b]->setProgress(0.f);
        }
    } else {
        // Another run follows: counters restart and OnUpdate sends again after two calls.
        m_dwCounter = m_dwElapsed = 0;
        m_byRunning = 1;
        ClampToScreen();
    }
    if (CPlayerItemFrame* bag = BagFrame())
        bag->SetBagMode(m_byPage == 1 ? 3 : m_byPage);
    ClampToScreen();
}

// --- refresh ------------------------------------------------------------------------------------

void CReformationFrame::PageTexts() {
    // Sets the name, help texts and frame colours of the current page; frames stay red while the
    // slot they need is empty.
    auto show = [this](const char* path, bool visible) {
        if (CEGUI::Window* w = GetChildWindow(path))
            w->setVisible(visible);
    };
    auto colours = [this](const char* path, const CEGUI::String& value) {
        if (CEGUI::Window* w = GetChildWindow(path))
            w->setProperty("ImageColours", value);
    };
    switch (m_byPage) {
    case 0:
        ShowPanel(0);
        SetText(m_pName, L"装备砸星");
        // With equipment placed the help lines appear; once the essence is placed too, the third
        // line shows the two attribute gains from the table row instead.
        if (IsSlotFilled(m_slots[0])) {
            show("ReformationFrame/CurCoinHelpTit0", false);
            SetText(GetChildWindow("ReformationFrame/TText00"), L"左侧格子放入干将精华");
            SetText(GetChildWindow("ReformationFrame/TText0"), L"干将精华等级越高成功几率越高");
            SetText(GetChildWindow("ReformationFrame/TText1"), L"右侧可放入强运石或护兵符");
            for (const char* path : {"ReformationFrame/TText00", "ReformationFrame/TText0", "ReformationFrame/TText1"})
                show(path, true);
            if (IsSlotFilled(m_slots[1])) {
                IItem* equipment = ItemOf(0);
                const STRU_STAR_SMASH_ROW* row =
                    equipment && m_pGameData
                        ? m_pGameData->GetStarSmashRow(
                              static_cast<uint8_t>(PartIndexOf(equipment->GetEquipmentKind()) + 1),
                              static_cast<uint8_t>(equipment->GetLevel()), equipment->GetAttribKind1(),
                              equipment->GetStarLevel())
                        : nullptr;
                // The attribute names come from GetCondArgName with group 20 and the equipment's
                // two attribute kinds.
                const std::wstring first = equipment ? GetCondArgName(20, equipment->GetAttribKind1()) : L"";
                const std::wstring second = equipment ? GetCondArgName(20, equipment->GetAttribKind2()) : L"";
                SetText(GetChildWindow("ReformationFrame/TText1"),
                        first + L"：+" + std::to_wstring(row ? row->gain1 : 0) + L"   " + second + L"：+" +
                            std::to_wstring(row ? row->gain2 : 0));
                show("ReformationFrame/TText00", false);
                show("ReformationFrame/TText0", false);
            }
            colours("ReformationFrame/EnhanceImg2", GetWhiteColourRect());
            colours("ReformationFrame/EnhanceImg3", GetWhiteColourRect());
        } else {
            // An empty equipment slot zeroes the rate, cost and added-point texts.
            SetText(GetChildWindow("ReformationFrame/Percentage4"), L"0%");
            SetText(GetChildWindow("ReformationFrame/CurCoin"), L"0");
            SetText(GetChildWindow("ReformationFrame/Percentage4_1"), L"0%");
            for (const char* path : {"ReformationFrame/TText00", "ReformationFrame/TText0", "ReformationFrame/TText1"})
                show(path, false);
            show("ReformationFrame/CurCoinHelpTit0", true);
            colours("ReformationFrame/EnhanceImg2", kRedFrame);
            colours("ReformationFrame/EnhanceImg3", kRedFrame);
        }
        break;
    case 1:
        ShowPanel(1);
        SetText(m_pName, L"炼金");
        // The description is cleared each time and written again only while both essences are
        // present.
        if (auto* edit = dynamic_cast<CEGUI::CRichEdit*>(m_pDesc))
            edit->ResetContent();
        // The description stays while both essences sit in their slots.
        if (IsSlotFilled(m_slots[0]) && IsSlotFilled(m_slots[1]))
            ShowSynthesisText();
        break;
    case 2:
        ShowPanel(2);
        SetText(m_pName, L"装备重造");
        colours("ReformationFrame/HEnhanceImg1", IsSlotFilled(m_slots[0]) ? GetWhiteColourRect() : kRedFrame);
        colours("ReformationFrame/HEnhanceImg2", IsSlotFilled(m_slots[0]) ? GetWhiteColourRect() : kRedFrame);
        break;
    case 5: {
        ShowPanel(5);
        SetText(m_pName, L"装备转星");
        const char* texts[] = {"ReformationFrame/ZText2", "ReformationFrame/ZText3", "ReformationFrame/ZNum",
                               "ReformationFrame/ZNumAdd", "ReformationFrame/ZNum1"};
        // Without a receiver every transfer number is hidden and all three following frames are
        // red.
        if (!IsSlotFilled(m_slots[0])) {
            for (const char* path : texts)
                show(path, false);
            for (const char* path :
                 {"ReformationFrame/ZEnhanceImg1", "ReformationFrame/ZEnhanceImg2", "ReformationFrame/ZEnhanceImg3"})
                colours(path, kRedFrame);
            break;
        }
        colours("ReformationFrame/ZEnhanceImg1", GetWhiteColourRect());
        if (IsSlotFilled(m_slots[1])) {
            for (const char* path : texts)
                show(path, true);
            colours("ReformationFrame/ZEnhanceImg2", GetWhiteColourRect());
            colours("ReformationFrame/ZEnhanceImg3", GetWhiteColourRect());
            IItem* receiver = ItemOf(0);
            IItem* source = ItemOf(1);
            // The level difference is passed as one byte.
            if (receiver && source)
                ShowTransferRates(source->GetStarLevel(),
                                  static_cast<uint8_t>(receiver->GetLevel() - source->GetLevel()));
        } else {
            for (const char* path : texts)
                show(path, false);
            colours("ReformationFrame/ZEnhanceImg2", kRedFrame);
            colours("ReformationFrame/ZEnhanceImg3", kRedFrame);
        }
        break;
    }
    default: break;
    }
}

// Redraws the window from m_slots; every handler that changes a slot calls it last.
void CReformationFrame::ClampToScreen() {
    if (!m_bCreated)
        return;
    // An emptied slot forgets its bag position, so hovering it shows no stale tooltip, and takes
    // clicks again even when the item it showed was greyed out for this page.
    for (auto& group : m_pSlotWnd)
        for (CEGUI::Window* w : group)
            if (w) {
                // Every slot window is cleared first, so only the filled ones drawn below show
                // items.
                ClearSlotLook(w);
                w->setID(static_cast<CEGUI::uint>(-1));
                w->setEnabled(true);
                w->setProperty("ImageColours", GetWhiteColourRect());
            }
    PageTexts();
    if (m_byPage == 0 || m_byPage == 2 || m_byPage == 5) {
        // The action button needs slots 0 and 1; the conversion button also needs slot 3 and only
        // exists for page 5.
        const bool two = IsSlotFilled(m_slots[0]) && IsSlotFilled(m_slots[1]);
        if (m_pStarBtn)
            m_pStarBtn->setEnabled(two);
        if (m_pConversionBtn)
            m_pConversionBtn->setEnabled(m_byPage == 5 && two && IsSlotFilled(m_slots[3]));
        if (m_byPage == 0 && m_pPageSlot) {
            if (IItem* equipment = ItemOf(0)) {
                wchar_t file[64];
                // The large picture path is built from the picture number in three digits: number
                // 7 gives "pic/item/007h.png".
                std::swprintf(file, 64, L"%ls%03uh.png", L"pic/item/", static_cast<unsigned>(equipment->GetPictureNumber()));
                // An item without a large picture shows none; the window goes on.
                try {
                    SetImageFromFile(file, 0, 0, 0, 0, m_pPageSlot, false, 1.0f, 1.0f);
                } catch (const CEGUI::Exception&) {
                    SetStaticImage(L"", m_pPageSlot);
                }
            } else {
                SetStaticImage(L"", m_pPageSlot);
            }
        }
        // On the recast page with no equipment, the guidance is written again.
        if (m_byPage == 2 && !IsSlotFilled(m_slots[0]))
            ShowPageTexts();
    }
    // The same slot reference is drawn into every group that has a window for its index.
    for (int s = 0; s < kSlots; ++s)
        if (IsSlotFilled(m_slots[s]))
            for (auto& group : m_pSlotWnd)
                if (group[s])
                    DrawSlotItem(m_slots[s], group[s]);
    // The bag's mode is left alone once the window is closed.
    if (m_byPage != kClosedPage)
        if (CPlayerItemFrame* bag = BagFrame())
            bag->SetBagMode(m_byPage == 1 ? 3 : m_byPage);
    if (m_byPage == 5 && IsSlotFilled(m_slots[2]))
        SetChildNumber("ReformationFrame/ZEnhanceItem2", m_byMoyeCount);
    if (auto* edit = dynamic_cast<CEGUI::CRichEdit*>(m_pDesc))
        edit->SetReadOnly(true);
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Crystal and gold shown here come from the hero on every redraw.
    SetChildNumber("ReformationFrame/CurCoin1", hero ? hero->GetCrystal() : 0);
    SetChildNumber("ReformationFrame/CurCoin1_0", hero ? hero->GetGold() : 0);
}

// Stores the bag position as the ID and the bag id as a user string, which OnSlotMouseMove reads
// for the tooltip.
void CReformationFrame::DrawSlotItem(const STRU_ITEM_SLOT_REF& slot, CEGUI::Window* window) {
    window->setID(static_cast<CEGUI::uint>(slot.position));
    window->setUserString("BagId", CEGUI::PropertyHelper<int>::toString(slot.bagId));
    window->setEnabled(true);
    window->setProperty("ImageColours", GetWhiteColourRect());
    IBag* bag = Bag(slot.bagId);
    IItem* item = bag ? bag->GetItem(slot.position, 0) : nullptr;
    if (!item)
        return;
    if (const STRU_ITEM_ICON* icon = item->GetIcon())
        SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, window, true, 1.0f, 1.0f);
    window->setText(slot.count > 1 ? ToGuiString(std::to_wstring(slot.count)) : CEGUI::String());
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Equipment the hero cannot wear is drawn red.
    if (item->IsEquipment() && hero && !hero->CanEquip(item))
        window->setProperty("ImageColours", GetRedColourRect());
    if (m_pGameData && item->GetQualityKey() != 0) {
        uint32_t tier = 6, kindFlag = 0;
        if (item->GetKind() == kEquipKind) {
            const uint8_t star = item->GetStarLevel();
            // Equipment star tiers are 0 below 6, then 6, 9 and 12; other kinds use tier 6 with
            // kind flag 0.
            tier = star < 6 ? 0 : star < 9 ? 6 : star < 12 ? 9 : 12;
            kindFlag = 1;
        }
        // The key packs kind flag, tier and quality: 7-star equipment of quality 3 gives 0x10603,
        // any other kind of quality 2 gives 0x602.
        const auto effect = m_pGameData->GetSlotEffect(kindFlag << 16 | tier << 8 | item->GetQualityKey());
        if (!effect.empty()) {
            CEGUI::CWindowExt::SetEffectEnabled(window, true);
            for (const auto& [name, value] : effect)
                window->setProperty(ToGuiString(name), ToGuiString(value));
        }
    }
    // An item kind the page does not use stays visible but disabled and dark grey.
    if (!KindOnPage(m_byPage, item->GetKind())) {
        window->setEnabled(false);
        window->setProperty("ImageColours", GetDarkGreyColourRect());
    }
}

// --- close, tabs, messages ----------------------------------------------------------------------

bool CReformationFrame::OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

// Empties every slot and resets texts, bars, run and pending answer. The page becomes 255, the bag
// leaves its mode, and the closed message is sent. Without the bag frame nothing is done.
bool CReformationFrame::OnClose(const CEGUI::EventArgs&) {
    CPlayerItemFrame* bag = BagFrame();
    if (!bag)
        return false;
    ReleaseAll(true);
    for (CEGUI::Window* w : m_pSlotWnd[0])
        if (w)
            ClearSlotLook(w);
    if (auto* edit = dynamic_cast<CEGUI::CRichEdit*>(m_pDesc))
        edit->ResetContent();
    if (m_pPageSlot)
        SetStaticImage(L"", m_pPageSlot);
    SetText(m_pCount, L"1");
    SetText(GetChildWindow("ReformationFrame/ZNum"), L"0");
    SetText(GetChildWindow("ReformationFrame/Percentage4"), L"0%");
    SetBars(0.f);
    StopProgress();
    m_byAddedPoints = 0;
    m_byPendingOp = 0;
    m_byPage = kClosedPage;
    bag->RefreshBagMode();
    if (m_pPublisher)
        m_pPublisher->Send(MSG_NPC_SUBWINDOW_CLOSED, 0, 0, 0, 0);
    if (m_pWndMgr) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        m_pWndMgr->HideFrameByName(L"ReformationFrame");
    }
    return true;
}

// Ignored while SetPage itself moves the tab or while hidden. Tab indexes 0 to 3 map through
// kTabPages; any higher index is used as the page number.
bool CReformationFrame::OnTabChanged(const CEGUI::EventArgs&) {
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(m_pTabs);
    if (m_bSyncingTab || !tabs || !IsShown())
        return true;
    const size_t index = tabs->getSelectedTabIndex();
    SetPage(index < 4 ? kTabPages[index] : static_cast<uint8_t>(index));
    // A tab change stops any run that was going.
    SetBars(0.f);
    StopProgress();
    ClampToScreen();
    return true;
}

// A left click toggles the personal shop frame.
bool CReformationFrame::OnPersonalShopClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0 || !m_pWndMgr)
        return false;
    m_pWndMgr->ToggleFrame(L"PersonalShopFrame");
    return true;
}

// Answer 2 sends the pending transfer; it is only sent on page 5.
void CReformationFrame::OnAnswer(uint32_t tag, uint32_t answer) {
    if (answer == 2) {
        if (m_byPage == 5)
            SendReformRequest();
        return;
    }
    // Tag 1 empties slots 1 to 3 and keeps the item in slot 0.
    if (tag == 1) {
        IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
        for (int s = 1; s < kSlots; ++s) {
            STRU_ITEM_SLOT_REF& ref = m_slots[s];
            if (!IsSlotFilled(ref))
                continue;
            // An item the bag does not let go stays in its slot: emptying the slot would leave it
            // locked in the bag with nothing left to release it.
            IBag* bag = bags ? bags->GetBag(ref.bagId) : nullptr;
            // Only slots whose bag lets the item go are emptied.
            if (!bag || !bag->ReleaseItem(ref.position))
                continue;
            ShowMarker(ref, false);
            ClearSlotRef(ref);
        }
    }
    ClampToScreen();
}

void CReformationFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Messages before creation or after Reset are not acted on here.
    if (!m_bCreated || !m_pRootWnd)
        return;
    // While hidden, only MSG_20041F is acted on: it empties the slots through SetPage and keeps
    // the page and its pending answer.
    if (!m_pRootWnd->isVisible()) {
        if (id == MSG_20041F)
            SetPage(m_byPage);
        return;
    }
    switch (id) {
    case MSG_20041F:
    case MSG_200423:
    case MSG_200424:
    case MSG_200426:
    case MSG_200428:
    case MSG_20043B:
    // Each of these bag and item messages redraws the window from m_slots.
    case MSG_200786: ClampToScreen(); break;
    case MSG_200785:
        if (const STRU_ITEM_OP_RESULT* result = ItemOpResultOf(static_cast<uintptr_t>(lParam)))
            OnResult(*result);
        break;
    case MSG_MSGBOX_ANSWER:
        OnAnswer(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        // The answer subscription is dropped after one answer.
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        break;
    default: break;
    }
}

}  // namespace KZ
