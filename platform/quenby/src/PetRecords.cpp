// The pet type record's copy rules and owned texts (quenby/PetLogic.h).
#include <algorithm>
#include <cwchar>

#include "quenby/PetLogic.h"

// Returns at once on self-assignment: without this check, SetText would delete each text array and
// then copy from the freed memory.
STRU_PET_TYPE_INFO& STRU_PET_TYPE_INFO::operator=(const STRU_PET_TYPE_INFO& other) {
    if (this == &other)
        return *this;
    // The name: up to 12 characters or the terminator, the rest of the twelve zeroed; the
    // thirteenth position keeps its value.
    int i = 0;
    for (; i < kPetNameUnits && other.szName[i]; ++i)
        szName[i] = other.szName[i];
    // Zeroing the rest of the twelve leaves no characters of a longer earlier name behind the
    // copied one.
    for (; i < kPetNameUnits; ++i)
        szName[i] = 0;
    wValue26 = other.wValue26;
    std::copy(std::begin(other.byValues28), std::end(other.byValues28), byValues28);
    std::copy(std::begin(other.wValues32), std::end(other.wValues32), wValues32);
    std::copy(std::begin(other.nFigures), std::end(other.nFigures), nFigures);
    std::copy(std::begin(other.wAptitudeTable), std::end(other.wAptitudeTable), wAptitudeTable);
    std::copy(std::begin(other.nFigures400), std::end(other.nFigures400), nFigures400);
    byRace = other.byRace;
    wValue418 = other.wValue418;
    wValue420 = other.wValue420;
    byShownLevel = other.byShownLevel;
    // Each text is copied into a new array, so the two records never share a buffer and each
    // destructor frees only its own arrays.
    SetText(pszText1, other.pszText1);
    SetText(pszText2, other.pszText2);
    skills = other.skills;
    wValue432 = other.wValue432;
    dwModelId = other.dwModelId;
    std::copy(std::begin(other.dwColourWords), std::end(other.dwColourWords), dwColourWords);
    byFlag = other.byFlag;
    return *this;
}

// SetText with null frees both texts and leaves both pointers null.
STRU_PET_TYPE_INFO::~STRU_PET_TYPE_INFO() {
    SetText(pszText1, nullptr);
    SetText(pszText2, nullptr);
}

// The old array is freed first, so the slot must be null or hold an array from new[]. Null text
// leaves the slot null. Otherwise length + 1 units are allocated and copied, including the
// terminator; "ab" takes three.
void STRU_PET_TYPE_INFO::SetText(wchar_t*& slot, const wchar_t* text) {
    delete[] slot;
    slot = nullptr;
    if (!text)
        return;
    const size_t length = std::wcslen(text);
    slot = new wchar_t[length + 1];
    std::copy(text, text + length + 1, slot);
}

