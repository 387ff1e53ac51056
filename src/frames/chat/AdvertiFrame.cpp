/*
 * Queues announcement entries from two published messages and shows the front one in a read-only
 * rich edit: loudspeaker lines from chat channel 15 go ahead of notices from channel 10 and
 * event-notice records. OnUpdate drops the front entry once its time is up and marks a refresh,
 * which the next update carries out; RefreshContent then rebuilds the text, resizes and moves the
 * root and restarts the timer. Each shown run keeps its index in m_shownRuns, which OnLinkClicked
 * uses to act on the clicked link. Entries own their runs, so the copy helpers always clone rather
 * than share pointers.
 */
#include "frames/chat/AdvertiFrame.h"

#include <chrono>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/chat/ChatFrame.h"
#include "frames/chat/ChatLinks.h"
#include "frames/chat/ChatWebLink.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/Chat.h"
#include "quenby/GameCore.h"
#include "quenby/MgrLogic.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"
#include "frames/video/VideoMgrFrame.h"

void AssignFormatItemVector(FormatItemList& dest, const FormatItemList& source) {
    if (&dest == &source)
        return;
    // dest owns its old items, so they are freed before the clones go in; a self-assignment would
    // free the source, hence the early return.
    ClearPointerVector(dest);
    for (const STRU_FORMAT_TEXT* item : source) {
        // Type 5 runs, which the link handler opens as web links, are rebuilt from their base
        // fields instead of cloned; a failed clone is skipped, so dest can end up shorter than
        // source.
        STRU_FORMAT_TEXT* copy = item && item->type == 5 ? new STRU_FORMAT_TEXT(5) : CloneFormatItem(item);
        if (!copy)
            continue;
        if (item->type == 5)
            copy->CopyBase(*item);
        dest.push_back(copy);
    }
}

namespace KZ {

namespace {

constexpr uint32_t kNoticeColour = 0xFFFFAE00u;
constexpr uint32_t kLinkColour = 0xFF00FF00u;
constexpr uint32_t kTitleColour = 0xFFFFCC00u;
// Seconds, measured against Now(): kRotate for each entry while others wait, kAlone for a lone
// loudspeaker line.
constexpr int64_t kRotate = 30;
constexpr int64_t kAlone = 300;

// The packed runs of a message, trusted no further than their stated length.
void LoadRuns(const uint8_t* packed, FormatItemList& out) {
    if (!packed)
        return;
    // The first four bytes give the run data's length, little-endian; the buffer size passed on
    // adds those four bytes back, e.g. a stated 120 is read as 124 bytes.
    const int32_t length = static_cast<int32_t>(packed[0] | packed[1] << 8 | packed[2] << 16 |
                                                static_cast<uint32_t>(packed[3]) << 24);
    if (length >= 0 && length <= 0x10000)
        LoadFormatItemsFromBuffer(packed, static_cast<size_t>(length) + 4, out);
}

// Loudspeaker lines come from players: only their plain runs, faces, items and pets are kept;
// player, window, room and other action links act only in system notices.
void KeepPlayerRuns(FormatItemList& runs) {
    for (STRU_FORMAT_TEXT*& run : runs) {
        const uint8_t type = run->type;
        if (type == FORMAT_TEXT || type == FORMAT_IMAGE || type == FORMAT_ITEM_LINK || type == FORMAT_PET_LINK)
            continue;
        // The replacement keeps the base fields, so the text stays coloured and placed as sent but
        // no longer acts as a link.
        auto* plain = new STRU_FORMAT_TEXT;
        plain->CopyBase(*run);
        plain->type = FORMAT_TEXT;
        delete run;
        run = plain;
    }
}

}  // namespace

STRU_ADVERTI_ENTRY& STRU_ADVERTI_ENTRY::operator=(const STRU_ADVERTI_ENTRY& other) {
    AssignFormatItemVector(runs, other.runs);
    text = other.text;
    title = other.title;
    return *this;
}

void CAdvertiFrame::Show() {
    if (m_loudspeakers.empty() && m_notices.empty()) {
        Hide();
        return;
    }
    CBaseDlg::Show();
}

int64_t CAdvertiFrame::Now() const {
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void CAdvertiFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // A message can arrive before the layout is loaded; asking the window manager for the dialog
    // creates it, and the second check drops the message if that failed.
    if (!IsCreated() && m_pWndMgr)
        m_pWndMgr->GetDlg(L"AdvertiFrame", true);
    if (!IsCreated())
        return;
    if (id == kMsgAnnouncement && wParam == 12)
        TakeAnnouncement();
    else if (id == kMsgEventNotice && lParam)
        TakeEventNotice(reinterpret_cast<const uint8_t*>(lParam));
}

void CAdvertiFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher) {
        m_pPublisher->Subscribe(kMsgAnnouncement, this);
        m_pPublisher->Subscribe(kMsgEventNotice, this);
    }
}

bool CAdvertiFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pContent = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("AdvertiFrame/Content"));
    m_pEffect = GetChildWindow("AdvertiFrame/EffectImg");
    if (m_pContent) {
        m_pContent->SetReadOnly(true);
        if (CEGUI::FontManager::getSingleton().isDefined("ChatFontNormal"))
            m_pContent->setFont("ChatFontNormal");
        AddConnection(m_pContent->subscribeEvent(CEGUI::CRichEdit::EventRichLink,
                                                 CEGUI::Event::Subscriber(&CAdvertiFrame::OnLinkClicked, this)));
    }
    if (m_pRootWnd) {
        m_baseX = m_pRootWnd->getXPosition().d_offset;
        m_baseHeight = m_pRootWnd->getHeight().d_offset;
        m_baseY = m_pRootWnd->getYPosition().d_offset;
        m_height = m_baseHeight;
    }
    const wchar_t* name = GetMgrLogic()->GetGameDataText(21253);
    const wchar_t* param = GetMgrLogic()->GetGameDataText(21252);
    m_bHasEffect = name && param;
    m_effectName = name ? name : L"";
    m_effectParam = param ? param : L"";
    Hide();
    return true;
}

void CAdvertiFrame::TakeAnnouncement() {
    IChatMgr* chat = m_pGameCore ? m_pGameCore->GetChatMgr() : nullptr;
    IChatChannel* channel = chat ? chat->GetChannel(IChatMgr::kAnnouncements) : nullptr;
    IChatMessage* message = channel ? channel->GetLastMessage() : nullptr;
    if (!message || !message->GetText() || !*message->GetText())
        return;
    STRU_ADVERTI_ENTRY entry;
    entry.text = message->GetText();
    FormatItemList runs;
    LoadRuns(message->GetFormatText(), runs);
    // Channel 10 entries are notices with web addresses split into link runs; channel 15 entries
    // are loudspeaker lines; runs from any other channel are freed, because this list owns them.
    if (message->GetChannel() == 10) {
        SplitWebLink(entry.text, runs, entry.runs);
        ClearPointerVector(runs);
        m_notices.push_back(entry);
        // Only an entry that becomes the shown one triggers a refresh: a notice only when no
        // loudspeaker line is queued, since those are shown first.
        if (m_notices.size() == 1 && m_loudspeakers.empty())
            Refresh();
    } else if (message->GetChannel() == 15) {
        KeepPlayerRuns(runs);
        entry.runs.swap(runs);
        entry.title = message->GetSpeakerName() ? message->GetSpeakerName() : L"";
        m_loudspeakers.push_back(entry);
        if (m_loudspeakers.size() == 1) {
            Refresh();
        } else {
            const IHero* hero = m_pGameCore->GetHero();
            // When the hero's own loudspeaker line has to wait behind others, the hero gets a hint
            // instead of seeing it at once.
            if (hero && message->GetSpeakerId() == hero->GetId() && m_pHintMgr)
                m_pHintMgr->ShowHintNoArgs(11018);
        }
    } else {
        ClearPointerVector(runs);
    }
}

void CAdvertiFrame::TakeEventNotice(const uint8_t* record) {
    // Record layout: a little-endian room number, then the notice and the title as fixed fields of
    // kNoticeUnits and kTitleUnits two-byte units, each read one unit short of its field.
    const int32_t room = static_cast<int32_t>(record[0] | record[1] << 8 | record[2] << 16 |
                                              static_cast<uint32_t>(record[3]) << 24);
    const std::wstring notice = ReadWideField(record + 4, kNoticeUnits - 1);
    const std::wstring title = ReadWideField(record + 4 + kNoticeUnits * 2, kTitleUnits - 1);
    if (notice.empty() || title.empty())
        return;
    if (m_pHintMgr) {
        m_pHintMgr->SharedNumbers().clear();
        // The hint text is the bracketed title followed by the notice, cut to 128 characters.
        m_pHintMgr->SharedStrings().assign(1, (L"【" + title + L"】" + notice).substr(0, 128));
        m_pHintMgr->ShowHint(20000, m_pHintMgr->SharedNumbers(), m_pHintMgr->SharedStrings());
    }
    // A room of -1 gives the hint only, with nothing queued on the strip.
    if (room == -1)
        return;
    STRU_ADVERTI_ENTRY entry;
    entry.text = notice + L"【点击进入】";
    auto* text = new STRU_FORMAT_TEXT;
    text->length = static_cast<uint32_t>(notice.size());
    text->colour = kNoticeColour;
    auto* link = new STRU_FORMAT_MAP_LINK;
    link->start = text->length;
    // The link covers exactly the six bracketed characters appended to the notice; mapId 0 with x
    // 0 makes OnLinkClicked enter room y.
    link->length = 6;
    link->colour = kLinkColour;
    link->mapId = 0;
    link->x = 0;
    link->y = room;
    entry.runs = {text, link};
    m_notices.push_back(entry);
    if (m_notices.size() == 1 && m_loudspeakers.empty())
        Refresh();
}

void CAdvertiFrame::Refresh() {
    if (!m_pContent || !m_pRootWnd || m_bRefreshing)
        return;
    // Showing the root from inside RefreshContent leads back here; the flag makes that nested call
    // return at once.
    m_bRefreshing = true;
    RefreshContent();
    m_bRefreshing = false;
}

void CAdvertiFrame::RefreshContent() {
    m_pContent->ResetContent();
    ClearPointerVector(m_shownRuns);
    const STRU_ADVERTI_ENTRY* entry = nullptr;
    std::wstring text;
    if (!m_loudspeakers.empty()) {
        entry = &m_loudspeakers.front();
        // A loudspeaker line begins with its speaker's name and a colon in the title colour, e.g.
        // "Ann:", so every entry run shifts by 4 below.
        text = entry->title + L":";
        auto* title = new STRU_FORMAT_TEXT;
        title->length = static_cast<uint32_t>(text.size());
        title->colour = kTitleColour;
        m_shownRuns.push_back(title);
    } else if (!m_notices.empty()) {
        entry = &m_notices.front();
    }
    if (!entry) {
        Hide();
        // With both queues empty the strip hides, and the timer still restarts so OnUpdate
        // measures from now.
        m_shownAt = Now();
        return;
    }
    const uint32_t offset = static_cast<uint32_t>(text.size());
    FormatItemList copies;
    AssignFormatItemVector(copies, entry->runs);
    for (STRU_FORMAT_TEXT* run : copies) {
        run->start += offset;
        m_shownRuns.push_back(run);
    }
    text += entry->text;
    std::vector<CEGUI::STRU_RICH_ITEM> runs;
    for (size_t i = 0; i < m_shownRuns.size(); ++i) {
        const STRU_FORMAT_TEXT* run = m_shownRuns[i];
        CEGUI::STRU_RICH_ITEM rich;
        rich.type = run->type;
        rich.start = run->start;
        rich.length = run->length;
        rich.colour = run->colour;
        rich.size = run->size;
        rich.effect = run->effect;
        rich.effectColour = run->effectColour;
        // The run's index goes with the rich item so a click can find the run again in
        // m_shownRuns.
        rich.user = i;
        runs.push_back(rich);
    }
    m_pContent->StreamIn(text, runs);
    // Our measure of the text: one row per 23 characters.
    const size_t extent = text.size();
    // Text of fewer than two characters leaves size, position and visibility as they were.
    if (extent >= 2) {
        const size_t rows = (extent - 1) / 23;
        // Height grows by 28 pixels per 23 characters: 10 characters give 0 rows and 34 pixels, 50
        // give (49/23)=2 rows and 28*3=84 pixels; m_nGrowth is the difference from the layout
        // height, which lifts the strip upward.
        const int32_t height = rows >= 1 ? static_cast<int32_t>(28 * (rows + 1)) : 34;
        m_height = static_cast<float>(height);
        m_nGrowth = height - static_cast<int32_t>(m_baseHeight);
        m_pRootWnd->setHeight(CEGUI::UDim(0, m_height));
        m_pRootWnd->setYPosition(CEGUI::UDim(m_pRootWnd->getYPosition().d_scale, m_baseY - m_nRaised - m_nGrowth));
        Show();
        SetStripVisible(true);
        if (m_bHasEffect && m_pEffect)
            CEGUI::CWindowExt::SetParticle(m_pEffect, CGuiMgr::GetInstance()->GetEngineRenderer(),
                                           WideToUtf8String(m_effectName),
                                           static_cast<int16_t>(m_pEffect->getPixelSize().d_width / 2),
                                           static_cast<int16_t>(m_height / 2));
    }
    // Placing the strip for a collapsed chat window again overrides the position just set from
    // m_nRaised.
    if (m_bChatCollapsed)
        SetChatCollapsed(true);
    m_shownAt = Now();
}

bool CAdvertiFrame::OnUpdate() {
    if (!IsCreated())
        return false;
    const int64_t now = Now();
    if (m_bRefreshPending) {
        m_bRefreshPending = false;
        Refresh();
    }
    // Loudspeaker lines are timed before notices, so notices only advance while no loudspeaker
    // line is queued; e.g. shown at 100, a waiting line at 131 is past the 30 seconds and is
    // dropped.
    if (m_loudspeakers.size() >= 2) {
        if (now - m_shownAt > kRotate) {
            m_loudspeakers.pop_front();
            Advance(now);
        }
    } else if (m_loudspeakers.size() == 1) {
        if (now - m_shownAt > kAlone) {
            m_loudspeakers.pop_front();
            Advance(now);
        }
    } else if (!m_notices.empty() && now - m_shownAt > kRotate) {
        m_notices.pop_front();
        Advance(now);
    }
    return true;
}

void CAdvertiFrame::Advance(int64_t now) {
    // The next entry is drawn on the following update, not here; restarting the timer now keeps
    // another pop from happening before that.
    m_bRefreshPending = true;
    m_shownAt = now;
    if (m_bHasEffect && m_pEffect)
        CEGUI::CWindowExt::DelParticle(m_pEffect);
}

void CAdvertiFrame::SetChatCollapsed(bool collapsed) {
    m_bChatCollapsed = collapsed;
    if (!m_pRootWnd)
        return;
    m_pRootWnd->setHeight(CEGUI::UDim(0, m_height));
    float y = m_baseY - static_cast<float>(m_nGrowth);
    // The collapsed position drops by a fixed 149 pixels and ignores m_nRaised; e.g. baseY 500 and
    // growth 50 give 430 with 20 raised, and 599 when collapsed.
    y += collapsed ? 149.0f : -static_cast<float>(m_nRaised);
    m_pRootWnd->setPosition(CEGUI::UVector2(CEGUI::UDim(m_pRootWnd->getXPosition().d_scale, m_baseX),
                                            CEGUI::UDim(m_pRootWnd->getYPosition().d_scale, y)));
}

void CAdvertiFrame::Raise(int32_t pixels) {
    // The total is kept so later refreshes and uncollapsing place the strip at the same offset.
    m_nRaised += pixels;
    if (m_pRootWnd)
        m_pRootWnd->setYPosition(m_pRootWnd->getYPosition() - CEGUI::UDim(0, static_cast<float>(pixels)));
}

void CAdvertiFrame::SetStripVisible(bool visible) {
    for (CEGUI::Window* window : {static_cast<CEGUI::Window*>(m_pContent), m_pEffect,
                                  GetChildWindow("AdvertiFrame/Title"), GetChildWindow("AdvertiFrame/Client")})
        if (window)
            window->setVisible(visible);
}

bool CAdvertiFrame::OnLinkClicked(const CEGUI::EventArgs& args) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    // Clicks whose run index is outside the shown runs are left unhandled; every other case
    // reports the click as handled.
    if (!link || link->item.user >= m_shownRuns.size())
        return false;
    const CEGUI::Vector2f mouse = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    CloseChatTips(mouse.d_x, mouse.d_y);
    const STRU_FORMAT_TEXT* run = m_shownRuns[link->item.user];
    const bool control = (link->sysKeys & CEGUI::Control) != 0;
    // The link's own characters are taken from the content, e.g. a player name for the menu or an
    // address for a web link.
    const std::wstring text = m_pContent->StreamOut().substr(link->item.start, link->item.length);
    switch (run->type) {
    case FORMAT_MAP_LINK: {
        const auto* action = dynamic_cast<const STRU_FORMAT_MAP_LINK*>(run);
        if (!action)
            return true;
        const uint32_t id = action->mapId;
        if (id == 0) {
            // A room link: the video manager leaves what runs and enters the linked room.
            if (action->x == 0)
                if (CVideoMgrFrame* video = CVideoMgrFrame::Find(true))
                    video->EnterRoomByMessage(static_cast<uint32_t>(action->y));
            return true;
        }
        const IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        // An id above 0x7FFFFFFF reads as negative, which rules out the player menu and the
        // invitation but not the team application.
        const bool positive = static_cast<int32_t>(id) > 0;
        if (positive && (!hero || hero->GetId() != id) && action->x == 0 && action->y == 0)
            return OpenPlayerMenu(id, text, mouse.d_x, mouse.d_y);
        if (action->x == 1 && action->y == 0)
            ApplyToPostedTeam(id, action->effectColour, false);
        else if (positive && action->x == 0 && action->y == 1)
            InviteFromPost(id);
        return true;
    }
    case FORMAT_ITEM_LINK:
        ClickItemLink(static_cast<const STRU_FORMAT_ITEM_LINK&>(*run), control, mouse.d_x, mouse.d_y);
        return true;
    case 5:
        OpenWebLink(text);
        return true;
    case FORMAT_PET_LINK:
        ClickPetLink(static_cast<const STRU_FORMAT_PET_LINK&>(*run), control);
        return true;
    case FORMAT_OPENUI:
        if (const auto* open = dynamic_cast<const STRU_FORMAT_OPENUI*>(run))
            if (m_pWndMgr && !open->frameName.empty() && m_pWndMgr->GetDlg(open->frameName.c_str(), true))
                m_pWndMgr->ShowFrame(open->frameName.c_str(), true, true);
        return true;
    default:
        return true;
    }
}

}  // namespace KZ
