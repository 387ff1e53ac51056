/*
 * Implements the achievement window and its helpers. Create loads the main layout and a separate
 * detail layout, hangs the detail view hidden in the item pane, fills the state filter and builds
 * one row per class. Choosing a class rebuilds the item list from a pool of row windows, and
 * choosing an item fills the detail view. LayoutList then stacks the rows, with the detail view
 * placed at the selected row's spot. Claims go to the achievement service, and the claim buttons
 * stay disabled until message 0x2004D9 brings the result. Every lookup tolerates a missing service
 * or window by doing nothing.
 */
#include "frames/social/AchievementFrame.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/bars/BarHelpers.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/OldNames.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
// Returned by CurrentFilter and CurrentClass when nothing is selected; PassesFilter lets every
// state through for it, the same as filter 0.
constexpr uint8_t kNoFilter = 255;
// Only achievements whose GetFlags() equals exactly 8 list their conditions and let the detail
// view replace their row.
constexpr uint8_t kFlagDetail = 8;

struct STRU_FILTER_ENTRY {
    const wchar_t* text;
    uint32_t id;
};
// The ids become the ListboxTextItem ids that CurrentFilter reads back and PassesFilter
// interprets. The entry with id 0 comes first so that Create can select it as the default.
const STRU_FILTER_ENTRY kFilters[] = {
    {L"\u5168\u90e8", 0},          // 全部
    {L"\u5df2\u83b7\u5f97", 3},    // 已获得
    {L"\u672a\u5b8c\u6210", 1},    // 未完成
    {L"\u672a\u9886\u53d6", 2}};   // 未领取

// States 2 and 3 have their own button text; every other state, including 0 and 1, gets the
// default text.
const wchar_t* ClaimText(uint8_t state) {
    switch (state) {
    case 2: return L"\u9886\u53d6\u5956\u52b1";  // 领取奖励
    case 3: return L"\u5df2\u9886\u53d6";        // 已领取
    default: return L"\u672a\u5b8c\u6210";       // 未完成
    }
}

// Filter 1 keeps every state except 2 and 3, so 0 and 1 both pass; an unknown filter id rejects
// everything.
bool PassesFilter(uint8_t state, uint8_t filter) {
    switch (filter) {
    case 0:
    case kNoFilter: return true;
    case 1: return state != 2 && state != 3;
    case 2: return state == 2;
    case 3: return state == 3;
    default: return false;
    }
}

// Finds a descendant by numeric window ID. A null parent gives null, so calls can be chained
// without checks.
CEGUI::Window* Child(CEGUI::Window* window, CEGUI::uint id) {
    return window ? window->getChildRecursive(id) : nullptr;
}

void SetText(CEGUI::Window* window, const wchar_t* text) {
    if (window)
        window->setText(ToGuiString(text ? text : L""));
}

// Tints both the row and its child with ID 1 grey, or resets them to white; either window may be
// absent.
void SetRowColours(CEGUI::Window* row, bool grey) {
    for (CEGUI::Window* window : {row, Child(row, 1)}) {
        if (!window)
            continue;
        if (grey)
            SetImageColors(CAchievementFrame::kGrey, window);
        else
            wendrel::SetProperty(window, "ImageColours", GetWhiteColourRect());
    }
}

// Read only the pixel offset of the UDim and ignore its scale part, so the layout arithmetic below
// assumes absolute sizes.
float PixelHeight(const CEGUI::Window* window) { return window ? window->getHeight().d_offset : 0.0f; }
float PixelY(const CEGUI::Window* window) { return window ? window->getYPosition().d_offset : 0.0f; }

// The x position is always 0; only y is set, in pixels.
void PlaceAt(CEGUI::Window* window, float y) {
    if (window)
        window->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, y)));
}

void SetHeight(CEGUI::Window* window, float height) {
    if (window)
        window->setHeight(CEGUI::UDim(0, height));
}

// An empty file name leaves the window's current image in place.
void ShowIcon(const std::wstring& file, const STRU_ICON_RECT& rect, CEGUI::Window* window) {
    if (window && !file.empty())
        SetImageFromFile(file, rect.left, rect.top, rect.right, rect.bottom, window, true, 1.0f, 1.0f);
}
}  // namespace

// Null when there is no game core; every caller checks the result.
IAchievementMgr* CAchievementFrame::Service() {
    IGameCore* core = GetGlobalGameCore();
    return core ? core->GetAchievementMgr() : nullptr;
}

CAchievementFrame::~CAchievementFrame() = default;

bool CAchievementFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pPoint = GetChildWindow("AchievementFrame/Point");
    m_pClassPane = GetChildWindow("AchievementFrame/ScrollablePane1");
    m_pItemPane = GetChildWindow("AchievementFrame/ScrollablePane2");
    m_pFilter = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("AchievementFrame/Filter"));
    // A failed load leaves m_pDetail null, and each later use of the detail view tests for that.
    try {
        m_pDetail = CEGUI::CWindowMgr::LoadWindowLayout("AchieveMaxItemFrame.layout");
    } catch (const CEGUI::Exception&) {
        m_pDetail = nullptr;
    }
    // The detail view starts hidden inside the item pane; ChooseClass may detach it and ChooseItem
    // re-attaches it.
    if (m_pDetail && m_pItemPane) {
        m_pItemPane->addChild(m_pDetail);
        m_pDetail->setVisible(false);
    }
    // These windows are looked up by global name, not as children of m_pDetail.
    m_pProgress = dynamic_cast<CEGUI::ProgressBar*>(CEGUI::CWindowMgr::GetWindow("AchieveMaxItemFrame/Progress"));
    m_pProgressDesc = CEGUI::CWindowMgr::GetWindow("AchieveMaxItemFrame/ProgressDesc");
    m_pDescBG = CEGUI::CWindowMgr::GetWindow("AchieveMaxItemFrame/DescBG");
    m_pReceive = CEGUI::CWindowMgr::GetWindow("AchieveMaxItemFrame/ReceiveBtn");
    // Fills twenty pairs, named Desc0..Desc19 and Complete0..Complete19, which FillDetail shows or
    // hides by index.
    for (int i = 0; i < kConditionRows; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "AchieveMaxItemFrame/Desc%d", i);
        m_pDesc[i] = CEGUI::CWindowMgr::GetWindow(path);
        std::snprintf(path, sizeof path, "AchieveMaxItemFrame/Complete%d", i);
        m_pComplete[i] = CEGUI::CWindowMgr::GetWindow(path);
    }
    // The detail view's receive button shares OnClaimClicked with the row buttons; that handler
    // tells them apart by checking whether the detail view is an ancestor.
    if (m_pReceive)
        AddConnection(m_pReceive->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                 CEGUI::Event::Subscriber(&CAchievementFrame::OnClaimClicked, this)));
    if (m_pFilter)
        AddConnection(m_pFilter->subscribeEvent(CEGUI::Combobox::EventListSelectionAccepted,
                                                CEGUI::Event::Subscriber(&CAchievementFrame::OnFilterChanged, this)));
    if (CEGUI::Window* close = GetChildWindow("AchievementFrame/CloseBtn"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CAchievementFrame::OnClose, this)));
    CenterOnScreen();
    // Selecting index 0 makes CurrentFilter return that entry's id (0, no filtering) before the
    // user picks anything.
    if (m_pFilter) {
        for (const STRU_FILTER_ENTRY& entry : kFilters)
            m_pFilter->addItem(new CEGUI::ListboxTextItem(ToGuiString(entry.text), entry.id));
        if (m_pFilter->getItemCount() > 0) {
            m_pFilter->setItemSelectState(static_cast<size_t>(0), true);
            m_pFilter->setText(m_pFilter->getListboxItemFromIndex(0)->getText());
        }
    }
    // Needs m_pClassPane, which is found above; without it, or without a service, no class rows
    // exist and ClampToScreen selects nothing.
    BuildClassList();
    return true;
}

void CAchievementFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // The base call sets m_pPublisher; with no publisher, none of the three messages is
    // subscribed.
    if (!m_pPublisher)
        return;
    m_pPublisher->Subscribe(MSG_14BB, this);
    m_pPublisher->Subscribe(MSG_2004D9, this);
    m_pPublisher->Subscribe(MSG_2004D8, this);
}

void CAchievementFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base class sees every message first; the frame ignores them until it has been created.
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    switch (id) {
    case MSG_14BB:
        // wParam carries a result code; any code other than kResultOk is shown as a hint keyed by
        // that code.
        if (static_cast<uint32_t>(wParam) != kResultOk && m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
        break;
    case MSG_2004D8:
        // lParam carries the achievement id. The detail view is refreshed first and the list is
        // then rebuilt with the current class and filter.
        RefreshAchievement(static_cast<uint16_t>(lParam));
        RebuildList(CurrentClass(), CurrentFilter());
        break;
    case MSG_2004D9:
        // Claim result: on failure the detail view's claim button, disabled by OnClaimClicked, is
        // enabled again. The selected row's button then gets the state-3 text and the point total
        // is rewritten.
        if (static_cast<uint32_t>(wParam) != kResultOk)
            if (CEGUI::Window* claim = Child(m_pDetail, 5))
                claim->setEnabled(true);
        if (m_pSelectedRow)
            SetText(Child(m_pSelectedRow, 5), ClaimText(3));
        WritePoints();
        break;
    default: break;
    }
}

uint8_t CAchievementFrame::CurrentFilter() const {
    CEGUI::ListboxItem* item = m_pFilter ? m_pFilter->getSelectedItem() : nullptr;
    // The selected item's id is cut to 8 bits.
    return item ? static_cast<uint8_t>(item->getID()) : kNoFilter;
}

uint8_t CAchievementFrame::CurrentClass() const {
    // The low byte of the class row's ID, which BuildClassList set to the class record id.
    return m_pCurrentClass ? static_cast<uint8_t>(m_pCurrentClass->getID() & 0xFF) : kNoFilter;
}

void CAchievementFrame::BuildClassList() {
    IAchievementMgr* service = Service();
    if (!service || !m_pClassPane)
        return;
    std::vector<uint8_t> ids;
    service->GetClassIds(&ids);
    // At most 255 classes are handled.
    const size_t count = std::min<size_t>(ids.size(), 255);
    for (size_t p = 0; p < count; ++p) {
        const STRU_ACHIEVEMENT_CLASS* record = service->GetClass(ids[p]);
        if (!record)
            continue;
        CEGUI::Window* row = nullptr;
        try {
            // Each class gets its own layout instance, whose name prefix is the class id.
            row = CEGUI::CWindowMgr::LoadWindowLayout("AchieveClassItemFrame.layout",
                                                      ToGuiString(std::to_wstring(record->id)));
        } catch (const CEGUI::Exception&) {
            row = nullptr;
        }
        // A failed load stops the loop, so the classes after it get no row.
        if (!row)
            break;
        AddConnection(row->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                          CEGUI::Event::Subscriber(&CAchievementFrame::OnClassClicked, this)));
        // Class id 1 makes RebuildList show reward-ready achievements from all classes.
        row->setID(record->id);
        wendrel::SetProperty(row, "FrameEnabled", "False");
        // Only children with ID 1 receive the class name.
        for (size_t i = 0; i < row->getChildCount(); ++i)
            if (row->getChildAtIdx(i)->getID() == 1)
                SetText(row->getChildAtIdx(i), record->name);
        m_classRows.push_back(row);
        m_pClassPane->addChild(row);
        // Rows are stacked by loop index rather than by rows added. For example, if the record at
        // p = 1 is missing, the row for p = 2 still lands at 2 × height and leaves a gap.
        PlaceAt(row, static_cast<float>(p) * PixelHeight(row));
    }
}

// Hands out pool slots in order from m_poolNext, which RebuildList sets back to 0, up to
// m_poolCapacity. The pool only grows. Each new window is named AchieveItemFrame_<n>, with n taken
// from a counter that nothing here resets. If a window with that name already exists it is reused,
// and isNew stays false. isNew is true only for a freshly loaded layout, which tells the caller to
// subscribe its events once. For example, a first list of 3 rows creates windows 1..3; a later
// list of 5 reuses them and adds 4 and 5.
CEGUI::Window* CAchievementFrame::TakeItemWindow(bool* isNew) {
    *isNew = false;
    if (m_poolNext >= m_poolCapacity)
        return nullptr;
    const size_t index = m_poolNext++;
    if (m_pool.size() <= index) {
        const uint32_t n = ++m_dwCreatedRows;
        char name[48];
        std::snprintf(name, sizeof name, "AchieveItemFrame_%u", n);
        CEGUI::Window* window = CEGUI::CWindowMgr::GetWindow(name);
        if (!window) {
            try {
                window = CEGUI::CWindowMgr::LoadWindowLayout("AchieveItemFrame.layout", NumberToUIString(n));
            } catch (const CEGUI::Exception&) {
                window = nullptr;
            }
            *isNew = window != nullptr;
        }
        if (!window)
            return nullptr;
        m_pool.push_back(window);
    }
    return m_pool[index];
}

void CAchievementFrame::RebuildList(uint8_t classId, uint8_t filter) {
    // Earlier rows are hidden and detached but stay in m_pool for reuse.
    for (CEGUI::Window* row : m_listedRows) {
        row->setVisible(false);
        if (m_pItemPane)
            m_pItemPane->removeChild(row);
    }
    m_listedRows.clear();
    IAchievementMgr* service = Service();
    if (!service || !m_pItemPane)
        return;
    std::vector<uint16_t> ids;
    service->GetAchievementIds(&ids);
    // At most 65535 achievements, the range of the uint16_t ids.
    const size_t count = std::min<size_t>(ids.size(), 65535);
    m_poolNext = 0;
    m_poolCapacity = count;
    m_pool.reserve(count);
    // The class row with ID 1 lists every achievement in state 2 from any class, ignores the
    // filter and hides the combo box.
    const bool rewardsClass = m_pCurrentClass && m_pCurrentClass->getID() == 1;
    if (m_pFilter)
        m_pFilter->setVisible(!rewardsClass);
    // Rows start at y = 1 with a 1-pixel gap. With rows 40 pixels high, they sit at 1, 42, 83 and
    // so on.
    float y = 1.0f;
    for (size_t i = 0; i < count; ++i) {
        IAchievement* achievement = service->GetAchievement(ids[i]);
        if (!achievement)
            continue;
        const uint8_t state = achievement->GetState();
        const bool passes = rewardsClass ? state == 2
                                         : PassesFilter(state, filter) && achievement->GetClassId() == classId;
        if (!passes)
            continue;
        bool isNew = false;
        CEGUI::Window* row = TakeItemWindow(&isNew);
        // The list ends as soon as the pool cannot supply a window.
        if (!row)
            break;
        m_pItemPane->addChild(row);
        PlaceAt(row, y);
        y += PixelHeight(row) + 1.0f;
        m_listedRows.push_back(row);
        row->setVisible(true);
        // Child 8 is the selection highlight, which ChooseItem shows.
        if (CEGUI::Window* highlight = Child(row, 8))
            highlight->setVisible(false);
        wendrel::SetProperty(row, "FrameEnabled", "False");
        // Achievements in state 0 are greyed.
        SetRowColours(row, state == 0);
        FillItem(*achievement, row);
        // Only freshly loaded windows are subscribed, so a reused window never gets a second
        // handler.
        if (isNew) {
            AddConnection(row->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                              CEGUI::Event::Subscriber(&CAchievementFrame::OnItemClicked, this)));
            if (CEGUI::Window* claim = Child(row, 5))
                AddConnection(claim->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                    CEGUI::Event::Subscriber(&CAchievementFrame::OnClaimClicked, this)));
        }
    }
    m_pItemPane->invalidate();
}

bool CAchievementFrame::OnClassClicked(const CEGUI::EventArgs& args) {
    const auto* event = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    ChooseClass(event ? event->window : nullptr);
    return true;
}

// Switching to another class hides and detaches the detail view, moves the class highlight (child
// 2), rebuilds the list and clears the selected row. The first listed row is then chosen whether
// or not the class changed. Clearing m_pSelectedRow after the rebuild ensures that ChooseItem does
// not skip that first row.
void CAchievementFrame::ChooseClass(CEGUI::Window* row) {
    if (!row)
        return;
    if (row != m_pCurrentClass) {
        if (m_pDetail) {
            m_pDetail->setVisible(false);
            if (m_pItemPane && m_pDetail->getParent())
                m_pDetail->getParent()->removeChild(m_pDetail);
        }
        if (CEGUI::Window* old = Child(m_pCurrentClass, 2))
            old->setVisible(false);
        m_pCurrentClass = row;
        if (CEGUI::Window* highlight = Child(row, 2))
            highlight->setVisible(true);
        RebuildList(CurrentClass(), CurrentFilter());
        m_pSelectedRow = nullptr;
    }
    if (!m_classRows.empty() && !m_listedRows.empty())
        ChooseItem(m_listedRows.front());
}

bool CAchievementFrame::OnItemClicked(const CEGUI::EventArgs& args) {
    const auto* event = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    // A press on the row's claim button reaches the row too; only the row itself chooses.
    if (event && event->window)
        ChooseItem(event->window);
    return true;
}

void CAchievementFrame::ChooseItem(CEGUI::Window* row) {
    // Choosing the row that is already selected does nothing.
    if (!row || row == m_pSelectedRow)
        return;
    if (m_pSelectedRow) {
        // The previous row may have been hidden while the detail view stood in for it, so it is
        // shown again.
        m_pSelectedRow->setVisible(true);
        if (CEGUI::Window* highlight = Child(m_pSelectedRow, 8))
            highlight->setVisible(false);
    }
    m_pSelectedRow = row;
    if (CEGUI::Window* highlight = Child(row, 8))
        highlight->setVisible(true);
    IAchievementMgr* service = Service();
    // The row's ID was set to the achievement id by FillItem.
    IAchievement* achievement = service ? service->GetAchievement(static_cast<uint16_t>(row->getID() & 0xFFFF)) : nullptr;
    if (!achievement || !m_pDetail)
        return;
    // Re-attaches the detail view if ChooseClass detached it.
    if (m_pItemPane && !m_pDetail->getParent())
        m_pItemPane->addChild(m_pDetail);
    // FillItem also copies the achievement id onto the detail view, which OnClaimClicked reads.
    // LayoutList comes after FillDetail because FillDetail sets the detail view's height.
    FillItem(*achievement, m_pDetail);
    FillDetail(*achievement);
    LayoutList();
    SetText(Child(row, 5), ClaimText(achievement->GetState()));
    // With flag 8, the detail view takes the row's place at the same y, and its highlight is
    // tinted to match the state.
    if (achievement->GetFlags() == kFlagDetail) {
        row->setVisible(false);
        m_pDetail->setVisible(true);
        m_pDetail->moveToFront();
        SetRowColours(m_pDetail, achievement->GetState() == 0);
        if (CEGUI::Window* highlight = Child(m_pDetail, 8)) {
            if (achievement->GetState() == 0)
                SetImageColors(kGrey, highlight);
            else
                wendrel::SetProperty(highlight, "ImageColours", GetWhiteColourRect());
        }
    } else {
        // Otherwise the row stays visible and the detail view is hidden. LayoutList still leaves
        // the detail view's height below this row.
        row->setVisible(true);
        m_pDetail->setVisible(false);
        row->moveToFront();
    }
}

// Writes into children of the given window by ID: 1 icon, 2 name, 3 and 4 info texts, 5 claim
// button, 6 points, 7 reach date.
void CAchievementFrame::FillItem(IAchievement& achievement, CEGUI::Window* window) {
    if (!window)
        return;
    window->setID(achievement.GetId());
    STRU_ICON_RECT rect;
    achievement.GetIconRect(&rect);
    const wchar_t* icon = achievement.GetIconFile();
    ShowIcon(icon ? icon : L"", rect, Child(window, 1));
    SetText(Child(window, 2), achievement.GetName());
    SetText(Child(window, 3), achievement.GetInfoText1());
    SetText(Child(window, 4), achievement.GetInfoText2());
    if (CEGUI::Window* points = Child(window, 6))
        points->setText(NumberToUIString(achievement.GetPoints()));
    const uint8_t state = achievement.GetState();
    if (CEGUI::Window* claim = Child(window, 5)) {
        // The claim button can be clicked only in state 2, which the filter lists as ready to
        // claim.
        claim->setEnabled(state == 2);
        SetText(claim, ClaimText(state));
    }
    CEGUI::Window* date = Child(window, 7);
    if (!date)
        return;
    if (!achievement.IsReached()) {
        date->setText("");
        return;
    }
    // Shown as day/month/two-digit year: tm_mon counts from 0, so 1 is added, and tm_year counts
    // from 1900.
    const time_t when = static_cast<time_t>(achievement.GetReachTime());
    std::tm local{};
    // If the time conversion fails, the date text keeps its earlier value.
    if (!localtime_r(&when, &local))
        return;
    wchar_t text[16];
    std::swprintf(text, 16, L"%.2d/%.2d/%.2d", local.tm_mday, local.tm_mon + 1, (local.tm_year + 1900) % 100);
    SetText(date, text);
}

void CAchievementFrame::FillDetail(IAchievement& achievement) {
    // Kind 1 is a counter. The bar shows the first condition's count over the condition count as
    // target; a count of 3 with a target of 10 gives progress 0.3 and the text "3/10". A target of
    // 0 skips the update, so the bar and text keep their old values.
    if (achievement.GetDetailKind() == 1) {
        if (m_pDescBG)
            m_pDescBG->setVisible(false);
        if (m_pProgress)
            m_pProgress->setVisible(true);
        if (m_pProgressDesc)
            m_pProgressDesc->setVisible(true);
        const uint8_t target = achievement.GetConditionCount();
        if (target != 0) {
            STRU_ACHIEVEMENT_CONDITION condition;
            condition.index = 0;
            achievement.GetCondition(&condition);
            // An uncounted condition counts as 0.
            const uint32_t count = condition.counted ? condition.count : 0;
            if (m_pProgress)
                m_pProgress->setProgress(static_cast<float>(count) / static_cast<float>(target));
            wchar_t text[32];
            std::swprintf(text, 32, L"%d/%d", static_cast<int>(count), static_cast<int>(target));
            SetText(m_pProgressDesc, text);
        }
        SetHeight(m_pDetail, PixelY(m_pProgress) + 50.0f);
        return;
    }
    if (m_pDescBG)
        m_pDescBG->setVisible(true);
    if (m_pProgress)
        m_pProgress->setVisible(false);
    if (m_pProgressDesc)
        m_pProgressDesc->setVisible(false);
    // Other kinds list their conditions only when the flag is exactly 8; otherwise all twenty
    // pairs are hidden.
    const bool detailed = achievement.GetFlags() == kFlagDetail;
    // The service may report up to 255 conditions; the view has twenty pairs, so only those are used.
    const int shown = detailed ? std::min<int>(achievement.GetConditionCount(), kConditionRows) : 0;
    for (int i = 0; i < shown; ++i) {
        if (m_pDesc[i])
            m_pDesc[i]->setVisible(true);
        if (m_pComplete[i])
            m_pComplete[i]->setVisible(true);
        STRU_ACHIEVEMENT_CONDITION condition;
        condition.index = static_cast<uint8_t>(i);
        achievement.GetCondition(&condition);
        SetText(m_pDesc[i], condition.text.c_str());
        // The tick image shows whether the condition is done.
        SetStaticImage(condition.done ? L"set:NickNameFrame image:CollectionFrame_Normal"
                                      : L"set:ChatFrame2 image:CollectionFrame_Normal",
                       m_pComplete[i]);
    }
    for (int i = shown; i < kConditionRows; ++i) {
        if (m_pDesc[i])
            m_pDesc[i]->setVisible(false);
        if (m_pComplete[i])
            m_pComplete[i]->setVisible(false);
    }
    // For example, with ticks at y 370 and 390 as the last two, a full list ends at 2 × 390 − 370
    // = 410, and the background becomes 430 pixels high.
    if (detailed && m_pDescBG) {
        // The first unused tick's place; a full list ends one row pitch below the last tick.
        float end = PixelY(m_pComplete[0]);
        if (shown < kConditionRows)
            end = PixelY(m_pComplete[shown]);
        else
            end = 2.0f * PixelY(m_pComplete[kConditionRows - 1]) - PixelY(m_pComplete[kConditionRows - 2]);
        SetHeight(m_pDescBG, end + 20.0f);
    }
    // The detail view ends 50 pixels below the background when conditions are listed, or 50 pixels
    // below the background's top when they are not.
    SetHeight(m_pDetail, detailed ? PixelY(m_pDescBG) + PixelHeight(m_pDescBG) + 50.0f : PixelY(m_pDescBG) + 50.0f);
}

// Restacks the listed rows from y = 0. The spacing is 1 pixel after an ordinary row and the detail
// view's height plus 5 after the selected row, where the detail view is also placed.
void CAchievementFrame::LayoutList() {
    float y = 0.0f;
    for (CEGUI::Window* row : m_listedRows) {
        PlaceAt(row, y);
        if (!m_pSelectedRow)
            continue;
        if (row == m_pSelectedRow) {
            PlaceAt(m_pDetail, y);
            y += PixelHeight(m_pDetail) + 5.0f;
        } else {
            y += PixelHeight(row) + 1.0f;
        }
    }
}

bool CAchievementFrame::OnClaimClicked(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Only left-button clicks are handled; anything else returns false.
    if (!mouse || mouse->button != CEGUI::LeftButton || !mouse->window)
        return false;
    uint16_t id = 0;
    // A click inside the detail view claims the id that FillItem stored on it.
    if (m_pDetail && mouse->window->isAncestor(m_pDetail)) {
        id = static_cast<uint16_t>(m_pDetail->getID() & 0xFFFF);
    } else {
        // For a row button, the clicked window's parent is taken as the row and becomes the
        // selected row.
        CEGUI::Window* row = mouse->window->getParent();
        if (!row || !row->getParent())
            return false;
        m_pSelectedRow = row;
        id = static_cast<uint16_t>(row->getID() & 0xFFFF);
    }
    if (IAchievementMgr* service = Service())
        service->ClaimReward(id);
    // Both claim buttons stay disabled until message 0x2004D9 reports the result.
    if (CEGUI::Window* claim = Child(m_pDetail, 5))
        claim->setEnabled(false);
    if (CEGUI::Window* claim = Child(m_pSelectedRow, 5))
        claim->setEnabled(false);
    return true;
}

void CAchievementFrame::RefreshAchievement(uint16_t id) {
    IAchievementMgr* service = Service();
    // Refills the detail view for the given id, whichever row is selected, and puts the detail
    // view in place of the selected row.
    if (IAchievement* achievement = service ? service->GetAchievement(id) : nullptr) {
        FillItem(*achievement, m_pDetail);
        FillDetail(*achievement);
        LayoutList();
        if (m_pSelectedRow) {
            SetText(Child(m_pSelectedRow, 5), ClaimText(achievement->GetState()));
            m_pSelectedRow->setVisible(false);
        }
        if (m_pDetail) {
            m_pDetail->setVisible(true);
            m_pDetail->moveToFront();
        }
    }
    // The point total is rewritten even when the id is not found.
    WritePoints();
}

bool CAchievementFrame::OnFilterChanged(const CEGUI::EventArgs&) {
    RebuildList(CurrentClass(), CurrentFilter());
    if (m_pDetail) {
        m_pDetail->setVisible(false);
        // The detail view is hidden and sent behind the rebuilt rows.
        m_pDetail->moveToBack();
    }
    return true;
}

void CAchievementFrame::WritePoints() {
    IAchievementMgr* service = Service();
    if (m_pPoint)
        m_pPoint->setText(NumberToUIString(service ? service->GetHeroPoints() : 0));
}

void CAchievementFrame::ClampToScreen() {
    // Selecting the first class also selects its first listed row through ChooseClass.
    if (!m_classRows.empty())
        ChooseClass(m_classRows.front());
    WritePoints();
}

bool CAchievementFrame::OnClose(const CEGUI::EventArgs&) {
    // Closing goes through the base class's modal stack.
    CloseThroughModalStack();
    return true;
}

// Forgets the selection and the current class without destroying any window.
void CAchievementFrame::ResetContent() {
    m_pSelectedRow = nullptr;
    m_pCurrentClass = nullptr;
}

// Destroys the detail view, the class rows and the listed rows, and drops every cached pointer and
// the pool before the base Reset runs. m_dwCreatedRows keeps counting, so later item windows get
// new names.
void CAchievementFrame::Reset() {
    ResetContent();
    if (m_pDetail)
        CEGUI::CWindowMgr::DestroyWindow(m_pDetail);
    m_pDetail = nullptr;
    m_pProgress = nullptr;
    m_pProgressDesc = nullptr;
    m_pDescBG = nullptr;
    m_pReceive = nullptr;
    std::fill(std::begin(m_pDesc), std::end(m_pDesc), nullptr);
    std::fill(std::begin(m_pComplete), std::end(m_pComplete), nullptr);
    for (CEGUI::Window* row : m_classRows)
        CEGUI::CWindowMgr::DestroyWindow(row);
    for (CEGUI::Window* row : m_listedRows)
        CEGUI::CWindowMgr::DestroyWindow(row);
    m_classRows.clear();
    m_listedRows.clear();
    m_pool.clear();
    m_poolNext = 0;
    m_poolCapacity = 0;
    CBaseDlg::Reset();
}

}  // namespace KZ
