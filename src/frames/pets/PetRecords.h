#pragma once
// The pet records' stored image: STRU_PET_SHOW_INFO as 176 little-endian bytes at the offsets the
// game logic keeps (names UTF-16LE), written and read field by field.
#include <array>
#include <cstdint>

#include "quenby/PetLogic.h"

constexpr size_t kPetShowInfoBytes = 176;
using PetShowInfoImage = std::array<uint8_t, kPetShowInfoBytes>;

PetShowInfoImage PackPetShowInfo(const STRU_PET_SHOW_INFO& info);
// Reads an image; the name keeps its terminator whatever the image holds at unit 12, and the marked
// skill count never passes 4.
STRU_PET_SHOW_INFO UnpackPetShowInfo(const PetShowInfoImage& image);
