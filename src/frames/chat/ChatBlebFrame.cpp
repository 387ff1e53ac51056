/*
 * Builds and drives one speech bubble window. Build loads the layout under a numeric prefix.
 * SetContent or SetTypingContent stream text into the rich edit, and Measure turns the area the
 * text takes into the bubble rectangle the manager lays out. OnUpdate, called once per update,
 * counts ticks to expiry and, while typing, reveals one more character per call.
 */
#include "frames/chat/ChatBlebFrame.h"

#include <stdexcept>

#include <CEGUI/CEGUI.h>

#include "frames/chat/TalkRuns.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/FormatText.h"
#include "wendrel/OldNames.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowMgr.h"

namespace KZ {

CChatBlebFrame::CChatBlebFrame() { m_wType = 255; }

CChatBlebFrame::~CChatBlebFrame() {
    // Runs handed over by SetTypingContent are released through ClearPointerVector before their
    // list is deleted.
    if (m_pOwnedRuns) {
        ClearPointerVector(*m_pOwnedRuns);
        delete m_pOwnedRuns;
    }
    // The root is looked up by its prefixed name and destroyed only while the CEGUI window manager
    // still exists.
    if (m_pRootWnd && CEGUI::WindowManager::getSingletonPtr()) {
        const std::string name = WideToUtf8String(m_strPrefix) + "ChatBlebFrame";
        if (CEGUI::Window* root = CEGUI::CWindowMgr::GetWindow(name))
            CEGUI::CWindowMgr::DestroyWindow(root);
    }
    m_pRootWnd = nullptr;
}

void CChatBlebFrame::Init(int32_t index) {
    m_nIndex = index;
    Build(std::to_wstring(index), "ChatFontNormal");
}

void CChatBlebFrame::Build(const std::wstring& prefix, const char* font) {
    m_strPrefix = prefix;
    const std::string p = WideToUtf8String(prefix);
    CEGUI::Window* root = nullptr;
    try {
        root = CEGUI::CWindowMgr::LoadWindowLayout("ChatBlebFrame.layout", p);
    } catch (const CEGUI::Exception&) {
        root = nullptr;
    }
    // A layout exception and a null root both end in this runtime_error, which the speech bubble
    // manager catches in order to delete the frame.
    if (!root)
        throw std::runtime_error("invalid wnd pointer.");
    m_pRootWnd = root;
    // The root first fills its parent; SetContent later gives it a fixed area.
    root->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    if (m_pWndMgr && m_pWndMgr->GetBlebOwnerWindow())
        m_pWndMgr->GetBlebOwnerWindow()->addChild(root);
    m_pPop = CEGUI::CWindowMgr::GetWindow(p + "ChatBlebFrame/Pop");
    m_pBG = CEGUI::CWindowMgr::GetWindow(p + "ChatBlebFrame/BG");
    m_pContent = dynamic_cast<CEGUI::CRichEdit*>(CEGUI::CWindowMgr::GetWindow(p + "ChatBlebFrame/Content"));
    // An undefined font name leaves the layout's own font in place.
    if (m_pContent && CEGUI::FontManager::getSingleton().isDefined(font))
        m_pContent->setFont(font);
    m_bCreated = true;
}

void CChatBlebFrame::Show() {
    if (m_pRootWnd)
        m_pRootWnd->setVisible(true);
}

void CChatBlebFrame::ResetContent() {
    m_dwTicks = 0;
    m_bExpired = false;
    // Width returns to the maximum, and height stays 0 until the next Measure.
    m_rcBubble = CEGUI::Rectf(0, 0, kMaxWidth, 0);
}

void CChatBlebFrame::Measure() {
    if (!m_pContent)
        return;
    const CEGUI::Rectf lines = m_pContent->GetLineRenderArea();
    const float w = lines.getWidth();
    const float h = lines.getHeight();
    m_fContentWidth = w;
    // The 18 and 8 pad the text area horizontally and vertically. Example: text 40 wide gives 58,
    // below 90, so the width becomes 90 and the bubble counts as narrow. SetTailStyle then places
    // the text at (90 - 40) * 0.5 - 5 = 20.
    m_rcBubble = CEGUI::Rectf(0, 0, w + 18, h + 8);
    if (w + 18 < kMinWidth) {
        m_rcBubble.right(kMinWidth);
        m_bNarrow = true;
    }
}

void CChatBlebFrame::SetContent(const FormatItemList& runs, const std::wstring& text) {
    if (!m_pRootWnd)
        return;
    // The root is reset to 168 by 150 before streaming, so every content is measured from the same
    // area.
    m_pRootWnd->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, kMaxWidth),
                                     CEGUI::UDim(0, 150)));
    m_bNarrow = false;
    if (m_pContent)
        m_pContent->StreamIn(text, ToRichItems(runs));
    Measure();
    m_bTyping = false;
}

void CChatBlebFrame::SetTypingContent(const std::wstring& text, FormatItemList* runs) {
    // Old runs are freed only when a different list comes in, so passing the same pointer again
    // keeps it. Ownership is taken even when there is no root.
    if (m_pOwnedRuns && m_pOwnedRuns != runs) {
        ClearPointerVector(*m_pOwnedRuns);
        delete m_pOwnedRuns;
    }
    m_pOwnedRuns = runs;
    if (!m_pRootWnd)
        return;
    m_pRootWnd->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, kMaxWidth),
                                     CEGUI::UDim(0, 150)));
    m_strTyped = text;
    // Typing starts with one character shown. Example: "hello" shows "h", and after four OnUpdate
    // calls it shows the whole word.
    m_nShown = 1;
    m_nTypedLength = static_cast<int32_t>(text.size());
    m_bNarrow = false;
    m_bTyping = true;
    RenderTyped();
}

void CChatBlebFrame::RenderTyped() {
    STRU_FORMAT_TEXT run;
    run.type = 0;
    run.colour = 0xFFFFF99D;
    run.size = 9;
    run.effectColour = 0xFF000000;
    CFormatText rich;
    // The run is rebuilt with a fixed size and colour on every render. std::max keeps a negative
    // count at zero characters.
    rich.AppendString(run, m_strTyped.substr(0, static_cast<size_t>(std::max(0, m_nShown))));
    if (m_pContent) {
        m_pContent->ResetContent();
        m_pContent->StreamIn(rich.GetText(), ToRichItems(rich.GetItems()));
    }
    Measure();
}

bool CChatBlebFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    // Expiry latches: the tick counter restarts, but m_bExpired stays set until ResetContent.
    if (++m_dwTicks >= m_byLifetime) {
        m_bExpired = true;
        m_dwTicks = 0;
    }
    // The wait reaches 1 on every call, so one character is revealed per update, capped at the
    // text length.
    if (m_bTyping && ++m_dwRevealWait >= 1) {
        m_dwRevealWait = 0;
        m_nShown = std::min(m_nShown + 1, m_nTypedLength);
        RenderTyped();
    }
    return false;
}

void CChatBlebFrame::SetTailStyle(bool tailUp) {
    if (m_pPop) {
        // The newest bubble (tailUp) takes the 27-pixel tail strip, and its background and text
        // end 13 and 15 pixels above the bottom. The 13 matches the 13 pixels the manager adds to
        // that bubble's height.
        wendrel::SetProperty(m_pPop, "Image", tailUp ? "set:GameLook5 image:bubbleBottomLeft2"
                                            : "set:GameLook5 image:bubbleBottomLeft1");
        wendrel::SetProperty(m_pPop, "UnifiedAreaRect",
                            tailUp ? "{{0,0},{1,-27},{0,72},{1,0}}" : "{{0,0},{1,-14},{0,72},{1,0}}");
    }
    if (m_pBG)
        wendrel::SetProperty(m_pBG, "UnifiedAreaRect", tailUp ? "{{0,0},{0,0},{1,0},{1,-13}}" : "{{0,0},{0,0},{1,0},{1,0}}");
    if (m_pContent) {
        wendrel::SetProperty(m_pContent, "UnifiedAreaRect",
                                tailUp ? "{{0,4},{0,4},{1,-9},{1,-15}}" : "{{0,4},{0,4},{1,-9},{1,-4}}");
        if (m_bNarrow)
            m_pContent->setXPosition(CEGUI::UDim(0, (kMinWidth - m_fContentWidth) * 0.5f - 5));
    }
}

}  // namespace KZ
