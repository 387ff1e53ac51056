#pragma once
// "HeadUpdateFrame": the player picks a JPEG or PNG picture, turns it by quarter turns, moves it
// under a square crop frame and uploads the cropped square as his head picture. The engine draws
// the view and the two previews into render textures once a frame, after the toolkit has drawn;
// the upload saves the second preview to "Temp_HeadUp.jpg", hands it to the game logic, deletes it
// and follows the transfer in the common progress window.
#include <cstdint>

#include "frames/social/RenderPicture.h"
#include "moltra/Renderer.h"
#include "wnd/BaseDlg.h"
#include "ximage/XImage.h"

namespace KZ {

// The size a picture of w x h takes before it is padded to the canvas: at most 512 on a side, and
// enlarged until a side reaches 176 when both are smaller.
void FitHeadPicture(uint32_t* width, uint32_t* height);

class CHeadUpdateFrame : public CBaseDlgEx {
public:
    static constexpr int kCanvas = 512;
    static constexpr int kPreviewSide = 256;
    static constexpr MsgValue kQuestionTag = 2;

    CHeadUpdateFrame();
    ~CHeadUpdateFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnUpdate() override { return PollUpload(); }
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    // Loads a picture file (the chooser's answer): fitted, padded and shown, or a hint why not.
    void LoadPicture(const std::wstring& path);
    // Draws the view and both previews; every frame while a picture is loaded.
    void RenderPreview();
    bool PollUpload();

    bool IsPictureLoaded() const { return m_bLoaded != 0; }
    float GetViewOffsetX() const { return m_fOffsetX; }
    float GetViewOffsetY() const { return m_fOffsetY; }
    // The picture's size on the canvas before padding (0 x 0 before any).
    uint32_t GetFittedWidth() const { return m_dwFitWidth; }
    uint32_t GetFittedHeight() const { return m_dwFitHeight; }
    const CxImage& GetPicture() const { return m_picture; }
    ITexture* GetPictureTexture() const { return m_pPictureTexture; }
    const CRenderPicture& GetView() const { return m_view; }
    const CRenderPicture& GetPreview(int which) const { return which == 0 ? m_preview1 : m_preview2; }

private:
    void SetupImagesets();
    void OnFileChosen(MsgValue answer);
    void PreparePicture();
    void UploadPictureTexture();
    void DrawIntoTexture(const CRenderPicture& target, const RECT& source, const RECT& destination);
    void ShowPictures(bool shown);
    void SetTurnButtons(bool enabled);

    bool OnCloseClicked(const CEGUI::EventArgs& args);
    bool OnDragStart(const CEGUI::EventArgs& args);
    bool OnDragEnd(const CEGUI::EventArgs& args);
    bool OnDragLeave(const CEGUI::EventArgs& args);
    bool OnDrag(const CEGUI::EventArgs& args);
    bool OnTurnLeft(const CEGUI::EventArgs& args);
    bool OnTurnRight(const CEGUI::EventArgs& args);
    bool OnChooseFile(const CEGUI::EventArgs& args);
    bool OnUpload(const CEGUI::EventArgs& args);
    bool OnQuestion(const CEGUI::EventArgs& args);

    CEGUI::Window* m_pArea = nullptr;      // "HeadImage0": bounds of the crop frame
    CEGUI::Window* m_pView = nullptr;      // "HeadImage0_1"
    CEGUI::Window* m_pCrop = nullptr;      // "HeadImage1"
    CEGUI::Window* m_pOverlay = nullptr;   // "CtImage0"
    CEGUI::Window* m_pPreview1 = nullptr;  // "HeadImage3"
    CEGUI::Window* m_pPreview2 = nullptr;  // "HeadImage4"
    CEGUI::Window* m_pButtons[5] = {};     // "Button1" to "Button5"
    uint8_t m_byCropDrag = 0;
    uint8_t m_byPictureDrag = 0;
    float m_fLastX = 0.f;
    float m_fLastY = 0.f;
    float m_fOffsetX = 0.f;
    float m_fOffsetY = 0.f;
    uint8_t m_bLoaded = 0;
    CRenderPicture m_view;
    RENDER_HANDLE m_hPicture = 0;
    ITexture* m_pPictureTexture = nullptr;
    CRenderPicture m_preview1;
    CRenderPicture m_preview2;
    CxImage m_picture;
    uint32_t m_dwFitWidth = 0;
    uint32_t m_dwFitHeight = 0;
    bool m_bAnswerSubscribed = false;
};

}  // namespace KZ
