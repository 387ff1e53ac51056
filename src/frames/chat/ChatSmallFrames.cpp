/*
 * Three small dialogs sit around the chat window, and each wires CEGUI clicks to member handlers
 * in Create through AddConnection. The minimised bar swaps back to the full chat window. The
 * channel filter mirrors the chat manager's shown channels in checkboxes and turns button clicks
 * into a send channel for the input frame, showing hints when a team or clan is missing. The
 * record viewer keeps its own channel filter, rebuilds the coloured text of the public lines on
 * every change and keeps its auto-save box in "System.ini".
 */
#include "frames/chat/ChatSmallFrames.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/chat/ChatSeams.h"
#include "behaviour/GuiStateBehavior.h"
#include "frames/chat/AdvertiFrame.h"
#include "frames/chat/ChatFrame.h"
#include "frames/chat/ChatInputFrame.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/IniFile.h"
#include "quenby/Chat.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Arguments that are not mouse events count as left clicks, so handlers called with plain event
// arguments still run.
bool IsLeft(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

// Null when the event carries no window; null never matches a registered window, because only
// windows that were found are stored.
const CEGUI::Window* Source(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return window ? window->window : nullptr;
}

}  // namespace

// ---- minimised chat ----

bool CChatMinFrame::Create(const wchar_t* layoutName) {
    // The base layout has to load before any child can be looked up.
    if (!CBaseDlg::Create(layoutName))
        return false;
    // A layout without the button still gives a frame; the bar then has no way back to the chat
    // window.
    if (CEGUI::Window* resume = GetChildWindow("ChatMinFrame/ResumeButton"))
        AddConnection(resume->subscribeEvent(CEGUI::Window::EventMouseClick,
                                             CEGUI::Event::Subscriber(&CChatMinFrame::OnResumeClicked, this)));
    return true;
}

// Without a window manager the click is consumed and nothing changes.
bool CChatMinFrame::OnResumeClicked(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    // The bar is hidden before the chat window is shown, and the advert strip is then told the
    // chat is no longer collapsed.
    m_pWndMgr->ShowFrame(L"ChatMinFrame", false, true);
    m_pWndMgr->ShowFrame(L"ChatFrame", true, true);
    if (auto* strip = dynamic_cast<CAdvertiFrame*>(m_pWndMgr->GetDlg(L"AdvertiFrame", true)))
        strip->SetChatCollapsed(false);
    return true;
}

// ---- channel filter ----

bool CChatChannelFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Each checkbox and button name is paired with a channel number; only the buttons include
    // channel 15, which has no checkbox.
    static const std::pair<const wchar_t*, int32_t> kChecks[] = {
        {L"ChatChannelFrame/CurrCheck", 1},  {L"ChatChannelFrame/TeamCheck", 2},  {L"ChatChannelFrame/ClanCheck", 3},
        {L"ChatChannelFrame/MapCheck", 4},   {L"ChatChannelFrame/WorldCheck", 6}, {L"ChatChannelFrame/VideoCheck", 9}};
    static const std::pair<const char*, int32_t> kButtons[] = {
        {"ChatChannelFrame/CurrButton", 1},  {"ChatChannelFrame/TeamButton", 2},  {"ChatChannelFrame/ClanButton", 3},
        {"ChatChannelFrame/MapButton", 4},   {"ChatChannelFrame/WorldButton", 6}, {"ChatChannelFrame/VideoButton", 9},
        {"ChatChannelFrame/AdvertiButton", 15}};
    for (const auto& check : kChecks) {
        CEGUI::ToggleButton* box = nullptr;
        if (!LookupCheckbox(box, check.first))
            continue;
        // Every box starts checked until ClampToScreen reads the chat manager's state.
        box->setSelected(true);
        m_checks.emplace_back(box, check.second);
        AddConnection(box->subscribeEvent(CEGUI::Window::EventMouseClick,
                                          CEGUI::Event::Subscriber(&CChatChannelFrame::OnCheckClicked, this)));
    }
    for (const auto& button : kButtons) {
        CEGUI::Window* window = GetChildWindow(button.first);
        if (!window)
            continue;
        // Buttons are keyed by window pointer, so OnButtonClicked finds the channel from the
        // event's source window.
        m_buttons[window] = button.second;
        AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick,
                                             CEGUI::Event::Subscriber(&CChatChannelFrame::OnButtonClicked, this)));
    }
    return true;
}

// ClampToScreen resynchronises every checkbox with the chat manager's shown state and does nothing
// without a chat manager.
void CChatChannelFrame::ClampToScreen() {
    IChatMgr* chat = m_pGameCore ? m_pGameCore->GetChatMgr() : nullptr;
    if (!chat)
        return;
    for (const auto& check : m_checks)
        check.first->setSelected(chat->IsChannelShown(check.second));
}

bool CChatChannelFrame::OnCheckClicked(const CEGUI::EventArgs& args) {
    // Clicks other than left clicks return false, so they are not consumed.
    if (!IsLeft(args))
        return false;
    IChatMgr* chat = m_pGameCore ? m_pGameCore->GetChatMgr() : nullptr;
    // The clicked box is found by pointer, and its selected state at the time of the click event
    // is written to the chat manager.
    for (const auto& check : m_checks)
        if (check.first == Source(args) && chat)
            chat->SetChannelShown(check.second, check.first->isSelected());
    return true;
}

bool CChatChannelFrame::OnButtonClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    // A source that is not a registered button is consumed without effect.
    auto it = m_buttons.find(Source(args));
    if (it == m_buttons.end())
        return true;
    const int32_t channel = it->second;
    // The filter closes before any check, so a refused choice also closes it.
    CloseFrameByName(L"ChatChannelFrame");
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    switch (channel) {
    case 2:
        // Team is refused with hint 11008 when there is no state manager or the sub-state is 0.
        if (!state || state->GetSubState() == 0) {
            if (m_pHintMgr)
                m_pHintMgr->ShowHintNoArgs(11008);
            return true;
        }
        break;
    case 3:
        // Clan is refused with hint 11009 while the hero's family id is -1.
        if (GetChatViewLogic()->GetHeroFamilyId() == -1) {
            if (m_pHintMgr)
                m_pHintMgr->ShowHintNoArgs(11009);
            return true;
        }
        break;
    case 9:
        // Video is ignored, without a hint, outside room mode.
        if (!IsVideoRoomMode())
            return true;
        break;
    default:
        break;
    }
    SelectChannel(channel);
    // Channel 15 is selected first and then announced with hint 11017.
    if (channel == 15 && m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(11017);
    return true;
}

void CChatChannelFrame::SelectChannel(int32_t channel) {
    // The input's channel button takes the channel's name and a private target is dropped.
    auto* input = m_pWndMgr ? dynamic_cast<CChatInputFrame*>(m_pWndMgr->GetDlg(L"ChatInputFrame", true)) : nullptr;
    if (!input)
        return;
    input->SelectChannel(channel);
    // The message goes out only after the input frame has taken the channel; without an input
    // frame nothing is sent.
    if (m_pPublisher)
        m_pPublisher->Send(kMsgChannelChosen, static_cast<uintptr_t>(channel), 0, 0, 0);
}

// ---- record viewer ----

CChatRecordFrame::CChatRecordFrame() {
    // Channels 0 to 15 start shown, except 11 and 13; those two, and any channel above 15, are
    // treated as hidden because IsChannelShown counts a missing entry as false.
    for (int32_t channel = 0; channel <= 15; ++channel)
        if (channel != 11 && channel != 13)
            m_shown[channel] = true;
}

bool CChatRecordFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    static const std::pair<const wchar_t*, int32_t> kChecks[] = {
        {L"ChatRecordFrame/WhisperCheck", 0}, {L"ChatRecordFrame/CurrCheck", 1},  {L"ChatRecordFrame/TeamCheck", 2},
        {L"ChatRecordFrame/ClanCheck", 3},    {L"ChatRecordFrame/MapCheck", 4},   {L"ChatRecordFrame/SysCheck", 5},
        {L"ChatRecordFrame/WorldCheck", 6},   {L"ChatRecordFrame/VideoCheck", 9}, {L"ChatRecordFrame/TrumpetCheck", 15}};
    for (const auto& check : kChecks) {
        CEGUI::ToggleButton* box = nullptr;
        if (!LookupCheckbox(box, check.first))
            continue;
        // Each box starts from the frame's own map, not from the chat manager.
        box->setSelected(IsChannelShown(check.second));
        m_checks[box] = check.second;
        AddConnection(box->subscribeEvent(CEGUI::Window::EventMouseClick,
                                          CEGUI::Event::Subscriber(&CChatRecordFrame::OnCheckClicked, this)));
    }
    if (LookupCheckbox(m_pAutoSave, L"ChatRecordFrame/AutoSave")) {
        // The box shows what "System.ini" holds and stores every change there.
        CIniFile system;
        // A missing file or key leaves 0, so the box starts unchecked.
        int autoSave = 0;
        if (system.Load(L"System.ini"))
            system.GetInt(L"log", L"ChatAutoSave", autoSave, 0);
        m_pAutoSave->setSelected(autoSave != 0);
        AddConnection(m_pAutoSave->subscribeEvent(
            CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(&CChatRecordFrame::OnAutoSaveClicked, this)));
    }
    // If the child is not a CRichEdit the pointer is null, and Refresh then does nothing.
    m_pContent = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("ChatRecordFrame/Content"));
    if (m_pContent)
        m_pContent->SetReadOnly(true);
    struct Binding {
        const char* name;
        bool (CChatRecordFrame::*handler)(const CEGUI::EventArgs&);
    };
    const Binding bindings[] = {{"ChatRecordFrame/CloseButton", &CChatRecordFrame::OnCloseClicked},
                                {"ChatRecordFrame/RefreshButton", &CChatRecordFrame::OnRefreshClicked},
                                {"ChatRecordFrame/PageUp", &CChatRecordFrame::OnPageUp},
                                {"ChatRecordFrame/PageDown", &CChatRecordFrame::OnPageDown},
                                {"ChatRecordFrame/ViewButton", &CChatRecordFrame::OnViewClicked}};
    // Buttons missing from the layout are skipped without error.
    for (const Binding& b : bindings)
        if (CEGUI::Window* window = GetChildWindow(b.name))
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                 CEGUI::Event::Subscriber(b.handler, this)));
    CenterOnScreen();
    return true;
}

// A channel with no entry counts as hidden.
bool CChatRecordFrame::IsChannelShown(int32_t channel) const {
    auto it = m_shown.find(channel);
    return it != m_shown.end() && it->second;
}

void CChatRecordFrame::SetChannelShown(int32_t channel, bool shown) {
    // Every change rebuilds the content at once.
    m_shown[channel] = shown;
    Refresh();
}

void CChatRecordFrame::Refresh() {
    if (!m_pContent)
        return;
    // The content is cleared first, so it stays empty when there is no chat manager or no
    // public-lines channel.
    m_pContent->ResetContent();
    IChatMgr* chat = m_pGameCore ? m_pGameCore->GetChatMgr() : nullptr;
    IChatChannel* lines = chat ? chat->GetChannel(IChatMgr::kPublicLines) : nullptr;
    if (!lines)
        return;
    std::wstring text;
    std::vector<CEGUI::STRU_RICH_ITEM> runs;
    const int32_t count = lines->GetMessageCount();
    // Lines of hidden channels are skipped; each kept line becomes one run.
    for (int32_t i = 0; i < count; ++i) {
        IChatMessage* message = lines->GetMessageAt(i);
        if (!message || !IsChannelShown(message->GetChannel()))
            continue;
        const wchar_t* label = message->GetLabel();
        const wchar_t* speaker = message->GetSpeakerName();
        const wchar_t* body = message->GetText();
        // Null parts become empty, so label "W", speaker "A" and body "hi" give "[W] A: hi\n", 10
        // characters.
        const std::wstring line = L"[" + std::wstring(label ? label : L"") + L"] " +
                                  std::wstring(speaker ? speaker : L"") + L": " + std::wstring(body ? body : L"") +
                                  L"\n";
        CEGUI::STRU_RICH_ITEM run;
        // Each run starts at the text length before its line is added, so runs follow one another
        // with no gaps; for example the second line starts at 10.
        run.start = static_cast<uint32_t>(text.size());
        run.length = static_cast<uint32_t>(line.size());
        run.colour = message->GetChannelColour(message->GetChannel());
        run.effect = 9;
        run.effectColour = 0xFF000000u;
        runs.push_back(run);
        text += line;
    }
    m_pContent->StreamIn(text, runs);
}

// Only hides the frame; its channel filter and checkboxes are kept for the next showing.
bool CChatRecordFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"ChatRecordFrame", false, true);
    return true;
}

bool CChatRecordFrame::OnCheckClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    // The box's selected state at the click is written through SetChannelShown, which also
    // refreshes the content.
    auto it = m_checks.find(Source(args));
    if (it != m_checks.end())
        if (const auto* box = dynamic_cast<const CEGUI::ToggleButton*>(it->first))
            SetChannelShown(it->second, box->isSelected());
    return true;
}

bool CChatRecordFrame::OnRefreshClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    Refresh();
    return true;
}

bool CChatRecordFrame::OnPageUp(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    if (m_pContent)
        m_pContent->ScrollToLineUp();
    return true;
}

bool CChatRecordFrame::OnPageDown(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    if (m_pContent)
        m_pContent->ScrollToLineDown();
    return true;
}

bool CChatRecordFrame::OnCloseClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    return OnClose(args);
}

bool CChatRecordFrame::OnViewClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    // The day's chat log, when one was written; never an empty path.
    const std::string relative = WideToUtf8String(ChatLogPath());
    // The path must exist, be a regular file and resolve to an absolute path; otherwise the click
    // is consumed and nothing opens.
    struct stat info {};
    char full[PATH_MAX];
    if (::stat(relative.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !::realpath(relative.c_str(), full))
        return true;
    // The shell receives the absolute path, so where the program runs from does not change which
    // file opens.
    ShellExecuteW(nullptr, L"open", Utf8ToWide(full).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return true;
}

bool CChatRecordFrame::OnAutoSaveClicked(const CEGUI::EventArgs& args) {
    // A click other than a left click returns false; a left click with no box returns true and
    // saves nothing.
    if (!IsLeft(args) || !m_pAutoSave)
        return !IsLeft(args) ? false : true;
    CIniFile system;
    // If "System.ini" cannot be loaded the change is not stored, and the box and the file can then
    // differ.
    if (!system.Load(L"System.ini"))
        return true;
    system.SetInt(L"log", L"ChatAutoSave", m_pAutoSave->isSelected() ? 1 : 0);
    system.SaveKeepingText(L"System.ini");
    return true;
}

}  // namespace KZ
