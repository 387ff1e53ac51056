/*
 * Keeps a count of open windows from the frame-shown and frame-hidden messages and, while any are
 * open, rolls in a help line about a randomly chosen one. OnUpdate steps a three-state cycle:
 * state 1 picks the first line, state 2 holds it for kShowSeconds and then picks the next, and
 * state 3 scrolls the old line out over kRollSeconds. ClampToScreen rebuilds the previous and
 * current lines into m_text, sizes the background to the longer line and shows or hides the parts
 * by m_byExpanded, which the fold buttons flip.
 */
#include "frames/common/RollHelpMsgFrame.h"

#include <algorithm>
#include <cstdlib>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "frames/common/ActivitySchedule.h"
#include "frames/common/HelpDocFrame.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Scrolls one line at a time until the first visible line stops changing; the line count only
// bounds the loop so it cannot run forever.
void ScrollToEnd(CEGUI::CRichEdit* edit) {
    for (size_t line = edit->GetLineCount(); line > 0; --line) {
        const size_t before = edit->GetFirstVisibleLine();
        edit->ScrollToLineDown();
        if (edit->GetFirstVisibleLine() == before)
            break;
    }
}

}  // namespace

void CRollHelpMsgFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    (void)lParam;
    if (!IsCreated() && m_pWndMgr)
        m_pWndMgr->GetDlg(L"RollHelpMsgFrame", true);
    // The window id travels in the low byte of wParam.
    const uint8_t frameId = static_cast<uint8_t>(wParam);
    if (id == MSG_FRAME_SHOWN) {
        ++m_openWindows[frameId];
    } else if (id == MSG_FRAME_HIDDEN) {
        auto it = m_openWindows.find(frameId);
        // A hide for an id with no entry changes nothing; an entry goes away only when its count
        // drops to zero, so two shows need two hides.
        if (it != m_openWindows.end() && --it->second == 0)
            m_openWindows.erase(it);
        // With no window left the cycle restarts at state 1 with no old text, so the next window
        // starts from a fresh line.
        if (m_openWindows.empty()) {
            HideParts();
            m_current.clear();
            m_previous.clear();
            m_dwState = 1;
        }
    }
}

void CRollHelpMsgFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher) {
        m_pPublisher->Subscribe(MSG_FRAME_SHOWN, this);
        m_pPublisher->Subscribe(MSG_FRAME_HIDDEN, this);
    }
}

bool CRollHelpMsgFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pText = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("RollHelpMsgFrame/Content"));
    m_pParts[kText] = m_pText;
    m_pParts[kLast] = GetChildWindow("RollHelpMsgFrame/LastButton");
    m_pParts[kMax] = GetChildWindow("RollHelpMsgFrame/MaxButton");
    m_pParts[kIn] = GetChildWindow("RollHelpMsgFrame/InButton");
    m_pParts[kOut] = GetChildWindow("RollHelpMsgFrame/OutButton");
    m_pParts[kBg] = GetChildWindow("RollHelpMsgFrame/bg");
    if (m_pParts[kOut])
        m_pParts[kOut]->hide();
    if (m_pText) {
        m_pText->SetReadOnly(true);
        AddConnection(m_pText->subscribeEvent(CEGUI::CRichEdit::EventRichLink,
                                              CEGUI::Event::Subscriber(&CRollHelpMsgFrame::OnLinkClicked, this)));
        if (CEGUI::FontManager::getSingleton().isDefined("TaskTrace"))
            m_pText->setFont("TaskTrace");
    }
    using Handler = bool (CRollHelpMsgFrame::*)(const CEGUI::EventArgs&);
    const std::pair<int, Handler> buttons[] = {{kLast, &CRollHelpMsgFrame::OnLastClicked},
                                               {kMax, &CRollHelpMsgFrame::OnMaxClicked},
                                               {kIn, &CRollHelpMsgFrame::OnInClicked},
                                               {kOut, &CRollHelpMsgFrame::OnOutClicked}};
    for (const auto& [part, handler] : buttons)
        if (m_pParts[part])
            AddConnection(m_pParts[part]->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                         CEGUI::Event::Subscriber(handler, this)));
    HideParts();
    // The layout width and the background's own x offset are the base from which ClampToScreen
    // right-aligns the resized background.
    if (m_pRootWnd)
        m_fLayoutWidth = m_pRootWnd->getPixelSize().d_width;
    if (m_pParts[kBg])
        m_fBgX = m_pParts[kBg]->getPosition().d_x.d_offset;
    return true;
}

void CRollHelpMsgFrame::HideParts() {
    for (CEGUI::Window* part : m_pParts)
        if (part)
            part->hide();
}

// Of the two fold buttons only the one matching the state shows: In while expanded, Out while
// folded.
void CRollHelpMsgFrame::ShowPanel() {
    for (CEGUI::Window* part : m_pParts)
        if (part)
            part->show();
    if (m_pParts[kIn])
        m_pParts[kIn]->setVisible(m_byExpanded != 0);
    if (m_pParts[kOut])
        m_pParts[kOut]->setVisible(m_byExpanded == 0);
}

bool CRollHelpMsgFrame::ChooseText(std::wstring& text) {
    if (m_openWindows.empty())
        return false;
    auto it = m_openWindows.begin();
    // The pick is uniform over distinct window ids, not weighted by how many times one is open.
    std::advance(it, std::rand() % static_cast<int>(m_openWindows.size()));
    // Id 0 picks nothing, and OnUpdate then keeps its state for another try on a later call.
    if (it->first == 0)
        return false;
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!data || !hero)
        return false;
    const wchar_t* found = data->GetRollHelpText(it->first, hero->GetLevel());
    // A missing text still counts as a choice; the caller then hides the panel for the empty line.
    text = found ? found : L"";
    return true;
}

bool CRollHelpMsgFrame::OnUpdate() {
    if (!IsCreated())
        return false;
    const int64_t now = ActivityNow();
    std::wstring text;
    // Returns true only from state 1 with no open window. Example: a line changes at time 100; at
    // 106 state 2 picks the next and rolls, state 3 scrolls one line per call until 108, and back
    // in state 2 the next change comes at 114.
    switch (m_dwState) {
    case 1:
        if (m_openWindows.empty()) {
            HideParts();
            return true;
        }
        if (ChooseText(text)) {
            m_previous = m_current;
            m_current = text;
            m_changeTime = now;
            m_dwState = 2;
            ClampToScreen();
        }
        break;
    case 2:
        // A failed pick leaves the state and times as they are, so the check repeats on every
        // later call.
        if (now - m_changeTime >= kShowSeconds && ChooseText(text)) {
            m_previous = m_current;
            m_current = text;
            if (text.empty())
                HideParts();
            else
                ShowPanel();
            m_changeTime = m_rollTime = now;
            m_dwState = 3;
            ClampToScreen();
            if (m_pText)
                m_pText->ScrollToTop();
        }
        break;
    case 3:
        if (now - m_rollTime >= kRollSeconds) {
            m_dwState = 2;
            m_changeTime = now;
        }
        // The previous line rolls up and out while the new one rolls in.
        if (m_pText)
            m_pText->ScrollToLineDown();
        break;
    default:
        break;
    }
    return false;
}

void CRollHelpMsgFrame::ClampToScreen() {
    // The first call after Create or ResetContent only hides the parts; text appears from the next
    // call on.
    if (m_byFirstRefresh) {
        HideParts();
        m_byFirstRefresh = 0;
        return;
    }
    m_text.Clear();
    if (!m_previous.empty()) {
        ParseRichMarkup(m_previous, m_text);
        STRU_FORMAT_TEXT gap;
        gap.colour = 0xFFFAF7DDu;
        m_text.AppendString(gap, L"\n");
    }
    if (!m_current.empty())
        ParseRichMarkup(m_current, m_text);
    if (m_pText)
        m_pText->ResetContent();
    if (!m_text.GetText().empty() && m_byExpanded) {
        // Width is 10 pixels per character of the longer line: 12 and 30 characters on a 400-pixel
        // layout give a 300-wide background at x 100 plus the background offset, with the text 290
        // wide at 110 plus it; a line wider than the layout pins x at 0.
        const float width = 10.f * static_cast<float>(std::max(m_previous.size(), m_current.size()));
        if (width != 0) {
            const float x = std::max(0.f, m_fLayoutWidth - width);
            if (m_pText) {
                // The text sits 10 pixels into the background and ends with it.
                m_pText->setWidth(CEGUI::UDim(0, width - 10));
                m_pText->setXPosition(CEGUI::UDim(0, x + m_fBgX + 10));
            }
            if (m_pParts[kBg]) {
                m_pParts[kBg]->setWidth(CEGUI::UDim(0, width));
                m_pParts[kBg]->setXPosition(CEGUI::UDim(0, x + m_fBgX));
            }
        }
        StreamFormatText(m_pText, m_text);
        ShowPanel();
        return;
    }
    HideParts();
    // Folded in, the panel keeps its unfold button so that it can be opened again.
    if (!m_byExpanded && !m_text.GetText().empty() && m_pParts[kOut])
        m_pParts[kOut]->show();
}

bool CRollHelpMsgFrame::OnLastClicked(const CEGUI::EventArgs&) {
    if (m_pText)
        m_pText->ScrollToTop();
    return true;
}

bool CRollHelpMsgFrame::OnMaxClicked(const CEGUI::EventArgs&) {
    if (m_pText)
        ScrollToEnd(m_pText);
    return true;
}

bool CRollHelpMsgFrame::OnInClicked(const CEGUI::EventArgs&) {
    // Folding hides every part but the Out button and shows that one; the flag makes the next
    // ClampToScreen and ShowPanel keep it folded.
    for (int part : {kText, kLast, kMax, kIn, kBg})
        if (m_pParts[part])
            m_pParts[part]->hide();
    if (m_pParts[kOut])
        m_pParts[kOut]->show();
    m_byExpanded = 0;
    return true;
}

bool CRollHelpMsgFrame::OnOutClicked(const CEGUI::EventArgs&) {
    for (int part : {kText, kLast, kMax, kIn, kBg})
        if (m_pParts[part])
            m_pParts[part]->show();
    if (m_pParts[kOut])
        m_pParts[kOut]->hide();
    m_byExpanded = 1;
    return true;
}

bool CRollHelpMsgFrame::OnLinkClicked(const CEGUI::EventArgs& args) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    // The link's user value indexes m_text, so links from another window or past its items are
    // refused.
    if (!link || link->window != m_pText || link->item.user >= static_cast<uintptr_t>(m_text.GetItemCount()))
        return false;
    return HandleLink(*m_text.GetItem(static_cast<int>(link->item.user)));
}

bool CRollHelpMsgFrame::HandleLink(const STRU_FORMAT_TEXT& link) {
    // The inside-id link toggles the help book frame and opens it at the link's topic; types 2 to
    // 7 and 10 to 12 are taken without any action, and any other type is left unhandled.
    switch (link.type) {
    case FORMAT_INSIDEID_LINK: {
        auto* help = m_pWndMgr ? dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true)) : nullptr;
        if (!help)
            return true;
        m_pWndMgr->ToggleFrame(L"HelpDocFrame");
        help->OpenTopic(static_cast<const STRU_FORMAT_INSIDEID_LINK&>(link).helpId);
        return true;
    }
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
    case 12:
        return true;
    default:
        return false;
    }
}

bool CRollHelpMsgFrame::OnClose(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"RollHelpMsgFrame", false, true);
    HideParts();
    return true;
}

void CRollHelpMsgFrame::ResetContent() {
    // Clears the window counts and sets the first-refresh flag, so the next ClampToScreen only
    // hides the parts; m_dwState is left as it is.
    m_openWindows.clear();
    if (m_pText)
        m_pText->ResetContent();
    HideParts();
    if (m_pRootWnd)
        m_pRootWnd->hide();
    m_byFirstRefresh = 1;
    m_current.clear();
    m_previous.clear();
}

}  // namespace KZ
