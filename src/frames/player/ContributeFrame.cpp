/*
 * Builds the contribution window from its layout, then fills it on each Refresh. Four progress
 * boxes get the hero's contribution figures, but only for the kinds the game data marks as used;
 * three rich-text boxes get help topics 7010, 7020 and 7030 passed through ContributionMarkup.
 * Links in those texts and the Url widget both lead into the help window, which is fetched from
 * the window manager on each call. Closing goes through the modal stack.
 */
#include "frames/player/ContributeFrame.h"

#include <algorithm>
#include <string>

#include <CEGUI/CEGUI.h>

#include "frames/common/HelpDocFrame.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// In order for RichEdit2, RichEdit3 and RichEdit4.
constexpr uint16_t kTopics[3] = {7010, 7020, 7030};
// Returns true so mouse moves and leaves over the progress boxes count as handled.
bool Swallow(const CEGUI::EventArgs&) { return true; }
}  // namespace

std::wstring ContributionMarkup(const std::wstring& topicText) {
    std::wstring text = topicText;
    if (!text.empty()) {
        // Example: "<txt>abc</txt>" (14 characters) loses 5 to give "abc</txt>", then the last 6
        // to give "abc", and returns "<txt>abc\n</txt>". A 3-character text is erased whole but
        // still gets the line break.
        text.erase(0, std::min<size_t>(5, text.size()));
        text.erase(text.size() - std::min<size_t>(6, text.size()));
        text += L"\n";
    }
    return L"<txt>" + text + L"</txt>";
}

bool CContributeFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    auto child = [this](const std::string& name) { return GetChildWindow(CEGUI::String("ContributeFrame/") + name.c_str()); };
    for (int n = 1; n <= 4; ++n) {
        m_pItems[n - 1] = child("ContributeItemFrame" + std::to_string(n));
        // A widget that is not an Editbox leaves the pointer null, so that box gets no ID, no
        // handlers and no figure.
        CEGUI::Window* progress = m_pProgress[n - 1] = dynamic_cast<CEGUI::Editbox*>(child("Progress" + std::to_string(n)));
        if (n <= 3) {
            m_pTexts[n - 1] = dynamic_cast<CEGUI::CRichEdit*>(child("RichEdit" + std::to_string(n + 1)));
            if (m_pTexts[n - 1])
                AddConnection(m_pTexts[n - 1]->subscribeEvent(
                    CEGUI::CRichEdit::EventRichLink, CEGUI::Event::Subscriber(&CContributeFrame::OnRichLink, this)));
        }
        if (progress) {
            // Zero-based ID, the same as the index into m_pProgress.
            progress->setID(static_cast<CEGUI::uint>(n - 1));
            AddConnection(progress->subscribeEvent(CEGUI::Window::EventMouseMove, CEGUI::Event::Subscriber(&Swallow)));
            AddConnection(progress->subscribeEvent(CEGUI::Window::EventMouseLeavesArea, CEGUI::Event::Subscriber(&Swallow)));
        }
    }
    if (CEGUI::Window* close = child("CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CContributeFrame::OnClose, this)));
    if (CEGUI::Window* url = child("Url"))
        AddConnection(url->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                          CEGUI::Event::Subscriber(&CContributeFrame::OpenContributionHelp, this)));
    CenterOnScreen();
    return true;
}

bool CContributeFrame::OnClose(const CEGUI::EventArgs&) {
    CloseThroughModalStack();
    return true;
}

void CContributeFrame::Refresh() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* record = hero ? hero->GetHeroInfo() : nullptr;
    if (!record)
        return;
    const STRU_HERO_INFO info = *record;
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    for (int k = 1; k <= 4; ++k) {
        CEGUI::Window* box = m_pProgress[k - 1];
        if (!box)
            continue;
        // Cleared first so a kind the game data does not use shows an empty box.
        box->setText("");
        if (data && data->IsContributionKindUsed(static_cast<uint8_t>(k)))
            box->setText(ToGuiString(std::to_wstring(info.anContribution[k - 1])));
    }
    auto* help = m_pWndMgr ? dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true)) : nullptr;
    if (!help)
        return;
    for (int i = 0; i < 3; ++i) {
        std::wstring text;
        // ShowTopicText fills text; an empty result still gives an empty "<txt></txt>" block.
        help->ShowTopicText(kTopics[i], text);
        CFormatText rich;
        ParseRichMarkup(ContributionMarkup(text), rich);
        if (m_pTexts[i])
            StreamFormatText(m_pTexts[i], rich);
    }
}

bool CContributeFrame::OnRichLink(const CEGUI::EventArgs& args) {
    auto* help = m_pWndMgr ? dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true)) : nullptr;
    if (!help)
        return true;
    // The help window is hidden before the link is forwarded to it.
    m_pWndMgr->HideFrameByName(L"HelpDocFrame");
    help->OnLinkClicked(args);
    return true;
}

bool CContributeFrame::OpenContributionHelp(const CEGUI::EventArgs&) {
    auto* help = m_pWndMgr ? dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true)) : nullptr;
    if (!m_pWndMgr)
        return true;
    // Toggles the help window and then asks for topic 1, but only when the help window was found.
    m_pWndMgr->ToggleFrame(L"HelpDocFrame");
    if (help)
        help->OpenTopic(1);
    return true;
}

}  // namespace KZ
