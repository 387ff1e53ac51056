/*
 * Drives the earlier edition's main function bar. Create looks up the bar's buttons under the
 * "FuncBar1Frame/" prefix and wires clicks to handlers. SetPublisher subscribes six game messages,
 * and OnMessage turns them into button flashes, hint texts or the GM notice window. Most click
 * handlers return false when the event was already handled, then open or toggle a named frame
 * through the window manager, checking the hero, game state or tasks on the game core where
 * needed. Confirmation boxes go through Ask, which hands a heap-allocated callback to the hint
 * manager and deletes it on paths where no box will answer; CSureCreateTreasuerLock and
 * CSureHelpFriend then act on a yes.
 */
#include "edition-early/EarlyFuncBarFrame1.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "brunnet/Brunnet.h"
#include "Mgr/GuiMgr.h"
#include "frames/common/MessageFrame.h"
#include "frames/items/ShopSeams.h"
#include "frames/login/TreasurePSWLockFrame.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/IniFile.h"
#include "quenby/EarlyFuncBar.h"
#include "quenby/GameCore.h"
#include "quenby/HeroInfo.h"
#include "quenby/WorldLogic.h"
#include "tolvane/MapMgr.h"
#include "wendrel/WindowExt.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Ids of the messages SetPublisher subscribes: the home and home-ranking results, the GM notice,
// and ranch news arriving and going.
constexpr uint32_t kMsgHomeTopResult = 0x200E2E;
constexpr uint32_t kMsgHomeResultB = 0x200E2D;
constexpr uint32_t kMsgHomeResultA = 0x200E2C;
constexpr uint32_t kMsgGmNotice = 0x200EF3;
constexpr uint32_t kMsgRanchNews = 0x200A8E;
constexpr uint32_t kMsgRanchNewsGone = 0x200A9F;
// Result code for success in wParam of the result messages; any other value is passed to the hint
// manager as a text id.
constexpr uint32_t kSuccess = 0x80000000u;
// Answer value both callbacks treat as yes.
constexpr uint32_t kAnswerYes = 2;
// Game states from the state manager: kStateNoMap blocks the guide map, and both estate ranking
// actions require kStateEstate.
constexpr int32_t kStateNoMap = 2;
constexpr int32_t kStateEstate = 9;
// Bits of the hero record's wLockFlags: kLockSet means a treasure lock exists, kLocked that it is
// currently shut.
constexpr uint16_t kLockSet = 1;
constexpr uint16_t kLocked = 2;
// Failed unlock attempts within the failure window after which the pad is not opened.
constexpr uint8_t kMaxFailures = 3;

// The support page's token salt: 31 printable characters, set per installation.
constexpr size_t kSupportSaltLength = 31;
// Longest support address in characters; the query buffer is one larger for its terminator.
constexpr size_t kMaxUrlText = 127;

// Click handlers that call this return false for an event another handler already consumed, so the
// bar does not act on it twice.
bool Handled(const CEGUI::EventArgs& args) { return args.handled > 0; }

// Starts or stops the alarm effect with kFlashKind; a null window, such as a child missing from
// the layout, is ignored.
void Flash(CEGUI::Window* window, bool on) {
    if (window)
        CEGUI::CWindowExt::SetAlarm(window, on, CEarlyFuncBarFrame1::kFlashKind, false);
}

// True only for a non-null window whose alarm is on.
bool Flashing(const CEGUI::Window* window) { return window && CEGUI::CWindowExt::IsAlarmOn(window); }

void Enable(CEGUI::Window* window, bool on) {
    if (window)
        window->setEnabled(on);
}

// Shows a hint by text id without arguments; does nothing when the GUI manager has no hint
// manager.
void ShowText(uint32_t textId) {
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->ShowHintNoArgs(textId);
}

// The GM notice record of message 0x200EF3: two values at offsets 8 and 12 both all ones open the
// notices at once.
bool IsOpenNoticesNow(MsgValue lParam) {
    // A null record never opens the notices.
    if (!lParam)
        return false;
    // The record is read as raw bytes, and memcpy copies each 32-bit field without needing it to
    // be aligned.
    const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
    uint32_t first = 0;
    uint32_t second = 0;
    std::memcpy(&first, bytes + 8, sizeof first);
    std::memcpy(&second, bytes + 12, sizeof second);
    return first == 0xFFFFFFFFu && second == 0xFFFFFFFFu;
}
}  // namespace

// The game core also serves as the bar logic; the cast yields null when there is no core or it
// lacks the interface, and the callers check for that.
IEarlyBarLogic* CEarlyFuncBarFrame1::Logic() const { return dynamic_cast<IEarlyBarLogic*>(m_pGameCore); }

// -1 stands for a missing core or state manager, so comparisons with kStateNoMap and kStateEstate
// fail in that case.
int32_t CEarlyFuncBarFrame1::GameState() const {
    IGameStateMgr* states = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    return states ? states->GetState() : -1;
}

bool CEarlyFuncBarFrame1::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    // Every child name is resolved under the "FuncBar1Frame/" prefix; a missing child gives null,
    // and its subscription below is skipped.
    auto child = [this](const char* name) { return GetChildWindow(CEGUI::String("FuncBar1Frame/") + name); };
    m_pMapButton = child("MapButton");
    m_pItemButton = child("ItemButton");
    m_pEngageButton = child("EngageButton");
    m_pHomeButton = child("HomeButton");
    m_pMapButton2 = child("MapButton");
    m_pWstButton = child("WSTButton");
    m_pTreasureLock = child("TreasureLock");
    m_pRanch = child("Ranch");
    m_pHomeTopBtn1 = child("HomeTopBtn1");
    // The first home-ranking button starts hidden.
    if (m_pHomeTopBtn1)
        m_pHomeTopBtn1->setVisible(false);

    using Handler = bool (CEarlyFuncBarFrame1::*)(const CEGUI::EventArgs&);
    // Maps child names to handlers; each child found in the layout gets a mouse-click
    // subscription, kept by AddConnection. TopButton, AutoServiceButton and HomeTopBtn2 are looked
    // up only here and have no member pointer.
    const std::pair<const char*, Handler> clicks[] = {
        {"MapButton", &CEarlyFuncBarFrame1::OnMapClicked},
        {"ItemButton", &CEarlyFuncBarFrame1::OnItemClicked},
        {"EngageButton", &CEarlyFuncBarFrame1::OnEngageClicked},
        {"HomeButton", &CEarlyFuncBarFrame1::OnHomeClicked},
        {"TopButton", &CEarlyFuncBarFrame1::OnTopClicked},
        {"WSTButton", &CEarlyFuncBarFrame1::OnWstClicked},
        {"AutoServiceButton", &CEarlyFuncBarFrame1::OnAutoServiceClicked},
        {"HomeTopBtn1", &CEarlyFuncBarFrame1::OnHomeTop1Clicked},
        {"HomeTopBtn2", &CEarlyFuncBarFrame1::OnHomeTop2Clicked},
        {"TreasureLock", &CEarlyFuncBarFrame1::OnTreasureLockClicked},
        {"Ranch", &CEarlyFuncBarFrame1::OnRanchClicked}};
    for (const auto& [name, handler] : clicks)
        if (CEGUI::Window* w = child(name))
            AddConnection(w->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    // Mouse moves over the lock let OnTreasureLockHover clear its tooltip while no lock exists.
    if (m_pTreasureLock)
        AddConnection(m_pTreasureLock->subscribeEvent(
            CEGUI::Window::EventMouseMove,
            CEGUI::Event::Subscriber(&CEarlyFuncBarFrame1::OnTreasureLockHover, this)));
    // A bar stays when the player right-clicks it.
    CEGUI::CWindowExt::SetRightClickClose(m_pRootWnd, false);
    return true;
}

// The base class receives the publisher first, even a null one; only a non-null publisher gets the
// six subscriptions that OnMessage handles.
void CEarlyFuncBarFrame1::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlgEx::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {kMsgHomeTopResult, kMsgHomeResultB, kMsgHomeResultA, kMsgGmNotice, kMsgRanchNews,
                        kMsgRanchNewsGone})
        publisher->Subscribe(id, this);
}

void CEarlyFuncBarFrame1::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base class sees every message first; the bar itself reacts only once Create has
    // succeeded.
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    switch (id) {
    case kMsgRanchNews:
        Flash(m_pRanch, true);
        break;
    case kMsgRanchNewsGone:
        Flash(m_pRanch, false);
        break;
    case kMsgHomeResultA:
    case kMsgHomeResultB:
        // wParam carries the result code: a failure code is shown as its own text, and success is
        // silent.
        if (static_cast<uint32_t>(wParam) != kSuccess)
            ShowText(static_cast<uint32_t>(wParam));
        break;
    case kMsgHomeTopResult:
        // Success shows text 9082; a failure shows the code itself as a text id.
        ShowText(static_cast<uint32_t>(wParam) == kSuccess ? 9082 : static_cast<uint32_t>(wParam));
        break;
    case kMsgGmNotice:
        // When both marker fields are set, the notice window opens now; otherwise the help button
        // flashes until OnWstClicked handles it.
        if (IsOpenNoticesNow(lParam)) {
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"GMNotifyFrame", true, true);
        } else {
            Flash(m_pWstButton, true);
        }
        break;
    default:
        break;
    }
}

void CEarlyFuncBarFrame1::RestoreState() {
    // The four main buttons are re-enabled and stilled; the help, ranch and home-ranking buttons
    // only stop flashing.
    for (CEGUI::Window* w : {m_pMapButton, m_pItemButton, m_pEngageButton, m_pHomeButton}) {
        Enable(w, true);
        Flash(w, false);
    }
    Enable(m_pRootWnd, true);
    for (CEGUI::Window* w : {m_pWstButton, m_pRanch, m_pHomeTopBtn1})
        Flash(w, false);
}

void CEarlyFuncBarFrame1::SetEngageFlash(bool on) { Flash(m_pEngageButton, on); }

bool CEarlyFuncBarFrame1::OnMapClicked(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    IEarlyBarLogic* logic = Logic();
    // A busy hero, the no-map state or a missing window manager swallow the click (true) without
    // opening anything.
    if ((logic && logic->IsHeroBusy()) || GameState() == kStateNoMap || !m_pWndMgr)
        return true;
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetCurMap() : nullptr;
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    // The game data decides per map; with no current map, map id 0 is asked.
    if (!data || !data->IsGuideMapAllowed(map ? map->GetMapId() : 0))
        return true;
    m_pWndMgr->ToggleFrame(L"GuideMapFrame");
    return true;
}

bool CEarlyFuncBarFrame1::OnItemClicked(const CEGUI::EventArgs& args) {
    if (Handled(args) || !m_pWndMgr)
        return false;
    // The shop's view is reset before every toggle, whether the window is about to open or close.
    if (auto* shop = dynamic_cast<CPersonalShopFrame*>(m_pWndMgr->GetDlg(L"PersonalShopFrame", true)))
        shop->ResetView();
    m_pWndMgr->ToggleFrame(L"PersonalShopFrame");
    return true;
}

bool CEarlyFuncBarFrame1::OnEngageClicked(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    // The sprite button stops flashing on the click itself, before the sprite window toggles.
    Flash(m_pEngageButton, false);
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"EngageSpriteFrame");
    return true;
}

bool CEarlyFuncBarFrame1::OnHomeClicked(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"HomeFrame");
    if (Flashing(m_pHomeButton))
        Flash(m_pHomeButton, false);
    return true;
}

bool CEarlyFuncBarFrame1::OnTopClicked(const CEGUI::EventArgs& args) {
    if (Handled(args) || !m_pWndMgr)
        return false;
    // The list is requested only when the window is about to open, so closing it sends nothing.
    if (!m_pWndMgr->IsFrameVisible(L"TopFrame", true))
        if (auto* top = dynamic_cast<IEarlyRankingList*>(m_pWndMgr->GetDlg(L"TopFrame", true)))
            top->RequestList();
    m_pWndMgr->ToggleFrame(L"TopFrame");
    return true;
}

bool CEarlyFuncBarFrame1::OnWstClicked(const CEGUI::EventArgs& args) {
    if (Handled(args) || !m_pWndMgr)
        return false;
    // While the button flashes and the notice window is closed, the click serves the GM notices
    // instead of the help documents: they open if the store holds any, and the flash stops either
    // way.
    if (Flashing(m_pWstButton) && !m_pWndMgr->IsFrameVisible(L"GMNotifyFrame", true)) {
        IGmNoticeStore* notices = m_pGameCore ? m_pGameCore->GetGmNoticeStore() : nullptr;
        if (notices && notices->HasNotices())
            m_pWndMgr->ShowFrame(L"GMNotifyFrame", true, true);
        Flash(m_pWstButton, false);
        return true;
    }
    m_pWndMgr->ToggleFrame(L"HelpDocFrame");
    return true;
}

std::string CEarlyFuncBarFrame1::BuildSupportUrl(uint32_t playerId, int32_t siteId, const std::string& site,
                                                 const std::string& salt) {
    // Example: player id 4294967295 is printed as playerid=-1 and site 3 as site=3, giving
    // "playerid=-1&site=3"; snprintf cuts the query at kMaxUrlText characters.
    char query[kMaxUrlText + 1];
    // The support server reads the player id as a signed number.
    std::snprintf(query, sizeof query, "playerid=%d&site=%d", static_cast<int32_t>(playerId), siteId);
    // The salt is appended to the query, and the MD5 hex digest of that string (32 characters plus
    // terminator) becomes the token, so the salt itself never appears in the address.
    const std::string salted = std::string(query) + salt;
    CMD5 md5;
    char token[33] = {};
    CMD5::HexDigestA(md5, salted.size(), token, reinterpret_cast<const uint8_t*>(salted.data()));
    // The address is site, "?m=client&", the query, "&token=" and the token, then cut to
    // kMaxUrlText characters.
    std::string url = site + "?m=client&" + query + "&token=" + token;
    if (url.size() > kMaxUrlText)
        url.resize(kMaxUrlText);
    return url;
}

bool CEarlyFuncBarFrame1::OnAutoServiceClicked(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    // The site and the salt are settings of the installation ([net] in System.ini), not built in;
    // without them the page is not opened, since the server would refuse an unsigned address.
    int siteId = 0;
    std::wstring site, salt;
    CIniFile system;
    // If System.ini does not load, site and salt stay empty and the check below stops the click.
    if (system.Load(L"System.ini")) {
        // A failed read of GameSiteID leaves site id 0.
        if (!system.GetInt(L"net", L"GameSiteID", siteId, 0))
            siteId = 0;
        system.GetValue(L"net", L"SupportSite", site, L"");
        system.GetValue(L"net", L"SupportSalt", salt, L"");
    }
    // Accepts only characters 0x21 to 0x7E, so the narrowing copy below keeps each character. An
    // empty text passes this check, which is why site.empty() is tested separately.
    const auto ascii = [](const std::wstring& text) {
        return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c > 0x20 && c < 0x7F; });
    };
    // The salt must be exactly kSupportSaltLength characters long.
    if (site.empty() || !ascii(site) || salt.size() != kSupportSaltLength || !ascii(salt)) {
        LogText("FuncBar1Frame - no support page: [net] SupportSite and SupportSalt are not set in System.ini");
        return true;
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // A missing hero gives player id 0; the wide strings are narrowed one character at a time.
    const std::string url = BuildSupportUrl(hero ? hero->GetPlayerId() : 0, siteId, std::string(site.begin(), site.end()),
                                            std::string(salt.begin(), salt.end()));
    // The address is widened again and opened through the shell with the "open" verb; its result
    // is not checked.
    ShellExecuteW(nullptr, L"open", AnsiToWide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return true;
}

bool CEarlyFuncBarFrame1::OnHomeTop1Clicked(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    // The flash stops on every click, even when the logic is missing.
    Flash(m_pHomeTopBtn1, false);
    IEarlyBarLogic* logic = Logic();
    if (!logic)
        return true;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Checks run in order: a finished estate task shows 9081, a missing task 9084, a missing hero
    // or one below kEstateTopLevel 9083. Only after these, and only in the estate state, is the
    // action requested for the home id; outside that state a qualifying click does nothing.
    if (logic->IsTaskFinished(kEstateTask))
        ShowText(9081);
    else if (!logic->HasTask(kEstateTask))
        ShowText(9084);
    else if (!hero || static_cast<uint8_t>(hero->GetLevel()) < kEstateTopLevel)
        ShowText(9083);
    else if (GameState() == kStateEstate)
        logic->RequestTopAction(logic->GetHomeId());
    return true;
}

bool CEarlyFuncBarFrame1::OnHomeTop2Clicked(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    IEarlyBarLogic* logic = Logic();
    // Needs the logic, the estate state and a request sender; otherwise the click is silently
    // swallowed.
    if (logic && GameState() == kStateEstate && m_pGameCore->GetRequestSender())
        logic->RequestHomeTop(logic->GetHomeId());
    return true;
}

void CEarlyFuncBarFrame1::OpenPasswordPad(uint8_t mode) {
    if (!m_pWndMgr)
        return;
    // The mode is set before the pad is shown, so the same frame both sets and unlocks the lock.
    if (auto* pad = dynamic_cast<CTreasurePSWLockFrame*>(m_pWndMgr->GetDlg(L"TreasurePSWLockFrame", true)))
        pad->SetMode(mode);
    m_pWndMgr->ShowFrame(L"TreasurePSWLockFrame", true, true);
}

bool CEarlyFuncBarFrame1::OnTreasureLockClicked(const CEGUI::EventArgs& args) {
    if (Handled(args) || !m_pWndMgr)
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* record = hero ? hero->GetHeroInfo() : nullptr;
    const uint16_t flags = record ? record->wLockFlags : 0;
    // A lock that is set but open lets the click go straight to the treasure window.
    if (flags & kLockSet) {
        if (!(flags & kLocked)) {
            m_pWndMgr->ShowFrame(L"TreasureMainFrame", true, true);
            return true;
        }
        // The failures belong to the session, kept apart from the pad.
        const uint32_t since = GetTickCount() - CTreasurePSWLockFrame::GetLastFailureTime();
        if (since >= CTreasurePSWLockFrame::kFailureWindowMs || CTreasurePSWLockFrame::GetFailureCount() < kMaxFailures)
            OpenPasswordPad(CTreasurePSWLockFrame::MODE_UNLOCK);
        else
            ShowText(9068);
        return true;
    }
    // No lock exists yet, so the player is asked before one is created.
    CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr();
    if (!hints)
        return true;
    // The hint manager's shared argument lists are emptied so that text 9041 is not filled with
    // values left from an earlier box.
    hints->SharedNumbers().clear();
    hints->SharedUNumbers().clear();
    hints->SharedStrings().clear();
    Ask(hints, 9041, new CSureCreateTreasuerLock(this));
    return true;
}

bool CEarlyFuncBarFrame1::OnTreasureLockHover(const CEGUI::EventArgs&) {
    // Before a lock exists, every mouse move clears the lock's tooltip; once a lock is set, the
    // tooltip is left alone.
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* record = hero ? hero->GetHeroInfo() : nullptr;
    if (m_pTreasureLock && (!record || !(record->wLockFlags & kLockSet)))
        m_pTreasureLock->setTooltipText("");
    return true;
}

void CEarlyFuncBarFrame1::AskHelp(uint32_t textId, uint32_t ownerId, const std::wstring& name) {
    CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr();
    if (!hints)
        return;
    // The name becomes the box text's only string argument, and the callback keeps the owner id
    // for the help request.
    hints->SharedStrings().assign(1, name);
    Ask(hints, textId, new CSureHelpFriend(ownerId));
}

void CEarlyFuncBarFrame1::Ask(CGuiHintMsgMgr* hints, uint32_t textId, IMsgBoxCallback* callback) {
    // The box takes the callback only when it is queued behind a shown box or announced through the
    // publisher; on every other path (a text that is no box, no window manager, no publisher) it
    // would never be answered, so it is freed here.
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    CWndMgr* wnd = mgr->GetWndMgr();
    const STRU_HINT_TEXT_INFO* record = hints->GetMessageInfo(textId);
    // queued: a MessageFrame exists and is visible, so the new box waits behind it.
    const bool queued = wnd && wnd->HasFrame(L"MessageFrame") && wnd->IsFrameVisible(L"MessageFrame", false);
    // handed: the text is a message-box kind, a window manager exists, and either a box is queued
    // or the GUI manager has a publisher.
    const bool handed = record && record->byMsgBoxKind && wnd && (queued || mgr->GetPublisher());
    // When the box was not shown, or was shown on a path that does not take the callback, the
    // callback is deleted here; otherwise it goes with the box.
    if (!hints->ShowMsgBox(this, textId, reinterpret_cast<uintptr_t>(callback)) || !handed)
        delete callback;
}

bool CEarlyFuncBarFrame1::OnRanchClicked(const CEGUI::EventArgs& args) {
    if (Handled(args) || !m_pWndMgr)
        return false;
    IEarlyBarLogic* logic = Logic();
    IRanchMgr* ranch = logic ? logic->GetRanchMgr() : nullptr;
    if (!ranch)
        return true;
    // With the player's own ranch shown, the button only toggles the farm window and clears its
    // flash.
    if (ranch->IsOwnRanchShown()) {
        if (Flashing(m_pRanch))
            Flash(m_pRanch, false);
        m_pWndMgr->ToggleFrame(L"CattleFarmFrame");
        return true;
    }
    STRU_RANCH_OWNER owner;
    // The logic fills the owner record; the name is bounded by the array length because a
    // terminator is not guaranteed.
    ranch->GetRanchOwner(&owner);
    // The name comes from the game logic: at most its 13 characters, terminated or not.
    const std::wstring ownerName(owner.szName, wcsnlen(owner.szName, sizeof owner.szName / sizeof owner.szName[0]));
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const uint32_t ownerId = static_cast<uint32_t>(owner.nOwnerId);
    // If the hero owns the ranch, a busy hero gets text 23030; otherwise the help box 23023 asks
    // with the owner's name.
    if (hero && ownerId == hero->GetId()) {
        if (logic->IsHeroBusy())
            ShowText(23030);
        else
            AskHelp(23023, ownerId, ownerName);
    } else if (owner.nOwnerId == logic->GetHomeId()) {
        ShowText(23031);
    } else if (IFriendMgr* friends = m_pGameCore->GetFriendMgr()) {
        if (const STRU_FRIEND_ENTRY* entry = friends->FindFriend(ownerId))
            AskHelp(23009, ownerId, std::wstring(entry->name, wcsnlen(entry->name, sizeof entry->name / sizeof entry->name[0])));
    }
    // Checked again after the requests so that the flash ends if the own ranch is now shown.
    if (ranch->IsOwnRanchShown())
        Flash(m_pRanch, false);
    return true;
}

void CEarlyFuncBarFrame1::CloseGuildInfoFrame(CWndMgr* wndMgr) {
    if (!wndMgr)
        return;
    // Hides the guild window, then returns an existing one to its restored state.
    wndMgr->ShowFrame(L"GuildInfoFrame", false, true);
    if (wndMgr->HasFrame(L"GuildInfoFrame"))
        if (CBaseDlg* guild = wndMgr->GetDlg(L"GuildInfoFrame", false))
            guild->RestoreState();
}

// Relabels the box's two buttons; the second argument is ignored.
void CEarlyFuncBarFrame1::SetAgreeRefuseButtons(CMessageFrame* box, int32_t) {
    if (box)
        box->SetButtonTexts(box, L"同意", L"拒绝");
}

void CSureCreateTreasuerLock::OnResult(uint32_t answer) {
    // Only a yes, with the bar still set, opens the pad in set mode.
    if (answer == kAnswerYes && m_pBar)
        m_pBar->OpenPasswordPad(CTreasurePSWLockFrame::MODE_SET);
}

void CSureHelpFriend::OnResult(uint32_t answer) {
    if (answer != kAnswerYes)
        return;
    // This callback keeps only the owner id, so the logic comes from the global game core.
    if (auto* logic = dynamic_cast<IEarlyBarLogic*>(GetGlobalGameCore()))
        logic->RequestHelpFriend(m_dwOwnerId);
}

}  // namespace KZ
