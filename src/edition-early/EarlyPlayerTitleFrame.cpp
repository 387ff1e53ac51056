/*
 * Shows the titles the hero owns in a list, puts the chosen title's text in a label, and makes
 * that title the hero's shown title when the change button is pressed. Create must run first: it
 * binds the list, the label, the buttons and the game-data manager that the other methods read.
 * LoadOwnedTitles fills the list from the hero's record, reusing pooled items whose ID is the
 * title's position in that record. OnTitleSelected stores that position, and OnChangeClicked
 * checks it again against the current record before it sends the title ID through SetShownTitle
 * and closes the window.
 */
#include "edition-early/EarlyPlayerTitleFrame.h"

#include <algorithm>
#include <string>

#include <CEGUI/CEGUI.h>

#include "quenby/GameCore.h"
#include "wnd/GuiText.h"

namespace KZ {

CEarlyPlayerTitleFrame::CEarlyPlayerTitleFrame() = default;

// The pooled items are freed only after the list has let go of them, so the list never holds freed
// pointers.
CEarlyPlayerTitleFrame::~CEarlyPlayerTitleFrame() {
    // The list does not own its items.
    if (m_bCreated && m_pList)
        m_pList->resetList();
    ClearListItemPool(m_pool);
}

bool CEarlyPlayerTitleFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // A missing game core leaves m_pGameData null, and LoadOwnedTitles then shows an empty list.
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    auto child = [this](const char* name) { return GetChildWindow(CEGUI::String("PlayerTitleFrame/") + name); };
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event,
                       bool (CEarlyPlayerTitleFrame::*handler)(const CEGUI::EventArgs&)) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    m_pList = dynamic_cast<CEGUI::Listbox*>(child("Listbox"));
    m_pText = child("Text");
    bind(child("ChgButton"), CEGUI::Window::EventMouseButtonUp, &CEarlyPlayerTitleFrame::OnChangeClicked);
    bind(child("CancelButton"), CEGUI::Window::EventMouseClick, &CEarlyPlayerTitleFrame::OnCancelClicked);
    bind(m_pList, CEGUI::Listbox::EventSelectionChanged, &CEarlyPlayerTitleFrame::OnTitleSelected);
    return true;
}

bool CEarlyPlayerTitleFrame::OnClose(const CEGUI::EventArgs&) {
    CloseThroughModalStack();
    return true;
}

bool CEarlyPlayerTitleFrame::OnCancelClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

void CEarlyPlayerTitleFrame::LoadOwnedTitles() {
    // Each reload drops the old choice, so a change click before a new selection does nothing.
    m_nSelectedPos = -1;
    if (m_pText)
        m_pText->setText("");
    if (!m_pList)
        return;
    m_pList->resetList();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!info || !m_pGameData)
        return;
    // The count comes from the game logic: never past the record's entries.
    const size_t count = std::min<size_t>(info->byTitleCount, STRU_HERO_INFO::kMaxTitles);
    // The pool is indexed by title position, so it must hold at least count items before m_pool[i]
    // is used.
    GrowListItemPool(count, m_pool);
    for (size_t i = 0; i < count; ++i) {
        // A title ID the game data cannot resolve is skipped; its pool slot stays unused and its
        // position cannot be chosen.
        const STRU_TITLE_INFO* title = m_pGameData->GetTitle(info->titles[i].dwTitleId);
        if (!title)
            continue;
        // The item carries its position among the owned titles.
        SetListItem(title->strName, m_pool[i], 0, static_cast<uint32_t>(i));
        m_pList->addItem(m_pool[i]);
    }
}

bool CEarlyPlayerTitleFrame::OnTitleSelected(const CEGUI::EventArgs&) {
    const CEGUI::ListboxItem* item = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    if (!item)
        return true;
    // The item ID is the position set in LoadOwnedTitles, not the title ID; OnChangeClicked reads
    // the title ID from the hero's record at that position.
    m_nSelectedPos = static_cast<int32_t>(item->getID());
    if (m_pText)
        m_pText->setText(item->getText());
    return true;
}

bool CEarlyPlayerTitleFrame::OnChangeClicked(const CEGUI::EventArgs&) {
    // This is -1 after each reload until a row is selected.
    if (m_nSelectedPos < 0)
        return true;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    // With no hero record the count is 0, so the check below also covers a missing hero or record.
    const size_t count = info ? std::min<size_t>(info->byTitleCount, STRU_HERO_INFO::kMaxTitles) : 0;
    // The owned list may have shrunk since it was shown: a position past its end applies nothing.
    if (static_cast<size_t>(m_nSelectedPos) >= count)
        return true;
    // The header value, a kind of 0 and the chosen title ID make up the record passed to
    // SetShownTitle with 1 as its first argument.
    STRU_HERO_VALUE value;
    value.dwHeader = kValueHeader;
    value.byKind = 0;
    value.dwValue = info->titles[m_nSelectedPos].dwTitleId;
    hero->SetShownTitle(1, value);
    CloseThroughModalStack();
    return true;
}

}  // namespace KZ
