/*
 * Runs the magic card album and card making window. Create loads one item layout per grid slot,
 * lays the slots out in grade columns and binds every control. The tabs, the collected-only check
 * and the set buttons refill the grid through RefreshCardList, ShowCardSet or FillCollectedCards,
 * and the grade and set fills then select their first slot. Selecting a card stores its id in
 * m_dwSelectedCard, which RefreshCardInfo, ComputeMaxCount, OnMakeClicked and RunDone all read
 * back through SelectedRecord. A make press checks stamina, coins and materials and hands the run
 * count to the shared making window; each finished run arrives as kMsgRunDone, and RunDone then
 * gathers the material stacks from the main bag and sends the make request.
 */
#include "frames/cards/MagicCardFrame.h"
#include "frames/making/MakingFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <optional>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/heads/RollFrame.h"
#include "moltra/Engine.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/Items.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Opens the window; it is the only message handled while the window is hidden.
constexpr uint32_t kMsgOpen = 0x200A5F;
// A make result: wParam is a hint text id, or kNoText for none, and the card information is
// refreshed either way.
constexpr uint32_t kMsgResult = 0x200A64;
constexpr uint32_t kMsgRunDone = 0x20101D;
// Refreshes the coin and stamina figures.
constexpr uint32_t kMsgHeroValues = 0x20040F;
// Queued by RefreshCardInfo itself while a card's quest is not ready, so the information is drawn
// again later.
constexpr uint32_t kMsgRefreshInfo = 0x2005FA;
constexpr uint32_t kNoText = 0x80000000u;
// The bag whose contents count as materials, both for the checks and for RunDone.
constexpr int32_t kMainBag = 2;
constexpr uint32_t kTextColour = 0xFFFAF7DD;
// Size of the stack array that RunDone passes to FindStacks.
constexpr int kFoundCapacity = 90;

// The material icon last hovered; one for the program.
CEGUI::Window* g_hoveredMaterial = nullptr;

// Both 0 and -1 mean the card needs no material in that slot.
bool IsMaterial(int32_t type) { return type != 0 && type != -1; }

// Builds the four-corner colour property with one colour on every corner; for example, 0xFFFAF7DD
// becomes "tl:FFFAF7DD tr:FFFAF7DD bl:FFFAF7DD br:FFFAF7DD".
CEGUI::String ColourRect(uint32_t argb) {
    char text[64];
    std::snprintf(text, sizeof text, "tl:%08X tr:%08X bl:%08X br:%08X", argb, argb, argb, argb);
    return text;
}

void SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

// The page's rich text: one format item over the whole text.
void SetRich(CEGUI::Window* window, const std::wstring& text) {
    auto* edit = dynamic_cast<CEGUI::CRichEdit*>(window);
    if (!edit)
        return;
    // The old content is always dropped, so an empty text leaves the edit blank rather than
    // unchanged.
    edit->ResetContent();
    if (text.empty())
        return;
    CEGUI::STRU_RICH_ITEM item;
    item.type = 0;
    item.colour = kTextColour;
    item.size = 9;
    item.effect = 0;
    item.effectColour = 0xFF000000;
    // The format item spans every character, so the whole text gets one colour, size 9 and no
    // effect.
    item.length = static_cast<uint32_t>(text.size());
    edit->StreamIn(text, {item});
}
}  // namespace

// Maps a card's grade, and how many cards of that grade are placed already, to a grid slot.
// Columns run from grade 5 down: grade 37 (column 3) with two cards placed gives (5 - 3) *
// kCardsPerGrade + 2. Grades under 10 or from 60 up, or a full column, give -1.
int CardGridSlot(uint8_t grade, uint8_t cardsInColumn) {
    const int g = grade / 10;
    if (g < 1 || g > 5 || cardsInColumn >= kCardsPerGrade)
        return -1;
    return (5 - g) * kCardsPerGrade + cardsInColumn;
}

// Counts how many cards can be made at once from stamina, two coin balances and the two material
// limits.
std::optional<uint32_t> MaxCardCount(int32_t stamina, uint16_t staminaCost, uint32_t balance1, uint32_t balance2,
                                     uint32_t coinCost, uint32_t material1, uint32_t material2) {
    // A zero stamina cost gives a stamina limit of 10000.
    const int32_t s = staminaCost == 0 ? 10000 : stamina / static_cast<int32_t>(staminaCost);
    // A balance must exceed the cost to count; a balance equal to the cost, or a zero coin cost,
    // gives 0.
    const uint32_t a = coinCost != 0 && balance1 > coinCost ? balance1 / coinCost : 0;
    const uint32_t b = coinCost != 0 && balance2 > coinCost ? balance2 / coinCost : 0;
    // Nothing affordable at all gives no value, which ComputeMaxCount turns into 0.
    if (s == 0 && a == 0 && b == 0)
        return std::nullopt;
    // The second balance is used whenever it allows any card, the first otherwise. Example:
    // stamina 50 at cost 10 gives s = 5, and balances 300 and 0 at cost 100 give a = 3 and b = 0,
    // so money = 3 and the result is min(3, material1, material2).
    const uint32_t money = b != 0 ? b : a;
    // Money limits the count only when it allows fewer cards than stamina does, so a stamina limit
    // of 0 gives 0 even when coins allow more.
    const int32_t result = money != 0 && static_cast<int32_t>(money) < s ? static_cast<int32_t>(money) : s;
    return std::min({static_cast<uint32_t>(result), material1, material2});
}

// Child windows are named under the "MagicCardFrame/" prefix, so W("Icon1") finds
// "MagicCardFrame/Icon1".
CEGUI::Window* CMagicCardFrame::W(const char* name) const {
    return GetChildWindow(CEGUI::String("MagicCardFrame/") + name);
}

void CMagicCardFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {kMsgOpen, kMsgResult, kMsgRunDone, kMsgHeroValues, kMsgRefreshInfo})
        publisher->Subscribe(id, this);
}

void CMagicCardFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue) {
    // The window is built lazily on its first message; if that fails, every message is dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (id == kMsgOpen) {
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"MagicCardFrame", true, true);
        return;
    }
    // Apart from kMsgOpen, messages are ignored while the window is hidden.
    if (!IsShown())
        return;
    switch (id) {
    case kMsgHeroValues:
        ShowHeroFigures();
        break;
    case kMsgRefreshInfo:
        RefreshCardInfo();
        break;
    case kMsgResult:
        if (static_cast<uint32_t>(wParam) != kNoText && m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
        RefreshCardInfo();
        break;
    case kMsgRunDone:
        RunDone();
        break;
    default:
        break;
    }
}

bool CMagicCardFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Both data managers are cached here and used by the later lookups.
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    m_pItemData = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    if (m_pWndMgr) {
        m_pWndMgr->GetDlg(L"PickupCtrlFrame", true);
        // The tooltip frame is kept for item and album tips; if the cast fails it stays null, and
        // item tips then close instead of showing.
        m_pTooltips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    }
    if (auto* check = dynamic_cast<CEGUI::ToggleButton*>(W("check0")))
        check->setSelected(false);
    if (CEGUI::Window* img = W("Img1"))
        img->setVisible(true);

    using Handler = bool (CMagicCardFrame::*)(const CEGUI::EventArgs&);
    // Connections are kept through AddConnection; a missing window is skipped, so absent layout
    // parts leave their events unbound.
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event, Handler handler) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    CEGUI::Window* pane = W("ScrollablePane1");
    auto* scroll = dynamic_cast<CEGUI::ScrollablePane*>(pane);
    // Slots stack downwards from (20, 11), each starting 2 pixels above the previous one's bottom;
    // after every kCardsPerGrade slots a new column starts width + 4 to the right. Example: slots
    // 60 high and 50 wide give y = 11, 69, 127 and a second column at x = 74.
    float x = 20, y = 11;
    for (int n = 0; n < kCardItems; ++n) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "CardItem%d", n);
        // An item window with this prefix may exist from an earlier Create, so it is reused rather
        // than loaded again.
        CEGUI::Window* root = CEGUI::CWindowMgr::GetWindow(std::string(prefix) + "MagicCardItemFrame");
        if (!root) {
            try {
                root = CEGUI::CWindowMgr::LoadWindowLayout("MagicCardItemFrame.layout", prefix, "");
            } catch (const CEGUI::Exception&) {
                // A layout that fails to load leaves this slot without a root; the later uses of a
                // slot check its root first.
                root = nullptr;
            }
        }
        CardSlot& item = m_items[n];
        item.root = root;
        if (!root)
            continue;
        // Child ids 1 and 2 of the item layout are taken as the picture and the frame image.
        item.picture = FindChildById(root, 1);
        item.frame = FindChildById(root, 2);
        // Events over the picture and the frame reach the item root.
        for (CEGUI::Window* part : {item.picture, item.frame})
            if (part)
                part->setMousePassThroughEnabled(true);
        // The root goes into the scrollable pane when it is one, and otherwise becomes a plain
        // child of the pane window; with neither, it is not reparented.
        if (scroll)
            scroll->addChild(root);
        else if (pane)
            pane->addChild(root);
        root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)));
        const float width = root->getWidth().d_offset, height = root->getHeight().d_offset;
        y = std::trunc(y + height - 2);
        if (n % kCardsPerGrade == kCardsPerGrade - 1) {
            x = std::trunc(x + width + 4);
            y = 11;
        }
        // A slot id of 0 marks an empty slot; the fills store the card id here and the handlers
        // read it back.
        root->setID(0);
        bind(root, CEGUI::Window::EventMouseButtonDown, &CMagicCardFrame::OnCardItemMouseDown);
        bind(root, CEGUI::Window::EventMouseMove, &CMagicCardFrame::OnCardItemMouseMove);
        bind(root, CEGUI::Window::EventMouseLeavesArea, &CMagicCardFrame::OnCardItemMouseLeaves);
    }
    m_pModelWnd = W("1Icon1");
    const CEGUI::String& click = CEGUI::Window::EventMouseClick;
    bind(W("TabCtrl"), CEGUI::TabControl::EventSelectionChanged, &CMagicCardFrame::OnCategoryTabChanged);
    bind(W("Tab"), CEGUI::TabControl::EventSelectionChanged, &CMagicCardFrame::OnInfoTabChanged);
    bind(W("TabCtrl1"), CEGUI::TabControl::EventSelectionChanged, &CMagicCardFrame::OnPageTabChanged);
    bind(W("ChangeBtn"), click, &CMagicCardFrame::OnMakeClicked);
    bind(W("check0"), click, &CMagicCardFrame::OnCollectedOnlyClicked);
    for (const char* icon : {"Icon1", "Icon2"}) {
        bind(W(icon), CEGUI::Window::EventMouseMove, &CMagicCardFrame::OnMaterialMouseMove);
        bind(W(icon), CEGUI::Window::EventMouseLeavesArea, &CMagicCardFrame::OnTipMouseLeaves);
    }
    bind(W("MK1Btn00"), click, &CMagicCardFrame::OnMaxCountClicked);
    bind(W("CloseButton"), click, &CMagicCardFrame::OnClose);
    bind(W("Close"), click, &CMagicCardFrame::OnClose);
    bind(W("MK1IncButton1"), click, &CMagicCardFrame::OnIncCount);
    bind(W("MK1DecButton1"), click, &CMagicCardFrame::OnDecCount);
    bind(W("MK1Edit01"), CEGUI::Window::EventKeyUp, &CMagicCardFrame::OnCountKeyUp);
    // Grade icons get ids 1 to 5, which ShowPetGrade matches against the pet's race value.
    for (int k = 0; k < 5; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "HeadIcon%d", k + 1);
        m_pGradeIcons[k] = W(name);
        if (m_pGradeIcons[k])
            m_pGradeIcons[k]->setID(static_cast<CEGUI::uint>(k + 1));
    }
    CenterOnScreen();
    // Config text 21276 names the particle effect drawn on the selected slot; without it, no
    // effect is set.
    const wchar_t* effect = m_pGameData ? m_pGameData->GetConfigText(21276) : nullptr;
    m_strEffect = effect ? effect : L"";
    const std::vector<STRU_CARD_ALBUM_SET> sets =
        m_pGameData ? m_pGameData->GetCardAlbumSets() : std::vector<STRU_CARD_ALBUM_SET>();
    for (int i = 0; i < 15; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Button%d", i + 1);
        CEGUI::Window* button = m_pSetButtons[i] = W(name);
        if (!button)
            continue;
        bind(button, CEGUI::Window::EventMouseLeavesArea, &CMagicCardFrame::OnTipMouseLeaves);
        bind(button, CEGUI::Window::EventMouseMove, &CMagicCardFrame::OnSetButtonMouseMove);
        // A press shows the set's cards in the grid.
        bind(button, click, &CMagicCardFrame::ShowCardSet);
        // Rows of three run from the last sets to the first.
        const size_t r = static_cast<size_t>(i + 12 - 6 * (i / 3));
        // Worked: button 1 (i = 0) gets set 12, button 3 gets set 14, button 4 gets set 9, and
        // button 13 (i = 12) gets set 0. A set missing from the list leaves its button without an
        // image or set id.
        if (r >= sets.size())
            continue;
        // sets is empty when m_pGameData is null, so this line runs only with it.
        const STRU_TITLE_BONUS* bonus = m_pGameData->GetTitleBonus(sets[r].bonusKey);
        const STRU_BADGE_RECORD* image = bonus ? m_pGameData->GetBadgeRecord(bonus->wIconId) : nullptr;
        if (!image)
            continue;
        SetStaticImage(image->strImage, button);
        // The set id is stored in the button id, where ShowCardSet, IsSetComplete and the album
        // tooltip read it.
        button->setID(sets[r].setId);
    }
    for (int k = 0; k < 5; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "HeadButton_%d", k + 1);
        m_pHeadButtons[k] = W(name);
        if (!m_pHeadButtons[k])
            continue;
        // Head buttons get ids 0 to 4; OnHeadButtonMouseMove turns the id and the category tab
        // into a set button index.
        m_pHeadButtons[k]->setID(static_cast<CEGUI::uint>(k));
        bind(m_pHeadButtons[k], CEGUI::Window::EventMouseLeavesArea, &CMagicCardFrame::OnTipMouseLeaves);
        bind(m_pHeadButtons[k], CEGUI::Window::EventMouseMove, &CMagicCardFrame::OnHeadButtonMouseMove);
    }
    IStringTable* strings = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    for (auto [page, textId] : {std::pair<const char*, uint32_t>{"Page0", 107736}, {"Page1", 107737}})
        if (CEGUI::Window* window = W(page))
            if (const wchar_t* text = strings ? strings->GetText(textId) : nullptr)
                window->setTooltipText(ToGuiString(text));
    return true;
}

// --- The grid -----------------------------------------------------------------------------------

void CMagicCardFrame::ClearItems() {
    // Empties each slot: both images are cleared, the id is reset to 0 and the root is hidden, so
    // slots not refilled stay hidden.
    for (CardSlot& item : m_items) {
        if (!item.root)
            continue;
        if (item.picture)
            SetStaticImage(L"", item.picture);
        item.root->setID(0);
        item.root->setVisible(false);
        if (item.frame)
            SetStaticImage(L"", item.frame);
    }
}

void CMagicCardFrame::ShowItemPicture(CardSlot& item, uint32_t itemType, bool colours, bool collected) {
    // The frame image tells collected cards from uncollected ones.
    if (item.frame)
        SetStaticImage(collected ? L"set:LoginFrame1 image:MagicCardFrame1" : L"set:LoginFrame1 image:MagicCardFrame2",
                       item.frame);
    // Only the grade grid greys uncollected pictures; the set and collected-only fills pass
    // colours as false.
    if (colours && item.picture && item.picture->isPropertyPresent("ImageColours"))
        item.picture->setProperty("ImageColours", collected ? GetWhiteColourRect() : GetGreyColourRect());
    IItemData* data = m_pItemData ? m_pItemData->GetItemData(static_cast<int32_t>(itemType)) : nullptr;
    const STRU_ITEM_ICON_INFO* icon = data ? data->GetIconInfo() : nullptr;
    if (icon && item.picture) {
        wchar_t file[64];
        // The icon number is zero-padded to three digits, so icon 7 gives "pic/item/007h.jna"; the
        // picture is drawn at 0.4 scale.
        std::swprintf(file, 64, L"%ls%03dh.jna", L"pic/item/", icon->icon);
        try {
            SetImageFromFile(file, icon->left, icon->top, icon->right, icon->bottom, item.picture, true, 0.4f, 0.4f);
        } catch (const CEGUI::Exception&) {
            // A picture the game data lacks leaves the card without one.
        }
    }
    // The slot is shown even when no icon was found.
    item.root->setVisible(true);
}

void CMagicCardFrame::RefreshCardList() {
    std::vector<STRU_CARD_CATEGORY_ENTRY> entries;
    // Category ids start at 1, one above the tab index; missing data or an unknown category leaves
    // the grid as it was.
    if (!m_pGameData || !m_pGameData->GetCardCategory(static_cast<uint8_t>(m_byCategoryTab + 1), &entries))
        return;
    std::vector<const STRU_MAGIC_CARD*> cards;
    for (const STRU_CARD_CATEGORY_ENTRY& entry : entries)
        if (const STRU_MAGIC_CARD* card = m_pGameData->GetMagicCard(entry.cardId))
            cards.push_back(card);
    ClearItems();
    auto* check = dynamic_cast<CEGUI::ToggleButton*>(W("check0"));
    // With collected-only on, the plain fill replaces the grade grid and no card is selected.
    if (check && check->isSelected()) {
        FillCollectedCards(cards);
        return;
    }
    m_dwCardCount = static_cast<uint32_t>(cards.size());
    // Counts the cards placed so far per grade column, indexed by grade / 10; index 0 is never
    // used, because only columns 1 to 5 get a slot.
    uint8_t counters[6] = {};
    IHero* hero = m_pGameCore->GetHero();
    for (int i = 0; i < kCardItems; ++i) {
        const uint8_t m = static_cast<uint8_t>(m_byListPage * kCardItems + i);
        if (m >= static_cast<uint8_t>(m_dwCardCount) || m >= entries.size())
            break;
        const STRU_MAGIC_CARD* card = cards[m];
        const STRU_CARD_BOOK_ENTRY* book = m_pGameData->GetCardBookEntry(card->bookEntry);
        if (!book)
            continue;
        // The first info tab shows each card's picture item and the second shows the card item
        // itself; a card whose item is unknown is skipped.
        const uint32_t pictureType = m_byInfoTab == 0 ? book->pictureItem : book->cardId;
        if (!m_pItemData || !m_pItemData->GetItemData(static_cast<int32_t>(pictureType)))
            continue;
        // Six cards fit a grade column; a seventh of the same grade is left out.
        const uint8_t grade = entries[m].grade;
        const int g = grade / 10;
        // Cards land by grade, not in list order, so the slot can differ from i.
        const int slot = CardGridSlot(grade, g >= 1 && g <= 5 ? counters[g] : 0);
        if (slot < 0)
            continue;
        ++counters[g];
        CardSlot& item = m_items[slot];
        if (!item.root)
            continue;
        item.root->setID(card->cardId);
        ShowItemPicture(item, pictureType, true, hero && hero->HasCollectedCard(card->bookEntry));
    }
    // Selecting slot 0 puts up its information and count limit; if slot 0 is empty, the selection
    // is only cleared.
    SelectFirstCard();
    ShowHeroFigures();
    CEGUI::Window* sets = W("BuffFrame");
    // The set panel shows only on the first info tab, where each set button is also greyed until
    // every card of its set is collected.
    if (m_byInfoTab != 0) {
        if (sets)
            sets->setVisible(false);
        return;
    }
    if (sets)
        sets->setVisible(true);
    for (CEGUI::Window* button : m_pSetButtons)
        if (button && button->isPropertyPresent("ImageColours"))
            button->setProperty("ImageColours", IsSetComplete(static_cast<uint8_t>(button->getID()))
                                                    ? GetWhiteColourRect()
                                                    : GetGreyColourRect());
}

void CMagicCardFrame::FillCollectedCards(const std::vector<const STRU_MAGIC_CARD*>& cards) {
    m_dwCardCount = static_cast<uint32_t>(cards.size());
    IHero* hero = m_pGameCore->GetHero();
    int shown = 0;
    // Uncollected cards are skipped, and the rest fill slots from slot 0 up in list order, at most
    // kCardItems of them; m_dwCardCount still counts all the cards.
    for (size_t i = static_cast<uint8_t>(m_byListPage * kCardItems); i < cards.size() && shown < kCardItems; ++i) {
        const STRU_MAGIC_CARD* card = cards[i];
        if (!hero || !hero->HasCollectedCard(card->bookEntry) || !m_pItemData ||
            !m_pItemData->GetItemData(static_cast<int32_t>(card->cardId)))
            continue;
        CardSlot& item = m_items[shown++];
        if (!item.root)
            continue;
        item.root->setID(card->cardId);
        ShowItemPicture(item, card->cardId, false, true);
    }
}

bool CMagicCardFrame::ShowCardSet(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = EventWindow(args);
    if (!window || !m_pGameData)
        return true;
    // The set id comes from the pressed button's id, set in Create.
    m_byShownSet = static_cast<uint8_t>(window->getID());
    m_setEntries.clear();
    if (!m_pGameData->GetCardSetEntries(m_byShownSet, &m_setEntries))
        return true;
    std::vector<const STRU_MAGIC_CARD*> cards;
    // Set entries are card book numbers, turned into card records through the book.
    for (uint8_t number : m_setEntries)
        if (const STRU_CARD_BOOK_ENTRY* book = m_pGameData->GetCardBookEntry(number))
            if (const STRU_MAGIC_CARD* card = m_pGameData->GetMagicCard(book->cardId))
                cards.push_back(card);
    ClearItems();
    // An empty set leaves the grid cleared and returns false.
    if (cards.empty())
        return false;
    auto* check = dynamic_cast<CEGUI::ToggleButton*>(W("check0"));
    if (check && check->isSelected()) {
        FillCollectedCards(cards);
        return false;
    }
    m_dwCardCount = static_cast<uint32_t>(cards.size());
    IHero* hero = m_pGameCore->GetHero();
    // Unlike the grade grid, set cards fill slots in list order; the picture is the book's picture
    // item, or the card item when the book is missing.
    for (int i = 0; i < kCardItems; ++i) {
        const uint8_t m = static_cast<uint8_t>(m_byListPage * kCardItems + i);
        if (m >= cards.size())
            break;
        const STRU_CARD_BOOK_ENTRY* book = m_pGameData->GetCardBookEntry(cards[m]->bookEntry);
        CardSlot& item = m_items[i];
        if (!item.root)
            continue;
        item.root->setID(cards[m]->cardId);
        ShowItemPicture(item, book ? book->pictureItem : cards[m]->cardId, false,
                        hero && hero->HasCollectedCard(cards[m]->bookEntry));
    }
    SelectFirstCard();
    ShowHeroFigures();
    return true;
}

// Selects slot 0 by sending OnCardItemMouseDown a left-button event for its root, as a click
// would.
void CMagicCardFrame::SelectFirstCard() {
    if (!m_items[0].root)
        return;
    CEGUI::MouseEventArgs args(m_items[0].root);
    args.button = CEGUI::LeftButton;
    OnCardItemMouseDown(args);
}

void CMagicCardFrame::ShowHeroFigures() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    if (!info)
        return;
    // The fourth counter of the record (byte 476) is the stamina cards cost.
    if (CEGUI::Window* coin = W("NowCoin1"))
        coin->setText(NumberToUIString(info->dwMoneyFigure));
    if (CEGUI::Window* stamina = W("NowStamina"))
        stamina->setText(NumberToUIString(static_cast<uint32_t>(info->anContribution[3])));
}

// --- Tabs and the filter ------------------------------------------------------------------------

bool CMagicCardFrame::OnCategoryTabChanged(const CEGUI::EventArgs&) {
    if (auto* tab = dynamic_cast<CEGUI::TabControl*>(W("TabCtrl")))
        m_byCategoryTab = static_cast<uint8_t>(tab->getSelectedTabIndex());
    RefreshCardList();
    return true;
}

bool CMagicCardFrame::OnInfoTabChanged(const CEGUI::EventArgs&) {
    if (auto* tab = dynamic_cast<CEGUI::TabControl*>(W("Tab")))
        m_byInfoTab = static_cast<uint8_t>(tab->getSelectedTabIndex());
    // The two info pages swap with the tab, and the grid is refilled because the picture item
    // depends on the tab.
    if (CEGUI::Window* page = W("InfoPage1BG"))
        page->setVisible(m_byInfoTab == 0);
    if (CEGUI::Window* page = W("InfoPage2BG"))
        page->setVisible(m_byInfoTab != 0);
    RefreshCardList();
    return true;
}

bool CMagicCardFrame::OnPageTabChanged(const CEGUI::EventArgs&) {
    // Only the page index is reset here; the grid keeps its cards until the next refill.
    m_byListPage = 0;
    return true;
}

bool CMagicCardFrame::OnCollectedOnlyClicked(const CEGUI::EventArgs&) {
    // The information is cleared before the refill, because the refill may select no card.
    ClearCardInfo();
    RefreshCardList();
    return true;
}

// --- Selection and the information page ---------------------------------------------------------

bool CMagicCardFrame::OnCardItemMouseDown(const CEGUI::EventArgs& args) {
    CEGUI::Window* root = EventWindow(args);
    if (!root)
        return true;
    const uint32_t id = root->getID();
    // Choosing a different card resets the typed count to 0; clicking the same card keeps it.
    if (id != m_dwSelectedCard)
        SetCountText(0);
    m_dwSelectedCard = id;
    // An empty slot still clears the selection but leaves the effect and the information as they
    // were.
    if (id == 0)
        return true;
    // The effect moves from the last selected slot to this one; m_pSelectedItem changes only when
    // there is an effect to show.
    if (m_pSelectedItem)
        CEGUI::CWindowExt::DelParticle(m_pSelectedItem);
    if (!m_strEffect.empty()) {
        m_pSelectedItem = root;
        // The effect is centred on the slot, for example at (40, 30) for an 80 by 60 root.
        CEGUI::CWindowExt::SetParticle(root, GetRenderer(), WideToUtf8String(m_strEffect),
                                       static_cast<int16_t>(root->getWidth().d_offset * 0.5f),
                                       static_cast<int16_t>(root->getHeight().d_offset * 0.5f));
    }
    RefreshCardInfo();
    // The limit used by the count buttons and the key check is recomputed for each new selection.
    m_dwMaxCount = ComputeMaxCount();
    return true;
}

const STRU_MAGIC_CARD* CMagicCardFrame::SelectedRecord() const {
    return m_pGameData ? m_pGameData->GetMagicCard(m_dwSelectedCard) : nullptr;
}

void CMagicCardFrame::RefreshCardInfo() {
    for (const char* icon : {"Icon1", "Icon2"})
        if (CEGUI::Window* window = W(icon))
            window->setID(0);
    IItemData* item = m_pItemData ? m_pItemData->GetItemData(static_cast<int32_t>(m_dwSelectedCard)) : nullptr;
    CEGUI::Window* make = W("ChangeBtn");
    // An unknown item clears every field, the model and the make button.
    if (!item) {
        for (const char* edit : {"Icon", "CardDesc", "CardDesc1"})
            SetRich(W(edit), L"");
        for (const char* text : {"Pet1Name1", "IllustratedBookDesc", "CostStamina", "NowStamina", "CurCoin", "NowCoin1"})
            SetText(W(text), L"");
        ShowCardModel(0);
        if (make)
            make->setEnabled(false);
        return;
    }
    SetRich(W("Icon"), item->GetDescription() ? item->GetDescription() : L"");
    const STRU_MAGIC_CARD* card = SelectedRecord();
    if (!card)
        return;
    if (const STRU_CARD_BOOK_ENTRY* book = m_pGameData->GetCardBookEntry(card->bookEntry)) {
        if (const STRU_CARD_QUEST* quest = m_pGameData->GetCardQuest(book->questId)) {
            // A quest that is not ready queues kMsgRefreshInfo, which brings the frame back here
            // to draw the information again.
            if (!quest->ready && m_pGuiMgr)
                m_pGuiMgr->QueueMsg(kMsgRefreshInfo, 0, 0);
            SetRich(W("CardDesc"), quest->description);
            if (const STRU_PET_TYPE_INFO* pet = m_pGameData->GetPetType(quest->petTypeId)) {
                ShowPetGrade(pet->byRace);
                SetText(W("Pet1Name1"), pet->szName);
            }
        }
    }
    if (CEGUI::Window* cost = W("CostStamina"))
        cost->setText(NumberToUIString(card->staminaCost));
    if (CEGUI::Window* coin = W("CurCoin"))
        coin->setText(NumberToUIString(card->coinFigure));
    IHero* hero = m_pGameCore->GetHero();
    const bool collected = hero && hero->HasCollectedCard(card->bookEntry);
    bool materialsOk = false;
    if (collected) {
        SetText(W("IllustratedBookDesc"), L"图鉴已收集");
        materialsOk = true;
        // The second material is checked only when the first passes; a material slot the card does
        // not use gets a blank icon.
        if (IsMaterial(card->material1))
            materialsOk = CheckMaterial(0, card->material1, card->count1, nullptr);
        else if (CEGUI::Window* icon = W("Icon1"))
            SetStaticImage(L"", icon);
        if (materialsOk) {
            if (IsMaterial(card->material2))
                materialsOk = CheckMaterial(1, card->material2, card->count2, nullptr);
            else if (CEGUI::Window* icon = W("Icon2"))
                SetStaticImage(L"", icon);
        }
        // The material texts and slots are shown only when the card needs at least one material.
        const bool any = IsMaterial(card->material1) || IsMaterial(card->material2);
        for (const char* name : {"Text0_5", "Slot1BG", "Slot2BG"})
            if (CEGUI::Window* window = W(name))
                window->setVisible(any);
        SetRich(W("CardDesc1"), any ? L"" : L"该卡片制作无需其他卡片作为材料");
    } else {
        SetRich(W("CardDesc1"), L"图鉴未收集，此卡片不能制作");
        SetText(W("IllustratedBookDesc"), L"图鉴未收集");
        for (const char* name : {"Text0_5", "Slot1BG", "Slot2BG"})
            if (CEGUI::Window* window = W(name))
                window->setVisible(false);
    }
    // The pet name takes the usual text colour when the card is collected and a second colour
    // otherwise.
    if (CEGUI::Window* name = W("Pet1Name1"))
        if (name->isPropertyPresent("TextColours"))
            name->setProperty("TextColours", ColourRect(collected ? kTextColour : 0xFFFF0103));
    ShowCardModel(item->GetModelId());
    // Making is offered only for a collected card whose checked materials are all held.
    if (make)
        make->setEnabled(collected && materialsOk);
}

void CMagicCardFrame::ClearCardInfo() {
    // Hiding the model view keeps it for the next selection; only OnClose and Reset release it.
    if (m_pModelView)
        m_pModelView->SetVisible(false);
    for (const char* edit : {"Icon", "CardDesc", "CardDesc1"})
        SetRich(W(edit), L"");
    for (const char* text : {"Pet1Name1", "IllustratedBookDesc", "CostStamina", "NowStamina", "CurCoin", "NowCoin1"})
        SetText(W(text), L"");
    SetCountText(0);
    for (const char* icon : {"Icon1", "Icon2"})
        if (CEGUI::Window* window = W(icon))
            SetStaticImage(L"", window);
    if (CEGUI::Window* make = W("ChangeBtn"))
        make->setEnabled(false);
}

void CMagicCardFrame::ShowPetGrade(uint8_t grade) {
    // Only the icon whose id equals the grade is shown, so a grade outside 1 to 5 hides all five.
    for (CEGUI::Window* icon : m_pGradeIcons)
        if (icon)
            icon->setVisible(icon->getID() == grade);
}

void CMagicCardFrame::ShowCardModel(uint32_t modelId) {
    if (!m_pModelWnd)
        return;
    if (modelId == 0) {
        SetStaticImage(L"", m_pModelWnd);
        return;
    }
    // The model view and its texture are created on first use and reused for every later card.
    if (!m_pModelView && m_pGameCore)
        m_pModelView = m_pGameCore->CreateModelView();
    if (!m_pModelView)
        return;
    if (!m_pModelTexture)
        m_pModelTexture = ShowWindowTexture(m_pModelWnd, "MagicCardFrame/1Icon1", "MagicCardFrame/1Icon1",
                                            m_pModelWnd->getPixelSize(), nullptr);
    const CEGUI::Sizef size = m_pModelWnd->getPixelSize();
    m_pModelView->SetVisible(false);
    m_pModelView->SetModel(modelId);
    // The model stands centred, 32 pixels above the window's bottom, so a 128 by 160 window gives
    // (64, 128).
    m_pModelView->SetPosition(static_cast<int32_t>(size.d_width * 0.5f), static_cast<int32_t>(size.d_height - 32));
    // The texture pointer is passed as an integer handle for the render target.
    m_pModelView->SetRenderTarget(reinterpret_cast<uintptr_t>(m_pModelTexture));
    m_pModelView->SetRenderEnabled(1);
    m_pModelView->SetVisible(true);
}

bool CMagicCardFrame::IsSetComplete(uint8_t setId) const {
    std::vector<uint32_t> cards;
    // A set with no cards, or no data, counts as incomplete.
    if (!m_pGameData || !m_pGameData->GetCardAlbumCards(setId, &cards) || cards.empty())
        return false;
    IHero* hero = m_pGameCore->GetHero();
    for (uint32_t card : cards) {
        // Each card must map to a book number the hero has collected; one miss makes the set
        // incomplete.
        const uint8_t* number = m_pGameData->GetCardBookNumber(card);
        if (!number || !hero || !hero->HasCollectedCard(*number))
            return false;
    }
    return true;
}

// --- Making -------------------------------------------------------------------------------------

bool CMagicCardFrame::CheckMaterial(int index, int32_t type, uint32_t needed, uint32_t* allows) {
    IItemData* data = m_pItemData ? m_pItemData->GetItemData(type) : nullptr;
    if (!data)
        return false;
    CEGUI::Window* icon = W(index == 1 ? "Icon2" : "Icon1");
    if (!icon)
        return false;
    // The material type goes into the icon id, where OnMaterialMouseMove reads it for the tooltip.
    icon->setID(static_cast<CEGUI::uint>(type));
    std::wstring file;
    int32_t l = 0, t = 0, r = 0, b = 0;
    if (data->GetIcon(&file, &l, &t, &r, &b))
        SetImageFromFile(file, l, t, r, b, icon, true, 1.0f, 1.0f);
    IHero* hero = m_pGameCore->GetHero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(kMainBag) : nullptr;
    if (!bag)
        return false;
    // The owned count in full: 256 of a material is not 0.
    const uint32_t owned = static_cast<uint32_t>(std::max(bag->CountItems(static_cast<uint32_t>(type)), 0));
    const bool enough = owned >= needed;
    // Gives the number of runs the owned stock covers, and a need of 0 sets no limit. Example: 7
    // owned and 3 needed gives 2, shown as "7/3".
    if (allows)
        *allows = needed == 0 ? 0xFFFFFFFFu : owned / needed;
    // The icon is drawn white when enough is held and grey otherwise.
    if (icon->isPropertyPresent("ImageColours"))
        icon->setProperty("ImageColours", enough ? GetWhiteColourRect() : GetGreyColourRect());
    wchar_t text[40];
    std::swprintf(text, 40, L"%u/%u", owned, needed);
    icon->setText(ToGuiString(text));
    if (icon->isPropertyPresent("NormalTextColour"))
        icon->setProperty("NormalTextColour", "FF54FF00");
    return enough;
}

uint32_t CMagicCardFrame::ComputeMaxCount() {
    const STRU_MAGIC_CARD* card = SelectedRecord();
    if (!card)
        return 0;
    IHero* hero = m_pGameCore->GetHero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    const int32_t stamina = info ? info->anContribution[3] : 0;
    const uint32_t balance1 = hero ? static_cast<uint32_t>(hero->GetMoney()) : 0;
    const uint32_t balance2 = hero ? static_cast<uint32_t>(hero->GetGold()) : 0;
    // All ones means no material limit; it stays for a slot without a material, or when
    // CheckMaterial returns before filling it in. These calls also redraw the material icons.
    uint32_t m1 = 0xFFFFFFFFu, m2 = 0xFFFFFFFFu;
    if (IsMaterial(card->material1))
        CheckMaterial(0, card->material1, card->count1, &m1);
    if (IsMaterial(card->material2))
        CheckMaterial(1, card->material2, card->count2, &m2);
    const std::optional<uint32_t> max = MaxCardCount(stamina, card->staminaCost, balance1, balance2, card->coinCost, m1, m2);
    // Nothing affordable gives 0.
    if (!max)
        return 0;
    const uint32_t result = *max;
    if (auto* edit = dynamic_cast<CEGUI::Editbox*>(W("MK1Edit01"))) {
        // The edit box accepts as many digits as the limit has: 0 gives 1, 37 gives 2, 100 gives
        // 3.
        const size_t digits = result == 0 ? 1 : static_cast<size_t>(std::floor(std::log10(result))) + 1;
        edit->setMaxTextLength(digits);
    }
    return result;
}

void CMagicCardFrame::SetCountText(uint32_t value) {
    if (CEGUI::Window* edit = W("MK1Edit01"))
        edit->setText(ToGuiString(std::to_wstring(value)));
}

uint32_t CMagicCardFrame::CountValue() const {
    CEGUI::Window* edit = W("MK1Edit01");
    if (!edit)
        return 0;
    // Text that does not start with a number reads as 0.
    return static_cast<uint32_t>(std::wcstoul(FromGuiString(edit->getText()).c_str(), nullptr, 10));
}

bool CMagicCardFrame::OnIncCount(const CEGUI::EventArgs& args) {
    // Only mouse button 0 counts; other buttons leave the event unhandled.
    if (MouseButton(args) != 0)
        return false;
    const uint32_t value = CountValue();
    // The count never rises above the limit from the last selection.
    if (value < m_dwMaxCount)
        SetCountText(value + 1);
    return true;
}

bool CMagicCardFrame::OnDecCount(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    const uint32_t value = CountValue();
    // The count stops at 0.
    if (value > 0)
        SetCountText(value - 1);
    return true;
}

bool CMagicCardFrame::OnMaxCountClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    SetCountText(m_dwMaxCount);
    return true;
}

bool CMagicCardFrame::OnCountKeyUp(const CEGUI::EventArgs& args) {
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    CEGUI::Window* edit = W("MK1Edit01");
    if (!edit)
        return true;
    // A typed 0 is cleared at once, so that the next digit stands alone.
    const bool digit = key && ((key->codepoint >= '0' && key->codepoint <= '9') ||
                               (key->scancode >= CEGUI::Key::One && key->scancode <= CEGUI::Key::Zero));
    if (digit && CountValue() == 0)
        edit->setText("");
    // A typed count above the limit is replaced by the limit.
    if (CountValue() > m_dwMaxCount)
        SetCountText(m_dwMaxCount);
    return true;
}

bool CMagicCardFrame::OnMakeClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    auto refuse = [this](uint32_t textId) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(textId);
        return false;
    };
    IGameStateMgr* states = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    // The refusals run in order, each with its own hint: state 1, no count, too little stamina,
    // too few coins, then missing materials.
    if (states && states->GetState() == 1)
        return refuse(9151);
    const STRU_MAGIC_CARD* card = SelectedRecord();
    if (!card)
        return true;
    // The whole typed count: a count above 255 is not cut to its low byte.
    const uint32_t count = std::min<uint32_t>(CountValue(), 0xFFFF);
    if (count == 0)
        return refuse(9121);
    IHero* hero = m_pGameCore->GetHero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    // Stamina must cover at least one card; the full count is not checked here.
    if (!info || info->anContribution[3] < static_cast<int32_t>(card->staminaCost))
        return refuse(9119);
    // Either balance alone may cover the cost of one card.
    if (static_cast<uint32_t>(hero->GetMoney()) < card->coinCost && static_cast<uint32_t>(hero->GetGold()) < card->coinCost)
        return refuse(9037);
    if (IsMaterial(card->material1) && !CheckMaterial(0, card->material1, card->count1, nullptr))
        return refuse(9120);
    if (IsMaterial(card->material2) && !CheckMaterial(1, card->material2, card->count2, nullptr))
        return refuse(9120);
    if (m_pWndMgr) {
        // The shared making window times the run; each finished card comes back as 0x20101D.
        if (auto* making = dynamic_cast<CMakingFrame*>(m_pWndMgr->GetDlg(L"MakingFrame", true))) {
            // The count was capped at 0xFFFF above, so it fits the 16-bit run count.
            making->SetRunCount(static_cast<uint16_t>(count));
            making->Begin(2);
            making->SetRequestFlags(false, true);
            // The making frame is added to the GUI manager's update list so that it can time the
            // runs.
            if (m_pGuiMgr)
                m_pGuiMgr->AddUpdateDlg(making);
        }
        m_pWndMgr->ShowFrame(L"MakingFrame", true, false);
    }
    return true;
}

void CMagicCardFrame::RunDone() {
    const STRU_MAGIC_CARD* card = SelectedRecord();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(kMainBag) : nullptr;
    if (!card || !bag)
        return;
    std::vector<STRU_CARD_MATERIAL> materials;
    // Each material slot is handled in turn; a slot without a material adds nothing.
    for (auto [type, needed] : {std::pair<int32_t, uint8_t>{card->material1, card->count1}, {card->material2, card->count2}}) {
        if (!IsMaterial(type))
            continue;
        STRU_FOUND_ITEM found[kFoundCapacity];
        int32_t count = kFoundCapacity;
        // count goes in as the array size and is read back as the number of entries; the returned
        // total must cover the need.
        const int32_t total = bag->FindStacks(found, &count, static_cast<uint32_t>(type), needed);
        // Too few items for either material stops the whole request, and nothing is sent.
        if (static_cast<int32_t>(needed) > total)
            return;
        // The clamp keeps a count outside 0 to kFoundCapacity from reading past found.
        count = std::clamp(count, 0, kFoundCapacity);
        // Each stack found becomes one material entry with the fixed value 2.
        for (int32_t i = 0; i < count; ++i)
            materials.push_back(STRU_CARD_MATERIAL{found[i].wValue, found[i].byValue, found[i].dwValue, 2});
    }
    if (IRequestSender* sender = m_pGameCore->GetRequestSender())
        sender->MakeMagicCard(card->cardId, materials);
}

// --- Tooltips -----------------------------------------------------------------------------------

void CMagicCardFrame::CloseTip() {
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
}

void CMagicCardFrame::ShowItemTip(const CEGUI::EventArgs& args, uint32_t itemType, int32_t mode, bool shown) {
    IItemData* data = m_pItemData ? m_pItemData->GetItemData(static_cast<int32_t>(itemType)) : nullptr;
    if (!data || !m_pTooltips || !m_pWndMgr) {
        CloseTip();
        return;
    }
    // A tip that is not yet open is opened and remembered by item type; an open one is drawn again
    // with shown set.
    if (!shown) {
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
        m_nTipItem = static_cast<int32_t>(itemType);
    }
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Without mouse data, the tip is placed at (0, 0).
    const CEGUI::Vector2f at = mouse ? mouse->position : CEGUI::Vector2f(0.f, 0.f);
    // Items with tip data get the full item tip; the others get a text tip of name and
    // description.
    if (data->GetTipData())
        m_pTooltips->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), nullptr, at.d_x, at.d_y, mode, shown, true);
    else
        m_pTooltips->ShowTextTip(data->GetDescription() ? data->GetDescription() : L"", L"", data->GetName(), at.d_x,
                                 at.d_y);
}

bool CMagicCardFrame::OnCardItemMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* root = EventWindow(args);
    if (!root)
        return true;
    uint32_t item = root->getID();
    // On the first info tab, the item whose tip is shown comes from GetCardTipItem for the slot's
    // card.
    if (m_byInfoTab == 0 && m_pGameData)
        item = m_pGameData->GetCardTipItem(item);
    // shown holds only while the tip is open for this same item, so moving within one slot keeps
    // the tip rather than reopening it.
    const bool shown = m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) &&
                       m_nTipItem == static_cast<int32_t>(item);
    ShowItemTip(args, item, 0, shown);
    return true;
}

bool CMagicCardFrame::OnCardItemMouseLeaves(const CEGUI::EventArgs&) {
    CloseTip();
    // -1 matches no item, so the next hover opens the tip afresh.
    m_nTipItem = -1;
    return true;
}

bool CMagicCardFrame::OnMaterialMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* icon = EventWindow(args);
    if (!icon)
        return true;
    const int32_t type = static_cast<int32_t>(icon->getID());
    // Icons without a material, such as those with id 0 after RefreshCardInfo, close the tip
    // instead.
    if (IsMaterial(type)) {
        const bool shown = m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) && g_hoveredMaterial == icon;
        // Material tips pass mode 9, and card tips pass 0.
        ShowItemTip(args, static_cast<uint32_t>(type), 9, shown);
    } else {
        CloseTip();
    }
    // Remembered for the next move, so a move within the same icon counts as already shown.
    g_hoveredMaterial = icon;
    return true;
}

bool CMagicCardFrame::OnTipMouseLeaves(const CEGUI::EventArgs&) {
    CloseTip();
    return true;
}

bool CMagicCardFrame::OnSetButtonMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* button = EventWindow(args);
    if (!button || !m_pTooltips)
        return true;
    // Only the low byte of the button id is taken as the set id.
    m_pTooltips->ShowCardAlbumTip(button->getID() & 0xFF);
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    return true;
}

bool CMagicCardFrame::OnHeadButtonMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* head = EventWindow(args);
    if (!head)
        return true;
    // The head button id and the category tab pick one set button: id 2 on tab 1 gives index 7,
    // which is Button8. Indices above 14 are refused.
    const uint32_t index = head->getID() * 3 + m_byCategoryTab;
    if (index > 14 || !m_pSetButtons[index])
        return false;
    // Passed on as if the pointer were over that set button, so the album tip matches it.
    CEGUI::WindowEventArgs set(m_pSetButtons[index]);
    return OnSetButtonMouseMove(set);
}

// --- Lifecycle ----------------------------------------------------------------------------------

void CMagicCardFrame::ClampToScreen() {
    CBaseDlg::ClampToScreen();
    if (!m_bCreated)
        return;
    // The information is cleared, the selected slot's frame property is turned off, and the grid
    // is refilled for the current tabs.
    ClearCardInfo();
    if (m_pSelectedItem && m_pSelectedItem->isPropertyPresent("FrameEnabled"))
        m_pSelectedItem->setProperty("FrameEnabled", "False");
    RefreshCardList();
}

void CMagicCardFrame::ResetContent() {
    m_pSelectedItem = nullptr;
    if (auto* tab = dynamic_cast<CEGUI::TabControl*>(W("TabCtrl")))
        if (tab->getTabCount() > 0)
            tab->setSelectedTabAtIndex(0);
}

bool CMagicCardFrame::OnClose(const CEGUI::EventArgs&) {
    m_nTipItem = -1;
    // The model view is given back to the game core on close; the texture stays until Reset.
    if (m_pModelView && m_pGameCore)
        m_pGameCore->ReleaseModelView(m_pModelView);
    m_pModelView = nullptr;
    CloseThroughModalStack();
    return true;
}

void CMagicCardFrame::Reset() {
    if (m_bCreated)
        ResetContent();
    // The texture and model view are released before their pointers are cleared, and the window
    // pointers kept by Create are cleared too, so Create must run again before use.
    if (m_pModelTexture && m_pModelWnd)
        DropWindowTexture(m_pModelWnd, true, "MagicCardFrame/1Icon1", "MagicCardFrame/1Icon1");
    m_pModelTexture = nullptr;
    if (m_pModelView && m_pGameCore)
        m_pGameCore->ReleaseModelView(m_pModelView);
    m_pModelView = nullptr;
    for (CardSlot& item : m_items)
        item = CardSlot{};
    std::fill(std::begin(m_pSetButtons), std::end(m_pSetButtons), nullptr);
    std::fill(std::begin(m_pHeadButtons), std::end(m_pHeadButtons), nullptr);
    std::fill(std::begin(m_pGradeIcons), std::end(m_pGradeIcons), nullptr);
    // The hover memory is shared across the program, so it is cleared here as well.
    g_hoveredMaterial = nullptr;
    // The base reset runs last, after this frame has dropped its own resources.
    CBaseDlg::Reset();
}

}  // namespace KZ
