/*
 * Lists the friends whose estates have open needs and lets the player pick one to visit. A list
 * message is parsed into m_received. Rebuild copies it into m_working when its version byte is
 * new, then refreshes counters from players in view and keeps only the entries the friend manager
 * knows. It orders them with SortByNeeds and lays pooled row windows into the scrollable pane.
 * Online and offline messages rebuild from m_working alone. Row window IDs carry player IDs, which
 * RowOf, the row click and the visit button read back, and icon IDs carry the need shown, which
 * the hover tooltip reads.
 */
#include "frames/social/MutualFrame.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/social/FriendFrame.h"
#include "quenby/GameCore.h"
#include "quenby/WorldLogic.h"
#include "wendrel/OldNames.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

constexpr uint32_t kMsgList = 0xB0D, kMsgTravel = 0x200A72, kMsgOnline = 0x200B12, kMsgOffline = 0x200B13;
constexpr size_t kMaxEntries = 255;

struct STRU_NEED {
    const wchar_t* image;
    uint32_t iconId;
};
// Indexed by need (0 animals, 1 plants, 2 fish): the icon image and the ID the icon takes, which
// OnIconHover uses to index kNeedTips.
const STRU_NEED kNeeds[3] = {{L"set:HeadFrame image:Bone", 0}, {L"set:HeadFrame image:Seed", 1},
                             {L"set:HeadFrame image:Fish", 2}};
const wchar_t* const kNeedTips[3] = {L"有动物需要喂食", L"有植物需要浇水", L"有鱼需要清洁"};

// Need 0 is animals and 1 is plants; any other k gives fish, and callers loop k over 0 to 2.
uint32_t Need(const STRU_MUTUAL_ENTRY& e, int k) { return k == 0 ? e.animals : k == 1 ? e.plants : e.fish; }

// 0: three needs; 1: two and the third exactly none; 2: one and the others exactly none; 3: anything else.
int NeedRank(const STRU_MUTUAL_ENTRY& e) {
    // A counter below kNone counts as open and exactly kNone as none; a counter above kNone counts
    // as neither, which sends the entry to rank 3. Example: animals 3, plants 10000, fish 0 gives
    // open 2 and none 1, so rank 1.
    int open = 0, none = 0;
    for (int k = 0; k < 3; ++k) {
        open += Need(e, k) < CMutualFrame::kNone ? 1 : 0;
        none += Need(e, k) == CMutualFrame::kNone ? 1 : 0;
    }
    if (open == 3)
        return 0;
    if (open == 2 && none == 1)
        return 1;
    if (open == 1 && none == 2)
        return 2;
    return 3;
}

// True only when all three counters equal kNone; SortByNeeds drops such entries, while rank-3
// entries with larger counters stay.
bool NoNeeds(const STRU_MUTUAL_ENTRY& e) { return e.animals == CMutualFrame::kNone && e.plants == e.animals && e.fish == e.animals; }

// Looks only at direct children of the row, matching by window ID; TakeRow looks up head, name and
// icons as IDs 1 to 5. Null for a null row or no match.
CEGUI::Window* ChildById(CEGUI::Window* row, uint32_t id) {
    for (size_t i = 0; row && i < row->getChildCount(); ++i)
        if (row->getChildAtIdx(i)->getID() == id)
            return row->getChildAtIdx(i);
    return nullptr;
}

}  // namespace

// Destroys every row ever loaded, listed or not; rows not currently in the pane have no parent,
// hence the check before removeChild.
CMutualFrame::~CMutualFrame() {
    for (const STRU_MUTUAL_ROW& row : m_rows) {
        if (row.root->getParent())
            row.root->getParent()->removeChild(row.root);
        CEGUI::CWindowMgr::DestroyWindow(row.root);
    }
}

// Fails only when the base dialog cannot load the layout; a missing pane leaves m_pPane null, so
// Rebuild lays out nothing, and a missing button is simply left unwired.
bool CMutualFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pPane = GetChildWindow("MutualFrame/ScrollablePane");
    if (CEGUI::Window* visit = GetChildWindow("MutualFrame/VisitButton"))
        AddConnection(visit->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CMutualFrame::OnVisitClicked, this)));
    // Both close-button names go to the same handler; whichever exists in the layout is wired.
    for (const char* name : {"MutualFrame/CloseButton1", "MutualFrame/CloseButton"})
        if (CEGUI::Window* close = GetChildWindow(name))
            AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                CEGUI::Event::Subscriber(&CMutualFrame::OnCloseClicked, this)));
    CenterOnScreen();
    return true;
}

void CMutualFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        for (uint32_t id : {kMsgList, kMsgTravel, kMsgOnline, kMsgOffline})
            publisher->Subscribe(id, this);
}

void CMutualFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // A hidden list takes nothing: the friend list keeps the version for the next request.
    if (!m_bCreated || !m_pWndMgr || !m_pWndMgr->IsFrameVisible(L"MutualFrame", false))
        return;
    if (id == kMsgList) {
        // A null payload is ignored and the stored version stays as it was.
        if (!lParam)
            return;
        // Payload layout: byte 4 is the version and byte 5 the entry count, with 16-byte entries
        // from byte 8, each holding animals, plants, fish and player ID as 32-bit fields. Example:
        // entry 2 starts at byte 8 + 32 = 40. memcpy reads the fields whatever their alignment.
        const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
        const uint8_t version = bytes[4];
        const bool newList = version != m_byVersion;
        // A repeated version keeps m_received as it was; Rebuild(false) still reorders the shown
        // list with fresher counters.
        if (newList) {
            const size_t count = std::min<size_t>(bytes[5], kMaxEntries);
            m_received.assign(count, STRU_MUTUAL_ENTRY());
            for (size_t i = 0; i < count; ++i) {
                const uint8_t* at = bytes + 8 + 16 * i;
                std::memcpy(&m_received[i].animals, at, 4);
                std::memcpy(&m_received[i].plants, at + 4, 4);
                std::memcpy(&m_received[i].fish, at + 8, 4);
                std::memcpy(&m_received[i].playerId, at + 12, 4);
            }
        }
        Rebuild(newList);
        m_byVersion = version;
    } else if (id == kMsgOnline || id == kMsgOffline) {
        // Status changes only reorder and restyle the entries already in m_working; no new list is
        // taken.
        Rebuild(false);
    }
}

// Entries are split into an online part and an offline part, and an entry with no matching flag in
// online counts as offline. Each part is stable-sorted by NeedRank, so entries of equal rank keep
// their incoming order. Entries whose three needs all equal kNone are dropped. Example: online
// [rank 2, rank 0] and offline [rank 1] give rank 0, rank 2, rank 1.
std::vector<STRU_MUTUAL_ENTRY> CMutualFrame::SortByNeeds(const std::vector<STRU_MUTUAL_ENTRY>& entries,
                                                         const std::vector<bool>& online) {
    std::vector<STRU_MUTUAL_ENTRY> parts[2];
    for (size_t i = 0; i < entries.size(); ++i)
        parts[i < online.size() && online[i] ? 0 : 1].push_back(entries[i]);
    std::vector<STRU_MUTUAL_ENTRY> out;
    for (auto& part : parts) {
        std::stable_sort(part.begin(), part.end(), [](const STRU_MUTUAL_ENTRY& a, const STRU_MUTUAL_ENTRY& b) {
            return NeedRank(a) < NeedRank(b);
        });
        for (const STRU_MUTUAL_ENTRY& e : part)
            if (!NoNeeds(e))
                out.push_back(e);
    }
    return out;
}

// Rows are pooled by index: an index within m_rows reuses that row, otherwise one more is loaded
// and appended. The pointer returned points into m_rows and holds only until the next append.
const STRU_MUTUAL_ROW* CMutualFrame::TakeRow(size_t index) {
    if (index < m_rows.size())
        return &m_rows[index];
    // The counter runs for as long as the program does, so names never repeat across windows.
    static uint32_t s_counter = 0;
    CEGUI::Window* row = nullptr;
    try {
        // Row names run MutualInfo0, MutualInfo1 and so on.
        row = CEGUI::CWindowMgr::LoadWindowLayout("MutualInfoFrame.layout",
                                                  ToGuiString(L"MutualInfo" + std::to_wstring(s_counter++)));
    } catch (const CEGUI::Exception&) {
        row = nullptr;
    }
    if (!row)
        return nullptr;
    wendrel::SetProperty(row, "DraggingEnabled", "false");
    // Handlers are connected once, when a row is loaded, and stay with the row through every
    // reuse.
    AddConnection(row->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                      CEGUI::Event::Subscriber(&CMutualFrame::OnRowClicked, this)));
    STRU_MUTUAL_ROW parts;
    parts.root = row;
    parts.head = ChildById(row, 1);
    parts.name = ChildById(row, 2);
    for (uint32_t k = 0; k < 3; ++k)
        if (CEGUI::Window* icon = parts.icons[k] = ChildById(row, 3 + k)) {
            AddConnection(icon->subscribeEvent(CEGUI::Window::EventMouseMove,
                                               CEGUI::Event::Subscriber(&CMutualFrame::OnIconHover, this)));
            AddConnection(icon->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                               CEGUI::Event::Subscriber(&CMutualFrame::OnIconLeave, this)));
        }
    m_rows.push_back(parts);
    return &m_rows.back();
}

// The rows of the previous build are hidden and taken out of the pane, then one row per entry is
// laid out from y = 6 downward at x = 10.
void CMutualFrame::Rebuild(bool newList) {
    for (CEGUI::Window* row : m_listed) {
        row->setVisible(false);
        if (m_pPane)
            m_pPane->removeChild(row);
    }
    m_listed.clear();
    IPlayerMgr* players = m_pGameCore ? m_pGameCore->GetPlayerMgr() : nullptr;
    // Players nearby carry fresher counters than the list.
    for (STRU_MUTUAL_ENTRY& e : m_working) {
        // Only players the player manager currently holds refresh their counters; the others keep
        // the values from the list.
        IPlayer* player = players ? players->GetPlayer(static_cast<uint32_t>(e.playerId)) : nullptr;
        if (const STRU_HOME_FAMINE_INFO* famine = player ? player->GetFamineInfo() : nullptr) {
            e.animals = famine->current[0];
            e.plants = famine->current[1];
            e.fish = famine->current[2];
        }
    }
    if (newList)
        m_working = m_received;
    // Entries whose player is not in the friend list are dropped, and a missing friend manager
    // drops them all, leaving m_working empty. An online value of 2 marks the friend as online.
    IFriendMgr* friends = m_pGameCore ? m_pGameCore->GetFriendMgr() : nullptr;
    std::vector<STRU_MUTUAL_ENTRY> known;
    std::vector<bool> online;
    for (const STRU_MUTUAL_ENTRY& e : m_working)
        if (const STRU_FRIEND_ENTRY* contact = friends ? friends->FindFriend(static_cast<uint32_t>(e.playerId)) : nullptr) {
            known.push_back(e);
            online.push_back(contact->online == 2);
        }
    // m_working takes the sorted list even when the pane or friend manager is missing, so Shown()
    // reflects it.
    m_working = SortByNeeds(known, online);
    if (!m_pPane || !friends)
        return;
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    float y = 6.0f;
    size_t next = 0;
    // next counts only rows actually taken, so after a failed load the following entry asks for
    // the same index again.
    for (const STRU_MUTUAL_ENTRY& e : m_working) {
        const STRU_MUTUAL_ROW* parts = TakeRow(next);
        if (!parts)
            continue;
        ++next;
        CEGUI::Window* row = parts->root;
        const STRU_FRIEND_ENTRY* contact = friends->FindFriend(static_cast<uint32_t>(e.playerId));
        const bool isOnline = contact && contact->online == 2;
        CEGUI::Window* head = parts->head;
        CEGUI::Window* name = parts->name;
        const STRU_HEAD_PICTURE* picture = data && contact ? data->GetHeadPicture(contact->headPicId) : nullptr;
        // Without a head picture the image is cleared, so a reused row shows no head left from an
        // earlier player.
        if (head) {
            if (picture)
                SetImageFromFile(picture->smallFile, 0, 0, 48, 48, head, true, 0.375f, 0.375f);
            else
                SetStaticImage(L"", head);
        }
        if (name)
            name->setText(ToGuiString(contact ? std::wstring(contact->name) : std::wstring()));
        // Head and name are enabled for online friends and disabled otherwise; a widget is changed
        // and redrawn only when its state differs, for example an online friend whose widget is
        // still disabled.
        for (CEGUI::Window* w : {head, name})
            if (w && w->isDisabled() == isOnline) {
                w->setEnabled(isOnline);
                w->invalidate();
            }
        // For ranks 0 to 2 the open needs fill the icon slots from the left in need order, each
        // icon taking its need index as ID; the remaining slots are hidden. Example: animals open,
        // plants none and fish open put Bone in slot 0 with ID 0 and Fish in slot 1 with ID 2, and
        // hide slot 2.
        if (NeedRank(e) != 3) {
            size_t slot = 0;
            for (int k = 0; k < 3; ++k)
                if (Need(e, k) < kNone)
                    if (CEGUI::Window* icon = parts->icons[slot++]) {
                        SetStaticImage(kNeeds[k].image, icon);
                        icon->setID(kNeeds[k].iconId);
                        icon->setVisible(true);
                    }
            for (; slot < 3; ++slot)
                if (CEGUI::Window* icon = parts->icons[slot])
                    icon->setVisible(false);
        } else {
            // No pattern: the icons as the layout made them, also on a row used before.
            for (uint32_t k = 0; k < 3; ++k)
                if (CEGUI::Window* icon = parts->icons[k]) {
                    // ID 3 + k makes OnIconHover set an empty tip, since only IDs below 3 have
                    // one.
                    SetStaticImage(L"", icon);
                    icon->setID(3 + k);
                    icon->setVisible(true);
                }
        }
        row->setVisible(true);
        // Clears any selection frame a reused row still showed.
        wendrel::SetProperty(row, "FrameEnabled", "false");
        m_pPane->addChild(row);
        row->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 10), CEGUI::UDim(0, y)));
        // The row ID is the player ID, which RowOf and OnRowClicked read back.
        row->setID(static_cast<uint32_t>(e.playerId));
        // Each row moves y down by its pixel height, truncated to whole pixels; a 40.7-pixel row
        // steps y from 6 to 46.
        y += static_cast<float>(static_cast<int>(row->getPixelSize().d_height));
        m_listed.push_back(row);
    }
}

CEGUI::Window* CMutualFrame::RowOf(int32_t playerId) const {
    for (CEGUI::Window* row : m_listed)
        if (row->getID() == static_cast<uint32_t>(playerId))
            return row;
    return nullptr;
}

// Any button but the right one selects. A right press returns false, leaving the event unhandled.
// A stored ID of 0 reads as no selection.
bool CMutualFrame::OnRowClicked(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || mouse->button == CEGUI::RightButton)
        return false;
    if (m_nSelectedRow)
        if (CEGUI::Window* previous = RowOf(m_nSelectedRow))
            wendrel::SetProperty(previous, "FrameEnabled", "false");
    // The press may land on a child: the row is the pane's child.
    CEGUI::Window* row = mouse->window;
    // Climbs from the pressed window until it reaches a listed row or the top. A press outside
    // every listed row returns true with the old frame already cleared and the stored IDs
    // unchanged.
    while (row && row->getParent() && std::find(m_listed.begin(), m_listed.end(), row) == m_listed.end())
        row = row->getParent();
    if (!row || std::find(m_listed.begin(), m_listed.end(), row) == m_listed.end())
        return true;
    // Both fields take the player ID; OnVisitClicked sends it only while m_nSelectedRow is
    // nonzero.
    m_nSelectedId = m_nSelectedRow = static_cast<int32_t>(row->getID());
    wendrel::SetProperty(row, "FrameEnabled", "true");
    return true;
}

// Sets the tooltip from the icon's ID: IDs 0 to 2 pick the matching kNeedTips entry, and any other
// ID gives an empty text.
bool CMutualFrame::OnIconHover(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (!window || !window->window)
        return true;
    const uint32_t need = window->window->getID();
    window->window->setTooltipText(ToGuiString(need < 3 ? kNeedTips[need] : L""));
    return true;
}

// Hides the shared tooltips frame when the pointer leaves an icon.
bool CMutualFrame::OnIconLeave(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

// Only a left click hides the frame; other buttons return false.
bool CMutualFrame::OnCloseClicked(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || mouse->button != CEGUI::LeftButton)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"MutualFrame");
    return true;
}

bool CMutualFrame::OnVisitClicked(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || mouse->button != CEGUI::LeftButton)
        return false;
    // Sends -1 when no row has been selected.
    return CFriendFrame::VisitFriend(m_pGameCore, m_pHintMgr, m_nSelectedRow ? m_nSelectedId : -1);
}

}  // namespace KZ
