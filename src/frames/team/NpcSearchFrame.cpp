/*
 * Lists NPCs with their map and coordinates in a three-column list, and walks the hero to the one
 * picked. ClampToScreen resets the view to the unfiltered NPCs of the current map. Search rebuilds
 * m_results from every map from kFirstMap to kLastMap, filtered by the key text. Both paths end in
 * ShowResults, which fills the rows from pooled items. Each row's item id is its index in
 * m_results, which GoToSelected reads back, so the rows and m_results must always be rebuilt
 * together.
 */
#include "frames/team/NpcSearchFrame.h"

#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Text colour used for every cell.
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Scancodes for Enter and keypad Enter, which start a search from the key box.
constexpr uint32_t kKeyEnter = 28, kKeyPadEnter = 156;

// Returns null when there is no task host, and FillFromMap then adds nothing.
ITaskDataMgr* TaskData() {
    ITaskHost* host = GetGlobalGameCore()->GetTaskHost();
    return host ? host->GetTaskDataMgr() : nullptr;
}
}  // namespace

CNpcSearchFrame::~CNpcSearchFrame() {
    // The list lets go of the pooled items before they are deleted.
    if (m_pList && CEGUI::WindowManager::getSingletonPtr() && CEGUI::WindowManager::getSingleton().isAlive(m_pList))
        m_pList->resetList();
    ClearListItemPool(m_pool);
}

bool CNpcSearchFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pKey = GetChildWindow("NpcSearchFrame/KeyTxt");
    // This is null if the child is not a MultiColumnList, and every later use of the list checks
    // for that.
    m_pList = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("NpcSearchFrame/ScripList"));
    m_pModeLabel = GetChildWindow("NpcSearchFrame/Tit2");
    m_pCheck1 = GetChildWindow("NpcSearchFrame/Check1");
    m_pCheck2 = GetChildWindow("NpcSearchFrame/Check2");
    if (m_pList) {
        // User sorting is off, so rows stay in the order ShowResults inserts them.
        m_pList->setUserSortControlEnabled(false);
        // Column ids 0, 1 and 2 match the columns that ShowResults fills with setItem; the widths
        // are fixed pixel sizes.
        m_pList->addColumn(ToGuiString(L"称谓及名称"), 0, CEGUI::UDim(0, 165));
        m_pList->addColumn(ToGuiString(L"地图"), 1, CEGUI::UDim(0, 100));
        m_pList->addColumn(ToGuiString(L"坐标"), 2, CEGUI::UDim(0, 100));
        m_pList->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
    }
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event, bool (CNpcSearchFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pCheck1, CEGUI::Window::EventMouseClick, &CNpcSearchFrame::OnNpcModeClicked);
    bind(m_pCheck2, CEGUI::Window::EventMouseClick, &CNpcSearchFrame::OnItemModeClicked);
    bind(m_pList, CEGUI::Window::EventMouseDoubleClick, &CNpcSearchFrame::OnListDoubleClicked);
    bind(GetChildWindow("NpcSearchFrame/SearchBtn"), CEGUI::Window::EventMouseClick, &CNpcSearchFrame::OnSearchClicked);
    bind(GetChildWindow("NpcSearchFrame/GotoBtn"), CEGUI::Window::EventMouseClick, &CNpcSearchFrame::OnGotoClicked);
    bind(GetChildWindow("NpcSearchFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CNpcSearchFrame::OnCloseClicked);
    bind(m_pKey, CEGUI::Window::EventKeyDown, &CNpcSearchFrame::OnKeyDown);
    // Both page buttons get the no-op OnPageClicked handler and are hidden, and the page label
    // below is hidden too.
    for (const char* name : {"NpcSearchFrame/PrePageBtn", "NpcSearchFrame/NextPageBtn"}) {
        CEGUI::Window* button = GetChildWindow(name);
        bind(button, CEGUI::Window::EventMouseClick, &CNpcSearchFrame::OnPageClicked);
        if (button)
            button->hide();
    }
    if (CEGUI::Window* page = GetChildWindow("NpcSearchFrame/CurPageLab"))
        page->hide();
    // The frame starts in NPC mode, and the two mode handlers keep the radios exclusive.
    if (auto* radio = dynamic_cast<CEGUI::RadioButton*>(m_pCheck1))
        radio->setSelected(true);
    return true;
}

// Messages only trigger the lazy Create; their id and values are ignored.
void CNpcSearchFrame::OnMessage(uint32_t, MsgValue, MsgValue) {
    if (!m_bCreated)
        Create(m_strLayoutName.c_str());
}

void CNpcSearchFrame::ClampToScreen() {
    if (!m_bCreated)
        return;
    // Each clamp drops the previous results and the key text, then gives the key box focus.
    m_results.clear();
    if (m_pKey) {
        m_pKey->setText("");
        m_pKey->activate();
    }
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* current = maps ? maps->GetCurMap() : nullptr;
    // A null text means no filter, and with no current map, map id 0 is queried.
    FillFromMap(nullptr, current ? static_cast<int32_t>(current->GetMapId()) : 0);
    ShowResults();
}

void CNpcSearchFrame::FillFromMap(const std::wstring* text, int32_t mapId) {
    ITaskDataMgr* tasks = TaskData();
    if (!tasks)
        return;
    int32_t count = 0;
    STRU_NPC_PLACE* const* records = tasks->GetMapNpcs(static_cast<uint32_t>(mapId), &count);
    if (!records)
        return;
    // The loop stops at count or at the first null record, whichever comes first.
    for (int32_t i = 0; i < count && records[i]; ++i) {
        const STRU_NPC_PLACE& place = *records[i];
        const STRU_NPC_RECORD* definition = tasks->GetNpcRecord(place.wNpcId);
        if (!definition || !definition->bLoaded)
            continue;
        // Case-sensitive substring match on name or title; an empty key matches every NPC, because
        // finding an empty string returns 0.
        if (text && definition->strName.find(*text) == std::wstring::npos &&
            definition->strTitle.find(*text) == std::wstring::npos)
            continue;
        STRU_NPC_SEARCH_RESULT entry;
        entry.mapId = mapId;
        entry.npcId = place.wNpcId;
        // Cut to the field; the title comes first when there is one.
        if (!definition->strTitle.empty())
            std::swprintf(entry.text, 40, L"%ls: %ls", definition->strTitle.c_str(), definition->strName.c_str());
        else
            std::swprintf(entry.text, 40, L"%ls", definition->strName.c_str());
        // Forces a terminator in the field's last slot even when swprintf reports truncation.
        entry.text[39] = L'\0';
        entry.x = place.x;
        entry.y = place.y;
        m_results.push_back(entry);
    }
}

void CNpcSearchFrame::ShowResults() {
    if (!m_pList)
        return;
    m_pList->resetList();
    // Four pool items are reserved per result, and the first three become the row's cells; the
    // pool must be grown before it is indexed below.
    GrowListItemPool(m_results.size() * 4, m_pool);
    IMapIDMgr* names = GetGlobalMapIDMgr();
    for (size_t i = 0; i < m_results.size(); ++i) {
        const STRU_NPC_SEARCH_RESULT& entry = m_results[i];
        // A missing map record leaves the map cell empty.
        const STRU_MAP_RECORD* map = names ? names->GetMapRecord(static_cast<uint32_t>(entry.mapId)) : nullptr;
        wchar_t where[48];
        // %2d pads x to two places, so x 5 and y 120 give "(  5 , 120 )".
        std::swprintf(where, 48, L"( %2d , %d )", entry.x, entry.y);
        // The item id is the index into m_results, which GoToSelected reads back.
        const uint32_t id = static_cast<uint32_t>(i);
        CSelectListBoxItem_ManualDelete* cells[3] = {m_pool[i * 4], m_pool[i * 4 + 1], m_pool[i * 4 + 2]};
        SetListItem(entry.text, cells[0], kWhite, id);
        SetListItem(map && map->pszName ? map->pszName : L"", cells[1], kWhite, id);
        SetListItem(where, cells[2], kWhite, id);
        // The row is inserted at position i with the first cell, and the other two cells are then
        // set in that row.
        const CEGUI::uint row = m_pList->insertRow(cells[0], 0, static_cast<CEGUI::uint>(i));
        m_pList->setItem(cells[1], 1, row);
        m_pList->setItem(cells[2], 2, row);
    }
}

void CNpcSearchFrame::Search() {
    m_results.clear();
    // With no key box, the text is empty and so matches every NPC.
    const std::wstring text = m_pKey ? FromUIString(m_pKey->getText()) : std::wstring();
    // Scans every map from kFirstMap to kLastMap, 56 in all, so results come out grouped in map
    // order.
    for (int32_t map = kFirstMap; map <= kLastMap; ++map)
        FillFromMap(&text, map);
    ShowResults();
}

bool CNpcSearchFrame::OnSearchClicked(const CEGUI::EventArgs& args) {
    // Only a MouseButton value of 0 starts a search; any other value returns false and leaves the
    // click unhandled.
    if (MouseButton(args) != 0)
        return false;
    Search();
    return true;
}

void CNpcSearchFrame::GoToSelected() {
    CEGUI::ListboxItem* item = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    // The range check drops a selection whose id lies past the current results.
    if (!item || item->getID() >= m_results.size())
        return;
    const STRU_NPC_SEARCH_RESULT& entry = m_results[item->getID()];
    if (IHero* hero = GetGlobalGameCore()->GetHero())
        hero->WalkToMapNpc(static_cast<uint32_t>(entry.mapId), entry.npcId);
}

bool CNpcSearchFrame::OnGotoClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    GoToSelected();
    return true;
}

bool CNpcSearchFrame::OnListDoubleClicked(const CEGUI::EventArgs&) {
    GoToSelected();
    return true;
}

bool CNpcSearchFrame::OnKeyDown(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    // Returns true for every key, whether or not it is Enter.
    if (key && (key->scancode == kKeyEnter || key->scancode == kKeyPadEnter))
        Search();
    return true;
}

bool CNpcSearchFrame::OnNpcModeClicked(const CEGUI::EventArgs&) {
    auto* one = dynamic_cast<CEGUI::RadioButton*>(m_pCheck1);
    auto* two = dynamic_cast<CEGUI::RadioButton*>(m_pCheck2);
    // Acts only if this radio ended up selected: it deselects the other radio and changes the
    // prompt label.
    if (one && one->isSelected()) {
        if (two)
            two->setSelected(false);
        if (m_pModeLabel)
            m_pModeLabel->setText(ToGuiString(L"输入npc名"));
    }
    return true;
}

bool CNpcSearchFrame::OnItemModeClicked(const CEGUI::EventArgs&) {
    auto* one = dynamic_cast<CEGUI::RadioButton*>(m_pCheck1);
    auto* two = dynamic_cast<CEGUI::RadioButton*>(m_pCheck2);
    if (two && two->isSelected()) {
        if (one)
            one->setSelected(false);
        if (m_pModeLabel)
            m_pModeLabel->setText(ToGuiString(L"输入物品名"));
    }
    return true;
}

// The page buttons are hidden in Create, and any click is consumed with no effect.
bool CNpcSearchFrame::OnPageClicked(const CEGUI::EventArgs&) { return true; }

bool CNpcSearchFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CNpcSearchFrame::OnClose(const CEGUI::EventArgs& args) {
    // A MouseButton value above 0 keeps the frame open; 0 or below closes it.
    if (MouseButton(args) > 0)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"NpcSearchFrame");
    return true;
}

}  // namespace KZ
