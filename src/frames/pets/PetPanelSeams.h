#pragma once
// What the pet window hands its companion panels (the extension panel "PetExtFrame", the pet item
// window "PetItemFrame" and the point plan window "PetPointFrame"). Those windows are still stand-ins;
// until they are built their values wait here, where they will read them.
#include <cstdint>

class IPet;

namespace KZ {
namespace pet_panels {

void SetPetIndex(const wchar_t* frame, int32_t index);
int32_t GetPetIndex(const wchar_t* frame);  // -1 until set
// The pet item window's mode and target (CPetItemFrame::SetTargetPet).
void SetItemMode(int32_t mode, int32_t target);
// The extension panel's given pet (null: it shows a carried pet again).
void SetGivenPet(IPet* pet);
IPet* GetGivenPet();
// The personal shop window (a stand-in still) opens on a tab: CPersonalShopFrame::SelectTab.
void SelectShopTab(int32_t tab, int32_t page);
int32_t GetShopTab();
// Refreshes a panel when it is shown.
void RefreshIfShown(const wchar_t* frame);

}  // namespace pet_panels
}  // namespace KZ
