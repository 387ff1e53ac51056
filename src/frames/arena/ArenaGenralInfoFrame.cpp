/*
 * A step before choosing an arena, where the player sets a count and a level and picks faces. The
 * count list (1 to 3) sets how many boxes are usable. The level list starts at the hero's level.
 * Left-clicking a face window puts it into the first free usable box and starts its selection
 * particle; a right click takes it back out. "Next" goes on to "ChooseArenaFrame" only when the
 * number of filled boxes equals the count. ResetContent clears every pick, and it runs on each
 * count change and on "Back".
 */
#include "frames/arena/ArenaGenralInfoFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/arena/ArenaCommon.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"

namespace KZ {
using namespace arena_ui;

namespace {
const wchar_t* const kFacePaths[CArenaGenralInfoFrame::kFaces] = {
    L"pic//face//30011009.png", L"pic//face//30011012.png", L"pic//face//30011028.png",
    L"pic//face//30011018.png", L"pic//face//30011013.png", L"pic//face//30011027.png"};
constexpr float kFaceScale = 0.75f;

void SelectFirst(CEGUI::Combobox* combo) {
    if (!combo || combo->getItemCount() == 0)
        return;
    combo->clearAllSelections();
    CEGUI::ListboxItem* item = combo->getListboxItemFromIndex(0);
    // The item at index 0 exists because the count was checked; its text goes into the edit box,
    // since selecting an item alone does not change the shown text.
    combo->setItemSelectState(item, true);
    combo->setText(item->getText());
}

// The index of the selected item, -1 with none.
int32_t SelectedIndex(CEGUI::Combobox* combo) {
    CEGUI::ListboxItem* item = combo ? combo->getSelectedItem() : nullptr;
    return item ? static_cast<int32_t>(combo->getItemIndex(item)) : -1;
}

int32_t HeroLevel() {
    IHero* hero = Hero();
    return hero ? hero->GetLevel() : 0;
}
}  // namespace

// The level starts at the hero's level when the frame is built, before any level is picked.
CArenaGenralInfoFrame::CArenaGenralInfoFrame() : m_byLevel(static_cast<uint8_t>(HeroLevel())) {}

std::wstring CArenaGenralInfoFrame::GetFacePath(uint32_t face) const { return face < kFaces ? kFacePaths[face] : L""; }

bool CArenaGenralInfoFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    for (int k = 0; k < kBoxes; ++k) {
        m_pBoxes[k] = GetChildWindow("ArenaGenralInfoFrame/BagImage_" + std::to_string(k + 1));
        m_pMasks[k] = GetChildWindow("ArenaGenralInfoFrame/GenralBla_" + std::to_string(k + 1));
    }
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CArenaGenralInfoFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    for (int f = 0; f < kFaces; ++f) {
        m_pFaces[f] = GetChildWindow("ArenaGenralInfoFrame/BagImage_" + std::to_string(f + 4));
        if (!m_pFaces[f])
            continue;
        // A face window's id is its index into kFacePaths; AddFace and RemoveFace read it back
        // from the event window.
        m_pFaces[f]->setID(static_cast<CEGUI::uint>(f));
        if (!SetImageFromFile(kFacePaths[f], 0, 0, 48, 48, m_pFaces[f], true, kFaceScale, kFaceScale))
            ClearPicture(m_pFaces[f]);
        BindPress(m_pFaces[f]);
        // Both handlers listen to the same button-down: OnFaceClick returns early unless the left
        // button is pressed, and OnFaceRightClick unless the right one is.
        bind(m_pFaces[f], CEGUI::Window::EventMouseButtonDown, &CArenaGenralInfoFrame::OnFaceClick);
        bind(m_pFaces[f], CEGUI::Window::EventMouseButtonDown, &CArenaGenralInfoFrame::OnFaceRightClick);
    }
    m_pCountList = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("ArenaGenralInfoFrame/Ctrl1_0"));
    m_pLevelList = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("ArenaGenralInfoFrame/Ctrl1_1"));
    bind(m_pCountList, CEGUI::Combobox::EventListSelectionAccepted, &CArenaGenralInfoFrame::OnCountAccepted);
    bind(m_pLevelList, CEGUI::Combobox::EventListSelectionAccepted, &CArenaGenralInfoFrame::OnLevelAccepted);
    bind(GetChildWindow("ArenaGenralInfoFrame/UpBtn"), CEGUI::Window::EventMouseClick, &CArenaGenralInfoFrame::OnBackClick);
    bind(GetChildWindow("ArenaGenralInfoFrame/DownBtn"), CEGUI::Window::EventMouseClick,
         &CArenaGenralInfoFrame::OnNextClick);
    if (m_pCountList) {
        for (CEGUI::uint n = 1; n <= 3; ++n)
            m_pCountList->addItem(new CEGUI::ListboxTextItem(ToGuiString(std::to_wstring(n)), n - 1));
        SelectFirst(m_pCountList);
    }
    FillLevelList();
    CenterOnScreen();
    return true;
}

void CArenaGenralInfoFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(MSG_200B9E, this);
}

void CArenaGenralInfoFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (m_bCreated && IsShown() && id == MSG_200B9E)
        FillLevelList();
}

void CArenaGenralInfoFrame::Refresh() {
    FillLevelList();
    ResetContent();
}

void CArenaGenralInfoFrame::FillLevelList() {
    if (!m_pLevelList)
        return;
    m_pLevelList->resetList();
    m_pLevelList->setText("");
    const int32_t level = HeroLevel();
    // Up to kLevelItems levels from the hero's level, stopping at kMaxLevel. Example: with 3
    // items, a level 5 hero gets 5, 6 and 7, and a hero one level below the maximum gets just his
    // level and the maximum.
    for (int32_t n = 0; n < kLevelItems && level + n <= kMaxLevel; ++n)
        m_pLevelList->addItem(new CEGUI::ListboxTextItem(ToGuiString(std::to_wstring(level + n)), static_cast<CEGUI::uint>(n)));
    SelectFirst(m_pLevelList);
}

void CArenaGenralInfoFrame::ResetContent() {
    // A count outside 1 to 3 leaves the enabled and mask states as they were; the picks are still
    // cleared.
    if (m_byCount >= 1 && m_byCount <= 3)
        for (int k = 0; k < kBoxes; ++k) {
            const bool usable = k < m_byCount;
            SetEnabled(m_pBoxes[k], usable);
            SetVisible(m_pMasks[k], !usable);
        }
    for (int k = 0; k < kBoxes; ++k) {
        m_abyFaces[k] = kNone;
        ClearPicture(m_pBoxes[k]);
    }
    // Every face loses its particle, since no face is in a box after the reset.
    for (CEGUI::Window* face : m_pFaces)
        StopParticle(face);
}

bool CArenaGenralInfoFrame::AddFace(uint32_t face) {
    if (face >= kFaces)
        return false;
    // Only boxes below the count are filled, and the first empty one wins. The same face can be
    // put into a second box, since nothing checks for it.
    for (int k = 0; k < m_byCount && k < kBoxes; ++k) {
        if (m_abyFaces[k] != kNone)
            continue;
        m_abyFaces[k] = static_cast<uint8_t>(face);
        if (m_pBoxes[k] && !SetImageFromFile(kFacePaths[face], 0, 0, 48, 48, m_pBoxes[k], true, kFaceScale, kFaceScale))
            ClearPicture(m_pBoxes[k]);
        return true;
    }
    return false;
}

bool CArenaGenralInfoFrame::RemoveFace(uint32_t face) {
    if (face >= kFaces)
        return false;
    // The search runs from the last usable box down, so taking a face out empties the box it was
    // put in most recently.
    for (int k = std::min<int>(m_byCount, kBoxes) - 1; k >= 0; --k) {
        if (m_abyFaces[k] != face)
            continue;
        m_abyFaces[k] = kNone;
        ClearPicture(m_pBoxes[k]);
        return true;
    }
    return false;
}

bool CArenaGenralInfoFrame::OnFaceClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CEGUI::Window* face = EventWindow(args);
    if (face && AddFace(face->getID())) {
        StartSelectParticle(face);
        OnGuideTargetClicked(face);
    }
    return true;
}

bool CArenaGenralInfoFrame::OnFaceRightClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != CEGUI::RightButton)
        return false;
    CEGUI::Window* face = EventWindow(args);
    if (!face || !RemoveFace(face->getID()))
        return true;
    // The particle stays on while the same face is still in another box; it goes off only when its
    // last box is emptied.
    for (int k = 0; k < m_byCount && k < kBoxes; ++k)
        if (m_abyFaces[k] == face->getID())
            return true;
    StopParticle(face);
    return true;
}

bool CArenaGenralInfoFrame::OnCountAccepted(const CEGUI::EventArgs&) {
    const int32_t index = SelectedIndex(m_pCountList);
    // No selection gives a count of 1; otherwise index 0 gives 1, up to 3.
    m_byCount = static_cast<uint8_t>(index < 0 ? 1 : index + 1);
    ResetContent();
    return true;
}

bool CArenaGenralInfoFrame::OnLevelAccepted(const CEGUI::EventArgs&) {
    const int32_t index = SelectedIndex(m_pLevelList);
    // The level is the hero's current level plus the item's index, matching the list filled from
    // that level.
    m_byLevel = static_cast<uint8_t>(HeroLevel() + (index < 0 ? 0 : index));
    return true;
}

bool CArenaGenralInfoFrame::OnBackClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    ResetContent();
    CloseFrame(L"ArenaGenralInfoFrame");
    ShowModeless(L"ArenaCenterFrame");
    return true;
}

bool CArenaGenralInfoFrame::OnNextClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    int chosen = 0;
    // All boxes are counted, not just the usable ones; ResetContent clears every box, so only
    // picks made under the current count can be found.
    for (uint8_t face : m_abyFaces)
        chosen += face != kNone ? 1 : 0;
    if (chosen != m_byCount) {
        m_pHintMgr->ShowHintNoArgs(12077);
        return true;
    }
    CloseFrame(L"ArenaGenralInfoFrame");
    ShowModal(L"ChooseArenaFrame");
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

}  // namespace KZ
