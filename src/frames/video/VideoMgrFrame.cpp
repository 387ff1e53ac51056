/*
 * Drives the video manager. It loads the media module into the GUI manager's three media slots and
 * turns the game's room and team messages into room or team mode. It also moves its root window
 * between the main sheet and the pop-out chat dialog. MoveVideoWindow reads m_bRoomMode and
 * m_bTeamMode, so each entry path sets its mode before moving the window out. The window's
 * main-sheet position lives in file-level globals across moves. Video is refused while EnumWindows
 * finds another client's pop-out window that hosts something.
 */
#include "frames/video/VideoMgrFrame.h"

#include <cstring>
#include <memory>
#include <cwchar>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "corlith/MediaRoom.h"
#include "corlith/SimMedia.h"
#include "frames/chat/ChatFrame.h"
#include "frames/chat/ChatInputFrame.h"
#include "frames/chat/ChatMsgDlg.h"
#include "frames/common/VideoBoxFrame.h"
#include "frames/video/VideoChatFrame.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/IniFile.h"
#include "quenby/GameCore.h"
#include "quenby/VideoRoom.h"
#include "quenby/WorldLogic.h"
#include "wendrel/OldNames.h"
#include "win32/TopWindows.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

constexpr size_t kRoomNameUnits = 32;     // the entry answer's room name, in UTF-16 units
constexpr size_t kNameBufferChars = 128;  // " %s" of a member's name
// Device names read from System.ini are cut to this many bytes before they reach the team media
// object.
constexpr size_t kMaxDeviceChars = 255;
// Buffer size for GetClassNameW; a longer class name is cut to fit before the comparison.
constexpr size_t kClassNameChars = 256;

// The main sheet's position of the window, kept for the whole process: saved on the first move and
// on every move out, put back on every move back.
bool g_bPositionSaved = false;
CEGUI::UVector2 g_savedPosition;

// Reads a little-endian 32-bit value: bytes 78 56 34 12 give 0x12345678.
uint32_t Read32(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Little-endian 16-bit read: bytes 34 12 give 0x1234.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::string Dotted(uint32_t address) {
    return std::to_string((address >> 24) & 0xFF) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

CGuiMgr* Gui() { return CGuiMgr::GetInstance(); }

// Null when the hosted dialog is missing or is of another class.
CVideoChatFrame* CallWindow(CBaseDlg* frame) { return dynamic_cast<CVideoChatFrame*>(frame); }

template <typename T>
T* Media(int32_t slot) {
    CGuiMgr* gui = Gui();
    return gui ? dynamic_cast<T*>(gui->GetMediaObject(slot)) : nullptr;
}

// The hero's team through the game core, or null at any missing link.
ITeam* HeroTeam() {
    IGameCore* core = GetGlobalGameCore();
    ITeamMgr* teams = core ? core->GetTeamMgr() : nullptr;
    return teams ? teams->GetTeam() : nullptr;
}

CEGUI::Window* MainSheet() {
    CGuiMgr* gui = Gui();
    CWndMgr* wnd = gui ? gui->GetWndMgr() : nullptr;
    return wnd ? wnd->GetSheetWindow() : nullptr;
}

// Makes the main sheet the toolkit's current one for a scope (texts and windows open there).
class CMainSheetScope {
public:
    // When the sheet is already the root, m_pContext stays null and the destructor restores
    // nothing. Otherwise the old root is remembered and the sheet takes its place.
    CMainSheetScope() {
        CEGUI::System* system = CEGUI::System::getSingletonPtr();
        CEGUI::Window* sheet = MainSheet();
        if (!system || !sheet)
            return;
        m_pContext = &system->getDefaultGUIContext();
        m_pFormer = m_pContext->getRootWindow();
        if (m_pFormer == sheet)
            m_pContext = nullptr;
        else
            m_pContext->setRootWindow(sheet);
    }
    ~CMainSheetScope() {
        if (m_pContext)
            m_pContext->setRootWindow(m_pFormer);
    }
    // Not copyable, because two copies would each restore the former root.
    CMainSheetScope(const CMainSheetScope&) = delete;
    CMainSheetScope& operator=(const CMainSheetScope&) = delete;

private:
    CEGUI::GUIContext* m_pContext = nullptr;
    CEGUI::Window* m_pFormer = nullptr;
};

// EnumWindows calls this for each top-level window. Returning FALSE stops the enumeration when the
// manager frame cannot be found or made.
BOOL EnumOutChatWindowProc(HWND hwnd, LPARAM) {
    CVideoMgrFrame* frame = CVideoMgrFrame::Find(true);
    if (!frame)
        return FALSE;
    frame->AddIfOutChatWindow(hwnd);
    return TRUE;
}

}  // namespace

CVideoMgrFrame::~CVideoMgrFrame() {
    // The manager's shutdown has released the objects already; only the references go.
    if (m_bLoadedMedia && m_pGuiMgr)
        for (int32_t slot : {CGuiMgr::kMediaChat, CGuiMgr::kMediaTeam, CGuiMgr::kMediaVideoAdjust})
            m_pGuiMgr->SetMediaObject(slot, nullptr);
}

// Looks the dialog up under "ChannelFrame", creating it if asked; null when that dialog is another
// class.
CVideoMgrFrame* CVideoMgrFrame::Find(bool create) {
    CGuiMgr* gui = Gui();
    CWndMgr* wnd = gui ? gui->GetWndMgr() : nullptr;
    return wnd ? dynamic_cast<CVideoMgrFrame*>(wnd->GetDlg(L"ChannelFrame", create)) : nullptr;
}

bool CVideoMgrFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    // The container is kept only when it sits under this window's root, so a same-named window
    // elsewhere is not used.
    m_pContainer = GetChildWindow("ChannelFrame/VideoChatFrame");
    if (m_pContainer && !m_pContainer->isAncestor(m_pRootWnd))
        m_pContainer = nullptr;
    // Creates the call window if needed; from here on it is hosted inside this window rather than
    // standing alone.
    if (m_pWndMgr)
        m_pVideoChat = m_pWndMgr->GetDlg(L"VideoChatFrame", true);
    if (CEGUI::Window* chatRoot = m_pVideoChat ? m_pVideoChat->GetRootWindow() : nullptr) {
        wendrel::SetProperty(chatRoot, "DraggingEnabled", "False");
        chatRoot->setHorizontalAlignment(CEGUI::HA_CENTRE);
        // The video chat window lives in the container; it goes wherever this window goes.
        if (m_pContainer && chatRoot->getParent() != m_pContainer) {
            if (chatRoot->getParent())
                chatRoot->getParent()->removeChild(chatRoot);
            m_pContainer->addChild(chatRoot);
            // Stretched over the container's whole area; OnSized later fits the container's height
            // to it.
            chatRoot->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
        }
    }
    // Each resize refits the container and lays out the pop-out dialog again.
    AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventSized,
                                             CEGUI::Event::Subscriber(&CVideoMgrFrame::OnSized, this)));
    if (CEGUI::Window* close = GetChildWindow("ChannelFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CVideoMgrFrame::OnCloseClicked, this)));
    return true;
}

// A null publisher is only stored and no subscription is made.
void CVideoMgrFrame::SetPublisher(IMessagePublisher* publisher) {
    m_pPublisher = publisher;
    if (!publisher)
        return;
    for (uint32_t id : {kMsgRoomEntered, kMsgRoomLeft, kMsgTeamVideoStarted, kMsgTeamLeft, kMsgRoomClosed,
                        kMsgMemberNamed, kMsgRoomNotice, kMsgSignAnswer})
        publisher->Subscribe(id, this);
}

// Closing leaves whatever video runs without asking for a move back after a room.
bool CVideoMgrFrame::OnClose(const CEGUI::EventArgs&) {
    LeaveVideo(false);
    return true;
}

bool CVideoMgrFrame::OnCloseClicked(const CEGUI::EventArgs& args) {
    // Buttons other than the left one are not handled; arguments that are not mouse events still
    // close.
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    return OnClose(args);
}

// Ends any call and hides it, then brings the window back to the main sheet when it is out.
void CVideoMgrFrame::ResetContent() {
    if (CVideoChatFrame* call = CallWindow(m_pVideoChat))
        call->LeaveChat();
    HideVideoChat();
    if (!IsInMainSheet())
        MoveVideoWindow(false);
}

bool CVideoMgrFrame::OnHidden(const CEGUI::EventArgs& args) {
    CBaseDlgEx::OnHidden(args);
    // Only a created frame clears its modes.
    if (m_bCreated) {
        m_bRoomMode = false;
        m_bTeamMode = false;
    }
    CWndMgr* wnd = m_pWndMgr;
    // If the chat input still points at the video channel (9), it is switched back to channel 1.
    if (auto* input = wnd ? dynamic_cast<CChatInputFrame*>(wnd->GetDlg(L"ChatInputFrame", false)) : nullptr)
        if (input->GetChannel() == static_cast<int>(kVideoChannel))
            input->SelectChannel(1);
    return false;
}

bool CVideoMgrFrame::IsInMainSheet() const {
    CEGUI::Window* sheet = MainSheet();
    // True when the root is the sheet itself or has the sheet among its ancestors; false when
    // either one is missing.
    return m_pRootWnd && sheet && (m_pRootWnd == sheet || m_pRootWnd->isAncestor(sheet));
}

void CVideoMgrFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    // Before creation, messages go only to the base class.
    if (!m_bCreated)
        return;
    // While the window is out, hints and windows opened for this message go to the main sheet. The
    // scope puts the former root back when the function returns.
    std::unique_ptr<CMainSheetScope> scope;
    if (!IsInMainSheet())
        scope = std::make_unique<CMainSheetScope>();
    // lParam points to the message's byte record, or to a wide name for kMsgMemberNamed. Each case
    // checks for null itself.
    const auto* record = reinterpret_cast<const uint8_t*>(lParam);
    CGuiHintMsgMgr* hints = m_pHintMgr;
    switch (id) {
    case kMsgTeamVideoStarted:
        StartTeamVideo(record);
        break;
    case kMsgTeamLeft:
        // Only team video is left; a team left while in a room changes nothing here.
        if (m_bTeamMode)
            LeaveVideo(false);
        break;
    case kMsgRoomEntered:
        OnRoomEntered(record);
        break;
    case kMsgRoomLeft:
        OnRoomLeft();
        break;
    case kMsgMemberNamed: {
        // A peer's name: no longer than the text it goes into.
        const auto* name = reinterpret_cast<const wchar_t*>(lParam);
        // With kNameBufferChars at 128, the name is cut at 126 characters: one leading space, 126
        // characters and a terminator fill 128.
        std::wstring text = L" ";
        if (name)
            text.append(name, wcsnlen(name, kNameBufferChars - 2));
        if (hints) {
            hints->ShowHint(11020, {}, {text});
            hints->ShowHint(11021, {}, {text});
        }
        break;
    }
    case kMsgRoomClosed:
        // Set before leaving so that OnRoomLeft, on the room-left answer, moves the window back.
        m_bMoveBack = true;
        if (IVideoRoom* room = GetHeroVideoRoom())
            room->LeaveRoom();
        break;
    case kMsgRoomNotice:
        // Byte 4 must be zero; the hint gets the 32-bit value at offset 8.
        if (record && record[4] == 0 && hints)
            hints->ShowHintU(11019, {Read32(record + 8)}, {});
        break;
    case kMsgSignAnswer:
        if (record && hints) {
            // The result at offset 0 and the kind at offset 4 pick one of four hints: success or
            // failure, for kind 2 or any other.
            const bool ok = Read32(record) == kResultOk;
            const bool signIn = record[4] == 2;
            hints->ShowHintNoArgs(ok ? (signIn ? 5056 : 5058) : (signIn ? 5057 : 5059));
        }
        break;
    default:
        break;
    }
}

void CVideoMgrFrame::EnterVideoRoom(uint32_t roomId, const std::wstring& password) {
    // Room mode is set before the move so that MoveVideoWindow leaves the pop-out buttons enabled.
    m_bRoomMode = true;
    MoveVideoWindow(true);
    if (IVideoRoom* room = GetHeroVideoRoom())
        room->EnterRoom(roomId, password.c_str());
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"VideoRoomFrame");
}

// Leaves a running team video and then a running room, each after KeepOutChatWindowPlace. It then
// enters with an empty password, unless another client's pop-out window is found, which shows a
// tip instead.
void CVideoMgrFrame::EnterRoomByMessage(uint32_t roomId) {
    if (m_bTeamMode) {
        KeepOutChatWindowPlace();
        LeaveTeamVideo();
    }
    if (m_bRoomMode) {
        KeepOutChatWindowPlace();
        LeaveVideoRoom();
    }
    if (!FindOtherClientWindows(true))
        EnterVideoRoom(roomId, L"");
}

void CVideoMgrFrame::LeaveVideo(bool moveBack) {
    // In a room the move back waits for the room-left message: OnRoomLeft reads the flag set here.
    if (m_bRoomMode) {
        LeaveVideoRoom();
        m_bMoveBack = moveBack;
    } else if (m_bTeamMode) {
        // Leaving team video brings the window back at once: a kept flag would move it back on a
        // later room's leave.
        LeaveTeamVideo();
    } else {
        // With neither mode set, the window only needs to come back.
        MoveVideoWindow(false);
    }
}

void CVideoMgrFrame::RequestTeamVideo() {
    // Another client's pop-out window blocks the request and shows a tip.
    if (FindOtherClientWindows(true))
        return;
    if (IVideoRoomRequest* request = GetVideoRoomRequest())
        request->RequestTeamVideo();
}

void CVideoMgrFrame::LeaveTeamVideo() {
    // Without the media object there is no conference to leave, but the window must still come
    // back: team video started without it leaves the window moved out. The team may be gone already
    // (the hero left it): the conference joined is left all the same.
    auto* team = Media<IMediaTeam>(CGuiMgr::kMediaTeam);
    ITeam* heroTeam = HeroTeam();
    // The call window stops getting updates before the conference is left.
    if (m_pGuiMgr && m_pVideoChat)
        m_pGuiMgr->RemoveUpdateDlg(m_pVideoChat);
    if (team && (heroTeam || m_bJoined))
        team->LeaveConference(heroTeam ? GetTeamId(heroTeam) : m_dwJoinedTeam, GetHeroUserId(), 0, 0);
    m_bJoined = false;
    m_bTeamMode = false;
    HideVideoChat();
    MoveVideoWindow(false);
}

bool CVideoMgrFrame::FindOtherClientWindows(bool showTip) {
    // Rebuilt on each call: EnumWindows runs the callback, which fills m_otherWindows through
    // AddIfOutChatWindow.
    m_otherWindows.clear();
    EnumWindows(&EnumOutChatWindowProc, 0);
    CChatMsgDlg* own = m_pGuiMgr ? m_pGuiMgr->GetChatMsgDlg() : nullptr;
    const HWND ownWindow = own ? own->GetNativeWindow() : nullptr;
    // This client's own pop-out window is skipped, and the first other window found answers true.
    for (HWND hwnd : m_otherWindows) {
        if (hwnd == ownWindow)
            continue;
        if (showTip && m_pHintMgr) {
            // The tip opens on the main sheet even while this window is out.
            CMainSheetScope scope;
            m_pHintMgr->ShowHintNoArgs(11031);
        }
        return true;
    }
    return false;
}

void CVideoMgrFrame::AddIfOutChatWindow(HWND hwnd) {
    wchar_t name[kClassNameChars] = {};
    // Kept only when the class name equals kOutChatClass and the window's user value is non-zero.
    if (GetClassNameW(hwnd, name, static_cast<int>(kClassNameChars)) <= 0 || std::wcscmp(name, kOutChatClass) != 0)
        return;
    if (GetWindowLongW(hwnd, GWL_USERDATA) == 0)
        return;
    m_otherWindows.push_back(hwnd);
}

void CVideoMgrFrame::BindMedia() {
    CGuiMgr* gui = Gui();
    if (!gui)
        return;
    // Nothing is done when all three slots are already filled.
    if (gui->GetMediaObject(CGuiMgr::kMediaChat) && gui->GetMediaObject(CGuiMgr::kMediaTeam) &&
        gui->GetMediaObject(CGuiMgr::kMediaVideoAdjust))
        return;
    // Only the game folder's copy is loaded, never one found on the search path.
    HMODULE media = m_hCorlith ? m_hCorlith : corlith::OpenModule(CVideoBoxFrame::MediaModulePath(CORLITH_MODULE_NAME));
    if (!media)
        return;
    // All three objects must have the expected interfaces; a single miss drops them all.
    ICorlithObject* chat = corlith::MakeObject(media, CORLITH_GET_CHAT);
    ICorlithObject* team = corlith::MakeObject(media, CORLITH_GET_TEAM);
    ICorlithObject* adjust = corlith::MakeObject(media, CORLITH_GET_VIDEO_ADJUST);
    if (!dynamic_cast<IMediaChat*>(chat) || !dynamic_cast<IMediaTeam*>(team) ||
        !dynamic_cast<IMediaVideoAdjust*>(adjust)) {
        // Objects that were made are given back rather than lost.
        for (ICorlithObject* made : {chat, team, adjust})
            if (made)
                made->Release();
        // A module opened by this call is unloaded, while one loaded earlier stays.
        if (media != m_hCorlith)
            corlith::UnloadModule(media);
        return;
    }
    // The module and the slots are recorded only on success. m_bLoadedMedia then lets the
    // destructor clear the slots.
    m_hCorlith = media;
    m_bLoadedMedia = true;
    gui->SetMediaObject(CGuiMgr::kMediaChat, chat);
    gui->SetMediaObject(CGuiMgr::kMediaTeam, team);
    gui->SetMediaObject(CGuiMgr::kMediaVideoAdjust, adjust);
    // The video module is opened at most once per frame. Without it, the objects stay in their
    // slots with no video module set.
    if (!m_hVantrel)
        m_hVantrel = corlith::OpenModule(CVideoBoxFrame::MediaModulePath(L"Vantrel.DLL"));
    if (!m_hVantrel)
        return;
    // static_cast holds here because the dynamic_casts above passed.
    static_cast<IMediaChat*>(chat)->SetVideoModule(m_hVantrel);
    static_cast<IMediaTeam*>(team)->SetVideoModule(m_hVantrel);
    static_cast<IMediaVideoAdjust*>(adjust)->SetVideoModule(m_hVantrel);
}

void CVideoMgrFrame::MoveVideoWindow(bool out) {
    if (!m_bCreated || !m_pRootWnd)
        return;
    // The first move in either direction records a position, so a move back before any move out
    // still has one to restore.
    if (!g_bPositionSaved) {
        g_savedPosition = m_pRootWnd->getPosition();
        g_bPositionSaved = true;
    }
    CChatFrame* chat = m_pWndMgr ? dynamic_cast<CChatFrame*>(m_pWndMgr->GetDlg(L"ChatFrame", true)) : nullptr;
    CChatMsgDlg* dlg = m_pGuiMgr ? m_pGuiMgr->GetChatMsgDlg() : nullptr;
    if (out) {
        // Only team video without a room pops the chat back in and disables the pop-out buttons.
        if (!m_bRoomMode && m_bTeamMode) {
            if (chat && chat->IsPoppedOut())
                chat->SetPoppedOut(false);
            EnablePopOutButtons(false);
        }
        // Without the pop-out dialog nothing moves, and the window stays where it is.
        if (!dlg)
            return;
        dlg->SetContentKind(0);
        dlg->SetSide(0);
        // The position is refreshed only while the window still sits in the main sheet, so a
        // second move out keeps the sheet position.
        if (IsInMainSheet())
            g_savedPosition = m_pRootWnd->getPosition();
        if (!dlg->IsShown())
            dlg->Show();
        // The pop-out dialog takes the root. Dragging is turned off while the root is hosted, and
        // the call window is told.
        dlg->AttachWindow(m_pRootWnd);
        m_pRootWnd->show();
        wendrel::SetProperty(m_pRootWnd, "DraggingEnabled", "False");
        if (CVideoChatFrame* call = CallWindow(m_pVideoChat))
            call->MoveToPopOut(true);
    } else {
        if (chat && chat->IsPoppedOut())
            chat->SetPoppedOut(false);
        EnablePopOutButtons(true);
        if (dlg)
            dlg->DetachWindow(m_pRootWnd);
        // Hidden on the way back, then reparented to the sheet if needed and returned to the saved
        // position.
        m_pRootWnd->hide();
        if (CEGUI::Window* sheet = MainSheet()) {
            if (m_pRootWnd->getParent() != sheet) {
                if (m_pRootWnd->getParent())
                    m_pRootWnd->getParent()->removeChild(m_pRootWnd);
                sheet->addChild(m_pRootWnd);
            }
            m_pRootWnd->setPosition(g_savedPosition);
        }
        wendrel::SetProperty(m_pRootWnd, "DraggingEnabled", "True");
        if (CVideoChatFrame* call = CallWindow(m_pVideoChat))
            call->MoveToPopOut(false);
    }
}

void CVideoMgrFrame::StartTeamVideo(const uint8_t* record) {
    if (!record)
        return;
    // Team mode is set before the move out, so MoveVideoWindow pops the chat in and disables the
    // pop-out buttons.
    m_bTeamMode = true;
    MoveVideoWindow(true);
    SetOutTitle(kTeamVideoTitle);
    ITeam* heroTeam = HeroTeam();
    auto* team = Media<IMediaTeam>(CGuiMgr::kMediaTeam);
    // Without the hero's team or the team media object, the window stays out and titled but no
    // conference is joined. LeaveTeamVideo still brings it back.
    if (!heroTeam || !team)
        return;
    CIniFile system;
    std::wstring device;
    if (system.Load(L"System.ini"))
        system.GetValue(L"MediaDevice", L"Video", device, L"");
    // The file's bytes were read one per character: they go back as the same bytes.
    std::string narrow;
    // Keeps each wide character's low byte, at most 255 of them.
    for (wchar_t c : device) {
        if (narrow.size() >= kMaxDeviceChars)
            break;
        narrow.push_back(static_cast<char>(static_cast<uint32_t>(c) & 0xFF));
    }
    team->SetVideoDevice(narrow.c_str());
    const uint32_t userId = GetHeroUserId();
    // The record holds the connect address at offset 4 and the port at offset 8, both
    // little-endian.
    team->Connect(userId, Dotted(Read32(record + 4)).c_str(), Read16(record + 8));
    team->Start();
    // Saved before joining so that LeaveTeamVideo can leave this conference after the team is
    // gone.
    m_dwJoinedTeam = GetTeamId(heroTeam);
    m_bJoined = true;
    team->JoinConference(userId, 0, m_dwJoinedTeam, 0, 0, 6, 1, 0, 1, 2);
    if (CVideoChatFrame* call = CallWindow(m_pVideoChat))
        call->SetMode(CVideoChatFrame::kModeTeam);
    ShowVideoChat();
}

void CVideoMgrFrame::OnRoomEntered(const uint8_t* record) {
    if (!record)
        return;
    // Offset 0 holds the result, and kResultOk means the room was entered.
    const uint32_t result = Read32(record);
    IVideoRoom* room = GetHeroVideoRoom();
    if (result == kResultOk) {
        // The room chat connects only when the room gives a non-zero address and port. A missing
        // chat media object returns before room mode is set.
        if (room && room->GetServerAddress() != 0 && room->GetServerPort() != 0) {
            auto* chat = Media<IMediaChat>(CGuiMgr::kMediaChat);
            if (!chat)
                return;
            chat->Connect(GetHeroUserId(), Dotted(room->GetServerAddress()).c_str(), room->GetServerPort());
        }
        if (m_pWndMgr) {
            // Makes sure the call window and the classmate list exist before the room starts.
            m_pWndMgr->GetDlg(L"VideoChatFrame", true);
            m_pWndMgr->GetDlg(L"ClassmateListFrame", true);
        }
        if (room) {
            room->SetRoomFlags(1, 0);
            // Only the low byte of the room right counts: 15 or more, in a show room, sends the
            // notice.
            if (room->IsShowRoom() && (room->GetRoomRight(-1) & 0xFF) >= 15)
                room->NotifyManagerEntry();
        }
        // Room mode is set before the move so that the pop-out buttons stay enabled.
        m_bRoomMode = true;
        MoveVideoWindow(true);
        if (CVideoChatFrame* call = CallWindow(m_pVideoChat))
            call->SetMode(CVideoChatFrame::kModeRoom);
        // The room list is not built: the answer's own name titles the window.
        std::u16string units = BytesLEToUtf16(record + 24, kRoomNameUnits);
        // The 32 units (64 bytes) read from offset 24 are cut at the first NUL, so "AB\0…" gives
        // the title "AB". With no NUL, all 32 units are kept.
        units = units.substr(0, units.find(u'\0'));
        SetOutTitle(Utf16ToWide(units.data(), units.size()));
        // The chat input moves to the video channel.
        SelectChatChannel(static_cast<int32_t>(kVideoChannel));
        ShowVideoChat();
        return;
    }
    // Any other result moves the window back and shows the hint mapped to it; unlisted results
    // show no hint.
    MoveVideoWindow(false);
    CGuiHintMsgMgr* hints = m_pHintMgr;
    if (!hints)
        return;
    switch (result) {
    case 0x3000139E: hints->ShowHintNoArgs(11022); break;
    case 0x3000139F: hints->ShowHintNoArgs(11023); break;
    case 0x300013A0: hints->ShowHintNoArgs(11024); break;
    case 0x300013A1: hints->ShowHintNoArgs(11025); break;
    case 0x300013A2: hints->ShowHintNoArgs(11026); break;
    case 0x300013A3: hints->ShowHintNoArgs(11027); break;
    // The hint's number is the value at offset 16 divided by 60, plus one: 125 gives 3.
    case 0x300013A8: hints->ShowHint(11028, {static_cast<int32_t>(Read32(record + 16) / 60 + 1)}, {}); break;
    case 0x300013F7:
        // The question manager is readied and its frame shown; the result itself is then used as
        // the hint id.
        if (IQuestionMgr* question = GetQuestionMgr()) {
            if (!question->IsReady())
                question->MakeReady();
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"QuestionFrame", true, true);
        }
        hints->ShowHintNoArgs(result);
        break;
    default:
        break;
    }
}

void CVideoMgrFrame::OnRoomLeft() {
    // Every room leave ends the call, whatever asked for it.
    if (CVideoChatFrame* call = CallWindow(m_pVideoChat))
        call->LeaveChat();
    HideVideoChat();
    m_bRoomMode = false;
    // A team video queued for after the room is requested once, and then the flag is cleared.
    if (m_bTeamAfterLeave) {
        KeepOutChatWindowPlace();
        if (IVideoRoomRequest* request = GetVideoRoomRequest())
            request->RequestTeamVideo();
        m_bTeamAfterLeave = false;
    }
    if (m_bMoveBack) {
        // One leave, one move back: a later room left on the way to another room keeps the window out.
        m_bMoveBack = false;
        MoveVideoWindow(false);
    }
}

bool CVideoMgrFrame::OnSized(const CEGUI::EventArgs&) {
    // Keeps the container as tall as the call window and pins the call window at the container's
    // top-left corner.
    CEGUI::Window* chatRoot = m_pVideoChat ? m_pVideoChat->GetRootWindow() : nullptr;
    if (m_pContainer && chatRoot) {
        m_pContainer->setHeight(CEGUI::UDim(0, chatRoot->getPixelSize().d_height));
        chatRoot->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0)));
    }
    CChatMsgDlg* dlg = m_pGuiMgr ? m_pGuiMgr->GetChatMsgDlg() : nullptr;
    // The pop-out dialog is laid out again only when it holds content.
    if (dlg && dlg->HasContent()) {
        dlg->UpdateLayout();
        dlg->RequestRedraw();
    }
    return true;
}

void CVideoMgrFrame::ShowVideoChat() {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"VideoChatFrame", true, true);
}

// Hides only the call window's root; the call itself is not ended here.
void CVideoMgrFrame::HideVideoChat() {
    if (CEGUI::Window* chatRoot = m_pVideoChat ? m_pVideoChat->GetRootWindow() : nullptr)
        chatRoot->hide();
}

// The title goes to the pop-out dialog, which shows it while the window is out.
void CVideoMgrFrame::SetOutTitle(const std::wstring& title) {
    if (CChatMsgDlg* dlg = m_pGuiMgr ? m_pGuiMgr->GetChatMsgDlg() : nullptr)
        dlg->SetTitle(title.c_str());
}

void CVideoMgrFrame::SelectChatChannel(int32_t channel) {
    if (auto* input = m_pWndMgr ? dynamic_cast<CChatInputFrame*>(m_pWndMgr->GetDlg(L"ChatInputFrame", true)) : nullptr)
        input->SelectChannel(channel);
}

// Both pop-out buttons of the chat frame, found by path; missing ones are skipped.
void CVideoMgrFrame::EnablePopOutButtons(bool enabled) {
    for (const char* path : {"ChatFrame/InButton", "ChatFrame/OutButton"})
        if (CEGUI::Window* button = LookupGuiWindow(path))
            button->setEnabled(enabled);
}

// Works without a manager frame, through the hero's video room alone.
void LeaveVideoRoom() {
    if (IVideoRoom* room = GetHeroVideoRoom())
        room->LeaveRoom();
}

void EnableMediaSwitch() {
    if (IVideoRoomRequest* request = GetVideoRoomRequest())
        request->SwitchMedia(true);
}

}  // namespace KZ
