/*
 * Shows ranking lists in a tabbed window: a static table maps each ranking id to its title, tab
 * and columns, the tab control fills a list of the tab's rankings, and picking one asks the
 * ranking manager for a page and the hero's position. Pages arrive as messages and go through
 * OnPageData, SetColumns and FillRows, which rebuild the columns and up to ten rows.
 * m_dwRankingId, m_dwPage and m_byListMode are shared by the request, paging and record handlers,
 * so each handler sets them before it asks for a page. Fight-power rows carry locate data that a
 * left click keeps for the find button and a right click hands to a menu.
 */
#include "frames/heads/TopFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <array>
#include <cstring>
#include <map>
#include <utility>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/common/BlankMenuFrame.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/pets/PetSeeFrame.h"
#include "frames/social/NpcSocialServices.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/Heads.h"
#include "quenby/MenuLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgPosition = 0x200C38;
constexpr uint32_t kMsgPage = 0x200C37;
constexpr uint32_t kMsgLookInfo = 0x200C3B;
constexpr uint32_t kMsgPetSee = 0x200C3C;
// A look-info message enables the LookInfo button only when its wParam equals exactly this value;
// any other value disables it.
constexpr uint32_t kNoText = 0x80000000u;
// Id of the fight-power ranking (table entry 7); only its rows get locate data, the find button
// and the row menu.
constexpr uint32_t kFightPower = 7;
// TabRankings scans ids 0 to 34, which covers every entry of the table.
constexpr uint32_t kRankingCount = 35;
// The first ranking id of each of the eight tabs, matching the table: tab 0 starts at 0, tab 3 at
// 10 and tab 7 at 28. OnTabChanged requests this id's page when a tab opens.
constexpr uint32_t kFirstOfTab[8] = {0, 7, 8, 10, 12, 15, 21, 28};

using C = ERankingCell;

// Name, profession and one value column; the profession cell is read from dwValueC, and the
// defaults give widths 80 and 130 with the value in nValueB.
std::vector<STRU_RANKING_COLUMN> NameProfB(const wchar_t* b, float profWidth = 80, float bWidth = 130,
                                           C bCell = C::ValueB) {
    return {{L"角色名称", 140, C::Name}, {L"职业", profWidth, C::Profession}, {b, bWidth, bCell}};
}
std::vector<STRU_RANKING_COLUMN> NameB(const wchar_t* name, const wchar_t* b) {
    return {{name, 140, C::Name}, {b, 210, C::ValueB}};
}
std::vector<STRU_RANKING_COLUMN> NameBC(const wchar_t* b, const wchar_t* c) {
    return {{L"角色名称", 140, C::Name}, {b, 100, C::ValueB}, {c, 110, C::ValueC}};
}

// Built once, on the first call, by the lambda below; entry 3 has tab -1 and no columns, so no tab
// lists it and FillRows draws no rows for it.
const std::map<uint32_t, STRU_RANKING_INFO>& Rankings() {
    static const std::map<uint32_t, STRU_RANKING_INFO> table = [] {
        std::map<uint32_t, STRU_RANKING_INFO> t;
        t[0] = {L"财富总值排行", 0, NameProfB(L"金额")};
        t[1] = {L"每周财富排行", 0, NameProfB(L"金额")};
        // Minutes cells print nValueB divided by 60 with integer division, so 150 shows as 2
        // minutes.
        t[2] = {L"30级冲级排行", 0, NameProfB(L"时间", 80, 130, C::Minutes)};
        t[3] = {L"50级冲级排行", -1, {}};
        t[4] = {L"奥特曼排行", 0, NameProfB(L"杀怪数")};
        t[5] = {L"勤劳排行", 0, NameProfB(L"任务数")};
        t[6] = {L"如梭客排行", 0, NameProfB(L"在线时长", 60, 150, C::Minutes)};
        t[7] = {L"战斗力", 1, {{L"类型", 110, C::Empty}, {L"主人名称", 140, C::Name}, {L"战斗力", 100, C::ValueB}}};
        t[8] = {L"家园舒适度", 2, NameB(L"家园主人", L"舒适度")};
        t[9] = {L"采集人气度", 2, NameB(L"家园主人", L"采集数")};
        t[10] = {L"财富榜", 3, NameB(L"家族名称", L"家族财富")};
        t[11] = {L"实力榜", 3, NameB(L"家族名称", L"家族实力")};
        t[12] = {L"好友", 4, NameBC(L"好友数", L"好友度")};
        t[13] = {L"情缘宝贝", 4, NameBC(L"关注度", L"人气值")};
        t[14] = {L"慷慨", 4, NameBC(L"慷慨度", L"贡献气值")};
        const wchar_t* const schools[] = {L"猛将", L"策士", L"医师", L"术士", L"羽林", L"侠客"};
        for (uint32_t i = 0; i < 6; ++i)
            t[15 + i] = {schools[i], 5, NameB(L"角色名称", L"技能修炼经验")};
        const wchar_t* const crafts[] = {L"炼药", L"制皮", L"裁缝", L"盔甲", L"法器", L"武器", L"工艺"};
        for (uint32_t i = 0; i < 7; ++i)
            t[21 + i] = {crafts[i], 6, NameBC(L"技能熟练度", L"制作数量")};
        const wchar_t* const groups[] = {L"新锐组", L"精锐组", L"勇武组", L"威武组", L"神威组", L"天科组"};
        for (uint32_t i = 0; i < 6; ++i)
            t[28 + i] = {groups[i], 7, NameProfB(L"获得竞技点", 90, 120)};
        t[34] = {L"竞技场排行",
                 0,
                 {{L"角色名称", 100, C::Name},
                  {L"竞技积分", 90, C::ValueA},
                  {L"胜利场次", 80, C::ValueB},
                  {L"失败场次", 80, C::ValueC}}};
        return t;
    }();
    return table;
}

// The rankings a tab lists, in order (34 closes the first tab).
std::vector<uint32_t> TabRankings(uint32_t tab) {
    std::vector<uint32_t> ids;
    for (uint32_t id = 0; id < kRankingCount; ++id) {
        const STRU_RANKING_INFO* info = FindRankingInfo(id);
        if (info && info->tab == static_cast<int32_t>(tab))
            ids.push_back(id);
    }
    return ids;
}

}  // namespace

// Returns null for any id missing from the table, such as 35; otherwise the pointer refers into
// the static map and stays valid.
const STRU_RANKING_INFO* FindRankingInfo(uint32_t rankingId) {
    auto it = Rankings().find(rankingId);
    return it == Rankings().end() ? nullptr : &it->second;
}

// Indices 7 and above fall back to the first name, so 9 shows the same text as 0, and 3 gives the
// third profession after it.
const wchar_t* RankingProfession(uint32_t index) {
    static const wchar_t* const kNames[] = {L"无", L"猛将", L"策士", L"医师", L"术士", L"羽林", L"侠客"};
    return index < 7 ? kNames[index] : kNames[0];
}

// Inside CTopFrame members, Rankings() names this member, which fetches the ranking manager from
// the heads logic; the static table is reached only through FindRankingInfo.
IRankingMgr* CTopFrame::Rankings() const { return GetHeadsLogic()->GetRankingMgr(); }

void CTopFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Messages that arrive while the window is uncreated or hidden are dropped, not queued.
    if (!m_bCreated || !m_pWndMgr || !m_pWndMgr->IsFrameVisible(L"TopFrame", false))
        return;
    switch (id) {
    case kMsgPage:
        if (const auto* note = reinterpret_cast<const STRU_RANKING_PAGE_NOTE*>(lParam))
            OnPageData(note->dwRankingId, note->byPage, static_cast<uint8_t>(static_cast<int8_t>(note->nListMode)));
        break;
    case kMsgPosition:
        if (const auto* position = reinterpret_cast<const STRU_RANKING_POSITION*>(lParam))
            if (m_pMyPosition)
                m_pMyPosition->setText(NumberToUIString(position->wPosition));
        break;
    case kMsgLookInfo:
        if (m_pLookInfo)
            m_pLookInfo->setEnabled(static_cast<uint32_t>(wParam) == kNoText);
        break;
    case kMsgPetSee: {
        // The ranking's pet comes as another player's record: shown only when it is within bounds.
        const auto* record = reinterpret_cast<const STRU_RANKING_PET_INFO*>(lParam);
        auto* see = dynamic_cast<CPetSeeFrame*>(m_pWndMgr->GetDlg(L"PetSeeFrame", true));
        if (record && see && see->SetPetData(record->pet))
            m_pWndMgr->ShowFrame(L"PetSeeFrame", true, true);
        break;
    }
    default:
        break;
    }
}

// Returns false only when the base dialog fails to build the layout; missing child windows are
// left null and every later use checks for that.
bool CTopFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    auto child = [this](const char* name) { return GetChildWindow(CEGUI::String("TopFrame/") + name); };
    m_pTab = dynamic_cast<CEGUI::TabControl*>(child("Tab"));
    m_pListTab = dynamic_cast<CEGUI::Listbox*>(child("ListTab"));
    m_pFindInfo = child("FindInfo");
    m_pList = dynamic_cast<CEGUI::MultiColumnList*>(child("HomeList"));
    m_rows.Attach(m_pList);
    if (m_pList) {
        m_pList->setUserSortControlEnabled(false);
        m_pList->getListHeader()->setEnabled(false);
        // Column 0, the rank column, is the only one SetColumns keeps; the other three are
        // replaced when a ranking is shown.
        const STRU_RANKING_COLUMN start[] = {{L"名次", 60, C::Empty},
                                             {L"角色名称", 150, C::Name},
                                             {L"职业", 60, C::Profession},
                                             {L"金额", 100, C::ValueB}};
        for (CEGUI::uint i = 0; i < 4; ++i)
            m_pList->addColumn(ToGuiString(start[i].title), i, CEGUI::UDim(0, start[i].width));
    }
    m_pLookInfo = child("LookInfo");
    m_pMyPosition = child("MyPosition");
    m_pText0 = child("Text0");
    m_pRecord = child("Record");
    if (m_pRecord)
        m_pRecord->setEnabled(false);
    using Handler = bool (CTopFrame::*)(const CEGUI::EventArgs&);
    // Windows missing from the layout are skipped, so no handler is bound for them.
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event, Handler handler) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    const CEGUI::String& up = CEGUI::Window::EventMouseButtonUp;
    bind(child("Refresh"), up, &CTopFrame::OnRefreshButton);
    bind(child("PrePage"), up, &CTopFrame::OnPrevPage);
    bind(child("NextPage"), up, &CTopFrame::OnNextPage);
    bind(child("Close"), up, &CTopFrame::OnClose);
    bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CTopFrame::OnTabChanged);
    bind(m_pListTab, CEGUI::Listbox::EventSelectionChanged, &CTopFrame::OnRankingSelected);
    bind(m_pRecord, CEGUI::Window::EventMouseClick, &CTopFrame::OnRecordClicked);
    bind(m_pLookInfo, CEGUI::Window::EventMouseClick, &CTopFrame::OnLookInfoClicked);
    bind(m_pFindInfo, CEGUI::Window::EventMouseClick, &CTopFrame::OnFindClicked);
    // Both handlers get every click on the list: OnRowClicked acts only when MouseButton gives 0,
    // and OnRowMenu only when it gives 1.
    bind(m_pList, CEGUI::Window::EventMouseClick, &CTopFrame::OnRowClicked);
    bind(m_pList, CEGUI::Window::EventMouseClick, &CTopFrame::OnRowMenu);
    CenterOnScreen();
    return true;
}

void CTopFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    // Nothing is subscribed when the publisher is null.
    for (uint32_t id : {kMsgPosition, kMsgPage, kMsgLookInfo, kMsgPetSee})
        publisher->Subscribe(id, this);
}

void CTopFrame::Refresh() {
    if (m_pList)
        m_pList->resetList();
    // ResetContent leaves the shown tab at 0 with tab 0 selected, so OnTabChanged would skip the
    // rebuild; storing 1 here makes tab 0 count as new and reload its rankings.
    m_dwShownTab = 1;
    OnTabChanged(CEGUI::EventArgs());
}

bool CTopFrame::OnTabChanged(const CEGUI::EventArgs&) {
    // The selected index is narrowed to a byte; indices of 8 or more still update m_dwShownTab but
    // add no rankings.
    const uint32_t selected = m_pTab ? static_cast<uint8_t>(m_pTab->getSelectedTabIndex()) : 0;
    // When the tab has not changed, the list is left as it is and only its first entry is selected
    // again.
    if (selected != m_dwShownTab) {
        if (m_pListTab)
            m_pListTab->resetList();
        m_dwShownTab = selected;
        IRankingMgr* rankings = Rankings();
        if (!rankings)
            return false;
        if (selected < 8) {
            for (uint32_t id : TabRankings(selected)) {
                // TabRankings returns only ids found in the table, so the lookup here is never
                // null; the item's id is the ranking id, which OnRankingSelected and
                // OnLookInfoClicked read back.
                auto* item = new CEGUI::ListboxTextItem(ToGuiString(FindRankingInfo(id)->text), id);
                if (m_pListTab)
                    m_pListTab->addItem(item);
                else
                    delete item;
            }
            // The page of the tab's first ranking is asked for in mode 1 and its columns are drawn
            // at once from whatever the manager already holds.
            const uint32_t first = kFirstOfTab[selected];
            rankings->RequestPage(first, static_cast<uint8_t>(m_dwPage), 1);
            SetColumns(first);
            m_dwPage = 0;
        }
    }
    // Selecting the first entry fires the list's selection event, so OnRankingSelected asks for
    // that ranking's page and position.
    if (m_pListTab && m_pListTab->getItemCount() > 0)
        m_pListTab->setItemSelectState(static_cast<size_t>(0), true);
    return true;
}

bool CTopFrame::OnRankingSelected(const CEGUI::EventArgs&) {
    m_dwPage = 0;
    // The ranking is asked in the tab lists' mode: paging before its page arrives must not go on in
    // the record list's mode of an earlier choice.
    m_byListMode = 1;
    IRankingMgr* rankings = Rankings();
    if (!rankings)
        return false;
    if (CEGUI::ListboxItem* item = m_pListTab ? m_pListTab->getFirstSelectedItem() : nullptr) {
        const uint32_t id = item->getID();
        rankings->RequestPage(id, 0, 1);
        rankings->RequestPosition(id, 1);
        SetColumns(id);
        m_dwRankingId = id;
    }
    // The description is looked up with the ranking id narrowed to a byte. Without a selected
    // entry it is the earlier ranking's description, and an empty or null description leaves the
    // old text in place.
    const wchar_t* desc = GetHeadsLogic()->GetRankingDesc(static_cast<uint8_t>(m_dwRankingId));
    if (m_pText0 && desc && *desc)
        m_pText0->setText(ToGuiString(desc));
    return true;
}

void CTopFrame::OnPageData(uint32_t rankingId, uint8_t page, uint8_t listMode) {
    IRankingMgr* rankings = Rankings();
    if (!rankings)
        return;
    m_dwRankingId = rankingId;
    m_dwPage = page;
    m_byListMode = listMode;
    // A page with entries redraws the list. An empty page steps m_dwPage back by one, so an empty
    // page 3 leaves the counter at 2.
    const std::vector<STRU_RANKING_ENTRY>* entries = rankings->GetPage(rankingId, page, listMode);
    if (entries && !entries->empty())
        SetColumns(rankingId);
    else
        m_dwPage = m_dwPage - 1;
}

void CTopFrame::SetColumns(uint32_t rankingId) {
    if (!m_pList)
        return;
    // Removes columns from the right until only the rank column is left, then clears the rows
    // through m_rows.
    while (m_pList->getColumnCount() > 1)
        m_pList->removeColumn(static_cast<CEGUI::uint>(m_pList->getColumnCount() - 1));
    m_rows.Reset();
    if (m_pRecord)
        m_pRecord->setEnabled(rankingId == 1 || rankingId == 4 || rankingId == 5 || rankingId == 6);
    const STRU_RANKING_INFO* info = FindRankingInfo(rankingId);
    if (info) {
        // Column ids start at 1 because id 0 is the rank column that was kept.
        CEGUI::uint columnId = 1;
        for (const STRU_RANKING_COLUMN& column : info->columns)
            m_pList->addColumn(ToGuiString(column.title), columnId++, CEGUI::UDim(0, column.width));
    }
    m_pList->setProperty("SortSettingEnabled", "False");
    FillRows(rankingId);
}

void CTopFrame::FillRows(uint32_t rankingId) {
    IRankingMgr* rankings = Rankings();
    if (!rankings || !m_pList)
        return;
    if (m_pLookInfo)
        m_pLookInfo->setEnabled(rankings->HasLookInfo(rankingId));
    // This uses m_dwRankingId, not the argument, so it follows the last ranking requested or
    // received.
    if (m_pFindInfo)
        m_pFindInfo->setEnabled(m_dwRankingId == kFightPower);
    const std::vector<STRU_RANKING_ENTRY>* entries = rankings->GetPage(rankingId, m_dwPage, m_byListMode);
    const STRU_RANKING_INFO* info = FindRankingInfo(rankingId);
    if (!entries || !info || info->columns.empty())
        return;
    // Fight-power rows are drawn only when the heads logic reports its scene; otherwise the list
    // stays empty.
    if (rankingId == kFightPower && !GetHeadsLogic()->HasFightPowerScene())
        return;
    // A page holds ten entries; more would run past the cell pool.
    const size_t count = std::min<size_t>(entries->size(), 10);
    for (size_t i = 0; i < count; ++i) {
        const STRU_RANKING_ENTRY& entry = (*entries)[i];
        // The first cell is the absolute rank: on page 2 the first entry shows 21.
        std::vector<std::wstring> cells{NumberToWString(static_cast<uint32_t>(m_dwPage * 10 + i + 1))};
        for (const STRU_RANKING_COLUMN& column : info->columns) {
            std::wstring text;
            switch (column.cell) {
            case C::Name:
                text = RankingName(entry.szName, 14, 14);
                break;
            case C::Profession:
                text = RankingProfession(entry.dwValueC);
                break;
            case C::ValueA:
                text = NumberToWString(entry.dwValueA);
                break;
            case C::ValueB:
                text = std::to_wstring(entry.nValueB);
                break;
            case C::ValueC:
                text = NumberToWString(entry.dwValueC);
                break;
            case C::Minutes:
                text = std::to_wstring(entry.nValueB / 60) + L"分钟";
                break;
            // Empty cells still push an empty string so the cells stay aligned with the columns.
            case C::Empty:
                break;
            }
            cells.push_back(std::move(text));
        }
        // Only fight-power rows get their entry's anLocate as row data. Filling stops at the first
        // row m_rows refuses.
        if (!m_rows.AddRow(cells, rankingId == kFightPower ? const_cast<int32_t*>(entry.anLocate) : nullptr))
            break;
    }
}

// Does nothing beyond reporting whether the click came from button 0.
bool CTopFrame::OnRefreshButton(const CEGUI::EventArgs& args) { return MouseButton(args) == 0; }

bool CTopFrame::OnPrevPage(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    // When StepRankingPageBack reports no step, nothing is requested.
    if (!StepRankingPageBack(m_dwPage))
        return true;
    IRankingMgr* rankings = Rankings();
    if (!rankings)
        return true;
    // A page the manager already holds is requested again in the current mode; a page it lacks
    // resets the window through Refresh.
    if (rankings->GetPage(m_dwRankingId, m_dwPage, m_byListMode))
        rankings->RequestPage(m_dwRankingId, static_cast<uint8_t>(m_dwPage), m_byListMode);
    else
        Refresh();
    return true;
}

bool CTopFrame::OnNextPage(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    const STRU_RANKING_DEF* def = GetHeadsLogic()->GetRankingDef(m_dwRankingId);
    IRankingMgr* rankings = Rankings();
    if (!def || !rankings)
        return false;
    // StepRankingPageOn bounds the step by the ranking's page count; when it refuses, nothing is
    // requested.
    if (!StepRankingPageOn(m_dwPage, def->dwPageCount))
        return true;
    rankings->RequestPage(m_dwRankingId, static_cast<uint8_t>(m_dwPage), m_byListMode);
    return true;
}

// Switches to list mode 0 at page 0 and asks for that page and the position in that mode; the
// columns are redrawn at once from whatever is cached.
bool CTopFrame::OnRecordClicked(const CEGUI::EventArgs&) {
    IRankingMgr* rankings = Rankings();
    if (!rankings)
        return false;
    m_dwPage = 0;
    m_byListMode = 0;
    rankings->RequestPage(m_dwRankingId, 0, 0);
    rankings->RequestPosition(m_dwRankingId, 0);
    SetColumns(m_dwRankingId);
    return true;
}

bool CTopFrame::OnLookInfoClicked(const CEGUI::EventArgs&) {
    IRankingMgr* rankings = Rankings();
    if (!rankings)
        return false;
    if (CEGUI::ListboxItem* item = m_pListTab ? m_pListTab->getFirstSelectedItem() : nullptr) {
        const uint32_t id = item->getID();
        rankings->RequestLookInfo(id);
        // The detail request takes the ranking id narrowed to a byte.
        rankings->RequestLookDetail(static_cast<uint8_t>(id));
        if (m_pLookInfo)
            m_pLookInfo->setEnabled(rankings->HasLookInfo(id));
    }
    return true;
}

bool CTopFrame::OnRowClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    CEGUI::ListboxItem* item = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    const auto* locate = item ? static_cast<const int32_t*>(item->getUserData()) : nullptr;
    // Only fight-power rows keep their locate data; OnFindClicked does nothing until a row has
    // been chosen here.
    if (locate && m_dwRankingId == kFightPower) {
        std::memcpy(m_anChosenLocate, locate, sizeof m_anChosenLocate);
        m_bLocateChosen = true;
    }
    return true;
}

bool CTopFrame::OnRowMenu(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 1)
        return false;
    if (m_dwRankingId != kFightPower)
        return true;
    CEGUI::ListboxItem* item = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    const auto* locate = item ? static_cast<const int32_t*>(item->getUserData()) : nullptr;
    if (!locate)
        return true;
    // The menu gets the first 16 bytes of the row's locate data, and the mouse position decides
    // where it opens.
    std::array<uint8_t, 16> record{};
    std::memcpy(record.data(), locate, record.size());
    const auto& mouse = static_cast<const CEGUI::MouseEventArgs&>(args);
    CBlankMenuFrame::OpenForRanking(record, static_cast<int32_t>(mouse.position.d_x),
                                    static_cast<int32_t>(mouse.position.d_y));
    return true;
}

bool CTopFrame::OnFindClicked(const CEGUI::EventArgs&) {
    if (!m_bLocateChosen)
        return true;
    // The 16 bytes kept by the last left click on a fight-power row are passed on.
    uint8_t record[16];
    std::memcpy(record, m_anChosenLocate, sizeof record);
    GetMenuLogic()->RequestFindInfo(record);
    return true;
}

bool CTopFrame::OnClose(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    // The list state is cleared before the window leaves the modal stack, so the next Refresh
    // starts again from tab 0.
    ResetContent();
    CloseThroughModalStack();
    return true;
}

void CTopFrame::ResetContent() {
    m_dwShownTab = 0;
    m_dwPage = 0;
    // Mode 1 is the mode the tab lists ask in; mode 0 is set only by the Record button.
    m_byListMode = 1;
    if (m_pTab)
        m_pTab->setSelectedTabAtIndex(0);
    if (m_pListTab)
        m_pListTab->resetList();
}

}  // namespace KZ
