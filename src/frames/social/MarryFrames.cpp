/*
 * Runs three wedding windows that get their data from the marriage manager of the global game
 * core. The booking window lets the player choose a wedding kind, a half-day and a free hour,
 * using a bitmask of booked hours. The couple list shows one page of players and can open talk,
 * add a friend, view a player's info or visit their home. The skill window shows couple skills and
 * the cost of the next level. Each window subscribes in SetPublisher: MSG_201216 brings the
 * schedule, MSG_201212 a couple page and MSG_20121C a study result; requests go out through the
 * marriage manager, and answers come back through OnMessage.
 */
#include "frames/social/MarryFrames.h"

#include <algorithm>
#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/bars/BarHelpers.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/social/NpcSocialServices.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wendrel/OldNames.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
// Four half-days are offered. The index is the day combobox item's ID, the position in
// kHalfDayNames and the shift index into the booked mask.
constexpr int kHalfDays = 4;
// Each half-day has twelve mask bits, so the four half-days use the mask's low 48 bits.
constexpr int kHoursPerHalfDay = 12;

// Odd indices must stay the afternoons, because HourSlotText adds 12 hours when halfDay % 2 is
// set.
const wchar_t* const kHalfDayNames[kHalfDays] = {
    L"\u4eca\u5929\u4e0a\u5348",   // 今天上午
    L"\u4eca\u5929\u4e0b\u5348",   // 今天下午
    L"\u660e\u5929\u4e0a\u5348",   // 明天上午
    L"\u660e\u5929\u4e0b\u5348"};  // 明天下午

// Index 0 is the placeholder that Refresh falls back to for sign values above 12; indices 1 to 12
// are the signs.
const wchar_t* const kSigns[13] = {
    L"\u7a7a",                                                         // 空
    L"\u767d\u7f8a", L"\u91d1\u725b", L"\u53cc\u5b50", L"\u5de8\u87f9",  // 白羊 金牛 双子 巨蟹
    L"\u72ee\u5b50", L"\u5904\u5973", L"\u5929\u79e4", L"\u5929\u874e",  // 狮子 处女 天秤 天蝎
    L"\u5c04\u624b", L"\u9b54\u7faf", L"\u6c34\u74f6", L"\u53cc\u9c7c"}; // 射手 魔羯 水瓶 双鱼

// Null when there is no game core yet, so every caller checks the result before using it.
IMarriageMgr* Marriage() {
    IGameCore* core = GetGlobalGameCore();
    return core ? core->GetMarriageMgr() : nullptr;
}

// Shows a string-table hint with no arguments, and does nothing when the GUI manager has no hint
// manager.
void Hint(uint32_t textId) {
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->ShowHintNoArgs(textId);
}

// Appends the connection to out so the caller can register the whole batch; null windows are
// skipped. The static_cast requires frame to really be a T.
template <typename T>
void BindClick(CBaseDlg* frame, CEGUI::Window* window, bool (T::*handler)(const CEGUI::EventArgs&),
               std::vector<CEGUI::Event::Connection>* out) {
    if (window)
        out->push_back(window->subscribeEvent(CEGUI::Window::EventMouseClick,
                                              CEGUI::Event::Subscriber(handler, static_cast<T*>(frame))));
}

// The name of a record's fixed field, never read past its end.
std::wstring FieldName(const wchar_t* field, size_t size) {
    // Stops at the first NUL, or at size characters when the field has no terminator.
    return std::wstring(field, std::find(field, field + size, L'\0'));
}

// Streams one run into edit (type 0, size 9, black effect colour, the given colour), inserted or
// appended as asked. Callers reset the edit first, because nothing here clears it.
void StreamPlainRun(CEGUI::CRichEdit* edit, const std::wstring& text, uint32_t colour, bool insert) {
    STRU_FORMAT_TEXT run;
    run.type = 0;
    run.colour = colour;
    run.size = 9;
    run.effect = 0;
    run.effectColour = 0xFF000000;
    CFormatText format;
    if (insert)
        format.InsertString(run, text);
    else
        format.AppendString(run, text);
    StreamFormatText(edit, format);
}
}  // namespace

// A set bit means the hour is booked. For example, with halfDay 1 the mask is shifted right by 12;
// if bit 14 of bookedMask is set, hour 2 is left out of the result. A halfDay of 4 or more gives
// an empty list.
std::vector<uint8_t> FreeHoursOfHalfDay(uint64_t bookedMask, uint8_t halfDay) {
    std::vector<uint8_t> hours;
    if (halfDay >= kHalfDays)
        return hours;
    const uint64_t mask = bookedMask >> (kHoursPerHalfDay * halfDay);
    for (uint8_t i = 0; i < kHoursPerHalfDay; ++i)
        if (!(mask & (uint64_t(1) << i)))
            hours.push_back(i);
    return hours;
}

// An odd half-day is an afternoon. For example, halfDay 3 with hour 5 gives base 12 and the text
// "17:00-18:00".
std::wstring HourSlotText(uint8_t halfDay, uint8_t hour) {
    const int base = (halfDay % 2) ? 12 : 0;
    wchar_t text[32];
    std::swprintf(text, 32, L"%02d:00-%02d:00", base + hour, base + hour + 1);
    return text;
}

// --- "MarryFrame" -------------------------------------------------------------------------------

CMarryFrame::CMarryFrame() { GrowListItemPool(kHoursPerHalfDay, m_items); }

// The pooled items are detached from the hour box before the pool is freed.
CMarryFrame::~CMarryFrame() {
    DetachPooledItems(m_pHour);
    ClearListItemPool(m_items);
}

// Looks up the kind boxes, tips and day/hour combos, fills the four half-days and binds the
// buttons. It shows only the kind boxes that have a wedding record.
bool CMarryFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pKind[0] = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("MarryFrame/Text"));
    m_pKind[1] = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("MarryFrame/Text1"));
    m_pKindName[0] = GetChildWindow("MarryFrame/Text0_000");
    m_pKindName[1] = GetChildWindow("MarryFrame/Text0_001");
    m_pTips = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("MarryFrame/MarryTips"));
    m_pDay = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("MarryFrame/Horoscope"));
    m_pHour = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("MarryFrame/Horoscope2"));
    if (m_pTips)
        m_pTips->SetReadOnly(true);
    // The kind names and the day view let the mouse through to what lies under them.
    for (CEGUI::Window* window : {m_pKindName[0], m_pKindName[1], GetChildWindow("MarryFrame/ChooseDayView")})
        if (window)
            window->setMousePassThroughEnabled(true);
    // Each item's ID is its half-day index, which FillTimeSlots and OnCommit read back.
    if (m_pDay)
        for (int d = 0; d < kHalfDays; ++d)
            m_pDay->addItem(new CEGUI::ListboxTextItem(ToGuiString(kHalfDayNames[d]), static_cast<CEGUI::uint>(d)));
    // Clicks are collected first and then handed to AddConnection together.
    std::vector<CEGUI::Event::Connection> connections;
    BindClick(this, GetChildWindow("MarryFrame/Commit"), &CMarryFrame::OnCommit, &connections);
    BindClick(this, GetChildWindow("MarryFrame/Close"), &CMarryFrame::OnClose, &connections);
    for (CEGUI::ToggleButton* box : m_pKind)
        BindClick(this, box, &CMarryFrame::OnKindClicked, &connections);
    if (m_pDay)
        connections.push_back(m_pDay->subscribeEvent(CEGUI::Combobox::EventListSelectionAccepted,
                                                     CEGUI::Event::Subscriber(&CMarryFrame::OnDayChanged, this)));
    for (const auto& connection : connections)
        AddConnection(connection);
    // Preselects the first half-day so that FillTimeSlots always finds a day, and writes its text
    // into the box separately.
    if (m_pDay && m_pDay->getItemCount() > 0) {
        m_pDay->setItemSelectState(static_cast<size_t>(0), true);
        m_pDay->setText(m_pDay->getListboxItemFromIndex(0)->getText());
    }
    // Both boxes start hidden; only the kinds found below are shown again.
    for (CEGUI::ToggleButton* box : m_pKind)
        if (box)
            box->setVisible(false);
    IMarriageMgr* marriage = Marriage();
    std::vector<uint16_t> ids;
    if (marriage && marriage->GetWeddingKindIds(&ids)) {
        // At most two kinds fit. Each box's ID becomes its kind ID, which ShowKindTips reads and
        // OnCommit truncates to 8 bits.
        for (size_t k = 0; k < 2 && k < ids.size(); ++k) {
            const STRU_WEDDING_KIND* kind = marriage->GetWeddingKind(ids[k]);
            if (!kind)
                continue;
            if (m_pKindName[k])
                m_pKindName[k]->setText(ToGuiString(kind->name));
            if (m_pKind[k]) {
                m_pKind[k]->setVisible(true);
                m_pKind[k]->setID(ids[k]);
            }
        }
    }
    return true;
}

// Subscribes to the schedule answer that RequestWeddingSchedule triggers.
void CMarryFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_201216, this);
}

// The mask is replaced only on an OK result. On a failure or a null payload the previous mask
// stays, but the slots are still rebuilt.
void CMarryFrame::OnMessage(uint32_t id, MsgValue, MsgValue lParam) {
    if (id != MSG_201216)
        return;
    const auto* schedule = reinterpret_cast<const STRU_WEDDING_SCHEDULE*>(lParam);
    if (schedule && static_cast<uint32_t>(schedule->result) == kResultOk)
        m_qwMask = schedule->bookedMask;
    FillTimeSlots();
}

bool CMarryFrame::OnDayChanged(const CEGUI::EventArgs&) {
    FillTimeSlots();
    return true;
}

// Rebuilds the hour box from m_qwMask for the selected half-day, or for half-day 0 when none is
// selected. m_items is indexed by hour, so the pool of twelve covers every hour.
void CMarryFrame::FillTimeSlots() {
    if (!m_pHour)
        return;
    CEGUI::ListboxItem* day = m_pDay ? m_pDay->getSelectedItem() : nullptr;
    const uint8_t d = day ? static_cast<uint8_t>(day->getID()) : 0;
    // The pooled items belong to the window, not the list: take them out before emptying it.
    while (m_pHour->getItemCount() > 0)
        m_pHour->removeItem(m_pHour->getListboxItemFromIndex(0));
    // Each item's ID is the hour within the half-day (0 to 11), which OnCommit turns into a slot
    // number.
    for (uint8_t i : FreeHoursOfHalfDay(m_qwMask, d)) {
        SetListItem(HourSlotText(d, i), m_items[i], 0, i);
        m_pHour->addItem(m_items[i]);
    }
    // When every hour is booked the box stays empty with no selection, and OnCommit then shows
    // hint 27002.
    m_pHour->setText("");
    if (m_pHour->getItemCount() > 0) {
        m_pHour->setItemSelectState(static_cast<size_t>(0), true);
        m_pHour->setText(m_pHour->getListboxItemFromIndex(0)->getText());
    }
}

// Makes the kind boxes act as radio buttons: only the clicked box stays selected, and its tips are
// shown.
bool CMarryFrame::OnKindClicked(const CEGUI::EventArgs& args) {
    const auto* event = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    auto* clicked = event ? dynamic_cast<CEGUI::ToggleButton*>(event->window) : nullptr;
    if (!clicked)
        return true;
    for (CEGUI::ToggleButton* box : m_pKind)
        if (box)
            box->setSelected(box == clicked);
    ShowKindTips(clicked);
    return true;
}

// The tips are cleared even when the marriage manager is missing; they are redrawn only when a
// manager exists.
void CMarryFrame::ShowKindTips(CEGUI::ToggleButton* box) {
    if (!m_pTips || !box)
        return;
    m_pTips->ResetContent();
    IMarriageMgr* marriage = Marriage();
    if (!marriage)
        return;
    if (const STRU_WEDDING_KIND* kind = marriage->GetWeddingKind(static_cast<uint16_t>(box->getID())))
        StreamPlainRun(m_pTips, kind->tips, 0xFFFFFFFF, true);
    m_pTips->invalidate();
}

// Checks the kind, the slot and the purse before booking, and shows a hint for the first check
// that fails.
bool CMarryFrame::OnCommit(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // 255 means no kind is selected. If both boxes were selected, the later box wins.
    uint8_t kind = 255;
    for (CEGUI::ToggleButton* box : m_pKind)
        if (box && box->isSelected())
            kind = static_cast<uint8_t>(box->getID() & 0xFF);
    // Slots are 1-based, and 0 means no day or hour is chosen. For example, half-day 2 with hour 3
    // gives 3 + 24 + 1 = 28, so the valid range is 1 to 48.
    uint32_t hourSlot = 0;
    CEGUI::ListboxItem* day = m_pDay ? m_pDay->getSelectedItem() : nullptr;
    CEGUI::ListboxItem* hour = m_pHour ? m_pHour->getSelectedItem() : nullptr;
    if (day && hour)
        hourSlot = hour->getID() + kHoursPerHalfDay * day->getID() + 1;
    if (kind == 255) {
        Hint(27001);
        return true;
    }
    if (hourSlot == 0) {
        Hint(27002);
        return true;
    }
    IMarriageMgr* marriage = Marriage();
    if (!marriage)
        return true;
    // A selected kind with no record closes the window without booking.
    const STRU_WEDDING_KIND* record = marriage->GetWeddingKind(kind);
    if (!record) {
        OnClose(args);
        return true;
    }
    // Sums in 64 bits: two purses near the top of their range must not wrap round to a small total.
    const uint64_t gold = uint64_t(marriage->GetGoldIngots()) + marriage->GetGoldIngots2();
    const uint64_t silver = uint64_t(marriage->GetSilverNotes()) + marriage->GetSilver();
    // Either shortfall alone blocks the booking, with hint 27012.
    if (record->goldCost > gold || record->silverCost > silver) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintStrArgs(27012, {L"\u6240\u9700\u91d1\u94b1\u4e0d\u8db3"});  // 所需金钱不足
        return true;
    }
    marriage->BookWedding(kind, hourSlot);
    OnClose(args);
    return true;
}

// Runs when the window is placed on screen. It asks the server for the schedule (the slots are
// refilled when MSG_201216 arrives), selects the first kind and shows its tips.
void CMarryFrame::ClampToScreen() {
    if (IMarriageMgr* marriage = Marriage())
        marriage->RequestWeddingSchedule();
    if (m_pKind[0])
        m_pKind[0]->setSelected(true);
    if (m_pKind[1])
        m_pKind[1]->setSelected(false);
    ShowKindTips(m_pKind[0]);
}

// Closes through the modal stack; no selection state is cleared.
bool CMarryFrame::OnClose(const CEGUI::EventArgs&) {
    CloseThroughModalStack();
    return true;
}

// --- "MarryList" --------------------------------------------------------------------------------

CMarryList::CMarryList() { GrowListItemPool(kRows * 4, m_items); }

// The list's pooled cells are detached before the pool of kRows * 4 items is freed.
CMarryList::~CMarryList() {
    DetachPooledItems(m_pList);
    ClearListItemPool(m_items);
}

// Binds the seven buttons and sets up four fixed columns (name, sex, sign, age) with sorting
// turned off.
bool CMarryList::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pList = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("MarryList/UserList"));
    m_pPage = GetChildWindow("MarryList/Page");
    std::vector<CEGUI::Event::Connection> connections;
    BindClick(this, GetChildWindow("MarryList/CloseButton"), &CMarryList::OnClose, &connections);
    BindClick(this, GetChildWindow("MarryList/TalkButton"), &CMarryList::OnTalk, &connections);
    BindClick(this, GetChildWindow("MarryList/FriendButton"), &CMarryList::OnFriend, &connections);
    BindClick(this, GetChildWindow("MarryList/FindButton"), &CMarryList::OnFind, &connections);
    BindClick(this, GetChildWindow("MarryList/HomeButton"), &CMarryList::OnHome, &connections);
    BindClick(this, GetChildWindow("MarryList/RightButton"), &CMarryList::OnNextPage, &connections);
    BindClick(this, GetChildWindow("MarryList/LeftBtn"), &CMarryList::OnPrevPage, &connections);
    for (const auto& connection : connections)
        AddConnection(connection);
    if (m_pList) {
        m_pList->addColumn(ToGuiString(L"\u89d2\u8272\u540d"), 0, CEGUI::UDim(0, 150));  // 角色名
        m_pList->addColumn(ToGuiString(L"\u6027\u522b"), 1, CEGUI::UDim(0, 50));          // 性别
        m_pList->addColumn(ToGuiString(L"\u661f\u5ea7"), 2, CEGUI::UDim(0, 100));         // 星座
        m_pList->addColumn(ToGuiString(L"\u5e74\u9f84"), 3, CEGUI::UDim(0, 60));          // 年龄
        m_pList->setProperty("SortSettingEnabled", "False");
        m_pList->setEnabled(true);
    }
    return true;
}

void CMarryList::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_201212, this);
}

// A null payload is ignored, and pages whose result is not OK are dropped.
void CMarryList::OnMessage(uint32_t id, MsgValue, MsgValue lParam) {
    if (id != MSG_201212 || !lParam)
        return;
    const auto* page = reinterpret_cast<const STRU_COUPLE_PAGE*>(lParam);
    if (static_cast<uint32_t>(page->result) == kResultOk)
        OnPage(*page);
}

// Keeps a copy of the entries so that OnTalk can later find a name by player ID.
void CMarryList::OnPage(const STRU_COUPLE_PAGE& page) {
    // The count byte may claim more entries than the record holds, and the list has 20 rows.
    const size_t count = std::min({static_cast<size_t>(page.count), page.entries.size(), kRows});
    m_entries.assign(page.entries.begin(), page.entries.begin() + static_cast<std::ptrdiff_t>(count));
    // Forces a terminator so that FieldName shows at most 11 characters of each name.
    for (STRU_COUPLE_ENTRY& entry : m_entries)
        entry.name[11] = L'\0';
    m_nPage = page.page;
    // For example, a total of 45 gives 45 / 20 + 1 = 3 pages.
    m_nPageCount = page.total / 20 + 1;
    Refresh();
}

// On the first Refresh after a close it requests page 1 with 20 rows; the flag is cleared at the
// end, so later calls only redraw.
void CMarryList::Refresh() {
    IMarriageMgr* marriage = Marriage();
    if (m_bAskFirstPage && marriage)
        marriage->RequestCoupleList(1, 20);
    if (m_pList) {
        m_pList->resetList();
        for (size_t k = 0; k < m_entries.size() && k < kRows; ++k) {
            const STRU_COUPLE_ENTRY& entry = m_entries[k];
            const uint32_t id = static_cast<uint32_t>(entry.playerId);
            // Only the low four bits are read; the values 13 to 15 show the placeholder sign.
            const uint8_t sign = entry.sign & 0x0F;
            const std::wstring texts[4] = {FieldName(entry.name, 12),
                                           entry.sex ? L"\u5973" : L"\u7537",  // 女 男
                                           kSigns[sign <= 12 ? sign : 0], NumberToWString(entry.age)};
            // Row k uses pooled items 4k to 4k+3. All four carry the player ID as their item ID,
            // so ChosenId works whichever cell is selected.
            CSelectListBoxItem_ManualDelete* cells[4];
            for (int c = 0; c < 4; ++c) {
                cells[c] = m_items[4 * k + c];
                SetListItem(texts[c], cells[c], 0, id);
            }
            m_pList->addRow(cells[0], 0, static_cast<CEGUI::uint>(k));
            // The new row's index is read after addRow, and cells 1 to 3 are placed into that row.
            const CEGUI::uint row = static_cast<CEGUI::uint>(m_pList->getRowCount() - 1);
            for (int c = 1; c < 4; ++c)
                m_pList->setItem(cells[c], static_cast<CEGUI::uint>(c), row);
        }
    }
    if (m_pPage) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%d/%d", m_nPage, m_nPageCount);
        m_pPage->setText(ToGuiString(text));
    }
    m_bAskFirstPage = false;
}

// Requests the following page only while one remains; the page shown changes when the answer
// arrives.
bool CMarryList::OnNextPage(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_nPage < m_nPageCount)
        if (IMarriageMgr* marriage = Marriage())
            marriage->RequestCoupleList(static_cast<uint8_t>(m_nPage + 1), 20);
    return true;
}

bool CMarryList::OnPrevPage(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_nPage > 1)
        if (IMarriageMgr* marriage = Marriage())
            marriage->RequestCoupleList(static_cast<uint8_t>(m_nPage - 1), 20);
    return true;
}

// Returns the selected player's ID, or -1 after showing hint 27015 when nothing is selected.
int32_t CMarryList::ChosenId() {
    CEGUI::ListboxItem* item = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    const int32_t id = item ? static_cast<int32_t>(item->getID()) : -1;
    if (id == -1)
        Hint(27015);
    return id;
}

// Talking to the hero is ignored. Players already in the friend, blacklist or temporary lists are
// opened without a name; other players need their name from the current page, and nothing happens
// when they are not on it.
bool CMarryList::OnTalk(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const int32_t id = ChosenId();
    IHero* hero = GetHero();
    if (id == -1 || (hero && static_cast<uint32_t>(id) == hero->GetId()))
        return true;
    IGameCore* core = GetGlobalGameCore();
    IFriendMgr* friends = core ? core->GetFriendMgr() : nullptr;
    const uint32_t playerId = static_cast<uint32_t>(id);
    const bool known = friends && (friends->FindFriend(playerId) || friends->FindBlacklisted(playerId) ||
                                   friends->FindTempContact(playerId));
    if (!known) {
        auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                  [id](const STRU_COUPLE_ENTRY& e) { return e.playerId == id; });
        if (entry == m_entries.end())
            return true;
        OpenTalkWithPlayer(playerId, entry->name, 1);
        return true;
    }
    OpenTalkWithPlayer(playerId, nullptr, 1);
    return true;
}

// Sends a friend request with 0 as its second argument for the selected player.
bool CMarryList::OnFriend(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const int32_t id = ChosenId();
    if (id != -1)
        if (IFriendMgr* friends = GetGlobalGameCore()->GetFriendMgr())
            friends->RequestAddFriend(static_cast<uint32_t>(id), 0);
    return true;
}

// Marks SeeInfoFrame with the viewed ID and sets the hero's see-info flag, then asks the server
// for that player's info.
bool CMarryList::OnFind(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const int32_t id = ChosenId();
    if (id == -1)
        return true;
    if (m_pWndMgr)
        if (auto* see = dynamic_cast<CSeeInfoFrame*>(m_pWndMgr->GetDlg(L"SeeInfoFrame", true)))
            see->m_dwViewedId = static_cast<uint32_t>(id);
    if (IHero* hero = GetHero())
        hero->SetSeeInfo(true);
    IGameCore* core = GetGlobalGameCore();
    if (IRequestSender* sender = core ? core->GetRequestSender() : nullptr)
        sender->RequestPlayerInfo(static_cast<uint32_t>(id));
    return true;
}

// The checks run in order: no hero or the cell flag set gives 9056, an action that is not allowed
// gives 1079, and a guild battle or barred visit gives 21054. Auto-movement is stopped before the
// action check, so even a refused visit stops it.
bool CMarryList::OnHome(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const int32_t id = ChosenId();
    if (id == -1)
        return true;
    IHero* hero = GetHero();
    // The hero's cell flag 0x4000 is read through its negation, as every estate-visit check does.
    if (!hero || hero->HasCellFlag(0x4000)) {
        Hint(9056);
        return true;
    }
    IMenuLogic* logic = GetMenuLogic();
    if (logic->IsAutoMoving())
        logic->StopAutoMove();
    if (!logic->IsActionAllowed()) {
        Hint(1079);
        return true;
    }
    if (logic->IsInGuildBattle() || logic->IsVisitBarred()) {
        Hint(21054);
        return true;
    }
    logic->VisitHome(static_cast<uint32_t>(id));
    return true;
}

// Clears the page state and sets m_bAskFirstPage, so the next Refresh requests page 1 again.
bool CMarryList::OnClose(const CEGUI::EventArgs&) {
    EndNpcTalk();
    m_nPage = 0;
    m_nPageCount = 0;
    m_bAskFirstPage = true;
    m_entries.clear();
    CloseThroughModalStack();
    return true;
}

// --- "MarrySkillStudyFrame" ---------------------------------------------------------------------

bool CMarrySkillStudyFrame::Create(const wchar_t* layoutName) {
    // Each place i has four windows found by index. The place's ID is i, which OnSkillClicked
    // stores as the selected place; it listens to mouse-button-down, not to click.
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    char path[80];
    for (int i = 0; i < kPlaces; ++i) {
        std::snprintf(path, sizeof path, "MarrySkillStudyFrame/SKImage1_%d", i);
        m_pPlace[i] = GetChildWindow(path);
        std::snprintf(path, sizeof path, "MarrySkillStudyFrame/SKImage1Skill_%d", i);
        m_pIcon[i] = GetChildWindow(path);
        std::snprintf(path, sizeof path, "MarrySkillStudyFrame/SKImage1Text%d", i);
        m_pName[i] = GetChildWindow(path);
        std::snprintf(path, sizeof path, "MarrySkillStudyFrame/LVImage1Text%d", i);
        m_pLevel[i] = GetChildWindow(path);
        if (m_pPlace[i]) {
            m_pPlace[i]->setID(static_cast<CEGUI::uint>(i));
            AddConnection(m_pPlace[i]->subscribeEvent(
                CEGUI::Window::EventMouseButtonDown,
                CEGUI::Event::Subscriber(&CMarrySkillStudyFrame::OnSkillClicked, this)));
        }
    }
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("MarrySkillStudyFrame/ImageText"));
    if (m_pDesc)
        m_pDesc->SetReadOnly(true);
    // The second text box is a plain edit box, so it is made read-only through its own setter.
    if (auto* edit = dynamic_cast<CEGUI::MultiLineEditbox*>(GetChildWindow("MarrySkillStudyFrame/ImageText_0")))
        edit->setReadOnly(true);
    m_pGold = GetChildWindow("MarrySkillStudyFrame/GoldTextBind");
    m_pCrystal = GetChildWindow("MarrySkillStudyFrame/Crystal0_1");
    m_pStudy = GetChildWindow("MarrySkillStudyFrame/UpBtn");
    std::vector<CEGUI::Event::Connection> connections;
    BindClick(this, m_pStudy, &CMarrySkillStudyFrame::OnStudyClicked, &connections);
    BindClick(this, GetChildWindow("MarrySkillStudyFrame/Close"), &CMarrySkillStudyFrame::OnClose, &connections);
    for (const auto& connection : connections)
        AddConnection(connection);
    return true;
}

// Subscribes to the study result that StudyCoupleSkill triggers.
void CMarrySkillStudyFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_20121C, this);
}

// The payload is a result code. An OK result redraws the window only once it has been created; any
// other code is shown as a hint with that code as its text ID.
void CMarrySkillStudyFrame::OnMessage(uint32_t id, MsgValue, MsgValue lParam) {
    if (id != MSG_20121C)
        return;
    if (static_cast<uint32_t>(lParam) == kResultOk) {
        if (m_bCreated)
            Refresh();
    } else {
        Hint(static_cast<uint32_t>(lParam));
    }
}

void CMarrySkillStudyFrame::Refresh() {
    FillSkills();
    FillSelected();
}

// Places without a skill or a current level are hidden. The shown level is levelCode % 100, so
// code 1203 shows 3. The icon colour is set even when there is no icon file.
void CMarrySkillStudyFrame::FillSkills() {
    IMarriageMgr* marriage = Marriage();
    if (!marriage)
        return;
    for (int i = 0; i < kPlaces; ++i) {
        const STRU_COUPLE_SKILL* skill = marriage->GetCoupleSkill(static_cast<uint8_t>(i));
        const STRU_COUPLE_SKILL_LEVEL* level = skill ? marriage->GetCoupleSkillLevel(skill->id) : nullptr;
        if (!level) {
            if (m_pPlace[i])
                m_pPlace[i]->setVisible(false);
            continue;
        }
        if (m_pPlace[i])
            m_pPlace[i]->setVisible(true);
        if (m_pIcon[i]) {
            if (!skill->iconFile.empty())
                SetImageFromFile(skill->iconFile, skill->iconRect.left, skill->iconRect.top, skill->iconRect.right,
                                 skill->iconRect.bottom, m_pIcon[i], true, 1.0f, 1.0f);
            wendrel::SetProperty(m_pIcon[i], "ImageColours", GetWhiteColourRect());
        }
        if (m_pName[i])
            m_pName[i]->setText(ToGuiString(skill->name));
        if (m_pLevel[i])
            m_pLevel[i]->setText(NumberToUIString(level->levelCode % 100));
    }
}

// The next level's code is the current code + 1, so 1203 looks up 1204. When there is no next
// level, the costs show "-" and studying is disabled.
void CMarrySkillStudyFrame::FillSelected() {
    IMarriageMgr* marriage = Marriage();
    if (!marriage)
        return;
    const STRU_COUPLE_SKILL* skill =
        m_nSelected >= 0 && m_nSelected < kPlaces ? marriage->GetCoupleSkill(static_cast<uint8_t>(m_nSelected)) : nullptr;
    if (!skill) {
        if (m_pDesc)
            m_pDesc->ResetContent();
        for (CEGUI::Window* text : {m_pGold, m_pCrystal})
            if (text)
                text->setText("");
        if (m_pStudy)
            m_pStudy->setEnabled(false);
        return;
    }
    if (m_pDesc) {
        m_pDesc->ResetContent();
        StreamPlainRun(m_pDesc, skill->description, 0xFFFAF7DD, false);
    }
    const STRU_COUPLE_SKILL_LEVEL* level = marriage->GetCoupleSkillLevel(skill->id);
    if (!level)
        return;
    const STRU_COUPLE_SKILL_LEVEL* next =
        marriage->GetCoupleSkillLevelByCode(static_cast<uint16_t>(level->levelCode + 1));
    if (m_pGold)
        m_pGold->setText(next ? NumberToUIString(next->goldCost) : CEGUI::String("-"));
    if (m_pCrystal)
        m_pCrystal->setText(next ? NumberToUIString(next->crystalCost) : CEGUI::String("-"));
    if (m_pStudy)
        m_pStudy->setEnabled(next != nullptr);
}

// Moves the frame highlight from the previously selected place to the clicked one, then shows that
// place's details.
bool CMarrySkillStudyFrame::OnSkillClicked(const CEGUI::EventArgs& args) {
    const auto* event = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (!event || !event->window)
        return true;
    m_nSelected = static_cast<int32_t>(event->window->getID());
    if (m_pSelectedWnd)
        wendrel::SetProperty(m_pSelectedWnd, "FrameEnabled", "False");
    wendrel::SetProperty(event->window, "FrameEnabled", "True");
    m_pSelectedWnd = event->window;
    FillSelected();
    return true;
}

// Sends the place index (0 to kPlaces - 1), not the skill ID.
bool CMarrySkillStudyFrame::OnStudyClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_nSelected >= 0 && m_nSelected < kPlaces)
        if (IMarriageMgr* marriage = Marriage())
            marriage->StudyCoupleSkill(static_cast<uint8_t>(m_nSelected));
    return true;
}

bool CMarrySkillStudyFrame::OnClose(const CEGUI::EventArgs&) {
    EndNpcTalk();
    CloseThroughModalStack();
    return true;
}

// Forgets the selection and the highlighted window without turning that window's frame off.
void CMarrySkillStudyFrame::ResetContent() {
    m_nSelected = -1;
    m_pSelectedWnd = nullptr;
}

// Clears this window's selection before the base reset runs.
void CMarrySkillStudyFrame::Reset() {
    ResetContent();
    CBaseDlg::Reset();
}

}  // namespace KZ
