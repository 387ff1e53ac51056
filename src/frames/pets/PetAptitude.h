#pragma once
// The grading of a pet's aptitudes and the assessment text, shared by the extension panel and the
// inspection window.
#include <cstdint>
#include <string>

#include "public/Trevalle/FormatItem.h"
#include "quenby/PetLogic.h"

class CFormatText;
class IGameDataMgr;
class IPet;
class IPetSkill;
class CWndMgr;

namespace CEGUI {
class EventArgs;
class Window;
}

namespace KZ {

// Index order of the per-aptitude state (differs from the rows' order).
enum EPetAptitudeIndex : int {
    kRateHp = 0, kRateAttack, kRateMagicAttack, kRateDefense, kRateMagicDefense, kRateSpeed, kRateGrowth, kRateSavvy,
    kRateCount
};

struct STRU_PET_APTITUDE_STATE {
    float percent[kRateCount] = {};
    int32_t grade[kRateCount] = {};
    STRU_FORMAT_TEXT run[kRateCount];
    std::wstring word[kRateCount];
};

// One row of the aptitude table: the record fields and the number window's name.
struct STRU_PET_APTITUDE_ROW {
    int aptitude;     // index into STRU_PET_SHOW_INFO::wAptitudes
    int upper, base;  // indexes into STRU_PET_TYPE_INFO::wAptitudeTable
    bool growth;
    EPetAptitudeIndex index;
};
extern const STRU_PET_APTITUDE_ROW kPetAptitudeRows[8];
constexpr int kPetBarMaximum = 16;  // wAptitudeTable index of the bar maximum

// r = (a - 0.8 b) / (u - 0.8 b) in single precision, and its grade 1..5.
float PetAptitudeRatio(uint16_t a, uint16_t b, uint16_t u);
int32_t PetAptitudeGrade(float r, bool growth);

enum class EAptitudeColourStyle { kTextColours, kNormalTextColour };
// Grades one aptitude into its number window and picture; 0 (state unchanged) when either is missing.
float RatePetAptitude(uint16_t a, uint16_t b, uint16_t u, CEGUI::Window* number, CEGUI::Window* picture, bool growth,
                      STRU_PET_APTITUDE_STATE& state, EPetAptitudeIndex index, EAptitudeColourStyle style);

struct STRU_PET_ASSESSMENT {
    const wchar_t* rating = L"";
    uint32_t ratingColour = 0;
    float score = 0;
    uint8_t mainCode = 0;    // 1..6, 0 none
    uint8_t secondCode = 0;  // 1..6, 0 none
};
// Builds the assessment text of a race from the graded state; false when the race has no weights.
bool BuildPetAssessment(IGameDataMgr* data, uint8_t race, const STRU_PET_APTITUDE_STATE& state, CFormatText& text,
                        STRU_PET_ASSESSMENT* result);

// Hovering a skill slot (its window ID is the skill's index): the skill's tip, or no tip over an
// empty slot. The owner, when given, is the pet whose figures the tip reads.
void ShowPetSkillTip(CWndMgr* wndMgr, IPet* pet, const CEGUI::EventArgs& args, IPet* owner);
// The same for a skill already looked up (a mount's): null hides the tip.
void ShowSkillTip(CWndMgr* wndMgr, IPetSkill* skill, const CEGUI::EventArgs& args, IPet* owner);

}  // namespace KZ
