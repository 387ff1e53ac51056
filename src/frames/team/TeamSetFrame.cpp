/*
 * Builds two dialogs: the team notice editor and the dungeon list. The editor fills a target
 * selector from the chosen aim: level maps, story quests, daily tasks, activities or recruiting
 * dungeons. It keeps the chosen aim and target positions in m_wKeptAim and m_wKeptTarget across
 * re-creation, and on OK either stores the level range with the team or sends a notice with the
 * aim, the target ID, the levels and a profession mask. The dungeon list rebuilds a page of pooled
 * grid cells from the instance manager, then patches state and progress cells as byte records
 * arrive through the publisher, finding rows by dungeon ID. Its add button opens the editor and
 * passes the dungeon's instance index to SelectDungeon, which matches the IDs the editor gives its
 * dungeon targets.
 */
#include "frames/team/TeamSetFrame.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "brunnet/Brunnet.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/social/NpcSocialServices.h"
#include "frames/team/TeamCommon.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/WorldLogic.h"
#include "tolvane/MapMgr.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// The five aims; each aim entry's ID is its index, FillTargets switches on that ID, and kLabels
// holds each aim's target label at the same index.
const wchar_t* const kAims[] = {L"野外练级", L"剧情任务", L"日常任务", L"每日活动", L"副本招募"};
// Daily task names; as targets their IDs are their indices 0 to 2.
const wchar_t* const kDaily[] = {L"讨贼", L"七情", L"封神"};
const wchar_t* const kLabels[] = {L"练级地图", L"任务名", L"任务名", L"活动名", L"副本地图"};
// The two publisher messages CFBManageFrame subscribes to in SetPublisher and dispatches in
// OnMessage.
constexpr uint32_t kMsgOpened = 0x200CE8, kMsgProgress = 0x200CE9;

void AddEntry(CEGUI::Combobox* combo, const std::wstring& text, uint32_t id) {
    // The entry's ID is what later lookups compare through getID, while its text is what OnOkClick
    // matches against the combobox's own text.
    combo->addItem(new CEGUI::ListboxTextItem(ToGuiString(text), id));
}

void SelectIndex(CEGUI::Combobox* combo, size_t index) {
    // A missing combobox or an index past the end changes nothing, so a stale kept index leaves
    // the previous selection and text in place.
    if (!combo || index >= combo->getItemCount())
        return;
    combo->clearAllSelections();
    CEGUI::ListboxItem* item = combo->getListboxItemFromIndex(index);
    combo->setItemSelectState(item, true);
    // The edit text is set as well because OnOkClick reads the choice back by text, not by
    // selection.
    combo->setText(item->getText());
}

// Gives -1 when there is no map manager or no current map; a uint16 map ID promoted to int never
// equals -1.
int CurrentMapId() {
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    return map ? static_cast<int>(map->GetMapId()) : -1;
}

// Gives an empty name when the record or its name is missing, and FillTargets skips such maps.
std::wstring MapName(uint32_t mapId) {
    IMapIDMgr* maps = GetGlobalMapIDMgr();
    const STRU_MAP_RECORD* record = maps ? maps->GetMapRecord(mapId) : nullptr;
    return record && record->pszName ? record->pszName : L"";
}

// Copies through memcpy, so a record needs no alignment; offsets count bytes from base.
template <typename T>
T ReadAt(const uint8_t* base, size_t offset) {
    T value{};
    std::memcpy(&value, base + offset, sizeof value);
    return value;
}
}  // namespace

const wchar_t* CTeamSetFrame::GetAimName(uint8_t index) { return index < 5 ? kAims[index] : L""; }
const wchar_t* CTeamSetFrame::GetDailyTaskName(uint8_t index) { return index < 3 ? kDaily[index] : L""; }

// Any non-digit, a sign or space included, gives 0, and an empty text also gives 0 because the
// loop never runs.
uint8_t CTeamSetFrame::ParseLevel(const std::wstring& text) {
    uint32_t value = 0;
    for (wchar_t ch : text) {
        if (!std::iswdigit(static_cast<wint_t>(ch)))
            return 0;
        // The cap of 1000 keeps long digit runs from overflowing: "99999" goes 9, 99, 999, 1000
        // (9999 capped), 1000, and the method then returns 255.
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(ch - L'0'), 1000);
    }
    // Levels end at 255: a larger number means the highest, not its remainder.
    return static_cast<uint8_t>(std::min<uint32_t>(value, 255));
}

bool CTeamSetFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pLv1 = GetChildWindow("TeamSetFrame/Lv1");
    m_pLv2 = GetChildWindow("TeamSetFrame/Lv2");
    // Check1 to Check7 land in m_checks[0] to m_checks[6]; a child that is not a ToggleButton
    // leaves its entry null.
    for (int i = 0; i < 7; ++i)
        m_checks[i] = dynamic_cast<CEGUI::ToggleButton*>(
            GetChildWindow(("TeamSetFrame/Check" + std::to_string(i + 1)).c_str()));
    m_pImage = GetChildWindow("TeamSetFrame/Image1");
    m_pTitle = GetChildWindow("TeamSetFrame/TitleText0");
    m_pLabel = GetChildWindow("TeamSetFrame/Text5");
    m_pAim = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("TeamSetFrame/Desc0"));
    m_pTarget = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("TeamSetFrame/Desc1"));
    // The aim list is rebuilt on every creation, with IDs 0 to 4.
    if (m_pAim) {
        m_pAim->resetList();
        for (uint32_t i = 0; i < 5; ++i)
            AddEntry(m_pAim, kAims[i], i);
    }
    // The first creation starts on aim 0, and FillTargets runs while m_byFirstCreation is still
    // set so it can note the current map; later creations restore the kept aim.
    if (m_byFirstCreation) {
        SelectIndex(m_pAim, 0);
        FillTargets();
        m_byFirstCreation = 0;
    } else {
        SelectIndex(m_pAim, m_wKeptAim);
        FillTargets();
    }
    using Handler = bool (CTeamSetFrame::*)(const CEGUI::EventArgs&);
    // A missing child gets no handler; each connection is registered through AddConnection.
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, Handler handler) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pAim, CEGUI::Combobox::EventListSelectionAccepted, &CTeamSetFrame::OnAimChosen);
    bind(GetChildWindow("TeamSetFrame/OK"), CEGUI::Window::EventMouseClick, &CTeamSetFrame::OnOkClick);
    bind(GetChildWindow("TeamSetFrame/Cancel"), CEGUI::Window::EventMouseClick, &CTeamSetFrame::OnCancelClick);
    bind(GetChildWindow("TeamSetFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CTeamSetFrame::OnCancelClick);
    CenterOnScreen();
    return true;
}

void CTeamSetFrame::Reset() {
    // Both lists are emptied before the base reset; Create fills the aims again.
    if (m_pAim)
        m_pAim->resetList();
    if (m_pTarget)
        m_pTarget->resetList();
    CBaseDlg::Reset();
}

int CTeamSetFrame::SelectedAim() const {
    // Gives -1 with no selection, which makes FillTargets return at once.
    CEGUI::ListboxItem* item = m_pAim ? m_pAim->getSelectedItem() : nullptr;
    return item ? static_cast<int>(item->getID()) : -1;
}

void CTeamSetFrame::FillTargets() {
    const int aim = SelectedAim();
    if (aim < 0 || !m_pTarget)
        return;
    // The old targets and edit text go first, so entries from a previous aim never remain.
    m_pTarget->resetList();
    m_pTarget->setText("");
    const int mapId = CurrentMapId();
    if (m_pLabel)
        m_pLabel->setText(ToGuiString(kLabels[aim < 5 ? aim : 0]));
    IInstanceMgr* instances = InstancesOf(m_pGameCore);
    // The current map's entry: the last one listed, or on the first creation the first one.
    uint16_t noted = 0;
    bool firstNoted = false;
    // Each case gives its entries the ID the aim's target stands for: a quest ID, a daily index,
    // an activity ID, an instance index or a map ID.
    switch (aim) {
    case 1: {
        std::vector<STRU_TEAM_QUEST> quests;
        ITaskHost* tasks = m_pGameCore ? m_pGameCore->GetTaskHost() : nullptr;
        ITaskMgr* log = tasks ? tasks->GetTaskMgr() : nullptr;
        if (!log || !log->GetStoryQuests(&quests))
            return;  // no quest list: the selector stays empty and the kept indices stay
        for (const STRU_TEAM_QUEST& q : quests)
            if (q.byKind == 4 && !(q.dwFlags & 0x20))
                AddEntry(m_pTarget, q.name, q.dwId);
        break;
    }
    case 2:
        for (uint32_t i = 0; i < 3; ++i)
            AddEntry(m_pTarget, kDaily[i], i);
        break;
    case 3: {
        IActivityMgr* activities = m_pGameCore ? m_pGameCore->GetActivityMgr() : nullptr;
        const std::vector<uint32_t>* ids = activities ? activities->GetDayActivities(0) : nullptr;
        for (size_t i = 0; ids && i < ids->size(); ++i)
            if (const STRU_ACTIVITY_ENTRY* a = activities->GetActivity((*ids)[i])) {
                std::wstring name;
                // The name is copied one character at a time, each widened, up to 14 characters or
                // the first zero.
                for (size_t k = 0; k < 14 && a->szName[k]; ++k)
                    name.push_back(static_cast<wchar_t>(a->szName[k]));
                AddEntry(m_pTarget, name, a->dwId);
            }
        break;
    }
    case 4:
        // Only dungeons with a nonzero recruit key that are not hidden are listed, and each
        // entry's ID is the instance index i rather than the dungeon's own ID; SelectDungeon and
        // OnAddClicked depend on this.
        for (uint8_t i = 0; instances && i < instances->GetInstanceCount(); ++i)
            if (const STRU_TEAM_INST_INFO* d = instances->GetInstanceInfo(i))
                if (d->wRecruitKey > 0 && d->byHidden == 0)
                    AddEntry(m_pTarget, d->name, i);
        break;
    default:
        if (const std::vector<STRU_LEVEL_MAP>* maps =
                GameDataOf(m_pGameCore) ? GameDataOf(m_pGameCore)->GetLevelMapList() : nullptr)
            for (const STRU_LEVEL_MAP& m : *maps) {
                const std::wstring name = MapName(m.wMapId);
                if (!m.byEnabled || name.empty())
                    continue;
                // noted is the index this entry is about to get. With m_byFirstCreation set, only
                // the first entry for the current map is noted; otherwise each later match
                // overwrites it. Example: the current map listed at entries 2 and 5 gives 2 on
                // first creation and 5 afterwards.
                if (m.wMapId == mapId && !(m_byFirstCreation && firstNoted)) {
                    noted = static_cast<uint16_t>(m_pTarget->getItemCount());
                    firstNoted = true;
                }
                AddEntry(m_pTarget, name, m.wMapId);
            }
        break;
    }
    // A changed aim resets the kept target, to the current map's entry for aim 0 and to the top
    // for other aims. On first creation the kept aim is already 0, so the else branch makes the
    // first opening land on the current map as well.
    if (aim != m_wKeptAim) {
        m_wKeptAim = static_cast<uint16_t>(aim);
        m_wKeptTarget = aim == 0 ? noted : 0;
    } else if (aim == 0 && m_byFirstCreation) {
        m_wKeptTarget = noted;
    }
    // An empty list gets one blank entry, so SelectIndex always has index 0 to select and the edit
    // text ends up blank.
    if (m_pTarget->getItemCount() == 0) {
        AddEntry(m_pTarget, L"", 0);
        m_wKeptTarget = 0;
    }
    SelectIndex(m_pTarget, m_wKeptTarget);
}

bool CTeamSetFrame::OnAimChosen(const CEGUI::EventArgs&) {
    FillTargets();
    return true;
}

void CTeamSetFrame::SelectDungeon(uint8_t dungeonIndex) {
    // The target list is made the dungeons' before choosing among them.
    SelectIndex(m_pAim, 4);
    FillTargets();
    if (m_pTarget)
        for (size_t i = 0; i < m_pTarget->getItemCount(); ++i)
            if (m_pTarget->getListboxItemFromIndex(i)->getID() == dungeonIndex) {
                m_wKeptTarget = static_cast<uint16_t>(i);
                SelectIndex(m_pTarget, i);
            }
    // Aim 4 is kept even when the aim selector is missing and FillTargets returned early.
    m_wKeptAim = 4;
}

void CTeamSetFrame::Refresh() {
    // The kept positions are applied again first. For aim 0 the kept target follows the player to
    // the first entry carrying the current map's ID, and stays where it was when no entry does.
    SelectIndex(m_pAim, m_wKeptAim);
    if (m_wKeptAim == 0 && m_pTarget) {
        const int mapId = CurrentMapId();
        for (size_t i = 0; i < m_pTarget->getItemCount(); ++i)
            if (static_cast<int>(m_pTarget->getListboxItemFromIndex(i)->getID()) == mapId) {
                m_wKeptTarget = static_cast<uint16_t>(i);
                break;
            }
    }
    SelectIndex(m_pTarget, m_wKeptTarget);
    ITeam* team = TeamOf(m_pGameCore);
    uint8_t lowest = 0, highest = 0, mask = 0;
    // Recruiting means being in a team with members, and then the levels and mask come from the
    // team's recruit info. Otherwise the typed levels are parsed here, before the boxes are reset
    // below.
    const bool recruit = team && team->GetMemberCount() > 0;
    if (recruit) {
        team->GetRecruitInfo(&lowest, &highest, &mask);
    } else {
        lowest = m_pLv1 ? ParseLevel(FromGuiString(m_pLv1->getText())) : 0;
        highest = m_pLv2 ? ParseLevel(FromGuiString(m_pLv2->getText())) : 0;
    }
    if (m_pRootWnd)
        m_pRootWnd->setHeight(CEGUI::UDim(0, recruit ? 300.f : 180.f));
    if (m_pImage)
        m_pImage->setVisible(recruit);
    if (m_pTitle)
        m_pTitle->setText(ToGuiString(recruit ? L"招募队员" : L"个人求组"));
    for (CEGUI::Window* w : {m_pLv1, m_pLv2})
        if (w)
            w->setEnabled(recruit);
    // The checks are read back with the bit layout OnOkClick writes: Check7 is bit 1 and Check1 to
    // Check6 are bits 2 to 7. Example: mask 0x14 selects Check1 and Check3.
    for (int i = 0; i < 7; ++i)
        if (m_checks[i]) {
            m_checks[i]->setEnabled(recruit);
            if (recruit)
                m_checks[i]->setSelected(i == 6 ? (mask & 2) != 0 : (mask >> (i + 2) & 1) != 0);
        }
    // The defaults 1 and 100 stay unless both levels are nonzero, so a single empty or invalid box
    // brings back both defaults.
    if (m_pLv1)
        m_pLv1->setText("1");
    if (m_pLv2)
        m_pLv2->setText("100");
    if (lowest && highest) {
        if (m_pLv1)
            m_pLv1->setText(ToGuiString(std::to_wstring(lowest)));
        if (m_pLv2)
            m_pLv2->setText(ToGuiString(std::to_wstring(highest)));
    }
}

bool CTeamSetFrame::OnOkClick(const CEGUI::EventArgs& args) {
    // Only a left press acts; returning false leaves the event unhandled.
    if (!IsLeftPress(args))
        return false;
    const uint32_t now = TimeGet_S();
    // After one send, a press made while now - m_dwLastSend is still below kSendSpacingMs only
    // shows a hint, and the stored time is not restarted.
    if (m_bSent && now - m_dwLastSend < kSendSpacingMs) {
        m_pHintMgr->ShowHintNoArgs(11003);
        return true;
    }
    m_bSent = true;
    m_dwLastSend = now;
    ITeam* team = TeamOf(m_pGameCore);
    uint8_t lowest = 0, highest = 0, mask = 0;
    // Only bit 0 of the team's mask is kept below; the typed levels replace the team's range.
    if (team)
        team->GetRecruitInfo(&lowest, &highest, &mask);
    lowest = m_pLv1 ? ParseLevel(FromGuiString(m_pLv1->getText())) : 0;
    highest = m_pLv2 ? ParseLevel(FromGuiString(m_pLv2->getText())) : 0;
    // A range typed upside down means the same range.
    if (lowest > highest)
        std::swap(lowest, highest);
    // Bit 0 is kept, Check7 sets bit 1 and Check1 to Check6 set bits 2 to 7. Example: Check2 alone
    // with bit 0 clear gives 0x08.
    mask = static_cast<uint8_t>(mask & 1);
    if (m_checks[6] && m_checks[6]->isSelected())
        mask |= 2;
    for (int i = 0; i < 6; ++i)
        if (m_checks[i] && m_checks[i]->isSelected())
            mask = static_cast<uint8_t>(mask | (1u << (i + 2)));
    // The aim is found by matching the combobox text against its entries; the last match wins, and
    // 0 is used when nothing matches.
    uint8_t aim = 0;
    if (m_pAim)
        for (size_t i = 0; i < m_pAim->getItemCount(); ++i)
            if (m_pAim->getListboxItemFromIndex(i)->getText() == m_pAim->getText())
                aim = static_cast<uint8_t>(i);
    m_wKeptAim = aim;
    // With no target text nothing is sent and the window stays open, but the aim is still kept.
    if (!m_pTarget || m_pTarget->getText().empty())
        return true;
    CEGUI::ListboxItem* target = nullptr;
    m_wKeptTarget = 0;  // a text no entry carries keeps no position
    for (size_t i = 0; i < m_pTarget->getItemCount(); ++i)
        if (m_pTarget->getListboxItemFromIndex(i)->getText() == m_pTarget->getText()) {
            target = m_pTarget->getListboxItemFromIndex(i);
            m_wKeptTarget = static_cast<uint16_t>(i);
            break;
        }
    // A team with members whose mask is 0 (no profession checked and bit 0 clear) only stores the
    // level range; every other case sends the notice with the target's ID. The window hides only
    // when the text matched an entry.
    if (target) {
        if (team && team->GetMemberCount() > 0 && mask == 0)
            team->StoreRecruitInfo(lowest, highest, 0);
        else if (IRequestSender* sender = SenderOf(m_pGameCore))
            sender->SendTeamNotice(aim, target->getID(), lowest, highest, mask);
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"TeamSetFrame");
    }
    // The guide step runs whether or not a notice went out.
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CTeamSetFrame::OnCancelClick(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TeamSetFrame");
    return true;
}

bool CTeamSetFrame::OnClose(const CEGUI::EventArgs& args) { return OnCancelClick(args); }

// ---- the dungeon list ---------------------------------------------------------------------------

CFBManageFrame::~CFBManageFrame() {
    // Cells are detached from the grid before the pool is cleared, and m_pText, made in Create, is
    // deleted here.
    DetachPooledItems(m_pGrid);
    ClearListItemPool(m_cells);
    delete m_pText;
}

bool CFBManageFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // One format text object is reused for every selected row's description.
    m_pText = new CFormatText();
    m_pGrid = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("FBManageFrame/Grid"));
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("FBManageFrame/Desc"));
    GetChildWindow("FBManageFrame/Title");
    if (m_pGrid) {
        // Column IDs 0 to 3 are the grid columns used later: 1 is progress and 2 is state.
        const std::pair<const wchar_t*, float> columns[] = {{L"副本名称", 110}, {L"进度", 60}, {L"副本状态", 70}, {L"限制等级", 70}};
        for (CEGUI::uint c = 0; c < 4; ++c)
            m_pGrid->addColumn(ToGuiString(columns[c].first), c, CEGUI::UDim(0, columns[c].second));
        // User sorting reorders rows, so rows are later found by their ID and never by position.
        m_pGrid->setUserSortControlEnabled(true);
        m_pGrid->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
    }
    using Handler = bool (CFBManageFrame::*)(const CEGUI::EventArgs&);
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, Handler handler) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pGrid, CEGUI::MultiColumnList::EventSelectionChanged, &CFBManageFrame::OnRowSelected);
    bind(GetChildWindow("FBManageFrame/AddButton"), CEGUI::Window::EventMouseClick, &CFBManageFrame::OnAddClicked);
    bind(GetChildWindow("FBManageFrame/LastPage"), CEGUI::Window::EventMouseClick, &CFBManageFrame::OnLastPageClicked);
    bind(GetChildWindow("FBManageFrame/NextPage"), CEGUI::Window::EventMouseClick, &CFBManageFrame::OnNextPageClicked);
    bind(GetChildWindow("FBManageFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CFBManageFrame::OnClose);
    CenterOnScreen();
    return true;
}

void CFBManageFrame::SetPublisher(IMessagePublisher* publisher) {
    m_pPublisher = publisher;
    if (!publisher)
        return;
    publisher->Subscribe(kMsgOpened, this);
    publisher->Subscribe(kMsgProgress, this);
}

void CFBManageFrame::ClampToScreen() {
    // Only a visible window rebuilds its page.
    if (m_pRootWnd && m_pRootWnd->isVisible())
        FillPage();
}

void CFBManageFrame::FillPage() {
    if (!m_pGrid)
        return;
    // Rebuilding also drops the opened records, because their row numbers would no longer match.
    DetachPooledItems(m_pGrid);
    m_pGrid->resetList();
    m_opened.clear();
    m_openedRow.clear();
    // Four cells a row for up to kMaxRows rows makes 100 cells; row r uses cells 4r to 4r+3.
    GrowListItemPool(4 * kMaxRows, m_cells);
    IInstanceMgr* instances = InstancesOf(m_pGameCore);
    const std::vector<STRU_TEAM_INST_INFO> page = instances ? instances->GetPage(m_byPage) : std::vector<STRU_TEAM_INST_INFO>{};
    for (size_t r = 0; r < page.size() && r < static_cast<size_t>(kMaxRows); ++r) {
        const STRU_TEAM_INST_INFO d = page[r];
        CSelectListBoxItem_ManualDelete* cells[4] = {m_cells[4 * r], m_cells[4 * r + 1], m_cells[4 * r + 2], m_cells[4 * r + 3]};
        SetListItem(d.name, cells[0], 0, d.wId);
        // Progress starts at 0 of the stage count, or shows dashes when dwStageFlag is zero; the
        // user data holds the plain number, as in the level column.
        SetListItem(d.dwStageFlag ? L"   0/" + std::to_wstring(d.byStageCount) : L"    --", cells[1], 0, d.wId);
        cells[1]->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(d.byStageCount)));
        // Every row starts as not opened, and OnInstancesOpened rewrites this cell.
        SetListItem(L"   未开启", cells[2], 0, d.wId);
        SetListItem(L"       " + std::to_wstring(d.byLevelLimit), cells[3], 0, d.wId);
        cells[3]->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(d.byLevelLimit)));
        // Row and item IDs are the dungeon's wId, which OnInstancesOpened and OnRowSelected look
        // up.
        const CEGUI::uint row = m_pGrid->addRow(cells[0], 0);
        m_pGrid->setRowID(row, d.wId);
        for (CEGUI::uint c = 1; c < 4; ++c)
            m_pGrid->setItem(cells[c], c, row);
    }
}

void CFBManageFrame::OnInstancesOpened(const uint8_t* value) {
    if (!value || !m_pGrid)
        return;
    // The count comes from the server: never trust it beyond what a page can hold.
    const int32_t count = std::clamp(ReadAt<int32_t>(value, 4), 0, kMaxEntries);
    // Record layout: an int32 count at byte 4, then 16-byte entries from byte 8, each with a
    // uint16 dungeon ID at 0, a uint32 at 4 (0 skips the entry) and a key pair at 8 and 12.
    // Example: entry 2 starts at byte 40.
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = value + 8 + 16 * static_cast<size_t>(i);
        const uint16_t id = ReadAt<uint16_t>(e, 0);
        if (ReadAt<uint32_t>(e, 4) == 0)
            continue;
        CEGUI::uint row = 0;
        try {
            // getRowWithID throws when no row has the ID, as for a dungeon that is not on this
            // page, and that entry is skipped.
            row = m_pGrid->getRowWithID(id);
        } catch (const CEGUI::Exception&) {
            continue;
        }
        if (row >= m_pGrid->getRowCount())
            continue;
        if (CEGUI::ListboxItem* cell = m_pGrid->getItemAtGridReference(CEGUI::MCLGridRef(row, 2))) {
            cell->setText(ToGuiString(L"   已开启"));
            // The key pair and its row are stored at the same index, so OnInstanceProgress can
            // find the row to update.
            m_opened.emplace_back(ReadAt<uint32_t>(e, 8), ReadAt<uint32_t>(e, 12));
            m_openedRow.push_back(static_cast<int>(row));
            if (IInstanceMgr* instances = InstancesOf(m_pGameCore))
                instances->NoteOpenedInstance(m_opened.back().first, m_opened.back().second);
        }
        // After each entry the top-left cell is selected, so a row is always chosen.
        if (m_pGrid->getRowCount() > 0)
            m_pGrid->setItemSelectState(CEGUI::MCLGridRef(0, 0), true);
    }
    m_pGrid->invalidate();
}

void CFBManageFrame::OnInstanceProgress(const uint8_t* value) {
    if (!value || !m_pGrid)
        return;
    // Record layout: the key pair at bytes 8 and 12, an int32 stage count at 16, then 8-byte stage
    // entries from byte 20 whose uint32 at offset 4 marks a finished stage when it equals 1. Stage
    // s is read at byte 24 + 8s.
    const std::pair<uint32_t, uint32_t> keys(ReadAt<uint32_t>(value, 8), ReadAt<uint32_t>(value, 12));
    const int32_t count = std::clamp(ReadAt<int32_t>(value, 16), 0, kMaxEntries);
    IInstanceMgr* instances = InstancesOf(m_pGameCore);
    // Only the first opened pair equal to the keys is updated; an unknown pair changes no cell.
    for (size_t i = 0; instances && i < m_opened.size(); ++i) {
        if (m_opened[i] != keys)
            continue;
        int done = 0;
        int total = 0;
        for (int32_t s = 0; s < count; ++s) {
            if (ReadAt<uint32_t>(value, 20 + 8 * static_cast<size_t>(s) + 4) == 1)
                ++done;
            // total is the stage count of instance s / 4 for the last s that has info, and it does
            // not depend on done. Example: a count of 3 reads instance 0 each time.
            if (const STRU_TEAM_INST_INFO* d = instances->GetInstanceInfo(s / 4))
                total = d->byStageCount;
        }
        if (CEGUI::ListboxItem* cell =
                m_pGrid->getItemAtGridReference(CEGUI::MCLGridRef(static_cast<CEGUI::uint>(m_openedRow[i]), 1)))
            cell->setText(ToGuiString(L"   " + std::to_wstring(done) + L"/" + std::to_wstring(total)));
        break;
    }
    if (m_pGrid->getRowCount() > 0)
        m_pGrid->setItemSelectState(CEGUI::MCLGridRef(0, 0), true);
    m_pGrid->invalidate();
}

bool CFBManageFrame::OnRowSelected(const CEGUI::EventArgs& args) {
    CEGUI::ListboxItem* item = m_pGrid ? m_pGrid->getFirstSelectedItem() : nullptr;
    if (!item)
        return true;
    // The item ID is the dungeon's wId set in FillPage.
    m_bySelectedRow = static_cast<uint8_t>(m_pGrid->getItemRowIndex(item));
    m_wSelectedDungeon = static_cast<uint16_t>(item->getID());
    if (m_pDesc)
        m_pDesc->ResetContent();
    IInstanceMgr* instances = InstancesOf(m_pGameCore);
    if (const STRU_TEAM_INST_INFO* d = instances ? instances->FindById(m_wSelectedDungeon) : nullptr) {
        m_pText->Clear();
        // At most 128 characters of the description are shown, as one white run of size 9.
        const std::wstring desc = d->description.substr(0, 128);
        STRU_FORMAT_TEXT run;
        run.start = 0;
        run.length = static_cast<uint32_t>(desc.size());
        run.colour = 0xFFFFFFFF;
        run.size = 9;
        run.effectColour = 0xFF000000;
        m_pText->AppendString(run, desc);
        StreamFormatText(m_pDesc, *m_pText);
    }
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CFBManageFrame::OnAddClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args) || !m_pWndMgr)
        return false;
    m_pWndMgr->ShowFrame(L"TeamSetFrame", true, true);
    // The target is the chosen dungeon itself: in a sorted grid its row says nothing about it.
    IInstanceMgr* instances = InstancesOf(m_pGameCore);
    uint8_t index = 0;
    // The index is the position in the instance list whose wId matches, the same ID FillTargets
    // gives dungeon targets; with no match it stays 0.
    for (uint8_t i = 0; instances && i < instances->GetInstanceCount(); ++i)
        if (const STRU_TEAM_INST_INFO* d = instances->GetInstanceInfo(i))
            if (d->wId == m_wSelectedDungeon)
                index = i;
    if (auto* set = dynamic_cast<CTeamSetFrame*>(m_pWndMgr->GetDlg(L"TeamSetFrame", true)))
        set->SelectDungeon(index);
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CFBManageFrame::OnLastPageClicked(const CEGUI::EventArgs&) {
    // Page 0 is the first page, and going back stops there.
    if (m_byPage == 0)
        return false;
    --m_byPage;
    FillPage();
    return true;
}

bool CFBManageFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"FBManageFrame");
    return true;
}

void CFBManageFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Messages that arrive before Create are ignored.
    if (!m_bCreated)
        return;
    (void)wParam;
    // lParam carries a pointer to the raw record bytes read by the handlers.
    const auto* value = reinterpret_cast<const uint8_t*>(lParam);
    if (id == kMsgOpened) {
        OnInstancesOpened(value);
    } else if (id == kMsgProgress && value && ReadAt<int32_t>(value, 16) >= 1) {
        OnInstanceProgress(value);
    }
}

}  // namespace KZ
