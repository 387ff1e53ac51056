/*
 * Lists the game data's titles tab by tab, colours those the hero owns, and shows for the picked
 * title how long it lasts, what it gives and its description. LoadOwnedTitles copies the hero
 * record's owned titles into m_owned, which IsTitleOwned, CanExchange and the time text all read.
 * FillTitleList then rebuilds the list for one tab from the game data, reusing pooled items. A
 * titles-changed message reloads both, and ClampToScreen does the same each time the window is
 * placed. Selecting an entry stores its id in m_nSelected, which the change button sends as the
 * shown title; the exchange button trades activity points for an unowned title on tab 5.
 */
#include "frames/player/PlayerTitleFrame.h"

#include <ctime>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiUtil.h"
#include "frames/bars/BarHelpers.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Message id whose arrival makes the frame reload the owned titles and refill the current tab.
constexpr uint32_t kTitlesChanged = 0x20081B;
constexpr uint32_t kOwnedColour = 0xFF00D343, kOtherColour = 0xFFCCE0DF;
constexpr uint32_t kPartnerTitles[2] = {125, 126};

// Replaces the edit's content with the text as one run spanning all of it, in white at size 9; a
// null edit does nothing.
void StreamText(CEGUI::CRichEdit* edit, const std::wstring& text) {
    if (!edit)
        return;
    CEGUI::STRU_RICH_ITEM run;
    run.type = 0;
    run.start = 0;
    run.length = static_cast<uint32_t>(text.size());
    run.colour = 0xFFFFFFFF;
    run.size = 9;
    run.effect = 0;
    run.effectColour = 0xFF000000;
    edit->StreamIn(text, {run});
}
}  // namespace

CPlayerTitleFrame::CPlayerTitleFrame() = default;

CPlayerTitleFrame::~CPlayerTitleFrame() {
    // The list does not own its items.
    if (m_bCreated && m_pList)
        m_pList->resetList();
    // Runs after the list is reset, so the list holds no pointer to the items freed here; the
    // reset is skipped when the window was never created.
    ClearListItemPool(m_pool);
}

void CPlayerTitleFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Subscribing here is what lets OnMessage hear of title changes; such messages are ignored
    // until Create has run.
    if (m_pPublisher)
        m_pPublisher->Subscribe(kTitlesChanged, this);
}

void CPlayerTitleFrame::OnMessage(uint32_t id, MsgValue, MsgValue) {
    if (id != kTitlesChanged || !m_bCreated)
        return;
    // The owned set is reloaded before the fill so the colours and partner entries follow the new
    // set.
    LoadOwnedTitles();
    FillTitleList(m_dwTab);
}

bool CPlayerTitleFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Game data is cached once here; with no game core it stays null and each fill lists only the
    // "无" item.
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    // Child names get the "PlayerTitleFrame/" prefix; bind skips windows the layout lacks, so a
    // missing button simply stays inert.
    auto child = [this](const char* name) { return GetChildWindow(CEGUI::String("PlayerTitleFrame/") + name); };
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, bool (CPlayerTitleFrame::*handler)(const CEGUI::EventArgs&)) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    m_pList = dynamic_cast<CEGUI::Listbox*>(child("Listbox"));
    m_pTime = child("Listbox1");
    m_pEffect = dynamic_cast<CEGUI::CRichEdit*>(child("Listbox2"));
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(child("Listbox3"));
    m_pExchange = child("ExChgButton");
    m_pTab = dynamic_cast<CEGUI::TabControl*>(child("TabCtrl"));
    bind(child("ChgButton"), CEGUI::Window::EventMouseButtonUp, &CPlayerTitleFrame::OnChangeClicked);
    bind(child("Close"), CEGUI::Window::EventMouseClick, &CPlayerTitleFrame::OnClose);
    bind(m_pExchange, CEGUI::Window::EventMouseClick, &CPlayerTitleFrame::OnExchangeClicked);
    bind(m_pList, CEGUI::Listbox::EventSelectionChanged, &CPlayerTitleFrame::OnTitleSelected);
    bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CPlayerTitleFrame::OnTabChanged);
    m_pNone = std::make_unique<CSelectListBoxItem_ManualDelete>();
    return true;
}

bool CPlayerTitleFrame::OnClose(const CEGUI::EventArgs& args) {
    // Only the left button closes the window; other buttons leave the event unhandled.
    if (!IsLeftButton(args))
        return false;
    CloseThroughModalStack();
    return true;
}

void CPlayerTitleFrame::ClampToScreen() {
    if (!m_pRootWnd)
        return;
    // The window opens with its top-right corner at the cursor.
    const CEGUI::Vector2f cursor = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    const CEGUI::Sizef size = m_pRootWnd->getPixelSize();
    // The left edge is the cursor x minus the width: with the cursor at (800, 300) and a width of
    // 250, the window goes to (550, 300).
    m_pRootWnd->setPosition(CEGUI::UVector2(CEGUI::UDim(0, cursor.d_x - size.d_width), CEGUI::UDim(0, cursor.d_y)));
    LoadOwnedTitles();
    // m_dwTab is zeroed before tab 0 is selected, so if that selection raises OnTabChanged it sees
    // no change and does not fill; the explicit fill below then runs once.
    m_dwTab = 0;
    if (m_pTab && m_pTab->getTabCount() > 0)
        m_pTab->setSelectedTabAtIndex(0);
    FillTitleList(0);
}

void CPlayerTitleFrame::LoadOwnedTitles() {
    m_nSelected = 0;
    m_owned.clear();
    if (m_pList)
        m_pList->resetList();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!info || !m_pGameData)
        return;
    // The count comes from the game logic: never past the record's entries.
    const size_t count = std::min<size_t>(info->byTitleCount, STRU_HERO_INFO::kMaxTitles);
    GrowListItemPool(count, m_pool);
    // Titles the game data does not know are skipped, so m_owned holds only titles it can
    // describe; pool item i stays tied to record entry i, so a skipped entry leaves its item
    // unused.
    for (size_t i = 0; i < count; ++i) {
        const STRU_TITLE_INFO* title = m_pGameData->GetTitle(info->titles[i].dwTitleId);
        if (!title)
            continue;
        SetListItem(title->strName, m_pool[i], 0, title->dwId);
        if (m_pList)
            m_pList->addItem(m_pool[i]);
        m_owned.push_back(info->titles[i]);
    }
}

// Linear search over the owned set; the first entry with the id wins.
const STRU_OWNED_TITLE* CPlayerTitleFrame::FindOwned(uint32_t titleId) const {
    for (const STRU_OWNED_TITLE& t : m_owned)
        if (t.dwTitleId == titleId)
            return &t;
    return nullptr;
}

bool CPlayerTitleFrame::IsTitleOwned(uint32_t titleId) const { return FindOwned(titleId) != nullptr; }

void CPlayerTitleFrame::FillTitleList(uint32_t tab) {
    if (m_pExchange) {
        // The exchange button is shown only on tab 5 and starts disabled; OnTitleSelected enables
        // it when CanExchange passes.
        m_pExchange->setEnabled(false);
        m_pExchange->setVisible(tab == 5);
    }
    // A tab past 7 leaves the list as it was; tab 7 fetches no titles and so lists only the "无"
    // item.
    if (tab > 7 || !m_pList)
        return;
    m_pList->resetList();
    if (m_pTime)
        m_pTime->setText("");
    if (m_pEffect)
        m_pEffect->ResetContent();
    if (m_pDesc)
        m_pDesc->ResetContent();
    std::vector<const STRU_TITLE_INFO*> titles;
    if (m_pGameData) {
        // Tab 0 lists every title, tabs 1 to 4 the type of the same number, tab 5 type 6 and tab 6
        // type 5.
        if (tab == 0)
            titles = m_pGameData->GetTitles();
        else if (tab <= 4)
            titles = m_pGameData->GetTitlesOfType(static_cast<uint8_t>(tab));
        else if (tab == 5)
            titles = m_pGameData->GetTitlesOfType(6);
        else if (tab == 6)
            titles = m_pGameData->GetTitlesOfType(5);
    }
    // Grown so that index b exists for each fetched title.
    GrowListItemPool(titles.size() + 1, m_pool);
    if (m_pNone) {
        // The "无" entry has id 0 and heads each tab; selecting it makes m_nSelected 0, which
        // OnChangeClicked sends without setting a title id.
        SetListItem(L"无", m_pNone.get(), kOwnedColour, 0);
        m_pList->addItem(m_pNone.get());
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    const int32_t partner = info ? info->nPartnerId : 0;
    for (size_t b = 0; b < titles.size(); ++b) {
        const STRU_TITLE_INFO* title = titles[b];
        if (title->dwId == 1465 || title->dwId == 1466)
            continue;
        std::wstring text = title->strName;
        // Partner titles appear only when the hero has a partner (id neither 0 nor -1) and owns
        // the title; the partner's friend-list name is put in front when that friend is found,
        // otherwise the plain name shows.
        if (title->dwId == kPartnerTitles[0] || title->dwId == kPartnerTitles[1]) {
            if (partner == 0 || partner == -1 || !IsTitleOwned(title->dwId))
                continue;
            IFriendMgr* friends = m_pGameCore->GetFriendMgr();
            const STRU_FRIEND_ENTRY* entry = friends ? friends->FindFriend(static_cast<uint32_t>(partner)) : nullptr;
            if (entry)
                text = std::wstring(entry->name) + L"的" + title->strName;
        }
        SetListItem(text, m_pool[b], IsTitleOwned(title->dwId) ? kOwnedColour : kOtherColour, title->dwId);
        m_pList->addItem(m_pool[b]);
    }
}

bool CPlayerTitleFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (!m_pTab)
        return true;
    const uint32_t index = static_cast<uint32_t>(m_pTab->getSelectedTabIndex());
    // Refills only on a real change, so a repeated event for the shown tab does not rebuild the
    // list.
    if (index != m_dwTab) {
        m_dwTab = index;
        FillTitleList(index);
    }
    return true;
}

bool CPlayerTitleFrame::CanExchange(uint32_t titleId) const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_LOOK_INFO* look = hero ? hero->GetLookInfo() : nullptr;
    const STRU_TITLE_EXCHANGE* exchange = m_pGameData ? m_pGameData->GetTitleExchange(titleId) : nullptr;
    // Every condition must hold: a look record and an exchange record exist, the title is not
    // owned, tab 5 is showing, the activity points cover the cost, and the kind matches the hero's
    // or is 2. With a cost of 300 and 250 points, the answer is false.
    return look && exchange && !IsTitleOwned(titleId) && m_dwTab == 5 && look->dwActivityB >= exchange->dwCost &&
           (static_cast<uint8_t>(look->chKind) == exchange->byKind || exchange->byKind == 2);
}

bool CPlayerTitleFrame::OnTitleSelected(const CEGUI::EventArgs&) {
    if (m_pExchange)
        m_pExchange->setEnabled(false);
    CEGUI::ListboxItem* item = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    if (!item)
        return true;
    // The item id is the title id; it is stored before the lookup, so a failed lookup still
    // records the pick.
    m_nSelected = static_cast<int32_t>(item->getID());
    const STRU_TITLE_INFO* title = m_pGameData ? m_pGameData->GetTitle(static_cast<uint32_t>(m_nSelected)) : nullptr;
    if (!title)
        return false;
    if (m_pExchange && CanExchange(title->dwId))
        m_pExchange->setEnabled(true);
    const STRU_OWNED_TITLE* owned = FindOwned(title->dwId);
    std::wstring time;
    // Unowned titles show their hours, owned ones with expiry 0 show the permanent text, and the
    // rest show their remaining time.
    if (!owned) {
        time = std::to_wstring(title->wHours) + L"小时";
    } else if (owned->nExpiry == 0) {
        time = L"永久";
    } else {
        // Server time is local time plus the core's offset, and the remainder is floored at 0 so a
        // lapsed title reads as zero. With expiry 8600 and now 5000, 3600 seconds are formatted.
        const int64_t now = static_cast<int64_t>(std::time(nullptr)) + m_pGameCore->GetServerTimeOffset();
        const int64_t remaining = std::max<int64_t>(owned->nExpiry - now, 0);
        time = FormatTimeSpan(static_cast<uint32_t>(remaining), true);
    }
    if (m_pTime)
        m_pTime->setText(ToGuiString(time));
    const STRU_TITLE_BONUS* bonus = m_pGameData->GetTitleBonus(title->wBonusKey);
    if (!bonus)
        return false;
    const wchar_t* effect = m_pGameData->GetEffectText(bonus->wEffectId);
    // Without an effect text all three views are cleared, including the time set above, and the
    // event is reported unhandled.
    if (!effect) {
        if (m_pTime)
            m_pTime->setText("");
        if (m_pEffect)
            m_pEffect->ResetContent();
        if (m_pDesc)
            m_pDesc->ResetContent();
        return false;
    }
    StreamText(m_pEffect, effect);
    StreamText(m_pDesc, title->strDesc);
    return true;
}

bool CPlayerTitleFrame::OnChangeClicked(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return true;
    STRU_HERO_VALUE value;
    // An unowned pick is refused with text 30015 and the window stays open; the "无" id 0 skips the
    // check.
    if (m_nSelected != 0) {
        if (!IsTitleOwned(static_cast<uint32_t>(m_nSelected))) {
            ShowText(30015);
            return true;
        }
        value.dwValue = static_cast<uint32_t>(m_nSelected);
    }
    // The window closes only after the request has been made.
    hero->SetShownTitle(1, value);
    CloseThroughModalStack();
    return true;
}

bool CPlayerTitleFrame::OnExchangeClicked(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    CEGUI::ListboxItem* item = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    // Checked again at click time because the points, the owned set or the tab may have changed
    // since the button was enabled.
    if (hero && item && CanExchange(item->getID()))
        hero->ExchangeTitle(item->getID());
    return true;
}

}  // namespace KZ
