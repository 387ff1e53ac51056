/*
 * Implements a window for setting gems into an equipment's sockets. Four slot references hold the
 * dragged items: entry 0 is the equipment and entries 1 to 3 are the gem windows, and each item
 * stays held in its source bag until ReleaseEntry or ReleaseGems gives it back. Refresh redraws
 * everything through WriteDescriptions and FillWindows, and it runs after each click and on most
 * subscribed messages. The free functions translate between gem windows and sockets; the layout
 * changes with the socket count, so one socket sits under window 2 and two sockets under windows 1
 * and 3. OK checks the items, may ask before replacing an inlaid gem, then CarryOut sends one
 * inlay request, and the result message empties all entries.
 */
#include "frames/items/InsetFrame.h"

#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/ItemOperation.h"
#include "frames/items/ItemSlots.h"
#include "frames/items/PlayerItemFrame.h"
#include "moltra/Engine.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/ToolWindow.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// Bag id used for the free-position check before an inlay and for the lock overlays that
// ReleaseEntry hides.
constexpr int32_t kMainBag = 2;
constexpr uint32_t kActionItems = 64;
constexpr int32_t kBattleState = 1;
constexpr int32_t kEquipmentKind = 1;
constexpr int32_t kGemKind = 22;
constexpr uint8_t kGemTypeAttrib = 132;
// Base for the ids given to gem windows that show an already inlaid gem. Window ids below it are
// bag positions, and ids 90 to 92 are sockets 0 to 2, so bag positions must stay below 90 for
// OnItemMouseMove to tell the two apart.
constexpr int32_t kInlaidGemId = 90;
constexpr const char* kInlayParticle = "data/particle/scene/ty_bsxq.pscript";

// A null core or a null state manager counts as not in battle.
bool IsBattle(IGameCore* core) {
    IGameStateMgr* state = core ? core->GetStateMgr() : nullptr;
    return state && state->GetState() == kBattleState;
}

// The gem window that stands for a socket with n sockets, 0 for none.
int WindowOfSocket(int socket, int n) {
    // Inverts SocketOfWindow by trying each window in turn. For example, with n = 2, socket 1
    // gives window 3 and socket 2 gives 0.
    for (int w = 1; w <= 3; ++w)
        if (SocketOfWindow(w, n) == socket)
            return w;
    return 0;
}

IItemData* GemData(IGameCore* core, int32_t typeId) {
    // Type ids 0 (empty socket) and -1 (no socket) return null without a lookup.
    IItemDataMgr* items = core && typeId != 0 && typeId != -1 ? core->GetItemDataMgr() : nullptr;
    return items ? items->GetItemData(typeId) : nullptr;
}

}  // namespace

// Counts every socket that exists, empty ones included: words {5000, 0, -1} give 2.
int STRU_INSET_SOCKETS::Count() const {
    int n = 0;
    for (int32_t word : words)
        n += word != -1;
    return n;
}

STRU_INSET_SOCKETS ReadSockets(IItem* equipment) {
    STRU_INSET_SOCKETS sockets;
    // A null item or a missing ext record leaves the defaults, all words -1, so Count() is 0 and
    // every later layout switch falls to its default.
    const STRU_GAME_ITEM_EXT* ext = equipment ? equipment->GetExtInfo() : nullptr;
    if (!ext)
        return sockets;
    for (int k = 0; k < 3; ++k) {
        sockets.words[k] = ext->sockets[k];
        sockets.types[k] = ext->extra[k];
    }
    return sockets;
}

uint32_t GemType(IItem* gem) {
    if (!gem)
        return 0;
    const std::map<uint8_t, uint32_t>* attribs = nullptr;
    // The ext data's attribute map is preferred; the attrib data is read only when there is no ext
    // data.
    if (const STRU_GAME_ITEM_DATA* data = gem->GetExtData())
        attribs = &data->attribs;
    else if (const STRU_ITEM_ATTRIB_DATA* data = gem->GetAttribData())
        attribs = &data->attribs;
    if (!attribs)
        return 0;
    auto it = attribs->find(kGemTypeAttrib);
    return it == attribs->end() ? 0 : it->second;
}

// A gem fits when it matches either of the two type bytes looked up for the window, or when the
// chosen "any" byte is 0xFF. For example, with types {4, 8, 0} and n = 2, window 3 reads first =
// 0, second = 8 and any = 8, so a type-8 gem fits and a type-4 gem does not.
bool GemFitsWindow(int w, uint32_t gemType, const STRU_INSET_SOCKETS& sockets) {
    const int n = sockets.Count();
    const uint8_t* s = sockets.types;
    uint8_t first = 0, second = 0, any = 0;
    switch (w) {
    case 1: first = second = any = s[0]; break;
    case 2: first = s[1], second = s[0], any = n == 1 ? s[0] : s[1]; break;
    case 3: first = s[2], second = s[1], any = n == 2 ? s[1] : s[2]; break;
    default: return false;
    }
    return any == 0xFF || gemType == first || gemType == second;
}

// Lists target sockets in gem-window order, which is the order PreSendCheck appends the gem
// records. With 3 sockets and gems in windows 2 and 3 the map is {1, 2, 0xFF}. With 2 sockets, a
// gem in window 1 maps to socket 0 and one in window 3 to socket 1. Without window 1, map[0] is
// socket 1 whatever window 3 holds.
std::array<uint8_t, 3> SocketMap(const STRU_INSET_SOCKETS& sockets, const bool placed[3]) {
    std::array<uint8_t, 3> map{{0xFF, 0xFF, 0xFF}};
    switch (sockets.Count()) {
    case 1: map[0] = 0; break;
    case 2:
        if (placed[0]) {
            map[0] = 0;
            map[1] = placed[2] ? 1 : 0xFF;
        } else {
            map[0] = 1;
        }
        break;
    case 3: {
        size_t next = 0;
        for (int w = 1; w <= 3; ++w)
            if (placed[w - 1])
                map[next++] = static_cast<uint8_t>(w - 1);
        break;
    }
    default: break;
    }
    return map;
}

// Window 0 is the equipment and never maps to a socket. With one socket only window 2 is used;
// with two, windows 1 and 3.
int SocketOfWindow(int w, int n) {
    switch (n) {
    case 1: return w == 2 ? 0 : -1;
    case 2: return w == 1 ? 0 : w == 3 ? 1 : -1;
    case 3: return w >= 1 && w <= 3 ? w - 1 : -1;
    default: return -1;
    }
}

// Type bytes other than those listed, including 0, get the default colour.
uint32_t SocketColour(uint8_t type) {
    switch (type) {
    case 1: return 0xFFFF0103;
    case 2: return 0xFFFBFF00;
    case 4: return 0xFFCFA0FF;
    case 8: return 0xFF00D343;
    case 16: return 0xFFFF00EC;
    case 32: return 0xFFFFCC00;
    case 255: return 0xFF90E6FF;
    default: return 0xFFFFFFFF;
    }
}

// ---- the window ----

CInsetFrame::CInsetFrame() : m_entries(4) {}

bool CInsetFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    if (m_pWndMgr) {
        m_pPickup = dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true));
        m_pTooltip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    }
    using Handler = bool (CInsetFrame::*)(const CEGUI::EventArgs&);
    // Null child windows are skipped, so a layout missing a child still creates. Each connection
    // is kept through AddConnection.
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, Handler handler) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    char path[48];
    for (int i = 0; i < 4; ++i) {
        // Layout names count from 1 while the arrays count from 0: InsetItem1 is m_pItems[0], the
        // equipment window.
        std::snprintf(path, sizeof path, "InsetFrame/InsetItem%d", i + 1);
        m_pItems[i] = GetChildWindow(path);
        std::snprintf(path, sizeof path, "InsetFrame/InsetImg%d", i + 1);
        m_pBacks[i] = GetChildWindow(path);
        bind(m_pItems[i], CEGUI::Window::EventMouseButtonDown, &CInsetFrame::OnItemMouseDown);
        bind(m_pItems[i], CEGUI::Window::EventMouseMove, &CInsetFrame::OnItemMouseMove);
        bind(m_pItems[i], CEGUI::Window::EventMouseLeavesArea, &CInsetFrame::OnHideTip);
        bind(m_pBacks[i], CEGUI::Window::EventMouseButtonDown, &CInsetFrame::OnItemMouseDown);
    }
    for (int i = 0; i < 3; ++i) {
        // Title names count from 0, and title i describes gem window i + 1.
        std::snprintf(path, sizeof path, "InsetFrame/Tit%d", i);
        m_pTitles[i] = GetChildWindow(path);
    }
    m_pExplain[0] = GetChildWindow("InsetFrame/ExplainImg1");
    m_pExplain[1] = GetChildWindow("InsetFrame/ExplainImg2");
    m_pEffect = GetChildWindow("InsetFrame/EffectImg");
    bind(GetChildWindow("InsetFrame/OK"), CEGUI::Window::EventMouseClick, &CInsetFrame::OnOkClick);
    bind(GetChildWindow("InsetFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CInsetFrame::OnCloseClick);
    // Moving the mouse over the frame background hides the tooltip that the item windows show.
    bind(m_pRootWnd, CEGUI::Window::EventMouseMove, &CInsetFrame::OnHideTip);
    // Glued to the bag, so that both move together.
    CBaseDlg* bag = m_pWndMgr ? m_pWndMgr->GetDlg(L"PlayerItemFrame", true) : nullptr;
    if (auto* dock = dynamic_cast<CEGUI::CToolWindow*>(bag ? bag->GetRootWindow() : nullptr))
        dock->AddConglutinationSubWnd(m_pRootWnd);
    return true;
}

void CInsetFrame::Reset() {
    // The glue added in Create is removed only if the frame was created, before the base reset
    // tears the windows down.
    if (m_bCreated && m_pWndMgr) {
        CBaseDlg* bag = m_pWndMgr->GetDlg(L"PlayerItemFrame", false);
        if (auto* dock = dynamic_cast<CEGUI::CToolWindow*>(bag ? bag->GetRootWindow() : nullptr))
            dock->DelConglutinationSubWnd(m_pRootWnd);
    }
    // Child pointers are cleared so that nothing keeps windows the base reset destroys.
    for (auto* list : {m_pItems, m_pBacks})
        for (int i = 0; i < 4; ++i)
            list[i] = nullptr;
    m_pTitles[0] = m_pTitles[1] = m_pTitles[2] = nullptr;
    m_pExplain[0] = m_pExplain[1] = m_pEffect = nullptr;
    CBaseDlg::Reset();
}

void CInsetFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    // The message-box answer is not in this list. OnMessage drops that subscription again after
    // handling one answer.
    for (uint32_t id : {MSG_20041F, MSG_200423, MSG_200426, MSG_200428, MSG_200424, MSG_20043B, MSG_200785,
                        MSG_200786})
        m_pPublisher->Subscribe(id, this);
}

bool CInsetFrame::Visible() const { return m_bCreated && m_pRootWnd && m_pRootWnd->isVisible(); }

// Messages act only while the window shows; they never create it.
void CInsetFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (!Visible())
        return;
    switch (id) {
    case MSG_20041F:
    case MSG_200423:
    case MSG_200424:
    case MSG_200426:
    case MSG_200428:
    case MSG_20043B:
    // These ids only trigger a redraw from the current entries.
    case MSG_200786: Refresh(); break;
    case MSG_200785: OnResult(wParam, lParam); break;
    case MSG_MSGBOX_ANSWER:
        OnAnswer(wParam, lParam);
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        break;
    default: break;
    }
}

void CInsetFrame::ShowText(uint32_t textId) {
    if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(textId);
}

// w must be 0 to 3. It returns null when the slot no longer resolves to an item.
IItem* CInsetFrame::EntryItem(int w) const { return SlotItem(m_pGameCore, m_entries[static_cast<size_t>(w)]); }

// Gives entry w's item back to the bag it came from and empties the entry.
void CInsetFrame::ReleaseEntry(int w, bool hideOverlay) {
    STRU_ITEM_SLOT_REF& entry = m_entries[static_cast<size_t>(w)];
    if (!IsSlotFilled(entry))
        return;
    // Position and bag are copied first so the overlay step uses the values the entry held before
    // ReleaseSlot ran.
    const uint8_t position = entry.position, bagId = entry.bagId;
    ReleaseSlot(m_pGameCore, entry);
    auto* bag = m_pWndMgr ? dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", true)) : nullptr;
    // Only main-bag positions below 60 get their lock overlay hidden.
    if (hideOverlay && bag && bagId == kMainBag && position < 60)
        bag->SetLockImgVisible(false, position);
}

// Releases the gem entries; with onlyWhenUnlocked an entry whose bag does not release it stays.
void CInsetFrame::ReleaseGems(bool onlyWhenUnlocked) {
    for (int w = 1; w <= 3; ++w) {
        STRU_ITEM_SLOT_REF& entry = m_entries[static_cast<size_t>(w)];
        if (!IsSlotFilled(entry))
            continue;
        if (!onlyWhenUnlocked) {
            ReleaseEntry(w, true);
            continue;
        }
        IBag* bag = HeroBag(m_pGameCore, entry.bagId);
        // On this path the entry is cleared only when the bag reports the release, and no lock
        // overlay is touched.
        if (bag && bag->ReleaseItem(entry.position))
            ClearSlotRef(entry);
    }
}

// ---- drawing ----

void CInsetFrame::ClampToScreen() {
    CBaseDlg::ClampToScreen();
    Refresh();
}

void CInsetFrame::Refresh() {
    // Without equipment the socket backgrounds of the gem windows are hidden. With equipment,
    // FillWindows sets them.
    if (!IsSlotFilled(m_entries[0]))
        for (int i = 1; i < 4; ++i)
            if (m_pBacks[i])
                m_pBacks[i]->setVisible(false);
    for (CEGUI::Window* item : m_pItems)
        if (item)
            ClearSlotLook(item);
    WriteDescriptions();
    // Ids are reset to -1 so that OnItemMouseMove ignores every window that FillWindows does not
    // mark again.
    for (CEGUI::Window* item : m_pItems)
        if (item)
            item->setID(static_cast<CEGUI::uint>(-1));
    FillWindows();
    if (auto* bag = m_pWndMgr ? dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", true)) : nullptr)
        bag->SetBagMode(1);
}

void CInsetFrame::WriteDescriptions() {
    IItem* equipment = EntryItem(0);
    if (!equipment) {
        for (CEGUI::Window* title : m_pTitles)
            if (title)
                title->setText("");
        return;
    }
    const STRU_INSET_SOCKETS sockets = ReadSockets(equipment);
    const int n = sockets.Count();
    bool shown = false;
    // The first help image shows once any socket is inlaid or any gem window holds a gem; the
    // second shows otherwise.
    for (int k = 0; k < 3; ++k)
        shown = shown || sockets.Occupied(k);
    for (int w = 1; w <= 3; ++w)
        shown = shown || IsSlotFilled(m_entries[static_cast<size_t>(w)]);
    if (m_pExplain[0])
        m_pExplain[0]->setVisible(shown);
    if (m_pExplain[1])
        m_pExplain[1]->setVisible(!shown);
    // Line w tells of gem window w's gem, else of the inlaid gem of the socket the window stands for.
    for (int w = 1; w <= 3; ++w) {
        std::wstring text;
        if (IItem* gem = EntryItem(w)) {
            text = gem->GetDescText();
        } else if (const int socket = SocketOfWindow(w, n); socket >= 0 && sockets.Occupied(socket)) {
            IItemData* data = GemData(m_pGameCore, sockets.words[socket]);
            if (data && data->GetDescription())
                text = data->GetDescription();
        }
        if (m_pTitles[w - 1])
            m_pTitles[w - 1]->setText(ToGuiString(text));
    }
}

void CInsetFrame::FillWindows() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Entry 0 is drawn first. Its loop puts inlaid gems on the gem windows, and a gem window with
    // its own placed gem then overdraws that icon and id.
    for (int w = 0; w < 4; ++w) {
        const STRU_ITEM_SLOT_REF& entry = m_entries[static_cast<size_t>(w)];
        CEGUI::Window* window = m_pItems[w];
        if (!IsSlotFilled(entry) || !window)
            continue;
        IItem* item = EntryItem(w);
        // The bag position and bag id stored on the window are what OnItemMouseMove uses to find
        // the item again.
        window->setID(entry.position);
        window->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(entry.bagId)));
        window->setEnabled(true);
        window->setProperty("ImageColours", GetWhiteColourRect());
        // A filled entry whose item is gone is drawn empty but keeps its id, so the tooltip
        // handler finds no item and hides.
        if (!item) {
            ClearSlotLook(window);
            continue;
        }
        DrawItemIcon(window, item);
        if (item->IsEquipment() && hero && !hero->CanEquip(item))
            window->setProperty("ImageColours", GetRedColourRect());
        // Items of any kind other than equipment or gem are greyed and disabled. This can only be
        // reached through stale entries, because OnItemMouseDown rejects those kinds.
        if (item->GetKind() != kEquipmentKind && item->GetKind() != kGemKind) {
            window->setEnabled(false);
            window->setProperty("ImageColours", GetDarkGreyColourRect());
        }
        if (w != 0)
            continue;
        // The equipment's inlaid gems and socket backgrounds.
        const STRU_INSET_SOCKETS sockets = ReadSockets(item);
        const int n = sockets.Count();
        for (int k = 0; k < 3; ++k) {
            const int gemWindow = WindowOfSocket(k, n);
            IItemData* data = sockets.Occupied(k) ? GemData(m_pGameCore, sockets.words[k]) : nullptr;
            CEGUI::Window* target = gemWindow ? m_pItems[gemWindow] : nullptr;
            std::wstring file;
            int32_t left = 0, top = 0, right = 0, bottom = 0;
            if (!data || !target)
                continue;
            if (data->GetIcon(&file, &left, &top, &right, &bottom))
                SetImageFromFile(file, left, top, right, bottom, target, true, 1.0f, 1.0f);
            // Ids 90 + k mark an inlaid gem so the tooltip reads socket k of the equipment rather
            // than a bag position.
            target->setID(static_cast<CEGUI::uint>(kInlaidGemId + k));
            target->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(entry.bagId)));
        }
        for (int g = 1; g <= 3; ++g) {
            CEGUI::Window* back = m_pBacks[g];
            const int socket = SocketOfWindow(g, n);
            if (!back)
                continue;
            // Backgrounds show only for windows that stand for a socket. With one socket only
            // window 2's background shows.
            back->setVisible(socket >= 0);
            if (socket >= 0)
                back->setProperty("ImageColours", MakeColourRect(SocketColour(sockets.types[socket])));
        }
    }
}

// ---- placing and taking out ----

int CInsetFrame::WindowIndex(const CEGUI::Window* window) const {
    // Only the item windows match. Clicks on the background windows give -1, and the handler
    // returns false for them.
    for (int w = 0; w < 4; ++w)
        if (window && window == m_pItems[w])
            return w;
    return -1;
}

bool CInsetFrame::OnItemMouseDown(const CEGUI::EventArgs& args) {
    const auto& mouse = static_cast<const CEGUI::MouseEventArgs&>(args);
    const int w = WindowIndex(mouse.window);
    if (w < 0)
        return false;
    STRU_ITEM_SLOT_REF& entry = m_entries[static_cast<size_t>(w)];
    if (mouse.button == CEGUI::RightButton) {
        ReleaseEntry(w, true);
    } else if (mouse.button == CEGUI::LeftButton) {
        CEGUI::STRU_PICKUP_INFO* pickup = CarriedInfo(m_pPickup);
        const uint32_t kind = pickup ? pickup->kind : 0;
        // The carried item must be of pickup kind 1, 2, 3 or 5, and nothing is placed during
        // battle. In both cases the click still clears the ids and redraws below.
        if ((kind == 1 || kind == 2 || kind == 3 || kind == 5) && !IsBattle(m_pGameCore)) {
            IBag* from = HeroBag(m_pGameCore, static_cast<int32_t>(pickup->container));
            IItem* item = from && pickup->index >= 0 && pickup->index < 255 ? from->GetItem(pickup->index, 0) : nullptr;
            if (!item)
                return true;
            if (w == 0 && item->GetKind() != kEquipmentKind)
                return true;
            // The socket type check applies only when equipment is already placed. A gem placed
            // first is not checked against equipment added later.
            if (w != 0 && EntryItem(0) && !GemFitsWindow(w, GemType(item), ReadSockets(EntryItem(0))))
                return true;
            if (w != 0 && item->GetKind() != kGemKind)
                return true;
            if (from->IsItemBlocked(pickup->index)) {
                ShowText(7046);
                return true;
            }
            // Read before the release, so the type comparison below sees the equipment that was in
            // the window.
            const int32_t previousType = m_entries[0].typeId;
            // The item this window held goes back to its own bag.
            ReleaseEntry(w, true);
            from->HoldItem(pickup->index);
            // Swapping in equipment of another type gives back every placed gem, because the gems
            // were matched to the old sockets. Equipment of the same type keeps them.
            if (w == 0 && static_cast<int32_t>(item->GetTypeId()) != previousType)
                ReleaseGems(false);
            entry.count = item->GetCount();
            entry.position = static_cast<uint8_t>(pickup->index);
            entry.typeId = static_cast<int32_t>(item->GetTypeId());
            entry.bagId = static_cast<uint8_t>(pickup->container);
            // The entry now references the held item, so the carried copy is dropped.
            m_pPickup->CancelPickup();
        }
    }
    for (CEGUI::Window* item : m_pItems)
        if (item)
            item->setID(static_cast<CEGUI::uint>(-1));
    Refresh();
    return true;
}

// ---- the inlay ----

bool CInsetFrame::OnOkClick(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return false;
    if (!hero->IsActionAllowed(kActionItems)) {
        ShowText(9050);
        return true;
    }
    IBag* mainBag = HeroBag(m_pGameCore, kMainBag);
    // A negative FindFreePos means the main bag has no free position.
    if (!mainBag || mainBag->FindFreePos() < 0) {
        ShowText(21003);
        return true;
    }
    IItem* equipment = EntryItem(0);
    bool placed[3] = {};
    for (int w = 1; w <= 3; ++w) {
        IItem* gem = EntryItem(w);
        placed[w - 1] = gem != nullptr;
        // A gem serves equipment up to its own level.
        if (gem && equipment && equipment->GetLevel() > gem->GetGemLevel())
            return true;
    }
    if (!equipment)
        return true;
    const STRU_INSET_SOCKETS sockets = ReadSockets(equipment);
    bool replaces = false;
    switch (sockets.Count()) {
    // With one socket every placed gem goes to socket 0, whichever window holds it.
    case 1: replaces = sockets.Occupied(0) && (placed[0] || placed[1] || placed[2]); break;
    // Two sockets use windows 1 and 3. A gem in window 2 never replaces anything here.
    case 2: replaces = (sockets.Occupied(0) && placed[0]) || (sockets.Occupied(1) && placed[2]); break;
    case 3:
        for (int k = 0; k < 3; ++k)
            replaces = replaces || (sockets.Occupied(k) && placed[k]);
        break;
    default: break;
    }
    // m_bAsking marks the question as open, so OnAnswer ignores answers to any other prompt.
    if (replaces) {
        m_bAsking = true;
        ShowMsgBoxNoArgs(7089, TAG_REPLACE);
        return true;
    }
    CarryOut();
    return true;
}

void CInsetFrame::OnAnswer(MsgValue tag, MsgValue answer) {
    if (static_cast<uint32_t>(tag) != TAG_REPLACE || !m_bAsking)
        return;
    m_bAsking = false;
    // Answer value 2 goes on with the inlay. Any other answer gives back the gems, keeping those
    // the bag does not release, and redraws.
    if (static_cast<uint32_t>(answer) == 2) {
        CarryOut();
        return;
    }
    ReleaseGems(true);
    Refresh();
}

// Every placed item must still be the one that was placed; null records mean the check failed.
bool CInsetFrame::PreSendCheck(std::vector<STRU_ITEM_SLOT_REF>* records) {
    IItem* equipment = EntryItem(0);
    bool placed[3] = {};
    bool anyGem = false;
    for (int w = 1; w <= 3; ++w) {
        IItem* gem = EntryItem(w);
        // A gem counts as placed only if the slot still holds the type recorded when it was
        // dropped.
        const bool same = gem && static_cast<int32_t>(gem->GetTypeId()) == m_entries[static_cast<size_t>(w)].typeId;
        placed[w - 1] = same;
        anyGem = anyGem || same;
    }
    const bool sameEquipment = equipment && static_cast<int32_t>(equipment->GetTypeId()) == m_entries[0].typeId;
    if (!sameEquipment || !anyGem) {
        ShowText(7040);
        return false;
    }
    // The map is stored before the remaining checks. OnResult resets it to all 0xFF.
    m_socketMap = SocketMap(ReadSockets(equipment), placed);
    if (!equipment->IsEquipment())
        return false;
    if (!equipment->CanInlay()) {
        ShowText(7042);
        return false;
    }
    // Records go equipment first, then the gems in window order. This is the order the socket
    // map's entries refer to.
    records->push_back(m_entries[0]);
    for (int w = 1; w <= 3; ++w)
        if (placed[w - 1])
            records->push_back(m_entries[static_cast<size_t>(w)]);
    return true;
}

void CInsetFrame::CarryOut() {
    // Any earlier particle is removed before the new one is set at the window's centre. This
    // happens before the checks below.
    if (m_pEffect) {
        CEGUI::CWindowExt::DelParticle(m_pEffect);
        const CEGUI::Sizef size = m_pEffect->getPixelSize();
        CEGUI::CWindowExt::SetParticle(m_pEffect, GetRenderer(), kInlayParticle, static_cast<int16_t>(size.d_width / 2),
                                       static_cast<int16_t>(size.d_height / 2));
    }
    std::vector<STRU_ITEM_SLOT_REF> records;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero || !PreSendCheck(&records))
        return;
    // The socket map travels in the low three bytes of the request's extra value, gem by gem.
    const uint32_t map = m_socketMap[0] | (static_cast<uint32_t>(m_socketMap[1]) << 8) |
                         (static_cast<uint32_t>(m_socketMap[2]) << 16);
    hero->RequestItemOperation(kItemOpInlay, records, map, 0);
}

void CInsetFrame::OnResult(MsgValue textId, MsgValue record) {
    const STRU_ITEM_OP_RESULT* result = ItemOpResultOf(record);
    // Results of other item operations are left to their own windows.
    if (!result || result->operation != static_cast<int8_t>(kItemOpInlay))
        return;
    auto* bag = m_pWndMgr ? dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", true)) : nullptr;
    if (!bag)
        return;
    // When equipment is still placed, all four entries go back to their bags and the window is
    // redrawn empty.
    if (IsSlotFilled(m_entries[0])) {
        for (int w = 0; w < 4; ++w)
            ReleaseEntry(w, true);
        for (CEGUI::Window* item : m_pItems)
            if (item)
                item->setID(static_cast<CEGUI::uint>(-1));
        Refresh();
    }
    // Runs in every case, giving back gems still held when no equipment entry remained.
    ReleaseGems(false);
    if (HasItemOpText(textId))
        ShowText(static_cast<uint32_t>(textId));
    bag->SetBagMode(1);
    // Cleared so a stale map never rides on a later request.
    m_socketMap = {{0xFF, 0xFF, 0xFF}};
}

bool CInsetFrame::OnClose(const CEGUI::EventArgs&) {
    auto* bag = m_pWndMgr ? dynamic_cast<CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", true)) : nullptr;
    // Without the bag frame nothing is released and the window stays open, but the event still
    // counts as handled.
    if (!bag)
        return true;
    for (int w = 0; w < 4; ++w)
        ReleaseEntry(w, true);
    HideTooltip();
    m_pWndMgr->HideFrameByName(L"InsetFrame");
    bag->RefreshBagMode();
    if (m_pPublisher)
        m_pPublisher->Send(MSG_NPC_SUBWINDOW_CLOSED, 0, 0, 0, 0);
    return true;
}

bool CInsetFrame::OnHidden(const CEGUI::EventArgs&) { return false; }

// ---- tooltips ----

bool CInsetFrame::OnItemMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = EventWindow(args);
    // Id -1 marks a window Refresh left unmarked, such as an empty gem window.
    if (!window || static_cast<int32_t>(window->getID()) == -1)
        return false;
    const int32_t id = static_cast<int32_t>(window->getID());
    IBag* bag = HeroBag(m_pGameCore, static_cast<int32_t>(reinterpret_cast<uintptr_t>(window->getUserData())));
    IItem* item = nullptr;
    IItemData* gemData = nullptr;
    // Ids below the base are bag positions in the bag stored as user data. Ids from 90 to 92 are
    // socket words of the placed equipment.
    if (id < kInlaidGemId) {
        item = bag ? bag->GetItem(id, 0) : nullptr;
    } else if (IItem* equipment = EntryItem(0); equipment && id - kInlaidGemId < 3) {
        const int32_t word = ReadSockets(equipment).words[id - kInlaidGemId];
        gemData = word != 0 && word != -1 ? GemData(m_pGameCore, word) : nullptr;
    }
    const CEGUI::STRU_PICKUP_INFO* pickup = CarriedInfo(m_pPickup);
    // No tooltip is shown for the window the carried item was picked up from.
    const bool picked = pickup && pickup->kind != 0 && pickup->source == window;
    if ((!item && !gemData) || picked || !m_pTooltip || !m_pWndMgr) {
        HideTooltip();
        return true;
    }
    // The same slot under a visible tooltip only updates it (again = true), instead of showing the
    // tooltip frame anew.
    const bool again = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && id == m_nTipSlot;
    if (!again) {
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        m_nTipSlot = id;
    }
    const CEGUI::Vector2f at = MousePosition();
    if (item)
        m_pTooltip->ShowObjectTip(item, at.d_x, at.d_y, 0, again, false);
    else
        m_pTooltip->ShowItemInfoTip(gemData->GetTipData(), gemData->GetIconInfo(), nullptr, at.d_x, at.d_y, 0, again,
                                    false);
    return true;
}

bool CInsetFrame::OnHideTip(const CEGUI::EventArgs&) {
    HideTooltip();
    return true;
}

void CInsetFrame::HideTooltip() {
    // The tooltip frame is hidden only when it is visible, so the frequent mouse-move calls do
    // nothing otherwise.
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
}

}  // namespace KZ
