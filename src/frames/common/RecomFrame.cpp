/*
 * Builds a recommendation list for the hero's level and shows it in a read-only rich edit.
 * BuildGuideMarkup walks the level's guide entries, keeps those that IsGuideEntryListed still
 * finds unmet, heads each kind once and appends the entry's help topic text. ClampToScreen parses
 * that markup into m_text and streams it. Link clicks index back into m_text and are handed to the
 * help book frame.
 */
#include "frames/common/RecomFrame.h"

#include <CEGUI/CEGUI.h>

#include "frames/common/HelpDocFrame.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace KZ {

// Kinds 4 and 9 need a skill manager whose group 0 is absent; kind 6 stays listed while no recipe
// at index 3 or above is held, and kind 7 while none of the first three is; kinds 5, 8 and 10 to
// 13 always show, and unknown kinds never do.
bool IsGuideEntryListed(IGameCore* core, uint8_t kind, uint32_t threshold) {
    IHero* hero = core ? core->GetHero() : nullptr;
    switch (kind) {
    case 1:
        // Gold and crystal count as one purse: with a threshold of 1000, 600 gold and 300 crystal
        // still list the entry.
        return hero && hero->GetGold() + hero->GetCrystal() < static_cast<int64_t>(threshold);
    case 2: {
        IGuildMgr* guild = core ? core->GetGuildMgr() : nullptr;
        return !guild || !guild->HasGuild();
    }
    case 3: {
        IFriendMgr* friends = core ? core->GetFriendMgr() : nullptr;
        return !friends || friends->GetFriends().size() < threshold;
    }
    case 4:
    case 9: {
        ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
        return skills && !skills->GetSkillGroup(0);
    }
    case 6: {
        IFormulationMgr* recipes = hero ? hero->GetFormulationMgr() : nullptr;
        if (!recipes || recipes->GetFormulationCount() <= 3)
            return true;
        for (int32_t i = 3; i < recipes->GetFormulationCount(); ++i)
            if (recipes->HasFormulation(i))
                return false;
        return true;
    }
    case 7: {
        IFormulationMgr* recipes = hero ? hero->GetFormulationMgr() : nullptr;
        if (!recipes)
            return false;
        for (int32_t i = 0; i < 3 && i < recipes->GetFormulationCount(); ++i)
            if (recipes->HasFormulation(i))
                return false;
        return true;
    }
    case 5:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
        return true;
    default:
        return false;
    }
}

bool BuildGuideMarkup(IGameCore* core, CHelpDocFrame& help, std::set<uint8_t>& headed, std::wstring& text) {
    IGameDataMgr* data = core ? core->GetGameDataMgr() : nullptr;
    IHero* hero = core ? core->GetHero() : nullptr;
    const std::vector<STRU_GUIDE_ENTRY>* list = data && hero ? data->GetGuideList(hero->GetLevel()) : nullptr;
    if (!list)
        return false;
    text = L"<txt>";
    headed.clear();
    for (const STRU_GUIDE_ENTRY& entry : *list) {
        if (!IsGuideEntryListed(core, entry.byKind, entry.dwThreshold))
            continue;
        // The set makes each kind's heading appear once, even when entries of one kind are not
        // adjacent, and a heading is written even if its entry's topic turns out empty.
        if (headed.insert(entry.byKind).second)
            text += L" " + std::wstring(entry.pszTitle ? entry.pszTitle : L"") + L":\n";
        std::wstring topic;
        help.ShowTopicText(entry.wHelpId, topic);
        if (topic.empty())
            continue;
        // The topic's own "<txt>" and "</txt>" give way to a line break; short texts trim as far as they go.
        topic.erase(0, std::min<size_t>(5, topic.size()));
        topic.erase(topic.size() - std::min<size_t>(6, topic.size()));
        text += topic + L"\n";
    }
    text += L"</txt>";
    return true;
}

void CRecomFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    (void)id;
    (void)wParam;
    (void)lParam;
    // Any message, whatever its id, only makes sure the dialog is created; this frame subscribes
    // to nothing itself.
    if (!IsCreated() && m_pWndMgr)
        m_pWndMgr->GetDlg(L"RecomFrame", true);
}

bool CRecomFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGrid = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("RecomFrame/Grid"));
    if (m_pGrid) {
        m_pGrid->SetReadOnly(true);
        if (CEGUI::FontManager::getSingleton().isDefined("TaskTrace"))
            m_pGrid->setFont("TaskTrace");
        AddConnection(m_pGrid->subscribeEvent(CEGUI::CRichEdit::EventRichLink,
                                              CEGUI::Event::Subscriber(&CRecomFrame::OnLinkClicked, this)));
    }
    if (CEGUI::Window* close = GetChildWindow("RecomFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CRecomFrame::OnClose, this)));
    return true;
}

bool CRecomFrame::OnClose(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Only a mouse click with another button is refused; non-mouse events still close the frame.
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"RecomFrame", false, true);
    return true;
}

void CRecomFrame::ClampToScreen() {
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (!data)
        return;
    // The grid is emptied before the markup is built, so any early return below leaves it blank
    // instead of showing a stale list.
    if (m_pGrid)
        m_pGrid->ResetContent();
    auto* help = m_pWndMgr ? dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true)) : nullptr;
    std::wstring text;
    if (!help || !BuildGuideMarkup(m_pGameCore, *help, m_headed, text))
        return;
    // Rendering also needs the activity manager; without it the grid stays empty.
    if (!m_pGameCore->GetActivityMgr())
        return;
    // m_text keeps the parsed items after streaming, because OnLinkClicked looks clicked links up
    // in it by index.
    m_text.Clear();
    ParseRichMarkup(text, m_text);
    StreamFormatText(m_pGrid, m_text);
    if (m_pGrid)
        m_pGrid->ScrollToTop();
}

bool CRecomFrame::OnLinkClicked(const CEGUI::EventArgs& args) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    // The link's user value is the item index in m_text; anything from another window or out of
    // range is not handled.
    if (!link || link->window != m_pGrid || link->item.user >= static_cast<uintptr_t>(m_text.GetItemCount()))
        return false;
    auto* help = m_pWndMgr ? dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true)) : nullptr;
    if (!help)
        return false;
    m_pWndMgr->ShowFrame(L"HelpDocFrame", false, true);
    return help->HandleLink(*m_text.GetItem(static_cast<int>(link->item.user)), link->window);
}

}  // namespace KZ
