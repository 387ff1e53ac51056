/*
 * Runs the estate's sprite-work window: up to four worker rows and a butler line, each showing its
 * work's progress and a button that hires or stops. Game-logic messages are dropped while the
 * window is hidden or when they concern the hero. The rest either refresh the whole window or
 * update only the power points or treasures. Refresh fills every row, sizes the window to the
 * estate's slot count and, while any work runs, joins the GUI manager's update list so that
 * OnUpdate can advance the bars. Buttons hand off to other frames or stop works, and the
 * auto-input checkbox changes its game option only after a message box is answered.
 */
#include "edition-early/EngageSpriteFrame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "brunnet/Brunnet.h"
#include "frames/bars/BarHelpers.h"
#include "frames/common/TooltipsFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "quenby/GameCore.h"
#include "quenby/Skills.h"
#include "quenby/SpriteWork.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// wParam of most work messages equals this value when the request succeeded; any other value is
// treated as a hint id to show.
constexpr uint32_t kSuccess = 0x80000000u;
// Work and estate events of the game logic.
constexpr uint32_t kMsgWorkAccepted = MSG_AA3;
// Unlike its neighbours this id is a raw number and not one of the MSG_ constants.
constexpr uint32_t kMsgPowerPoints = 0xAB1;
constexpr uint32_t kMsgTreasure = MSG_20040F;
constexpr uint32_t kMsgWorkAssigned = MSG_200594;
constexpr uint32_t kMsgWorkStarted = MSG_200721;
constexpr uint32_t kMsgWorkStopped = MSG_200722;
constexpr uint32_t kMsgWorkEnded = MSG_200723;
constexpr uint32_t kMsgWorkAnswer = MSG_200724;
constexpr uint32_t kMsgWorkersChanged = MSG_200728;
constexpr uint32_t kMsgEstateResult = 0x200A78;

// Hint ids passed to ShowHintNoArgs when the player lacks the money right or is outside their own
// home.
constexpr uint32_t kHintNoMoneyRight = 9050;
constexpr uint32_t kHintPickupOutside = 1114;
constexpr uint32_t kHintPointsOutside = 1115;
// Message box asked before the auto-input option changes; kAnswerOk is the answer that applies the
// change.
constexpr int32_t kBoxAutoInput = 9022;
constexpr MsgValue kAnswerOk = 2;
// Worker and bag handed to the pickup window before it is toggled.
constexpr uint8_t kPickupWorker = 3, kPickupBag = 5;

// Frame names used to look the window and the tooltip up through the window manager.
const wchar_t* const kFrame = L"EngageSpriteFrame";
const wchar_t* const kTooltips = L"TooltipsFrame";

// Bytes of an event record the game hands over by pointer (null: no record).
bool RecordByte(MsgValue record, size_t at, uint8_t* out) {
    // A null record yields false and leaves *out untouched, so callers keep the default they set
    // beforehand.
    if (!record)
        return false;
    // memcpy reads a single byte at the given offset from the record's start, with no alignment
    // requirement.
    std::memcpy(out, reinterpret_cast<const uint8_t*>(record) + at, 1);
    return true;
}

// Same as RecordByte but reads four bytes into a 32-bit int, so an unaligned offset such as 25
// still works.
bool RecordInt(MsgValue record, size_t at, int32_t* out) {
    if (!record)
        return false;
    std::memcpy(out, reinterpret_cast<const uint8_t*>(record) + at, 4);
    return true;
}

// For example, 40 gives "40%"; values above 100 are shown unclamped.
std::wstring Percent(uint8_t percent) { return std::to_wstring(percent) + L"%"; }

// Clamps to 100 before scaling, so 40 gives 0.4 and 150 gives 1.0; a uint8_t can never be
// negative.
float Bar(uint8_t percent) { return std::min(100, static_cast<int>(percent)) / 100.f; }

// Null windows are skipped, so widgets missing from the layout do not stop a fill.
void SetText(CEGUI::Window* w, const std::wstring& text) {
    if (w)
        w->setText(ToGuiString(text));
}

void SetNumber(CEGUI::Window* w, int32_t value) { SetText(w, std::to_wstring(value)); }

void SetBar(CEGUI::ProgressBar* bar, float value) {
    if (bar)
        bar->setProgress(value);
}

// A work without ids cannot be asked to stop.
const IHomeWorkIds* Ids(const IHomeWork* work) { return dynamic_cast<const IHomeWorkIds*>(work); }

// Accepts the left button and the -1 that MouseButton returns, so OnCloseButton and a direct
// OnClose share one test.
bool LeftOrNoMouse(const CEGUI::EventArgs& args) {
    const int button = MouseButton(args);
    return button == -1 || button == 0;
}

}  // namespace

CEngageSpriteFrame::CEngageSpriteFrame() = default;
CEngageSpriteFrame::~CEngageSpriteFrame() = default;

// Null windows are skipped; each connection is passed to AddConnection.
template <typename Handler>
void CEngageSpriteFrame::Bind(CEGUI::Window* window, const CEGUI::String& event, Handler handler) {
    if (window)
        AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
}

// The game core is null or does not provide the estate interface in builds where the estate is
// absent; every estate step then does nothing.
IEstateSprites* CEngageSpriteFrame::Estate() const { return dynamic_cast<IEstateSprites*>(m_pGameCore); }

IHomeWorkMgr* CEngageSpriteFrame::WorkMgr() const {
    IEstateSprites* estate = Estate();
    return estate ? estate->GetHomeWorkMgr() : nullptr;
}

// Finds the current work of one worker kind, or null when the worker is idle or no work manager
// exists.
IHomeWork* CEngageSpriteFrame::FindWork(uint8_t worker) const {
    IHomeWorkMgr* mgr = WorkMgr();
    return mgr ? mgr->FindWork(worker, 0, 3) : nullptr;
}

// Visibility is read from the frame the window manager registers under kFrame, not from
// m_pRootWnd.
bool CEngageSpriteFrame::IsOwnRootVisible() {
    CBaseDlg* self = m_pWndMgr ? m_pWndMgr->GetDlg(kFrame, true) : nullptr;
    CEGUI::Window* root = self ? self->GetRootWindow() : nullptr;
    return root && root->isVisible();
}

// --- Creation and subscriptions --------------------------------------------------------------

bool CEngageSpriteFrame::Create(const wchar_t* layoutName) {
    // Child lookups run only after the base dialog has loaded the layout; a failed load returns
    // before any of them.
    if (!CBaseDlg::Create(layoutName))
        return false;
    LookupChildWindow(m_pPowerPoints, L"EngageSpriteFrame/PowerPoints");
    LookupCheckbox(m_pAutoInput0, L"EngageSpriteFrame/AutoInputMoeny0");
    LookupChildWindow(m_pMajorIcon, L"EngageSpriteFrame/MajorIcon");
    LookupChildWindow(m_pMajorPause, L"EngageSpriteFrame/MajorPause");
    LookupProgressBar(m_pMajorProgress, L"EngageSpriteFrame/MajorProtress");
    LookupChildWindow(m_pMajorDesc, L"EngageSpriteFrame/MajorDesc");
    // Builds paths such as "EngageSpriteFrame/Icon2"; bag images count from 1, the other widgets
    // from 0.
    auto path = [](const wchar_t* stem, int n) { return std::wstring(L"EngageSpriteFrame/") + stem + std::to_wstring(n); };
    for (int k = 0; k < kRows; ++k) {
        LookupChildWindow(m_pBags[k], path(L"ShopBagImage", k + 1).c_str());
        LookupChildWindow(m_pIcons[k], path(L"Icon", k).c_str());
        LookupChildWindow(m_pPoints[k], path(L"Points", k).c_str());
        LookupChildWindow(m_pOpButtons[k], path(L"OpButton", k).c_str());
        LookupProgressBar(m_pProgress[k], path(L"Progress", k).c_str());
        LookupChildWindow(m_pDescs[k], path(L"Desc", k).c_str());
        LookupChildWindow(m_pCharge[k], path(L"ChargeButton", k).c_str());
    }

    using W = CEGUI::Window;
    // Every charge and op button shares one handler, and RowOf later finds the row from the window
    // that raised the event.
    Bind(GetChildWindow("EngageSpriteFrame/CloseButton"), W::EventMouseClick, &CEngageSpriteFrame::OnCloseButton);
    for (int k = 0; k < kRows; ++k) {
        Bind(m_pCharge[k], W::EventMouseClick, &CEngageSpriteFrame::OnChargeButton);
        Bind(m_pOpButtons[k], W::EventMouseClick, &CEngageSpriteFrame::OnOpButton);
    }
    Bind(m_pMajorPause, W::EventMouseClick, &CEngageSpriteFrame::OnMajorPause);
    Bind(GetChildWindow("EngageSpriteFrame/PickupPoints"), W::EventMouseClick, &CEngageSpriteFrame::OnPickupPoints);
    Bind(GetChildWindow("EngageSpriteFrame/Pickup"), W::EventMouseClick, &CEngageSpriteFrame::OnPickup);

    // The four row icons and the butler icon share the tooltip handlers, which tell them apart by
    // window.
    for (CEGUI::Window* icon : {m_pIcons[0], m_pIcons[1], m_pIcons[2], m_pIcons[3], m_pMajorIcon}) {
        Bind(icon, W::EventMouseMove, &CEngageSpriteFrame::OnIconMouseMove);
        Bind(icon, W::EventMouseLeavesArea, &CEngageSpriteFrame::OnIconMouseLeaves);
    }
    // Only the second auto-input box raises a confirmation; Refresh writes the option into the
    // first box.
    Bind(GetChildWindow("EngageSpriteFrame/AutoInputMoeny1"), CEGUI::ToggleButton::EventSelectStateChanged,
         &CEngageSpriteFrame::OnAutoInputChanged);
    return true;
}

void CEngageSpriteFrame::SetPublisher(IMessagePublisher* publisher) {
    // Subscriptions are made only when the base class kept a publisher.
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    for (uint32_t id : {kMsgWorkStarted, kMsgWorkAnswer, kMsgWorkStopped, kMsgWorkEnded, kMsgWorkAssigned,
                        kMsgWorkersChanged, kMsgTreasure, kMsgEstateResult, kMsgPowerPoints, kMsgWorkAccepted})
        m_pPublisher->Subscribe(id, this);
}

// --- Messages --------------------------------------------------------------------------------

void CEngageSpriteFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base class sees every message first, even while the window is hidden.
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!IsOwnRootVisible())
        return;
    // Computed once for every case; kMsgWorkAccepted ignores it and reads its own result from the
    // record.
    const bool success = static_cast<uint32_t>(wParam) == kSuccess;
    // The hero's own work has its own window.
    auto notHero = [&](size_t at) {
        // Starting at the hero's kind means a null record counts as the hero, so messages without
        // records never act.
        uint8_t worker = kWorkerHero;
        return RecordByte(lParam, at, &worker) && worker != kWorkerHero;
    };
    auto addAndRefresh = [&] {
        if (m_pGuiMgr)
            m_pGuiMgr->AddUpdateDlg(this);
        Refresh();
    };
    auto removeAndRefresh = [&] {
        if (m_pGuiMgr)
            m_pGuiMgr->RemoveUpdateDlg(this);
        Refresh();
    };
    switch (id) {
    // The outcome sits at offset 4 of the record and the worker at offset 25, where other events
    // keep them in wParam and at smaller offsets.
    case kMsgWorkAccepted: {
        int32_t own = 0;
        if (RecordInt(lParam, 4, &own) && static_cast<uint32_t>(own) == kSuccess && notHero(25))
            addAndRefresh();
        break;
    }
    case kMsgPowerPoints:
        FillPowerPoints();
        break;
    case kMsgTreasure:
        FillTreasures();
        break;
    // Starting work joins the update list and stopping or ending leaves it; an ended work is acted
    // on even without the success value.
    case kMsgWorkAssigned:
        if (success && notHero(9))
            addAndRefresh();
        break;
    case kMsgWorkStarted:
        if (success && notHero(13))
            addAndRefresh();
        break;
    case kMsgWorkStopped:
        if (success && notHero(5))
            removeAndRefresh();
        break;
    case kMsgWorkEnded:
        if (notHero(5))
            removeAndRefresh();
        break;
    // The work is found by the id at offset 8; unknown works and the hero's own work are ignored,
    // and a failure shows wParam as a hint.
    case kMsgWorkAnswer: {
        int32_t workId = 0;
        IHomeWorkMgr* mgr = WorkMgr();
        IHomeWork* work = mgr && RecordInt(lParam, 8, &workId) ? mgr->FindWorkById(workId) : nullptr;
        if (!work || work->GetWorkerKind() == kWorkerHero)
            break;
        if (!success && m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
        Refresh();
        break;
    }
    case kMsgWorkersChanged:
        Refresh();
        break;
    // The answer is handled once: this window unsubscribes before passing it to OnOptionAnswer.
    case MSG_MSGBOX_ANSWER:
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        OnOptionAnswer(lParam);
        break;
    // A failed estate result shows its hint; a success changes nothing here.
    case kMsgEstateResult:
        if (!success && m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
        break;
    default:
        break;
    }
}

// --- Filling ---------------------------------------------------------------------------------

// The layout centres the window in either screen mode; its height follows the rows.
void CEngageSpriteFrame::ClampToScreen() { Refresh(); }

// Stores the row's mode for OnOpButton: 1 while a work runs, so the button stops it, and 0 while
// the worker is idle, so the button opens the hiring window.
void CEngageSpriteFrame::FillRow(int row, IHomeWork* work, IHomeWorkMgr* mgr) {
    if (work) {
        SetText(m_pOpButtons[row], L"中断");
        SetText(m_pDescs[row], Percent(work->GetProgress()));
        m_rowState[row] = 1;
        SetText(m_pIcons[row], L"");
    } else {
        SetText(m_pOpButtons[row], L"雇佣");
        // An empty status string, or a missing manager, falls back to the idle label.
        const std::wstring status = mgr ? mgr->GetWorkerStatusText(static_cast<uint8_t>(m_rowWorker[row])) : L"";
        SetText(m_pDescs[row], status.empty() ? L"空闲" : status);
        SetText(m_pIcons[row], L"雇佣我吧");
        m_rowState[row] = 0;
    }
    SetBar(m_pProgress[row], work ? Bar(work->GetProgress()) : 0.f);
}

void CEngageSpriteFrame::Refresh() {
    // Needs the window created and a home loaded; without them nothing is touched and earlier
    // contents stay.
    if (!m_bCreated || !m_pGameCore || !m_pGameCore->GetHome())
        return;
    IEstateSprites* estate = Estate();
    IHomeWorkMgr* mgr = WorkMgr();
    if (!estate || !mgr)
        return;
    // All four works are looked up before filling, because the busy test and the icons need them
    // after the rows are drawn.
    IHomeWork* works[kRows] = {};
    for (int k = 0; k < kRows; ++k)
        works[k] = mgr->FindWork(static_cast<uint8_t>(m_rowWorker[k]), 0, 3);
    IHomeWork* butler = mgr->FindWork(kWorkerButler, 0, 3);

    // Row 0 is always there; the others only show their description when the estate has them.
    FillRow(0, works[0], mgr);
    for (int k = 1; k < kRows; ++k) {
        // A closed slot hides its description and skips FillRow, so its other widgets keep
        // whatever they last showed.
        const bool open = estate->IsSpriteSlotOpen(static_cast<uint8_t>(m_rowWorker[k]));
        if (m_pDescs[k])
            m_pDescs[k]->setVisible(open);
        if (open)
            FillRow(k, works[k], mgr);
    }

    // Without a butler work the butler button is disabled, so OnMajorPause only ever runs against
    // a running work.
    if (m_pMajorPause) {
        SetText(m_pMajorPause, butler ? L"中断" : L"雇佣");
        m_pMajorPause->setEnabled(butler != nullptr);
    }
    if (butler) {
        SetText(m_pMajorDesc, Percent(butler->GetProgress()));
    } else {
        const std::wstring status = mgr->GetWorkerStatusText(kWorkerButler);
        SetText(m_pMajorDesc, status.empty() ? L"空闲" : status);
    }
    SetBar(m_pMajorProgress, butler ? Bar(butler->GetProgress()) : 0.f);

    if (IGameOptions* options = estate->GetGameOptions(); options && m_pAutoInput0)
        m_pAutoInput0->setSelected(options->IsSpriteAutoInput());
    FillTreasures();
    SizeToRows(estate->GetSpriteSlotCount());

    // A single running work is enough to join the update list; leaving it is done by the stop and
    // end messages and by closing.
    const bool busy = butler || std::any_of(std::begin(works), std::end(works), [](IHomeWork* w) { return w; });
    if (busy && m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
    FillPowerPoints();

    // Idle rows get the kWorkKindIdle icon, so icons never show a finished work.
    SetWorkIcon(m_pMajorIcon, butler ? butler->GetContentKind() : kWorkKindIdle);
    for (int k = 0; k < kRows; ++k)
        SetWorkIcon(m_pIcons[k], works[k] ? works[k]->GetContentKind() : kWorkKindIdle);
}

// Reads the treasure of every row's worker, whether its slot is open or not.
void CEngageSpriteFrame::FillTreasures() {
    IEstateSprites* estate = Estate();
    if (!estate || !m_pGameCore || !m_pGameCore->GetHome())
        return;
    for (int k = 0; k < kRows; ++k)
        SetNumber(m_pPoints[k], estate->GetSpriteTreasure(static_cast<uint8_t>(m_rowWorker[k])));
}

void CEngageSpriteFrame::FillPowerPoints() {
    IEstateSprites* estate = Estate();
    if (estate && m_pGameCore && m_pGameCore->GetHome())
        SetNumber(m_pPowerPoints, estate->GetPowerPoints());
}

// The window ends 10 pixels below its last row (below the butler's line without rows). The estate
// has at most four rows; a larger count from the game is taken as four.
void CEngageSpriteFrame::SizeToRows(uint8_t rows) {
    // For example, a count of 2 measures to the bottom of bag 2 (m_pBags[1]) and shows bags 1 and
    // 2, while a count of 7 is cut to four.
    const int n = std::min<int>(rows, kRows);
    CEGUI::Window* reference = n == 0 ? m_pMajorDesc : m_pBags[n - 1];
    if (reference && m_pRootWnd) {
        // Both rectangles are unclipped screen rects, so their difference is the distance from the
        // window's top to the reference's bottom whatever the window's position.
        const float bottom = reference->getUnclippedOuterRect().get().bottom();
        const float top = m_pRootWnd->getUnclippedOuterRect().get().top();
        m_pRootWnd->setHeight(CEGUI::UDim(0, bottom - top + 10.f));
    }
    for (int k = 0; k < kRows; ++k)
        if (m_pBags[k])
            m_pBags[k]->setVisible(k < n);
}

void CEngageSpriteFrame::SetWorkIcon(CEGUI::Window* icon, uint8_t kind) {
    if (!icon)
        return;
    // The effect is enabled even when the estate has no icon record, which leaves the icon's old
    // properties in place.
    CEGUI::CWindowExt::SetEffectEnabled(icon, true);
    IEstateSprites* estate = Estate();
    const STRU_WORK_ICON_PROPERTIES* record = estate ? estate->GetWorkIconProperties(kind) : nullptr;
    if (!record)
        return;
    // The pairs come from the game's tables: a name the icon does not have or a value it refuses is
    // skipped, the others still apply.
    for (const auto& [name, value] : record->properties) {
        const CEGUI::String property = ToGuiString(name);
        if (!icon->isPropertyPresent(property)) {
            Log("EngageSpriteFrame - work icon %d has no property %ls", kind, name.c_str());
            continue;
        }
        // setProperty can throw for a value the property refuses; the error is logged and the loop
        // goes on.
        try {
            icon->setProperty(property, ToGuiString(value));
        } catch (const CEGUI::Exception& e) {
            Log("EngageSpriteFrame - work icon %d: %s", kind, e.getMessage().c_str());
        }
    }
}

// Only rows that have a running work are updated; idle rows keep the text that Refresh gave them.
bool CEngageSpriteFrame::OnUpdate() {
    IHomeWorkMgr* mgr = WorkMgr();
    if (!mgr || !m_bCreated)
        return false;
    for (int k = 0; k < kRows; ++k) {
        if (IHomeWork* work = mgr->FindWork(static_cast<uint8_t>(m_rowWorker[k]), 0, 3)) {
            SetBar(m_pProgress[k], Bar(work->GetProgress()));
            SetText(m_pDescs[k], Percent(work->GetProgress()));
        }
    }
    if (IHomeWork* butler = mgr->FindWork(kWorkerButler, 0, 3)) {
        SetBar(m_pMajorProgress, Bar(butler->GetProgress()));
        SetText(m_pMajorDesc, Percent(butler->GetProgress()));
    }
    // The window leaves the list itself (work messages and closing).
    return false;
}

// --- Buttons ---------------------------------------------------------------------------------

int CEngageSpriteFrame::RowOf(const CEGUI::EventArgs& args, CEGUI::Window* const (&buttons)[kRows]) const {
    // Returns -1 when the event carries no window or when the window is not one of the given
    // buttons.
    const CEGUI::Window* w = EventWindow(args);
    for (int k = 0; w && k < kRows; ++k)
        if (buttons[k] == w)
            return k;
    return -1;
}

bool CEngageSpriteFrame::OnCloseButton(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CEngageSpriteFrame::OnClose(const CEGUI::EventArgs& args) {
    // Any other button returns false, so the event is not marked as handled.
    if (!LeftOrNoMouse(args))
        return false;
    if (m_pWndMgr) {
        // The tooltip is hidden with the window, and the window leaves the update list, so no bars
        // advance while it is closed.
        m_pWndMgr->ShowFrame(kFrame, false, true);
        m_pWndMgr->ShowFrame(kTooltips, false, true);
    }
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
    return true;
}

bool CEngageSpriteFrame::OnOpButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // An event from an unknown button is consumed without any action.
    const int row = RowOf(args, m_pOpButtons);
    if (row < 0)
        return true;
    const uint8_t worker = static_cast<uint8_t>(m_rowWorker[row]);
    // The set frame is hidden before SetWorker and shown afterwards, so it is shown for the new
    // worker even when it was already open.
    if (m_rowState[row] == 0 && m_pWndMgr) {
        m_pWndMgr->ShowFrame(L"EngageSetFrame", false, true);
        if (auto* set = dynamic_cast<CEngageSetFrame*>(m_pWndMgr->GetDlg(L"EngageSetFrame", true)))
            set->SetWorker(worker);
        m_pWndMgr->ShowFrame(L"EngageSetFrame", true, true);
    } else if (m_rowState[row] == 1) {
        StopSpriteWork(worker);
    }
    return true;
}

// A work on an element of the estate is stopped through the estate, any other through the work
// manager.
void CEngageSpriteFrame::StopSpriteWork(uint8_t worker) {
    // Works that lack the ids interface are left running.
    const IHomeWorkIds* work = Ids(FindWork(worker));
    IEstateSprites* estate = Estate();
    if (!work || !estate)
        return;
    const int32_t target = work->GetTargetElement();
    IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
    IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
    // A target of -1 or 0, or one the element manager cannot find, sends the stop to the work
    // manager with the work's id and parameter.
    if (target != -1 && target != 0 && elements && elements->GetElement(target))
        estate->StopElementWork(work->GetId());
    else if (IHomeWorkMgr* mgr = WorkMgr())
        mgr->StopWork(work->GetId(), work->GetParam());
}

bool CEngageSpriteFrame::OnMajorPause(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (const IHomeWorkIds* work = Ids(FindWork(kWorkerButler)))
        if (IHomeWorkMgr* mgr = WorkMgr())
            mgr->StopWork(work->GetId(), work->GetParam());
    return true;
}

bool CEngageSpriteFrame::OnChargeButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const int row = RowOf(args, m_pCharge);
    IEstateSprites* estate = Estate();
    if (row < 0 || !estate || !m_pWndMgr)
        return true;
    // Without the right only a hint is shown, and the money window is neither changed nor opened.
    if (!estate->HasRight(kRightSpriteMoney)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(kHintNoMoneyRight);
        return true;
    }
    // An open money window keeps the sprite it was opened for.
    if (m_pWndMgr->IsFrameVisible(L"SpriteInputMoneyFrame", false))
        return true;
    // SetWorker runs before the frame is shown, so the window opens for the row whose button was
    // pressed.
    if (auto* money = dynamic_cast<CSpriteInputMoneyFrame*>(m_pWndMgr->GetDlg(L"SpriteInputMoneyFrame", true)))
        money->SetWorker(static_cast<uint8_t>(m_rowWorker[row]));
    m_pWndMgr->ShowFrame(L"SpriteInputMoneyFrame", true, true);
    return true;
}

bool CEngageSpriteFrame::OnPickup(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // A missing hero counts as being outside the home, so the player gets the hint.
    if (!hero || !hero->IsInOwnHome()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(kHintPickupOutside);
        return true;
    }
    if (!m_pWndMgr)
        return true;
    if (auto* pickup = dynamic_cast<CSpritePickupFrame*>(m_pWndMgr->GetDlg(L"SpritePickupFrame", true))) {
        pickup->SetWorker(kPickupWorker);
        pickup->SetBag(kPickupBag);
    }
    // Toggles, so a second click closes a pickup window that is already open.
    m_pWndMgr->ToggleFrame(L"SpritePickupFrame");
    return true;
}

bool CEngageSpriteFrame::OnPickupPoints(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero || !hero->IsInOwnHome()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(kHintPointsOutside);
        return true;
    }
    if (IEstateSprites* estate = Estate())
        estate->PickupPoints();
    return true;
}

// --- Worker tip ------------------------------------------------------------------------------

bool CEngageSpriteFrame::OnIconMouseMove(const CEGUI::EventArgs& args) {
    const CEGUI::Window* icon = EventWindow(args);
    // Stays 0 for a window that is neither the butler icon nor a row icon; the handler then
    // returns without touching the tooltip.
    uint8_t worker = 0;
    if (icon && icon == m_pMajorIcon)
        worker = kWorkerButler;
    for (int k = 0; k < kRows; ++k)
        if (icon && icon == m_pIcons[k])
            worker = static_cast<uint8_t>(m_rowWorker[k]);
    if (!worker || !m_pWndMgr)
        return true;
    IHomeWork* work = FindWork(worker);
    // Moving over an idle worker hides a tooltip left over from a busy one.
    if (!work) {
        HideTooltip();
        return true;
    }
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Non-mouse arguments fall back to MousePosition().
    const CEGUI::Vector2f at = mouse ? mouse->position : MousePosition();
    if (auto* tip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(kTooltips, true)))
        tip->ShowWorkerTip(work, at.d_x, at.d_y);
    m_pWndMgr->ShowFrame(kTooltips, true, true);
    return true;
}

bool CEngageSpriteFrame::OnIconMouseLeaves(const CEGUI::EventArgs&) {
    HideTooltip();
    return true;
}

void CEngageSpriteFrame::HideTooltip() {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(kTooltips, false, true);
}

// --- Automatic money input -------------------------------------------------------------------

bool CEngageSpriteFrame::OnAutoInputChanged(const CEGUI::EventArgs&) {
    // The box is looked up on each change instead of being stored in a member.
    CEGUI::ToggleButton* box = nullptr;
    LookupCheckbox(box, L"EngageSpriteFrame/AutoInputMoeny1");
    IEstateSprites* estate = Estate();
    IGameOptions* options = estate ? estate->GetGameOptions() : nullptr;
    if (!box || !options)
        return true;
    // A box that already matches the option, as when OnOptionAnswer resets it, raises no message
    // box, which keeps the reset from asking again.
    if (box->isSelected() != options->IsSpriteAutoInput())
        ShowMsgBoxNoArgs(kBoxAutoInput, 0);
    return true;
}

void CEngageSpriteFrame::OnOptionAnswer(MsgValue answer) {
    IEstateSprites* estate = Estate();
    IGameOptions* options = estate ? estate->GetGameOptions() : nullptr;
    if (!options)
        return;
    // Confirming flips the stored option instead of copying the box state, which only agrees while
    // the box was changed exactly once.
    if (answer == kAnswerOk) {
        options->SetSpriteAutoInput(!options->IsSpriteAutoInput());
        return;
    }
    // Any other answer puts the box back to the option's current value.
    CEGUI::ToggleButton* box = nullptr;
    if (LookupCheckbox(box, L"EngageSpriteFrame/AutoInputMoeny1"))
        box->setSelected(options->IsSpriteAutoInput());
}

}  // namespace KZ
