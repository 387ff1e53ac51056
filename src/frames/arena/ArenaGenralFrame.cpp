/*
 * The window for unlocking arena generals. Create finds the 18 slot windows and binds hover and
 * unlock events. Refresh fills the slots from the unit template list and the hero's unlock bits
 * and points, and stores each general's id on its windows. An unlock click checks the general,
 * asks for confirmation in the shared message box and marks the window as waiting. The matching
 * answer sends the unlock request, and a later success message refreshes the slots.
 */
#include "frames/arena/ArenaGenralFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/arena/ArenaCommon.h"
#include "frames/common/MessageFrame.h"
#include "frames/common/MilitaryTooltipsFrame.h"
#include "quenby/GameCore.h"

namespace KZ {
using namespace arena_ui;

namespace {
constexpr float kGeneralScale = 0.67f;
constexpr size_t kMaxTextLength = 255;
}  // namespace

bool CanUnlockGeneral(size_t index, uint32_t unlockedBits, uint32_t cost, int32_t points) {
    if (IsGeneralUnlocked(unlockedBits, index))
        return false;
    // The cost is compared as a 64-bit value, so negative points never allow an unlock and a cost
    // above INT32_MAX never passes.
    if (static_cast<int64_t>(cost) > points)
        return false;
    // Generals come in triples: an index divisible by 3 opens the triple, and the others need the
    // one before. Example: index 4 needs bit 3, and index 3 needs only enough points. Index 0
    // never reaches index - 1, so nothing wraps.
    return index % 3 == 0 || IsGeneralUnlocked(unlockedBits, index - 1);
}

bool CArenaGenralFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGameData = GameData();
    m_pPoints = GetChildWindow("ArenaGenralFrame/ArenaID2Desc");
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CArenaGenralFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    for (int k = 0; k < kSlots; ++k) {
        const std::string n = std::to_string(k + 1);
        Slot& slot = m_slots[k];
        // Layout names count from 1 while slots count from 0: slot 0 uses "BagImage1", "NameText1"
        // and so on.
        slot.portrait = GetChildWindow("ArenaGenralFrame/BagImage" + n);
        slot.name = GetChildWindow("ArenaGenralFrame/NameText" + n);
        slot.unlock = GetChildWindow("ArenaGenralFrame/RelBtn" + n);
        slot.cover = GetChildWindow("ArenaGenralFrame/Rel" + n);
        // Both the portrait and its cover show the tip, so a locked general still gives its
        // tooltip through the cover.
        for (CEGUI::Window* hover : {slot.portrait, slot.cover}) {
            bind(hover, CEGUI::Window::EventMouseMove, &CArenaGenralFrame::OnGeneralHover);
            bind(hover, CEGUI::Window::EventMouseLeavesArea, &CArenaGenralFrame::OnGeneralLeave);
        }
        BindPress(slot.unlock);
        bind(slot.unlock, CEGUI::Window::EventMouseButtonDown, &CArenaGenralFrame::OnUnlockClick);
    }
    bind(GetChildWindow("ArenaGenralFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CArenaGenralFrame::OnClose);
    CenterOnScreen();
    return true;
}

void CArenaGenralFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    publisher->Subscribe(MSG_MSGBOX_ANSWER, this);
    publisher->Subscribe(MSG_2012E1, this);
}

void CArenaGenralFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated || !IsShown())
        return;
    if (id == MSG_MSGBOX_ANSWER && wParam == kUnlockTag) {
        // Only the answer to this window's own question unlocks, and only once.
        const bool confirmed = m_bAsked && lParam == MSGBOX_ANSWER_OK;
        m_bAsked = false;
        if (!confirmed)
            return;
        if (IRequestSender* sender = Sender())
            sender->UnlockArenaGeneral(static_cast<uint8_t>(m_dwSelected));
        // After the request the window stops listening, so a later message box answer tagged
        // kUnlockTag does nothing here until the next unlock click subscribes again.
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
    } else if (id == MSG_2012E1 && static_cast<uint32_t>(wParam) == kResultOk) {
        Refresh();
    }
}

void CArenaGenralFrame::Refresh() {
    const std::vector<STRU_SKILL_SHOW_INFO>* list = m_pGameData ? m_pGameData->GetUnitTemplateList() : nullptr;
    const STRU_HERO_LOOK_INFO* record = HeroRecord();
    const uint32_t unlocked = record ? record->dwUnlockedGenerals : 0;
    const int32_t points = record ? record->nGeneralPoints : 0;
    // The window has eighteen slots; a longer list is cut there.
    const size_t count = list ? std::min(list->size(), static_cast<size_t>(kSlots)) : 0;
    for (size_t i = 0; i < count; ++i) {
        const STRU_SKILL_SHOW_INFO& general = (*list)[i];
        const Slot& slot = m_slots[i];
        ShowGeneralPicture(&general, slot.portrait, kGeneralScale);
        // The general's id goes onto its windows; the hover and unlock handlers read it back from
        // the event window instead of using the slot index.
        if (slot.portrait)
            slot.portrait->setID(general.id);
        if (slot.cover)
            slot.cover->setID(general.id);
        SetText(slot.name, general.name);
        if (IsGeneralUnlocked(unlocked, i)) {
            SetVisible(slot.unlock, false);
            SetVisible(slot.cover, false);
            continue;
        }
        if (slot.unlock)
            slot.unlock->setID(general.id);
        // A locked general shows either the unlock button or the cover, never both.
        const bool can = CanUnlockGeneral(i, unlocked, general.unlockCost, points);
        SetVisible(slot.unlock, can);
        if (can)
            SetText(slot.unlock, L"解锁");
        SetVisible(slot.cover, !can);
    }
    // The points text is set even when there is no list or record, and then shows 0.
    SetText(m_pPoints, std::to_wstring(points));
}

bool CArenaGenralFrame::OnUnlockClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CloseFrame(L"MilitaryTooltipsFrame");
    CEGUI::Window* button = EventWindow(args);
    // A window without an id, or an id outside 1 to 32, stops here; the unlock bit checked is id -
    // 1.
    m_dwSelected = button ? static_cast<uint32_t>(button->getID()) : 0;
    if (m_dwSelected == 0 || m_dwSelected > 32)
        return false;
    const STRU_SKILL_SHOW_INFO* general = m_pGameData ? m_pGameData->GetUnitTemplate(static_cast<uint8_t>(m_dwSelected)) : nullptr;
    const STRU_HERO_LOOK_INFO* record = HeroRecord();
    if (!general || (record && IsGeneralUnlocked(record->dwUnlockedGenerals, m_dwSelected - 1)))
        return false;
    auto* box = dynamic_cast<CMessageFrame*>(Frame(L"MessageFrame", true));
    // The text's placeholders take the name and the cost; the text itself is never a format.
    std::wstring text = m_pHintMgr->BuildHintText(12073, {static_cast<int32_t>(general->unlockCost)}, {general->name});
    // The hint text is cut to 255 characters before it goes into the message box.
    if (text.size() > kMaxTextLength)
        text.resize(kMaxTextLength);
    if (box) {
        box->ShowMessage(0, 3, box, text, nullptr);
        ShowModal(L"MessageFrame");
    }
    m_bAsked = true;
    if (m_pPublisher) {
        // Other listeners for message box answers are cleared so this window gets the answer, and
        // the context message tags the box with kUnlockTag so OnMessage can tell its answer apart.
        m_pPublisher->ClearSubscribers(MSG_MSGBOX_ANSWER);
        m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
        m_pPublisher->Send(MSG_MSGBOX_CONTEXT, 0, kUnlockTag, 0, 0);
    }
    return true;
}

bool CArenaGenralFrame::OnGeneralHover(const CEGUI::EventArgs& args) {
    auto* tip = dynamic_cast<CMilitaryTooltipsFrame*>(Frame(L"MilitaryTooltipsFrame", true));
    CEGUI::Window* window = EventWindow(args);
    if (!tip || !window)
        return true;
    // Mode 2 with the general's id from the hovered window; the tip is placed next to the cursor
    // before it is shown.
    tip->SetMode(2);
    tip->SetSoulId(static_cast<uint8_t>(window->getID()));
    float x = 0, y = 0;
    MousePos(args, &x, &y);
    PlaceTipNearCursor(x, y, tip);
    ShowModeless(L"MilitaryTooltipsFrame");
    return true;
}

bool CArenaGenralFrame::OnGeneralLeave(const CEGUI::EventArgs&) {
    CloseFrame(L"MilitaryTooltipsFrame");
    return true;
}

}  // namespace KZ
