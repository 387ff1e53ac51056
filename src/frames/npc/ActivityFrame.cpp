/*
 * Shows the day's activities in two multi-column lists, the upper one for kind 0 or 1 depending on
 * the tab and the lower one for kind 2, with a rich-text description of the selected activity
 * whose links walk the hero or open item tooltips. Entry ids and times come from the game core's
 * activity manager. Names, level ranges, requirements and run dates come from the table loaded
 * from Activity.xml, keyed by each entry's description id. m_dwSelected is shared: the fills pick
 * a default, a selection in either list writes it, and ShowDescription and the cell highlighting
 * read it. A success result of the activities message rebuilds both lists, and the hour and level
 * checkboxes switch the upper list to a filtered fill.
 */
#include "frames/npc/ActivityFrame.h"

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiUtil.h"
#include "data/ItemData.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/npc/NpcFrameHelpers.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/FormatItem.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Subscribed message id; its wParam is kSuccess or a hint text id.
constexpr uint32_t kMsgActivities = 0x2004D7;
constexpr uint32_t kSuccess = 0x80000000u;
// Row colours as ARGB: current, upcoming, default, and past in the filtered view.
constexpr uint32_t kGreen = 0xFF00FF50;
constexpr uint32_t kRed = 0xFFFF0103;
constexpr uint32_t kPale = 0xFFC8E3E9;
constexpr uint32_t kBlack = 0xFF000000;
// Cells per row in the upper list; pools grow by this many cells per activity.
constexpr size_t kCellsPerRow = 4;
constexpr uint8_t kDurabilityAttrib = 36;

// Copies the fixed name buffer up to its first zero unit, or all of it when there is none.
std::wstring EntryName(const STRU_ACTIVITY_ENTRY& entry) {
    std::wstring name;
    for (char16_t c : entry.szName) {
        if (c == 0)
            break;
        name.push_back(static_cast<wchar_t>(c));
    }
    return name;
}
}  // namespace

// Zero dates are unused. Values 1 to 7 name a weekday counted from Sunday as 1. Larger values hold
// the week of the month in the tens and the weekday in the units, so 23 matches a Tuesday on days
// 8 to 14. A record with no nonzero date runs every day.
bool ActivityRunsOn(const STRU_ACTIVITY_INFO& info, const std::tm& begin) {
    bool any = false;
    const int weekday = begin.tm_wday + 1;
    // Week of the month: days 1 to 7 are week 1, days 8 to 14 week 2.
    const int week = (begin.tm_mday - 1) / 7 + 1;
    for (uint8_t day : info.dates) {
        if (day == 0)
            continue;
        any = true;
        if (day <= 7 ? day == weekday : (day / 10 == week && day % 10 == weekday))
            return true;
    }
    return !any;
}

CActivityFrame::~CActivityFrame() {
    // The lists are emptied first, only while CEGUI and the window still exist, so they hold no
    // pointers into the pools freed next.
    if (m_pUpper && CEGUI::WindowManager::getSingletonPtr() && CEGUI::WindowManager::getSingleton().isAlive(m_pUpper))
        m_pUpper->resetList();
    if (m_pLower && CEGUI::WindowManager::getSingletonPtr() && CEGUI::WindowManager::getSingleton().isAlive(m_pLower))
        m_pLower->resetList();
    ClearListItemPool(m_upperPool);
    ClearListItemPool(m_lowerPool);
}

void CActivityFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(kMsgActivities, this);
}

bool CActivityFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pTab = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("ActivityFrame/TabCtrl"));
    m_pUpper = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("ActivityFrame/ActivityList1"));
    m_pLower = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("ActivityFrame/ActivityList2"));
    m_pHourCheck = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("ActivityFrame/THVideoChk1"));
    m_pLevelCheck = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("ActivityFrame/THVideoChk2"));
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("ActivityFrame/ActivityDesc"));
    // Upper columns are time, name, level range and other requirements; the lower list has only
    // time and name, so its rows take two cells.
    if (m_pUpper) {
        m_pUpper->addColumn(ToGuiString(L"活动时间"), 0, CEGUI::UDim(0, 85));
        m_pUpper->addColumn(ToGuiString(L"活动名称"), 1, CEGUI::UDim(0, 80));
        m_pUpper->addColumn(ToGuiString(L"等级"), 2, CEGUI::UDim(0, 60));
        m_pUpper->addColumn(ToGuiString(L"其他要求"), 3, CEGUI::UDim(0, 70));
    }
    if (m_pLower) {
        m_pLower->addColumn(ToGuiString(L"活动时间"), 0, CEGUI::UDim(0, 50));
        m_pLower->addColumn(ToGuiString(L"活动名称"), 1, CEGUI::UDim(0, 100));
    }
    Bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CActivityFrame::OnTab);
    Bind(m_pUpper, CEGUI::MultiColumnList::EventSelectionChanged, &CActivityFrame::OnUpperSelect);
    Bind(m_pLower, CEGUI::MultiColumnList::EventSelectionChanged, &CActivityFrame::OnLowerSelect);
    Bind(m_pDesc, CEGUI::CRichEdit::EventRichLink, &CActivityFrame::OnLink);
    Bind(GetChildWindow("ActivityFrame/CloseButton2"), CEGUI::Window::EventMouseClick, &CActivityFrame::OnCloseClick);
    Bind(m_pHourCheck, CEGUI::Window::EventMouseClick, &CActivityFrame::OnCheck);
    Bind(m_pLevelCheck, CEGUI::Window::EventMouseClick, &CActivityFrame::OnCheck);
    CenterOnScreen();
    // A missing or unreadable file leaves the table empty.
    LoadActivities(L"data/cfg/Activity.xml", EActivityReader::Calendar, m_table);
    return true;
}

void CActivityFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue) {
    // A message may arrive before the window was ever shown, so it creates itself first and drops
    // the message if that fails. Results that arrive while it is hidden are dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (id != kMsgActivities || !IsShown())
        return;
    if (static_cast<uint32_t>(wParam) == kSuccess)
        Refresh();
    else if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
}

int64_t CActivityFrame::Now() const {
    // Server-adjusted clock used to colour rows by the current hour.
    return ActivityNow() + (m_pGameCore ? m_pGameCore->GetServerTimeOffset() : 0);
}

void CActivityFrame::Refresh() {
    if (!m_bCreated)
        return;
    // Tab 0 fills kind 0 and any other tab kind 1; the lower list always shows kind 2.
    FillList(m_pTab && m_pTab->getSelectedTabIndex() != 0 ? 1 : 0);
    FillList(2);
    ShowDescription();
    if (m_pUpper) {
        // Sets the sort column to level and then to time, leaving column 0 as the sort column.
        m_pUpper->setSortColumn(2);
        m_pUpper->setSortColumn(0);
    }
}

void CActivityFrame::AddRow(CEGUI::MultiColumnList* list, std::vector<CSelectListBoxItem_ManualDelete*>& pool,
                            size_t& used, uint32_t& row, const std::vector<std::wstring>& cells, uint32_t colour,
                            uint32_t id) {
    if (!list)
        return;
    // Writes at most as many cells as the list has columns, taking them in order from the pool and
    // stopping when the pool runs out. The first cell adds the row, whose index is kept for the
    // rest; each cell carries the activity id and starts selected when that id equals
    // m_dwSelected.
    const size_t columns = std::min<size_t>(cells.size(), list->getColumnCount());
    for (size_t c = 0; c < columns && used < pool.size(); ++c) {
        CSelectListBoxItem_ManualDelete* cell = pool[used++];
        SetListItem(cells[c], cell, colour, id);
        cell->setSelected(id == m_dwSelected);
        if (c == 0)
            row = list->addRow(cell, 0);
        else
            list->setItem(cell, static_cast<CEGUI::uint>(c), row);
    }
}

void CActivityFrame::FillList(uint8_t kind) {
    const bool lower = kind == 2;
    CEGUI::MultiColumnList* list = lower ? m_pLower : m_pUpper;
    auto& pool = lower ? m_lowerPool : m_upperPool;
    // Kind 0 with the hour box checked uses the filtered fill instead.
    if (kind == 0 && m_pHourCheck && m_pHourCheck->isSelected()) {
        FilteredFill();
        return;
    }
    // Every other upper fill unchecks the hour box, so switching to tab 1 drops the hour filter;
    // the level box is left as it is.
    if (!lower && m_pHourCheck)
        m_pHourCheck->setSelected(false);
    if (!list)
        return;
    list->resetList();
    IActivityMgr* activities = m_pGameCore ? m_pGameCore->GetActivityMgr() : nullptr;
    const std::vector<uint32_t>* ids = activities ? activities->GetDayActivities(kind) : nullptr;
    if (!ids)
        return;
    // Four cells per id are enough for every row of either list.
    GrowListItemPool(ids->size() * kCellsPerRow, pool);
    const std::tm now = ActivityLocalTime(Now());
    size_t used = 0;
    uint32_t row = 0;
    for (uint32_t id : *ids) {
        // Zero means nothing is selected, so the first listed id becomes the selection, even if
        // its row is skipped below.
        if (m_dwSelected == 0)
            m_dwSelected = id;
        const STRU_ACTIVITY_ENTRY* entry = activities->GetActivity(id);
        if (!entry)
            continue;
        const std::tm begin = ActivityLocalTime(entry->dwStartTime);
        const std::tm end = ActivityLocalTime(entry->dwEndTime);
        std::wstring time;
        // Lower rows show the start as month-day. Upper rows show 全天 (all day) when the hours span
        // 23 or more, e.g. 00:00 to 23:59, and otherwise the start and end times.
        if (lower)
            time = NpcFormat(L"%02d-%02d", begin.tm_mon + 1, begin.tm_mday);
        else if (end.tm_hour - begin.tm_hour >= 23)
            time = L"全天";
        else
            time = NpcFormat(L"%02d:%02d-%02d:%02d", begin.tm_hour, begin.tm_min, end.tm_hour, end.tm_min);
        // Colour goes by hour only: at hour 14, a 15–17 activity is red as still to come, 10–12
        // stays pale as over, and 13–14 is green. Kind 1 rows are always pale.
        const int h = now.tm_hour, b = begin.tm_hour, e = end.tm_hour;
        uint32_t colour = kPale;
        if (kind != 1) {
            if (b <= h && h <= e)
                colour = kGreen;
            else if (h < b && h < e)
                colour = kRed;
        }
        // With a table record, the row is dropped on days its dates exclude, and its begin text,
        // when set, replaces the time. Without one, only the time and the entry's own name are
        // shown, with no date check.
        const auto info = m_table.find(static_cast<int32_t>(entry->dwDescId));
        if (info != m_table.end()) {
            if (!ActivityRunsOn(info->second, begin))
                continue;
            AddRow(list, pool, used, row,
                   {info->second.beginText.empty() ? time : info->second.beginText, info->second.name,
                    NpcFormat(L"%d-%d", info->second.minLevel, info->second.maxLevel), info->second.requirement},
                   colour, id);
        } else {
            AddRow(list, pool, used, row, {time, EntryName(*entry)}, colour, id);
        }
    }
}

void CActivityFrame::FilteredFill() {
    const bool byHour = m_pHourCheck && m_pHourCheck->isSelected();
    const bool byLevel = m_pLevelCheck && m_pLevelCheck->isSelected();
    // With neither box checked this is an ordinary Refresh.
    if (!byHour && !byLevel) {
        Refresh();
        return;
    }
    if (!m_pUpper)
        return;
    m_pUpper->resetList();
    IActivityMgr* activities = m_pGameCore ? m_pGameCore->GetActivityMgr() : nullptr;
    const std::vector<uint32_t>* ids = activities ? activities->GetDayActivities(0) : nullptr;
    if (!ids)
        return;
    GrowListItemPool(ids->size() * kCellsPerRow, m_upperPool);
    // m_pGameCore is non-null here because the activity manager came from it; a missing hero
    // counts as level 0.
    IHero* hero = m_pGameCore->GetHero();
    const int32_t level = hero ? hero->GetLevel() : 0;
    const std::tm now = ActivityLocalTime(Now());
    size_t used = 0;
    uint32_t row = 0;
    for (uint32_t id : *ids) {
        const STRU_ACTIVITY_ENTRY* entry = activities->GetActivity(id);
        if (!entry)
            continue;
        // Entries without a table record are never listed in this view.
        const auto info = m_table.find(static_cast<int32_t>(entry->dwDescId));
        if (info == m_table.end())
            continue;
        // The minimum level applies only with the level box checked, but entries whose maximum is
        // below the hero's level are dropped either way.
        if (byLevel && info->second.minLevel > level)
            continue;
        if (info->second.maxLevel < level)
            continue;
        // The default selection is taken before the hour and date checks, so it can name an entry
        // whose row is then skipped.
        if (m_dwSelected == 0)
            m_dwSelected = id;
        const std::tm begin = ActivityLocalTime(entry->dwStartTime);
        const std::tm end = ActivityLocalTime(entry->dwEndTime);
        std::wstring time = NpcFormat(L"%02d:%02d-%02d:%02d", begin.tm_hour, begin.tm_min, end.tm_hour, end.tm_min);
        if (!info->second.beginText.empty())
            time = info->second.beginText;
        const int h = now.tm_hour, b = begin.tm_hour, e = end.tm_hour;
        // With the hour filter on, only entries whose hour range holds the current hour remain, so
        // all such rows are green.
        if (byHour && (h < b || h > e))
            continue;
        // Without the hour filter: green during the range, black after the end hour, red before
        // the start.
        uint32_t colour = kRed;
        if (b <= h && h <= e)
            colour = kGreen;
        else if (h > e)
            colour = kBlack;
        if (!ActivityRunsOn(info->second, begin))
            continue;
        AddRow(m_pUpper, m_upperPool, used, row,
               {time, info->second.name, NpcFormat(L"%d-%d", info->second.minLevel, info->second.maxLevel),
                info->second.requirement},
               colour, id);
    }
}

void CActivityFrame::ShowDescription() {
    if (!m_pDesc)
        return;
    IActivityMgr* activities = m_pGameCore ? m_pGameCore->GetActivityMgr() : nullptr;
    const STRU_ACTIVITY_ENTRY* entry = activities ? activities->GetActivity(m_dwSelected) : nullptr;
    // An unknown selection clears the pane; a selection with no table record leaves the previous
    // text in place.
    if (!entry) {
        m_pDesc->ResetContent();
        return;
    }
    const auto info = m_table.find(static_cast<int32_t>(entry->dwDescId));
    if (info == m_table.end())
        return;
    std::wstring markup;
    // m_desc keeps the parsed items because OnLink looks up clicked links by index in it. If
    // building the text fails, m_desc stays empty and the pane is cleared.
    m_desc.Clear();
    if (activities->BuildDescText(info->second.description.c_str(), -1, &markup))
        ParseRichMarkup(markup, m_desc);
    m_pDesc->ResetContent();
    StreamFormatText(m_pDesc, m_desc);
    m_pDesc->invalidate();
}

bool CActivityFrame::OnTab(const CEGUI::EventArgs&) {
    // Only the upper list is refilled; the lower list and the description stay as they are.
    FillList(m_pTab && m_pTab->getSelectedTabIndex() != 0 ? 1 : 0);
    return true;
}

bool CActivityFrame::OnUpperSelect(const CEGUI::EventArgs&) {
    // Clears the other list's selection so only one row shows as selected; with nothing selected,
    // the previous m_dwSelected is described again.
    if (CEGUI::ListboxItem* item = m_pUpper ? m_pUpper->getFirstSelectedItem() : nullptr) {
        m_dwSelected = item->getID();
        if (m_pLower)
            m_pLower->clearAllSelections();
    }
    ShowDescription();
    return true;
}

bool CActivityFrame::OnLowerSelect(const CEGUI::EventArgs&) {
    if (CEGUI::ListboxItem* item = m_pLower ? m_pLower->getFirstSelectedItem() : nullptr) {
        m_dwSelected = item->getID();
        if (m_pUpper)
            m_pUpper->clearAllSelections();
    }
    ShowDescription();
    return true;
}

bool CActivityFrame::OnCheck(const CEGUI::EventArgs&) {
    // Both boxes share this handler; FilteredFill falls back to Refresh when both are off.
    FilteredFill();
    return true;
}

bool CActivityFrame::OnLink(const CEGUI::EventArgs& args) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    // The link's user value is an index into m_desc; links out of range are reported as not
    // handled.
    if (!link || link->item.user >= static_cast<uintptr_t>(m_desc.GetItemCount()))
        return false;
    const STRU_FORMAT_TEXT* item = m_desc.GetItem(static_cast<int>(link->item.user));
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    switch (item->type) {
    case FORMAT_NPC_LINK: {
        const auto* npc = static_cast<const STRU_FORMAT_NPC_LINK*>(item);
        // Without a hero the link is consumed and nothing moves.
        if (!hero)
            return true;
        // Where the NPC stands, when the map knows it, before the walk there.
        const std::wstring place = NpcPlaceText(npc->mapId, npc->npcId);
        if (!place.empty() && m_pDesc)
            m_pDesc->setTooltipText(ToGuiString(place));
        hero->MoveToNpc(static_cast<int32_t>(npc->npcId), static_cast<int32_t>(npc->mapId));
        return true;
    }
    case FORMAT_MAP_LINK: {
        const auto* map = static_cast<const STRU_FORMAT_MAP_LINK*>(item);
        if (hero)
            hero->MoveToMapPos(map->mapId, static_cast<int16_t>(map->x), static_cast<int16_t>(map->y));
        return true;
    }
    case FORMAT_ITEM_LINK: {
        const auto* itemLink = static_cast<const STRU_FORMAT_ITEM_LINK*>(item);
        IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
        // A zero type id or a missing manager gives no data, and the click is consumed without a
        // tooltip.
        IItemData* data = itemLink->itemTypeId && items ? items->GetItemData(static_cast<int32_t>(itemLink->itemTypeId))
                                                        : nullptr;
        auto* tip = m_pWndMgr ? dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)) : nullptr;
        if (!data || !data->GetTipData() || !tip)
            return true;
        // The tooltip frame is shown first if hidden, then filled at the mouse position.
        if (!m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
            m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        // A fresh record of the template, its durability taken from the template's attributes.
        STRU_ITEM_EXT_INFO ext;
        ext.dwValue1 = 0xFFFFFFFFu;
        ext.dwValue2 = itemLink->itemTypeId;
        ext.f13 = static_cast<uint32_t>(LookupAttrib(kDurabilityAttrib, data->GetExtData()));
        const CEGUI::Vector2f at = MousePosition();
        tip->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), &ext, at.d_x, at.d_y, 0, false, true);
        return true;
    }
    // These format types are consumed with no action; any other type returns false as not handled.
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
        return true;
    default:
        return false;
    }
}

// The close button reuses the dialog's OnClose with the same event.
bool CActivityFrame::OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

}  // namespace KZ
