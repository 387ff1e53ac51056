// Aptitude grades and the assessment text of a pet.
#include "frames/pets/PetAptitude.h"

#include <CEGUI/CEGUI.h>

#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"
#include "frames/common/TooltipsFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "wnd/WndImages.h"

namespace KZ {

// One row per aptitude number window, in the extension panel's window order. index names the
// STRU_PET_APTITUDE_STATE slot that gets the row's results, so rows 2 and 3 (defense, magic
// attack) write state slots 3 and 2. Only the growth row uses the lower growth thresholds.
const STRU_PET_APTITUDE_ROW kPetAptitudeRows[8] = {
    {kAptHp, 8, 9, false, kRateHp},
    {kAptAttack, 0, 1, false, kRateAttack},
    {kAptDefense, 2, 3, false, kRateDefense},
    {kAptMagicAttack, 4, 5, false, kRateMagicAttack},
    {kAptMagicDefense, 6, 7, false, kRateMagicDefense},
    {kAptSpeed, 10, 11, false, kRateSpeed},
    {kAptGrowth, 12, 13, true, kRateGrowth},
    {kAptSavvy, 14, 15, false, kRateSavvy},
};

namespace {

// How one grade is shown. The word and run colour go into the assessment text, and the text colour
// and picture go into the aptitude's own windows. Entry 0 is never picked, because
// PetAptitudeGrade returns at least 1.
struct STRU_GRADE_LOOK {
    const wchar_t* word;
    uint32_t textColour;
    const wchar_t* picture;
    uint32_t runColour;
};
// By grade 1..5.
const STRU_GRADE_LOOK kGradeLooks[6] = {
    {L"", 0, L"", 0},
    {L"较低", 0xFFE8E8E8, L"set:ChatFrame2 image:Natural1", 0xFFE8E8E8},
    {L"一般", 0xFF36E700, L"set:ChatFrame2 image:Natural2", 0xFF367E00},
    {L"较高", 0xFF6FA6FF, L"set:ChatFrame2 image:Natural3", 0xFF1200FD},
    {L"高", 0xFFE200CF, L"set:ChatFrame2 image:Natural4", 0xFFE200CF},
    {L"极高", 0xFFFF9000, L"set:ChatFrame2 image:Natural5", 0xFFFF9000},
};

// Names are in EPetAptitudeIndex order and are looked up as code - 1 for the main and second
// aptitude codes 1..6.
const wchar_t* const kAptitudeNames[6] = {L"生命", L"物攻", L"魔攻", L"物防", L"魔防", L"速度"};

STRU_FORMAT_TEXT Run(uint32_t colour) {
    STRU_FORMAT_TEXT run;
    run.colour = colour;
    run.size = 9;
    return run;
}

wchar_t HexDigit(uint32_t v) { return L"0123456789ABCDEF"[v & 15]; }

// Produces eight upper-case hex digits, most significant first. The loop fills from the right and
// shifts four bits per step, so 0xFF36E700 gives "FF36E700".
std::string Hex(uint32_t argb) {
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, argb >>= 4)
        out[static_cast<size_t>(i)] = static_cast<char>(HexDigit(argb));
    return out;
}

}  // namespace

// 0.8f is widened to double before the products, and the numerator and denominator are each
// rounded to float before the division. Example: a=900, b=1000, u=1500 gives 100 / 700, about
// 0.143.
float PetAptitudeRatio(uint16_t a, uint16_t b, uint16_t u) {
    const double k = static_cast<double>(0.8f);
    const float numerator = static_cast<float>(a - k * b);
    const float denominator = static_cast<float>(u - k * b);
    return static_cast<float>(static_cast<double>(numerator) / static_cast<double>(denominator));
}

// Each test passes on the plain threshold or, for growth only, on a lower one. Example: r=0.5 is
// grade 3 normally (0.5 > 0.46) but grade 4 for growth (0.5 > 0.47). r=0.1 is grade 1 either way.
int32_t PetAptitudeGrade(float r, bool growth) {
    const double v = r;
    if (v > static_cast<double>(0.82f) || (growth && v > 0.79))
        return 5;
    if (v > static_cast<double>(0.63f) || (growth && v > 0.47))
        return 4;
    if (v > static_cast<double>(0.46f) || (growth && v > 0.25))
        return 3;
    if (v > static_cast<double>(0.34f) || (growth && v > 0.13))
        return 2;
    return 1;
}

// Shows the raw value a, records run, word and grade at index, and leaves the percent slot to the
// caller, which stores the return value. Example: r of about 0.143 returns about 14.3.
float RatePetAptitude(uint16_t a, uint16_t b, uint16_t u, CEGUI::Window* number, CEGUI::Window* picture, bool growth,
                      STRU_PET_APTITUDE_STATE& state, EPetAptitudeIndex index, EAptitudeColourStyle style) {
    if (!number || !picture)
        return 0;
    number->setText(NumberToUIString(a));
    const float r = PetAptitudeRatio(a, b, u);
    const int32_t grade = PetAptitudeGrade(r, growth);
    const STRU_GRADE_LOOK& look = kGradeLooks[grade];
    SetStaticImage(look.picture, picture);
    // The colour rect property is used when the style asks for it or when the window has no
    // NormalTextColour. Otherwise NormalTextColour takes the colour as a hex string.
    if (style == EAptitudeColourStyle::kTextColours || !number->isPropertyPresent("NormalTextColour"))
        number->setProperty("TextColours", MakeColourRect(look.textColour));
    else
        number->setProperty("NormalTextColour", Hex(look.textColour));
    state.run[index] = Run(look.runColour);
    state.word[index] = look.word;
    state.grade[index] = grade;
    return r * 100;
}

// The text is cleared and rebuilt only when weights exist. On false, both the text and result are
// left as they were.
bool BuildPetAssessment(IGameDataMgr* data, uint8_t race, const STRU_PET_APTITUDE_STATE& state, CFormatText& text,
                        STRU_PET_ASSESSMENT* result) {
    const STRU_PET_APTITUDE_WEIGHTS* w = data ? data->GetAptitudeWeights(race) : nullptr;
    if (!w)
        return false;
    // Weights are listed in EPetAptitudeIndex order so that weights[i] pairs with
    // state.percent[i].
    const uint16_t weights[6] = {w->wHp, w->wAttack, w->wMagicAttack, w->wDefense, w->wMagicDefense, w->wSpeed};
    int32_t weighted[6] = {};
    // Percents of 20 or less count as 0. Larger ones are multiplied and truncated, e.g. 50.5 × 3
    // gives 151.
    for (int i = 0; i < 6; ++i)
        weighted[i] = state.percent[i] > 20 ? static_cast<int32_t>(state.percent[i] * weights[i]) : 0;
    const uint8_t main = data->GetMainAptitude(race);
    const bool hasMain = main >= 1 && main <= 6;
    uint8_t second = 0;
    int32_t best = 0;
    // Strict > keeps the lower code on ties and never picks a zero value, so second stays 0 when
    // every other weighted value is 0.
    for (uint8_t code = 1; code <= 6; ++code)
        if (code != main && weighted[code - 1] > best) {
            best = weighted[code - 1];
            second = code;
        }
    const float mainPercent = hasMain ? state.percent[main - 1] : 0.f;
    const float secondPercent = second ? state.percent[second - 1] : 0.f;

    // Scoring matches by percent value, not by code. Each of the first six aptitudes whose percent
    // equals the main's earns grade × 100, and one equal to the second's earns grade × 75.
    // Example: main grade 4 (400), second grade 3 (225), growth grade 5 (500) and savvy grade 2
    // (100) total 1225, which falls in the band above 850.
    float score = 0;
    for (int i = 0; i < 6; ++i) {
        if (state.percent[i] == mainPercent)
            score += static_cast<float>(state.grade[i] * 100);
        else if (state.percent[i] == secondPercent)
            score += static_cast<float>(state.grade[i] * 75);
    }
    score += static_cast<float>(state.grade[kRateGrowth] * 100);
    score += static_cast<float>(state.grade[kRateSavvy] * 50);

    STRU_PET_ASSESSMENT out;
    // The bands are strict, so a score of exactly 1600 takes the second band.
    if (score > 1600)
        out.rating = L"珍奇", out.ratingColour = 0xFFFF9000;
    else if (score > 1250)
        out.rating = L"稀有", out.ratingColour = 0xFFE200CF;
    else if (score > 850)
        out.rating = L"优秀", out.ratingColour = 0xFF1200FD;
    else if (score > 450)
        out.rating = L"良好", out.ratingColour = 0xFF367E00;
    else
        out.rating = L"一般", out.ratingColour = 0xFFE8E8E8;
    out.score = score;
    out.mainCode = hasMain ? main : 0;
    out.secondCode = second;

    const STRU_FORMAT_TEXT plain = Run(0xFFFFFFFF), name = Run(0xFFFFFFFF);
    text.Clear();
    text.AppendString(plain, L"综合评定:");
    text.AppendString(Run(out.ratingColour), std::wstring(out.rating) + L"\n");
    text.AppendString(plain, L"主要资质(");
    text.AppendString(name, hasMain ? kAptitudeNames[main - 1] : L"");
    text.AppendString(plain, L"):");
    text.AppendString(hasMain ? state.run[main - 1] : plain, (hasMain ? state.word[main - 1] : L"") + L"\n");
    text.AppendString(plain, L"第二资质(");
    text.AppendString(name, second ? kAptitudeNames[second - 1] : L"");
    text.AppendString(plain, L"):");
    // With no second aptitude, the plain run and a fixed word are shown instead.
    text.AppendString(second ? state.run[second - 1] : plain, second ? state.word[second - 1] : L"无");
    text.AppendString(plain, L"\n");
    text.AppendString(plain, L"成长率");
    text.AppendString(state.run[kRateGrowth], state.word[kRateGrowth]);
    text.AppendString(plain, L", 悟性");
    text.AppendString(state.run[kRateSavvy], state.word[kRateSavvy]);
    text.AppendString(plain, L"\n");
    // The comment is looked up by race and second code, and the second code may be 0.
    if (const STRU_PET_APTITUDE_COMMENT* comment = data->GetAptitudeComment(race, second)) {
        text.AppendString(plain, comment->pszFirst ? comment->pszFirst : L"");
        text.AppendString(plain, L"\n");
        text.AppendString(plain, comment->pszSecond ? comment->pszSecond : L"");
    }
    if (result)
        *result = out;
    return true;
}

}  // namespace KZ

namespace KZ {

// The hovered slot's window ID is the skill index. A null skill from GetSkill hides the tip
// through ShowSkillTip.
void ShowPetSkillTip(CWndMgr* wndMgr, IPet* pet, const CEGUI::EventArgs& args, IPet* owner) {
    CEGUI::Window* slot = EventWindow(args);
    if (!pet || !slot || !wndMgr)
        return;
    ShowSkillTip(wndMgr, pet->GetSkill(static_cast<uint8_t>(slot->getID())), args, owner);
}

void ShowSkillTip(CWndMgr* wndMgr, IPetSkill* skill, const CEGUI::EventArgs& args, IPet* owner) {
    if (!wndMgr)
        return;
    if (!skill) {
        wndMgr->HideFrameByName(L"TooltipsFrame");
        return;
    }
    // The tip frame is shown before it is filled. Arguments that are not mouse events place it at
    // 0, 0.
    auto* tips = dynamic_cast<CTooltipsFrame*>(wndMgr->GetDlg(L"TooltipsFrame", true));
    wndMgr->ShowFrame(L"TooltipsFrame", true, true);
    if (tips && skill->GetSkillData()) {
        const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
        tips->BuildSkillDesc(skill->GetSkillData(), mouse ? mouse->position.d_x : 0.f,
                             mouse ? mouse->position.d_y : 0.f, -1, owner);
    }
}

}  // namespace KZ
