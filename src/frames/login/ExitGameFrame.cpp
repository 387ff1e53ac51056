/*
 * Builds the exit summary window. Create finds the named child widgets and binds their events, and
 * each showing runs ShowSummary, which fills the counters and progress lines and asks the activity
 * manager for activities. The activity list is filled later: when MSG_2004D7 reaches OnMessage,
 * and on each tab change. Selecting a row streams that activity's description from the texts that
 * LoadActivityTexts read. The leave buttons log out through the game core, announce the leave with
 * MSG_200403 and set the window back to exit mode. Choosing a site also starts the launcher that
 * FindLauncher locates in the game folder.
 */
#include "frames/login/ExitGameFrame.h"

#include <cwchar>
#include <filesystem>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "dunmere/FileSystem.h"
#include "frames/bars/BarHelpers.h"
#include "frames/common/HelpDocFrame.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/IniFile.h"
#include "quenby/GameCore.h"
#include "quenby/HeroInfo.h"
#include "wendrel/RichEdit.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// An item whose ID equals this value gets no description when clicked.
constexpr uint32_t kNoActivity = 0xFFFFFFFFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kLabelColour = 0xFFFFD700u;
const char* const kCounterNames[5] = {"PotentialPoints", "UnbindGold", "HeroMoneyG", "ReputationPoints",
                                      "GoodReputationlPoints"};
const char* const kLeaveButtonNames[4] = {"Continue", "ReLogon", "ChooseSite", "Exit"};
const wchar_t kDefaultLauncher[] = L"launcher.exe";

// Writes at most 260 wide characters plus the terminator. Callers whose format uses one value pass
// 0 for b.
std::wstring Format(const wchar_t* format, int32_t a, int32_t b) {
    wchar_t text[261];
    std::swprintf(text, 261, format, a, b);
    return text;
}

// Copies the UTF-16 name up to its first zero unit, or the whole array when there is none,
// widening each unit to wchar_t one for one.
std::wstring ActivityName(const STRU_ACTIVITY_ENTRY& entry) {
    std::wstring name;
    for (char16_t unit : entry.szName) {
        if (!unit)
            break;
        name.push_back(static_cast<wchar_t>(unit));
    }
    return name;
}

// A plain file name: no folder part, nothing that climbs out of the game folder.
bool IsPlainFileName(const std::wstring& name) {
    // "launcher.exe" passes. "..", "sub/launcher.exe", "..\\x.exe" and "C:launcher.exe" fail,
    // either on the dot check or on a separator or colon.
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\:") == std::wstring::npos &&
           name.find(L'\0') == std::wstring::npos;
}

bool IsLeftRelease(const CEGUI::EventArgs& args) { return IsLeftButton(args); }

}  // namespace

std::wstring FindLauncher() {
    CIniFile ini;
    std::wstring name = kDefaultLauncher;
    // When System.ini cannot be loaded, the default name stays.
    if (ini.Load(L"System.ini"))
        ini.GetValue(L"game", L"launcher", name, kDefaultLauncher);
    if (!IsPlainFileName(name))
        return std::wstring();
    std::string dir = dunmere::GetGameDirectory();
    // Only an absolute directory is used; an empty or relative one yields no launcher.
    if (dir.empty() || dir[0] != '/')
        return std::wstring();
    if (dir.back() != '/')
        dir += '/';
    // For example, directory "/games/kz" and name "launcher.exe" give "/games/kz/launcher.exe".
    const std::wstring path = Utf8ToWide(dir) + name;
    std::error_code ec;
    // The error_code overload keeps a failing filesystem query from throwing, and any error counts
    // as not found.
    return std::filesystem::is_regular_file(std::filesystem::path(WideToUtf8String(path)), ec) ? path : std::wstring();
}

CExitGameFrame::CExitGameFrame() = default;
CExitGameFrame::~CExitGameFrame() = default;

void CExitGameFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Subscribes after the base call, so that MSG_2004D7 reaches OnMessage.
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_2004D7, this);
}

void CExitGameFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Before Create the widgets do not exist, so the message is ignored. Afterwards it refills the
    // list for the day of the current tab.
    if (m_bCreated && id == MSG_2004D7)
        FillActivities(m_byDay);
}

bool CExitGameFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Every widget name is prefixed with "ExitGameFrame/". A missing or differently typed widget
    // leaves a null pointer, which each later use checks.
    auto child = [this](const char* name) { return GetChildWindow(CEGUI::String("ExitGameFrame/") + name); };
    m_pCheck = dynamic_cast<CEGUI::ToggleButton*>(child("Check"));
    for (int i = 0; i < 5; ++i)
        m_pCounters[i] = child(kCounterNames[i]);
    m_pProgress = dynamic_cast<CEGUI::CRichEdit*>(child("DegreeProgress"));
    m_pList = dynamic_cast<CEGUI::MultiColumnList*>(child("LogDesc"));
    m_pIntroduction = dynamic_cast<CEGUI::CRichEdit*>(child("introduction"));
    m_pTab = dynamic_cast<CEGUI::TabControl*>(child("TabBag"));
    for (int i = 0; i < 4; ++i)
        m_pLeaveButtons[i] = child(kLeaveButtonNames[i]);
    // The flag makes OnCheckChanged ignore any state change raised by this setSelected, so loading
    // the setting never writes it back.
    if (ISettingMgr* settings = GetGlobalGameCore()->GetSettingMgr(); settings && m_pCheck) {
        m_bSettingCheck = true;
        m_pCheck->setSelected(settings->GetShowOnEnter());
        m_bSettingCheck = false;
    }
    if (m_pList) {
        // Column 0 holds the start time, which FillActivities sorts on; column 1 holds the
        // activity name.
        m_pList->insertColumn(ToGuiString(L"开始时间"), 0, CEGUI::UDim(0, 80), 0);
        m_pList->addColumn(ToGuiString(L"活动名称"), 1, CEGUI::UDim(0, 100));
        m_pList->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
    }
    if (m_pIntroduction)
        m_pIntroduction->SetReadOnly(true);

    // Skips a missing window and hands each connection to AddConnection.
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CExitGameFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(child("Exit"), CEGUI::Window::EventMouseButtonUp, &CExitGameFrame::OnExit);
    bind(child("ReLogon"), CEGUI::Window::EventMouseButtonUp, &CExitGameFrame::OnReLogon);
    bind(child("ChooseSite"), CEGUI::Window::EventMouseButtonUp, &CExitGameFrame::OnChooseSite);
    bind(child("Continue"), CEGUI::Window::EventMouseButtonUp, &CExitGameFrame::OnContinue);
    bind(child("ExitNext"), CEGUI::Window::EventMouseButtonUp, &CExitGameFrame::OnExitNext);
    // The second close button behaves like Continue.
    bind(child("CloseButton2"), CEGUI::Window::EventMouseButtonUp, &CExitGameFrame::OnContinue);
    bind(m_pList, CEGUI::Window::EventMouseClick, &CExitGameFrame::OnListClicked);
    bind(m_pCheck, CEGUI::ToggleButton::EventSelectStateChanged, &CExitGameFrame::OnCheckChanged);
    bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CExitGameFrame::OnTabChanged);
    CenterOnScreen();
    // Fills m_texts, which ShowActivityDescription looks descriptions up in; until then no
    // description can be found.
    LoadActivityTexts();
    return true;
}

void CExitGameFrame::LoadActivityTexts() {
    LoadActivities(L"data/cfg/Activity.xml", EActivityReader::Summary, m_texts);
}

std::vector<std::pair<std::wstring, std::wstring>> CExitGameFrame::ProgressLines(IGameCore* core, int32_t level) {
    std::vector<std::pair<std::wstring, std::wstring>> lines;
    // Each lookup tolerates a null link in the chain, and the counts then read 0.
    ITaskHost* host = core ? core->GetTaskHost() : nullptr;
    ITaskMgr* tasks = host ? host->GetTaskMgr() : nullptr;
    IHero* hero = core ? core->GetHero() : nullptr;
    auto done = [tasks](uint32_t event) { return tasks ? tasks->GetDoneCount(event) : 0; };
    auto round = [tasks](uint32_t chain) { return tasks ? static_cast<int32_t>(tasks->GetChainRound(chain)) : 0; };
    auto ring = [tasks](uint32_t chain) { return tasks ? static_cast<int32_t>(tasks->GetChainRing(chain)) : 0; };
    // Lines are gated by hero level. Level 25 gives the level-10 and level-20 lines; level 35 adds
    // the two level-30 lines, four in all.
    if (level >= 10)
        lines.emplace_back(L"家园：", Format(L"%d/%d次", done(25001), 5));
    if (level >= 20)
        lines.emplace_back(L"师门：", Format(L"%d轮%d环(前2轮四倍经验)", round(1) + 1, ring(1) + 1));
    if (level >= 30) {
        const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
        // Integer division: a contribution of 320 shows 2, and anything under 150 shows 0.
        lines.emplace_back(L"赏金：", Format(L"目前荣誉可完成%d次", info ? info->anContribution[kHonourContribution] / 150 : 0, 0));
        lines.emplace_back(L"经商：", Format(L"%d/%d次", done(24007), 1));
    }
    if (level >= 40)
        lines.emplace_back(L"历练：", Format(L"%d/%d环", round(26) + 1, 200));
    return lines;
}

void CExitGameFrame::ShowSummary() {
    // Entry mode shows the check box and hides the four leave buttons; exit mode does the reverse.
    const bool entry = m_byMode == MODE_ENTRY;
    if (m_pCheck)
        m_pCheck->setVisible(entry);
    for (CEGUI::Window* button : m_pLeaveButtons)
        if (button)
            button->setVisible(!entry);
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core->GetHero();
    for (int i = 0; i < 5; ++i)
        if (m_pCounters[i]) {
            wchar_t text[16];
            // Widget i shows the hero's counter i, so the order of kCounterNames must follow the
            // counter order. Without a hero each counter shows 0.
            std::swprintf(text, 16, L"%u", hero ? hero->GetCounter(i) : 0u);
            m_pCounters[i]->setText(ToGuiString(text));
        }
    if (m_pProgress)
        m_pProgress->ResetContent();
    // Without a game data manager the progress box stays empty, the description is not cleared and
    // no activities are requested.
    if (!core->GetGameDataMgr())
        return;
    CFormatText progress;
    STRU_FORMAT_TEXT label;
    label.colour = kLabelColour;
    STRU_FORMAT_TEXT value;
    value.colour = kWhite;
    for (const auto& [caption, text] : ProgressLines(core, hero ? hero->GetLevel() : 0)) {
        progress.AppendString(label, caption);
        progress.AppendString(value, text + L"\n");
    }
    StreamFormatText(m_pProgress, progress);
    if (m_pIntroduction)
        m_pIntroduction->ResetContent();
    // The answer is not awaited here; the list fills when MSG_2004D7 arrives.
    if (IActivityMgr* activities = core->GetActivityMgr())
        activities->RequestActivities();
}

void CExitGameFrame::FillActivities(uint8_t day) {
    if (!m_pList)
        return;
    // Resetting the list removes its items, so the remembered item pointer is dropped along with
    // them.
    m_pList->resetList();
    m_pRemembered = nullptr;
    m_pList->setUserSortControlEnabled(true);
    m_pList->setSortColumn(0);
    m_pList->setSortDirection(CEGUI::ListHeaderSegment::Ascending);
    IActivityMgr* activities = GetGlobalGameCore()->GetActivityMgr();
    // A null day list from the activity manager leaves the list empty.
    const std::vector<uint32_t>* ids = activities ? activities->GetDayActivities(day) : nullptr;
    if (!ids)
        return;
    const int64_t now = ActivityNow();
    for (uint32_t id : *ids) {
        const STRU_ACTIVITY_ENTRY* entry = activities->GetActivity(id);
        if (!entry)
            continue;
        // Today shows what is still to come; the next day shows everything.
        if (day == 0 && static_cast<int64_t>(entry->dwStartTime) < now)
            continue;
        // For example, a start at 19:05 local time shows "19:05".
        const std::tm local = ActivityLocalTime(entry->dwStartTime);
        wchar_t time[16];
        std::swprintf(time, 16, L"%02d:%02d", local.tm_hour, local.tm_min);
        auto* start = new CEGUI::ListboxTextItem(ToGuiString(time), entry->dwId);
        auto* name = new CEGUI::ListboxTextItem(ToGuiString(ActivityName(*entry)), entry->dwId);
        for (CEGUI::ListboxTextItem* item : {start, name}) {
            item->setTextColours(CEGUI::Colour(kWhite));
            if (CEGUI::ImageManager::getSingleton().isDefined("TaharezLook/MultiListSelectionBrush"))
                item->setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
        }
        // The row goes in with its start time, so that it lands in its sorted place.
        const CEGUI::uint row = m_pList->addRow(start, 0);
        m_pList->setItem(name, 1, row);
    }
    // With no rows, for instance when every activity of today has already started, nothing is
    // selected and the description stays as it was.
    if (ids->empty() || m_pList->getRowCount() == 0)
        return;
    // After sorting, row 0 holds the earliest start; it is selected and described.
    CEGUI::ListboxItem* first = m_pList->getItemAtGridReference(CEGUI::MCLGridRef(0, 0));
    if (!first)
        return;
    m_pList->setItemSelectState(first, true);
    ShowActivityDescription(first->getID());
}

void CExitGameFrame::ShowActivityDescription(uint32_t activityId) {
    IActivityMgr* activities = GetGlobalGameCore()->GetActivityMgr();
    const STRU_ACTIVITY_ENTRY* entry = activities ? activities->GetActivity(activityId) : nullptr;
    if (!entry) {
        if (m_pIntroduction)
            m_pIntroduction->ResetContent();
        return;
    }
    // Texts are keyed by the entry's dwDescId, not by its own ID. An ID with no text leaves the
    // previous description on screen.
    auto it = m_texts.find(static_cast<int32_t>(entry->dwDescId));
    if (it == m_texts.end())
        return;
    // The game core expands its own tokens of the description into the rich text.
    CFormatText text;
    std::wstring markup;
    // If BuildDescText fails, the empty text is streamed and the box ends up blank.
    if (activities->BuildDescText(it->second.description.c_str(), -1, &markup))
        ParseRichMarkup(markup, text);
    StreamFormatText(m_pIntroduction, text);
}

bool CExitGameFrame::OnListClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pList)
        return false;
    CEGUI::ListboxItem* item = m_pList->getFirstSelectedItem();
    if (item != m_pRemembered || !m_pRemembered)
        m_pRemembered = item;
    if (item && item->getID() != kNoActivity)
        ShowActivityDescription(item->getID());
    return true;
}

bool CExitGameFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (!m_pTab)
        return false;
    // The tab index is the day number that FillActivities takes, 0 for today. Reselecting the
    // current day does nothing.
    const auto day = static_cast<uint8_t>(m_pTab->getSelectedTabIndex());
    if (day == m_byDay)
        return false;
    if (m_pIntroduction)
        m_pIntroduction->ResetContent();
    m_pRemembered = nullptr;
    m_byDay = day;
    FillActivities(day);
    return true;
}

bool CExitGameFrame::OnCheckChanged(const CEGUI::EventArgs&) {
    if (m_bSettingCheck || !m_pCheck)
        return false;
    if (ISettingMgr* settings = GetGlobalGameCore()->GetSettingMgr())
        settings->SetShowOnEnter(m_pCheck->isSelected());
    return true;
}

// The mode is 1 after quitting or choosing a site and 2 after logging on again.
void CExitGameFrame::SendLeave(uint32_t mode) {
    if (IMessagePublisher* publisher = GetGlobalGameCore()->GetMsgPublisher())
        publisher->Send(MSG_200403, mode, 0, 0, 0);
}

bool CExitGameFrame::OnContinue(const CEGUI::EventArgs& args) {
    if (!IsLeftRelease(args))
        return false;
    // The mode goes back to exit after closing, so the next showing is in exit mode unless its
    // opener sets entry mode.
    CloseThroughModalStack();
    m_byMode = MODE_EXIT;
    return true;
}

bool CExitGameFrame::OnExit(const CEGUI::EventArgs& args) {
    if (!IsLeftRelease(args))
        return false;
    // The leave is announced only when Logout succeeds; script effects are cleared either way.
    if (GetGlobalGameCore()->Logout(0))
        SendLeave(1);
    if (m_pGuiMgr)
        m_pGuiMgr->ClearScriptEffects();
    m_byMode = MODE_EXIT;
    return true;
}

bool CExitGameFrame::OnReLogon(const CEGUI::EventArgs& args) {
    if (!IsLeftRelease(args))
        return false;
    IGameCore* core = GetGlobalGameCore();
    // Logs out with 1 instead of 0. The hint regions, script effects and the hero's arena flag are
    // cleared whether or not the log-out succeeds.
    if (core->Logout(1))
        SendLeave(2);
    if (m_pHintMgr)
        m_pHintMgr->ClearRegions();
    if (m_pGuiMgr)
        m_pGuiMgr->ClearScriptEffects();
    if (IHero* hero = core->GetHero())
        hero->SetArenaFlag(false);
    m_byMode = MODE_EXIT;
    return true;
}

bool CExitGameFrame::OnChooseSite(const CEGUI::EventArgs& args) {
    if (!IsLeftRelease(args))
        return false;
    // The launcher comes from the game folder alone; without it the player stays in the game.
    const std::wstring launcher = FindLauncher();
    if (launcher.empty()) {
        MessageBoxW(nullptr, L"游戏目录中没有找到登录器程序，无法选择站点。", L"选择站点", MB_OK);
        return true;
    }
    // The launcher starts only when the game really ends: a refused log-out keeps the player here.
    if (GetGlobalGameCore()->Logout(0)) {
        SendLeave(1);
        StartProgramW(launcher.c_str());
    }
    m_byMode = MODE_EXIT;
    return true;
}

bool CExitGameFrame::OnExitNext(const CEGUI::EventArgs& args) { return IsLeftRelease(args); }

}  // namespace KZ
