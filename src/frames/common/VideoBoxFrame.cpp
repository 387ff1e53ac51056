/*
 * Runs the guide video box. The constructor reads the number-to-file table, and Create makes a
 * frame-counting callback and parks the root one width left of the screen. OnGameMessage shows the
 * window, sets the sliding-in state and records the pending number. Tick, driven by scene updates,
 * moves the root kStep pixels per call; once the box is shown it starts the pending video, or
 * slides out when playback ends. Refresh, called from ClampToScreen, loads the media module when
 * the GUI manager has no player and hands the player over.
 */
#include "frames/common/VideoBoxFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "corlith/SimMedia.h"
#include "dunmere/FileSystem.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/XmlDoc.h"
#include "wendrel/OldNames.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

// Runs on the media module's thread; the lock pairs with GetFrameCount, which reads the count from
// the GUI side.
void CVideoDevCallBack::OnVideoFrame(const uint8_t* pixels, int32_t width, int32_t height) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The toolkit cannot take an engine texture here: frames are counted, not drawn.
    if (pixels && width > 0 && height > 0 && m_pPane)
        ++m_dwFrames;
}

uint32_t CVideoDevCallBack::GetFrameCount() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dwFrames;
}

// An unreadable table leaves m_videos empty, so every number later reaches the player as an empty
// file name.
CVideoBoxFrame::CVideoBoxFrame() { ReadVideoTable(L"data/cfg/GuideVideo.xml", m_videos); }

CVideoBoxFrame::~CVideoBoxFrame() {
    // The callback is detached from the player before it is deleted, so the player keeps no
    // pointer to freed memory.
    if (IMediaFilePlay* player = Player())
        player->SetCallBack(nullptr);
    delete m_pCallback;
    m_pCallback = nullptr;
    // The manager releases the player itself at shutdown.
}

void CVideoBoxFrame::ReadVideoTable(const wchar_t* path, std::map<int32_t, std::wstring>& out) {
    CXmlDoc doc;
    if (!doc.LoadFile(path) || !doc.FindElement(L"guidevideo") || !doc.MoveToFirstChild())
        return;
    // The loop is a do-while, so the continue for an unvisited element still reaches the
    // MoveToNextSibling test and moves on.
    do {
        const wchar_t* name = doc.GetElementName();
        if (!name || std::wstring(name) != L"videofile")
            break;  // another element ends the list
        if (!doc.GetVisitedFlag())
            continue;
        const int32_t id = doc.GetAttributeInt(L"id");
        const wchar_t* file = doc.GetAttribute(L"file");
        out.emplace(id, file ? file : L"");  // the first of a number wins
    } while (doc.MoveToNextSibling());
}

std::wstring CVideoBoxFrame::MediaModulePath(const wchar_t* moduleName) {
    std::wstring dir = Utf8ToWide(dunmere::GetGameDirectory());
    // Example: a game directory "D:/game" becomes "D:/game/" plus the module name; an empty
    // directory yields the bare module name.
    if (!dir.empty() && dir.back() != L'/')
        dir += L'/';
    return dir + moduleName;
}

bool CVideoBoxFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pPane = GetChildWindow("VideoBoxFrame/RichText1");
    // Create can run again after Reset; any old callback is deleted before a new one is bound to
    // the newly found pane.
    delete m_pCallback;
    m_pCallback = new CVideoDevCallBack(m_pPane);
    if (CEGUI::Window* into = GetChildWindow("VideoBoxFrame/Into"))
        AddConnection(into->subscribeEvent(CEGUI::Window::EventMouseClick,
                                           CEGUI::Event::Subscriber(&CVideoBoxFrame::OnIntoClicked, this)));
    wendrel::SetProperty(m_pRootWnd, "DraggingEnabled", "False");  // a frame window's; a plain root has none
    m_pRootWnd->setAlwaysOnTop(true);
    // Example: a root 300 pixels wide is placed at x = -300, fully past the left edge, 100 pixels
    // from the top, where Tick starts sliding it in.
    const CEGUI::Rectf area = CEGUI::CoordConverter::asAbsolute(
        m_pRootWnd->getArea(), CEGUI::System::getSingleton().getRenderer()->getDisplaySize());
    m_nWidth = static_cast<int32_t>(area.right() - area.left());
    m_pRootWnd->setPosition(
        CEGUI::UVector2(CEGUI::UDim(0, static_cast<float>(-m_nWidth)), CEGUI::UDim(0, 100)));
    return true;
}

// Detaches and deletes the callback and forgets the pane before the base reset; a later Create
// makes both again.
void CVideoBoxFrame::Reset() {
    if (IMediaFilePlay* player = Player())
        player->SetCallBack(nullptr);
    delete m_pCallback;
    m_pCallback = nullptr;
    m_pPane = nullptr;
    CBaseDlg::Reset();
}

IMediaFilePlay* CVideoBoxFrame::Player() const {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    return mgr ? dynamic_cast<IMediaFilePlay*>(mgr->GetMediaFilePlay()) : nullptr;
}

void CVideoBoxFrame::Refresh() {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    // Returns at once when the manager already holds a player, so the module is opened only while
    // no player is registered.
    if (!mgr || mgr->GetMediaFilePlay())
        return;
    // Never by bare name from the search path: only the game folder's copy is loaded.
    HMODULE media = corlith::OpenModule(MediaModulePath(CORLITH_MODULE_NAME));
    if (!media)
        return;
    ICorlithObject* player = corlith::MakeObject(media, CORLITH_GET_FILE_PLAY);
    // An object that is not a file player is released and its module unloaded, leaving the manager
    // without a player, so the next Refresh tries again.
    if (!dynamic_cast<IMediaFilePlay*>(player)) {
        if (player)
            player->Release();
        corlith::UnloadModule(media);
        return;
    }
    m_hMedia = media;
    mgr->SetMediaFilePlay(player);
    // The video module is optional; without it the player is still registered, only with no video
    // module set.
    m_hVideo = corlith::OpenModule(MediaModulePath(L"Vantrel.DLL"));
    if (m_hVideo)
        static_cast<IMediaFilePlay*>(player)->SetVideoModule(m_hVideo);
}

void CVideoBoxFrame::OnGameMessage(int32_t videoNumber) {
    // Shows the window when it is not yet created or is hidden; a new number replaces one still
    // pending and restarts the slide in from wherever the box is.
    if (m_pWndMgr && (!m_bCreated || !IsShown()))
        m_pWndMgr->ShowFrame(L"VideoBoxFrame", true, true);
    m_nSlide = kSlidingIn;
    m_nPending = videoNumber;
}

float CVideoBoxFrame::GetX() const { return m_pRootWnd ? m_pRootWnd->getPosition().d_x.d_offset : 0.f; }

void CVideoBoxFrame::SetX(float x) {
    if (!m_pRootWnd)
        return;
    CEGUI::UVector2 at = m_pRootWnd->getPosition();
    at.d_x.d_offset = x;
    m_pRootWnd->setPosition(at);
}

bool CVideoBoxFrame::StartPending() {
    IMediaFilePlay* player = Player();
    // Recorded on each start so Tick can choose the pane's text.
    m_bUnavailable = player == nullptr;
    if (!player)
        return true;  // no media library: the box stays until retracted
    player->Stop();
    player->SetCallBack(nullptr);
    auto it = m_videos.find(m_nPending);
    // A number missing from the table becomes an empty name. The length limit counts GBK bytes, so
    // 130 Chinese characters (260 bytes) exceed the 259-byte limit and the start fails.
    const std::string file = WideToGbk(it == m_videos.end() ? std::wstring() : it->second);
    // A name too long for the player's path is refused rather than cut.
    if (file.size() > kMaxFileBytes)
        return false;
    // The callback is attached only once the name is accepted; Play's result decides whether Tick
    // keeps the box or slides it out.
    player->SetCallBack(m_pCallback);
    return player->Play(file.c_str());
}

void CVideoBoxFrame::StopAndSlideOut() {
    if (m_pPane)
        m_pPane->setVisible(false);
    if (IMediaFilePlay* player = Player()) {
        player->Stop();
        player->SetCallBack(nullptr);
    }
    m_nSlide = kSlidingOut;
}

void CVideoBoxFrame::Tick() {
    if (!m_bCreated || !m_pRootWnd)
        return;
    float x = GetX();
    switch (m_nSlide) {
    case kSlidingIn:
        // Example with kStep 15: from -300, x reaches 0 after 20 ticks; 0 is not above 0, so the
        // next tick moves it to 15, and the one after that snaps it to 0 and marks it shown.
        if (x > 0) {
            x = 0;
            m_nSlide = kShown;
        } else {
            x += kStep;
        }
        SetX(x);
        break;
    case kSlidingOut:
        // Example: from 0 the box moves to -300 in 20 ticks, overshoots to -315 on the next one,
        // then snaps to -300 and enters kOut, where Tick does nothing more.
        if (static_cast<float>(-m_nWidth) > x) {
            x = static_cast<float>(-m_nWidth);
            m_nSlide = kOut;
        } else {
            x -= kStep;
        }
        SetX(x);
        break;
    case kShown:
        // -1 means no video waits. The number is cleared only after a successful start, so after a
        // failed start it stays set while the box slides out.
        if (m_nPending != -1) {
            if (StartPending()) {
                if (m_pPane) {
                    // Without the media library the pane says so; the box still slides and retracts.
                    m_pPane->setText(m_bUnavailable ? ToGuiString(L"视频不可用") : CEGUI::String());
                    m_pPane->setVisible(true);
                }
                m_nPending = -1;
            } else {
                StopAndSlideOut();
            }
        } else if (IMediaFilePlay* player = Player()) {
            // Without a player this check never runs, so the box stays shown until Into is
            // clicked.
            if (player->IsFinished())
                StopAndSlideOut();
        }
        break;
    default:
        break;
    }
}

bool CVideoBoxFrame::OnIntoClicked(const CEGUI::EventArgs&) {
    StopAndSlideOut();
    return true;
}

}  // namespace KZ
