/*
 * Rankings window with one tabbed panel for each list. Each panel has an optional row of sub-tabs
 * and a multi-column list whose columns come from the fixed Panels() table. The table is indexed
 * by list number, so its order must match the list indices. Refresh asks the ranking manager for
 * page 0, the player's own standing and, for two lists, a heading; the answers come back as
 * messages that OnMessage passes to ShowPage, ShowStanding and ShowHeading, each dropped when it
 * names a list or sub-tab other than the shown one. m_dwPage and m_dwPageCount change only when a
 * page arrives, while the paging buttons only ask for pages. Each row keeps its player ID and
 * name, which the look-info button and the right-click friend menu use.
 */
#include "edition-early/EarlyTopFrame.h"

#include <algorithm>
#include <utility>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/common/FriendMenuFrame.h"
#include "frames/heads/SeeInfoFrame.h"
#include "frames/heads/TopFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/Heads.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Announces a renewed page of a ranking; kMsgPosition carries the player's own place in a ranking.
constexpr uint32_t kMsgPage = 0x200C37;
constexpr uint32_t kMsgPosition = 0x200C38;
// The friend menu's kind for a person met outside the friend window.
constexpr int32_t kMenuKindPerson = 8;

// What a cell of a row shows.
enum class EEarlyRankingCell : uint8_t { Rank, Name, Level, Title, Value0, Value1, Bonus, Profession };
using C = EEarlyRankingCell;

struct STRU_EARLY_RANKING_COLUMN {
    const wchar_t* title;
    float width;
    EEarlyRankingCell cell;
};

// A panel by list: its window, list and sub-tab control names, its sub-tabs' texts (the layout's)
// and its columns, fixed when the window is made.
struct STRU_EARLY_RANKING_PANEL {
    const char* panel;
    const char* list;
    const char* subTabs;  // null: the panel has one ranking
    std::vector<const wchar_t*> subTabTexts;
    std::vector<STRU_EARLY_RANKING_COLUMN> columns;
};

// Built once on first call; Create, OnPanelChanged and ShowPage index it by list number, and each
// column's order is the order its cells are filled.
const std::vector<STRU_EARLY_RANKING_PANEL>& Panels() {
    static const std::vector<STRU_EARLY_RANKING_PANEL> panels = {
        {"TopFrame/PropertyPanel",
         "TopFrame/PropertyList",
         "TopFrame/PropertyTab",
         {L"猛将", L"策士", L"医师", L"术士", L"羽林", L"侠客"},
         {{L"名次", 50, C::Rank},
          {L"昵称", 120, C::Name},
          {L"等级", 50, C::Level},
          {L"称号", 110, C::Title},
          {L"基础力量", 90, C::Value0},
          {L"附带效果", 90, C::Bonus}}},
        {"TopFrame/BattlePanel",
         "TopFrame/BattleList",
         "TopFrame/BattleTab",
         {L"人物", L"宠物"},
         {{L"名次", 50, C::Rank},
          {L"昵称", 140, C::Name},
          {L"等级", 60, C::Level},
          {L"称号", 120, C::Title},
          {L"战斗力", 110, C::Value0}}},
        {"TopFrame/GuildPanel",
         "TopFrame/GuildList",
         "TopFrame/GuildTab",
         {L"常规赛", L"淘汰赛"},
         {{L"排名", 60, C::Rank}, {L"家族名称", 160, C::Name}, {L"得分", 120, C::Value0}, {L"小分", 120, C::Value1}}},
        {"TopFrame/LifePanel",
         "TopFrame/LifeList",
         "TopFrame/LifeTab",
         {L"炼药", L"制皮", L"裁缝", L"盔甲", L"法器", L"武器", L"工艺"},
         {{L"名次", 50, C::Rank},
          {L"昵称", 130, C::Name},
          {L"等级", 60, C::Level},
          {L"技能熟练度", 120, C::Value0},
          {L"制作数量", 110, C::Value1}}},
        {"TopFrame/HomePanel",
         "TopFrame/HomeList",
         "TopFrame/HomeTab",
         {L"舒适度", L"采集人气度"},
         {{L"名次", 50, C::Rank},
          {L"家园主人", 130, C::Name},
          {L"家园等级", 80, C::Level},
          {L"舒适度", 110, C::Value0},
          {L"采集数", 110, C::Value1}}},
        {"TopFrame/HomeGame",
         "TopFrame/HomeGameList",
         nullptr,
         {},
         {{L"排名", 60, C::Rank},
          {L"昵称", 150, C::Name},
          {L"等级", 70, C::Level},
          {L"称号", 130, C::Title},
          {L"票数", 100, C::Value0}}},
        {"TopFrame/ContestTop",
         "TopFrame/ContestTopList",
         "TopFrame/ContestTopTab",
         {L"新锐组", L"精锐组", L"勇武组", L"威武组", L"神威组", L"天科组"},
         {{L"名次", 50, C::Rank},
          {L"昵称", 130, C::Name},
          {L"等级", 60, C::Level},
          {L"职业", 80, C::Profession},
          {L"得分", 110, C::Value1}}},
    };
    return panels;
}

// shownRank is the row's place counted across pages; it is used only when the record carries no
// rank of its own.
std::wstring CellText(EEarlyRankingCell cell, const STRU_EARLY_RANKING_ROW& row, uint32_t shownRank) {
    switch (cell) {
    case C::Rank:
        // A row with dwRank 0, shown fourth on page index 2, reads 2 * kEarlyRowsPerPage + 4.
        return NumberToWString(row.dwRank ? row.dwRank : shownRank);
    case C::Name:
        return RankingName(row.szName, kEarlyNameUnits, row.byNameLen);
    case C::Level:
        return NumberToWString(row.dwLevel);
    case C::Title:
        return RankingName(row.szTitle, kEarlyNameUnits, row.byTitleLen);
    case C::Value0:
        return std::to_wstring(row.anValues[0]);
    case C::Value1:
        return std::to_wstring(row.anValues[1]);
    case C::Bonus:
        // A sign is added only for values that are not negative: 5 reads "+5", 0 reads "+0", and
        // -3 stays "-3".
        return (row.anValues[1] >= 0 ? L"+" : L"") + std::to_wstring(row.anValues[1]);
    case C::Profession:
        return RankingProfession(static_cast<uint32_t>(row.anValues[0]));
    }
    return L"";
}

// The row of a list under a point of the screen, or -1.
int RowAt(CEGUI::MultiColumnList* list, const CEGUI::Vector2f& screen) {
    if (!list)
        return -1;
    // Row hit-testing is done in the list's own coordinates, so the screen point is converted
    // first.
    const CEGUI::Vector2f local = CEGUI::CoordConverter::screenToWindow(*list, screen);
    const CEGUI::Rectf area = list->getListRenderArea();
    if (!area.isPointInRect(local))
        return -1;
    // The first row's top is moved up by the scroll position; rows are then walked by their
    // heights until one spans the point's y.
    float top = area.top() - list->getVertScrollbar()->getScrollPosition();
    for (CEGUI::uint row = 0; row < list->getRowCount(); ++row) {
        const float height = list->getHighestRowItemHeight(row);
        if (local.d_y >= top && local.d_y < top + height)
            return static_cast<int>(row);
        top += height;
    }
    return -1;
}

void SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

// Place 0 means no place and shows a fixed text instead of a number.
std::wstring PlaceText(uint32_t place) { return place ? NumberToWString(place) : std::wstring(L"无"); }
}  // namespace

IRankingMgr* CEarlyTopFrame::Rankings() const { return GetHeadsLogic()->GetRankingMgr(); }

bool CEarlyTopFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    auto child = [this](const char* name) { return GetChildWindow(CEGUI::String("TopFrame/") + name); };
    using Handler = bool (CEarlyTopFrame::*)(const CEGUI::EventArgs&);
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event, Handler handler) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    m_pTab = dynamic_cast<CEGUI::TabControl*>(child("Tab"));
    // Each panel looks up its list by the table's full window name, not through the "TopFrame/"
    // prefix of child.
    for (uint8_t list = 0; list < kEarlyListCount; ++list) {
        const STRU_EARLY_RANKING_PANEL& info = Panels()[list];
        SPanel& panel = m_panels[list];
        panel.list = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow(info.list));
        // The row helper is attached even when the list is missing.
        panel.rows.Attach(panel.list);
        if (panel.list) {
            // The columns are the list's for good: no sorting, no moving, no sizing.
            panel.list->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
            panel.list->setUserSortControlEnabled(false);
            panel.list->setUserColumnDraggingEnabled(false);
            panel.list->setUserColumnSizingEnabled(false);
            CEGUI::uint id = 0;
            for (const STRU_EARLY_RANKING_COLUMN& column : info.columns)
                panel.list->addColumn(ToGuiString(column.title), id++, CEGUI::UDim(0, column.width));
        }
        if (info.subTabs) {
            // Sub-tab texts are set only up to the smaller of the table's count and the control's
            // tab count; the selected index is what the ranking requests send.
            panel.subTabs = dynamic_cast<CEGUI::TabControl*>(GetChildWindow(info.subTabs));
            // The sub-tabs name the rankings the game logic is asked for by index.
            for (size_t i = 0; panel.subTabs && i < info.subTabTexts.size() && i < panel.subTabs->getTabCount(); ++i)
                panel.subTabs->getTabContentsAtIndex(i)->setText(ToGuiString(info.subTabTexts[i]));
            bind(panel.subTabs, CEGUI::TabControl::EventSelectionChanged, &CEarlyTopFrame::OnSubTabChanged);
        }
        bind(panel.list, CEGUI::Window::EventMouseButtonDown, &CEarlyTopFrame::OnRowMouseDown);
        bind(panel.list, CEGUI::MultiColumnList::EventSelectionChanged, &CEarlyTopFrame::OnRowSelected);
    }
    m_pGuildTitle = child("GuildTitle");
    m_pHomeGameTitle = child("HomeGameTitle");
    m_pPageNum = child("PageNum");
    m_pLookInfo = child("LookInfo");
    m_pMyRank = child("MyRank");
    m_pMyLV = child("MyLV");
    m_pMyTitle = child("MyTitle");
    m_pMyCalculus = child("MyCalculus");
    m_pMyCent = child("MyCent");
    m_pMyClan = child("MyClan");
    m_pMyGuildOld = child("MyGuildOld");
    m_pSearchEdit = child("HomeGameEdit");
    if (m_pSearchEdit)
        m_pSearchEdit->setProperty("MaxTextLength", CEGUI::PropertyHelper<CEGUI::uint>::toString(kSearchNameMax));
    m_pWholeName = dynamic_cast<CEGUI::ToggleButton*>(child("HomeGameCheck1"));
    m_pPartName = dynamic_cast<CEGUI::ToggleButton*>(child("HomeGameCheck2"));
    // Part-name matching is the default, and it is set before the check handlers are bound, so
    // OnCheckChanged does not run for it.
    if (m_pPartName)
        m_pPartName->setSelected(true);
    const CEGUI::String& up = CEGUI::Window::EventMouseButtonUp;
    bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CEarlyTopFrame::OnPanelChanged);
    bind(child("PrePage"), up, &CEarlyTopFrame::OnPrevPage);
    bind(child("NextPage"), up, &CEarlyTopFrame::OnNextPage);
    bind(m_pLookInfo, up, &CEarlyTopFrame::OnLookInfo);
    bind(child("Close"), up, &CEarlyTopFrame::OnClose);
    bind(child("HomeGameFindBtn"), up, &CEarlyTopFrame::OnFindClicked);
    bind(m_pWholeName, CEGUI::ToggleButton::EventSelectStateChanged, &CEarlyTopFrame::OnCheckChanged);
    bind(m_pPartName, CEGUI::ToggleButton::EventSelectStateChanged, &CEarlyTopFrame::OnCheckChanged);
    // No row is selected yet, so this leaves the look-info button disabled.
    UpdateLookInfo();
    CenterOnScreen();
    return true;
}

void CEarlyTopFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    publisher->Subscribe(kMsgPosition, this);
    publisher->Subscribe(kMsgPage, this);
    // The range is inclusive, so it covers the per-list page messages and MSG_200C44 to
    // MSG_200C46.
    for (uint32_t id = MSG_200C3D; id <= MSG_200C46; ++id)
        publisher->Subscribe(id, this);
}

void CEarlyTopFrame::OnMessage(uint32_t id, MsgValue, MsgValue lParam) {
    // Answers are dropped while the window is hidden or unbuilt, or when lParam carries no record;
    // Refresh asks again when the window is shown.
    if (!m_bCreated || !m_pWndMgr || !m_pWndMgr->IsFrameVisible(L"TopFrame", false) || !lParam)
        return;
    // Per-list page IDs are checked before the switch, so an ID inside this range never reaches
    // the cases below.
    if (id >= MSG_200C3D && id < MSG_200C3D + kEarlyListCount) {
        const auto list = static_cast<uint8_t>(id - MSG_200C3D);
        const auto* page = reinterpret_cast<const STRU_EARLY_RANKING_PAGE*>(lParam);
        // A record that names another list than its message is not trusted.
        if (page->byList == list)
            ShowPage(list, *page, false);
        return;
    }
    switch (id) {
    // Search results are taken only for the home-game list's search sub-tab; ShowPage shows them
    // as a single page whatever sub-tab is chosen.
    case MSG_200C46: {
        const auto* found = reinterpret_cast<const STRU_EARLY_RANKING_PAGE*>(lParam);
        if (found->byList == kEarlyHomeGameList && found->bySubTab == kEarlySearchSubTab)
            ShowPage(kEarlyHomeGameList, *found, true);
        break;
    }
    case MSG_200C44:
        ShowHeading(*reinterpret_cast<const STRU_EARLY_RANKING_HEADING*>(lParam));
        break;
    case MSG_200C45:
        ShowStanding(*reinterpret_cast<const STRU_EARLY_RANKING_STANDING*>(lParam));
        break;
    case kMsgPosition: {
        const auto* position = reinterpret_cast<const STRU_RANKING_POSITION*>(lParam);
        // A place for a ranking that is not shown anymore is ignored.
        if (position->dwRankingId == ShownRankingId())
            SetText(m_pMyRank, PlaceText(position->wPosition));
        break;
    }
    case kMsgPage: {
        // The server renewed the shown ranking from a page. The page shown, or one past the known
        // end, is not asked again: were every answer announced so, asking would answer itself.
        const auto* note = reinterpret_cast<const STRU_RANKING_PAGE_NOTE*>(lParam);
        if (note->dwRankingId == ShownRankingId() && note->byPage != m_dwPage && note->byPage < m_dwPageCount)
            AskPage(note->byPage);
        break;
    }
    default:
        break;
    }
}

void CEarlyTopFrame::Refresh() {
    // Paging is cleared until page 0 arrives, so the page label is blank meanwhile.
    m_dwPage = 0;
    m_dwPageCount = 0;
    ShowPageNumber();
    for (CEGUI::Window* label : {m_pMyRank, m_pMyLV, m_pMyTitle, m_pMyCalculus, m_pMyCent, m_pMyClan, m_pMyGuildOld})
        SetText(label, L"");
    if (m_byList == kEarlyGuildList)
        SetText(m_pGuildTitle, L"");
    if (m_byList == kEarlyHomeGameList)
        SetText(m_pHomeGameTitle, L"");
    UpdateLookInfo();
    IRankingMgr* rankings = Rankings();
    if (!rankings)
        return;
    rankings->RequestEarlyPage(m_byList, m_bySubTab, 0);
    rankings->RequestEarlyStanding(m_byList, m_bySubTab);
    // Only the guild and home-game lists have a heading to ask for.
    if (m_byList == kEarlyGuildList || m_byList == kEarlyHomeGameList)
        rankings->RequestEarlyHeading(m_byList, m_bySubTab);
}

void CEarlyTopFrame::AskPage(uint32_t page) {
    if (IRankingMgr* rankings = Rankings())
        rankings->RequestEarlyPage(m_byList, m_bySubTab, static_cast<uint8_t>(page));
}

bool CEarlyTopFrame::OnPanelChanged(const CEGUI::EventArgs&) {
    // Returns false, leaving the choice as it was, when the selected pane matches no panel of the
    // table.
    if (!m_pTab || m_pTab->getTabCount() == 0)
        return false;
    CEGUI::Window* pane = m_pTab->getTabContentsAtIndex(m_pTab->getSelectedTabIndex());
    for (uint8_t list = 0; list < kEarlyListCount; ++list) {
        if (pane != GetChildWindow(Panels()[list].panel))
            continue;
        m_byList = list;
        const SPanel& panel = m_panels[list];
        // The new panel's own sub-tab choice is used, or 0 when it has no sub-tabs.
        m_bySubTab = panel.subTabs && panel.subTabs->getTabCount() > 0
                         ? static_cast<uint8_t>(panel.subTabs->getSelectedTabIndex())
                         : 0;
        Refresh();
        return true;
    }
    return false;
}

bool CEarlyTopFrame::OnSubTabChanged(const CEGUI::EventArgs& args) {
    const auto* event = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    const SPanel& panel = m_panels[m_byList];
    // Only the shown panel's sub-tabs choose; the others keep their choice for when they are shown.
    if (!event || !panel.subTabs || event->window != panel.subTabs)
        return false;
    // The selected index is used as the sub-tab number in the requests Refresh sends.
    m_bySubTab = static_cast<uint8_t>(panel.subTabs->getSelectedTabIndex());
    Refresh();
    return true;
}

void CEarlyTopFrame::ShowPage(uint8_t list, const STRU_EARLY_RANKING_PAGE& record, bool found) {
    // Search results skip the sub-tab check, since they do not belong to the shown sub-tab.
    if (list != m_byList || (!found && record.bySubTab != m_bySubTab))
        return;
    // Rows past kEarlyRowsPerPage in a record are never read.
    const size_t count = std::min<size_t>(record.byRowCount, kEarlyRowsPerPage);
    // An empty page past the first: the ranking ends before it. When the page shown is gone too
    // (the ranking shrank), the last page left is asked; each such step asks an earlier page, and
    // page 0 is always shown, so this ends. Else the rows shown stay and the paging ends there.
    if (count == 0 && !found && record.byPage > 0) {
        // Example: showing page 3, an empty page 4 with byPageCount 0 gives last 3 and a count of
        // 4, and asks nothing; an empty page 3 with byPageCount 2 gives last 1, so page 1 is
        // asked.
        uint32_t last = record.byPage - 1u;
        if (record.byPageCount > 0)
            last = std::min<uint32_t>(last, record.byPageCount - 1u);
        m_dwPageCount = last + 1;
        if (last < m_dwPage) {
            m_dwPage = last;
            AskPage(last);
        }
        ShowPageNumber();
        return;
    }
    SPanel& panel = m_panels[list];
    const STRU_EARLY_RANKING_PANEL& info = Panels()[list];
    // A search result is always shown as page 1 of 1.
    m_dwPage = found ? 0 : record.byPage;
    // The count is never less than the page just shown: page 2 with byPageCount 0 gives 3.
    m_dwPageCount = found ? 1 : std::max<uint32_t>(record.byPageCount, m_dwPage + 1);
    panel.rows.Reset();
    panel.players.clear();
    panel.names.clear();
    for (size_t i = 0; i < count; ++i) {
        const STRU_EARLY_RANKING_ROW& row = record.rows[i];
        std::vector<std::wstring> cells;
        for (const STRU_EARLY_RANKING_COLUMN& column : info.columns)
            cells.push_back(CellText(column.cell, row, static_cast<uint32_t>(m_dwPage * kEarlyRowsPerPage + i + 1)));
        // On a failed add the loop stops, so players and names stay the same length as the rows
        // shown and share their indices.
        if (!panel.rows.AddRow(cells))
            break;
        panel.players.push_back(row.dwPlayerId);
        panel.names.push_back(RankingName(row.szName, kEarlyNameUnits, row.byNameLen));
    }
    UpdateLookInfo();
    ShowPageNumber();
}

void CEarlyTopFrame::ShowHeading(const STRU_EARLY_RANKING_HEADING& heading) {
    // The headings are the window's own; only the numbers come from the message.
    const std::vector<int64_t> numbers{heading.dwSeason, heading.dwRound};
    if (heading.byList == kEarlyGuildList && m_byList == kEarlyGuildList && heading.bySubTab == m_bySubTab) {
        // The guild heading follows the sub-tab, knockout or regular; numbers fills the %d places
        // in order, season first.
        const wchar_t* text = heading.bySubTab == kEarlyGuildKnockout ? L"第%d届家族战淘汰赛最终排名"
                                                                        : L"第%d届家族战常规赛排名(截止第%d轮)";
        SetText(m_pGuildTitle, CGuiHintMsgMgr::FillTemplate(text, numbers, true, {}));
    } else if (heading.byList == kEarlyHomeGameList && m_byList == kEarlyHomeGameList) {
        SetText(m_pHomeGameTitle,
                CGuiHintMsgMgr::FillTemplate(L"第%d届家园比拼活动截止第%d轮投票结果", numbers, true, {}));
    }
}

void CEarlyTopFrame::ShowStanding(const STRU_EARLY_RANKING_STANDING& standing) {
    // A standing for another list or sub-tab than the one shown is dropped.
    if (standing.byList != m_byList || standing.bySubTab != m_bySubTab)
        return;
    SetText(m_pMyLV, NumberToWString(standing.dwLevel));
    SetText(m_pMyTitle, RankingName(standing.szTitle, kEarlyNameUnits, standing.byTitleLen));
    SetText(m_pMyCalculus, std::to_wstring(standing.nCalculus));
    SetText(m_pMyCent, std::to_wstring(standing.nCent));
    SetText(m_pMyClan, RankingName(standing.szClan, kEarlyNameUnits, standing.byClanLen));
    SetText(m_pMyGuildOld, PlaceText(standing.dwGuildOldRank));
}

void CEarlyTopFrame::ShowPageNumber() {
    // A count of 0 means no page is known yet, and the label is blank; otherwise the page shows
    // 1-based: page 0 of 5 reads "1/5".
    if (m_dwPageCount == 0)
        SetText(m_pPageNum, L"");
    else
        SetText(m_pPageNum, std::to_wstring(m_dwPage + 1) + L"/" + std::to_wstring(m_dwPageCount));
}

bool CEarlyTopFrame::OnPrevPage(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    // Only a copy is stepped: m_dwPage changes when the asked page arrives in ShowPage, and
    // nothing is asked when the step reports no move.
    uint32_t page = m_dwPage;
    if (StepRankingPageBack(page))
        AskPage(page);
    return true;
}

bool CEarlyTopFrame::OnNextPage(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    uint32_t page = m_dwPage;
    if (StepRankingPageOn(page, m_dwPageCount))
        AskPage(page);
    return true;
}

void CEarlyTopFrame::UpdateLookInfo() {
    if (!m_pLookInfo)
        return;
    CEGUI::MultiColumnList* list = m_panels[m_byList].list;
    CEGUI::ListboxItem* item = list ? list->getFirstSelectedItem() : nullptr;
    // The button is off for the guild list, with no selection, or when the selected row has no
    // player ID.
    m_pLookInfo->setEnabled(m_byList != kEarlyGuildList && item && RowPlayer(list->getItemRowIndex(item)) != 0);
}

bool CEarlyTopFrame::OnRowSelected(const CEGUI::EventArgs&) {
    UpdateLookInfo();
    return true;
}

uint32_t CEarlyTopFrame::RowPlayer(size_t row) const {
    const SPanel& panel = m_panels[m_byList];
    // A row past the stored players, or a row whose player ID is 0, gives 0, which every caller
    // takes as no player.
    return row < panel.players.size() ? panel.players[row] : 0;
}

bool CEarlyTopFrame::OnLookInfo(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    CEGUI::MultiColumnList* list = m_panels[m_byList].list;
    CEGUI::ListboxItem* item = list ? list->getFirstSelectedItem() : nullptr;
    const uint32_t player = item ? RowPlayer(list->getItemRowIndex(item)) : 0;
    if (player == 0 || !m_pWndMgr)
        return true;
    // As every window that shows a player: the sheet learns whom, the game logic is asked.
    if (auto* see = dynamic_cast<CSeeInfoFrame*>(m_pWndMgr->GetDlg(L"SeeInfoFrame", true)))
        see->m_dwViewedId = player;
    if (IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr)
        hero->SetSeeInfo(true);
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->RequestPlayerInfo(player);
    return true;
}

bool CEarlyTopFrame::OnRowMouseDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Only a right press on the shown panel's own list opens the menu; other presses return false.
    if (!mouse || mouse->button != CEGUI::RightButton)
        return false;
    CEGUI::MultiColumnList* list = m_panels[m_byList].list;
    if (!list || mouse->window != list)
        return false;
    // A press outside every row is taken as handled but changes nothing.
    const int row = RowAt(list, mouse->position);
    if (row < 0)
        return true;
    // The pressed row becomes the only selection, which also fires OnRowSelected and updates the
    // look-info button.
    list->clearAllSelections();
    list->setItemSelectState(CEGUI::MCLGridRef(static_cast<CEGUI::uint>(row), 0), true);
    OpenFriendMenu(static_cast<size_t>(row), mouse->position.d_x, mouse->position.d_y);
    return true;
}

void CEarlyTopFrame::OpenFriendMenu(size_t row, float x, float y) {
    const uint32_t player = RowPlayer(row);
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // No menu opens for a row without a player or for the hero's own row.
    if (player == 0 || !m_pWndMgr || (hero && hero->GetId() == player))
        return;
    auto* menu = dynamic_cast<CFriendMenuFrame*>(m_pWndMgr->GetDlg(L"FriendMenuFrame", true));
    if (!menu || !menu->GetRootWindow())
        return;
    menu->m_nTargetId = static_cast<int32_t>(player);
    // The player check above proves row < players.size(), and names has the same size, so this
    // index is in range.
    menu->SetTargetName(m_panels[m_byList].names[row]);
    menu->m_nKind = kMenuKindPerson;
    menu->m_bOffline = false;
    // ClampToScreen runs first; the menu's position is then set to the pressed point.
    menu->ClampToScreen();
    CEGUI::Window* root = menu->GetRootWindow();
    root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)));
    m_pWndMgr->ShowFrame(L"FriendMenuFrame", true, true);
    root->moveToFront();
}

bool CEarlyTopFrame::OnCheckChanged(const CEGUI::EventArgs& args) {
    const auto* event = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (!event || m_bSettingChecks || !m_pWholeName || !m_pPartName)
        return false;
    // One of the two ways is always chosen: choosing one drops the other, dropping one takes it.
    auto* changed = dynamic_cast<CEGUI::ToggleButton*>(event->window);
    CEGUI::ToggleButton* other = changed == m_pWholeName ? m_pPartName : m_pWholeName;
    // setSelected on the other box fires this handler again; the flag makes that nested call
    // return at once.
    m_bSettingChecks = true;
    // Example: checking the whole-name box unchecks the part-name box, and unchecking the
    // part-name box checks the whole-name box.
    other->setSelected(!changed->isSelected());
    m_bSettingChecks = false;
    return true;
}

bool CEarlyTopFrame::OnFindClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0 || !m_pSearchEdit)
        return false;
    std::wstring name = FromGuiString(m_pSearchEdit->getText());
    // Spaces and tabs are cut from both ends: "  ab " becomes "ab", and a blank text becomes
    // empty.
    const size_t first = name.find_first_not_of(L" \t");
    name = first == std::wstring::npos ? std::wstring() : name.substr(first, name.find_last_not_of(L" \t") - first + 1);
    // Nothing to look for: the whole ranking comes back.
    if (name.empty()) {
        Refresh();
        return true;
    }
    IRankingMgr* rankings = Rankings();
    if (!rankings)
        return true;
    // The name is cut to kSearchNameMax, the same limit the edit box is given in Create.
    if (name.size() > kSearchNameMax)
        name.resize(kSearchNameMax);
    // A missing whole-name box means part-name matching.
    rankings->SearchHomeGame(name, m_pWholeName && m_pWholeName->isSelected());
    return true;
}

bool CEarlyTopFrame::OnClose(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    // Paging and the search text are cleared before closing, so the next opening starts blank.
    ResetContent();
    CloseThroughModalStack();
    return true;
}

void CEarlyTopFrame::ResetContent() {
    m_dwPage = 0;
    m_dwPageCount = 0;
    if (m_pSearchEdit)
        m_pSearchEdit->setText("");
}

}  // namespace KZ
