// The gallery's data for the mentorship, achievement and marriage windows, each opened the way the
// player meets it: the bar or a hint for the achievements, the game's message for the wedding, the
// NPC dialogue's services for the others.
#include <algorithm>
#include <string>

#include "FrameGallery.h"
#include "frames/social/NpcSocialServices.h"
#include "quenby/Sim.h"
#include "quenby/SimSocial.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
// Passed as the result argument of every message published below, so each reply carries the same
// value.
constexpr uint32_t kOk = 0x80000000u;

// An achievement counts as reached when its state is 2 or more: with the values below, 201 and 202
// are reached and 203 is not. All share one icon file and rectangle.
quenby::SimAchievement Achievement(uint16_t id, uint8_t classId, uint8_t state, uint32_t points, const wchar_t* name,
                                   const wchar_t* text1, const wchar_t* text2) {
    quenby::SimAchievement a;
    a.id = id;
    a.classId = classId;
    a.state = state;
    a.points = points;
    a.name = name;
    a.info1 = text1;
    a.info2 = text2;
    a.reached = state >= 2;
    a.reachTime = 1299326400;  // 5 March 2011
    a.iconFile = a.hintIconFile = L"datafiles/imagesets/GameLook.png";
    a.iconRect = a.hintIconRect = {13, 0, 49, 36};
    a.flags = 4;
    return a;
}

void FillSocialWorld() {
    quenby::SimSocialWorld& w = quenby::SocialWorld();
    // Reset to a default world first, because the candidate lists below are appended to and would
    // grow on every staging otherwise.
    w = quenby::SimSocialWorld();
    w.classes = {{1, L"待领取奖励"}, {2, L"成长之路"}, {3, L"江湖交游"}};
    w.heroPoints = 85;
    quenby::PutSimAchievement(Achievement(201, 2, 3, 10, L"初出茅庐", L"等级达到10级", L"奖励: 金创药"));
    quenby::PutSimAchievement(Achievement(202, 2, 2, 20, L"小有所成", L"等级达到30级", L"奖励: 银两"));
    // A counted achievement at 37 of its 100 battles.
    quenby::SimAchievement counter = Achievement(203, 2, 0, 30, L"百战之躯", L"赢得100场战斗", L"");
    counter.detailKind = 1;
    counter.flags = 8;
    counter.conditionCount = 100;
    STRU_ACHIEVEMENT_CONDITION progress;
    progress.counted = 1;
    progress.count = 37;
    counter.conditions.push_back(progress);
    quenby::PutSimAchievement(counter);
    quenby::SimAchievement friends = Achievement(301, 3, 2, 15, L"广结善缘", L"结交好友", L"");
    friends.flags = 8;
    // Conditions get indices 0 to 2, and only index 2 is left undone, so two of the three show as
    // done.
    for (const wchar_t* text : {L"添加5位好友", L"组队完成一次副本", L"赠送一次礼物"}) {
        STRU_ACHIEVEMENT_CONDITION c;
        c.index = static_cast<uint8_t>(friends.conditions.size());
        c.text = text;
        c.done = c.index != 2;
        friends.conditions.push_back(c);
    }
    friends.conditionCount = 3;
    quenby::PutSimAchievement(friends);

    w.apprentices = {{601, L"小石头", false}, {602, L"柳絮儿", false}};
    // Six candidates, "侠客1" to "侠客6", levels 40, 43 … 55, professions cycling 0, 1, 2, all filed
    // under the key {1, 0}.
    for (int i = 0; i < 6; ++i) {
        STRU_MASTER_CANDIDATE c;
        c.playerId = 700 + i;
        const std::wstring name = std::wstring(L"侠客") + std::to_wstring(i + 1);
        std::copy(name.begin(), name.end(), c.name);
        c.level = static_cast<uint8_t>(40 + i * 3);
        c.profession = static_cast<uint8_t>(i % 3);
        w.candidates[{1, 0}].push_back(c);
    }
    w.lastCandidatePage[1] = 1;

    w.weddingKindIds = {1, 2};
    w.weddingKinds[1] = {L"普通婚礼", 200000, 0, L"简朴温馨的婚礼，亲友共同见证。"};
    w.weddingKinds[2] = {L"豪华婚礼", 500000, 50, L"花车巡游全城，宾客云集。"};
    w.hasPartner = true;
    w.coupleSkills[0] = {901, L"心有灵犀", L"夫妻同队时双方命中提高。", L"datafiles/imagesets/GameLook.png",
                         {13, 0, 49, 36}};
    w.coupleSkills[1] = {902, L"比翼双飞", L"夫妻同队时双方速度提高。", L"datafiles/imagesets/GameLook.png",
                         {13, 0, 49, 36}};
    // Maps each couple skill to a code whose level row is in coupleLevels; the row for 10303 has
    // no skill mapped to it.
    w.coupleSkillCodes = {{901, 10302}, {902, 10405}};
    w.coupleLevels[10302] = {10302, 20, 15};
    w.coupleLevels[10303] = {10303, 40, 30};
    w.coupleLevels[10405] = {10405, 10, 10};
}

// Four entries with ids 800 to 803, ages 19, 21, 23 and 25, sex 1 for the even ones, and signs 1,
// 4, 7 and 10.
std::vector<STRU_COUPLE_ENTRY> Couples() {
    const wchar_t* const names[] = {L"柳如烟", L"萧远山", L"林婉儿", L"叶孤城"};
    std::vector<STRU_COUPLE_ENTRY> entries;
    for (int i = 0; i < 4; ++i) {
        STRU_COUPLE_ENTRY e;
        e.playerId = 800 + i;
        e.age = static_cast<uint8_t>(19 + 2 * i);
        e.sex = static_cast<uint8_t>(i % 2 == 0);
        e.sign = static_cast<uint8_t>(3 * i + 1);
        const std::wstring name = names[i];
        std::copy(name.begin(), name.end(), e.name);
        entries.push_back(e);
    }
    return entries;
}
}  // namespace

bool StageSocialGalleryFrame(CWndMgr& wnd, const std::wstring& name) {
    static const wchar_t* const kNames[] = {L"AchievementFrame", L"AchievementHintFrame", L"ApprenticeFrame",
                                            L"CandidateFrame",   L"MarryFrame",           L"MarryList",
                                            L"MarrySkillStudyFrame"};
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
        return false;
    // Refilled on every call, so each window starts from the same social state.
    FillSocialWorld();
    quenby::CGameSim& sim = quenby::Sim();
    if (name == L"AchievementFrame") {
        wnd.ShowFrame(L"AchievementFrame", true, true);
    } else if (name == L"AchievementHintFrame") {
        quenby::PublishAchievementReached(202);
        quenby::PublishAchievementReached(301);
    } else if (name == L"ApprenticeFrame") {
        OpenApprenticeService();
    } else if (name == L"CandidateFrame") {
        // Picks 2 when the hero is above level 35, else 1.
        OpenCandidateService(sim.Hero().level > 35 ? 2 : 1);
        quenby::PublishCandidatePage(kOk, 0);
    } else if (name == L"MarryFrame") {
        sim.Publish(0x201214, 0, kOk);
        quenby::PublishWeddingSchedule(static_cast<int32_t>(kOk), 0x3F00F0ull);
    } else if (name == L"MarryList") {
        OpenCoupleListService();
        quenby::PublishCouplePage(static_cast<int32_t>(kOk), 1, 24, Couples());
    } else {
        // The only listed name left here is MarrySkillStudyFrame.
        OpenCoupleSkillService();
    }
    return true;
}

}  // namespace KZ
