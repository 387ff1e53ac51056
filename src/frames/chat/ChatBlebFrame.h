#pragma once
// One speech bubble over a unit: a prefixed "ChatBlebFrame" layout sized to its text, with a tail
// style chosen by the bubble manager, a lifetime in one-second ticks and an optional typed reveal.
#include <cstdint>
#include <string>

#include <CEGUI/Rect.h>

#include "public/Trevalle/FormatItem.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

class CChatBlebFrame : public CBaseDlg, public IDeferredDelete {
public:
    static constexpr float kMaxWidth = 168.f;
    static constexpr float kMinWidth = 90.f;

    CChatBlebFrame();
    ~CChatBlebFrame() override;

    // Loads the layout with the index as name prefix; throws std::runtime_error("invalid wnd pointer.").
    void Init(int32_t index);
    void SetContent(const FormatItemList& runs, const std::wstring& text);
    // Takes ownership of the runs.
    void SetTypingContent(const std::wstring& text, FormatItemList* runs);
    void SetTailStyle(bool tailUp);

    void Show() override;
    bool OnUpdate() override;
    void ResetContent() override;
    void ClampToScreen() override {}
    bool OnActivated(const CEGUI::EventArgs&) override { return true; }

    const CEGUI::Rectf& GetBubbleRect() const { return m_rcBubble; }
    bool IsExpired() const { return m_bExpired; }
    void SetLifetime(uint8_t ticks) { m_byLifetime = ticks; }
    uint8_t GetLifetime() const { return m_byLifetime; }
    bool IsNarrow() const { return m_bNarrow; }
    float GetContentWidth() const { return m_fContentWidth; }
    int32_t GetShownChars() const { return m_nShown; }
    const std::wstring& GetPrefix() const { return m_strPrefix; }
    CEGUI::CRichEdit* GetContent() const { return m_pContent; }

protected:
    // The shared build of both speech bubbles: prefix, font of the content.
    void Build(const std::wstring& prefix, const char* font);
    void Measure();
    void RenderTyped();

    int32_t m_nIndex = 0;
    std::wstring m_strPrefix;
    CEGUI::Window* m_pPop = nullptr;
    CEGUI::Window* m_pBG = nullptr;
    CEGUI::CRichEdit* m_pContent = nullptr;
    uint32_t m_dwTicks = 0;
    bool m_bExpired = false;
    uint8_t m_byLifetime = 7;
    uint32_t m_dwRevealWait = 0;
    CEGUI::Rectf m_rcBubble{0, 0, kMaxWidth, 0};
    float m_fContentWidth = 0.f;
    bool m_bNarrow = false;
    std::wstring m_strTyped;
    int32_t m_nShown = 1;
    int32_t m_nTypedLength = 0;
    FormatItemList* m_pOwnedRuns = nullptr;
    bool m_bTyping = false;
};

}  // namespace KZ
