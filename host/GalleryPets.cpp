// The gallery's data for the pet and mount item windows and the pet storage and evolution windows,
// each opened the way the player meets it.
#include <string>

#include "FrameGallery.h"
#include "frames/battle/PetChooseFrame.h"
#include "frames/pets/CarItemFrame.h"
#include "frames/pets/PetItemFrame.h"
#include "quenby/SimPets.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool StagePetItemsGalleryFrame(::CWndMgr& wnd, const std::wstring& name) {
    if (name == L"PetItemFrame") {
        // The pet window's "使用物品" on its second pet.
        quenby::RunPetItemsScenario(L"petitems", {});
        if (auto* items = dynamic_cast<CPetItemFrame*>(wnd.GetDlg(L"PetItemFrame", true))) {
            items->SetPetIndex(1);
            items->m_byMode = CPetItemFrame::kUseMode;
            items->SetTargetPet(1);
        }
        wnd.ShowFrame(L"PetItemFrame", true, true);
        return true;
    }
    if (name == L"CarItemFrame") {
        quenby::RunPetItemsScenario(L"petitems", {});
        if (auto* items = dynamic_cast<CCarItemFrame*>(wnd.GetDlg(L"CarItemFrame", true))) {
            items->SetMountIndex(0);
            items->SetTargetMount();
        }
        wnd.ShowFrame(L"CarItemFrame", true, true);
        return true;
    }
    if (name == L"PetStorageFrame") {
        // The behaviours make the window, then the rest room's message opens it.
        wnd.GetDlg(L"PetStorageFrame", true);
        quenby::RunPetItemsScenario(L"petroom", {});
        return true;
    }
    if (name == L"PetEvolutionFrame") {
        // The chooser's mode 5 hands its pet over; the window is then shown by name.
        quenby::FillDemoPets();
        if (auto* evolution = dynamic_cast<IPetChooseTarget*>(wnd.GetDlg(L"PetEvolutionFrame", true)))
            evolution->SetChosenPet(0, 5002);
        wnd.ShowFrame(L"PetEvolutionFrame", true, true);
        return true;
    }
    return false;
}

}  // namespace KZ
