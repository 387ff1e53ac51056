// The pet storage window: the rest room's and the carried pets' lists and the moves between them.
#include "frames/pets/PetStorageFrame.h"

#include <algorithm>
#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/Account.h"
#include "quenby/GameCore.h"
#include "quenby/HeroInfo.h"
#include "quenby/PetLogic.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// k200A5D opens the window if it is hidden. k200A62 carries either kNoText, which refreshes both
// lists, or a hint id to show.
constexpr uint32_t k200A5D = 0x200A5D, k200A62 = 0x200A62;
constexpr uint32_t kNoText = 0x80000000u;
// Text colour for the carried list's battle pet row; every other row is white.
constexpr uint32_t kBattlePetColour = 0xFFFF8B8B, kPlainColour = 0xFFFFFFFF;
// The count label is cut to 40 characters.
constexpr size_t kCountTextLimit = 40;
// Direction argument of MovePet: put in moves a pet from the carried list to the rest room, and
// take out moves it back.
constexpr int32_t kPutIn = 0, kTakeOut = 1;

// Null when there is no core, no home or no room. Callers then treat the room as empty.
IHomePetRoom* RoomOf(IGameCore* core) {
    IHome* home = core ? core->GetHome() : nullptr;
    return home ? home->GetPetRoom() : nullptr;
}

// A label followed by the count and the capacity, for example 3/10.
std::wstring CountText(const wchar_t* label, int32_t n, int32_t capacity) {
    std::wstring text = label + std::to_wstring(n) + L"/" + std::to_wstring(capacity);
    if (text.size() > kCountTextLimit)
        text.resize(kCountTextLimit);
    return text;
}

}  // namespace

// The list rows come from these pools, which are freed here.
CPetStorageFrame::~CPetStorageFrame() {
    ClearListItemPool(m_restRows);
    ClearListItemPool(m_carriedRows);
}

bool CPetStorageFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event,
                    bool (CPetStorageFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // A child that is missing or not a listbox leaves its pointer null. Every use checks for that.
    m_pInList = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("PetStorageFrame/InPetList"));
    m_pOutList = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("PetStorageFrame/OutPetList"));
    // Single selection, because every handler reads only the first selected row.
    for (CEGUI::Listbox* list : {m_pInList, m_pOutList})
        if (list)
            list->setMultiselectEnabled(false);
    bind(m_pInList, CEGUI::Listbox::EventSelectionChanged, &CPetStorageFrame::OnRestSelected);
    bind(m_pOutList, CEGUI::Listbox::EventSelectionChanged, &CPetStorageFrame::OnCarriedSelected);
    m_pInNum = GetChildWindow("PetStorageFrame/InNumDesc");
    m_pOutNum = GetChildWindow("PetStorageFrame/OutNumDesc");
    m_pIcon = GetChildWindow("PetStorageFrame/Icon");
    bind(GetChildWindow("PetStorageFrame/InBtn"), CEGUI::Window::EventMouseClick, &CPetStorageFrame::OnPutInClick);
    bind(GetChildWindow("PetStorageFrame/OutBtn"), CEGUI::Window::EventMouseClick, &CPetStorageFrame::OnTakeOutClick);
    bind(GetChildWindow("PetStorageFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CPetStorageFrame::OnCloseClick);
    CenterOnScreen();
    return true;
}

void CPetStorageFrame::Reset() {
    m_picture.Release(m_pGameCore);
    CBaseDlg::Reset();
}

void CPetStorageFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    publisher->Subscribe(k200A5D, this);
    publisher->Subscribe(k200A62, this);
}

bool CPetStorageFrame::OnClose(const CEGUI::EventArgs& args) {
    // Any MouseButton result above zero leaves the window open and returns false. The button
    // handlers below follow the same rule.
    if (MouseButton(args) > 0)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"PetStorageFrame");
    return true;
}

// Both lists' selected indexes are taken before either refill: the first refill's selection clears
// the other list's, which must not lose its index.
void CPetStorageFrame::ClampToScreen() {
    if (!m_bCreated)
        return;
    const int32_t rest = SelectedIndex(m_pInList), carried = SelectedIndex(m_pOutList);
    RefreshRestList(rest);
    RefreshCarriedList(carried);
}

// No list or no selection gives 0, so the refill selects the first row.
int32_t CPetStorageFrame::SelectedIndex(CEGUI::Listbox* list) {
    CEGUI::ListboxItem* row = list ? list->getFirstSelectedItem() : nullptr;
    return row ? static_cast<int32_t>(list->getItemIndex(row)) : 0;
}

void CPetStorageFrame::FillList(CEGUI::Listbox* list, std::vector<CSelectListBoxItem_ManualDelete*>& pool,
                                int32_t n, int32_t selected, IPet* (*petAt)(CPetStorageFrame&, int32_t),
                                uint8_t battleIndex, bool colourBattlePet) {
    if (!list)
        return;
    list->resetList();
    // Row i always reuses pool entry i, so the pool holds at least n items across refills.
    GrowListItemPool(static_cast<size_t>(n), pool);
    for (int32_t i = 0; i < n; ++i) {
        IPet* pet = petAt(*this, i);
        if (!pet)
            continue;
        // The battle pet is found by comparing the pet's index with the hero's battle pet index.
        // It is only checked when colouring is on.
        const bool battle = colourBattlePet && pet->GetIndex() == static_cast<int32_t>(battleIndex);
        // The row's ID is the pet id, which the selection and button handlers pass to FindPet.
        SetListItem(pet->GetName() ? pet->GetName() : L"", pool[static_cast<size_t>(i)],
                    battle ? kBattlePetColour : kPlainColour, static_cast<uint32_t>(pet->GetId()));
        list->addItem(pool[static_cast<size_t>(i)]);
    }
    if (n > 0) {
        // An index past the end clamps to the last row: selected 5 with n = 3 becomes 2.
        selected = std::min(selected, n - 1);
        // Skipped pets shorten the list: an index past its end selects nothing.
        if (static_cast<size_t>(selected) < list->getItemCount())
            list->setItemSelectState(static_cast<size_t>(selected), true);
    }
}

void CPetStorageFrame::RefreshRestList(int32_t selected) {
    IHomePetRoom* room = RoomOf(m_pGameCore);
    IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
    const int32_t n = room ? room->GetCount() : 0;
    FillList(m_pInList, m_restRows, n, selected,
             [](CPetStorageFrame& self, int32_t i) -> IPet* {
                 IHomePetRoom* r = RoomOf(self.m_pGameCore);
                 return r ? r->GetPet(i) : nullptr;
             },
             0, false);
    if (m_pInNum)
        m_pInNum->setText(ToUIString(CountText(L"宠物休息室：", n, home ? home->GetPetRoomCapacity() : 0)));
}

void CPetStorageFrame::RefreshCarriedList(int32_t selected) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_INFO* attribs = hero ? hero->GetHeroInfo() : nullptr;
    const int32_t n = hero ? hero->GetPetCount() : 0;
    FillList(m_pOutList, m_carriedRows, n, selected,
             [](CPetStorageFrame& self, int32_t i) -> IPet* {
                 IHero* h = self.m_pGameCore ? self.m_pGameCore->GetHero() : nullptr;
                 return h ? h->GetPet(i) : nullptr;
             },
             attribs ? attribs->byBattlePetIndex : 0xFF, attribs != nullptr);
    if (m_pOutNum)
        m_pOutNum->setText(ToUIString(CountText(L"携带宠物：", n, attribs ? attribs->byMaxPets : 0)));
}

bool CPetStorageFrame::OnCarriedSelected(const CEGUI::EventArgs&) {
    CEGUI::ListboxItem* row = m_pOutList ? m_pOutList->getFirstSelectedItem() : nullptr;
    if (!row)
        return true;
    // Selecting in one list clears the other list. The other list's handler then finds no row and
    // returns early, so only one pet is selected across both lists.
    if (m_pInList)
        m_pInList->clearAllSelections();
    ShowPetModel(m_pGameCore ? m_pGameCore->FindPet(static_cast<int32_t>(row->getID())) : nullptr);
    return true;
}

bool CPetStorageFrame::OnRestSelected(const CEGUI::EventArgs&) {
    CEGUI::ListboxItem* row = m_pInList ? m_pInList->getFirstSelectedItem() : nullptr;
    if (!row)
        return true;
    if (m_pOutList)
        m_pOutList->clearAllSelections();
    ShowPetModel(m_pGameCore ? m_pGameCore->FindPet(static_cast<int32_t>(row->getID())) : nullptr);
    return true;
}

void CPetStorageFrame::ShowPetModel(IPet* pet) {
    // A null pet empties the icon. Missing pet info, type or view below leaves the previous
    // picture in place.
    if (!pet) {
        if (m_pIcon)
            SetStaticImage(L"", m_pIcon);
        return;
    }
    const STRU_PET_SHOW_INFO* info = pet->GetShowInfo();
    const STRU_PET_TYPE_INFO* type = pet->GetTypeInfo();
    if (!info || !type)
        return;
    IModelView* view = m_picture.View(m_pGameCore);
    if (!view)
        return;
    CEGUI::Texture* texture = m_picture.Texture(m_pIcon);
    view->SetModel(type->dwModelId);
    if (m_pIcon)
        view->SetPosition(static_cast<int32_t>(m_pIcon->getPixelSize().d_width * 0.5f),
                          static_cast<int32_t>(m_pIcon->getPixelSize().d_height - 32));
    const uint8_t kind = pet->GetKind();
    uint32_t colour = 0xFFFFFFFF, part = 0;
    if (kind <= 2) {
        // The low 24 bits give the colour with full alpha, and the top byte gives the part value;
        // kinds above 2 stay white with part 0.
        colour = type->dwColourWords[kind] | 0xFF000000u;
        part = type->dwColourWords[kind] >> 24;
    }
    view->SetPartParams(0, 0, static_cast<int32_t>(part));
    view->SetPartColours(0xFFFFFFFF, 0xFFFFFFFF, colour);
    view->SetRenderTarget(reinterpret_cast<uintptr_t>(texture));
    view->SetRenderEnabled(1);
    view->SetVisible(true);
    m_picture.Paint(pet->GetName() ? pet->GetName() : L"", colour);
}

bool CPetStorageFrame::OnPutInClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) > 0)
        return false;
    CEGUI::ListboxItem* row = m_pOutList ? m_pOutList->getFirstSelectedItem() : nullptr;
    IPet* pet = row && m_pGameCore ? m_pGameCore->FindPet(static_cast<int32_t>(row->getID())) : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!pet || !hero)
        return true;
    const STRU_HERO_INFO* attribs = hero->GetHeroInfo();
    IHome* home = m_pGameCore->GetHome();
    IHomePetRoom* room = home ? home->GetPetRoom() : nullptr;
    // The battle pet and the reserved pet cannot be stored; hint 1177 is shown instead.
    if (attribs && (pet->GetIndex() == attribs->byBattlePetIndex || pet->GetIndex() == attribs->byReservedPetIndex)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(1177);
    } else if (!room || room->GetCount() >= home->GetPetRoomCapacity()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(1178);
    } else if (IRequestSender* sender = m_pGameCore->GetRequestSender()) {
        // The move is only requested here. Nothing in this handler changes either list.
        sender->MovePet(pet->GetId(), kPutIn, room->GetId(), 0);
    }
    return true;
}

bool CPetStorageFrame::OnTakeOutClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) > 0)
        return false;
    CEGUI::ListboxItem* row = m_pInList ? m_pInList->getFirstSelectedItem() : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!row || !hero)
        return true;
    const STRU_HERO_INFO* attribs = hero->GetHeroInfo();
    // Without hero info the limit is 0, so every take-out is refused with hint 1179.
    if (hero->GetPetCount() >= (attribs ? attribs->byMaxPets : 0)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(1179);
        return true;
    }
    IPet* pet = m_pGameCore->FindPet(static_cast<int32_t>(row->getID()));
    if (!pet)
        return true;
    // Like putting in, this only sends a request; with no request sender nothing happens.
    if (IRequestSender* sender = m_pGameCore->GetRequestSender())
        sender->MovePet(pet->GetId(), kTakeOut, 0, 0);
    return true;
}

void CPetStorageFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue) {
    // The window is created on its first message. If creation fails, the message is dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (id == k200A5D) {
        // Showing only happens when the window is hidden. An already visible window gets no
        // refresh from this message.
        if (m_pRootWnd && !m_pRootWnd->isVisible() && m_pWndMgr)
            m_pWndMgr->ShowFrame(L"PetStorageFrame", true, true);
        return;
    }
    // Result messages are ignored while the window is hidden.
    if (!IsShown() || id != k200A62)
        return;
    if (static_cast<uint32_t>(wParam) == kNoText)
        ClampToScreen();
    else if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
}

}  // namespace KZ
