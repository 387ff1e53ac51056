/*
 * Shows a sortable, paged grid of open teams for a chosen map and lets the hero apply to one or
 * create a team. Create builds six columns and fills the combo with searchable maps. Refresh and
 * OnMapChosen request page 0, while the previous and next buttons request neighbouring pages, with
 * m_byPending blocking a second request. The answer message arrives through OnMessage at
 * OnTeamListAnswer, which redraws through FillGrid. Grid cells come from the m_cells pool, are
 * reused across redraws and are freed in the destructor. Apply reads the leader's id from the
 * selected cell.
 */
#include "frames/team/TeamListFrame.h"

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/social/NpcSocialServices.h"
#include "frames/team/TeamCommon.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "tolvane/MapMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgTeamList = 0x200541;
constexpr int kColumns = 6;

// Marks a cell as numeric and stores the number itself in its user data, so operator< sorts that
// column by value. For example, levels 9 and 10 sort 9 first, where text order would put 10 first.
void SetNumberCell(CSelectListBoxItem_ManualDelete* cell, uint32_t number) {
    if (auto* c = dynamic_cast<CTeamListCell*>(cell))
        c->m_bNumber = true;
    cell->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(number)));
}
}  // namespace

// Two numeric cells compare by their stored numbers. Any other pair, including a numeric cell and
// a text cell, falls back to the text comparison.
bool CTeamListCell::operator<(const CEGUI::ListboxItem& rhs) const {
    const auto* other = dynamic_cast<const CTeamListCell*>(&rhs);
    if (m_bNumber && other && other->m_bNumber)
        return reinterpret_cast<uintptr_t>(getUserData()) < reinterpret_cast<uintptr_t>(other->getUserData());
    return CEGUI::ListboxTextItem::operator<(rhs);
}

void CTeamListCell::draw(CEGUI::GeometryBuffer& buffer, const CEGUI::Rectf& targetRect, float alpha,
                         const CEGUI::Rectf* clipper) const {
    if (m_pMarker) {
        // The mark sits at the cell's left, at its own size, under the text.
        const CEGUI::Sizef size = m_pMarker->getRenderedSize();
        const CEGUI::Rectf area(targetRect.getPosition(), CEGUI::Sizef(std::min(size.d_width, targetRect.getWidth()),
                                                                        std::min(size.d_height, targetRect.getHeight())));
        // The mark is drawn in white with the item's alpha, and the text is drawn after it, on
        // top.
        m_pMarker->render(buffer, area, clipper, CEGUI::ColourRect(CEGUI::Colour(1.f, 1.f, 1.f, alpha)));
    }
    CSelectListBoxItem_ManualDelete::draw(buffer, targetRect, alpha, clipper);
}

// Items are detached from the grid before the pool is cleared, so the grid holds no freed cells.
CTeamListFrame::~CTeamListFrame() {
    DetachPooledItems(m_pGrid);
    ClearListItemPool(m_cells);
}

bool CTeamListFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGrid = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("TeamListFrame/Grid"));
    m_pCombo = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("TeamListFrame/Combo"));
    if (m_pGrid) {
        // Columns in order: required professions, level range, member count, leader name, leader's
        // profession and leader's level. Widths are fixed pixel offsets, and column IDs 0 to 5
        // match the order of the texts FillGrid writes.
        const std::pair<const wchar_t*, float> columns[kColumns] = {
            {L"职业需求", 130}, {L"等级要求", 65}, {L"人数", 45}, {L"队长", 110}, {L"队长职业", 70}, {L"队长等级", 70}};
        for (int c = 0; c < kColumns; ++c)
            m_pGrid->addColumn(ToGuiString(columns[c].first), static_cast<CEGUI::uint>(c),
                               CEGUI::UDim(0, columns[c].second));
        // User sorting goes through CTeamListCell::operator<, so the numeric columns sort by
        // value.
        m_pGrid->setUserSortControlEnabled(true);
        m_pGrid->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
    }
    // The maps whose teams may be searched.
    if (m_pCombo) {
        IMapIDMgr* maps = GetGlobalMapIDMgr();
        IGameDataMgr* data = GameDataOf(m_pGameCore);
        // Map IDs 0 to 99 are tried. Only maps that have a record and that the game data marks as
        // searchable are listed, and with no game data none are. Each item's ID is its map ID,
        // which Refresh and OnMapChosen read back.
        for (uint32_t mapId = 0; mapId < 100; ++mapId) {
            const STRU_MAP_RECORD* record = maps ? maps->GetMapRecord(mapId) : nullptr;
            if (!record || !data || !data->IsTeamSearchMap(mapId))
                continue;
            m_pCombo->addItem(new CEGUI::ListboxTextItem(ToGuiString(record->pszName ? record->pszName : L""), mapId));
        }
    }
    using Handler = bool (CTeamListFrame::*)(const CEGUI::EventArgs&);
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, Handler handler) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pGrid, CEGUI::MultiColumnList::EventSelectionChanged, &CTeamListFrame::OnGridSelectionChanged);
    bind(m_pGrid, CEGUI::Window::EventMouseDoubleClick, &CTeamListFrame::OnGridDoubleClick);
    bind(m_pCombo, CEGUI::Combobox::EventListSelectionAccepted, &CTeamListFrame::OnMapChosen);
    bind(GetChildWindow("TeamListFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CTeamListFrame::OnClose);
    bind(GetChildWindow("TeamListFrame/CreateButton"), CEGUI::Window::EventMouseClick, &CTeamListFrame::OnCreateClick);
    bind(GetChildWindow("TeamListFrame/ApplyButton"), CEGUI::Window::EventMouseClick, &CTeamListFrame::OnApplyClick);
    bind(GetChildWindow("TeamListFrame/PrevButton"), CEGUI::Window::EventMouseClick, &CTeamListFrame::OnPrevClick);
    bind(GetChildWindow("TeamListFrame/NextButton"), CEGUI::Window::EventMouseClick, &CTeamListFrame::OnNextClick);
    CenterOnScreen();
    return true;
}

void CTeamListFrame::Reset() {
    if (m_pGrid) {
        // Pooled cells are detached before resetList so that the grid drops them and m_cells keeps
        // them.
        DetachPooledItems(m_pGrid);
        m_pGrid->resetList();
    }
    if (m_pCombo)
        m_pCombo->resetList();
    CBaseDlg::Reset();
}

void CTeamListFrame::SetPublisher(IMessagePublisher* publisher) {
    m_pPublisher = publisher;
    if (publisher)
        publisher->Subscribe(kMsgTeamList, this);
}

// The page is narrowed to 8 bits; OnNextClick never goes past 255.
void CTeamListFrame::Request(int32_t page) {
    if (ITeamMgr* mgr = TeamMgrOf(m_pGameCore))
        mgr->RequestTeamList(static_cast<uint8_t>(page), static_cast<uint32_t>(m_nMapId));
}

// Without a current map, the last map ID stays. The combo shows that map only if it is listed;
// otherwise it is left empty.
void CTeamListFrame::Refresh() {
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    if (map)
        m_nMapId = static_cast<int32_t>(map->GetMapId());
    if (m_pCombo) {
        m_pCombo->clearAllSelections();
        m_pCombo->setText("");
        for (size_t i = 0; i < m_pCombo->getItemCount(); ++i) {
            CEGUI::ListboxItem* item = m_pCombo->getListboxItemFromIndex(i);
            if (item->getID() == static_cast<CEGUI::uint>(m_nMapId)) {
                m_pCombo->setItemSelectState(item, true);
                m_pCombo->setText(item->getText());
                break;
            }
        }
    }
    // The page is requested again from its start; the answer draws it. A new map starts at page 0.
    m_nPage = 0;
    // Unlike the page buttons, this request does not set m_byPending.
    Request(0);
}

bool CTeamListFrame::OnMapChosen(const CEGUI::EventArgs&) {
    CEGUI::ListboxItem* item = m_pCombo ? m_pCombo->getSelectedItem() : nullptr;
    if (!item)
        return true;
    m_nMapId = static_cast<int32_t>(item->getID());
    // The grid will show page 0 of the new map, so the page number follows it.
    m_nPage = 0;
    Request(0);
    return true;
}

bool CTeamListFrame::OnPrevClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    // While a page is on its way the page number stays with the grid.
    if (m_byPending)
        return true;
    // On page 0 the page stays 0, but it is still requested again.
    m_nPage = m_nPage > 0 ? m_nPage - 1 : 0;
    Request(m_nPage);
    m_byPending = 1;
    return true;
}

bool CTeamListFrame::OnNextClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    ITeamList* list = TeamListOf(m_pGameCore);
    // Next moves only when no request is pending, the page is below 255 and the team list reports
    // that the following page exists.
    if (!m_byPending && m_nPage < 255 && list && list->HasPage(static_cast<uint8_t>(m_nPage + 1))) {
        ++m_nPage;
        Request(m_nPage);
        m_byPending = 1;
    }
    return true;
}

// Every answer clears m_byPending, including a failure, which only shows the result as a hint. A
// success is ignored unless the hero's team status is 0. A hidden frame is first shown and reset
// to page 0. After drawing, the team window is hidden.
void CTeamListFrame::OnTeamListAnswer(uint32_t result) {
    m_byPending = 0;
    if (result != kTeamResultOk) {
        m_pHintMgr->ShowHintNoArgs(result);
        return;
    }
    if (TeamStatus(m_pGameCore) != 0)
        return;
    if (!m_pRootWnd || !m_pRootWnd->isVisible()) {
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"TeamListFrame", true, true);
        m_nPage = 0;
    }
    FillGrid();
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TeamFrame");
}

// Bits 2 to 7 each add one profession name with a leading space, and all six set together give the
// any-profession text instead. Bit 1 adds the no-profession text, and bit 0 adds no text because
// FillGrid reads it as the leader mark. For example, 0x0C gives " 将 策", and 0xFD gives the
// any-profession text.
std::wstring CTeamListFrame::ProfessionText(uint8_t mask) {
    if ((mask & 0xFC) == 0xFC)
        return L"不限职业";
    static const wchar_t* const kNames[] = {L" 将", L" 策", L" 医", L" 术", L" 羽", L" 侠"};
    std::wstring text;
    for (int bit = 2; bit <= 7; ++bit)
        if (mask & (1u << bit))
            text += kNames[bit - 2];
    if (mask & 2)
        text += L" 无职业";
    return text;
}

// Redraws the current page from the team list; a missing page leaves the grid empty.
void CTeamListFrame::FillGrid() {
    if (!m_pGrid)
        return;
    DetachPooledItems(m_pGrid);
    m_pGrid->resetList();
    ITeamList* list = TeamListOf(m_pGameCore);
    const std::vector<STRU_TEAM_LIST_ENTRY>* page = list ? list->GetPage(static_cast<uint8_t>(m_nPage)) : nullptr;
    if (!page)
        return;
    // At most 255 rows are drawn. The pool grows to six cells per row and never shrinks, so row i
    // always uses cells 6i to 6i+5.
    const size_t rows = std::min<size_t>(page->size(), 255);
    while (m_cells.size() < rows * kColumns)
        m_cells.push_back(new CTeamListCell());
    const CEGUI::Image* marker = nullptr;
    // Without a LeaderFlag image, no row gets a mark.
    if (CEGUI::ImageManager::getSingleton().isDefined("Common/LeaderFlag"))
        marker = &CEGUI::ImageManager::getSingleton().get("Common/LeaderFlag");
    for (size_t i = 0; i < rows; ++i) {
        const STRU_TEAM_LIST_ENTRY& e = (*page)[i];
        CSelectListBoxItem_ManualDelete* cells[kColumns];
        for (int c = 0; c < kColumns; ++c)
            cells[c] = m_cells[i * kColumns + static_cast<size_t>(c)];
        const wchar_t* job = ProfessionName(e.byLeaderJob);
        const std::wstring texts[kColumns] = {ProfessionText(e.byProfessionMask),
                                              std::to_wstring(e.byLowestLevel) + L"-" + std::to_wstring(e.byHighestLevel),
                                              std::to_wstring(e.byMemberCount),
                                              LeaderNameOf(e),
                                              job ? job : L"无",
                                              std::to_wstring(e.byLeaderLevel)};
        // Each pooled cell is first reset to text with no user data, because it keeps the state of
        // the row it last showed. Columns 1, 2 and 5 are then made numeric, and column 1 sorts by
        // the lowest level of its range.
        for (int c = 0; c < kColumns; ++c) {
            SetListItem(texts[c], cells[c], 0, e.dwLeaderId);
            if (auto* cell = dynamic_cast<CTeamListCell*>(cells[c]))
                cell->m_bNumber = false;
            cells[c]->setUserData(nullptr);
        }
        SetNumberCell(cells[1], e.byLowestLevel);
        SetNumberCell(cells[2], e.byMemberCount);
        SetNumberCell(cells[5], e.byLeaderLevel);
        // The leader's mark shows on every row whose entry carries it, and only there.
        if (auto* first = dynamic_cast<CTeamListCell*>(cells[0]))
            first->m_pMarker = (e.byProfessionMask & 1) ? marker : nullptr;
        // Cell 0 goes into column 0 at position i, and the row ID also carries the leader's id.
        const CEGUI::uint row = m_pGrid->insertRow(cells[0], 0, static_cast<CEGUI::uint>(i));
        m_pGrid->setRowID(row, e.dwLeaderId);
        for (int c = 1; c < kColumns; ++c)
            m_pGrid->setItem(cells[c], static_cast<CEGUI::uint>(c), row);
        // The first row starts selected, so Apply works without a click.
        if (i == 0)
            m_pGrid->setItemSelectState(cells[0], true);
    }
}

// Returns false only when no cell is selected; blocked and sent applications both return true. The
// checks run in order: the kind-54 bag item (hint 4035), a guild-battle leader in another guild
// (hint 21103), then an earlier application to the same leader (hint 7). The team window is
// already hidden before that last check.
bool CTeamListFrame::Apply() {
    if (HeroBagHasKind54Item()) {
        m_pHintMgr->ShowHintNoArgs(4035);
        return true;
    }
    CEGUI::ListboxItem* cell = m_pGrid ? m_pGrid->getFirstSelectedItem() : nullptr;
    if (!cell)
        return false;
    // The selected cell's ID is the leader id that FillGrid gave every cell of the row.
    const uint32_t leaderId = cell->getID();
    int32_t leaderGuild = -1;
    IPlayerMgr* players = m_pGameCore ? m_pGameCore->GetPlayerMgr() : nullptr;
    // The guild check applies only when the leader's guild is found; otherwise the application
    // goes ahead.
    if (GetMenuLogic()->IsInGuildBattle() && players && players->GetPlayerGuild(leaderId, &leaderGuild) &&
        leaderGuild != GetMenuLogic()->GetGuildId()) {
        m_pHintMgr->ShowHintNoArgs(21103);
        return true;
    }
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TeamFrame");
    ITeamMgr* mgr = TeamMgrOf(m_pGameCore);
    ITeamList* list = TeamListOf(m_pGameCore);
    if (list && list->IsApplied(leaderId))
        m_pHintMgr->ShowHintNoArgs(7);
    else if (mgr)
        mgr->ApplyToTeam(leaderId);
    return true;
}

bool CTeamListFrame::OnApplyClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    Apply();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

// Double-clicking applies directly, with no left-press check and no guide step.
bool CTeamListFrame::OnGridDoubleClick(const CEGUI::EventArgs&) {
    Apply();
    return true;
}

bool CTeamListFrame::OnCreateClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    // Blocked by the kind-54 bag item or by game state 1. Otherwise both team windows close before
    // the create request is sent.
    if (HeroBagHasKind54Item()) {
        m_pHintMgr->ShowHintNoArgs(4035);
        return true;
    }
    if (GameStateOf(m_pGameCore) == 1) {
        m_pHintMgr->ShowHintNoArgs(79);
        return true;
    }
    if (m_pWndMgr) {
        m_pWndMgr->HideFrameByName(L"TeamFrame");
        m_pWndMgr->HideFrameByName(L"TeamHeadFrame");
    }
    if (ITeamMgr* mgr = TeamMgrOf(m_pGameCore))
        mgr->CreateTeam();
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CTeamListFrame::OnGridSelectionChanged(const CEGUI::EventArgs& args) {
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

// Closing hides the list and its guide effects, and it ends the guide if a step is active.
bool CTeamListFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TeamListFrame");
    HideGuideEffects();
    if (m_pGuideStep)
        EndGuide();
    return true;
}

void CTeamListFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Only the team list answer is handled, and only once the frame exists; wParam is its result
    // code.
    if (m_bCreated && id == kMsgTeamList)
        OnTeamListAnswer(static_cast<uint32_t>(wParam));
}

}  // namespace KZ
