/*
 * Runs the dye dialog. Create binds the widgets, and Refresh rebuilds everything from the
 * selection state: it reads the worn colours once, fills the lists, draws the preview and prices
 * the change. Each arrow, list or tab handler edits that state and then calls Refresh. Hero
 * colours come from two per-model lists, the first split into pages of six, while a pet has one
 * list of colour ids. OnOk checks permission and dye items and raises a confirmation box, whose
 * answer comes back through OnMessage to Dye; Dye sends the request and closes the frame, and
 * ResetContent clears the worn ids so the next Refresh reads them anew.
 */
#include "frames/npc/DyeFrame.h"

#include <algorithm>
#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/npc/NpcFrameHelpers.h"
#include "public/Trevalle/EventArgs.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Index of the bag MainBag fetches; dye items are counted only there.
constexpr int32_t kMainBag = 2;
// Tag passed with the confirmation box in OnOk and checked in OnMessage, so an answer carrying
// another tag does not start a dye.
constexpr MsgValue kDyeTag = 1;
// ORed into every colour before it reaches the preview so the top byte is set, e.g. 0x00336699
// becomes 0xFF336699.
constexpr uint32_t kAlpha = 0xFF000000u;
// Action flag the hero must be allowed before OnOk goes on.
constexpr uint32_t kPermission = 64;
// Arrow windows in the order of their IDs: even IDs step left and odd ones step right. OnArrow
// tells the pairs apart by ID / 2: 0-1 pages, 2-3 first colour, 4-5 second colour, 6-7 pet.
const char* const kArrowNames[8] = {"DyeFrame/LeftArrow1", "DyeFrame/RightArrow1", "DyeFrame/LeftArrow2",
                                    "DyeFrame/RightArrow2", "DyeFrame/LeftArrow3", "DyeFrame/RightArrow3",
                                    "DyeFrame/PetLeftArrow1", "DyeFrame/PetRightArrow1"};

// Zero is written directly; other costs go through NpcFormat with the same trailing unit.
std::wstring CostText(uint32_t cost) { return cost == 0 ? L"0个" : NpcFormat(L"%d个", static_cast<int32_t>(cost)); }

// Null boxes and out-of-range rows are ignored, so callers may pass indices that a shorter list
// does not hold.
void SetComboIndex(CEGUI::Combobox* box, size_t index) {
    if (box && index < box->getItemCount())
        box->setItemSelectState(index, true);
}

// The item's ID is what OnCombo reads back as the chosen index, page or position.
void AddComboItem(CEGUI::Combobox* box, const std::wstring& text, uint32_t id) {
    if (box)
        box->addItem(new CEGUI::ListboxTextItem(ToGuiString(text), id));
}
}  // namespace

// Looks up each widget by layout name, makes the combo boxes and cost fields read-only and binds
// the handlers. A member stays null when its window is absent, and most uses below test it first.
bool CDyeFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pMainTab = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("DyeFrame/MainTabCtr"));
    m_pModel = GetChildWindow("DyeFrame/Mode");
    m_pPlayerPanel = GetChildWindow("DyeFrame/Player");
    m_pPetPanel = GetChildWindow("DyeFrame/Pet");
    m_pPetList = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("DyeFrame/PetList"));
    m_pPageBox = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("DyeFrame/TabCtrl10"));
    m_pFirstBox = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("DyeFrame/TabCtrl11"));
    m_pSecondBox = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("DyeFrame/TabCtrl12"));
    m_pPetBox = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("DyeFrame/PetTabCtrl2"));
    m_pCost1 = GetChildWindow("DyeFrame/Edit2");
    m_pCost2 = GetChildWindow("DyeFrame/Edit2_1");
    m_pCostTotal = GetChildWindow("DyeFrame/Edit2_2");
    m_pPetCost = GetChildWindow("DyeFrame/PetEdit2_1");
    m_pPetTotal = GetChildWindow("DyeFrame/PetEdit2_2");
    m_pPetCount = GetChildWindow("DyeFrame/PetEdit2_0");
    // Selection comes only from the dropdown list, not from typed text.
    for (CEGUI::Combobox* box : {m_pPageBox, m_pFirstBox, m_pSecondBox, m_pPetBox})
        if (box)
            box->setReadOnly(true);
    // Cost fields show 0 until Refresh prices a change.
    for (CEGUI::Window* edit : {m_pCost1, m_pCost2, m_pCostTotal, m_pPetCost, m_pPetTotal})
        if (edit) {
            edit->setProperty("ReadOnly", "True");
            edit->setText("0");
        }
    Bind(GetChildWindow("DyeFrame/OK"), CEGUI::Window::EventMouseClick, &CDyeFrame::OnOk);
    Bind(GetChildWindow("DyeFrame/Close"), CEGUI::Window::EventMouseClick, &CDyeFrame::OnCloseClick);
    Bind(GetChildWindow("DyeFrame/Cantel"), CEGUI::Window::EventMouseClick, &CDyeFrame::OnCloseClick);
    Bind(GetChildWindow("DyeFrame/UpPage"), CEGUI::Window::EventMouseClick, &CDyeFrame::OnTurnUp);
    Bind(GetChildWindow("DyeFrame/DownPage"), CEGUI::Window::EventMouseClick, &CDyeFrame::OnTurnDown);
    Bind(GetChildWindow("DyeFrame/CommendSetting"), CEGUI::Window::EventMouseClick, &CDyeFrame::OnCommend);
    Bind(GetChildWindow("DyeFrame/DelCorBtn"), CEGUI::Window::EventMouseClick, &CDyeFrame::OnNatural);
    Bind(m_pMainTab, CEGUI::TabControl::EventSelectionChanged, &CDyeFrame::OnTab);
    Bind(m_pPetList, CEGUI::Window::EventMouseClick, &CDyeFrame::OnPetList);
    // Each arrow's ID is its slot in m_pArrows, which OnArrow uses to find the part and the
    // direction.
    for (int i = 0; i < 8; ++i) {
        m_pArrows[i] = GetChildWindow(kArrowNames[i]);
        if (m_pArrows[i])
            m_pArrows[i]->setID(static_cast<CEGUI::uint>(i));
        Bind(m_pArrows[i], CEGUI::Window::EventMouseClick, &CDyeFrame::OnArrow);
    }
    for (CEGUI::Combobox* box : {m_pPageBox, m_pFirstBox, m_pSecondBox, m_pPetBox})
        Bind(box, CEGUI::Combobox::EventListSelectionAccepted, &CDyeFrame::OnCombo);
    CenterOnScreen();
    return true;
}

// Creates the frame on first use, then reacts only to message-box answers. A dye runs when the
// answer carries kDyeTag and lParam 2, and any answer removes the frame's subscription.
void CDyeFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (id != MSG_MSGBOX_ANSWER)
        return;
    if (wParam == kDyeTag && lParam == 2)
        Dye();
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
}

// Returns null when the core, hero or bag manager is missing; callers treat that as no bag.
IBag* CDyeFrame::MainBag() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(kMainBag) : nullptr;
}

// 255 in m_byPetIndex stands for no pet picked.
IPet* CDyeFrame::CurrentPet() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    return hero && m_byPetIndex != 255 ? hero->GetPet(m_byPetIndex) : nullptr;
}

// Part 0 is the paged first colour list and part 1 the second; both depend on the model id Refresh
// stores.
const std::vector<STRU_DYE_COLOUR>* CDyeFrame::Colours(uint8_t part) const {
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    return data ? data->GetDyeColours(m_dwModelId, part) : nullptr;
}

// Adds the counts of dye-type items in the main bag and stops once upTo is reached, so the result
// never exceeds upTo. E.g. upTo 3 with stacks of 2 and 5 gives 2, then min(5, 1) = 1, total 3.
// With upTo 0 the loop does not run and 0 comes back, so a zero cost passes the callers' check.
uint32_t CDyeFrame::CountDyeItems(uint32_t upTo) const {
    IBag* bag = MainBag();
    if (!bag)
        return 0;
    uint32_t sum = 0;
    const int32_t count = bag->GetCount();
    for (int32_t i = 0; i < count && sum < upTo; ++i)
        if (IItem* item = bag->GetItem(i, 0))
            if (item->GetTypeId() == kDyeItemType)
                sum += std::min<uint32_t>(item->GetCount(), upTo - sum);
    return sum;
}

// Rebuilds the first and page combos for the current page and the whole second combo. m_bFilling
// is held so the selection changes made here are not taken by OnCombo as user picks.
void CDyeFrame::FillHeroLists() {
    m_bFilling = true;
    if (m_pFirstBox)
        m_pFirstBox->resetList();
    if (m_pPageBox)
        m_pPageBox->resetList();
    // Entry n goes in the first box, under its absolute index, when n / 6 equals the page; every
    // sixth entry adds a page item named by its strPage. E.g. 14 entries give pages 0, 1 and 2,
    // and page 1 lists entries 6 to 11.
    if (const auto* first = Colours(0))
        for (size_t n = 0; n < first->size(); ++n) {
            if (n / 6 == m_byPage)
                AddComboItem(m_pFirstBox, (*first)[n].strName, static_cast<uint32_t>(n));
            if (n % 6 == 0)
                AddComboItem(m_pPageBox, (*first)[n].strPage, static_cast<uint32_t>(n / 6));
        }
    if (m_pSecondBox) {
        m_pSecondBox->resetList();
        if (const auto* second = Colours(1))
            for (size_t n = 0; n < second->size(); ++n)
                AddComboItem(m_pSecondBox, (*second)[n].strName, static_cast<uint32_t>(n));
    }
    // The first box holds one page, so its row is the place on the page, m_byFirst % 6.
    SetComboIndex(m_pFirstBox, m_byFirst % 6);
    SetComboIndex(m_pPageBox, m_byPage);
    SetComboIndex(m_pSecondBox, m_bySecond);
    m_bFilling = false;
}

// Lists the named pet colours for the current model, skipping ids of -1 and ids without colour
// data. Each kept item's ID is its position k in the id list, the same index m_byPet uses.
void CDyeFrame::FillPetList() {
    if (!m_pPetBox)
        return;
    m_bFilling = true;
    m_pPetBox->resetList();
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (const std::vector<int32_t>* ids = data ? data->GetPetDyeColourIds(m_dwModelId) : nullptr)
        for (size_t k = 0; k < ids->size(); ++k)
            if ((*ids)[k] != -1)
                if (const STRU_PET_COLOUR* colour = data->GetPetColour(static_cast<uint32_t>((*ids)[k])))
                    AddComboItem(m_pPetBox, colour->strName, static_cast<uint32_t>(k));
    SetComboIndex(m_pPetBox, m_byPet);
    m_bFilling = false;
}

// Rebuilds the view from the selection state in this order: model id, first-time read of the worn
// colours, preview, cost fields, combo rows and arrow states. It returns early when the pet tab
// has no pet dye info.
void CDyeFrame::Refresh() {
    if (!m_bCreated || !m_pGameCore)
        return;
    // The preview is created on demand and given back by ReleasePreview, so it is made again after
    // each close or hide.
    if (!m_pPreview)
        m_pPreview = m_pGameCore->CreateModelView();
    CEGUI::Texture* texture = nullptr;
    if (m_pModel) {
        std::string error;
        texture = ShowWindowTexture(m_pModel, "DyeFrame/Mode", "DyeFrame/Mode", m_pModel->getPixelSize(), &error);
    }
    IHero* hero = m_pGameCore->GetHero();
    const STRU_HERO_LOOK_INFO* look = hero ? hero->GetLookInfo() : nullptr;
    IPet* pet = CurrentPet();
    const STRU_PET_DYE_INFO* petDye = pet ? pet->GetDyeInfo() : nullptr;
    // Pet mode also refills the pet colour list, since the model id may now belong to another pet.
    if (m_byMode == 0 && look) {
        m_dwModelId = look->dwModelId;
    } else if (m_byMode == 1 && petDye) {
        m_dwModelId = petDye->dwModelId;
        FillPetList();
    }
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    const auto* first = Colours(0);
    const auto* second = Colours(1);
    const std::vector<int32_t>* petIds = data ? data->GetPetDyeColourIds(m_dwModelId) : nullptr;
    // A zero current id marks colours not yet read. They are read from the hero's look, and their
    // indices become both the start and the current selection, which OnCommend restores later.
    if (m_byMode == 0 && look && (m_dwCurrentFirst == 0 || m_dwCurrentSecond == 0)) {
        m_dwCurrentFirst = look->dwColour1;
        m_dwCurrentSecond = look->dwColour2;
        if (first)
            for (size_t i = 0; i < first->size(); ++i)
                if ((*first)[i].dwColourId == m_dwCurrentFirst) {
                    m_byStartFirst = m_byFirst = static_cast<uint8_t>(i);
                    m_byStartPage = m_byPage = static_cast<uint8_t>(i / 6);
                    break;
                }
        // The lists are filled after the first colour's page is known, so that page is the one
        // listed.
        FillHeroLists();
        if (second)
            for (size_t i = 0; i < second->size(); ++i)
                if ((*second)[i].dwColourId == m_dwCurrentSecond) {
                    m_byStartSecond = m_bySecond = static_cast<uint8_t>(i % 6);
                    break;
                }
    } else if (m_byMode == 1 && m_dwCurrentPet == 0) {
        if (!pet || !petDye) {
            if (m_pPetCount)
                m_pPetCount->setText("0/4");
            return;
        }
        m_dwCurrentPet = petDye->dwColourId;
        if (petIds)
            for (size_t k = 0; k < petIds->size(); ++k)
                if (static_cast<uint32_t>((*petIds)[k]) == m_dwCurrentPet) {
                    m_byStartPet = m_byPet = static_cast<uint8_t>(k);
                    break;
                }
    }
    // costs turns false when no first colour (hero) or no pet colour and no natural colour (pet)
    // is found. The preview is then not placed and the cost fields keep their old text.
    bool costs = true;
    if (m_pPreview) {
        m_pPreview->SetModel(m_dwModelId);
        // Hero mode sets part values, params and colours for both parts; a missing second colour
        // is drawn white (0xFFFFFFFF) with part id 0.
        if (m_byMode == 0) {
            const STRU_DYE_COLOUR* a = first && m_byFirst < first->size() ? &(*first)[m_byFirst] : nullptr;
            const STRU_DYE_COLOUR* b = second && m_bySecond < second->size() ? &(*second)[m_bySecond] : nullptr;
            m_nChosenFirst = a ? static_cast<int32_t>(a->dwColourId) : -1;
            m_nChosenSecond = b ? static_cast<int32_t>(b->dwColourId) : -1;
            if (!a) {
                costs = false;
            } else if (b) {
                m_pPreview->SetPartIds(a->wPartValue, b->wPartValue);
                m_pPreview->SetPartParams(static_cast<int32_t>(a->dwParam), static_cast<int32_t>(b->dwParam), 0);
                m_pPreview->SetPartColours(a->dwRgb | kAlpha, b->dwRgb | kAlpha, 0xFFFFFFFFu);
            } else {
                m_pPreview->SetPartIds(a->wPartValue, 0);
                m_pPreview->SetPartParams(static_cast<int32_t>(a->dwParam), 0, 0);
                m_pPreview->SetPartColours(a->dwRgb | kAlpha, 0xFFFFFFFFu, 0xFFFFFFFFu);
            }
        } else if (petIds) {
            // The pet colour goes in the third slot. A natural colour from OnNatural wins and
            // clears m_nChosenPet, so it is not priced and Dye sends colour -1.
            m_nChosenPet = m_byPet < petIds->size() ? (*petIds)[m_byPet] : -1;
            const STRU_PET_COLOUR* colour =
                m_nChosenPet != -1 && data ? data->GetPetColour(static_cast<uint32_t>(m_nChosenPet)) : nullptr;
            if (m_nNaturalColour != -1) {
                m_pPreview->SetPartParams(0, 0, static_cast<int32_t>(m_dwNaturalParam));
                m_pPreview->SetPartColours(0xFFFFFFFFu, 0xFFFFFFFFu, static_cast<uint32_t>(m_nNaturalColour));
                m_nChosenPet = -1;
            } else if (!colour) {
                costs = false;
            } else {
                m_pPreview->SetPartParams(0, 0, colour->byPartValue);
                m_pPreview->SetPartColours(0xFFFFFFFFu, 0xFFFFFFFFu, colour->dwRgb | kAlpha);
            }
        } else {
            // Pet mode with no colour ids resets all three slots to white.
            m_pPreview->SetPartParams(0, 0, 0);
            m_pPreview->SetPartColours(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
        }
        if (costs) {
            m_pPreview->SetPosition(100, 150);
            m_pPreview->SetRenderTarget(reinterpret_cast<uintptr_t>(texture));
            m_pPreview->SetRenderEnabled(1);
            m_pPreview->SetVisible(true);
        }
    }
    if (costs && m_byMode == 0) {
        // c is the chosen first entry's price. E.g. with worn index 7 (page 1, place 1), picking
        // 13 moves only the page and costs c, picking 8 moves only the place and costs c, picking
        // 14 moves both and costs 2c, and picking 7 costs 0.
        const uint32_t c = first && m_byFirst < first->size() ? (*first)[m_byFirst].byCost : 0;
        // Each of the two coordinates that moved (page, place on the page) costs the entry's price.
        const uint32_t firstCost = c * ((m_byPage != m_byStartPage ? 1u : 0u) +
                                        (m_byFirst % 6 != m_byStartFirst % 6 ? 1u : 0u));
        uint32_t secondCost = 0;
        // The second part is priced by colour id, not by index, so picking the worn colour again
        // costs nothing.
        if (m_nChosenSecond != static_cast<int32_t>(m_dwCurrentSecond) && second && m_bySecond < second->size())
            secondCost = (*second)[m_bySecond].byCost;
        m_dwCost = firstCost + secondCost;
        if (m_pCost1)
            m_pCost1->setText(ToGuiString(CostText(firstCost)));
        if (m_pCost2)
            m_pCost2->setText(ToGuiString(CostText(secondCost)));
        if (m_pCostTotal)
            m_pCostTotal->setText(ToGuiString(NpcFormat(L"%d个", static_cast<int32_t>(m_dwCost))));
    } else if (costs && m_byMode == 1) {
        uint32_t cost = 0;
        // Charged only for a listed colour other than the worn one; a natural colour costs 0 here.
        if (m_nNaturalColour == -1 && m_nChosenPet != static_cast<int32_t>(m_dwCurrentPet) && data && m_nChosenPet != -1)
            if (const STRU_PET_COLOUR* colour = data->GetPetColour(static_cast<uint32_t>(m_nChosenPet)))
                cost = colour->byCost;
        m_dwCost = cost;
        if (m_pPetCost)
            m_pPetCost->setText(ToGuiString(CostText(cost)));
        if (m_pPetTotal)
            m_pPetTotal->setText(ToGuiString(NpcFormat(L"%d个", static_cast<int32_t>(cost))));
        // Shows the pets owned against the hero's maximum.
        const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
        if (m_pPetCount)
            m_pPetCount->setText(ToGuiString(NpcFormat(L"%d/%d", hero ? hero->GetPetCount() : 0,
                                                       info ? info->byMaxPets : 0)));
    }
    // Combo rows are set again with m_bFilling held, so OnCombo does not send them back into
    // Refresh.
    m_bFilling = true;
    SetComboIndex(m_pPetBox, m_byPet);
    SetComboIndex(m_pFirstBox, m_byFirst % 6);
    SetComboIndex(m_pSecondBox, m_bySecond);
    SetComboIndex(m_pPageBox, m_byPage);
    m_bFilling = false;
    // One flag per arrow ID, and an arrow at its bound is disabled; e.g. the first colour's left
    // arrow when m_byFirst is the page's first entry, page * 6. Arrows away from a bound are not
    // enabled here.
    const bool ends[8] = {m_byPage == 0, m_byPage == 2, m_byFirst == m_byPage * 6, m_byFirst == m_byPage * 6 + 5,
                          m_bySecond == 0, m_bySecond == 5, m_byPet == 0, m_byPet == 2};
    for (int i = 0; i < 8; ++i)
        if (m_pArrows[i] && ends[i])
            m_pArrows[i]->setEnabled(false);
}

void CDyeFrame::SetFirstIndex(uint8_t index) { m_byFirst = index; }

// Moves one selection by one step. The clicked arrow's ID gives the direction (even means left)
// and, by ID / 2, the value that moves. Its partner, ID ^ 1, is enabled again because the value
// has left that end.
bool CDyeFrame::OnArrow(const CEGUI::EventArgs& args) {
    CEGUI::Window* arrow = EventWindow(args);
    if (!arrow || MouseButton(args) != 0)
        return false;
    const CEGUI::uint which = arrow->getID();
    const bool left = which % 2 == 0;
    CEGUI::Window* other = m_pArrows[which ^ 1u];
    // Steps value within [low, high] and disables the pressed arrow once the value sits on that
    // bound.
    auto step = [&](uint8_t& value, uint8_t low, uint8_t high) {
        if (left && value > low)
            --value;
        else if (!left && value < high)
            ++value;
        if (value == (left ? low : high))
            arrow->setEnabled(false);
        if (other)
            other->setEnabled(true);
    };
    switch (which / 2) {
    // A page step also moves m_byFirst by six, keeping its place on the page, so index 8 (page 1,
    // place 2) becomes 14 on the next page. Pages run from 0 to 2.
    case 0:
        if (left && m_byPage > 0) {
            --m_byPage;
            m_byFirst = static_cast<uint8_t>(m_byFirst - 6);
        } else if (!left && m_byPage < 2) {
            ++m_byPage;
            m_byFirst = static_cast<uint8_t>(m_byFirst + 6);
        }
        if (m_byPage == (left ? 0 : 2))
            arrow->setEnabled(false);
        if (other)
            other->setEnabled(true);
        FillHeroLists();
        break;
    case 1:
        // The first colour stays within the current page's six entries.
        step(m_byFirst, static_cast<uint8_t>(m_byPage * 6), static_cast<uint8_t>(m_byPage * 6 + 5));
        break;
    case 2:
        step(m_bySecond, 0, 5);
        break;
    default:
        // Picking a listed colour drops the natural colour's preview.
        m_nNaturalColour = -1;
        step(m_byPet, 0, 2);
        break;
    }
    Refresh();
    return true;
}

// Applies a combo pick unless the lists are being filled. Item IDs come from AddComboItem: an
// absolute entry index in the first box, a page number in the page box and positions in the
// others.
bool CDyeFrame::OnCombo(const CEGUI::EventArgs& args) {
    auto* box = dynamic_cast<CEGUI::Combobox*>(EventWindow(args));
    CEGUI::ListboxItem* item = box ? box->getSelectedItem() : nullptr;
    if (m_bFilling || !item)
        return true;
    const uint32_t id = item->getID();
    if (box == m_pFirstBox) {
        m_byFirst = static_cast<uint8_t>(id);
    } else if (box == m_pSecondBox) {
        m_bySecond = static_cast<uint8_t>(id);
    } else if (box == m_pPetBox) {
        m_nNaturalColour = -1;
        m_byPet = static_cast<uint8_t>(id);
    } else if (box == m_pPageBox) {
        // Keeps the place on the page: m_byFirst 8 with page 2 picked becomes 8 % 6 + 12 = 14.
        // Only the page arrows are updated here.
        m_byPage = static_cast<uint8_t>(id);
        m_byFirst = static_cast<uint8_t>(m_byFirst % 6 + m_byPage * 6);
        if (m_pArrows[0])
            m_pArrows[0]->setEnabled(m_byPage != 0);
        if (m_pArrows[1])
            m_pArrows[1]->setEnabled(m_byPage != 2);
        FillHeroLists();
    }
    Refresh();
    return true;
}

// Picks the pet whose list item is selected; the item IDs are the hero pet indices set by
// SelectTab.
bool CDyeFrame::OnPetList(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (CEGUI::ListboxItem* item = m_pPetList ? m_pPetList->getFirstSelectedItem() : nullptr) {
        if (item->getID() != m_byPetIndex) {
            // Another pet: its own colours are read again, and no natural colour is chosen for it.
            m_nNaturalColour = -1;
            m_dwCurrentPet = 0;
        }
        m_byPetIndex = static_cast<uint8_t>(item->getID());
    }
    Refresh();
    return true;
}

// Restores the start selection and zeroes the worn ids, so Refresh reads the worn colours again.
bool CDyeFrame::OnCommend(const CEGUI::EventArgs&) {
    m_byPage = m_byStartPage;
    m_byFirst = m_byStartFirst;
    m_bySecond = m_byStartSecond;
    m_byPet = m_byStartPet;
    m_nNaturalColour = -1;
    m_dwCurrentFirst = m_dwCurrentSecond = m_dwCurrentPet = 0;
    Refresh();
    return true;
}

// Previews the pet's natural colour for its kind, which must be 0 to 2 to index adwNatural. The
// low 24 bits are the colour, made opaque, and the top byte is the part param: 0x05112233 gives
// colour 0xFF112233 and param 5.
bool CDyeFrame::OnNatural(const CEGUI::EventArgs&) {
    IPet* pet = CurrentPet();
    const STRU_PET_DYE_INFO* dye = pet ? pet->GetDyeInfo() : nullptr;
    if (!dye || pet->GetKind() > 2)
        return true;
    const uint32_t value = dye->adwNatural[pet->GetKind()];
    m_nNaturalColour = static_cast<int32_t>((value & 0x00FFFFFFu) | kAlpha);
    m_dwNaturalParam = value >> 24;
    m_nChosenPet = -1;
    m_byPet = 0;
    Refresh();
    return true;
}

// Switches between hero mode (0) and pet mode (1) and shows the matching panel. m_byMode is set
// before the tab control is told, so a re-entry through OnTab ends at the early return.
void CDyeFrame::SelectTab(uint8_t tab) {
    if (tab == m_byMode)
        return;
    m_byMode = tab;
    // A natural colour belongs to the pet it was chosen for; the pet tab starts again at pet 0.
    m_nNaturalColour = -1;
    if (m_pMainTab)
        m_pMainTab->setSelectedTabAtIndex(tab);
    // The preview is moved aside; Refresh places it at (100, 150) again when there is something to
    // show.
    if (m_pPreview)
        m_pPreview->SetPosition(-10, -10);
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (tab == 1) {
        if (m_pPlayerPanel)
            m_pPlayerPanel->setVisible(false);
        if (m_pPetPanel)
            m_pPetPanel->setVisible(true);
        // The pet list is rebuilt with each item's ID set to the hero's pet index, which OnPetList
        // reads back.
        if (m_pPetList) {
            m_pPetList->resetList();
            const uint8_t total = hero ? hero->GetPetCount() : 0;
            for (uint8_t i = 0; i < total; ++i) {
                IPet* pet = hero->GetPet(i);
                if (!pet)
                    continue;
                std::wstring name;
                const STRU_PET_DYE_INFO* dye = pet->GetDyeInfo();
                // A pet with a battle record shows its own name. Other pets show their type name
                // with a word chosen by byBattleKind, and any other kind gets an empty name.
                if (pet->HasBattleRecord())
                    name = pet->GetName() ? pet->GetName() : L"";
                else if (dye && dye->byBattleKind == 0)
                    name = std::wstring(L"野生的") + pet->GetTypeName();
                else if (dye && dye->byBattleKind == 1)
                    name = std::wstring(pet->GetTypeName()) + L"宝宝";
                else if (dye && dye->byBattleKind == 2)
                    name = std::wstring(L"变异的") + pet->GetTypeName();
                auto* item = new CEGUI::ListboxTextItem(ToGuiString(name), i);
                SetRowBrush(item);
                m_pPetList->addItem(item);
            }
            if (total > 0) {
                // Pet 0 again: its own colour is read anew, not the one of the pet shown last.
                m_byPetIndex = 0;
                m_dwCurrentPet = 0;
                if (m_pPetList->getItemCount() > 0)
                    m_pPetList->setItemSelectState(static_cast<size_t>(0), true);
            }
        }
        // Pet mode turns in steps of two, so an odd facing is turned once more to make it even:
        // facing 5 becomes 6.
        if (m_byFacing % 2 == 1) {
            if (m_pPreview)
                m_pPreview->Turn(1);
            m_byFacing = static_cast<uint8_t>((m_byFacing + 1) % 8);
        }
    } else {
        if (m_pPlayerPanel)
            m_pPlayerPanel->setVisible(true);
        if (m_pPetPanel)
            m_pPetPanel->setVisible(false);
    }
    Refresh();
}

bool CDyeFrame::OnTab(const CEGUI::EventArgs&) {
    if (m_pMainTab)
        SelectTab(static_cast<uint8_t>(m_pMainTab->getSelectedTabIndex()));
    return true;
}

// Facing runs from 0 to 7: up subtracts one by adding 7 mod 8, and down adds one. Pet mode turns
// twice per press, so facing 6 turned down becomes 0.
void CDyeFrame::Turn(bool up) {
    const int times = m_byMode == 1 ? 2 : 1;
    for (int i = 0; i < times; ++i) {
        if (m_pPreview)
            m_pPreview->Turn(up ? 0 : 1);
        m_byFacing = static_cast<uint8_t>(up ? (m_byFacing + 7) % 8 : (m_byFacing + 1) % 8);
    }
}

bool CDyeFrame::OnTurnUp(const CEGUI::EventArgs&) {
    Turn(true);
    return true;
}

bool CDyeFrame::OnTurnDown(const CEGUI::EventArgs&) {
    Turn(false);
    return true;
}

// Checks the hero's permission, the main bag and the dye item count before asking for
// confirmation. Each failure shows a hint or does nothing, and the click is still consumed.
bool CDyeFrame::OnOk(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero || !hero->IsActionAllowed(kPermission)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(9050);
        return true;
    }
    if (!MainBag())
        return true;
    // The confirmation counts the same dye items the dye itself takes.
    if (CountDyeItems(m_dwCost) < m_dwCost) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(7083);
        return true;
    }
    CEGUI::Window* total = m_byMode == 0 ? m_pCostTotal : m_pPetTotal;
    // The cost fills the text's placeholder; the text itself is never a format.
    ShowMsgBoxText(30007, kDyeTag, total ? FromGuiString(total->getText()) : std::wstring(), 3);
    return true;
}

// Builds the request from the choices: slots 0 and 1 hold hero colour ids, slots 2 and 3 the pet
// id and pet colour, and -1 marks no change. The dye item count is checked again because the bag
// can change while the box is open.
void CDyeFrame::Dye() {
    if (!MainBag())
        return;
    int32_t values[4] = {-1, -1, -1, -1};
    if (m_byMode == 0) {
        if (m_nChosenFirst != static_cast<int32_t>(m_dwCurrentFirst))
            values[0] = m_nChosenFirst;
        if (m_nChosenSecond != static_cast<int32_t>(m_dwCurrentSecond))
            values[1] = m_nChosenSecond;
    } else if (m_nChosenPet != static_cast<int32_t>(m_dwCurrentPet) && (m_nChosenPet != -1 || m_nNaturalColour != -1)) {
        // The natural colour is sent as colour -1; a position beyond the list is no change.
        IPet* pet = CurrentPet();
        values[2] = pet ? pet->GetId() : -1;
        values[3] = m_nChosenPet;
    }
    if (CountDyeItems(m_dwCost) < m_dwCost) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(7083);
        return;
    }
    // Nothing to change shows the same hint as missing items and keeps the frame open.
    if (values[0] == -1 && values[1] == -1 && values[2] == -1) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(7083);
        return;
    }
    // The chosen hero ids are handed to the core before the request goes out.
    m_pGameCore->SetPendingDye(m_nChosenFirst, m_nChosenSecond);
    if (IRequestSender* sender = m_pGameCore->GetRequestSender()) {
        if (m_byMode == 0)
            sender->DyeHero(values[0], values[1]);
        else
            sender->DyePet(values[2], values[3]);
    }
    // After sending, the frame closes the same way OnClose does.
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"DyeFrame");
    ReleasePreview();
    ResetNpcService();
    ResetContent();
}

// Hands the preview back to the core and forgets it; a second call finds null and does nothing.
void CDyeFrame::ReleasePreview() {
    if (m_pPreview && m_pGameCore)
        m_pGameCore->ReleaseModelView(m_pPreview);
    m_pPreview = nullptr;
}

bool CDyeFrame::OnCloseClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    return OnClose(args);
}

bool CDyeFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"DyeFrame");
    ReleasePreview();
    ResetNpcService();
    ResetContent();
    return true;
}

// Hiding releases the preview only once the frame has been built.
bool CDyeFrame::OnHidden(const CEGUI::EventArgs& args) {
    if (m_bCreated)
        ReleasePreview();
    return CBaseDlg::OnHidden(args);
}

// Zeroed worn ids make the next Refresh read them again, and the mode goes back to hero.
void CDyeFrame::ResetContent() {
    m_dwCurrentFirst = m_dwCurrentSecond = m_dwCurrentPet = 0;
    m_byMode = 0;
    m_nNaturalColour = -1;
}

// Drops the preview before the base dialog resets.
void CDyeFrame::Reset() {
    ReleasePreview();
    CBaseDlg::Reset();
}

}  // namespace KZ
