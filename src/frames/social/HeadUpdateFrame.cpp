/*
 * Lets the hero choose a JPG or PNG picture, frame part of it and send that part as the head
 * picture. OnChooseFile subscribes to MSG_200810 and opens the file chooser. OnFileChosen passes
 * the path to LoadPicture, where PreparePicture fits the picture onto a kCanvas-square canvas and
 * UploadPictureTexture puts it in the texture bound to m_hPicture. Dragging moves either the crop
 * frame or the picture offset, and RenderPreview copies the offset region into the view and the
 * crop region into both previews. OnUpload saves the second preview to a temporary file, hands it
 * to the friend center and adds the frame to the GUI manager's update list, and PollUpload then
 * reads the progress.
 */
#include "frames/social/HeadUpdateFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/CommonProgressFrame.h"
#include "frames/common/LocalFiles.h"
#include "frames/common/OpenFileFrame.h"
#include "moltra/Engine.h"
#include "quenby/GameCore.h"
#include "quenby/HeroInfo.h"
#include "quenby/Letters.h"
#include "wendrel/KZGUITexture.h"
#include "wendrel/WindowExt.h"
#include "frames/video/VideoMgrFrame.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// The largest side FitHeadPicture allows, in float form for the scale factor.
constexpr float kCanvasF = 512.f;
// When both sides are under this, the picture is enlarged by the smaller of the two factors, so
// its larger side reaches it: 100x50 scales by 1.76 to 176x88.
constexpr float kSmallest = 176.f;
// The canvas around the picture: red 107, green 154, blue 148.
constexpr uint32_t kCanvasColour = 0x949A6B;
// A relative file name: OnUpload writes it, hands it over and deletes it in the same call.
const char kTempFile[] = "Temp_HeadUp.jpg";

// False for any event that is not a mouse event.
bool IsLeft(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}

const CEGUI::MouseEventArgs* Mouse(const CEGUI::EventArgs& args) {
    return dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
}

// The size scaled by s, each side truncated; the factor is single precision and the product exact.
void Scale(uint32_t* width, uint32_t* height, float s) {
    *width = static_cast<uint32_t>(static_cast<double>(static_cast<float>(*width)) * static_cast<double>(s));
    *height = static_cast<uint32_t>(static_cast<double>(static_cast<float>(*height)) * static_cast<double>(s));
}

// A null widget gives an empty rectangle, so drawing into it has no area.
RECT PixelRect(const CEGUI::Window* widget) {
    const CEGUI::Sizef size = widget ? widget->getPixelSize() : CEGUI::Sizef(0, 0);
    return RECT{0, 0, static_cast<LONG>(size.d_width), static_cast<LONG>(size.d_height)};
}

// Does nothing when the GUI system is absent or the image is not defined, so a missing cursor
// image is not an error.
void SetCursorImage(const char* imageset, const char* image) {
    const CEGUI::String name = CEGUI::String(imageset) + "/" + image;
    if (!CEGUI::System::getSingletonPtr() || !CEGUI::ImageManager::getSingleton().isDefined(name))
        return;
    CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().setImage(name);
}

// Null when there is no game core; callers check for it.
IFriendCenterMgr* Center() {
    IGameCore* core = GetGlobalGameCore();
    return core ? core->GetFriendCenterMgr() : nullptr;
}

}  // namespace

// Zero-sized input is left as is. Example: 2000x100 gives sx 0.256 and sy 1, so 512x25, which is
// not enlarged because its width is not under 176. 1024x600 becomes 512x300.
void FitHeadPicture(uint32_t* width, uint32_t* height) {
    uint32_t& w = *width;
    uint32_t& h = *height;
    if (w == 0 || h == 0)
        return;
    // Only a side over 512 gets a factor; taking the smaller factor keeps the aspect ratio with
    // both sides within 512.
    if (w > 512 || h > 512) {
        const float sx = w > 512 ? kCanvasF / static_cast<float>(w) : 1.f;
        const float sy = h > 512 ? kCanvasF / static_cast<float>(h) : 1.f;
        Scale(width, height, std::min(sx, sy));
    }
    // Checked after the reduction, and only when both sides are small; a side truncated to zero
    // skips it.
    if (w > 0 && h > 0 && w < 176 && h < 176)
        Scale(width, height, std::min(kSmallest / static_cast<float>(w), kSmallest / static_cast<float>(h)));
}

// Without a renderer the handle stays null, and the destructor checks it before using it.
CHeadUpdateFrame::CHeadUpdateFrame() {
    if (IRenderer* renderer = GetRenderer())
        m_hPicture = renderer->CreateHandle(RENDER_HANDLE_TEXTURE);
}

// Leaving the update list first stops progress polling on a destroyed frame. The handle is unbound
// before its texture is released and before the handle itself is freed.
CHeadUpdateFrame::~CHeadUpdateFrame() {
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
    m_view.Drop(m_bCreated);
    m_preview1.Drop(m_bCreated);
    m_preview2.Drop(m_bCreated);
    if (IRenderer* renderer = GetRenderer()) {
        if (m_hPicture)
            renderer->LoadTextureFile(m_hPicture, nullptr, 0);
        if (m_pPictureTexture)
            renderer->ReleaseTexture(m_pPictureTexture);
        if (m_hPicture)
            renderer->FreeHandle(m_hPicture);
    }
}

bool CHeadUpdateFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    // Missing children stay null; every later use checks them.
    m_pArea = GetChildWindow("HeadUpdateFrame/HeadImage0");
    m_pView = GetChildWindow("HeadUpdateFrame/HeadImage0_1");
    m_pCrop = GetChildWindow("HeadUpdateFrame/HeadImage1");
    m_pOverlay = GetChildWindow("HeadUpdateFrame/CtImage0");
    m_pPreview1 = GetChildWindow("HeadUpdateFrame/HeadImage3");
    m_pPreview2 = GetChildWindow("HeadUpdateFrame/HeadImage4");
    char path[64];
    // Button1 to Button5 fill slots 0 to 4: turn left, turn right, choose file, upload and
    // question.
    for (int i = 0; i < 5; ++i) {
        std::snprintf(path, sizeof path, "HeadUpdateFrame/Button%d", i + 1);
        m_pButtons[i] = GetChildWindow(path);
    }
    if (m_pCrop) {
        // The crop frame stays above the picture so that it receives the drags. Its ID of 0, and
        // the view's ID of 1, are how OnDragStart and OnDrag tell the two apart.
        m_pCrop->setAlwaysOnTop(true);
        m_pCrop->setID(0);
    }
    if (m_pView)
        m_pView->setID(1);
    if (m_pOverlay) {
        // The overlay lets the mouse through to the crop frame and the picture under it.
        m_pOverlay->setMousePassThroughEnabled(true);
        m_pOverlay->setAlwaysOnTop(true);
        m_pOverlay->setAlpha(0.5f);
    }
    // Missing windows are skipped; each connection is kept through AddConnection.
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CHeadUpdateFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(GetChildWindow("HeadUpdateFrame/CloseButton"), CEGUI::Window::EventMouseClick,
         &CHeadUpdateFrame::OnCloseClicked);
    // The crop frame and the view get the same four handlers, told apart by window ID.
    for (CEGUI::Window* drag : {m_pCrop, m_pView}) {
        bind(drag, CEGUI::Window::EventMouseButtonDown, &CHeadUpdateFrame::OnDragStart);
        bind(drag, CEGUI::Window::EventMouseButtonUp, &CHeadUpdateFrame::OnDragEnd);
        bind(drag, CEGUI::Window::EventMouseMove, &CHeadUpdateFrame::OnDrag);
        bind(drag, CEGUI::Window::EventMouseLeavesSurface, &CHeadUpdateFrame::OnDragLeave);
    }
    bind(m_pButtons[0], CEGUI::Window::EventMouseClick, &CHeadUpdateFrame::OnTurnLeft);
    bind(m_pButtons[1], CEGUI::Window::EventMouseClick, &CHeadUpdateFrame::OnTurnRight);
    bind(m_pButtons[2], CEGUI::Window::EventMouseClick, &CHeadUpdateFrame::OnChooseFile);
    bind(m_pButtons[3], CEGUI::Window::EventMouseClick, &CHeadUpdateFrame::OnUpload);
    bind(m_pButtons[4], CEGUI::Window::EventMouseClick, &CHeadUpdateFrame::OnQuestion);
    if (m_pView) {
        m_pView->setProperty("VertFormatting", "CentreAligned");
        m_pView->setProperty("HorzFormatting", "CentreAligned");
    }
    SetupImagesets();
    return true;
}

void CHeadUpdateFrame::SetupImagesets() {
    // Binds a render picture to its widget at the given side, using the absolute part of the
    // widget's size.
    auto bind = [](CRenderPicture& picture, CEGUI::Window* widget, const char* set, const char* image, int side) {
        if (!widget)
            return;
        const CEGUI::USize size = widget->getSize();
        picture.Bind(widget, set, image, side, true, size.d_width.d_offset, size.d_height.d_offset);
    };
    bind(m_view, m_pView, "HeadUpdateFrame/HeadImage0_1", "HeadUpdateFrame/HeadImage0", kCanvas);
    bind(m_preview1, m_pPreview1, "HeadUpdateFrame/HeadImage3", "HeadUpdateFrame/HeadImage3", kPreviewSide);
    bind(m_preview2, m_pPreview2, "HeadUpdateFrame/HeadImage4", "HeadUpdateFrame/HeadImage4", kPreviewSide);
    if (m_pView)
        m_pView->show();
}

// Turn right, turn left and choose are enabled together, and the question button gets the opposite
// state, so only one of the two sets is usable.
void CHeadUpdateFrame::SetTurnButtons(bool enabled) {
    for (int i : {1, 0, 2})
        if (m_pButtons[i])
            m_pButtons[i]->setEnabled(enabled);
    if (m_pButtons[4])
        m_pButtons[4]->setEnabled(!enabled);
}

void CHeadUpdateFrame::ShowPictures(bool shown) {
    for (CEGUI::Window* window : {m_pView, m_pPreview1, m_pPreview2})
        if (window)
            window->setVisible(shown);
}

// Stretches the view over its parent and clears the offsets. m_bLoaded is cleared, so
// RenderPreview draws nothing until a new picture loads, and upload stays off until then.
void CHeadUpdateFrame::Refresh() {
    if (!m_bCreated)
        return;
    if (m_pView && m_pView->getParent()) {
        const CEGUI::Sizef parent = m_pView->getParent()->getPixelSize();
        m_pView->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, parent.d_width),
                                      CEGUI::UDim(0, parent.d_height)));
    }
    m_fOffsetX = 0.f;
    m_fOffsetY = 0.f;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    // A picture under review can be neither replaced nor turned; the question explains why.
    SetTurnButtons(!(info && info->byHeadState == 1));
    if (m_pButtons[3])
        m_pButtons[3]->setEnabled(false);
    m_bLoaded = 0;
    ShowPictures(false);
}

void CHeadUpdateFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (!m_bCreated)
        return;
    // lParam carries the chooser's answer.
    if (id == MSG_200810) {
        OnFileChosen(lParam);
    } else if (id == MSG_MSGBOX_ANSWER) {
        // The confirming answer switches the media on through the video manager; any answer ends
        // the subscription.
        if (wParam == kQuestionTag && lParam == 2 && CVideoMgrFrame::Find(true))
            EnableMediaSwitch();
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        m_bAnswerSubscribed = false;
    }
}

bool CHeadUpdateFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return CBaseDlg::OnClose(args); }

// Subscribes before showing the chooser so its answer reaches OnMessage. The chooser gets filter
// type 2 before it is shown.
bool CHeadUpdateFrame::OnChooseFile(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_200810, this);
    if (m_pWndMgr) {
        if (auto* chooser = dynamic_cast<COpenFileFrame*>(m_pWndMgr->GetDlg(L"OpenFileFrame", true)))
            chooser->SetFilterType(2);
        m_pWndMgr->ShowFrame(L"OpenFileFrame", true, false);
    }
    EndGuide();
    return true;
}

// Unsubscribes first, so each click on choose takes one answer. A closed chooser or an empty path
// leaves the state as LoadPicture or Refresh last set it.
void CHeadUpdateFrame::OnFileChosen(MsgValue answer) {
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_200810, this);
    if (answer == OPENFILE_CLOSED)
        return;
    auto* chooser = m_pWndMgr ? dynamic_cast<COpenFileFrame*>(m_pWndMgr->GetDlg(L"OpenFileFrame", false)) : nullptr;
    if (!chooser)
        return;
    const std::wstring path = chooser->GetSelectedPath();
    if (!path.empty())
        LoadPicture(path);
}

// Clears the old picture, disables upload and hides the pictures first, so a failed load leaves
// nothing to send. The library detects the format on load. A file it cannot read gets hint 3092,
// and any format other than JPG or PNG gets hint 3093.
void CHeadUpdateFrame::LoadPicture(const std::wstring& path) {
    m_picture.Destroy();
    m_bLoaded = 0;
    if (m_pButtons[3])
        m_pButtons[3]->setEnabled(false);
    ShowPictures(false);
    if (!m_picture.Load(localfs::ToNative(path).c_str(), CXIMAGE_FORMAT_UNKNOWN)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(3092);
        return;
    }
    if (m_picture.GetType() != CXIMAGE_FORMAT_JPG && m_picture.GetType() != CXIMAGE_FORMAT_PNG) {
        m_picture.Destroy();
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(3093);
        return;
    }
    // Must come before the texture upload, because the texture is made kCanvas square and the
    // canvas is expanded here.
    PreparePicture();
    UploadPictureTexture();
    m_bLoaded = 1;
    if (m_pButtons[3])
        m_pButtons[3]->setEnabled(true);
    ShowPictures(true);
}

// After fitting, the picture is centred on the canvas. The offset is halved as an integer before
// it becomes a float, so a 301-pixel side starts (kCanvas - 301) / 2 pixels in, with the fraction
// dropped.
void CHeadUpdateFrame::PreparePicture() {
    uint32_t w = m_picture.GetWidth();
    uint32_t h = m_picture.GetHeight();
    FitHeadPicture(&w, &h);
    // A picture so thin that a side truncates to nothing keeps one pixel of it.
    w = std::max<uint32_t>(w, 1);
    h = std::max<uint32_t>(h, 1);
    if (w != m_picture.GetWidth() || h != m_picture.GetHeight())
        m_picture.Resample(static_cast<int32_t>(w), static_cast<int32_t>(h), 1);
    m_dwFitWidth = m_picture.GetWidth();
    m_dwFitHeight = m_picture.GetHeight();
    m_fOffsetX = static_cast<float>((kCanvas - static_cast<int>(m_dwFitWidth)) / 2);
    m_fOffsetY = static_cast<float>((kCanvas - static_cast<int>(m_dwFitHeight)) / 2);
    m_picture.Expand(kCanvas, kCanvas, CxImage::RGBtoRGBQUAD(kCanvasColour));
}

// Unbinds the handle, encodes the picture in its own format and loads the bytes into a
// kCanvas-square texture that is created once and then reused. The handle is rebound afterwards.
// If encoding fails, the handle is left unbound.
void CHeadUpdateFrame::UploadPictureTexture() {
    IRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    renderer->BindTexture(m_hPicture, nullptr, 0);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    if (!m_picture.IsValid() || !m_picture.Encode(buffer, size, m_picture.GetType()))
        return;
    if (!m_pPictureTexture)
        m_pPictureTexture = renderer->CreateTexture(kCanvas, kCanvas);
    if (m_pPictureTexture)
        m_pPictureTexture->LoadFromMemory(buffer, static_cast<uint32_t>(size));
    // The encoded buffer is released with std::free after the texture has read it.
    std::free(buffer);
    renderer->BindTexture(m_hPicture, m_pPictureTexture, 0);
}

// Acts only once the second preview has a texture. A successful turn uploads the turned picture
// again.
bool CHeadUpdateFrame::OnTurnLeft(const CEGUI::EventArgs& args) {
    if (!IsLeft(args) || !m_preview2.GetTexture())
        return false;
    if (m_picture.RotateLeft())
        UploadPictureTexture();
    return true;
}

bool CHeadUpdateFrame::OnTurnRight(const CEGUI::EventArgs& args) {
    if (!IsLeft(args) || !m_preview2.GetTexture())
        return false;
    if (m_picture.RotateRight())
        UploadPictureTexture();
    return true;
}

// Records where the drag starts. ID 0 starts a crop drag and ID 1 starts a picture drag.
bool CHeadUpdateFrame::OnDragStart(const CEGUI::EventArgs& args) {
    const CEGUI::MouseEventArgs* mouse = Mouse(args);
    if (!mouse || mouse->button != CEGUI::LeftButton || !mouse->window)
        return false;
    m_fLastX = mouse->position.d_x;
    m_fLastY = mouse->position.d_y;
    if (mouse->window->getID() == 0)
        m_byCropDrag = 1;
    else if (mouse->window->getID() == 1)
        m_byPictureDrag = 1;
    EndGuide();
    return true;
}

bool CHeadUpdateFrame::OnDragEnd(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    m_byCropDrag = 0;
    m_byPictureDrag = 0;
    return true;
}

// Leaving the widget ends both drags, so a button released outside the widget does not leave a
// drag running.
bool CHeadUpdateFrame::OnDragLeave(const CEGUI::EventArgs&) {
    m_byCropDrag = 0;
    m_byPictureDrag = 0;
    return true;
}

// The last point is updated on every move, even when nothing is being dragged, so the next drag's
// first delta is measured from the latest position.
bool CHeadUpdateFrame::OnDrag(const CEGUI::EventArgs& args) {
    const CEGUI::MouseEventArgs* mouse = Mouse(args);
    if (!mouse)
        return false;
    if (mouse->window && mouse->window->getID() == 1)
        SetCursorImage("Cursor", "MouseMoveCursor");
    const float dx = mouse->position.d_x - m_fLastX;
    const float dy = mouse->position.d_y - m_fLastY;
    m_fLastX = mouse->position.d_x;
    m_fLastY = mouse->position.d_y;
    if (m_byCropDrag && m_pCrop && m_pArea) {
        const CEGUI::Sizef area = m_pArea->getPixelSize();
        const CEGUI::Sizef crop = m_pCrop->getPixelSize();
        const CEGUI::UVector2 position = m_pCrop->getPosition();
        const float x = CEGUI::CoordConverter::asAbsolute(position.d_x, area.d_width);
        const float y = CEGUI::CoordConverter::asAbsolute(position.d_y, area.d_height);
        // The crop frame is kept inside the area: with an area 300 wide and a crop 100 wide, x 190
        // moved by +30 stops at 200.
        const float nx = std::max(0.f, std::min(x + dx, area.d_width - crop.d_width));
        const float ny = std::max(0.f, std::min(y + dy, area.d_height - crop.d_height));
        if (nx != x || ny != y) {
            if (m_pOverlay) {
                CEGUI::UVector2 overlay = m_pOverlay->getPosition();
                // The overlay moves by the clamped step, not the raw delta, so it stays aligned
                // with the crop frame.
                overlay.d_x.d_offset += nx - x;
                overlay.d_y.d_offset += ny - y;
                m_pOverlay->setPosition(overlay);
            }
            m_pCrop->setPosition(CEGUI::UVector2(CEGUI::UDim(0, nx), CEGUI::UDim(0, ny)));
        }
    } else if (m_byPictureDrag && m_pPictureTexture && m_pView) {
        // The offset moves opposite to the mouse and is limited to the range from 0 to the texture
        // size minus the view size.
        m_fOffsetX -= dx;
        m_fOffsetY -= dy;
        const CEGUI::Sizef view = m_pView->getPixelSize();
        const float maxX = static_cast<float>(m_pPictureTexture->GetWidth()) - view.d_width;
        const float maxY = static_cast<float>(m_pPictureTexture->GetHeight()) - view.d_height;
        // When the texture is smaller than the view, maxX is negative. A positive offset is first
        // set to maxX and then raised to 0 by the next check, so the offset stays at 0.
        if (m_fOffsetX > 0.f && m_fOffsetX > maxX)
            m_fOffsetX = maxX;
        if (m_fOffsetX < 0.f)
            m_fOffsetX = 0.f;
        if (m_fOffsetY > 0.f && m_fOffsetY > maxY)
            m_fOffsetY = maxY;
        if (m_fOffsetY < 0.f)
            m_fOffsetY = 0.f;
    }
    return true;
}

// Draws nothing until a picture is loaded. The view shows a region the size of its parent,
// starting at the offset. The previews take the crop frame's pixel offsets, shifted by the same
// amount, scaled to each preview's size.
void CHeadUpdateFrame::RenderPreview() {
    if (!m_bCreated || !m_bLoaded)
        return;
    const LONG ox = static_cast<LONG>(m_fOffsetX);
    const LONG oy = static_cast<LONG>(m_fOffsetY);
    const RECT view = PixelRect(m_pView ? m_pView->getParent() : nullptr);
    DrawIntoTexture(m_view, RECT{ox, oy, ox + view.right, oy + view.bottom}, view);
    if (!m_pCrop)
        return;
    const CEGUI::URect& crop = m_pCrop->getArea();
    const RECT source{ox + static_cast<LONG>(crop.d_min.d_x.d_offset), oy + static_cast<LONG>(crop.d_min.d_y.d_offset),
                      ox + static_cast<LONG>(crop.d_max.d_x.d_offset), oy + static_cast<LONG>(crop.d_max.d_y.d_offset)};
    DrawIntoTexture(m_preview1, source, PixelRect(m_pPreview1));
    DrawIntoTexture(m_preview2, source, PixelRect(m_pPreview2));
}

// Swaps the render target and clears it to opaque black. If the texture is not ready but a picture
// is loaded, it is uploaded again, and the drawing happens on a later call. The previous target is
// always restored.
void CHeadUpdateFrame::DrawIntoTexture(const CRenderPicture& target, const RECT& source, const RECT& destination) {
    IRenderer* renderer = GetRenderer();
    ITextureSurface* surface = target.GetSurface();
    if (!renderer || !surface)
        return;
    ITextureSurface* previous = renderer->SetRenderTarget(surface);
    renderer->Clear(0xFF000000);
    if (m_pPictureTexture && m_pPictureTexture->IsReady())
        renderer->DrawTexture(m_hPicture, &source, &destination, 1, 0xFFFFFFFF);
    else if (m_pPictureTexture && m_bLoaded)
        UploadPictureTexture();
    renderer->SetRenderTarget(previous);
}

bool CHeadUpdateFrame::OnUpload(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    // Hint 3088 when no picture texture exists.
    if (!m_pPictureTexture) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(3088);
        return true;
    }
    // Only a file written here is handed over and deleted: a failed save must neither send an older
    // file of that name nor remove it.
    ITextureSurface* surface = m_preview2.GetSurface();
    if (!surface || !surface->SaveToFile(kTempFile)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(3086);
        return true;
    }
    // The temporary file is deleted even when there is no friend center to take it.
    if (IFriendCenterMgr* center = Center())
        center->UploadHeadPicture(kTempFile);
    std::remove(kTempFile);
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
    if (m_pWndMgr) {
        if (auto* progress = dynamic_cast<CCommonProgressFrame*>(m_pWndMgr->GetDlg(L"CommonProgressFrame", true))) {
            // The total of 10 matches the tenths that PollUpload reports.
            progress->SetProgress(0.f);
            progress->SetTotal(10);
        }
        m_pWndMgr->ShowFrame(L"CommonProgressFrame", true, false);
    }
    EndGuide();
    return true;
}

// Returns true when there is nothing more to poll: no center, no record, a finished upload or a
// failed one. Returns false while the upload is still in progress.
bool CHeadUpdateFrame::PollUpload() {
    IFriendCenterMgr* center = Center();
    const STRU_UPLOAD_PROGRESS* record = center ? center->GetUploadProgress() : nullptr;
    if (!record)
        return true;
    // The product is taken in 64 bits and clamped to between 0 and 10. For example, 37 done of 120
    // gives 370 / 120 = 3, which shows as 0.3. A total of zero shows 0.
    int64_t tenths = 0;
    if (record->nTotal != 0)
        tenths = std::max<int64_t>(0, std::min<int64_t>(10, int64_t{record->nDone} * 10 / record->nTotal));
    auto* progress =
        m_pWndMgr ? dynamic_cast<CCommonProgressFrame*>(m_pWndMgr->GetDlg(L"CommonProgressFrame", false)) : nullptr;
    if (progress)
        progress->SetProgress(static_cast<float>(tenths) / 10.f);
    // When state 3 is reached, the upload is reported and the progress is hidden. Turn, choose and
    // upload are disabled and the question button is enabled, the same as for a picture under
    // review in Refresh.
    if (record->byState == 3) {
        if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
            sender->ReportHeadPictureUploaded();
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"CommonProgressFrame");
        if (m_pHintMgr) {
            m_pHintMgr->ShowHintNoArgs(3087);
            m_pHintMgr->ShowHintNoArgs(3111);
        }
        SetTurnButtons(false);
        if (m_pButtons[3])
            m_pButtons[3]->setEnabled(false);
        return true;
    }
    // State 4 hides the progress and shows the same hint as a failed save in OnUpload.
    if (record->byState == 4) {
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"CommonProgressFrame");
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(3086);
        return true;
    }
    return false;
}

bool CHeadUpdateFrame::OnQuestion(const CEGUI::EventArgs& args) {
    if (!IsLeft(args))
        return false;
    // The flag keeps repeated clicks from subscribing twice. OnMessage clears it on any answer.
    if (m_pPublisher && !m_bAnswerSubscribed) {
        m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
        m_bAnswerSubscribed = true;
    }
    // The tag lets OnMessage recognise this box's answer.
    ShowMsgBoxNoArgs(3089, kQuestionTag);
    return true;
}

}  // namespace KZ
