/*
 * Shows one row per item of a shared loot roll, each with need, greed and pass buttons, a rich
 * text of the players' state and the item's icon with its tooltip. A start message hides the
 * previous rows, takes up to five row windows from a pool that is kept and reused from roll to
 * roll, and tags each row with a 64-bit id built from the roll id and the item index. Clicks send
 * the choice through the heads logic and lock the row. The all-chosen and result messages find the
 * row again by that id and rewrite its text, while UpdateScenePosition advances the roll's minute
 * and redraws the bar about once a second.
 */
#include "frames/heads/RollFrame.h"

#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/common/TooltipsFrame.h"
#include "quenby/GameCore.h"
#include "quenby/Items.h"
#include "quenby/MenuLogic.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

// Checks each child before searching below it, so a direct child wins over a deeper window with
// the same id. A null window gives null.
CEGUI::Window* FindChildById(CEGUI::Window* window, unsigned int id) {
    if (!window)
        return nullptr;
    for (size_t i = 0; i < window->getChildCount(); ++i) {
        CEGUI::Window* child = window->getChildAtIdx(i);
        if (child->getID() == id)
            return child;
        if (CEGUI::Window* deeper = FindChildById(child, id))
            return deeper;
    }
    return nullptr;
}

namespace {
constexpr uint32_t kMsgStart = 0x200792;
constexpr uint32_t kMsgAllChosen = 0x200793;
constexpr uint32_t kMsgResult = 0x200794;
constexpr uint32_t kMsgIdle = 0x20055F;
// The most rows handed out at once; GetPoolRow gives null past it.
constexpr uint32_t kRowRoom = 5;
constexpr uint32_t kLineColour = 0xFFFAF7DD;

CEGUI::Window* FindById(CEGUI::Window* window, CEGUI::uint id) { return FindChildById(window, id); }

// Rows keep their 64-bit id in a user string: the toolkit's own id is 32 bits wide.
uint64_t RowId(const CEGUI::Window* row) {
    // A row without the tag gives all bits set, so it matches no roll with a small item index.
    if (!row || !row->isUserStringDefined("RollRowId"))
        return 0xFFFFFFFFFFFFFFFFull;
    // The tag is the decimal text that StartRoll writes with std::to_string.
    return std::stoull(row->getUserString("RollRowId").c_str());
}

bool Matches(const CEGUI::Window* row, uint32_t rollId, uint32_t itemIndex) {
    return RowId(row) == RollRowId(rollId, itemIndex);
}

// Formats one int into a 40-character buffer; used for the "Player%d" fallbacks and for roll
// points.
std::wstring Numbered(const wchar_t* format, int value) {
    wchar_t text[40];
    std::swprintf(text, 40, format, value);
    return text;
}
}  // namespace

// Shared by every CRollFrame: the time collected toward the next once-a-second redraw.
uint32_t CRollFrame::s_dwAccumulated = 0;

// Example: roll 7, item 2 gives 0x0000000200000007. OnChoice splits it back with a shift of 32 and
// a cast to 32 bits.
uint64_t RollRowId(uint32_t rollId, uint32_t itemIndex) {
    return (static_cast<uint64_t>(itemIndex) << 32) | rollId;
}

// Example: 250 hundredths give 2 with a remainder, so 3 is shown; 300 gives exactly 3. The value
// is read as unsigned before dividing.
uint32_t ShownRollPoints(int32_t points) {
    const uint32_t raw = static_cast<uint32_t>(points);
    return raw / 100 + (raw % 100 != 0 ? 1 : 0);
}

void CRollFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The frame is built on its first message, so a roll can arrive before the window was ever
    // opened. If building fails, the message is dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    switch (id) {
    case kMsgStart:
        // The counters are cleared before StartRoll because StartRoll uses m_byItemCount as the
        // next free slot of m_items, and ShowResult compares m_byResults with the item count.
        m_dwElapsed = 0;
        m_byResults = 0;
        m_byItemCount = 0;
        if (const auto* start = reinterpret_cast<const STRU_ROLL_START*>(lParam))
            StartRoll(*start);
        break;
    case kMsgAllChosen:
        // wParam carries the item index and lParam the roll id, the reverse of RollRowId's
        // argument order.
        OnAllChosen(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        break;
    case kMsgResult:
        // Counted before the payload is checked; ShowResult compares this count with the item
        // count.
        ++m_byResults;
        if (const auto* result = reinterpret_cast<const STRU_ROLL_RESULT*>(lParam))
            ShowResult(*result);
        break;
    default:
        break;
    }
}

bool CRollFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Children are looked up by their layout names. Any that is missing stays null, and each later
    // use checks for it.
    m_pPane = dynamic_cast<CEGUI::ScrollablePane*>(GetChildWindow("RollFrame/ScrollablePane2"));
    m_pProgress = dynamic_cast<CEGUI::ProgressBar*>(GetChildWindow("RollFrame/Experience"));
    m_pProgressText = GetChildWindow("RollFrame/ExperienceDesc");
    if (CEGUI::Window* close = GetChildWindow("RollFrame/Close"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CRollFrame::OnClose, this)));
    CenterOnScreen();
    // No rows are in use at the start. The vector only reserves room for five windows here;
    // GetPoolRow builds them.
    m_dwPoolUsed = 0;
    m_pool.reserve(kRowRoom);
    if (m_pRootWnd)
        m_pRootWnd->setVisible(false);
    return true;
}

void CRollFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {kMsgStart, kMsgAllChosen, kMsgResult, kMsgIdle})
        publisher->Subscribe(id, this);
}

bool CRollFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"RollFrame", false, true);
    if (m_pRootWnd)
        m_pRootWnd->setVisible(false);
    return true;
}

CEGUI::Window* CRollFrame::GetPoolRow() {
    // Hands out rows in order: the n-th call since the last rewind returns the n-th pooled window,
    // building it only the first time.
    if (m_dwPoolUsed >= kRowRoom)
        return nullptr;
    const uint32_t used = ++m_dwPoolUsed;
    // A row built for an earlier roll is reused as it is, together with the event bindings made
    // when it was built.
    if (m_pool.size() >= used)
        return m_pool[used - 1];
    // The prefixed layout's root is "<position>RollItemFrame": a window left from an earlier
    // frame object of that name is taken over.
    char name[48];
    // For the third row, the name looked up is "3RollItemFrame", and the layout is loaded with the
    // prefix "3".
    std::snprintf(name, sizeof name, "%uRollItemFrame", used);
    CEGUI::Window* row = CEGUI::CWindowMgr::GetWindow(name);
    if (!row) {
        // A failed layout load is caught and treated like a missing window.
        try {
            row = CEGUI::CWindowMgr::LoadWindowLayout("RollItemFrame.layout", std::to_string(used).c_str(), "");
        } catch (const CEGUI::Exception&) {
            row = nullptr;
        }
    }
    // Undoing the count keeps m_dwPoolUsed equal to the rows actually handed out, so the next call
    // tries the same position again.
    if (!row) {
        --m_dwPoolUsed;
        return nullptr;
    }
    using Handler = bool (CRollFrame::*)(const CEGUI::EventArgs&);
    // Binds a handler to the first window with the given toolkit id inside the row. Ids 3, 4 and 5
    // are the need, greed and pass buttons, and id 1 is the item icon.
    auto bind = [&](CEGUI::uint id, const CEGUI::String& event, Handler handler) {
        if (CEGUI::Window* window = FindById(row, id))
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(3, CEGUI::Window::EventMouseClick, &CRollFrame::OnNeedClick);
    bind(4, CEGUI::Window::EventMouseClick, &CRollFrame::OnGreedClick);
    bind(5, CEGUI::Window::EventMouseClick, &CRollFrame::OnPassClick);
    bind(1, CEGUI::Window::EventMouseMove, &CRollFrame::OnIconMouseMove);
    bind(1, CEGUI::Window::EventMouseLeavesArea, &CRollFrame::OnIconMouseLeave);
    m_pool.push_back(row);
    return row;
}

std::wstring CRollFrame::PlayerName(int32_t playerId, const std::wstring& unknown) const {
    // The hero is checked first, then the menu logic's player list. The fallback text is used when
    // neither knows the id.
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (hero && static_cast<uint32_t>(playerId) == hero->GetId())
        return hero->GetName() ? hero->GetName() : L"";
    if (const STRU_MENU_PLAYER* player = GetMenuLogic()->GetPlayer(static_cast<uint32_t>(playerId)))
        return player->name;
    return unknown;
}

void CRollFrame::SetRowText(CEGUI::Window* row, const std::wstring& text) {
    // Id 6 in a row is the rich text box; each call replaces all of its text with one format.
    auto* edit = dynamic_cast<CEGUI::CRichEdit*>(FindById(row, 6));
    if (!edit)
        return;
    edit->ResetContent();
    edit->SetReadOnly(true);
    CEGUI::STRU_RICH_ITEM format;
    format.type = 0;
    format.colour = kLineColour;
    format.size = 9;
    format.effect = 0;
    format.effectColour = 0xFF000000;
    edit->AppendFormatText(text, format);
}

void CRollFrame::SetRowButtons(CEGUI::Window* row, bool enabled) {
    for (CEGUI::uint id : {3u, 4u, 5u})
        if (CEGUI::Window* button = FindById(row, id))
            button->setEnabled(enabled);
}

void CRollFrame::StartRoll(const STRU_ROLL_START& start) {
    // Without a player manager the start is ignored entirely, and the previous rows stay on
    // screen.
    if (!m_pGameCore || !m_pGameCore->GetPlayerMgr())
        return;
    // The previous roll's rows are hidden and taken out of the pane but kept in the pool. The pool
    // is then rewound so they are handed out again from the first.
    for (CEGUI::Window* row : m_activeRows) {
        row->setVisible(false);
        if (m_pPane)
            m_pPane->removeChild(row);
    }
    m_activeRows.clear();
    m_dwPoolUsed = 0;
    // Counts from the game logic are bounded to the five rows and players the records hold.
    const uint8_t itemCount = std::min<uint8_t>(start.byItemCount, STRU_ROLL_START::kMax);
    const uint8_t playerCount = std::min<uint8_t>(start.byPlayerCount, STRU_ROLL_START::kMax);
    // The bar counts up from the time already gone. With 45 seconds left, 60000 - 45000 = 15000 ms
    // are shown as elapsed; anything above 60 seconds left counts as 60.
    m_dwElapsed = kRollMs - std::min<uint32_t>(start.dwSecondsLeft, 60) * 1000;
    // The height is 80 pixels plus 125 per row, so three items make the window 455 pixels high.
    if (m_pRootWnd)
        m_pRootWnd->setHeight(CEGUI::UDim(0, static_cast<float>(itemCount * 125 + 80)));
    CenterOnScreen();
    IHero* hero = m_pGameCore->GetHero();
    IItemDataMgr* items = m_pGameCore->GetItemDataMgr();
    for (uint8_t i = 0; i < itemCount; ++i) {
        CEGUI::Window* row = GetPoolRow();
        if (!row)
            break;
        if (m_pPane) {
            // Rows are stacked with one pixel between them: the offset is the row height plus one,
            // times the number of rows already placed.
            const float y = (row->getPixelSize().d_height + 1.0f) * static_cast<float>(m_activeRows.size());
            m_pPane->addChild(row);
            row->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, y)));
        }
        row->setVisible(true);
        // The tag is written before anything below can skip the row, so every shown row can be
        // found by the later messages.
        row->setUserString("RollRowId", std::to_string(RollRowId(start.dwRollId, i)).c_str());
        m_activeRows.push_back(row);
        std::wstring lines;
        // One waiting line per player. Players unknown to both the hero and the menu logic show as
        // "Player" followed by their position in the list.
        for (uint8_t j = 0; j < playerCount; ++j) {
            const int32_t id = start.anPlayerIds[j];
            if (hero && static_cast<uint32_t>(id) == hero->GetId())
                lines += L"你在等待中";
            else
                lines += PlayerName(id, Numbered(L"Player%d", j)) + L"等待中";
            lines += L"\n";
        }
        SetRowText(row, lines);
        // An item whose type has no data skips the rest of this loop: its icon, name, tooltip slot
        // and the button enabling at the end.
        IItemData* data = items ? items->GetItemData(static_cast<int32_t>(start.items[i].dwTypeId)) : nullptr;
        if (!data)
            continue;
        const STRU_ITEM_ICON_INFO* icon = data->GetIconInfo();
        if (icon) {
            wchar_t file[64];
            // The icon file is the icon number in three digits under "pic/item/" with an "h.jna"
            // ending; icon 7 gives "pic/item/007h.jna".
            std::swprintf(file, 64, L"%ls%03dh.jna", L"pic/item/", static_cast<int>(icon->icon));
            SetImageFromFile(file, icon->left, icon->top, icon->right, icon->bottom, FindById(row, 1), true, 1.0f,
                             1.0f);
        }
        if (CEGUI::Window* name = FindById(row, 2))
            name->setText(ToGuiString(data->GetName() ? data->GetName() : L""));
        // k counts only items that have data, so it can be lower than the row index i. m_items[k]
        // and the icon box id 1000 + 10k stay paired for the tooltip lookup.
        const uint8_t k = m_byItemCount;
        // Only the STRU_PURE_ITEM_EXT_INFO part of the slot is assigned from the item's extension;
        // without one, the whole slot is reset.
        if (start.items[i].pExt)
            static_cast<STRU_PURE_ITEM_EXT_INFO&>(m_items[k]) = *start.items[i].pExt;
        else
            m_items[k] = STRU_ITEM_EXT_INFO();
        // dwValue2 keeps the item's type id, which OnIconMouseMove uses to find the item data
        // again.
        m_items[k].dwValue2 = start.items[i].dwTypeId;
        // The icon's parent box carries the slot number, so the third item with data gets 1020.
        if (CEGUI::Window* iconWindow = FindById(row, 1))
            if (CEGUI::Window* box = iconWindow->getParent())
                box->setID(1000 + 10 * k);
        ++m_byItemCount;
        SetRowButtons(row, true);
    }
    // The stored copy has the clamped counts, which OnAllChosen uses to list the players. The item
    // count is set to every row, with data or not, for ShowResult's comparison and the tooltip
    // bound.
    m_start = start;
    m_start.byItemCount = itemCount;
    m_start.byPlayerCount = playerCount;
    m_byItemCount = itemCount;
}

bool CRollFrame::OnChoice(const CEGUI::EventArgs& args, int32_t choice) {
    // Only left clicks count. The clicked button sits in a box inside the row, so the row is the
    // button's grandparent.
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || mouse->button != CEGUI::LeftButton || !mouse->window)
        return false;
    CEGUI::Window* parent = mouse->window->getParent();
    CEGUI::Window* row = parent ? parent->getParent() : nullptr;
    if (!row)
        return false;
    m_pLastClicked = row;
    const uint64_t id = RowId(row);
    // The high half of the row id is the item index, and the low half is the roll id.
    GetHeadsLogic()->RollChoice(static_cast<int32_t>(id >> 32), choice, static_cast<uint32_t>(id));
    // The row's buttons are disabled at once, so each row sends one choice.
    SetRowButtons(row, false);
    return true;
}

void CRollFrame::OnAllChosen(uint32_t itemIndex, uint32_t rollId) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    for (CEGUI::Window* row : m_activeRows) {
        if (!Matches(row, rollId, itemIndex))
            continue;
        auto* edit = dynamic_cast<CEGUI::CRichEdit*>(FindById(row, 6));
        // Every result text contains the word searched for here. A row that already shows its
        // result is left alone, so a late all-chosen message does not overwrite it.
        if (edit && edit->StreamOut().find(L"物品") != std::wstring::npos)
            continue;
        std::wstring lines;
        // Every player is listed as having acted and the buttons are locked. Only the first
        // matching row is changed.
        for (uint8_t j = 0; j < m_start.byPlayerCount; ++j) {
            const int32_t id = m_start.anPlayerIds[j];
            if (hero && static_cast<uint32_t>(id) == hero->GetId())
                lines += L"你已操作";
            else
                lines += PlayerName(id, Numbered(L"Player%d", j)) + L"已操作";
            lines += L"\n";
        }
        SetRowText(row, lines);
        SetRowButtons(row, false);
        return;
    }
}

void CRollFrame::ShowResult(const STRU_ROLL_RESULT& result) {
    for (CEGUI::Window* row : m_activeRows) {
        if (!Matches(row, result.dwRollId, static_cast<uint32_t>(result.nItemIndex)))
            continue;
        std::wstring lines;
        // Clamped to the record's entry array.
        const uint32_t count = std::min<uint32_t>(result.dwCount, STRU_ROLL_RESULT::kMax);
        for (uint32_t e = 0; e < count; ++e) {
            const STRU_ROLL_CHOICE& entry = result.entries[e];
            lines += PlayerName(entry.nPlayerId, Numbered(L"Player%d", static_cast<int>(e)));
            // Choice 0 is pass, 1 greed and 2 need. Greed with points -1 is shown without points,
            // while other greed and need lines show the points rounded up by ShownRollPoints. An
            // entry with any other choice gets only its name.
            if (entry.nChoice == 0)
                lines += L"放弃";
            else if (entry.nChoice == 1 && entry.nPoints == -1)
                lines += L"贪婪";
            else if (entry.nChoice == 1)
                lines += L"贪婪 roll点" + Numbered(L"%d", static_cast<int>(ShownRollPoints(entry.nPoints)));
            else if (entry.nChoice == 2)
                lines += L"需求 roll点" + Numbered(L"%d", static_cast<int>(ShownRollPoints(entry.nPoints)));
            lines += L"\n";
        }
        // A winner id of -1 means nobody won the item.
        if (result.nWinnerId == -1)
            lines += L"没有人赢得物品";
        else
            lines += PlayerName(result.nWinnerId, L"Player") + L"赢得物品";
        SetRowText(row, lines);
        break;
    }
    // Once every item has a result, the bar jumps to the full minute, so the next redraw shows
    // 60/60.
    if (m_byResults == m_byItemCount)
        m_dwElapsed = kRollMs;
}

void CRollFrame::UpdateScenePosition(uint32_t elapsedMs) {
    // Elapsed time grows on every call, but the text and bar are redrawn only after the shared
    // accumulator has collected 1000 ms. The call that redraws does not add its own time to the
    // accumulator.
    m_dwElapsed += elapsedMs;
    if (s_dwAccumulated < 1000) {
        s_dwAccumulated += elapsedMs;
        return;
    }
    s_dwAccumulated = 0;
    // Past the minute the text stays at 60; otherwise whole seconds are shown. For example, 15000
    // ms gives "15/60" and a bar at a quarter.
    const uint32_t seconds = m_dwElapsed > kRollMs ? 60 : m_dwElapsed / 1000;
    if (m_pProgressText) {
        wchar_t text[40];
        std::swprintf(text, 40, L"%d/%d", static_cast<int>(seconds), 60);
        m_pProgressText->setText(ToGuiString(text));
    }
    if (m_pProgress)
        m_pProgress->setProgress(std::min(1.0f, static_cast<float>(m_dwElapsed) / kRollMs));
}

bool CRollFrame::OnIconMouseMove(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    CEGUI::Window* box = mouse && mouse->window ? mouse->window->getParent() : nullptr;
    if (!box)
        return false;
    // Box ids are 1000 + 10k, so 1020 gives k = 2. A box with another id gives a value that wraps
    // within 8 bits and is refused unless it falls below the item count.
    const uint8_t k = static_cast<uint8_t>(box->getID() / 10 - 100);
    if (k >= m_byItemCount)
        return false;
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(m_items[k].dwValue2)) : nullptr;
    if (!data || !m_pWndMgr)
        return true;
    // The tooltip gets slot k's stored extension and the mouse position.
    if (auto* tips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)))
        tips->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), &m_items[k], mouse->position.d_x,
                              mouse->position.d_y, 0, false, true);
    m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    return true;
}

bool CRollFrame::OnIconMouseLeave(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"TooltipsFrame", false, true);
    return true;
}

}  // namespace KZ
