// The pet records' operations of the library: the skill entry's serialisation and the state
// record's 176-byte image (the type record's copy rules are the game logic's, quenby/PetLogic.h).
#include "frames/pets/PetRecords.h"

#include <algorithm>

#include "data/DataSerial.h"

using namespace dataio;

// A serializer's failure (it throws) goes on to whoever reads the whole record.
int STRU_PET_SKILL_INFO::Serialize(ISerialize* s, int) {
    // The id is handled first, then the two values. The result is the sum of the three calls'
    // results.
    return U16(s, wSkillId) + U32(s, dwValueA) + U32(s, dwValueB);
}

namespace {

// The image is zero-filled on construction, so bytes no field covers, such as 13, 43 to 45 and 172
// to 175, are 0 in every packed image.
class CImageWriter {
public:
    explicit CImageWriter(PetShowInfoImage& image) : m_image(image) { m_image.fill(0); }
    // The value is stored least significant byte first: Put<uint16_t>(8, 0x1234) writes 0x34 at 8
    // and 0x12 at 9.
    template <typename T>
    void Put(size_t offset, T value) {
        for (size_t i = 0; i < sizeof(T); ++i)
            m_image[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }

private:
    PetShowInfoImage& m_image;
};

// This reassembles little-endian bytes into a uint64_t, then narrows it to T.
template <typename T>
T Get(const PetShowInfoImage& image, size_t offset) {
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<uint64_t>(image[offset + i]) << (8 * i);
    return static_cast<T>(value);
}

}  // namespace

PetShowInfoImage PackPetShowInfo(const STRU_PET_SHOW_INFO& info) {
    PetShowInfoImage image;
    CImageWriter out(image);
    out.Put<uint32_t>(0, info.dwFirstId);
    out.Put<uint32_t>(4, info.dwSecondId);
    out.Put<uint16_t>(8, info.wPetDataId);
    out.Put<uint8_t>(10, info.byA);
    out.Put<uint8_t>(11, info.byB);
    out.Put<uint8_t>(12, info.byC);
    // Units 0 through kPetNameUnits inclusive are written, each wchar_t narrowed to 16 bits.
    for (int i = 0; i <= kPetNameUnits; ++i)
        out.Put<uint16_t>(14 + 2 * static_cast<size_t>(i), static_cast<uint16_t>(info.szName[i]));
    out.Put<uint8_t>(40, info.byLevel);
    out.Put<uint8_t>(41, info.byPopularity);
    out.Put<uint8_t>(42, info.byPopularityMax);
    out.Put<uint8_t>(46, info.byD);
    out.Put<uint8_t>(47, info.byKind);
    out.Put<uint8_t>(48, info.byMarkedSkillCount);
    for (int i = 0; i < kPetMarkedSkills; ++i)
        out.Put<uint16_t>(50 + 2 * static_cast<size_t>(i), info.wMarkedSkills[i]);
    out.Put<uint16_t>(58, info.wExperience);
    out.Put<uint64_t>(64, info.qwPoints);
    // The 16 two-byte attributes fill offsets 72..103, ending right at dwValueE's offset 104.
    for (int i = 0; i < 16; ++i)
        out.Put<uint16_t>(72 + 2 * static_cast<size_t>(i), info.wAttributes[i]);
    out.Put<uint32_t>(104, info.dwValueE);
    out.Put<uint32_t>(108, info.dwAppearanceId);
    // Signed elements go through uint32_t, so a negative value is stored as its two's-complement
    // bytes.
    for (int i = 0; i < 6; ++i)
        out.Put<uint32_t>(112 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(info.nElements[i]));
    for (int i = 0; i < 5; ++i)
        out.Put<uint8_t>(136 + static_cast<size_t>(i), info.byF[i]);
    for (int i = 0; i < 15; ++i)
        out.Put<uint16_t>(142 + 2 * static_cast<size_t>(i), info.wAptitudes[i]);
    return image;
}

STRU_PET_SHOW_INFO UnpackPetShowInfo(const PetShowInfoImage& image) {
    STRU_PET_SHOW_INFO info;
    info.dwFirstId = Get<uint32_t>(image, 0);
    info.dwSecondId = Get<uint32_t>(image, 4);
    info.wPetDataId = Get<uint16_t>(image, 8);
    info.byA = image[10];
    info.byB = image[11];
    info.byC = image[12];
    // Only units below kPetNameUnits are read; the unit at kPetNameUnits is not taken from the
    // image.
    for (int i = 0; i < kPetNameUnits; ++i)
        info.szName[i] = static_cast<wchar_t>(Get<uint16_t>(image, 14 + 2 * static_cast<size_t>(i)));
    info.byLevel = image[40];
    info.byPopularity = image[41];
    info.byPopularityMax = image[42];
    info.byD = image[46];
    info.byKind = image[47];
    // The count is clamped to kPetMarkedSkills. All kPetMarkedSkills slots are still read whatever
    // the count says.
    info.byMarkedSkillCount = std::min<uint8_t>(image[48], kPetMarkedSkills);
    for (int i = 0; i < kPetMarkedSkills; ++i)
        info.wMarkedSkills[i] = Get<uint16_t>(image, 50 + 2 * static_cast<size_t>(i));
    info.wExperience = Get<uint16_t>(image, 58);
    info.qwPoints = Get<uint64_t>(image, 64);
    for (int i = 0; i < 16; ++i)
        info.wAttributes[i] = Get<uint16_t>(image, 72 + 2 * static_cast<size_t>(i));
    info.dwValueE = Get<uint32_t>(image, 104);
    info.dwAppearanceId = Get<uint32_t>(image, 108);
    for (int i = 0; i < 6; ++i)
        info.nElements[i] = static_cast<int32_t>(Get<uint32_t>(image, 112 + 4 * static_cast<size_t>(i)));
    for (int i = 0; i < 5; ++i)
        info.byF[i] = image[136 + static_cast<size_t>(i)];
    for (int i = 0; i < 15; ++i)
        info.wAptitudes[i] = Get<uint16_t>(image, 142 + 2 * static_cast<size_t>(i));
    return info;
}
