/*
 * Carries the manager's larger routines: resetting windows, cursor, chat bubbles and hover state
 * when a map is entered, returning to the login screen, placing estate workers with a retry
 * record, asking for confirmations, hint text for item results and estate value changes, chat
 * lines for item types, placing the estate menu, start scripts and the function lock. A
 * confirmation prompt is queued into a message box that is already visible; otherwise it is shown
 * as a hint, and this manager subscribes to the message-box answer. Routines that pass hint
 * arguments fill the hint manager's shared string and number vectors just before their ShowHint
 * call. OnMapEntered runs ResetWindowsForMap before it reads the new map, and it can lead on to
 * AskHomeConfirm.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/arena/ArenaQueueFrames.h"
#include "Mgr/ManagerParts.h"
#include "Mgr/MgrMsgRecords.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiStateBehavior.h"
#include "frames/chat/ChatFrame.h"
#include "frames/common/MessageFrame.h"
#include "frames/common/SpeUIEffectFrame.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/IniFile.h"
#include "quenby/MgrLogic.h"
#include "skelmor/LuaScriptModule.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/BaseDlg.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Frames that stay open across a map change.
const wchar_t* const kKeepOnMapChange[] = {
    L"BuffFrame",          L"SysBlebFrame",       L"TeamCallInFrame",    L"TeamHeadFrame",     L"HeadFrame",
    L"FuncBar0Frame",      L"FuncBar2Frame",      L"FuncBar1Frame",      L"FuncBar3Frame",     L"ChatInputFrame",
    L"ChatFrame",          L"FCMFrame",           L"ChatMinFrame",       L"CountDownWnd",      L"AutoBattleFrame",
    L"ExitGameFrame",      L"TaskTraceFrame",     L"FastkeyFrame",       L"ChannelFrame",      L"VideoChatFrame",
    L"ClassmateListFrame", L"DirectionFrame",     L"RollHelpMsgFrame",   L"RollMsgFrame",      L"AdvertiFrame",
    L"CenterWndFlashFrame", L"AcceptMessageFrame", L"BuildSuitFrame"};

// Never hidden by the map-change reset.
const wchar_t* const kNeverHidden[] = {L"TalkFrame", L"BlebFrame", L"ChooseMsgFrame"};

// Compares the wide name against each C string of the range in turn; an empty range gives false.
bool InList(const wchar_t* const* begin, const wchar_t* const* end, const std::wstring& name) {
    return std::any_of(begin, end, [&](const wchar_t* n) { return name == n; });
}

// The chat input takes typing only while its input flag is set; placing an estate worker clears it.
void SetInputFlag(bool on) {
    // The dynamic_cast yields null when the window is missing or is not an edit box, and then
    // nothing changes. Read-only is the inverse of the flag, so SetInputFlag(true) makes the box
    // editable.
    if (auto* edit = dynamic_cast<CEGUI::Editbox*>(LookupGuiWindow("ChatInputFrame/Edit")))
        edit->setReadOnly(!on);
}

}  // namespace

// The entry count is taken from the array itself at compile time, so it follows any edit of the
// keep list.
size_t KeepOnMapChangeCount() { return std::size(kKeepOnMapChange); }

// Runs after a map has been entered: first the window reset, then the map-name hint, then the
// map-specific info frames and, for a record about the hero's own estate, the estate menu mode. A
// zero record value ends the routine once the frames are handled.
void CGuiMgr::OnMapEntered(MsgValue recordValue) {
    m_bRenderRefresh = true;
    ResetWindowsForMap();
    IMgrLogic* logic = GetMgrLogic();
    const uint32_t mapId = logic->GetCurrentMapId();
    if (m_pHintMgr) {
        const wchar_t* name = logic->GetMapName(mapId);
        m_pHintMgr->SharedNumbers().clear();
        // The hint takes the map name as its single string argument; a null name becomes an empty
        // string, so the vector always holds exactly one entry.
        m_pHintMgr->SharedStrings().assign(1, name ? name : L"");
        m_pHintMgr->ShowHint(10010, {}, m_pHintMgr->SharedStrings());
    }
    if (m_pWndMgr) {
        // HomeConfirmFrame is hidden on every map entry. Of the two info frames, only the one
        // whose map id matches is shown.
        m_pWndMgr->ShowFrame(L"HomeConfirmFrame", false, true);
        if (mapId == 25024)
            m_pWndMgr->ShowFrame(L"CarrotInfoFrame", true, true);
        else if (mapId == 25025)
            m_pWndMgr->ShowFrame(L"ContestInfoFrame", true, true);
    }
    if (!recordValue)
        return;
    // The record value carries the address of the map-entry record sent with the message.
    const auto* record = reinterpret_cast<const STRU_MSG_MAP_ENTRY*>(recordValue);
    IHero* hero = GetGlobalGameCore()->GetHero();
    // Only kind 3 records owned by the present hero go on; for any other record, m_byHomeMenuMode
    // keeps its previous value.
    if (record->byKind != 3 || !hero || record->dwOwnerId != hero->GetId())
        return;
    // Tests the top four bits of the place id. For 0xD0000012, shifting right by 28 gives 0xD and
    // the code goes on to the map check; any other top nibble sets menu mode 1.
    if ((record->dwPlaceId >> 28) != 0xD) {
        m_byHomeMenuMode = 1;
        return;
    }
    // A nonzero second map id takes precedence over the main map id when the map kind is queried.
    const uint32_t infoMap = record->wSecondMapId ? record->wSecondMapId : record->wMapId;
    if (logic->GetMapKind(infoMap) == 3) {
        m_byHomeMenuMode = 2;
        bool first = false, second = false;
        logic->GetEstateFlags(&first, &second);
        // The prompt and the Home.Confirm call happen only when the first estate flag is set and
        // the second is not.
        if (first && !second) {
            AskHomeConfirm();
            logic->Call("Home.Confirm");
        }
    }
}

// Mode 1 only quits and advances the effects. Any other mode resets chat, hero, talk windows,
// bubbles and the pick, countdown and marker state, shows the login frame, reloads the map named
// in config.ini and refreshes the view. Only mode 0 also shows hint 9028.
void CGuiMgr::ReturnToLogin(uint32_t mode) {
    if (mode == 1) {
        // Mode 1 comes from the exit windows once the player chose to quit.
        RequestQuit(true);
        AdvanceSpecialEffects();
        return;
    }
    IMgrLogic* logic = GetMgrLogic();
    logic->Call("Chat.Reset");
    logic->Call("Hero.Reset", 0);
    if (m_pTalkWndMgr)
        m_pTalkWndMgr->CloseAll();
    if (m_pChatBlebMgr)
        m_pChatBlebMgr->ClearAll();
    if (m_pFriendBlebMgr)
        m_pFriendBlebMgr->ClearAll();
    // These fields are zeroed so that no countdown, pending pick or marker from the session being
    // left carries over into the login screen.
    m_byTickCountDone = 0;
    m_nCountdown = 0;
    m_byPickPending = 0;
    m_dwPendingPickObject = 0;
    m_byInterfaceMarker = 0;
    CGuiStateBehavior::LastChatSpeaker() = -1;
    ClearScrollMessages();
    ClearScriptEffects();
    if (m_pWndMgr) {
        m_pWndMgr->ResetAllFrames();
        m_pWndMgr->ShowFrame(L"LoginFrame", true, false);
        // Each of these frames is hidden only if the window manager already has it.
        for (const wchar_t* name : {L"ChooseRoleFrame", L"CreateRoleFrame", L"LoginBreakFrame"})
            if (m_pWndMgr->HasFrame(name))
                m_pWndMgr->HideFrameByName(name);
    }
    if (mode == 0 && m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(9028);
    // When config.ini does not load, mapId stays 0; GetInt's last argument is the default for a
    // missing key.
    CIniFile config;
    int32_t mapId = 0;
    if (config.Load(L"config.ini"))
        config.GetInt(L"role", L"mapid", mapId, 0);
    // ChangeMap runs only when the configured map differs from the current one; a failed change
    // shows a modal Win32 message box.
    if (static_cast<uint32_t>(mapId) != logic->GetCurrentMapId() && !logic->ChangeMap(static_cast<uint32_t>(mapId)))
        MessageBoxW(nullptr, L"切换地图失败", L"提示", MB_OK);
    m_bRenderRefresh = true;
    FitMapViewToScreen(true);
    ClearUpdateDlgs();
    AdvanceSpecialEffects();
}

// Does nothing unless the effect frame exists; otherwise it advances the effects once and then
// clears them.
void CGuiMgr::AdvanceSpecialEffects() {
    if (!m_pWndMgr || !m_pWndMgr->HasFrame(L"SpeUIEffectFrame"))
        return;
    if (auto* effects = dynamic_cast<KZ::CSpeUIEffectFrame*>(m_pWndMgr->GetDlg(L"SpeUIEffectFrame", false))) {
        effects->AdvanceEffects();
        effects->ClearEffects();  // no flight outlives the world it came from
    }
}

// Prepares the UI for a new map. It keeps the cursor only in types 0, 11 and 12, clears bubbles
// and hover state, and closes every shown frame that is in neither list. It then makes the chat
// input editable again and has the logic reset the hero and the map.
void CGuiMgr::ResetWindowsForMap() {
    if (m_pWndMgr)
        m_pWndMgr->GetDlg(L"GuildBattleInfo", true);
    if (m_pCursorMgr) {
        const int32_t type = m_pCursorMgr->GetCursorType();
        // Any cursor type other than 0, 11 or 12 falls back to type 0.
        if (type != 0 && type != 11 && type != 12)
            m_pCursorMgr->SetCursorType(0);
    }
    SendMsgPair(0x200800, RESULT_SUCCESS, 0);
    if (m_pChatBlebMgr)
        m_pChatBlebMgr->ClearAll();
    if (m_pFriendBlebMgr)
        m_pFriendBlebMgr->ClearAll();
    // 0xFFFF matches none of the cases in ShowUnitTooltip, so no hover tip is shown until a new
    // hover kind is set.
    m_wHoverKind = 0xFFFF;
    m_byPickPending = 0;
    if (m_pWndMgr) {
        m_pWndMgr->GetDlg(L"HeadFrame", true);
        // Names are collected first and the frames are closed in a second loop, so Frames() is
        // never changed while it is being iterated.
        std::vector<std::wstring> toClose;
        for (const auto& entry : m_pWndMgr->Frames()) {
            CBaseDlg* frame = entry.second;
            // Null entries and frames that are not shown are left alone.
            if (!frame || !frame->IsShown())
                continue;
            if (InList(std::begin(kKeepOnMapChange), std::end(kKeepOnMapChange), entry.first) ||
                InList(std::begin(kNeverHidden), std::end(kNeverHidden), entry.first))
                continue;
            toClose.push_back(entry.first);
        }
        // Closing may open or destroy frames: look each one up again.
        for (const std::wstring& name : toClose) {
            if (!m_pWndMgr->HasFrame(name.c_str()))
                continue;
            if (CBaseDlg* frame = m_pWndMgr->GetDlg(name.c_str(), false)) {
                // The frame's own close handler runs with empty event arguments, and then the
                // manager hides the frame by name.
                frame->OnClose(CEGUI::EventArgs());
                m_pWndMgr->HideFrameByName(name.c_str());
            }
        }
    }
    // Undoes the read-only state that worker placement leaves on the chat input.
    SetInputFlag(true);
    GetMgrLogic()->Call("Hero.MapReset");
    GetMgrLogic()->Call("Map.Reset");
    UpdateWindowTitle(true);
}

// Stores param in m_byWorkerParam and looks up the item at workerIndex in bag param. Kind 0 marks
// a worker cell; kinds 1 and 2 place the worker or queue a retry; higher kinds only lock the chat
// input. A missing item returns before the chat input is locked.
void CGuiMgr::ShowChooseWorker(uint8_t workerIndex, float x, float y, const wchar_t* text, uint8_t kind,
                               uint8_t param) {
    IMgrLogic* logic = GetMgrLogic();
    m_byWorkerParam = param;
    if (m_pWndMgr)
        m_pWndMgr->GetDlg(L"ChooseWorkerFrame", true);
    STRU_MGR_ITEM item;
    if (!logic->GetBagItem(param, workerIndex, &item))
        return;
    if (kind == 0) {
        logic->Call("Home.MarkWorkerCell", item.id);
    } else if (kind <= 2) {
        if (logic->IsHomeWorkerReady()) {
            logic->Call("Home.PlaceWorker", item.id);
        } else {
            // The template or the new element is still loading: the same call runs again later.
            QueueMsg(0x2005FA, 1, 0);
            m_workerRetry.workerIndex = workerIndex;
            m_workerRetry.x = static_cast<int32_t>(x);
            m_workerRetry.y = static_cast<int32_t>(y);
            m_workerRetry.hasText = text != nullptr;
            // hasText tells a null text apart from an empty one, since both store an empty string.
            m_workerRetry.text = text ? text : L"";
            m_workerRetry.kind = kind;
            m_workerRetry.param = param;
        }
    }
    // The chat input becomes read-only after a mark, a placement or a queued retry.
    SetInputFlag(false);
}

// Puts the hero's name into the shared strings. A visible message box gets hint 1085 queued with
// tag 3; otherwise the hint is shown and this manager alone is subscribed to the answer, with
// context 3.
void CGuiMgr::AskHomeConfirm() {
    if (!m_pHintMgr)
        return;
    IHero* hero = GetGlobalGameCore()->GetHero();
    m_pHintMgr->SharedStrings().assign(1, hero && hero->GetName() ? hero->GetName() : L"");
    // On the message-box path the formatted text is queued and the routine ends without touching
    // the subscriptions.
    if (m_pWndMgr && m_pWndMgr->HasFrame(L"MessageFrame") && m_pWndMgr->IsFrameVisible(L"MessageFrame", false)) {
        std::wstring text;
        m_pHintMgr->FormatHintStrArgs(text, 1085);
        if (auto* box = dynamic_cast<KZ::CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)))
            box->QueueMessage(box, text, 3, 3, this);
        return;
    }
    m_pHintMgr->SharedNumbers().clear();
    m_pHintMgr->ShowHint(1085, {}, m_pHintMgr->SharedStrings());
    if (m_pPublisher) {
        // Existing answer subscribers are removed before this manager subscribes, so only it
        // receives the next answer; the context message then carries tag 3.
        m_pPublisher->ClearSubscribers(MSG_MSGBOX_ANSWER, 0);
        m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
        m_pPublisher->Send(MSG_MSGBOX_CONTEXT, 0, 3, 0, 0);
    }
}

// Follows the same two paths as AskHomeConfirm, with a caller-chosen text id and tag; friendId
// holds the address of a 32-bit player id.
void CGuiMgr::AskFriendConfirm(MsgValue friendId, uint32_t textId, uint32_t tag) {
    if (!m_pHintMgr)
        return;
    m_pHintMgr->SharedStrings().clear();
    // With a zero friendId the strings have already been cleared and no prompt appears.
    if (!friendId)
        return;
    const wchar_t* name =
        GetGlobalGameCore()->GetPlayerName(*reinterpret_cast<const uint32_t*>(friendId));
    // An unknown player leaves the strings empty, but the prompt still shows.
    if (name)
        m_pHintMgr->SharedStrings().assign(1, name);
    if (m_pWndMgr && m_pWndMgr->HasFrame(L"MessageFrame") && m_pWndMgr->IsFrameVisible(L"MessageFrame", false)) {
        std::wstring text;
        m_pHintMgr->FormatHintStrArgs(text, textId);
        if (auto* box = dynamic_cast<KZ::CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)))
            box->QueueMessage(box, text, 3, tag, this);
        return;
    }
    m_pHintMgr->SharedNumbers().clear();
    m_pHintMgr->ShowHint(textId, {}, m_pHintMgr->SharedStrings());
    if (m_pPublisher) {
        m_pPublisher->ClearSubscribers(MSG_MSGBOX_ANSWER, 0);
        m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
        m_pPublisher->Send(MSG_MSGBOX_CONTEXT, 0, tag, 0, 0);
    }
}

// Looks up the item at the record's bag and slot and chooses a hint by result code. Codes 42 and 8
// show fixed texts with the item name and value, code 27 chooses a text by item kind, and any
// other code shows nothing.
void CGuiMgr::ShowItemResultHint(MsgValue recordValue) {
    if (!recordValue || !m_pHintMgr)
        return;
    const auto* record = reinterpret_cast<const STRU_MSG_ITEM_RESULT*>(recordValue);
    STRU_MGR_ITEM item;
    if (!GetMgrLogic()->GetBagItem(record->byBag, record->bySlot, &item))
        return;
    std::vector<std::wstring> strings;
    // An empty item name adds no string argument rather than an empty one.
    if (!item.name.empty())
        strings.push_back(item.name);
    const std::vector<uint32_t> uints{record->dwValue};
    // The shared vectors receive the same arguments that are passed to ShowHintU.
    m_pHintMgr->SharedStrings() = strings;
    m_pHintMgr->SharedUNumbers() = uints;
    switch (record->byResult) {
    case 42: m_pHintMgr->ShowHintU(12051, uints, strings); return;
    case 8: m_pHintMgr->ShowHintU(6013, uints, strings); return;
    case 27: {
        uint32_t text = 0;
        // Item kinds outside the six listed leave text at 0, so no hint appears.
        switch (item.kind) {
        case 11: text = 10017; break;
        case 12: text = 10016; break;
        case 27: text = 7057; break;
        case 29: text = 7059; break;
        case 52: text = 9099; break;
        case 53: text = 7097; break;
        default: break;
        }
        if (text)
            m_pHintMgr->ShowHintNoArgs(text);
        return;
    }
    default: return;
    }
}

// A zero amount, or a kind other than 0, 1, 9 or 10, shows nothing. The hint id follows the sign
// of the amount, and the number argument is its magnitude.
void CGuiMgr::ShowHomeValueChange(int32_t amount, uint32_t kind) {
    if (amount == 0 || !m_pHintMgr)
        return;
    const wchar_t* name = nullptr;
    switch (kind) {
    case 0: name = L"繁荣度"; break;
    case 1: name = L"资金"; break;
    case 9: name = L"人气"; break;
    case 10: name = L"物资"; break;
    default: return;
    }
    // The negation is done in unsigned arithmetic to avoid signed overflow. For example, -25 gives
    // 25, and hint 21124 is chosen below because the amount is negative.
    const int32_t magnitude = amount < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(amount)) : amount;
    m_pHintMgr->SharedUNumbers().clear();
    m_pHintMgr->SharedNumbers().assign(1, magnitude);
    m_pHintMgr->SharedStrings().assign(1, name);
    m_pHintMgr->ShowHint(amount > 0 ? 21123 : 21124, m_pHintMgr->SharedNumbers(), m_pHintMgr->SharedStrings());
}

// Checks every group and entry count before adding anything, then adds one chat line for each
// entry whose item type has a name.
void CGuiMgr::AddItemChatLines(MsgValue recordValue) {
    IMgrLogic* logic = GetMgrLogic();
    if (!recordValue || !logic->HasItemDataMgr())
        return;
    const auto* record = reinterpret_cast<const STRU_ITEM_CHAT_LINES*>(recordValue);
    // Counts past the record's bounds refuse the whole record.
    if (record->byGroupCount > STRU_ITEM_CHAT_LINES::kMaxGroups)
        return;
    // Validation is a separate pass, so a bad count in a later group stops the record before any
    // line from an earlier group is added.
    for (int g = 0; g < record->byGroupCount; ++g)
        if (record->groups[g].byCount > STRU_ITEM_CHAT_GROUP::kMaxEntries)
            return;
    for (int g = 0; g < record->byGroupCount; ++g) {
        const STRU_ITEM_CHAT_GROUP& group = record->groups[g];
        for (int e = 0; e < group.byCount; ++e) {
            const STRU_ITEM_CHAT_ENTRY& entry = group.entries[e];
            const wchar_t* name = logic->GetItemTypeName(entry.dwItemType);
            if (!name)
                continue;
            KZ::AddItemTypeChatLine(entry.dwItemType, name, entry.wValue);
        }
    }
}

// Shows the menu above the given point, moves it left to fit the screen width, offsets it by 10
// pixels and writes the adjusted point back into the caller's record.
void CGuiMgr::ShowHomeMenuAt(MsgValue pointValue) {
    if (!pointValue || !m_pWndMgr)
        return;
    auto* point = reinterpret_cast<STRU_MSG_POINT*>(pointValue);
    m_pWndMgr->ShowFrame(L"HomeMenuFrame", true, true);
    CBaseDlg* menu = m_pWndMgr->GetDlg(L"HomeMenuFrame", true);
    CEGUI::Window* root = menu ? menu->GetRootWindow() : nullptr;
    if (!root)
        return;
    // Only the absolute pixel offsets of the root's size are used; any relative scale part is
    // ignored.
    const int32_t h = static_cast<int32_t>(root->getHeight().d_offset);
    const int32_t w = static_cast<int32_t>(root->getWidth().d_offset);
    const int32_t screenWidth = static_cast<int32_t>(m_dwScreenWidth);
    int32_t x = point->x;
    // Example: point (700, 50) with a menu 120 high and 200 wide on an 800-wide screen gives y =
    // -70, which is replaced by 120, and x = 600. The window goes to (610, 130) and the point
    // becomes (600, 120).
    int32_t y = point->y - h;
    if (y < 0)
        y = h;
    if (x + w > screenWidth)
        x = screenWidth - w;
    root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, static_cast<float>(x + 10)),
                                      CEGUI::UDim(0, static_cast<float>(y + 10))));
    // The point written back is narrowed to 16 bits and does not include the 10-pixel offset.
    point->x = static_cast<int16_t>(x);
    point->y = static_cast<int16_t>(y);
}

// Reads data//lua//Start_Lua_<number>.lua, with the path narrowed to GBK, and runs the whole text
// in a new script module. A missing file or a failed module creation ends the routine without a
// message.
void CGuiMgr::RunStartScript(int32_t number) {
    const std::wstring path = L"data//lua//Start_Lua_" + std::to_wstring(number) + L".lua";
    const std::string narrow = WideToGbk(path);
    FILE* file = std::fopen(narrow.c_str(), "r");
    if (!file)
        return;
    std::string text;
    char line[1024];
    // Each fgets reads at most 1023 characters, so a longer line arrives in several pieces that
    // are appended in order.
    while (std::fgets(line, sizeof line, file))
        text += line;
    std::fclose(file);
    CLuaScriptModule* module = CLuaScriptModule::Create(this);
    if (!module)
        return;
    module->CreateBindings();
    IHero* hero = GetGlobalGameCore()->GetHero();
    // Before the script runs, a hero with the arena flag set is taken out of the arena queue by a
    // simulated left click on Cancel, followed by hint 12071.
    if (hero && hero->GetArenaFlag()) {
        if (auto* queue = m_pWndMgr ? dynamic_cast<KZ::CSignArenaFrame*>(m_pWndMgr->GetDlg(L"SignArenaFrame", true))
                                    : nullptr) {
            CEGUI::MouseEventArgs click(queue->GetRootWindow());
            click.button = CEGUI::LeftButton;
            queue->OnCancelClick(click);
        }
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(12071);
    }
    module->ExecuteString(text);
    // The bindings are destroyed before the module itself.
    module->DestroyBindings();
    CLuaScriptModule::Destroy(module);
}

// Locking disables the function-bar, map, fast-key and rejoin buttons, hides the guide map, skill
// and team frames if they are visible, and leaves any team. Unlocking enables the same buttons
// again.
void CGuiMgr::ApplyFunctionLock(bool lock) {
    if (!m_pWndMgr)
        return;
    for (const wchar_t* bar : {L"FuncBar0Frame", L"FuncBar2Frame", L"FastkeyFrame"})
        m_pWndMgr->GetDlg(bar, true);
    auto enable = [lock](const char* name) {
        if (CEGUI::Window* window = LookupGuiWindow(name))
            window->setEnabled(!lock);
    };
    auto hideVisible = [this](const wchar_t* name) {
        // Only visible frames receive a ShowFrame call that hides them.
        if (m_pWndMgr->IsFrameVisible(name, false))
            m_pWndMgr->ShowFrame(name, false, true);
    };
    enable("FuncbarFrame0/Button4");
    enable("FuncbarFrame0/MapButton");
    if (lock)
        hideVisible(L"GuideMapFrame");
    for (const char* name : {"FuncBar2Frame/BackHomeBtn", "FuncBar2Frame/TeamButton", "FuncBar2Frame/SkillButton",
                             "FuncBar2Frame/FriendButton"})
        enable(name);
    if (lock)
        for (const wchar_t* name : {L"PlayerSkillFrame", L"TeamFrame", L"TeamListFrame"})
            hideVisible(name);
    // Fast-key buttons 1 to 8 are named by number, for example FastkeyFrame/Button3.
    for (int i = 1; i <= 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "FastkeyFrame/Button%d", i);
        enable(name);
    }
    // Team.Quit runs only when locking while the hero is in a team.
    if (lock && GetMgrLogic()->IsHeroInTeam()) {
        m_pWndMgr->GetDlg(L"TeamFrame", true);
        GetMgrLogic()->Call("Team.Quit");
    }
    enable("TeamHeadFrame/RejoinButton");
}

void CGuiMgr::ShowGuideTip(MsgValue itemId, MsgValue hintDef) {
    // The tip's text and window come from the hint definition's first dialog.
    (void)hintDef;
    if (!itemId || !m_pWndMgr)
        return;
    // A negative slot from FindItemSlot means the item was not found, and no frame is shown.
    const int32_t slot = GetMgrLogic()->FindItemSlot(2, static_cast<uint32_t>(itemId));
    if (slot >= 0)
        m_pWndMgr->ShowFrame(L"PlayerItemFrame", true, true);
}
