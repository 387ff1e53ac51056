#pragma once
// What the pet windows hand windows that are still stand-ins (the
// point plan window "PetPointFrame", the aptitude raise window "PetNaturalUpFrame", the training
// window "PetTrainFrame", the personal shop); until they are built their values wait here. The pet
// indexes given to the built extension panel are kept here too.
#include <cstdint>

class IPet;

namespace KZ {
namespace pet_panels {

void SetPetIndex(const wchar_t* frame, int32_t index);
int32_t GetPetIndex(const wchar_t* frame);  // -1 until set
// The personal shop window (a stand-in still) opens on a tab: CPersonalShopFrame::SelectTab.
void SelectShopTab(int32_t tab, int32_t page);
int32_t GetShopTab();
// The aptitude raise window's tab (its tab control's index) and the training window's mode and pet.
void SelectRaiseTab(int32_t tab);
int32_t GetRaiseTab();
// Refreshes a panel when it is shown.
void RefreshIfShown(const wchar_t* frame);

}  // namespace pet_panels
}  // namespace KZ
