/*
 * Builds the coloured text runs of the tips that describe no item, from plain view structs and
 * without touching any window. Titles for skills, shortcuts, stunts and gathering points get their
 * padding from pixel widths the caller measured. Skill and stunt cost lines are coloured against
 * the payer's current values. Team, mate, player and video-room member cards, estate work,
 * building progress, furniture and gathering lines follow the same pattern. Each builder returns a
 * vector of TipRun that the frame streams into a pane in order, and numbers pass through Num;
 * BuildingWorkRuns reuses WorkerRuns and reorders its output.
 */
#include "frames/common/TooltipTips.h"

#include <cwchar>
#include <iterator>

#include "Mgr/Edition.h"
#include "Mgr/GuiUtil.h"

namespace KZ {
namespace {

// Formats one number through a 128-character buffer; value is cast to int before formatting, so
// the format must take a single int argument such as %d.
std::wstring Num(const wchar_t* format, int64_t value) {
    wchar_t buffer[128];
    std::swprintf(buffer, 128, format, static_cast<int>(value));
    return buffer;
}

}  // namespace

// Spaces that centre-pad a title: half the pane width left after the name, divided by one space's
// width; -1 only when the name is at least as wide as the root window. Example: name 100, pane
// 185, space 4 gives int(85 / 2) = 42, then 42 / 4 = 10. A zero space width leaves the pixel count
// undivided.
int TitleSpacing(const TipTitleWidths& w) {
    if (!(w.name < w.root))
        return -1;
    int n = static_cast<int>(w.pane - w.name) / 2;
    const int space = static_cast<int>(w.space);
    if (space != 0)
        n /= space;
    return n;
}

std::wstring SkillTitle(const std::wstring& name, int32_t hotKey, const TipTitleWidths& w) {
    if (hotKey == -1)
        return name;
    // The hot key is zero-based: 0 becomes "F1", 11 becomes "F12".
    const std::wstring label = Num(L"F%d", hotKey + 1);
    const int n = TitleSpacing(w);
    // A name as wide as the tip keeps its name and label with one space between.
    if (n < 0)
        return name + L" " + label;
    // n - 1 spaces go between name and label: n = 10 puts nine, and n of 0 or 1 puts none, so the
    // label touches the name.
    return name + std::wstring(n - 1 > 0 ? static_cast<size_t>(n - 1) : 0, L' ') + label;
}

// Unlike the skill title, the label comes first in its own colour and the spaces lead the name: a
// negative spacing gives none, any other at least one. Without a hot key only the padded name run
// is returned.
std::vector<TipRun> FastkeyTitle(const std::wstring& name, int32_t hotKey, const TipTitleWidths& w) {
    std::vector<TipRun> runs;
    if (hotKey != -1)
        runs.push_back({Num(L"F%d", hotKey + 1), kHotKeyLabel, false});
    const int n = TitleSpacing(w);
    const size_t spaces = n < 0 ? 0 : static_cast<size_t>(n > 1 ? n : 1);
    runs.push_back({std::wstring(spaces, L' ') + name, kTipWhite, false});
    return runs;
}

std::vector<TipRun> SkillInfoRuns(const SkillTipState& s) {
    std::vector<TipRun> runs;
    if (!s.skill)
        return runs;
    const STRU_SKILL_DATA_INFO& k = *s.skill;
    // Kinds 1 to 3 choose the kind line and its colour; any other positive kind writes the bare
    // prefix in colour 0, and a kind of 0 or below writes no kind line.
    if (k.kind > 0) {
        switch (k.kind) {
        case 1: runs.push_back({L"\n类型：主动\n", kSkillActive, false}); break;
        case 2: runs.push_back({L"\n类型：被动\n", kSkillPassive, false}); break;
        case 3: runs.push_back({L"\n类型：光环\n", kSkillPassive, false}); break;
        default: runs.push_back({L"\n类型：\n", 0x00000000, false}); break;
        }
    }
    // The description always follows, even when empty, as a lone newline.
    runs.push_back({k.description + L"\n", kTipWhite, false});
    // A skill whose costFlag is 0 lists nothing past the description unless it is shown for a pet.
    if (k.costFlag == 0 && !s.pet)
        return runs;
    // The cast state line appears whenever the skill names one, green while the unit is in it and
    // red otherwise.
    if (k.castState != 0)
        runs.push_back({L"释放状态：" + s.stateName + L"\n", s.unitHasState ? kCastStateOn : kCastStateOff, false});
    // A fixed cost is listed only when positive, red when it exceeds what the payer has and green
    // otherwise. The life line ends its own line; the mana and rage lines start on a new one and
    // leave theirs open.
    const auto fixed = [&](const wchar_t* label, int32_t cost, int32_t current, const wchar_t* end) {
        if (cost > 0)
            runs.push_back({label + Num(L"%d", cost) + end, cost > current ? kTipRed : kTipGreen, false});
    };
    fixed(L"消耗生命：", k.lifeCost, s.life, L"\n");
    fixed(L"\n消耗魔法：", k.manaCost, s.mana, L"");
    fixed(L"\n消耗怒气：", k.rageCost, s.rage, L"");
    // A proportional cost takes a share of what the payer has: it can be paid while the payer has
    // any of it. No amount is divided by the cost.
    const auto share = [&](const wchar_t* label, int32_t cost, int64_t current) {
        if (cost <= 0)
            return;
        wchar_t buffer[128];
        // Costs are per mille: 250 shows "25%", 15 shows "1%" because integer division drops the
        // half, and 5 shows "0.50%" because 5 / 10 is 0 and the decimal form is used.
        if (cost / 10 >= 1)
            std::swprintf(buffer, 128, L"%d%%", static_cast<int>(cost / 10));
        else
            std::swprintf(buffer, 128, L"%.2f%%", cost / 10.0);
        runs.push_back({std::wstring(label) + buffer, current > 0 ? kTipGreen : kTipRed, false});
    };
    // Each proportional line opens a new line, so it follows the fixed lines directly.
    share(L"\n消耗生命：", k.lifePermille, s.life);
    share(L"\n消耗魔法：", k.manaPermille, s.mana);
    share(L"\n消耗怒气：", k.ragePermille, s.rage);
    share(L"\n消耗银两：", k.silverPermille, s.silver);
    return runs;
}

// A team member card: name, level, job (its no-job text when empty) and map, one per line; an
// empty map leaves the label bare.
std::vector<TipRun> TeamMemberRuns(const TeamMemberView& m) {
    return {{m.name + L"\n", kTipWhite, false},
            {L"等级：" + Num(L"%d", m.level) + L"\n", kTipWhite, false},
            {L"职业：" + (m.job.empty() ? std::wstring(L"无") : m.job) + L"\n", kTipWhite, false},
            {L"地图：" + m.map + L"\n", kTipWhite, false}};
}

// Writes worker, work content, progress and remaining time; a kind byte past its table yields an
// empty name instead of an entry from outside the table.
std::vector<TipRun> WorkerRuns(uint8_t workerKind, uint8_t contentKind, uint8_t progress, uint32_t minutes) {
    // The earlier edition's estate has hired sprites and six kinds of work; both tables are indexed by
    // the work's own bytes, and an index past the table names nothing.
    static const wchar_t* const kWorkers[] = {L"无目标", L"宝宝", L"管家"};
    static const wchar_t* const kContents[] = {L"建造", L"资源收集"};
    static const wchar_t* const kEarlyWorkers[] = {L"无目标", L"宝宝", L"管家", L"雇佣精灵1",
                                                   L"雇佣精灵2", L"雇佣精灵3", L"雇佣精灵4"};
    static const wchar_t* const kEarlyContents[] = {L"建造", L"维护", L"采集", L"世界采集", L"生产", L"护理"};
    // The edition is asked on every call, so both tables and both bounds always come from the same
    // edition.
    const bool early = Ombrel::IsEarlyEdition();
    const wchar_t* const* workers = early ? kEarlyWorkers : kWorkers;
    const wchar_t* const* contents = early ? kEarlyContents : kContents;
    const size_t workerCount = early ? std::size(kEarlyWorkers) : std::size(kWorkers);
    const size_t contentCount = early ? std::size(kEarlyContents) : std::size(kContents);
    // Example: in the later edition kind 3 is past the three-entry table and gives an empty worker
    // name, while the earlier edition names it.
    const std::wstring worker = workerKind < workerCount ? workers[workerKind] : L"";
    const std::wstring content = contentKind < contentCount ? contents[contentKind] : L"";
    // The progress line's format carries its own percent sign and newline; the minutes go to
    // FormatTimeSpan with false.
    return {{L"工作者 " + worker + L"\n", kTipWhite, false},
            {L"工作内容 " + content + L"中\n", kTipWhite, false},
            {L"工作进度 " + Num(L"%d%%\n", progress), kTipWhite, false},
            {std::wstring(L"剩余时间 ") + FormatTimeSpan(minutes, false) + L"\n", kTipWhite, false}};
}

std::vector<TipRun> PlacementHintRuns() { return {{L"按空格改变方向,右键取消\n", kTipWhite, false}}; }

}  // namespace KZ

namespace KZ {

// With a job the element's own progress fields are not read. Without one, a built element gives no
// lines, and an unbuilt one lists its name, the pause line outside a guild estate, and its build
// percentage.
std::vector<TipRun> BuildingWorkRuns(const std::optional<WorkView>& job, const ElementView& element,
                                     bool inGuildEstate) {
    if (job) {
        // WorkerRuns always returns four runs, so indexes 0, 1 and 3 are in range; its progress
        // run (index 2) is replaced by a completion line.
        auto runs = WorkerRuns(job->workerKind, job->contentKind, job->progress, job->minutes);
        // The building-work tip has the time before the completion.
        return {runs[0], runs[1], runs[3], {L"完成度:" + Num(L"%d%%", job->progress) + L"\n", kTipWhite, false}};
    }
    if (element.built)
        return {};
    std::vector<TipRun> runs;
    // Names longer than 40 characters are cut to 40.
    runs.push_back({element.name.substr(0, 40) + L"\n", kTipWhite, false});
    if (!inGuildEstate)
        runs.push_back({L"剩余时间:暂停\n", kTipWhite, false});
    // An element with nothing to build reads as not started.
    const uint64_t percent =
        element.total == 0 ? 0 : static_cast<uint64_t>(element.done) * 100 / element.total;
    runs.push_back({L"完成度:" + Num(L"%d%%", static_cast<int64_t>(percent)) + L"\n", kTipWhite, false});
    return runs;
}

// Title runs stream at the larger size with the outline effect in CTooltipsFrame::Stream.
TipRun FurnitureTitle(const std::wstring& name) { return {name, kTipLavender, true}; }

// A level of 0 leaves out both level runs; comfort and description always appear.
std::vector<TipRun> FurnitureRuns(uint8_t level, int16_t comfort, const std::wstring& description) {
    std::vector<TipRun> runs;
    if (level != 0) {
        runs.push_back({L"等级: ", kTipPaleYellow, false});
        runs.push_back({Num(L"%d级\n", level), kTipPaleYellow, false});
    }
    runs.push_back({L"舒适度: " + Num(L"%d", comfort) + L"\n", kTipPaleYellow, false});
    runs.push_back({L"描述: " + description + L"\n", kTipPaleYellow, false});
    return runs;
}

// Example: hero level 50 at 200 per hero level plus base 40000 gives 50000 / 10000 = 5.0; skill
// level 3 at 10 per skill level adds 30, so 35. A fractional total such as 35.9 truncates to 35.
int32_t StuntManaCost(uint8_t heroLevel, int32_t skillLevel, int32_t perHeroLevel, int32_t perSkillLevel,
                      uint32_t base) {
    const float scaled = static_cast<float>(static_cast<int64_t>(heroLevel) * perHeroLevel + base);
    const float cost = static_cast<float>(skillLevel * perSkillLevel) + scaled / 10000.0f;
    return static_cast<int32_t>(cost);
}

// The same centring as TitleSpacing, but measured against the pane itself and with at least one
// space; a title as wide as the pane or wider gets none. Example: title 105, pane 185, space 4
// gives 80 / 2 = 40, then 10 spaces.
std::wstring StuntTitle(const std::wstring& name, float titleWidth, float paneWidth, float spaceWidth) {
    std::wstring prefix;
    if (titleWidth < paneWidth) {
        int p = static_cast<int>(paneWidth - titleWidth) / 2;
        if (static_cast<int>(spaceWidth) != 0)
            p /= static_cast<int>(spaceWidth);
        prefix.assign(static_cast<size_t>(p > 1 ? p : 1), L' ');
    }
    return prefix + name + L"特技：";
}

// The description comes first. Rage is listed when nonzero, red when the hero has less than the
// cost; mana is listed when not negative, red when the hero's mana is below it. Comparisons are
// made in 64 bits, so the unsigned hero values and the signed costs never meet in a mixed
// comparison.
std::vector<TipRun> StuntRuns(const std::wstring& desc, int32_t rageCost, uint32_t heroRage, int64_t manaCost,
                              uint32_t heroMana) {
    std::vector<TipRun> runs{{desc + L"\n", kTipWhite, false}};
    if (rageCost != 0)
        runs.push_back({L"消耗怒气：" + Num(L"%d", rageCost) + L"\n",
                        static_cast<int64_t>(heroRage) < rageCost ? kTipRed : kTipWhite, false});
    if (manaCost >= 0)
        runs.push_back({L"消耗MP：" + Num(L"%d", manaCost) + L"\n",
                        heroMana < static_cast<uint64_t>(manaCost) ? kTipRed : kTipWhite, false});
    return runs;
}

}  // namespace KZ

namespace KZ {

// The name is not among the runs; callers use it as the tip title. The bond line's label comes
// from bondLabel, so the same card serves mates and friends.
std::vector<TipRun> MateRuns(const MateView& m) {
    return {{std::wstring(L"性别: ") + (m.female ? L"女" : L"男") + L"\n", kTipWhite, false},
            {L"等级: " + Num(L"%d", m.level) + L"\n", kTipWhite, false},
            {L"职业: " + (m.job.empty() ? std::wstring(L"无职业") : m.job) + L"\n", kTipWhite, false},
            {m.bondLabel + Num(L"%d", m.bond) + L"\n", kTipWhite, false}};
}

// The job reads as the no-job text when empty; the last line is the online state.
std::vector<TipRun> PlayerBriefRuns(const PlayerBriefView& p) {
    return {{L"职业：" + (p.job.empty() ? std::wstring(L"无职业") : p.job) + L"\n", kTipWhite, false},
            {L"等级：" + Num(L"%d", p.level) + L"\n", kTipWhite, false},
            {std::wstring(p.online ? L"在线" : L"不在线") + L"\n", kTipWhite, false}};
}

// Popularity and coupons are unsigned and go through %u; the id is cast to a signed 32-bit value
// for Num.
std::vector<TipRun> VideoMemberRuns(const VideoMemberView& m) {
    const auto u = [](uint32_t v) {
        wchar_t buffer[128];
        std::swprintf(buffer, 128, L"%u", v);
        return std::wstring(buffer);
    };
    std::vector<TipRun> runs{{L"ID: " + Num(L"%d", static_cast<int32_t>(m.id)) + L"\n", kTipWhite, false},
                             {L"服务器: " + m.server + L"\n", kTipWhite, false},
                             {L"人气: " + u(m.popularity) + L"\n", kTipWhite, false},
                             {L"总人气: " + u(m.totalPopularity) + L"\n", kTipWhite, false}};
    // Coupon lines are added only for the hero's own entry.
    if (m.self) {
        runs.push_back({L"当前点券: " + u(m.coupons) + L"\n", kTipWhite, false});
        runs.push_back({L"总点券: " + u(m.totalCoupons) + L"\n", kTipWhite, false});
    }
    return runs;
}

// When name and label fit the pane, the label is pushed right by the leftover room in spaces less
// eight, with one space as the minimum. Example: name 60, label 36, pane 185, space 4 gives room
// 89 and k = 22, so 14 spaces; a k below 8 gives one space, and so does a zero space width.
std::wstring GatherTitle(const std::wstring& name, float nameWidth, float labelWidth, float paneWidth,
                         float spaceWidth) {
    if (!(nameWidth + labelWidth < paneWidth))
        return name;
    const int room = static_cast<int>(paneWidth - (nameWidth + labelWidth));
    const int k = spaceWidth != 0.f ? room / static_cast<int>(spaceWidth) : 0;
    return name + std::wstring(k >= 8 ? static_cast<size_t>(k - 8) : 1u, L' ') + L"可采集";
}

// Example: base 20 with bonus 50 gives 20 + 1000 / 100 = 30, and state 4 gives 29. The sum is
// computed in int and then narrowed to 16 bits.
int16_t GatherAmount(int16_t base, uint8_t bonusPercent, uint8_t state) {
    int16_t amount = static_cast<int16_t>(base + base * bonusPercent / 100);
    if (state == 4)
        amount = static_cast<int16_t>(amount - 1);
    return amount;
}

std::vector<TipRun> GatherRuns(const GatherView& v) {
    std::vector<TipRun> runs{{L"等级 " + Num(L"%d", v.level) + L"\n", kTipWhite, false},
                             {v.text + L"\n", kTipWhite, false}};
    // A tool requirement's durability line follows its own requirement line, red when the tool has
    // less durability than the cost.
    for (const GatherRequirement& r : v.requirements) {
        runs.push_back({r.text + L"\n", r.met ? kTipWhite : kTipRed, false});
        if (r.toolLine)
            runs.push_back({L"消耗工具耐久：" + Num(L"%d", v.toolCost) + L"\n",
                            v.toolDurability < v.toolCost ? kTipRed : kTipWhite, false});
    }
    // The remaining amount shows only on the scene (mode 0) and only when an amount was found; the
    // gather count, when present, joins the same run.
    if (v.mode == 0 && v.amount) {
        std::wstring line = L"剩余资源量：" + Num(L"%d", *v.amount) + L"\n";
        if (v.gatherCount)
            line += L"可采集次数:" + Num(L"%d", *v.gatherCount) + L"\n";
        runs.push_back({line, kTipWhite, false});
    }
    // In estate resource mode, a building below the point's level adds a red requirement line.
    if (v.mode == 1 && v.buildingLevel < v.level)
        runs.push_back({L"需要建筑等级：" + Num(L"%d", v.level) + L"\n", kTipRed, false});
    // extra closes the tip in lavender when nonempty.
    if (!v.extra.empty())
        runs.push_back({v.extra + L"\n", kTipLavender, false});
    return runs;
}

}  // namespace KZ
