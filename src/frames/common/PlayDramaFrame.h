#pragma once
// "PlayDramaFrame": a quest's story text typed out character by character; once it all stands a click
// closes it and the quest tracker comes back.
#include <cstdint>
#include <string>

#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

class CPlayDramaFrame : public CBaseDlg {
public:
    static constexpr uint32_t kStepMs = 150;  // one more character per step

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {}
    bool OnUpdate() override;
    void ClampToScreen() override;

    void PlayDrama(uint32_t textId);
    bool OnFrameClicked(const CEGUI::EventArgs& args);

    int32_t GetShownCount() const { return m_nShown; }
    int32_t GetTotalLength() const { return m_nTotal; }

private:
    CEGUI::Window* m_pCloseButton = nullptr;
    CEGUI::CRichEdit* m_pText = nullptr;
    CFormatText m_text;
    uint32_t m_dwLastStep = 0;
    int32_t m_nShown = 1;
    int32_t m_nTotal = 0;
    uint32_t m_dwTextId = 0;
    std::wstring m_story;
};

}  // namespace KZ
