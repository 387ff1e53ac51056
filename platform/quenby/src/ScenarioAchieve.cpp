// Scenario verbs of the mentorship, achievement and marriage windows: the records the game logic
// would hold and the answers it would publish. Arguments are separated by '|'.
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimSocial.h"

namespace quenby {
namespace {

constexpr uint32_t kSuccess = 0x80000000u;
constexpr uint32_t kMsgMarryOpen = 0x201214;

// Base 0 reads "0x" as hex, a leading 0 as octal and anything else as decimal. Text that is not a
// number gives 0.
uint32_t Number(const std::wstring& text) { return static_cast<uint32_t>(std::wcstoul(text.c_str(), nullptr, 0)); }

std::vector<std::wstring> SplitOn(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  // The loop runs while start equals the size, so a trailing separator yields a final empty part.
  // "a|" gives "a" and "", and empty text gives one empty part. The result always holds at least
  // one element, so index 0 is in range.
  while (start <= text.size()) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return parts;
}

// Copies at most size - 1 characters and always writes a terminator, so size must be at least 1.
// With size 12, a 15-character name keeps 11 characters and puts the terminator at index 11.
void CopyName(const std::wstring& name, wchar_t* out, size_t size) {
  size_t n = 0;
  for (; n + 1 < size && n < name.size(); ++n) out[n] = name[n];
  out[n] = L'\0';
}

// achieve id|class|state|points|flags|detailKind|name|text1|text2|reached|conditions
// Conditions: "text:done" pairs separated by ';' for a list, "count/target" for a counter.
bool AddAchievement(const std::vector<std::wstring>& args) {
  // The first ten fields are required; the conditions field is optional.
  if (args.size() < 10) return false;
  SimAchievement a;
  a.id = static_cast<uint16_t>(Number(args[0]));
  a.classId = static_cast<uint8_t>(Number(args[1]));
  a.state = static_cast<uint8_t>(Number(args[2]));
  a.points = Number(args[3]);
  a.flags = static_cast<uint8_t>(Number(args[4]));
  a.detailKind = static_cast<uint8_t>(Number(args[5]));
  a.name = args[6];
  a.info1 = args[7];
  a.info2 = args[8];
  a.reached = Number(args[9]) != 0;
  // Only a reached achievement gets a reach time: the current clock in seconds, cut to 32 bits.
  a.reachTime = a.reached ? static_cast<int32_t>(std::time(nullptr)) : 0;
  a.iconFile = a.hintIconFile = L"datafiles/imagesets/GameLook.png";
  a.iconRect = a.hintIconRect = {13, 0, 49, 36};
  // An empty or absent conditions field leaves conditions and conditionCount as SimAchievement
  // sets them by default.
  if (args.size() > 10 && !args[10].empty()) {
    // Detail kind 1 reads a single counter; every other kind reads a list.
    if (a.detailKind == 1) {
      const std::vector<std::wstring> counter = SplitOn(args[10], L'/');
      STRU_ACHIEVEMENT_CONDITION c;
      c.counted = 1;
      // "5/12" gives one counted condition with count 5 and conditionCount 12. Without a '/',
      // conditionCount is 0.
      c.count = Number(counter[0]);
      a.conditions.push_back(c);
      a.conditionCount = static_cast<uint8_t>(counter.size() > 1 ? Number(counter[1]) : 0);
    } else {
      for (const std::wstring& item : SplitOn(args[10], L';')) {
        const std::vector<std::wstring> pair = SplitOn(item, L':');
        STRU_ACHIEVEMENT_CONDITION c;
        // The index is the condition's position in the list, so three items get 0, 1 and 2.
        c.index = static_cast<uint8_t>(a.conditions.size());
        c.text = pair[0];
        // "Find herb:1;Kill wolves" gives two conditions: the first done, the second not, because
        // its ":done" part is missing.
        c.done = pair.size() > 1 && Number(pair[1]) != 0;
        a.conditions.push_back(c);
      }
      // Here the count is the number of listed conditions, cut to 8 bits.
      a.conditionCount = static_cast<uint8_t>(a.conditions.size());
    }
  }
  PutSimAchievement(a);
  return true;
}

// couples page|total|id,age,sex,sign,name;...
bool PublishCouples(const std::vector<std::wstring>& args) {
  // Page and total are required; the entry list may be absent or empty.
  if (args.size() < 2) return false;
  std::vector<STRU_COUPLE_ENTRY> entries;
  if (args.size() > 2 && !args[2].empty())
    for (const std::wstring& item : SplitOn(args[2], L';')) {
      const std::vector<std::wstring> f = SplitOn(item, L',');
      // A single entry with fewer than five fields makes the whole verb fail, and nothing is
      // published.
      if (f.size() < 5) return false;
      STRU_COUPLE_ENTRY e;
      e.playerId = static_cast<int32_t>(Number(f[0]));
      e.age = static_cast<uint8_t>(Number(f[1]));
      e.sex = static_cast<uint8_t>(Number(f[2]));
      e.sign = static_cast<uint8_t>(Number(f[3]));
      // The name keeps at most 11 characters plus the terminator within 12 units.
      CopyName(f[4], e.name, 12);
      entries.push_back(e);
    }
  // The page is cut to 8 bits and the total is read as signed.
  return PublishCouplePage(static_cast<int32_t>(kSuccess), static_cast<uint8_t>(Number(args[0])),
                           static_cast<int32_t>(Number(args[1])), entries);
}

}  // namespace

// Each verb updates the shared SocialWorld or publishes from it. An unknown verb or too few
// arguments returns false.
bool RunAchieveScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  SimSocialWorld& w = SocialWorld();
  if (verb == L"achieveclass") {
    if (args.size() < 2) return false;
    // Appends without looking for an existing class id, so repeating an id adds a second entry.
    w.classes.emplace_back(static_cast<uint8_t>(Number(args[0])), args[1]);
    return true;
  }
  if (verb == L"achieve") return AddAchievement(args);
  if (verb == L"achievepoints") {
    if (args.empty()) return false;
    w.heroPoints = Number(args[0]);
    return true;
  }
  if (verb == L"achievereach") {  // the achievement is reached and announced
    if (args.empty()) return false;
    SimAchievement* a = FindSimAchievement(static_cast<uint16_t>(Number(args[0])));
    if (!a) return false;
    // State 2 and the reach flag are set together. Repeating the verb for the same id adds its
    // points to heroPoints again.
    a->state = 2;
    a->reached = true;
    a->reachTime = static_cast<int32_t>(std::time(nullptr));
    w.heroPoints += a->points;
    // The changed record is written back with PutSimAchievement before the reach is published.
    PutSimAchievement(*a);
    return PublishAchievementReached(a->id);
  }
  if (verb == L"apprentice") {
    if (args.size() < 2) return false;
    // The third field is optional and counts as false when absent.
    w.apprentices.push_back({Number(args[0]), args[1], args.size() > 2 && Number(args[2]) != 0});
    return true;
  }
  if (verb == L"candidate") {  // kind|page|id|name|level|profession
    if (args.size() < 6) return false;
    STRU_MASTER_CANDIDATE c;
    c.playerId = static_cast<int32_t>(Number(args[2]));
    // The name buffer here takes 13 units: up to 12 characters and the terminator.
    CopyName(args[3], c.name, 13);
    c.level = static_cast<uint8_t>(Number(args[4]));
    c.profession = static_cast<uint8_t>(Number(args[5]));
    const uint8_t kind = static_cast<uint8_t>(Number(args[0]));
    const uint8_t page = static_cast<uint8_t>(Number(args[1]));
    // Candidates are grouped by kind and page. Each verb appends one candidate to its group.
    w.candidates[{kind, page}].push_back(c);
    // Keeps the highest page given for each kind. Pages 0, 2 and 1 leave 2.
    if (page > w.lastCandidatePage[kind]) w.lastCandidatePage[kind] = page;
    return true;
  }
  if (verb == L"candidatepage") {
    if (args.empty()) return false;
    return PublishCandidatePage(kSuccess, static_cast<uint8_t>(Number(args[0])));
  }
  if (verb == L"weddingkind") {  // id|name|silver|gold|tips
    if (args.size() < 5) return false;
    const uint16_t id = static_cast<uint16_t>(Number(args[0]));
    // The id list keeps insertion order. A repeated id is appended again, while its map entry is
    // overwritten.
    w.weddingKindIds.push_back(id);
    w.weddingKinds[id] = {args[1], Number(args[2]), Number(args[3]), args[4]};
    return true;
  }
  if (verb == L"purse") {  // gold ingots|second gold|silver notes|silver
    if (args.size() < 4) return false;
    w.goldIngots = Number(args[0]);
    w.goldIngots2 = Number(args[1]);
    w.silverNotes = Number(args[2]);
    w.silver = Number(args[3]);
    return true;
  }
  // Takes no arguments; the opening is published with kSuccess as the third value.
  if (verb == L"weddingopen") return Sim().Publish(kMsgMarryOpen, 0, kSuccess);
  if (verb == L"weddingschedule") {
    if (args.empty()) return false;
    // The schedule is parsed as a 64-bit unsigned number.
    return PublishWeddingSchedule(static_cast<int32_t>(kSuccess), std::wcstoull(args[0].c_str(), nullptr, 0));
  }
  if (verb == L"couples") return PublishCouples(args);
  if (verb == L"partner") {
    // No argument means a partner; "0" means none.
    w.hasPartner = args.empty() || Number(args[0]) != 0;
    return true;
  }
  // Place (field 0) selects the coupleSkills slot. The level code (field 4) is stored under the
  // skill id, and the same code is the key that "skilllevel" fills in coupleLevels.
  if (verb == L"coupleskill") {  // place|id|name|description|level code
    if (args.size() < 5) return false;
    STRU_COUPLE_SKILL s;
    s.id = static_cast<uint16_t>(Number(args[1]));
    s.name = args[2];
    s.description = args[3];
    s.iconFile = L"datafiles/imagesets/GameLook.png";
    s.iconRect = {13, 0, 49, 36};
    w.coupleSkills[static_cast<uint8_t>(Number(args[0]))] = s;
    w.coupleSkillCodes[s.id] = static_cast<uint16_t>(Number(args[4]));
    return true;
  }
  if (verb == L"skilllevel") {  // level code|crystal|gold
    if (args.size() < 3) return false;
    const uint16_t code = static_cast<uint16_t>(Number(args[0]));
    // Each level entry repeats its own code as its first field.
    w.coupleLevels[code] = {code, static_cast<uint16_t>(Number(args[1])), static_cast<uint16_t>(Number(args[2]))};
    return true;
  }
  return false;
}

}  // namespace quenby
