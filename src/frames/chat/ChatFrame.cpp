/*
 * Runs the public chat panel. OnMessage turns the subscribed messages into appended lines. Create
 * finds the panel's windows, wires its buttons and the main box's link event, and hooks the hint
 * manager's system lines in as a sink, which the destructor removes. Every append passes through
 * BeforeAppend and AfterAppend: these trim a box to kLineLimit lines only while it follows its
 * end, and otherwise count held lines and flash the pause button. OnUpdate forces a scroll once
 * too many lines are held. Link runs carry handles into m_links, which DropUnusedLinks prunes
 * after each trim.
 */
#include "frames/chat/ChatFrame.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/ManagerParts.h"
#include "Mgr/MsgIds.h"
#include "frames/chat/AdvertiFrame.h"
#include "frames/chat/ChatLinks.h"
#include "frames/chat/ChatWebLink.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

// Shared by every instance. The client area is saved here when the lines pop out, and restored
// when they come back.
bool CChatFrame::s_areaKept = false;
CEGUI::URect CChatFrame::s_clientArea;

namespace {

// A click is left-button unless it is a mouse event with another button. Non-mouse event args
// count as left, so keyboard-driven activations pass.
bool IsLeft(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

// Builds a rect from scale/offset pairs in the order left, top, right, bottom.
CEGUI::URect Area(float l, float lo, float t, float to, float r, float ro, float b, float bo) {
    return CEGUI::URect(CEGUI::UDim(l, lo), CEGUI::UDim(t, to), CEGUI::UDim(r, ro), CEGUI::UDim(b, bo));
}

// The advert strip, looked up (and requested with the create flag) through the window manager.
// Null when there is no manager or the dialog is not a CAdvertiFrame.
CAdvertiFrame* Strip(CWndMgr* wnd) {
    return wnd ? dynamic_cast<CAdvertiFrame*>(wnd->GetDlg(L"AdvertiFrame", true)) : nullptr;
}

// Both helpers ignore a null window, so layout code can call them for optional child windows.
void SetShown(CEGUI::Window* window, bool shown) {
    if (window)
        window->setVisible(shown);
}

void SetEnabled(CEGUI::Window* window, bool enabled) {
    if (window)
        window->setEnabled(enabled);
}

}  // namespace

CChatFrame::CChatFrame() = default;
// Another dialog may have installed its own sink since, so the sink is cleared only when the
// current hint manager is the very one this frame registered with.
CChatFrame::~CChatFrame() {
    // The hint manager may already be gone at shutdown; only a living one holds our sink.
    CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr();
    if (hints && hints == m_pHintMgr)
        hints->SetChatSink({});
}

void CChatFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // A message can arrive before the layout exists. The manager is asked for the dialog with its
    // flag set, and the message is dropped if the frame is still not created afterwards.
    if (!IsCreated() && m_pWndMgr)
        m_pWndMgr->GetDlg(L"ChatFrame", true);
    if (!IsCreated())
        return;
    // For the three record messages, lParam points at the raw record bytes. A null pointer skips
    // the line.
    const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
    switch (id) {
    case MSG_2009DF:
        // For this message only wParam 12 adds a channel line.
        if (wParam == 12)
            AppendChannelLine();
        break;
    case kMsgRecruit:
        if (bytes) {
            STRU_RECRUIT_POST post;
            // A recruitment record with more than five members is refused whole and adds no line.
            if (ReadRecruitPost(bytes, post))
                AppendRecruitLine(post);
        }
        break;
    case kMsgSeekTeam:
        if (bytes) {
            STRU_SEEK_TEAM_POST post;
            ReadSeekTeamPost(bytes, post);
            AppendSeekTeamLine(post);
        }
        break;
    case kMsgHomeEvent:
        if (bytes) {
            STRU_HOME_EVENT event;
            ReadHomeEvent(bytes, event);
            AppendHomeEventLine(event);
        }
        break;
    default:
        break;
    }
}

void CChatFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    // Subscribes to exactly the ids that OnMessage handles.
    for (uint32_t id : {MSG_2009DF, kMsgRecruit, kMsgSeekTeam, kMsgHomeEvent})
        m_pPublisher->Subscribe(id, this);
}

bool CChatFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pBackground1 = CEGUI::CWindowMgr::GetWindow("ChatFrameBG1");
    m_pBackground2 = CEGUI::CWindowMgr::GetWindow("ChatFrameBG2");
    m_pBackground3 = CEGUI::CWindowMgr::GetWindow("ChatFrameBG3");
    m_pClient = GetChildWindow("ChatFrame/Client");
    m_pChannelBar = GetChildWindow("ChatFrame/Channel");
    m_pMainBox = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("ChatFrame/Content"));
    m_pVideoBox = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("ChatFrame/Content1"));
    m_pContent2 = GetChildWindow("ChatFrame/Content2");
    m_pPauseButton = GetChildWindow("ChatFrame/PauseButton");
    m_pMinButton = GetChildWindow("ChatFrame/MinButton");
    m_pGrowButton = GetChildWindow("ChatFrame/ChatWindowUpButton");
    m_pShrinkButton = GetChildWindow("ChatFrame/ChatWindowDownButton");
    m_pInButton = GetChildWindow("ChatFrame/InButton");
    m_pOutButton = GetChildWindow("ChatFrame/OutButton");

    // Table of child path, event and handler. A path missing from the layout is skipped, so a
    // layout may leave out any of these buttons.
    struct Binding {
        const char* name;
        const CEGUI::String& event;
        bool (CChatFrame::*handler)(const CEGUI::EventArgs&);
    };
    // Both pop-out buttons share one handler, which decides the direction from where the content
    // currently sits.
    const Binding bindings[] = {
        {"ChatFrame/MinButton", CEGUI::Window::EventMouseClick, &CChatFrame::OnMinClicked},
        {"ChatFrame/MinExButton", CEGUI::Window::EventMouseClick, &CChatFrame::OnMinExClicked},
        {"ChatFrame/InButton", CEGUI::Window::EventMouseClick, &CChatFrame::OnInOutClicked},
        {"ChatFrame/OutButton", CEGUI::Window::EventMouseClick, &CChatFrame::OnInOutClicked},
        {"ChatFrame/UpArrow", CEGUI::Window::EventMouseButtonDown, &CChatFrame::OnUpArrow},
        {"ChatFrame/DownArrow", CEGUI::Window::EventMouseButtonDown, &CChatFrame::OnDownArrow},
        {"ChatFrame/PauseButton", CEGUI::Window::EventMouseClick, &CChatFrame::OnPauseClicked},
        {"ChatFrame/RecordButton", CEGUI::Window::EventMouseClick, &CChatFrame::OnRecordClicked},
        {"ChatFrame/ChatWindowUpButton", CEGUI::Window::EventMouseClick, &CChatFrame::OnGrowClicked},
        {"ChatFrame/ChatWindowDownButton", CEGUI::Window::EventMouseClick, &CChatFrame::OnShrinkClicked},
    };
    for (const Binding& b : bindings)
        if (CEGUI::Window* window = GetChildWindow(b.name))
            AddConnection(window->subscribeEvent(b.event, CEGUI::Event::Subscriber(b.handler, this)));
    // Only the main box raises link clicks. Runs in the video box are still read by
    // DropUnusedLinks so that their link items stay alive.
    if (m_pMainBox)
        AddConnection(m_pMainBox->subscribeEvent(CEGUI::CRichEdit::EventRichLink,
                                                 CEGUI::Event::Subscriber(&CChatFrame::OnLinkClicked, this)));
    // Registers for per-frame OnUpdate calls, which drive the held-line catch-up.
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
    for (CEGUI::CRichEdit* box : {m_pMainBox, m_pVideoBox}) {
        if (!box)
            continue;
        box->SetReadOnly(true);
        if (CEGUI::FontManager::getSingleton().isDefined("ChatFontNormal"))
            box->setFont("ChatFontNormal");
    }
    // Starts in the normal, non-video layout.
    RestoreLayout(false);
    if (m_pHintMgr)
        m_pHintMgr->SetChatSink([this](const STRU_HINT_MSG_ITEM& record) {
            // The record's text is a fixed array. Copying stops at the first terminator, or at the
            // array's end when there is none.
            const wchar_t* end = std::find(std::begin(record.szText), std::end(record.szText), L'\0');
            AddSystemLine(std::wstring(record.szText, end), static_cast<uint32_t>(record.nValue));
        });
    return true;
}

void CChatFrame::ResetContent() {
    // Brings the content home first, so the cleared boxes are in the frame again.
    if (m_bPoppedOut)
        SetPoppedOut(false);
    if (m_pMainBox)
        m_pMainBox->ResetContent();
    if (m_pVideoBox)
        m_pVideoBox->ResetContent();
    // All link items go with the cleared runs.
    m_links.clear();
}

bool CChatFrame::OnUpdate() {
    if (!IsCreated() || !m_pMainBox)
        return true;
    // Once the reader has scrolled back to the end, the pause button stops flashing.
    if (m_pMainBox->IsFollowingEnd())
        SetPauseFlashing(false);
    // After more than kLineLimit lines have been held back, the box jumps to its end. The next
    // BeforeAppend then trims it, because the box follows its end again.
    if (m_nHeldLines > static_cast<int32_t>(kLineLimit)) {
        m_pMainBox->ScrollToEnd();
        m_nHeldLines = 0;
    }
    return true;
}

void CChatFrame::SetPauseFlashing(bool on) {
    m_bPauseFlashing = on;
    if (m_pPauseButton)
        CEGUI::CWindowExt::SetAlarm(m_pPauseButton, on, 7, false);
}

void CChatFrame::BeforeAppend(CEGUI::CRichEdit* box) {
    // Nothing to do until the box passes kLineLimit. For example, at 201 lines in a box that
    // follows its end, the first paragraph goes and the box is back at 200.
    if (!box || box->GetLineCount() <= kLineLimit)
        return;
    if (box->IsFollowingEnd()) {
        // The empty-text check stops the loop when paragraphs can no longer be removed.
        while (box->GetLineCount() > kLineLimit && !box->StreamOut().empty())
            box->RemoveFirstParagraph();
        DropUnusedLinks();
    } else {
        // While the player reads back, no lines are cut from under them. The overflow is only
        // counted.
        ++m_nHeldLines;
    }
}

void CChatFrame::AfterAppend(CEGUI::CRichEdit* box) {
    if (!box)
        return;
    if (box->IsFollowingEnd())
        box->ScrollToEnd();
    else
        SetPauseFlashing(true);
}

void CChatFrame::DropUnusedLinks() {
    // The smallest non-zero handle still carried by a run of either box. Every link item below it
    // is gone from the boxes, because handles only grow. With no link runs left, oldest stays at
    // m_nextLink and every stored item is erased.
    uintptr_t oldest = m_nextLink;
    for (CEGUI::CRichEdit* box : {m_pMainBox, m_pVideoBox})
        if (box)
            for (const CEGUI::STRU_RICH_ITEM& run : box->GetItems())
                if (run.user != 0 && run.user < oldest)
                    oldest = run.user;
    m_links.erase(m_links.begin(), m_links.lower_bound(oldest));
}

const STRU_FORMAT_TEXT* CChatFrame::FindLinkItem(uintptr_t user) const {
    auto it = m_links.find(user);
    return it == m_links.end() ? nullptr : it->second.get();
}

bool CChatFrame::Grow() {
    if (!m_pRootWnd)
        return false;
    // Only the pixel offset of the height is stepped. The scale part is kept as it is.
    const float height = m_pRootWnd->getHeight().d_offset;
    // The height moves in 20-pixel steps between 140 and 280. From 140, seven Grow calls reach
    // 280, and the eighth returns false.
    if (height >= 280.0f)
        return false;
    m_pRootWnd->setHeight(CEGUI::UDim(m_pRootWnd->getHeight().d_scale, height + kHeightStep));
    // Moving the top up by the same step keeps the bottom edge in place, so the panel grows
    // upward. The strip above is raised by the same amount.
    m_pRootWnd->setYPosition(m_pRootWnd->getYPosition() - CEGUI::UDim(0, kHeightStep));
    if (CAdvertiFrame* strip = Strip(m_pWndMgr))
        strip->Raise(kHeightStep);
    return true;
}

bool CChatFrame::Shrink() {
    if (!m_pRootWnd)
        return false;
    const float height = m_pRootWnd->getHeight().d_offset;
    if (height <= 140.0f)
        return false;
    m_pRootWnd->setHeight(CEGUI::UDim(m_pRootWnd->getHeight().d_scale, height - kHeightStep));
    // Mirror of Grow: the top moves down, so the bottom edge stays, and the strip is lowered.
    m_pRootWnd->setYPosition(m_pRootWnd->getYPosition() + CEGUI::UDim(0, kHeightStep));
    if (CAdvertiFrame* strip = Strip(m_pWndMgr))
        strip->Raise(-kHeightStep);
    return true;
}

bool CChatFrame::IsContentInFrame() const {
    // True only while the client window is parented directly to the first background.
    return m_pClient && m_pBackground1 && m_pClient->getParent() == m_pBackground1;
}

void CChatFrame::SetPoppedOut(bool out) {
    CChatMsgDlg* popOut = m_pGuiMgr ? m_pGuiMgr->GetChatMsgDlg() : nullptr;
    if (!m_pClient || !popOut)
        return;
    if (out) {
        // A disabled out-button blocks the pop-out, and nothing changes.
        if (m_pOutButton && m_pOutButton->isDisabled())
            return;
        // Saved before the pop-out window takes the client, so returning can put it back at its
        // old place and size.
        s_clientArea = m_pClient->getArea();
        s_areaKept = true;
        popOut->SetContentKind(1);
        if (!popOut->IsShown()) {
            popOut->Show();
            popOut->SetTitle(L"聊天窗口");
        }
        popOut->AttachWindow(m_pClient);
        // Sizing and minimising make no sense while the lines are elsewhere, so those buttons stay
        // disabled until the content returns.
        SetEnabled(m_pMinButton, false);
        SetEnabled(m_pGrowButton, false);
        SetEnabled(m_pShrinkButton, false);
        Hide();
        m_bPoppedOut = true;
    } else {
        // If the content was never popped out, the current area is taken as the one to restore.
        if (!s_areaKept) {
            s_clientArea = m_pClient->getArea();
            s_areaKept = true;
        }
        popOut->DetachWindow(m_pClient);
        // Reparents the client to the first background only when it is not there already. It is
        // removed from any other parent first.
        if (m_pBackground1 && m_pClient->getParent() != m_pBackground1) {
            if (m_pClient->getParent())
                m_pClient->getParent()->removeChild(m_pClient);
            m_pBackground1->addChild(m_pClient);
        }
        m_pClient->setArea(s_clientArea);
        SetEnabled(m_pMinButton, true);
        SetEnabled(m_pGrowButton, true);
        SetEnabled(m_pShrinkButton, true);
        if (m_pMainBox)
            m_pMainBox->ScrollToEnd();
        Show();
        m_bPoppedOut = false;
    }
    // The strip and the in/out buttons follow the final state in both directions. Only the button
    // for the opposite move is shown.
    if (CAdvertiFrame* strip = Strip(m_pWndMgr))
        strip->SetChatCollapsed(m_bPoppedOut);
    SetShown(m_pInButton, m_bPoppedOut);
    SetShown(m_pOutButton, !m_bPoppedOut);
}

// The second and third backgrounds and the channel bar are shown only in video mode.
void CChatFrame::RestoreLayout(bool videoMode) {
    m_bVideoMode = videoMode;
    SetShown(m_pBackground2, videoMode);
    SetShown(m_pBackground3, videoMode);
    SetShown(m_pChannelBar, videoMode);
    if (!videoMode) {
        if (m_pRootWnd)
            m_pRootWnd->setArea(Area(0, 2, 1, -179, 0, 372, 1, -24));
        if (m_pBackground1)
            m_pBackground1->setArea(Area(0, 0, 0, 0, 1, 0, 1, 0));
        return;
    }
    if (m_pRootWnd)
        m_pRootWnd->setArea(Area(0, 0, 0, 115, 0, 578, 0, 576));
    if (m_pBackground1)
        m_pBackground1->setArea(Area(0, 2, 0, 283, 0, 577, 0, 438));
    if (CAdvertiFrame* strip = Strip(m_pWndMgr))
        strip->Raise(300);
}

bool CChatFrame::OnMinClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    if (!m_pWndMgr)
        return true;
    // Swaps this panel for the minimised panel, and marks the strip as collapsed.
    m_pWndMgr->ShowFrame(L"ChatFrame", false, true);
    m_pWndMgr->ShowFrame(L"ChatMinFrame", true, true);
    if (CAdvertiFrame* strip = Strip(m_pWndMgr))
        strip->SetChatCollapsed(true);
    return true;
}

// Only consumes left clicks. It performs no action.
bool CChatFrame::OnMinExClicked(const CEGUI::EventArgs& args) { return IsLeft(args); }

bool CChatFrame::OnInOutClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    // Toggles the content: it pops out when it sits in the frame, and otherwise comes back.
    SetPoppedOut(m_pClient && m_pBackground1 && m_pClient->getParent() == m_pBackground1);
    return true;
}

bool CChatFrame::OnUpArrow(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    if (m_pMainBox)
        m_pMainBox->ScrollToLineUp();
    return true;
}

bool CChatFrame::OnDownArrow(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    if (m_pMainBox)
        m_pMainBox->ScrollToLineDown();
    return true;
}

bool CChatFrame::OnPauseClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    SetPauseFlashing(false);
    if (m_pMainBox)
        m_pMainBox->ScrollToEnd();
    return true;
}

bool CChatFrame::OnRecordClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ToggleFrame(L"ChatRecordFrame");
    return true;
}

bool CChatFrame::OnGrowClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    Grow();
    return true;
}

bool CChatFrame::OnShrinkClicked(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    Shrink();
    return true;
}

bool CChatFrame::OnLinkClicked(const CEGUI::EventArgs& args) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    // Only left-button link clicks are handled. Other clicks pass through as unhandled.
    if (!link || link->button != CEGUI::LeftButton)
        return false;
    const CEGUI::Vector2f mouse = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    // Chat tips are closed at the cursor position before any link action runs.
    CloseChatTips(mouse.d_x, mouse.d_y);
    const STRU_FORMAT_TEXT* item = FindLinkItem(link->item.user);
    const bool control = (link->sysKeys & CEGUI::Control) != 0;
    // The link's visible text is cut from the main box's text by the run's start and length. It is
    // the player name for the menu and the address for web links.
    const std::wstring text =
        m_pMainBox ? m_pMainBox->StreamOut().substr(link->item.start, link->item.length) : std::wstring();
    switch (link->item.type) {
    case FORMAT_ITEM_LINK:
        if (const auto* itemLink = dynamic_cast<const STRU_FORMAT_ITEM_LINK*>(item))
            ClickItemLink(*itemLink, control, mouse.d_x, mouse.d_y);
        return true;
    case FORMAT_PET_LINK:
        if (const auto* pet = dynamic_cast<const STRU_FORMAT_PET_LINK*>(item))
            ClickPetLink(*pet, control);
        return true;
    case FORMAT_MAP_LINK: {
        const auto* action = dynamic_cast<const STRU_FORMAT_MAP_LINK*>(item);
        // Map-type links carry an id plus an x/y pair choosing the action. An id of 0 does
        // nothing.
        if (!action || action->mapId == 0)
            return true;
        const uint32_t id = action->mapId;
        const bool ownId = m_pGameCore && m_pGameCore->GetHero() && m_pGameCore->GetHero()->GetId() == id;
        // Ids with the top bit set read as negative. These skip the player menu, the invite and
        // the home visit, but not the team application.
        const bool negative = static_cast<int32_t>(id) < 0;
        // The x/y pairs select: (0,0) the player menu, unless the id is the hero's own; (1,0)
        // applying to the posted team; (0,1) an invite from the post; (1,1) a visit to the
        // poster's home, again not for the hero's own id.
        if (action->x == 0 && action->y == 0) {
            if (!negative && !ownId)
                return OpenPlayerMenu(id, text, mouse.d_x, mouse.d_y);
        } else if (action->x == 1 && action->y == 0) {
            ApplyToPostedTeam(id, action->effectColour, true);
        } else if (action->x == 0 && action->y == 1) {
            if (!negative)
                InviteFromPost(id);
        } else if (action->x == 1 && action->y == 1) {
            if (!negative && !ownId)
                return VisitHomeFromLink(id);
        }
        return true;
    }
    // Runs of type 5 are the web-address runs made by SplitWebLink.
    case 5:
        OpenWebLink(text);
        return true;
    default:
        return true;
    }
}

}  // namespace KZ
