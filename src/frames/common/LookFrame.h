#pragma once
// The story page viewer "LookFrame": queued pages, each with a full-screen picture, a title and a text
// typed out character by character; a click completes the text or turns to the next page.
#include <cstdint>
#include <list>
#include <string>

#include "public/Trevalle/FormatText.h"
#include "quenby/LookPage.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
}

struct STRU_LOOK_ENTRY {
    uint16_t width = 0;
    uint16_t height = 0;
    std::wstring picture;
    uint32_t texture = 0;  // renderer handle; 0 without picture
    uint16_t x = 0;
    uint16_t y = 0;
    std::wstring text;
    std::wstring font;
    int16_t ticks = 0;   // auto-advance budget; 0 waits for a click
    uint8_t replace = 0; // non-zero: the text replaces the shown text
    std::wstring title;
    uint32_t titleColour = 0xFFFFFFFFu;
};

namespace KZ {

class CLookFrame : public CBaseDlg {
public:
    static constexpr uint32_t kStepMs = 150;

    ~CLookFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    bool OnUpdate() override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {}
    bool OnShown(const CEGUI::EventArgs&) override { return true; }
    bool OnHidden(const CEGUI::EventArgs&) override { return true; }
    void ClampToScreen() override;

    void AddLook(uint16_t width, uint16_t height, const std::wstring& picture, uint16_t x, uint16_t y,
                 const std::wstring& text, const std::wstring& font, int16_t ticks, uint8_t replace,
                 const std::wstring& title, uint32_t titleColour);
    void NextPage();

    size_t GetQueueSize() const { return m_queue.size(); }
    uint32_t GetScreenTexture() const { return m_dwTexture; }
    int32_t GetShownCount() const { return m_nShown; }
    int32_t GetLength() const { return m_nLength; }

private:
    bool OnClicked(const CEGUI::EventArgs& args);
    bool OnSized(const CEGUI::EventArgs& args);
    void ShowPage(const STRU_LOOK_ENTRY& entry);
    void PlaceTextBackground(const STRU_LOOK_ENTRY& entry);
    void FreeTexture(uint32_t texture);
    void ClearQueue();

    CFormatText m_text;
    std::wstring m_accumulated;
    std::wstring m_title;
    uint32_t m_dwTitleColour = 0xFFFFFFFFu;
    int32_t m_nShown = 1;
    int32_t m_nLength = 0;
    uint32_t m_dwLastStep = 0;
    uint32_t m_dwTexture = 0;
    std::list<STRU_LOOK_ENTRY> m_queue;
    CEGUI::CRichEdit* m_pEdit = nullptr;
    CEGUI::Window* m_pTextBG = nullptr;
};

}  // namespace KZ
