/*
 * Runs the player search panel, which has an exact mode for an ID or nickname and a condition
 * mode. Condition mode packs the combo choices (sex, region, signs, age) into two 32-bit words.
 * Create fills the combos from fixed tables and the region table and wires the buttons. OnSearch
 * sends requests through the game core's player search, and m_bPending blocks exact searches until
 * the answer message arrives. OnMessage then fills the result list from a pool of cells this frame
 * owns, and the add-friend, info, talk and visit buttons act on the player ID stored in the
 * selected result.
 */
#include "frames/social/SearchPlayerFrame.h"

#include <CEGUI/CEGUI.h>

#include <cstdlib>
#include <string>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/social/FriendFrame.h"
#include "frames/social/NpcSocialServices.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

constexpr uint32_t kMsgAnswer = 0x200B16, kMsgCreate = 0x139;
constexpr uint32_t kResultOk = 0x80000000u;

// Combo entries in display order; the first entry means no restriction, and the selected index is
// what PackConditions receives.
const wchar_t* const kAges[] = {L"不限", L"18～22", L"23～30", L"31～40", L"40以上"};
// Lower and upper age sent per entry; 255/255 any, an upper 0 no bound.
const uint8_t kAgeRange[][2] = {{255, 255}, {18, 22}, {23, 30}, {31, 40}, {40, 0}};
const wchar_t* const kSexes[] = {L"不限", L"男", L"女"};
const wchar_t* const kStars[] = {L"不限", L"白羊", L"金牛", L"双子", L"巨蟹", L"狮子", L"处女",
                                 L"天秤", L"天蝎", L"射手", L"魔羯", L"水瓶", L"双鱼"};
const wchar_t* const kZodiac[] = {L"不限", L"鼠", L"牛", L"虎", L"兔", L"龙", L"蛇",
                                  L"马", L"羊", L"猴", L"鸡", L"狗", L"猪"};

// A result cell; a cell with a number as its user data sorts by the number.
class CSearchCell : public CEGUI::ListboxTextItem {
public:
    // The final false turns auto-delete off, so the list never deletes these cells; m_cells owns
    // them, which is why the destructor detaches them first.
    CSearchCell() : CEGUI::ListboxTextItem("", 0, nullptr, false, false) {}
    bool m_bNumber = false;
    // Two numeric cells compare by the number in their user data, so level 9 sorts before level
    // 10; any other pair falls back to text comparison.
    bool operator<(const CEGUI::ListboxItem& rhs) const override {
        const auto* other = dynamic_cast<const CSearchCell*>(&rhs);
        if (m_bNumber && other && other->m_bNumber)
            return reinterpret_cast<uintptr_t>(getUserData()) < reinterpret_cast<uintptr_t>(other->getUserData());
        return CEGUI::ListboxTextItem::operator<(rhs);
    }
};

// Replaces the combo's entries with texts, each item's ID being its index.
void Fill(CEGUI::Combobox* combo, const wchar_t* const* texts, size_t count) {
    if (!combo)
        return;
    combo->resetList();
    for (size_t i = 0; i < count; ++i)
        combo->addItem(new CEGUI::ListboxTextItem(ToGuiString(texts[i]), static_cast<CEGUI::uint>(i)));
}

// Selects the entry and copies its text into the edit area so the combo shows it; a null combo or
// an index out of range changes nothing.
void SelectEntry(CEGUI::Combobox* combo, size_t index) {
    if (!combo || index >= combo->getItemCount())
        return;
    combo->clearAllSelections();
    combo->setItemSelectState(index, true);
    combo->setText(combo->getListboxItemFromIndex(index)->getText());
}

// The chosen entry, -1 when none.
int Chosen(const CEGUI::Combobox* combo) {
    const CEGUI::ListboxItem* item = combo ? combo->getSelectedItem() : nullptr;
    return item ? static_cast<int>(combo->getItemIndex(item)) : -1;
}

bool LeftButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}

// Reads at most 41 UTF-16 units, stopping earlier at a zero.
std::wstring RegionName(const STRU_REGION_ENTRY& entry) {
    size_t n = 0;
    while (n < 41 && entry.szName[n])
        ++n;
    return Utf16ToWide(entry.szName, n);
}

}  // namespace

CSearchPlayerPanelFrame::~CSearchPlayerPanelFrame() {
    // The cells are the window's own: out of the list first.
    DetachPooledItems(m_pResults);
}

// Null without a game core or search service; callers then send nothing.
IPlayerSearch* CSearchPlayerPanelFrame::Search() const {
    return m_pGameCore ? m_pGameCore->GetPlayerSearch() : nullptr;
}

// Choice indices count the unrestricted entry as 0, so each field sends index - 1, and 0 becomes
// all ones in its field (15 in a sign nibble). Example: sex 2, province 0, city 0, star 3, zodiac
// 0 and age 4 give bytes 01 FF FF FF and 2F 28 00 00. That makes first 0xFFFFFF01 and second
// 0x0000282F.
void CSearchPlayerPanelFrame::PackConditions(const STRU_SEARCH_CHOICES& c, uint32_t* first, uint32_t* second) {
    uint8_t bytes[8] = {};
    bytes[0] = c.sex > 0 ? static_cast<uint8_t>(c.sex - 1) : 255;
    bytes[1] = c.province > 0 ? static_cast<uint8_t>(c.province - 1) : 255;
    const uint16_t city = c.city > 0 ? static_cast<uint16_t>(c.city - 1) : 0xFFFF;
    bytes[2] = static_cast<uint8_t>(city & 0xFF);
    bytes[3] = static_cast<uint8_t>(city >> 8);
    if (c.zodiac < 0) {
        bytes[4] = 0xFF;  // no zodiac choice: the whole signs byte reads "any"
    } else {
        const uint8_t star = c.star > 0 ? static_cast<uint8_t>(c.star - 1) : 15;
        const uint8_t zodiac = c.zodiac > 0 ? static_cast<uint8_t>(c.zodiac - 1) : 15;
        bytes[4] = static_cast<uint8_t>(star << 4 | (zodiac & 0x0F));
    }
    // An age index outside 0 to 4, including -1 for no selection, falls back to the unrestricted
    // range.
    const int age = c.age >= 0 && c.age < 5 ? c.age : 0;
    bytes[5] = kAgeRange[age][0];
    bytes[6] = kAgeRange[age][1];
    bytes[7] = 0;  // reserved, sent as 0
    *first = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
             static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    *second = static_cast<uint32_t>(bytes[4]) | static_cast<uint32_t>(bytes[5]) << 8 |
              static_cast<uint32_t>(bytes[6]) << 16 | static_cast<uint32_t>(bytes[7]) << 24;
}

bool CSearchPlayerPanelFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pRegions = m_pGameCore ? m_pGameCore->GetRegionTable() : nullptr;
    m_pExact = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("SearchPlayerPanelFrame/Radio1"));
    m_pCondition = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("SearchPlayerPanelFrame/Radio2"));
    m_pResults = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("SearchPlayerPanelFrame/MasterInformation"));
    auto combo = [this](const char* path) { return dynamic_cast<CEGUI::Combobox*>(GetChildWindow(path)); };
    m_pAge = combo("SearchPlayerPanelFrame/MasterAge");
    m_pSex = combo("SearchPlayerPanelFrame/MasterSex");
    m_pProvince = combo("SearchPlayerPanelFrame/MasterProvince");
    m_pCity = combo("SearchPlayerPanelFrame/MasterCity");
    m_pStar = combo("SearchPlayerPanelFrame/Horoscope");
    m_pZodiac = combo("SearchPlayerPanelFrame/ChineseSize");
    // Condition mode is the starting mode; Refresh reads the radio states to show the matching
    // panel.
    if (m_pCondition)
        m_pCondition->setSelected(true);
    if (m_pResults) {
        m_pResults->addColumn(ToGuiString(L"昵称"), 0, CEGUI::UDim(0, 180));
        m_pResults->addColumn(ToGuiString(L"等级"), 1, CEGUI::UDim(0, 80));
        m_pResults->addColumn(ToGuiString(L"职业"), 2, CEGUI::UDim(0, 80));
        // User sorting relies on CSearchCell's comparison for the level column.
        m_pResults->setUserSortControlEnabled(true);
        m_pResults->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
    }
    // The ID box takes up to 10 characters and the nickname box up to 7.
    if (auto* id = dynamic_cast<CEGUI::Editbox*>(GetChildWindow("SearchPlayerPanelFrame/PlayerID")))
        id->setMaxTextLength(10);
    if (auto* nick = dynamic_cast<CEGUI::Editbox*>(GetChildWindow("SearchPlayerPanelFrame/NickName")))
        nick->setMaxTextLength(7);
    Fill(m_pAge, kAges, 5);
    Fill(m_pSex, kSexes, 3);
    Fill(m_pStar, kStars, 13);
    Fill(m_pZodiac, kZodiac, 13);
    // Province entry k has item ID k and shows table entry k, with table entry 0 skipped, so a
    // chosen index is the table index that OnProvinceChanged reads.
    if (m_pProvince) {
        m_pProvince->resetList();
        m_pProvince->addItem(new CEGUI::ListboxTextItem(ToGuiString(L"不限"), 0));
        const std::vector<STRU_REGION_ENTRY>* provinces = m_pRegions ? m_pRegions->GetProvinces() : nullptr;
        for (size_t k = 1; provinces && k < provinces->size(); ++k)
            m_pProvince->addItem(new CEGUI::ListboxTextItem(ToGuiString(RegionName((*provinces)[k])),
                                                            static_cast<CEGUI::uint>(k)));
    }
    const std::vector<STRU_REGION_ENTRY>* provinces = m_pRegions ? m_pRegions->GetProvinces() : nullptr;
    // The city list starts with the cities of table entry 0, using the low byte of its wId, the
    // same entry OnProvinceChanged uses for the unrestricted choice.
    FillCities(provinces && !provinces->empty() ? static_cast<uint8_t>((*provinces)[0].wId & 0xFF) : 0);
    // Every combo starts on its first, unrestricted entry.
    for (CEGUI::Combobox* c : {m_pAge, m_pSex, m_pProvince, m_pCity, m_pStar, m_pZodiac})
        SelectEntry(c, 0);

    if (m_pResults)
        AddConnection(m_pResults->subscribeEvent(
            CEGUI::Window::EventMouseDoubleClick, CEGUI::Event::Subscriber(&CSearchPlayerPanelFrame::OnDoubleClick, this)));
    const std::pair<const char*, bool (CSearchPlayerPanelFrame::*)(const CEGUI::EventArgs&)> buttons[] = {
        {"SearchPlayerPanelFrame/Search", &CSearchPlayerPanelFrame::OnSearch},
        {"SearchPlayerPanelFrame/ReFindBtn", &CSearchPlayerPanelFrame::OnSearchAgain},
        {"SearchPlayerPanelFrame/CloseButton", &CSearchPlayerPanelFrame::OnCloseClicked},
        {"SearchPlayerPanelFrame/AddFriend", &CSearchPlayerPanelFrame::OnAddFriend},
        {"SearchPlayerPanelFrame/LookInfo", &CSearchPlayerPanelFrame::OnLookInfo},
        {"SearchPlayerPanelFrame/Radio1", &CSearchPlayerPanelFrame::OnExactMode},
        {"SearchPlayerPanelFrame/Radio2", &CSearchPlayerPanelFrame::OnConditionMode},
        {"SearchPlayerPanelFrame/Talk", &CSearchPlayerPanelFrame::OnTalk},
        {"SearchPlayerPanelFrame/Visit", &CSearchPlayerPanelFrame::OnVisit}};
    // Buttons absent from the layout are skipped.
    for (const auto& button : buttons)
        if (CEGUI::Window* w = GetChildWindow(button.first))
            AddConnection(w->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(button.second, this)));
    // Accepting a province refills the city combo.
    if (m_pProvince)
        AddConnection(m_pProvince->subscribeEvent(
            CEGUI::Combobox::EventListSelectionAccepted,
            CEGUI::Event::Subscriber(&CSearchPlayerPanelFrame::OnProvinceChanged, this)));
    CenterOnScreen();
    return true;
}

void CSearchPlayerPanelFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher) {
        publisher->Subscribe(kMsgAnswer, this);
        publisher->Subscribe(kMsgCreate, this);
    }
}

// Any answer ends a pending exact search. kResultOk, or a code whose low 31 bits equal 0x30000D4C,
// fills the results; any other code is shown as a hint with the code as its text ID.
void CSearchPlayerPanelFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id != kMsgAnswer || !m_bCreated)
        return;
    m_bPending = false;
    const uint32_t code = static_cast<uint32_t>(wParam);
    if (code == kResultOk || (code & 0x7FFFFFFFu) == 0x30000D4Cu)
        FillResults();
    else if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(code);
}

// Each showing clears the panel and requests the online list again.
bool CSearchPlayerPanelFrame::OnShown(const CEGUI::EventArgs& args) {
    CBaseDlg::OnShown(args);
    Refresh();
    return true;
}

// The unrestricted entry comes first, then city i of the province as entry i + 1, so
// PackConditions' index - 1 is the city's table index. Example: the third city sits at index 3 and
// is sent as 2.
void CSearchPlayerPanelFrame::FillCities(uint8_t provinceId) {
    if (!m_pCity)
        return;
    m_pCity->resetList();
    m_pCity->addItem(new CEGUI::ListboxTextItem(ToGuiString(L"不限"), 0));
    const std::vector<STRU_REGION_ENTRY>* cities = m_pRegions ? m_pRegions->GetCities(provinceId) : nullptr;
    for (size_t i = 0; cities && i < cities->size(); ++i)
        m_pCity->addItem(new CEGUI::ListboxTextItem(ToGuiString(RegionName((*cities)[i])),
                                                    static_cast<CEGUI::uint>(i + 1)));
}

// No selection counts as entry 0. Without a region table nothing changes, and an index past the
// table leaves the city combo empty.
bool CSearchPlayerPanelFrame::OnProvinceChanged(const CEGUI::EventArgs&) {
    const int k = std::max(Chosen(m_pProvince), 0);
    const std::vector<STRU_REGION_ENTRY>* provinces = m_pRegions ? m_pRegions->GetProvinces() : nullptr;
    if (!provinces)
        return true;
    if (m_pCity)
        m_pCity->resetList();
    if (!provinces->empty() && static_cast<size_t>(k) < provinces->size()) {
        FillCities(static_cast<uint8_t>((*provinces)[static_cast<size_t>(k)].wId & 0xFF));
        SelectEntry(m_pCity, 0);
    }
    return true;
}

// Keeps the two radio buttons exclusive; FindCondition1 shows in exact mode and FindCondition0 in
// condition mode.
void CSearchPlayerPanelFrame::ShowMode(bool exact) {
    if (exact && m_pCondition)
        m_pCondition->setSelected(false);
    if (!exact && m_pExact)
        m_pExact->setSelected(false);
    if (CEGUI::Window* panel = GetChildWindow("SearchPlayerPanelFrame/FindCondition1"))
        panel->setVisible(exact);
    if (CEGUI::Window* panel = GetChildWindow("SearchPlayerPanelFrame/FindCondition0"))
        panel->setVisible(!exact);
}

// Clears both text boxes and the results, then requests the online list; setting m_bLastExact to
// false makes FillResults read that list. The cities are rebuilt for the current province, and the
// panel of whichever radio is selected is shown, none if neither is.
void CSearchPlayerPanelFrame::Refresh() {
    for (const char* box : {"SearchPlayerPanelFrame/PlayerID", "SearchPlayerPanelFrame/NickName"})
        if (CEGUI::Window* w = GetChildWindow(box))
            w->setText("");
    if (m_pResults)
        m_pResults->resetList();
    m_bLastExact = false;
    if (IPlayerSearch* search = Search())
        search->SearchOnline(-1);
    OnProvinceChanged(CEGUI::EventArgs());
    if (m_pExact && m_pExact->isSelected())
        ShowMode(true);
    else if (m_pCondition && m_pCondition->isSelected())
        ShowMode(false);
}

bool CSearchPlayerPanelFrame::OnExactMode(const CEGUI::EventArgs&) {
    if (m_pExact && m_pExact->isSelected())
        ShowMode(true);
    return true;
}

bool CSearchPlayerPanelFrame::OnConditionMode(const CEGUI::EventArgs&) {
    if (m_pCondition && m_pCondition->isSelected())
        ShowMode(false);
    return true;
}

bool CSearchPlayerPanelFrame::OnSearch(const CEGUI::EventArgs& args) {
    if (!LeftButton(args))
        return false;
    // Clicks are swallowed while an exact search waits for its answer.
    if (m_bPending)
        return true;
    const bool condition = m_pCondition && m_pCondition->isSelected();
    CEGUI::Window* idBox = GetChildWindow("SearchPlayerPanelFrame/PlayerID");
    CEGUI::Window* nickBox = GetChildWindow("SearchPlayerPanelFrame/NickName");
    // In condition mode the ID stays -1. In exact mode strtol parses leading digits, so "12ab"
    // gives 12 and an empty or non-numeric box gives 0.
    int32_t id = -1;
    if (!condition && idBox)
        id = static_cast<int32_t>(std::strtol(WideToGbk(FromGuiString(idBox->getText())).c_str(), nullptr, 10));
    const std::wstring name = nickBox ? FromGuiString(nickBox->getText()).substr(0, 12) : std::wstring();
    IPlayerSearch* search = Search();
    if (!search)
        return true;
    // A condition search leaves m_bPending and m_bLastExact as they are.
    if (condition) {
        STRU_SEARCH_CHOICES choices;
        choices.sex = Chosen(m_pSex);
        choices.province = Chosen(m_pProvince);
        choices.city = Chosen(m_pCity);
        choices.star = Chosen(m_pStar);
        choices.zodiac = Chosen(m_pZodiac);
        // Each choice is the combo's selected index, -1 when none.
        choices.age = Chosen(m_pAge);
        uint32_t first = 0, second = 0;
        PackConditions(choices, &first, &second);
        search->SearchByConditions(id, 1, first, second);
        return true;
    }
    // With neither radio selected nothing is sent.
    if (!m_pExact || !m_pExact->isSelected())
        return true;
    m_bLastExact = true;
    // With no ID (0 or -1) and no name nothing is sent, though m_bLastExact is already set.
    if ((id == 0 || id == -1) && name.empty())
        return true;
    IHero* hero = m_pGameCore->GetHero();
    // A search for the hero's own ID or name sends nothing; an ID of -1 compares as 0xFFFFFFFF.
    if (hero && (static_cast<uint32_t>(id) == hero->GetId() || (hero->GetName() && name == hero->GetName())))
        return true;
    // A name-only search therefore sends -1 as its ID.
    if (id == 0)
        id = -1;
    search->SearchExact(id, name.c_str());
    if (idBox)
        idBox->setText("");
    if (nickBox)
        nickBox->setText("");
    // The flag stays set until OnMessage sees the answer or the panel is closed.
    m_bPending = true;
    return true;
}

// Its answer is read as the online list, not exact results.
bool CSearchPlayerPanelFrame::OnSearchAgain(const CEGUI::EventArgs& args) {
    if (!LeftButton(args))
        return false;
    if (IPlayerSearch* search = Search())
        search->SearchOnline(-1);
    m_bLastExact = false;
    return true;
}

bool CSearchPlayerPanelFrame::OnCloseClicked(const CEGUI::EventArgs& args) {
    if (!LeftButton(args))
        return false;
    // Clearing the flag lets a reopened panel search again even when no answer came.
    m_bPending = false;
    CloseThroughModalStack();
    return true;
}

// Fills the list from the range [first, end) the search service reports, with end clamped to the
// vector's size. m_cells grows to three cells per result and never shrinks. Result i always uses
// cells 3i to 3i + 2, so every row in the list points at pooled cells that stay alive.
void CSearchPlayerPanelFrame::FillResults() {
    IPlayerSearch* search = Search();
    if (!search || !m_pResults)
        return;
    m_pResults->resetList();
    size_t first = 0, end = 0;
    const std::vector<STRU_SEARCH_RESULT>* results = search->GetResults(m_bLastExact, 0, &first, &end);
    if (!results)
        return;
    end = std::min(end, results->size());
    while (m_cells.size() < 3 * results->size())
        m_cells.emplace_back(new CSearchCell);
    IChatViewLogic* names = GetChatViewLogic();
    for (size_t i = first; i < end; ++i) {
        const STRU_SEARCH_RESULT& r = (*results)[i];
        size_t n = 0;
        // Names are read up to 13 characters or the first zero.
        while (n < 13 && r.name[n])
            ++n;
        const wchar_t* profession = names ? names->GetProfessionName(r.profession) : nullptr;
        const std::wstring texts[3] = {std::wstring(r.name, n), std::to_wstring(r.level),
                                       profession ? profession : L"无"};
        // Offline players are shown grey and their cells disabled.
        const CEGUI::Colour colour(static_cast<CEGUI::argb_t>(r.online ? 0xFFFFFFFFu : 0xFFC6C6C6u));
        CEGUI::uint row = 0;
        for (int column = 0; column < 3; ++column) {
            auto* cell = static_cast<CSearchCell*>(m_cells[3 * i + static_cast<size_t>(column)].get());
            cell->setText(ToGuiString(texts[column]));
            // Every cell of a row carries the player ID, so SelectedId works whichever cell is
            // selected.
            cell->setID(static_cast<CEGUI::uint>(r.playerId));
            cell->setTextColours(colour);
            cell->setSelected(false);
            cell->setDisabled(r.online == 0);
            cell->m_bNumber = column == 1;
            // Only the level column is numeric; it keeps the level in its user data for sorting.
            cell->setUserData(column == 1 ? reinterpret_cast<void*>(static_cast<uintptr_t>(r.level)) : nullptr);
            // The name cell creates the row, and the other two cells are placed into it.
            if (column == 0)
                row = m_pResults->addRow(cell, 0);
            else
                m_pResults->setItem(cell, static_cast<CEGUI::uint>(column), row);
        }
    }
}

// The player ID of the first selected cell; -1 when nothing is selected or there is no list.
int32_t CSearchPlayerPanelFrame::SelectedId() const {
    const CEGUI::ListboxItem* item = m_pResults ? m_pResults->getFirstSelectedItem() : nullptr;
    return item ? static_cast<int32_t>(item->getID()) : -1;
}

bool CSearchPlayerPanelFrame::OnAddFriend(const CEGUI::EventArgs& args) {
    if (!LeftButton(args))
        return false;
    if (m_bPending)
        return true;
    // With no selection hint 3055 is shown; a player already in the friend list gets no request.
    const int32_t id = SelectedId();
    if (id == -1) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(3055);
        return true;
    }
    IFriendMgr* friends = m_pGameCore ? m_pGameCore->GetFriendMgr() : nullptr;
    if (friends && !friends->FindFriend(static_cast<uint32_t>(id)))
        friends->RequestAddFriend(static_cast<uint32_t>(id), 0);
    return true;
}

// Shared by the info button and a double click on the list. Stores the viewed ID in SeeInfoFrame,
// created if needed, marks the hero as viewing info and requests the player's data. Blocked while
// an exact search is pending; hint 3055 when nothing is selected.
bool CSearchPlayerPanelFrame::LookInfo() {
    if (m_bPending)
        return true;
    const int32_t id = SelectedId();
    if (id == -1) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(3055);
        return true;
    }
    if (m_pWndMgr)
        if (auto* see = dynamic_cast<CSeeInfoFrame*>(m_pWndMgr->GetDlg(L"SeeInfoFrame", true)))
            see->m_dwViewedId = static_cast<uint32_t>(id);
    if (IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr)
        hero->SetSeeInfo(true);
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->RequestPlayerInfo(static_cast<uint32_t>(id));
    return true;
}

bool CSearchPlayerPanelFrame::OnLookInfo(const CEGUI::EventArgs& args) {
    if (!LeftButton(args))
        return false;
    return LookInfo();
}

bool CSearchPlayerPanelFrame::OnDoubleClick(const CEGUI::EventArgs&) { return LookInfo(); }

bool CSearchPlayerPanelFrame::OnTalk(const CEGUI::EventArgs& args) {
    if (!LeftButton(args))
        return false;
    const int32_t id = SelectedId();
    if (id == -1)
        return false;
    // The name is read from column 0 of the selected cell's row, and the contact is created with
    // sex 1.
    const CEGUI::ListboxItem* item = m_pResults->getFirstSelectedItem();
    const std::wstring name = FromGuiString(m_pResults->getItemAtGridReference(
        CEGUI::MCLGridRef(m_pResults->getItemRowIndex(item), 0))->getText());
    OpenTalkWithPlayer(static_cast<uint32_t>(id), name.c_str(), 1);
    return true;
}

bool CSearchPlayerPanelFrame::OnVisit(const CEGUI::EventArgs& args) {
    if (!LeftButton(args))
        return false;
    const int32_t id = SelectedId();
    IPlayerSearch* search = Search();
    // The selected player's level from the results; without one the hero's stands in.
    auto level = [this, id, search](int32_t heroLevel) {
        size_t first = 0, end = 0;
        const std::vector<STRU_SEARCH_RESULT>* results = search ? search->GetResults(m_bLastExact, 0, &first, &end) : nullptr;
        // The whole result vector is searched, not only the shown range.
        if (id != -1 && results)
            for (const STRU_SEARCH_RESULT& r : *results)
                if (r.playerId == id)
                    return int32_t{r.level};
        return heroLevel;
    };
    // id is -1 when nothing is selected.
    CFriendFrame::VisitEstate(m_pGameCore, m_pHintMgr, id, level, false);
    return true;
}

}  // namespace KZ
