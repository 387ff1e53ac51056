/*
 * Queues story pages and shows them one at a time. AddLook loads each page's picture into a
 * renderer texture, and only the first queued page opens the window. ShowPage appends or replaces
 * the accumulated text and hands the picture to the GUI manager as the screen texture. OnUpdate
 * then reveals one more character per step and, once the text is complete, spends the page's
 * ticks. A click completes the text or calls NextPage, which drops the shown page, frees its
 * texture and either shows the next page or closes the window; closing clears the queue and leaves
 * script mode.
 */
#include "frames/common/LookFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "brunnet/Brunnet.h"
#include "frames/common/HelpDocFrame.h"
#include "moltra/Engine.h"
#include "moltra/Renderer.h"
#include "public/Trevalle/Basefun.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

CLookFrame::~CLookFrame() { ClearQueue(); }

void CLookFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    (void)lParam;
    // The page needs the dialog's child windows, so the window manager is asked to create the
    // dialog before the page is added.
    if (!IsCreated() && m_pWndMgr)
        m_pWndMgr->GetDlg(L"LookFrame", true);
    if (id != MSG_LOOK_ADD_PAGE || !wParam)
        return;
    // wParam carries a pointer to a STRU_LOOK_PAGE that is read only while handling this message.
    const auto& page = *reinterpret_cast<const STRU_LOOK_PAGE*>(wParam);
    AddLook(page.width, page.height, page.picture, page.x, page.y, page.text, page.font, page.ticks, page.replace,
            page.title, page.titleColour);
}

void CLookFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_LOOK_ADD_PAGE, this);
}

bool CLookFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pEdit = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("LookFrame/EditList"));
    if (m_pEdit) {
        m_pEdit->SetReadOnly(true);
        if (CEGUI::FontManager::getSingleton().isDefined("ChatFontLarge"))
            m_pEdit->setFont("ChatFontLarge");
    }
    m_pTextBG = GetChildWindow("LookFrame/TextBG");
    if (m_pRootWnd) {
        AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                 CEGUI::Event::Subscriber(&CLookFrame::OnClicked, this)));
        AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventSized,
                                                 CEGUI::Event::Subscriber(&CLookFrame::OnSized, this)));
    }
    if (m_pTextBG)
        AddConnection(m_pTextBG->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                CEGUI::Event::Subscriber(&CLookFrame::OnClicked, this)));
    return true;
}

void CLookFrame::AddLook(uint16_t width, uint16_t height, const std::wstring& picture, uint16_t x, uint16_t y,
                         const std::wstring& text, const std::wstring& font, int16_t ticks, uint8_t replace,
                         const std::wstring& title, uint32_t titleColour) {
    STRU_LOOK_ENTRY entry;
    entry.width = width;
    entry.height = height;
    entry.picture = picture;
    entry.x = x;
    entry.y = y;
    entry.text = text;
    entry.font = font;
    entry.ticks = ticks;
    entry.replace = replace;
    entry.title = title;
    entry.titleColour = titleColour;
    IRenderer* renderer = GetRenderer();
    // A texture is made only when the picture is named, its size is non-zero and a renderer
    // exists; otherwise texture stays 0.
    if (!picture.empty() && width && height && renderer) {
        entry.texture = renderer->CreateHandle(RENDER_HANDLE_TEXTURE);
        if (entry.texture)
            renderer->LoadTextureFile(entry.texture, WideToGbk(picture).c_str(), 0);
    }
    m_queue.push_back(std::move(entry));
    // Only the page that makes the queue non-empty opens the window and starts; later pages wait
    // until NextPage reaches them.
    if (m_queue.size() != 1 || !m_pWndMgr)
        return;
    m_pWndMgr->GetDlg(L"LookFrame", true);
    m_pWndMgr->ShowFrame(L"LookFrame", true, true);
    if (m_pRootWnd)
        m_pRootWnd->show();
    ShowPage(m_queue.front());
    PlaceTextBackground(m_queue.front());
}

void CLookFrame::PlaceTextBackground(const STRU_LOOK_ENTRY& entry) {
    if (!m_pTextBG)
        return;
    IRenderer* renderer = GetRenderer();
    const int screenWidth = renderer ? renderer->GetScreenWidth() : 800;
    float x = entry.x;
    float y = entry.y;
    // Wider screens shift the text background by a fixed offset. At 800 pixels or less, or without
    // a renderer, the page's own x and y are used.
    if (screenWidth > 800) {
        // The pages are laid out for 800x600; wider screens centre that area (1024x768: +112, +84).
        x += 100;
        y += 84;
    }
    m_pTextBG->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)));
}

bool CLookFrame::OnSized(const CEGUI::EventArgs&) {
    if (!m_queue.empty())
        PlaceTextBackground(m_queue.front());
    return true;
}

void CLookFrame::ShowPage(const STRU_LOOK_ENTRY& entry) {
    m_title = entry.title;
    m_dwTitleColour = entry.titleColour;
    // With replace, the separator is discarded along with the old text; otherwise the new text
    // follows a newline. m_nShown starts just past the old text, so only the new part is typed
    // out: "abc" plus "de" gives "abc\nde" with 4 of 6 characters shown.
    if (!m_accumulated.empty())
        m_accumulated += L"\n";
    if (entry.replace) {
        m_accumulated = entry.text;
        m_nLength = 0;
    } else {
        m_accumulated += entry.text;
    }
    m_nShown = m_nLength + 1;
    m_nLength = static_cast<int32_t>(m_accumulated.size());
    if (m_pEdit && !entry.font.empty()) {
        const CEGUI::String font = ToGuiString(entry.font);
        if (CEGUI::FontManager::getSingleton().isDefined(font))
            m_pEdit->setFont(font);
    }
    m_dwTexture = entry.texture;
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->SetScreenTexture(entry.width, entry.height, entry.texture);
    ClampToScreen();
}

void CLookFrame::ClampToScreen() {
    // Redraws the title and the first m_nShown characters from scratch. With no text, or a shown
    // count past the length, the window is hidden instead. Every call restarts the step timer.
    if (!m_accumulated.empty() && m_nLength >= m_nShown) {
        m_text.Clear();
        if (m_pEdit)
            m_pEdit->ResetContent();
        STRU_FORMAT_TEXT title;
        title.colour = m_dwTitleColour;
        title.size = 8;
        if (!m_title.empty())
            m_text.AppendString(title, m_title);
        STRU_FORMAT_TEXT body;
        body.colour = 0xFFFFFFFFu;
        body.size = 8;
        m_text.AppendString(body, m_accumulated.substr(0, static_cast<size_t>(m_nShown)));
        StreamFormatText(m_pEdit, m_text);
    } else if (m_pRootWnd) {
        m_pRootWnd->hide();
    }
    m_dwLastStep = TimeGet_S();
}

bool CLookFrame::OnUpdate() {
    if (!IsCreated() || m_queue.empty())
        return false;
    // A step comes only once more than kStepMs has passed since the last one, as measured by
    // TimeGet_S.
    if (TimeGet_S() - m_dwLastStep <= kStepMs)
        return false;
    if (m_nShown < m_nLength)
        ++m_nShown;
    m_dwLastStep = TimeGet_S();
    ClampToScreen();
    STRU_LOOK_ENTRY& first = m_queue.front();
    // Once the text is complete, each step takes 50 off a non-zero ticks. A start of 120 turns the
    // page on the third step (70, 20, -30), and a negative start turns it on the first step.
    if (m_nShown >= m_nLength && first.ticks != 0) {
        first.ticks = static_cast<int16_t>(first.ticks - 50);
        if (first.ticks < 1)
            NextPage();
    }
    return false;
}

bool CLookFrame::OnClicked(const CEGUI::EventArgs&) {
    // A first click shows the rest of the text at once; a click on complete text turns the page.
    if (m_nShown < m_nLength) {
        m_nShown = m_nLength;
        ClampToScreen();
    } else {
        NextPage();
    }
    return true;
}

void CLookFrame::NextPage() {
    // The shown page is found by its texture, the one ShowPage last set. If none matches, nothing
    // is removed.
    auto it = m_queue.begin();
    while (it != m_queue.end() && it->texture != m_dwTexture)
        ++it;
    if (it == m_queue.end())
        return;
    const uint32_t done = it->texture;
    m_queue.erase(it);
    if (!m_queue.empty()) {
        ShowPage(m_queue.front());
        // The old texture is freed only after the next page's picture has replaced it on screen.
        FreeTexture(done);
        return;
    }
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->SetScreenTexture(0, 0, 0);
    m_dwTexture = 0;
    FreeTexture(done);
    OnClose(CEGUI::EventArgs());
}

void CLookFrame::FreeTexture(uint32_t texture) {
    if (!texture)
        return;
    if (IRenderer* renderer = GetRenderer())
        renderer->FreeHandle(texture);
}

void CLookFrame::ClearQueue() {
    for (const STRU_LOOK_ENTRY& entry : m_queue)
        FreeTexture(entry.texture);
    m_queue.clear();
}

bool CLookFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pRootWnd)
        m_pRootWnd->hide();
    m_accumulated.clear();
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"LookFrame");
    // One shown of zero length makes ClampToScreen hide the window until a new page arrives.
    m_nShown = 1;
    m_nLength = 0;
    // Pages left over would keep the next story from starting, and their pictures would stay loaded.
    if (m_dwTexture) {
        if (CGuiMgr* mgr = CGuiMgr::GetInstance())
            mgr->SetScreenTexture(0, 0, 0);
        m_dwTexture = 0;
    }
    ClearQueue();
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->SetScriptMode(false);
    return true;
}

}  // namespace KZ
