// The pet point plan window.
#include "frames/pets/PetPointFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// These are indexes into m_shares. Their order, constitution first, matches labels 1..5 in Create,
// so Refresh writes share i to label i+1.
enum : size_t { kCon = 0, kStr, kInt, kAgi, kTen };
// Button IDs: 0 strength, 1 intellect, 2 constitution, 3 agility, 4 tenacity.
constexpr size_t kShareOfButton[5] = {kStr, kInt, kCon, kAgi, kTen};
// This is the total a plan shares out; m_byLeft is this minus the shares already given.
constexpr uint8_t kPlanPoints = 5;
// This hint text is shown when Keep is pressed with points still unassigned.
constexpr uint32_t kTextPointsLeft = 9123;

// Create gives the buttons IDs 0..4. A missing window gives 0xFFFFFFFF, which the handlers' id > 4
// test rejects.
uint32_t ButtonId(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = EventWindow(args);
    return window ? static_cast<uint32_t>(window->getID()) : 0xFFFFFFFFu;
}

}  // namespace

bool CPetPointFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // The label order fixes m_pLabels: slot 0 is points left, and slots 1..5 follow the share
    // order kCon..kTen.
    const char* const labels[6] = {"PetPointFrame/PointCount", "PetPointFrame/Constitution", "PetPointFrame/Strength",
                                   "PetPointFrame/Intellect",  "PetPointFrame/Agility",      "PetPointFrame/Tenacity"};
    for (int i = 0; i < 6; ++i)
        m_pLabels[i] = GetChildWindow(labels[i]);
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event,
                    bool (CPetPointFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(GetChildWindow("PetPointFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CPetPointFrame::OnCloseClick);
    bind(GetChildWindow("PetPointFrame/OutBtn"), CEGUI::Window::EventMouseClick, &CPetPointFrame::OnCloseClick);
    bind(GetChildWindow("PetPointFrame/KeepBtn"), CEGUI::Window::EventMouseClick, &CPetPointFrame::OnKeepClick);
    bind(m_pRootWnd, CEGUI::Window::EventShown, &CPetPointFrame::OnRootShown);
    // This builds names such as PetPointFrame/IncButton1 and DecButton5. The ID n-1 indexes
    // kShareOfButton, and auto-repeat makes a held button keep sending mouse-down.
    for (int n = 1; n <= 5; ++n)
        for (const char* kind : {"Inc", "Dec"}) {
            CEGUI::Window* button = GetChildWindow(CEGUI::String("PetPointFrame/") + kind + "Button" +
                                                   CEGUI::PropertyHelper<int>::toString(n));
            if (!button)
                continue;
            button->setID(static_cast<CEGUI::uint>(n - 1));
            button->setMouseAutoRepeatEnabled(true);
            // The handler is chosen by the first letter of "Inc" or "Dec".
            bind(button, CEGUI::Window::EventMouseButtonDown,
                 *kind == 'I' ? &CPetPointFrame::OnIncMouseDown : &CPetPointFrame::OnDecMouseDown);
        }
    CenterOnScreen();
    return true;
}

// Only mouse button 0 closes the window; any other button leaves the event unhandled.
bool CPetPointFrame::OnClose(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"PetPointFrame");
    return true;
}

IPet* CPetPointFrame::Pet() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    return hero && m_nPetIndex >= 0 ? hero->GetPet(m_nPetIndex) : nullptr;
}

// Example: a stored plan {2,255,1,2,255} gives strength 2, agility 0, constitution 1, intellect 2
// and tenacity 0. That sums to 5, so 0 points are left. A pet without a record reads as all 255,
// leaving all 5 points.
void CPetPointFrame::LoadPlan() {
    IPet* pet = Pet();
    const STRU_PET_SHOW_INFO* info = pet ? pet->GetShowInfo() : nullptr;
    if (!pet)
        return;
    // The stored plan: strength, agility, constitution, intellect, tenacity; 255 is no share.
    const uint8_t none[5] = {255, 255, 255, 255, 255};
    const uint8_t* stored = info ? info->byF : none;
    const size_t order[5] = {kStr, kAgi, kCon, kInt, kTen};
    uint8_t sum = 0;
    for (size_t i = 0; i < 5; ++i) {
        m_shares[order[i]] = stored[i] == 255 ? 0 : stored[i];
        sum = static_cast<uint8_t>(sum + m_shares[order[i]]);
    }
    m_byLeft = static_cast<uint8_t>(kPlanPoints - sum);
}

void CPetPointFrame::Refresh() {
    if (m_pLabels[0])
        m_pLabels[0]->setText(NumberToUIString(m_byLeft));
    for (size_t i = 0; i < 5; ++i)
        if (m_pLabels[i + 1])
            m_pLabels[i + 1]->setText(NumberToUIString(m_shares[i]));
}

// The plan is reloaded on every show, so edits that were not kept are dropped when the window
// reopens. Returning false leaves the event unhandled for other subscribers.
bool CPetPointFrame::OnRootShown(const CEGUI::EventArgs&) {
    LoadPlan();
    Refresh();
    return false;
}

// A press does nothing once no points are left, so it cannot take m_byLeft below 0.
bool CPetPointFrame::OnIncMouseDown(const CEGUI::EventArgs& args) {
    if (m_byLeft == 0 || !EventWindow(args))
        return true;
    const uint32_t id = ButtonId(args);
    if (id > 4)
        return true;
    ++m_shares[kShareOfButton[id]];
    --m_byLeft;
    Refresh();
    return true;
}

// A share at 0 stays 0 and m_byLeft is unchanged, but the labels are still redrawn.
bool CPetPointFrame::OnDecMouseDown(const CEGUI::EventArgs& args) {
    if (!EventWindow(args))
        return false;
    const uint32_t id = ButtonId(args);
    if (id > 4)
        return true;
    uint8_t& share = m_shares[kShareOfButton[id]];
    if (share > 0) {
        --share;
        ++m_byLeft;
    }
    Refresh();
    return true;
}

// Only a plan with no points left is sent; otherwise the hint shows and the window stays open. The
// plan goes out as strength, agility, constitution, intellect, tenacity, the order LoadPlan reads.
bool CPetPointFrame::OnKeepClick(const CEGUI::EventArgs& args) {
    if (m_byLeft != 0) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(kTextPointsLeft);
        return true;
    }
    const uint16_t plan[5] = {m_shares[kStr], m_shares[kAgi], m_shares[kCon], m_shares[kInt], m_shares[kTen]};
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (IPet* pet = Pet(); pet && sender)
        sender->SetPetPointPlan(pet->GetId(), plan);
    // The window closes through OnClose with this click's args, so OnClose's button-0 test applies
    // here too. It is reached whether or not a pet or sender was found.
    OnClose(args);
    return true;
}

}  // namespace KZ
