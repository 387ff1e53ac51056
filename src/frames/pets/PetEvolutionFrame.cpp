// The pet evolution window: the pet chosen for evolution, by name and icon.
#include "frames/pets/PetEvolutionFrame.h"

#include <CEGUI/CEGUI.h>

#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr int32_t kEvolutionMode = 5;
}

bool CPetEvolutionFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pIcon = GetChildWindow("PetEvolutionFrame/Icon");
    m_pInfo = GetChildWindow("PetEvolutionFrame/GuildInfo3");
    m_pGold = GetChildWindow("PetEvolutionFrame/GoldText");
    m_pSilver = GetChildWindow("PetEvolutionFrame/SilverText");
    m_pCopper = GetChildWindow("PetEvolutionFrame/CopperText");
    // The chosen pet's name is shown in a label of the window's own.
    m_pName = GetChildWindow("PetEvolutionFrame/PetName");
    auto bind = [&](const char* path, bool (CPetEvolutionFrame::*handler)(const CEGUI::EventArgs&)) {
        if (CEGUI::Window* window = GetChildWindow(path))
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    };
    // The window's own close button (not the extension panel's).
    bind("PetEvolutionFrame/CloseButton", &CPetEvolutionFrame::OnCloseClick);
    bind("PetEvolutionFrame/OkBtn", &CPetEvolutionFrame::OnChoosePetClick);
    bind("PetEvolutionFrame/EvolutionBtn", &CPetEvolutionFrame::OnEvolutionClick);
    return true;
}

void CPetEvolutionFrame::OnMessage(uint32_t, MsgValue, MsgValue) {
    if (!m_bCreated)
        Create(m_strLayoutName.c_str());
}

bool CPetEvolutionFrame::OnClose(const CEGUI::EventArgs& args) {
    if (MouseButton(args) > 0)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"PetEvolutionFrame");
    return true;
}

void CPetEvolutionFrame::SetChosenPet(int32_t, int32_t petId) { m_nPetId = petId; }

void CPetEvolutionFrame::ClampToScreen() {
    if (!m_bCreated)
        return;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IPet* pet = hero ? hero->FindPetById(m_nPetId) : nullptr;
    if (pet) {
        if (m_pName)
            m_pName->setText(ToUIString(pet->GetName() ? pet->GetName() : L""));
        return;
    }
    if (m_pName)
        m_pName->setText("");
    if (m_pIcon)
        SetStaticImage(L"", m_pIcon);
}

bool CPetEvolutionFrame::OnChoosePetClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) > 0 || !m_pWndMgr)
        return false;
    if (auto* chooser = dynamic_cast<CPetChooseFrame*>(m_pWndMgr->GetDlg(L"PetChooseFrame", true))) {
        chooser->SetMode(kEvolutionMode);
        m_pWndMgr->ShowFrame(L"PetChooseFrame", true, true);
    }
    return true;
}

// Evolution itself has no rule in this window: the click is taken and nothing is sent.
bool CPetEvolutionFrame::OnEvolutionClick(const CEGUI::EventArgs& args) { return MouseButton(args) <= 0; }

}  // namespace KZ
