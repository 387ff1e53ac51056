/*
 * Drives the friend-centre dialog. A tab control switches among three pages: a letters page with
 * three start buttons whose text and enablement follow the hero's level, partner and master state,
 * and a people page of kCells player pictures, spread over two pages, with paged gift lists beside
 * it; a menu frame defined at the end acts on a chosen person or gift row. Data arrives through
 * published messages that OnMessage routes to the fill methods, and Refresh sends the first data
 * requests once per opening and shows the page for m_nTab. Head pictures go through two flags:
 * byFetch makes Tick bind the texture from the friend-centre manager, then byRedraw makes
 * RenderHeadImages draw it into the widget's own surface. ResetPages, run on close and on hide,
 * resets paging and arms the next first refresh.
 */
#include "frames/social/FriendCenterFrame.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "frames/common/FriendMenuFrame.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/social/LetterFrames.h"
#include "frames/social/NpcSocialServices.h"
#include "moltra/Engine.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wendrel/RichEdit.h"
#include "frames/video/VideoMgrFrame.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// The result OnGiftPage expects for a good page; any other result is passed to the hint manager as
// the hint to show.
constexpr uint32_t kSuccess = 0x80000000u;
// ARGB colour of the single run used for descriptions without markup.
constexpr uint32_t kDescColour = 0xFFFAF7DD;
const wchar_t kStartText[] = L"\u9a6c\u4e0a\u5f00\u59cb";  // 马上开始
// Fixed text that OnSendMeet sends with a meeting letter.
const wchar_t kMeetText[] = L"\u60f3\u4e0e\u4f60\u7ed3\u8bc6\uff01";  // 想与你结识！

IGameCore* Core() { return GetGlobalGameCore(); }
// Each accessor fetches the core again and gives null when the core or the object is missing.
IHero* Hero() { return Core() ? Core()->GetHero() : nullptr; }
ILetterMgr* LetterMgr() { return Core() ? Core()->GetLetterMgr() : nullptr; }

// Reads a fixed-size UTF-16 field that need not be terminated. Copying stops at the first zero
// unit or after units units, whichever comes first, so a full 12-unit name is read without going
// past its end. Each unit is widened on its own.
std::wstring Field(const char16_t* field, size_t units) {
    std::wstring text;
    for (size_t i = 0; i < units && field[i]; ++i)
        text.push_back(static_cast<wchar_t>(field[i]));
    return text;
}

// Events that are not mouse events count as left clicks, so the handlers still run for them.
bool IsLeft(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

const CEGUI::MouseEventArgs* Mouse(const CEGUI::EventArgs& args) {
    return dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
}

// Head pictures: the game's pictures fill their top-left 160 x 160 pixels; the widgets' textures
// keep transparency, as a picture is cleared to transparent before it is drawn.
constexpr int kHeadTextureSide = 256;
constexpr LONG kHeadPictureSide = 160;

// Target rectangle in the widget's own pixels with its origin at 0,0, as the drawing goes into the
// widget's surface rather than onto the screen. A missing widget gives an empty rectangle, and
// sizes are truncated: 63.7 wide gives 63.
RECT PixelRect(CEGUI::Window* widget) {
    if (!widget)
        return RECT{0, 0, 0, 0};
    const CEGUI::Sizef size = widget->getPixelSize();
    return RECT{0, 0, static_cast<LONG>(size.d_width), static_cast<LONG>(size.d_height)};
}

// -1 stands for no hero, the same value empty cells keep in playerId.
int32_t HeroObjectId() {
    IHero* hero = Hero();
    return hero ? static_cast<int32_t>(hero->GetObjectId()) : -1;
}

}  // namespace

// Builds a gift-list row: x, the count left-aligned in three columns, the sender's name, and then
// the note in brackets when there is one. For example, count 5, name AB and note hi give "x5
// AB[hi]". The giftName argument is not used, and swprintf cuts the text at 255 characters.
std::wstring GiftRowText(const STRU_GIFT_RECORD& row, const std::wstring& giftName) {
    const std::wstring note = Field(row.szNote, 12);
    const std::wstring name = Field(row.szName, 12);
    wchar_t text[256];
    if (note.empty())
        std::swprintf(text, 256, L"x%-3d%ls", static_cast<int>(row.wCount), name.c_str());
    else
        std::swprintf(text, 256, L"x%-3d%ls[%ls]", static_cast<int>(row.wCount), name.c_str(), note.c_str());
    (void)giftName;
    return text;
}

void LetterSearchTime(int64_t elapsedMs, int32_t* minutes, int32_t* seconds) {
    // Turns elapsed time into a countdown from five minutes, rounded up to whole seconds. At 0 ms,
    // m and s are 0 and it shows 5:00; at 75 500 ms, m is 1 and s is 15, so it shows 3:45; at
    // exactly 60 000 ms, s is 0, so the extra minute makes it 4:00.
    const int64_t m = elapsedMs / 60000;
    const int64_t s = (elapsedMs / 1000) % 60;
    int64_t shownSeconds = s == 0 ? 0 : 60 - s;
    int64_t shownMinutes = 4 - m + (s == 0 ? 1 : 0);
    // Past five minutes the minutes go negative: 301 000 ms would give -1:59 and is clamped to
    // 0:00.
    if (shownMinutes < 0) {
        shownMinutes = 0;
        shownSeconds = 0;
    }
    *minutes = static_cast<int32_t>(shownMinutes);
    *seconds = static_cast<int32_t>(shownSeconds);
}

// --- "FriendCenterFrame" -------------------------------------------------------------------------

CFriendCenterFrame::CFriendCenterFrame() {
    if (Core())
        m_pCenter = Core()->GetFriendCenterMgr();
    for (GiftList& list : m_lists)
        GrowListItemPool(kRowsPerPage, list.pool);
    if (IRenderer* renderer = GetRenderer()) {
        // One texture handle for the hero's picture and one per cell. The destructor frees them,
        // and without a renderer none are made.
        m_heroHead.hPicture = renderer->CreateHandle(RENDER_HANDLE_TEXTURE);
        for (STRU_HEAD_BINDING& head : m_cellHeads)
            head.hPicture = renderer->CreateHandle(RENDER_HANDLE_TEXTURE);
    }
}

CFriendCenterFrame::~CFriendCenterFrame() {
    for (GiftList& list : m_lists) {
        // Items leave the listbox before the pool is cleared, so the box keeps no pointer to a
        // cleared item.
        DetachPooledItems(list.box);
        ClearListItemPool(list.pool);
    }
    IRenderer* renderer = GetRenderer();
    auto release = [&](STRU_HEAD_BINDING& head) {
        // The picture is dropped before its texture handle, and the zero handle marks the binding
        // as released.
        head.picture.Drop(m_bCreated);
        if (renderer && head.hPicture) {
            renderer->LoadTextureFile(head.hPicture, nullptr, 0);
            renderer->FreeHandle(head.hPicture);
        }
        head.hPicture = 0;
    };
    release(m_heroHead);
    for (STRU_HEAD_BINDING& head : m_cellHeads)
        release(head);
}

bool CFriendCenterFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    // The page array is indexed by tab: tab 0 is the layout's SecondPage and tab 1 its FirstPage.
    m_pPages[1] = GetChildWindow("FriendCenterFrame/FirstPage");
    m_pPages[0] = GetChildWindow("FriendCenterFrame/SecondPage");
    m_pPages[2] = GetChildWindow("FriendCenterFrame/ThirdPage");
    m_pTabCtrl = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("FriendCenterFrame/TabCtrl"));
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CFriendCenterFrame::*handler)(const CEGUI::EventArgs&)) {
        // A window missing from the layout is skipped and simply has no handler; every connection
        // made goes to AddConnection.
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    char path[96];
    for (int i = 0; i < 3; ++i) {
        // Descriptions are RichEdit2 to RichEdit4 and buttons are Btn1 to Btn3, so index i pairs a
        // description with a button.
        std::snprintf(path, sizeof path, "FriendCenterFrame/RichEdit%d", i + 2);
        m_pDescs[i] = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow(path));
        if (m_pDescs[i]) {
            m_pDescs[i]->setEnabled(true);
            bind(m_pDescs[i], CEGUI::CRichEdit::EventRichLink, &CFriendCenterFrame::OnLink);
        }
        std::snprintf(path, sizeof path, "FriendCenterFrame/Btn%d", i + 1);
        m_pStarts[i] = GetChildWindow(path);
        if (m_pStarts[i]) {
            // Button IDs 1 to 3 are the letter kind that OnStartLetter passes to SetKind.
            m_pStarts[i]->setID(static_cast<unsigned>(i + 1));
            bind(m_pStarts[i], CEGUI::Window::EventMouseClick, &CFriendCenterFrame::OnStartLetter);
        }
        std::snprintf(path, sizeof path, "FriendCenterFrame/FriendCenterItemFrame%d", i + 2);
        GetChildWindow(path);
    }
    m_pRoomTitle3 = GetChildWindow("FriendCenterFrame/RoomName4");
    // Each control of a cell gets the cell index as its ID, which CellOf uses to map an event back
    // to its cell.
    for (int i = 0; i < kCells; ++i) {
        Cell& cell = m_cells[i];
        std::snprintf(path, sizeof path, "FriendCenterFrame/PersonImg%d", i + 1);
        cell.picture = GetChildWindow(path);
        std::snprintf(path, sizeof path, "FriendCenterFrame/InvBtn%d", i + 1);
        cell.gift = GetChildWindow(path);
        std::snprintf(path, sizeof path, "FriendCenterFrame/InvBtn%d_0", i + 1);
        cell.meet = GetChildWindow(path);
        std::snprintf(path, sizeof path, "FriendCenterFrame/InvBtn%d_1", i + 1);
        cell.enlarge = GetChildWindow(path);
        // Only the first six cells have a hot marker.
        if (i < 6) {
            std::snprintf(path, sizeof path, "FriendCenterFrame/HotImg%d", i + 1);
            cell.hot = GetChildWindow(path);
            if (cell.hot)
                cell.hot->setID(static_cast<unsigned>(i));
        }
        for (CEGUI::Window* window : {cell.picture, cell.gift, cell.meet, cell.enlarge}) {
            if (!window)
                continue;
            window->setID(static_cast<unsigned>(i));
            bind(window, CEGUI::Window::EventMouseEntersArea, &CFriendCenterFrame::OnCellEnter);
            bind(window, CEGUI::Window::EventMouseLeavesArea, &CFriendCenterFrame::OnCellLeave);
        }
        // The action buttons start hidden and appear when the pointer enters the cell
        // (OnCellEnter).
        for (CEGUI::Window* button : {cell.gift, cell.meet, cell.enlarge})
            if (button)
                button->hide();
        bind(cell.picture, CEGUI::Window::EventMouseButtonDown, &CFriendCenterFrame::OnPersonMenu);
        bind(cell.picture, CEGUI::Window::EventMouseMove, &CFriendCenterFrame::OnPersonTip);
        bind(cell.gift, CEGUI::Window::EventMouseClick, &CFriendCenterFrame::OnSendGift);
        bind(cell.meet, CEGUI::Window::EventMouseClick, &CFriendCenterFrame::OnSendMeet);
        bind(cell.enlarge, CEGUI::Window::EventMouseClick, &CFriendCenterFrame::OnEnlarge);
    }
    m_pNextPeople = GetChildWindow("FriendCenterFrame/TurnImg1");
    m_pPrevPeople = GetChildWindow("FriendCenterFrame/TurnImg");
    bind(m_pNextPeople, CEGUI::Window::EventMouseClick, &CFriendCenterFrame::OnNextPeople);
    bind(m_pPrevPeople, CEGUI::Window::EventMouseClick, &CFriendCenterFrame::OnPrevPeople);
    m_pSelfImage = GetChildWindow("FriendCenterFrame/SelfImg_0");
    m_pHeadButton = GetChildWindow("FriendCenterFrame/Button1");
    m_pHeadQuestion = GetChildWindow("FriendCenterFrame/Button2");
    bind(m_pHeadButton, CEGUI::Window::EventMouseClick, &CFriendCenterFrame::OnUploadHead);
    bind(m_pHeadQuestion, CEGUI::Window::EventMouseClick, &CFriendCenterFrame::OnHeadQuestion);
    m_pTicket = GetChildWindow("FriendCenterFrame/TicketDesc");
    bind(GetChildWindow("FriendCenterFrame/CloseButton"), CEGUI::Window::EventMouseClick,
         &CFriendCenterFrame::OnCloseClicked);
    bind(GetChildWindow("FriendCenterFrame/Button5"), CEGUI::Window::EventMouseClick,
         &CFriendCenterFrame::OnCloseClicked);
    if (m_pTabCtrl) {
        m_pTabCtrl->setAlwaysOnTop(false);
        // The saved tab is applied before the selection handler is bound, so restoring it does not
        // set off a refresh.
        if (m_nTab < static_cast<int32_t>(m_pTabCtrl->getTabCount()))
            m_pTabCtrl->setSelectedTabAtIndex(static_cast<size_t>(m_nTab));
        bind(m_pTabCtrl, CEGUI::TabControl::EventSelectionChanged, &CFriendCenterFrame::OnTabChanged);
    }
    // Pointer moves over the root hide any tooltip left over from a cell or list.
    bind(m_pRootWnd, CEGUI::Window::EventMouseMove, &CFriendCenterFrame::OnRootMove);
    // Gift lists.
    m_pListTabs = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("FriendCenterFrame/TabCtrl2"));
    m_lists[0].box = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("FriendCenterFrame/GiftList"));
    m_lists[1].box = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("FriendCenterFrame/GiftList2"));
    m_pPageText = GetChildWindow("FriendCenterFrame/Text7");
    bind(m_pListTabs, CEGUI::TabControl::EventSelectionChanged, &CFriendCenterFrame::OnListTab);
    bind(GetChildWindow("FriendCenterFrame/UpBtn"), CEGUI::Window::EventMouseClick, &CFriendCenterFrame::OnGiftPrev);
    bind(GetChildWindow("FriendCenterFrame/DownBtn"), CEGUI::Window::EventMouseClick, &CFriendCenterFrame::OnGiftNext);
    for (GiftList& list : m_lists) {
        bind(list.box, CEGUI::Window::EventMouseMove, &CFriendCenterFrame::OnGiftTip);
        bind(list.box, CEGUI::Window::EventMouseButtonDown, &CFriendCenterFrame::OnGiftMenu);
    }
    CenterOnScreen();
    // Head images are bound last, once the widgets have been looked up; each widget's path also
    // names its picture.
    BindHeadImage(m_pSelfImage, "FriendCenterFrame/SelfImg_0", m_heroHead);
    for (int i = 0; i < kCells; ++i) {
        std::snprintf(path, sizeof path, "FriendCenterFrame/PersonImg%d", i + 1);
        BindHeadImage(m_cells[i].picture, path, m_cellHeads[i]);
    }
    return true;
}

void CFriendCenterFrame::SetPublisher(IMessagePublisher* publisher) {
    // Subscribes to the data messages OnMessage handles. The message-box answer is subscribed only
    // on demand, by OnHeadQuestion, and a null publisher subscribes nothing.
    m_pPublisher = publisher;
    if (!m_pPublisher)
        return;
    for (uint32_t id : {MSG_201277, MSG_201278, MSG_201279, MSG_20127E, MSG_20127F, MSG_20040F, MSG_201281, MSG_201282})
        m_pPublisher->Subscribe(id, this);
}

void CFriendCenterFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Messages that arrive before Create has run are dropped.
    if (!m_bCreated)
        return;
    switch (id) {
    case MSG_201277:
        // State 2 is the one OnUpdate shows a countdown for; this hint is shown on every such
        // message in that state.
        if (ILetterMgr* letters = LetterMgr())
            if (letters->GetState() == 2 && m_pHintMgr)
                m_pHintMgr->ShowHintNoArgs(3112);
        Refresh();
        break;
    case MSG_201278:
        // lParam carries a pointer to the page. OnGiftPage copies the rows it keeps, so the page
        // is only read during the call.
        OnGiftPage(0, reinterpret_cast<const STRU_GIFT_PAGE*>(lParam));
        break;
    case MSG_201279:
        OnGiftPage(1, reinterpret_cast<const STRU_GIFT_PAGE*>(lParam));
        break;
    case MSG_20127E:
        FillPeoplePage();
        break;
    case MSG_20127F:
        UpdateHeadButton();
        break;
    case MSG_20040F:
        UpdateTicket();
        break;
    case MSG_201281:
        // lParam is the player id whose picture changed.
        OnPictureAvailable(static_cast<int32_t>(lParam));
        break;
    case MSG_201282:
        OnPictureWithdrawn(static_cast<int32_t>(lParam));
        break;
    case MSG_MSGBOX_ANSWER:
        // The head-picture question: its confirming answer (tag 0) switches the media on through the
        // video manager; any answer ends the subscription.
        if (wParam == 0 && lParam == 2 && CVideoMgrFrame::Find(true))
            EnableMediaSwitch();
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        m_bAnswerSubscribed = false;
        break;
    default:
        break;
    }
}

void CFriendCenterFrame::Refresh() {
    // The first refresh after opening or after ResetPages asks for the centre data and both gift
    // lists. Pages are 0-based here and 1-based in requests, hence the +1.
    if (m_bFirstRefresh) {
        m_bFirstRefresh = false;
        if (m_pCenter)
            m_pCenter->RequestCenterData();
        if (IRequestSender* sender = Core() ? Core()->GetRequestSender() : nullptr) {
            sender->RequestGiftList2Page(m_lists[1].page + 1, kRowsPerPage);
            sender->RequestGiftListPage(m_lists[0].page + 1, kRowsPerPage);
        }
    }
    // Only the page of the current tab is shown; a tab index outside 0 to 2 hides all three.
    for (int tab = 0; tab < 3; ++tab)
        if (m_pPages[tab])
            m_pPages[tab]->setVisible(tab == m_nTab);
    // Tab 2 shows its page, but nothing is filled for it here.
    if (m_nTab == 0) {
        FillLettersPage();
    } else if (m_nTab == 1) {
        FillPeoplePage();
        FillGiftLists();
        UpdateHeadButton();
        UpdateTicket();
    }
}

bool CFriendCenterFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (!m_pTabCtrl)
        return true;
    const int32_t selected = static_cast<int32_t>(m_pTabCtrl->getSelectedTabIndex());
    // Reselecting the current tab does not refresh.
    if (selected != m_nTab) {
        m_nTab = selected;
        Refresh();
    }
    return true;
}

void CFriendCenterFrame::FillLettersPage() {
    IHero* hero = Hero();
    const int32_t level = hero ? hero->GetLevel() : 0;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    // Partner ids 0 and -1 both mean no partner.
    const bool partner = info && info->nPartnerId != 0 && info->nPartnerId != -1;
    IMasterMgr* master = Core() ? Core()->GetMasterMgr() : nullptr;
    uint32_t ids[3];
    bool enabled[3];
    // Each button gets a string-table id and an enabled flag. For example, a level 20 hero with no
    // partner and no master gets 3057, 3060 and 3064, all enabled.
    ids[0] = level >= 10 ? 3057 : 3056;
    enabled[0] = level >= 10;
    if (partner) {
        ids[1] = 3058;
        enabled[1] = false;
    } else {
        ids[1] = level >= 18 ? 3060 : 3059;
        enabled[1] = level >= 18;
    }
    // The third button follows level bands: below 10 it is disabled; from 10 to 29 it is enabled
    // only without a master; from 30 to 35 it is disabled; from 36 up it is enabled unless the
    // hero is a master with at least 5 apprentices.
    if (level < 10) {
        ids[2] = 3061;
        enabled[2] = false;
    } else if (level < 30) {
        const bool hasMaster = master && master->HasMaster();
        ids[2] = hasMaster ? 3062 : 3064;
        enabled[2] = !hasMaster;
    } else if (level < 36) {
        ids[2] = 3065;
        enabled[2] = false;
    } else {
        const bool full = master && master->IsMaster() && master->GetApprenticeCount() >= 5;
        ids[2] = full ? 3067 : 3066;
        enabled[2] = !full;
    }
    IStringTable* table = Core() ? Core()->GetStringTable() : nullptr;
    for (int i = 0; i < 3; ++i) {
        CFormatText& text = m_descTexts[i];
        text.Clear();
        const wchar_t* source = table ? table->GetText(ids[i]) : nullptr;
        // A missing or empty string becomes a single space, so there is always text to append.
        const std::wstring description = source && *source ? std::wstring(source) : std::wstring(L" ");
        if (description.find(L"<txt>") != std::wstring::npos) {
            // Marked-up text is parsed into runs only when an activity manager exists; otherwise
            // the text stays cleared.
            if (Core() && Core()->GetActivityMgr())
                ParseRichMarkup(description, text);
        } else {
            STRU_FORMAT_TEXT run;
            // Plain text becomes one run over the whole string, starting where the text ends (0
            // after Clear).
            run.start = text.GetLength();
            run.length = static_cast<uint32_t>(description.size());
            run.colour = kDescColour;
            text.AppendString(run, description);
        }
        if (m_pDescs[i])
            StreamFormatText(m_pDescs[i], text);
        if (m_pStarts[i]) {
            m_pStarts[i]->setEnabled(enabled[i]);
            m_pStarts[i]->setText(ToGuiString(kStartText));
        }
    }
    // The room title switches at level 30, the same boundary the third button's bands use.
    if (m_pRoomTitle3)
        m_pRoomTitle3->setText(ToGuiString(level < 30 ? L"\u62dc\u5e08\u5b66\u827a\u2014\u2014\u5feb\u901f\u6210\u957f\u7684\u6377\u5f84"
                                                      : L"\u5e7f\u6536\u95e8\u5f92\u2014\u2014\u6069\u6cfd\u5929\u4e0b"));
    // These checks come after the string-table flags and can only disable, so a button is enabled
    // only when both allow it. CanSendLetter takes the 1-based kind.
    for (int i = 0; i < 3; ++i)
        if (m_pStarts[i] && hero && !hero->CanSendLetter(i + 1))
            m_pStarts[i]->setEnabled(false);
    // While the letter manager is in any state but 0, no letter can be started from this page.
    ILetterMgr* letters = LetterMgr();
    if (letters && letters->GetState() != 0)
        for (CEGUI::Window* start : m_pStarts)
            if (start)
                start->setEnabled(false);
    // Registers the frame for OnUpdate each time this page is filled; ResetPages removes the
    // registration.
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
}

bool CFriendCenterFrame::OnUpdate() {
    ILetterMgr* letters = LetterMgr();
    // Only the letters tab, with the manager in state 2, shows the countdown.
    if (m_nTab != 0 || !letters || letters->GetState() != 2)
        return false;
    int32_t minutes = 0;
    int32_t seconds = 0;
    // Elapsed time is now minus the pending time, which LetterSearchTime turns into the time
    // remaining.
    LetterSearchTime(GetCurrentTimeMs() - letters->GetPendingTime(), &minutes, &seconds);
    const int32_t kind = letters->GetCurrentKind();
    // The 1-based kind picks the button, and kinds outside 1 to 3 leave every text alone. The
    // overwritten text stays until FillLettersPage sets the start text again.
    if (kind >= 1 && kind <= 3 && m_pStarts[kind - 1]) {
        wchar_t text[64];
        std::swprintf(text, 64, L"\u98de\u4fe1\u627e\u5bfb\u4e2d\n(%d:%02d)", minutes, seconds);  // 飞信找寻中
        m_pStarts[kind - 1]->setText(ToGuiString(text));
    }
    return false;
}

bool CFriendCenterFrame::OnStartLetter(const CEGUI::EventArgs& args) {
    // Clicks with any other mouse button return false.
    if (!IsLeft(args))
        return false;
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    auto* composer = m_pWndMgr ? dynamic_cast<CSendMessageFrame*>(m_pWndMgr->GetDlg(L"SendMessageFrame", true)) : nullptr;
    if (!composer || !window || !window->window)
        return true;
    // The button's ID, set to 1 to 3 in Create, is the letter kind.
    composer->SetKind(static_cast<int32_t>(window->window->getID()));
    m_pWndMgr->ShowFrame(L"SendMessageFrame", true, true);
    OnGuideTargetClicked(window->window);
    return true;
}

bool CFriendCenterFrame::OnLink(const CEGUI::EventArgs& args) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    if (!link)
        return false;
    int box = 0;
    // Finds which of the three boxes raised the link; a link from any other window is ignored.
    while (box < 3 && link->window != m_pDescs[box])
        ++box;
    if (box == 3)
        return false;
    const CFormatText& text = m_descTexts[box];
    // The link's user value is an item index into that box's text. An index out of range gives no
    // item, so the link goes to FollowLetterLink.
    const STRU_FORMAT_TEXT* item = link->item.user < static_cast<uintptr_t>(text.GetItemCount())
                                       ? text.GetItem(static_cast<int>(link->item.user))
                                       : nullptr;
    // Help links toggle the help window and select their topic; the others are the letters' links.
    if (item && item->type == FORMAT_INSIDEID_LINK) {
        auto* help = m_pWndMgr ? dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true)) : nullptr;
        if (help) {
            m_pWndMgr->ToggleFrame(L"HelpDocFrame");
            if (const auto* inside = dynamic_cast<const STRU_FORMAT_INSIDEID_LINK*>(item))
                help->OpenTopic(inside->helpId);
        }
        return true;
    }
    return FollowLetterLink(args, text);
}

void CFriendCenterFrame::FillPeoplePage() {
    // Changes a turn button only when its state differs from the wanted one, so an unchanged
    // button is not redrawn.
    auto setTurn = [](CEGUI::Window* button, bool enabled) {
        if (button && button->isDisabled() == enabled) {
            button->setEnabled(enabled);
            button->invalidate();
        }
    };
    // There are two pages: next is enabled on page 0 and previous on page 1.
    setTurn(m_pNextPeople, m_nPeoplePage == 0);
    setTurn(m_pPrevPeople, m_nPeoplePage == 1);
    for (int i = 0; i < kCells; ++i) {
        Cell& cell = m_cells[i];
        // Every cell is first emptied (-1), stripped of its buttons and shrunk; the cells that
        // have a person are then set again.
        cell.playerId = -1;
        // Every cell asks again, the emptied ones too, so none keeps the last page's picture.
        m_cellHeads[i].byFetch = 1;
        if (cell.gift)
            cell.gift->setEnabled(false);
        if (cell.meet)
            cell.meet->setEnabled(false);
        RestorePerson(i);
    }
    const std::vector<STRU_CENTER_PERSON>* persons = m_pCenter ? m_pCenter->GetPersons() : nullptr;
    if (!persons)
        return;
    const int32_t heroId = HeroObjectId();
    const uint8_t heroSex = HeroSex();
    for (int i = 0; i < kCells; ++i) {
        // Page p holds persons p × kCells onward; with 8 cells, page 1 starts at index 8. A short
        // list leaves the remaining cells empty.
        const size_t index = static_cast<size_t>(i + kCells * m_nPeoplePage);
        if (index >= persons->size())
            break;
        const STRU_CENTER_PERSON& person = (*persons)[index];
        Cell& cell = m_cells[i];
        cell.playerId = person.nPlayerId;
        // The hero's own cell gets neither button; meeting also needs the person to be online and
        // of the other sex.
        const bool self = person.nPlayerId == heroId;
        if (cell.gift)
            cell.gift->setEnabled(!self);
        if (cell.meet)
            cell.meet->setEnabled(!self && person.byOnline != 0 && person.bySex != heroSex);
    }
}

bool CFriendCenterFrame::OnNextPeople(const CEGUI::EventArgs&) {
    // Clamped at page 1, so another click on the last page only refills it.
    m_nPeoplePage = std::min(m_nPeoplePage + 1, 1);
    FillPeoplePage();
    return true;
}

bool CFriendCenterFrame::OnPrevPeople(const CEGUI::EventArgs&) {
    m_nPeoplePage = std::max(m_nPeoplePage - 1, 0);
    FillPeoplePage();
    return true;
}

int CFriendCenterFrame::CellOf(const CEGUI::EventArgs& args) const {
    // Maps the event window's ID back to a cell. A non-window event, or an ID of kCells or more,
    // gives -1.
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (!window || !window->window)
        return -1;
    const unsigned id = window->window->getID();
    return id < static_cast<unsigned>(kCells) ? static_cast<int>(id) : -1;
}

bool CFriendCenterFrame::OnCellEnter(const CEGUI::EventArgs& args) {
    const int cell = CellOf(args);
    // Empty and enlarged cells show no buttons; an enlarged cell gets them back only after
    // RestorePerson.
    if (cell < 0 || m_cells[cell].playerId == -1 || m_cells[cell].enlarged)
        return true;
    for (CEGUI::Window* button : {m_cells[cell].gift, m_cells[cell].meet, m_cells[cell].enlarge})
        if (button)
            button->show();
    return true;
}

bool CFriendCenterFrame::OnCellLeave(const CEGUI::EventArgs& args) {
    const int cell = CellOf(args);
    if (cell < 0 || m_cells[cell].playerId == -1)
        return true;
    Cell& c = m_cells[cell];
    for (CEGUI::Window* button : {c.gift, c.meet, c.enlarge})
        if (button)
            button->hide();
    // Moving from a button onto the picture must not shrink the cell, so it is restored only when
    // the pointer ends up outside the picture.
    const auto* mouse = Mouse(args);
    if (mouse && c.picture) {
        const CEGUI::Rectf rect = c.picture->getUnclippedOuterRect().get();
        if (!rect.isPointInRect(mouse->position))
            RestorePerson(cell);
    }
    // The player tip is hidden on every leave.
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

bool CFriendCenterFrame::OnPersonTip(const CEGUI::EventArgs& args) {
    const int cell = CellOf(args);
    const auto* mouse = Mouse(args);
    if (cell < 0 || !mouse || m_cells[cell].playerId == -1 || !m_pWndMgr)
        return true;
    if (auto* tip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true))) {
        // Called on every pointer move over the picture, so the tip moves with the pointer.
        tip->ShowPlayerBriefTip(m_cells[cell].playerId, mouse->position.d_x, mouse->position.d_y);
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        // The tip follows the pointer over the picture: clicks must still reach the cell's buttons.
        if (CEGUI::Window* root = tip->GetRootWindow())
            root->setMousePassThroughEnabled(true);
    }
    return true;
}

bool CFriendCenterFrame::OnRootMove(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    // Only moves whose window is the root itself hide the tip; moves over children do not.
    if (window && window->window == m_pRootWnd && m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

void CFriendCenterFrame::EnlargePerson(int cell) {
    Cell& c = m_cells[cell];
    if (c.enlarged || !c.picture)
        return;
    if (c.hot)
        c.hot->hide();
    // The cell grows about the picture's centre until the picture is 160 x 160 on screen.
    CEGUI::Window* owner = c.picture->getParent();
    const CEGUI::Sizef size = c.picture->getPixelSize();
    if (owner && size.d_width > 0 && size.d_height > 0) {
        // Scale factors that make the picture 160 pixels each way: an 80 × 40 picture gives sx 2
        // and sy 4.
        const float sx = 160.f / size.d_width, sy = 160.f / size.d_height;
        const CEGUI::Rectf picture = c.picture->getUnclippedOuterRect().get();
        const CEGUI::Rectf cell = owner->getUnclippedOuterRect().get();
        // The picture's screen centre, the point that stays put while the cell grows.
        const CEGUI::Vector2f centre(picture.left() + size.d_width * 0.5f, picture.top() + size.d_height * 0.5f);
        // Saves the cell's area and each child's area so RestorePerson can put them back exactly;
        // entry 0 is the cell itself.
        c.areas.clear();
        c.areas.emplace_back(owner, owner->getArea());
        for (size_t i = 0; i < owner->getChildCount(); ++i)
            c.areas.emplace_back(owner->getChildAtIdx(i), owner->getChildAtIdx(i)->getArea());
        // The cell's new corner on screen, then in its parent's pixels.
        const float left = (cell.left() - centre.d_x) * sx + centre.d_x;
        const float top = (cell.top() - centre.d_y) * sy + centre.d_y;
        const CEGUI::Window* outer = owner->getParent();
        const CEGUI::Vector2f origin = outer ? outer->getUnclippedInnerRect().get().getPosition() : CEGUI::Vector2f(0, 0);
        auto pixels = [](float x, float y, float w, float h) {
            return CEGUI::URect(CEGUI::UDim(0, x), CEGUI::UDim(0, y), CEGUI::UDim(0, x + w), CEGUI::UDim(0, y + h));
        };
        // Children get absolute pixel areas relative to the cell's old corner, scaled. Their
        // layout is kept, but relative sizes are replaced by fixed ones until they are restored.
        for (size_t i = 1; i < c.areas.size(); ++i) {
            CEGUI::Window* child = c.areas[i].first;
            const CEGUI::Rectf r = child->getUnclippedOuterRect().get();
            child->setArea(pixels((r.left() - cell.left()) * sx, (r.top() - cell.top()) * sy, r.getWidth() * sx,
                                  r.getHeight() * sy));
        }
        // The new corner is converted into the parent's inner coordinates; without a parent,
        // screen coordinates are used as they are.
        owner->setArea(pixels(left - origin.d_x, top - origin.d_y, cell.getWidth() * sx, cell.getHeight() * sy));
        // Brought to the front so the grown cell covers its neighbours.
        owner->moveToFront();
    }
    // The flag is set even when a zero size left everything in place, so the cell counts as
    // enlarged, with its marker hidden, until it is restored.
    c.enlarged = true;
}

void CFriendCenterFrame::RestorePerson(int cell) {
    Cell& c = m_cells[cell];
    if (!c.enlarged || !c.picture)
        return;
    if (c.hot)
        c.hot->show();
    // Areas go back in the order saved, cell first; the list is then cleared, and the flag makes a
    // second restore do nothing.
    for (const auto& area : c.areas)
        area.first->setArea(area.second);
    c.areas.clear();
    c.enlarged = false;
}

bool CFriendCenterFrame::OnSendGift(const CEGUI::EventArgs& args) {
    const int cell = CellOf(args);
    if (cell < 0 || m_cells[cell].playerId == -1 || !m_pWndMgr)
        return true;
    auto* letter = dynamic_cast<CGiftLetterFrame*>(m_pWndMgr->GetDlg(L"GiftLetterFrame", true));
    // The name comes from the centre manager; for a player it does not know, nothing opens.
    const wchar_t* name = m_pCenter ? m_pCenter->GetPersonName(m_cells[cell].playerId) : nullptr;
    if (!letter || !name)
        return true;
    letter->SetTarget(m_cells[cell].playerId, name);
    m_pWndMgr->ShowFrame(L"GiftLetterFrame", true, true);
    return true;
}

bool CFriendCenterFrame::OnSendMeet(const CEGUI::EventArgs& args) {
    const int cell = CellOf(args);
    if (cell < 0 || m_cells[cell].playerId == -1)
        return true;
    if (ILetterMgr* letters = LetterMgr())
        letters->SendLetter(2, kMeetText, m_cells[cell].playerId);
    return true;
}

bool CFriendCenterFrame::OnEnlarge(const CEGUI::EventArgs& args) {
    const int cell = CellOf(args);
    if (cell < 0 || m_cells[cell].playerId == -1)
        return true;
    // The buttons are hidden before growing, since OnCellEnter shows none while the cell is
    // enlarged.
    for (CEGUI::Window* button : {m_cells[cell].gift, m_cells[cell].meet, m_cells[cell].enlarge})
        if (button)
            button->hide();
    EnlargePerson(cell);
    return true;
}

bool CFriendCenterFrame::OnPersonMenu(const CEGUI::EventArgs& args) {
    const int cell = CellOf(args);
    const auto* mouse = Mouse(args);
    if (!m_pWndMgr || !mouse)
        return true;
    auto* menu = dynamic_cast<CFriendCenterMenuFrame*>(m_pWndMgr->GetDlg(L"FriendCenterMenuFrame", true));
    if (!menu)
        return true;
    // Any button other than the right one hides the menu, so a left click on a picture closes an
    // open menu.
    if (mouse->button != CEGUI::RightButton) {
        m_pWndMgr->HideFrameByName(L"FriendCenterMenuFrame");
        return true;
    }
    if (cell < 0 || m_cells[cell].playerId == -1 || !m_pCenter)
        return true;
    // The person is looked up again for current sex and online state; only online value 1 counts
    // as online.
    const STRU_CENTER_PERSON* person = m_pCenter->FindPerson(m_cells[cell].playerId);
    if (!person)
        return true;
    menu->SetPersonTarget(person->nPlayerId, person->bySex, person->byOnline == 1);
    menu->PlaceAt(static_cast<int32_t>(mouse->position.d_x), static_cast<int32_t>(mouse->position.d_y), true);
    m_pWndMgr->ShowFrame(L"FriendCenterMenuFrame", true, true);
    return true;
}

void CFriendCenterFrame::UpdateHeadButton() {
    IHero* hero = Hero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    const uint8_t state = info ? info->byHeadState : 0;
    const uint8_t flag = info ? info->byHeadUpload : 0;
    const wchar_t* text = L"\u66f4\u6539\u5934\u50cf";  // 更改头像
    bool upload = true;
    // State 0 offers upload without the question; state 1 disables the button; state 2 offers a
    // change without the question. State 1 and other states enable the question only while the
    // upload flag is 0.
    bool question = flag == 0;
    if (state == 0) {
        text = L"\u4e0a\u4f20\u5934\u50cf";  // 上传头像
        question = false;
    } else if (state == 1) {
        text = L"\u5934\u50cf\u5ba1\u6838\u4e2d";  // 头像审核中
        upload = false;
    } else if (state == 2) {
        question = false;
    }
    if (m_pHeadButton) {
        m_pHeadButton->setText(ToGuiString(text));
        m_pHeadButton->setEnabled(upload);
    }
    if (m_pHeadQuestion)
        m_pHeadQuestion->setEnabled(question);
    // The hero's picture is rebound, as the head state may have changed.
    RebindHeroPicture();
}

// --- head pictures -------------------------------------------------------------------------------

void CFriendCenterFrame::BindHeadImage(CEGUI::Window* widget, const CEGUI::String& name, STRU_HEAD_BINDING& binding) {
    if (!widget)
        return;
    const CEGUI::USize size = widget->getSize();
    // Only the pixel offsets of the widget's layout size are passed to Bind.
    binding.picture.Bind(widget, name, name, kHeadTextureSide, false, size.d_width.d_offset, size.d_height.d_offset);
    if (ITextureSurface* surface = binding.picture.GetSurface())
        surface->EnableTarget(1);
}

void CFriendCenterFrame::RebindHeroPicture() {
    IRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    ITexture* picture = m_pCenter && Core() ? m_pCenter->GetHeadPicture(Core()->GetSiteId(), HeroObjectId()) : nullptr;
    // Binding null first releases the old texture before the current one is bound.
    renderer->BindTexture(m_heroHead.hPicture, nullptr, 0);
    renderer->BindTexture(m_heroHead.hPicture, picture, 0);
    // byFetch makes Tick keep rebinding until the picture is ready, which then sets byRedraw.
    m_heroHead.byFetch = 1;
}

// Head pictures are fetched on each scene position update; the argument is ignored.
void CFriendCenterFrame::UpdateScenePosition(uint32_t) { Tick(); }

void CFriendCenterFrame::FetchHeadPicture(STRU_HEAD_BINDING& binding, int32_t playerId) {
    // Does nothing until a fetch has been asked for.
    if (!binding.byFetch)
        return;
    IRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    ITexture* picture = m_pCenter && Core() ? m_pCenter->GetHeadPicture(Core()->GetSiteId(), playerId) : nullptr;
    // A null picture is bound as well and then counts as done, so the widget is redrawn with an
    // empty texture.
    renderer->BindTexture(binding.hPicture, picture, 0);
    // A picture still loading is asked for again next frame.
    if (picture && !picture->IsReady())
        return;
    binding.byFetch = 0;
    binding.byRedraw = 1;
}

void CFriendCenterFrame::Tick() {
    FetchHeadPicture(m_heroHead, HeroObjectId());
    // Empty cells pass -1.
    for (int i = 0; i < kCells; ++i)
        FetchHeadPicture(m_cellHeads[i], m_cells[i].playerId);
}

void CFriendCenterFrame::RenderHeadImages() {
    // Nothing is drawn while the dialog is hidden; byRedraw stays set, so the drawing happens once
    // it is shown.
    if (!m_bCreated || !m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    const RECT source{0, 0, kHeadPictureSide, kHeadPictureSide};
    DrawHeadPicture(m_heroHead, source, PixelRect(m_pSelfImage));
    // Every cell is drawn at the first cell's size, enlarged or not.
    const RECT cellTarget = PixelRect(m_cells[0].picture);
    for (STRU_HEAD_BINDING& head : m_cellHeads)
        DrawHeadPicture(head, source, cellTarget);
}

void CFriendCenterFrame::DrawHeadPicture(STRU_HEAD_BINDING& binding, const RECT& source, const RECT& target) {
    if (!binding.byRedraw)
        return;
    // The flag is cleared before the checks, so without a renderer or surface this redraw is lost
    // until another fetch sets it.
    binding.byRedraw = 0;
    IRenderer* renderer = GetRenderer();
    ITextureSurface* surface = binding.picture.GetSurface();
    if (!renderer || !surface)
        return;
    surface->PrepareTarget(1);
    // The previous render target is put back after drawing.
    ITextureSurface* previous = renderer->SetRenderTarget(surface);
    renderer->Clear(0x00FFFFFF);
    // Draws the top-left 160 square of the texture stretched over the target, with white
    // modulation.
    renderer->DrawTexture(binding.hPicture, &source, &target, 0, 0xFFFFFFFF);
    renderer->SetRenderTarget(previous);
}

void CFriendCenterFrame::OnPictureAvailable(int32_t playerId) {
    if (playerId == HeroObjectId())
        m_heroHead.byFetch = 1;
    // Only the first cell holding this player is marked; OnPictureWithdrawn, by contrast, unbinds
    // every matching cell.
    for (int i = 0; i < kCells; ++i)
        if (m_cells[i].playerId == playerId) {
            m_cellHeads[i].byFetch = 1;
            break;
        }
}

void CFriendCenterFrame::OnPictureWithdrawn(int32_t playerId) {
    IRenderer* renderer = GetRenderer();
    // Unbinds the texture and stops fetching; byRedraw is not set here.
    auto unbind = [&](STRU_HEAD_BINDING& head) {
        if (renderer)
            renderer->BindTexture(head.hPicture, nullptr, 0);
        head.byFetch = 0;
    };
    if (playerId == HeroObjectId())
        unbind(m_heroHead);
    for (int i = 0; i < kCells; ++i)
        if (m_cells[i].playerId == playerId)
            unbind(m_cellHeads[i]);
}

void CFriendCenterFrame::UpdateTicket() {
    IHero* hero = Hero();
    const STRU_PLAYER_INFO* info = hero ? hero->GetPlayerInfo() : nullptr;
    if (m_pTicket)
        m_pTicket->setText(ToGuiString(std::to_wstring(info ? info->nTickets : 0)));
}

bool CFriendCenterFrame::OnUploadHead(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    // Opens the upload frame only when it is not already visible.
    if (m_pWndMgr && !m_pWndMgr->IsFrameVisible(L"HeadUpdateFrame", false))
        m_pWndMgr->ShowFrame(L"HeadUpdateFrame", true, true);
    return true;
}

bool CFriendCenterFrame::OnHeadQuestion(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    // Subscribes to the answer only once. OnMessage unsubscribes on any answer and clears the
    // flag, so the next question subscribes again.
    if (m_pPublisher && !m_bAnswerSubscribed) {
        m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
        m_bAnswerSubscribed = true;
    }
    ShowMsgBoxNoArgs(3089, 0);
    return true;
}

void CFriendCenterFrame::ResetPages() {
    // Stops OnUpdate, goes back to people page 0 and to the first page of each list with one page
    // known, and arms the next Refresh to request the data again.
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
    m_nPeoplePage = 0;
    for (GiftList& list : m_lists) {
        list.page = 0;
        list.pages = 1;
    }
    m_bFirstRefresh = true;
}

bool CFriendCenterFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CFriendCenterFrame::OnClose(const CEGUI::EventArgs& args) {
    ResetPages();
    CBaseDlg::OnClose(args);
    return true;
}

bool CFriendCenterFrame::OnHidden(const CEGUI::EventArgs& args) {
    // This also runs on hide, so a dialog hidden without closing requests its data again when next
    // refreshed.
    ResetPages();
    if (GetGuideStep())
        HideGuideEffects();
    return CBaseDlgEx::OnHidden(args);
}

// --- gift lists ----------------------------------------------------------------------------------

void CFriendCenterFrame::OnGiftPage(int which, const STRU_GIFT_PAGE* page) {
    if (!page)
        return;
    // A failed page leaves the list as it was and shows the result as a hint.
    if (page->dwResult != kSuccess) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(page->dwResult);
        return;
    }
    GiftList& list = m_lists[which];
    list.rows.clear();
    // Server pages are 1-based.
    list.page = page->nPage - 1;
    // The page count is the total rounded up to whole pages, at least 1: 23 rows at 10 per page
    // gives 3.
    list.pages = page->nTotal > 0 ? (page->nTotal + kRowsPerPage - 1) / kRowsPerPage : 1;
    // The copy is capped at kGiftPageRows, whatever byCount says.
    const size_t count = std::min<size_t>(page->byCount, kGiftPageRows);
    list.rows.assign(page->rows, page->rows + count);
    // Refills the list the tab shows, which need not be the one just received.
    FillGiftLists();
}

void CFriendCenterFrame::FillGiftLists() {
    // Tab 0 shows the second list, tab 1 the first.
    int which;
    if (m_nListTab == 1)
        which = 0;
    else if (m_nListTab == 0)
        which = 1;
    else
        return;
    GiftList& list = m_lists[which];
    GiftList& other = m_lists[1 - which];
    if (list.box)
        list.box->resetList();
    if (other.box)
        other.box->hide();
    if (list.box)
        list.box->show();
    IGameDataMgr* data = Core() ? Core()->GetGameDataMgr() : nullptr;
    // At most kRowsPerPage rows, which also bounds the pool index. A row whose gift is unknown
    // stops the fill, so the rows after it are not shown either.
    for (size_t i = 0; i < list.rows.size() && i < static_cast<size_t>(kRowsPerPage) && list.box; ++i) {
        const STRU_GIFT_RECORD& row = list.rows[i];
        // Only the low byte of the gift id is looked up.
        const STRU_GIFT_INFO* gift = data ? data->GetGift(static_cast<uint8_t>(row.dwGiftId & 0xFF)) : nullptr;
        if (!gift)
            break;
        // The item ID is the row index that the tip and the menu use to find the row; online
        // senders get a different colour.
        SetListItem(GiftRowText(row, gift->strName), list.pool[i], row.byOnline ? 0xFFA1FF0D : 0xFFCDB4EC,
                    static_cast<uint32_t>(i));
        list.box->addItem(list.pool[i]);
    }
    if (m_pPageText) {
        wchar_t text[32];
        // The 1-based page over the total, e.g. 1/3.
        std::swprintf(text, 32, L"%d/%d", static_cast<int>(list.page + 1), static_cast<int>(list.pages));
        m_pPageText->setText(ToGuiString(text));
    }
}

bool CFriendCenterFrame::OnListTab(const CEGUI::EventArgs&) {
    if (m_pListTabs)
        m_nListTab = static_cast<int32_t>(m_pListTabs->getSelectedTabIndex());
    FillGiftLists();
    return true;
}

bool CFriendCenterFrame::OnGiftPrev(const CEGUI::EventArgs&) {
    IRequestSender* sender = Core() ? Core()->GetRequestSender() : nullptr;
    if (!sender)
        return true;
    // The current 0-based page number is the previous page's 1-based request number: on page 2
    // (shown as 3/…) it requests 2. The list changes only when the reply arrives.
    if (m_nListTab == 0 && m_lists[1].page > 0)
        sender->RequestGiftList2Page(m_lists[1].page, kRowsPerPage);
    else if (m_nListTab == 1 && m_lists[0].page >= 1)
        sender->RequestGiftListPage(m_lists[0].page, kRowsPerPage);
    return true;
}

bool CFriendCenterFrame::OnGiftNext(const CEGUI::EventArgs&) {
    IRequestSender* sender = Core() ? Core()->GetRequestSender() : nullptr;
    if (!sender)
        return true;
    // page + 2 is the next page's 1-based number, sent only while it is within pages: page 1 of 3
    // requests 3.
    if (m_nListTab == 0 && m_lists[1].pages >= m_lists[1].page + 2)
        sender->RequestGiftList2Page(m_lists[1].page + 2, kRowsPerPage);
    else if (m_nListTab == 1 && m_lists[0].pages >= m_lists[0].page + 2)
        sender->RequestGiftListPage(m_lists[0].page + 2, kRowsPerPage);
    return true;
}

bool CFriendCenterFrame::OnGiftTip(const CEGUI::EventArgs& args) {
    const auto* mouse = Mouse(args);
    if (!mouse || !m_pWndMgr)
        return true;
    // Any window other than the first box is taken to be the second.
    const int which = mouse->window == m_lists[0].box ? 0 : 1;
    // Only the list the current tab shows gives tips.
    const bool shown = (which == 0 && m_nListTab == 1) || (which == 1 && m_nListTab == 0);
    GiftList& list = m_lists[which];
    CEGUI::ListboxItem* item = shown && list.box ? list.box->getItemAtPoint(mouse->position) : nullptr;
    IGameDataMgr* data = Core() ? Core()->GetGameDataMgr() : nullptr;
    // Item IDs are row indexes set in FillGiftLists; an ID past the rows hides the tip.
    if (!item || item->getID() >= list.rows.size() || !data) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        return true;
    }
    const STRU_GIFT_RECORD& row = list.rows[item->getID()];
    const STRU_GIFT_INFO* gift = data->GetGift(static_cast<uint8_t>(row.dwGiftId & 0xFF));
    auto* tip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    if (!gift || !tip)
        return true;
    // The 32-character buffers cut long names short.
    wchar_t title[32];
    wchar_t price[32];
    wchar_t nick[32];
    std::swprintf(title, 32, L"\u7269\u54c1\u540d\u79f0 : %ls", gift->strName.c_str());  // 物品名称
    std::swprintf(price, 32, L"%ls : %d", CurrencyName(gift->byCurrency), static_cast<int>(gift->wPrice));
    std::swprintf(nick, 32, L"\u73a9\u5bb6\u6635\u79f0 : %ls", Field(row.szName, 12).c_str());  // 玩家昵称
    const std::wstring text = std::wstring(price) + L"\n" + nick;
    tip->ShowTextTip(text.c_str(), L"", title, mouse->position.d_x, mouse->position.d_y);
    m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    return true;
}

bool CFriendCenterFrame::OnGiftMenu(const CEGUI::EventArgs& args) {
    const auto* mouse = Mouse(args);
    if (!mouse || !m_pWndMgr)
        return true;
    auto* menu = dynamic_cast<CFriendCenterMenuFrame*>(m_pWndMgr->GetDlg(L"FriendCenterMenuFrame", true));
    if (!menu)
        return true;
    if (mouse->button != CEGUI::RightButton) {
        m_pWndMgr->HideFrameByName(L"FriendCenterMenuFrame");
        return true;
    }
    const int which = mouse->window == m_lists[0].box ? 0 : 1;
    GiftList& list = m_lists[which];
    // Uses the selected item rather than the one under the pointer, and a hidden box gives no
    // menu.
    CEGUI::ListboxItem* item = list.box && list.box->isVisible() ? list.box->getFirstSelectedItem() : nullptr;
    if (!item || item->getID() >= list.rows.size())
        return true;
    const STRU_GIFT_RECORD& row = list.rows[item->getID()];
    const std::wstring name = Field(row.szName, 12);
    // Rows of the first list give kind 1; rows of the second give kind 2, which also carries
    // whether the row is still unanswered.
    if (which == 0)
        menu->SetGiftTarget(row.nPlayerId, row.byOnline != 0, name, row.dwKey1, row.dwKey2);
    else
        menu->SetGift2Target(row.nPlayerId, row.byOnline != 0, name, row.dwKey1, row.dwKey2, row.byAnswered == 0);
    menu->PlaceAt(static_cast<int32_t>(mouse->position.d_x), static_cast<int32_t>(mouse->position.d_y), true);
    m_pWndMgr->ShowFrame(L"FriendCenterMenuFrame", true, true);
    return true;
}

// --- "FriendCenterMenuFrame" ---------------------------------------------------------------------

bool CFriendCenterMenuFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    BindItem(L"FriendCenterMenuFrame/Menu1", &CFriendCenterMenuFrame::OnSendGift);
    BindItem(L"FriendCenterMenuFrame/Menu3", &CFriendCenterMenuFrame::OnAnswerGift);
    BindItem(L"FriendCenterMenuFrame/Menu4", &CFriendCenterMenuFrame::OnAddFriend);
    BindItem(L"FriendCenterMenuFrame/Menu5", &CFriendCenterMenuFrame::OnTalk);
    BindItem(L"FriendCenterMenuFrame/Menu6", &CFriendCenterMenuFrame::OnVisit);
    return true;
}

void CFriendCenterMenuFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // MSG_200446 carries the visit info that OnMessage hands to OnVisitInfo.
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_200446, this);
}

void CFriendCenterMenuFrame::SetPersonTarget(int32_t playerId, uint8_t sex, bool online) {
    m_nKind = 0;
    m_nPlayerId = playerId;
    m_bySex = sex;
    m_bOnline = online;
    // The keys are set to all ones and the name cleared, so nothing from an earlier gift row
    // carries over.
    m_dwKey1 = m_dwKey2 = 0xFFFFFFFFu;
    m_bUnanswered = false;
    m_strName.clear();
}

void CFriendCenterMenuFrame::SetGiftTarget(int32_t playerId, bool online, const std::wstring& name, uint32_t key1,
                                           uint32_t key2) {
    m_nKind = 1;
    // m_bySex keeps its earlier value here; Refresh uses it only for Menu7, which is shown only
    // for person targets.
    m_nPlayerId = playerId;
    m_bOnline = online;
    m_strName = name;
    m_dwKey1 = key1;
    m_dwKey2 = key2;
    m_bUnanswered = false;
}

void CFriendCenterMenuFrame::SetGift2Target(int32_t playerId, bool online, const std::wstring& name, uint32_t key1,
                                            uint32_t key2, bool unanswered) {
    SetGiftTarget(playerId, online, name, key1, key2);
    // Set after SetGiftTarget, which sets kind 1.
    m_nKind = 2;
    m_bUnanswered = unanswered;
}

void CFriendCenterMenuFrame::Refresh() {
    // Person targets show Menu1 and Menu7; row targets show Menu4 and Menu5, and kind 2 adds
    // Menu3, enabled only for an unanswered row from an online player. Menu6 is always shown;
    // Menu2 and Menu8 never are.
    const bool person = m_nKind == 0;
    const bool row = m_nKind == 1 || m_nKind == 2;
    const bool otherSex = m_bOnline && m_bySex != HeroSex();
    SetItemVisible(L"FriendCenterMenuFrame/Menu1", person);
    SetItemEnabled(L"FriendCenterMenuFrame/Menu1", true);
    SetItemVisible(L"FriendCenterMenuFrame/Menu2", false);
    SetItemVisible(L"FriendCenterMenuFrame/Menu3", m_nKind == 2);
    SetItemEnabled(L"FriendCenterMenuFrame/Menu3", m_bUnanswered && m_bOnline);
    SetItemVisible(L"FriendCenterMenuFrame/Menu4", row);
    SetItemEnabled(L"FriendCenterMenuFrame/Menu4", m_bOnline);
    SetItemVisible(L"FriendCenterMenuFrame/Menu5", row);
    SetItemEnabled(L"FriendCenterMenuFrame/Menu5", true);
    SetItemVisible(L"FriendCenterMenuFrame/Menu6", true);
    SetItemEnabled(L"FriendCenterMenuFrame/Menu6", true);
    SetItemVisible(L"FriendCenterMenuFrame/Menu7", person);
    SetItemEnabled(L"FriendCenterMenuFrame/Menu7", otherSex);
    SetItemVisible(L"FriendCenterMenuFrame/Menu8", false);
}

bool CFriendCenterMenuFrame::OnSendGift(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // The menu is hidden before acting, whether or not the action then goes ahead.
    HideMenu();
    auto* letter = m_pWndMgr ? dynamic_cast<CGiftLetterFrame*>(m_pWndMgr->GetDlg(L"GiftLetterFrame", true)) : nullptr;
    IFriendCenterMgr* center = Core() ? Core()->GetFriendCenterMgr() : nullptr;
    const wchar_t* name = center ? center->GetPersonName(m_nPlayerId) : nullptr;
    if (!letter || !name)
        return true;
    letter->SetTarget(m_nPlayerId, name);
    m_pWndMgr->ShowFrame(L"GiftLetterFrame", true, true);
    return true;
}

bool CFriendCenterMenuFrame::OnAnswerGift(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    HideMenu();
    if (IRequestSender* sender = Core() ? Core()->GetRequestSender() : nullptr)
        sender->AcknowledgeGift(m_dwKey1, m_dwKey2);
    return true;
}

bool CFriendCenterMenuFrame::OnAddFriend(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    HideMenu();
    if (IFriendMgr* friends = Friends())
        friends->RequestAddFriend(static_cast<uint32_t>(m_nPlayerId), 0);
    return true;
}

bool CFriendCenterMenuFrame::OnTalk(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    HideMenu();
    // A stranger becomes a temporary contact first (sex 1, online 2, list kind 4).
    IFriendMgr* friends = Friends();
    const uint32_t id = static_cast<uint32_t>(m_nPlayerId);
    // Only a player in none of the three lists is added.
    if (friends && !friends->FindFriend(id) && !friends->FindBlacklisted(id) && !friends->FindTempContact(id)) {
        STRU_FRIEND_ENTRY entry;
        InitFriendEntry(&entry);
        entry.playerId = m_nPlayerId;
        // At most 12 characters of the name are copied into the entry.
        const std::wstring name = m_strName.substr(0, 12);
        std::copy(name.begin(), name.end(), entry.name);
        entry.sex = 1;
        entry.online = 2;
        entry.listKind = 4;
        friends->AddContact(entry);
    }
    // The talk opens whether or not a contact was added.
    Logic()->OpenTalk(id, 1);
    return true;
}

bool CFriendCenterMenuFrame::OnVisit(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    // The waiting flag is shared with OnMessage, which passes it on to OnVisitInfo.
    return VisitEstate(m_nPlayerId, &m_bWaitingInfo);
}

void CFriendCenterMenuFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Every other message goes to the base menu.
    if (id != MSG_200446) {
        CBasePopMenu::OnMessage(id, wParam, lParam);
        return;
    }
    OnVisitInfo(lParam, m_nPlayerId, &m_bWaitingInfo);
}

}  // namespace KZ
