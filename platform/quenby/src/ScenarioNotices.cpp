// Scenario verbs of the demo host for the game-master service, the system-message bubbles, the
// guide videos and the highlight effects: what the game would publish.
#include <algorithm>
#include <chrono>
#include <string>
#include <cwchar>

#include "quenby/Notices.h"
#include "quenby/Sim.h"
#include "quenby/GameCore.h"
#include "quenby/SimItems.h"
#include "quenby/SimLogin.h"
#include "quenby/SimNotices.h"
#include "quenby/SimPets.h"
#include "quenby/SimSkills.h"
#include "quenby/SimWorld.h"

namespace quenby {
namespace {
// The result word the game's replies carry for a request that was done; "questioninfo" sends it
// with its reply, and "questionanswer" counts a question only when its argument equals it.
constexpr uint32_t kSuccess = 0x80000000u;

// Base 0 lets the prefix choose: "0x80000000" is read as hex and equals kSuccess, "010" as octal,
// anything else as decimal; text that does not start with a number gives 0.
uint32_t Number(const std::wstring& text) { return static_cast<uint32_t>(std::wcstoul(text.c_str(), nullptr, 0)); }

// The record of the notice message: both words all ones ask for the notice window at once.
struct STRU_NOTICE_CALL {
  uint64_t header = ~0ull;
  int64_t value = -1;
};

// GetKey puts the stored number in the upper 32 bits and leaves the lower half zero, so key 7
// gives 0x0000000700000000.
class CSkillRef final : public ISkillRef {
 public:
  uint64_t GetKey() const override { return static_cast<uint64_t>(key) << 32; }
  uint32_t key = 0;
};
}  // namespace

// Returns false for an unknown verb or too few arguments; otherwise it returns what the publish
// returns.
bool RunNoticesScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"gmnotice") {
    // sender|text|record (0/1)|urgent (0/1)
    if (args.size() < 4) return false;
    // Seconds since the epoch, stored as the notice's time.
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    GmService().notices.push_back(MakeGmNotice(args[0].c_str(), args[1].c_str(), now, Number(args[2]) != 0));
    // Static, so the published pointer still points at a live record after return; only the
    // ordinary record gets value 0, while the urgent one keeps both words at all ones.
    static STRU_NOTICE_CALL urgent, ordinary;
    ordinary.value = 0;
    return Sim().Publish(0x200EF3, 0, reinterpret_cast<uintptr_t>(Number(args[3]) ? &urgent : &ordinary));
  }
  if (verb == L"questioninfo") {
    // sent count|blocked (0/1)
    if (args.size() < 2) return false;
    // The cast keeps the low 8 bits, so "300" becomes 44.
    GmService().sentCount = static_cast<uint8_t>(Number(args[0]));
    GmService().questionBlocked = Number(args[1]) != 0;
    World().gmHasQuestion = true;
    // The game's message table texts of the question window.
    Sim().SetHintText(22001, L"请把遇到的问题写清楚，客服会尽快处理。");
    Sim().SetHintText(22002, L"今天还可以提问%d次。");
    Sim().SetHintText(22003, L"你暂时不能提问。");
    Sim().SetHintText(22004, L"今天的提问次数已经用完。");
    Sim().SetHintText(22005, L"客服不会向你索要密码。");
    // The reply carries kSuccess so the window treats the info request as done.
    return Sim().Publish(0x200EF1, kSuccess, 0);
  }
  if (verb == L"questionanswer") {
    if (args.size() < 1) return false;
    // The count stops at 255, because one more would wrap the 8-bit counter to 0.
    if (Number(args[0]) == kSuccess && GmService().sentCount < 255) ++GmService().sentCount;
    return Sim().Publish(0x200EF2, Number(args[0]), 0);
  }
  if (verb == L"sysbleb") {
    // task|id or skill|number
    if (args.size() < 2) return false;
    // The task id itself travels as the third word; no record is built.
    if (args[0] == L"task") return Sim().Publish(0x200B98, 0, Number(args[1]));
    if (args[0] == L"skill") {
      // Ten static slots keep each record alive after return; the skill number picks slot number %
      // 10, so 13 and 23 share slot 3 and the later call overwrites it.
      static CSkillRef refs[10];
      static STRU_SKILL_NOTICE notices[10];
      const uint32_t slot = Number(args[1]) % 10;
      refs[slot].key = Number(args[1]);
      notices[slot].pSkillRef = &refs[slot];
      return Sim().Publish(0x200BB4, 0, reinterpret_cast<uintptr_t>(&notices[slot]));
    }
    return false;
  }
  if (verb == L"videobox") {
    if (args.size() < 1) return false;
    return Sim().Publish(0x2004DF, 0, Number(args[0]));
  }
  if (verb == L"effect") {
    // centre|kind (1 to 3), quest, or home|position / info|position of an item in the main bag;
    if (args.empty()) return false;
    if (args[0] == L"centre" && args.size() > 1) {
      const uint32_t kind = Number(args[1]);
      // Kinds 1 to 3 map to their message ids; any other kind gives 0, and the short-circuit then
      // returns false without publishing.
      const uint32_t id = kind == 1 ? 0x201275 : kind == 2 ? 0x20127C : kind == 3 ? 0x20127D : 0;
      return id && Sim().Publish(id, 0, 0);
    }
    if (args[0] == L"quest") return Sim().Publish(0x201148, 0, 0);
    if ((args[0] == L"home" || args[0] == L"info") && args.size() > 1) {
      // Static for the same lifetime reason; the position is the number % 100, so "137" points at
      // slot 37 of bag 2.
      static STRU_BAG_POS pos;
      pos.byBag = 2;
      pos.byPos = static_cast<uint8_t>(Number(args[1]) % 100);
      // When that slot is empty, a 32x32 icon is put there first, so the highlight has an item to
      // point at.
      if (!World().bags[2].count(pos.byPos))
        World().bags[2][pos.byPos] = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 0, 0, 32, 32};
      return Sim().Publish(args[0] == L"home" ? 0x20114F : 0x201152, 0, reinterpret_cast<uintptr_t>(&pos));
    }
    // gift (a template's icon to the bag button), pet (a new pet's picture), helper, function|id
    // and skill (a new skill or a function into a free shortcut slot)
    const wchar_t* icon = L"datafiles/imagesets/GameLook.png";
    if (args[0] == L"gift") {
      SimItemTemplate& gift = Items().templates[90001];
      gift.iconFile = icon;
      gift.right = gift.bottom = 32;
      // With no item manager or no data for template 90001, nothing is published and the verb
      // returns false.
      IItemDataMgr* items = GetGlobalGameCore()->GetItemDataMgr();
      IItemData* data = items ? items->GetItemData(90001) : nullptr;
      return data && Sim().Publish(0x20114A, 0, reinterpret_cast<uintptr_t>(data));
    }
    if (args[0] == L"pet") {
      // The braces zero the record, so the path copied below is followed by zeros.
      STRU_LOOK_RECORD look{};
      look.dwLookId = 901;
      const std::u16string picture = u"datafiles/imagesets/GameLook.png";
      std::copy(picture.begin(), picture.end(), look.szPicture);
      look.nPictureRight = look.nPictureBottom = 40;
      LoginSim().looks[901] = look;
      // Makes sure carried pet 0 exists before it is indexed.
      if (Pets().carried.empty()) Pets().carried.emplace_back();
      Pets().carried[0].lookId = 901;
      return Sim().Publish(0x20114C, 0, Pets().carried[0].show.dwFirstId);
    }
    if (args[0] == L"helper") {
      World().helpers[1] = STRU_HELPER_RECORD{1};
      World().imageNames[1] = L"set:GameMessage image:FX_Normal";
      return Sim().Publish(0x20114D, 0, 1);
    }
    if (args[0] == L"function" || args[0] == L"skill") {
      SimSkillEntry entry;
      entry.id = 501;
      entry.name = L"新技能";
      entry.icon = icon;
      if (args[0] == L"function") {
        SkillBook().otherSkills[3] = entry;
        return Sim().Publish(0x201151, 3, 0);
      }
      if (SkillBook().lines.empty()) SkillBook().lines.resize(1);
      SkillBook().lines[0].skills.push_back(entry);
      // The index of the skill just appended, e.g. 0 when the line was empty.
      const auto number = static_cast<uint8_t>(SkillBook().lines[0].skills.size() - 1);
      SkillBook().newSkill = {number, 0, 0, 0};
      return Sim().Publish(0x20114B, 0, 0);
    }
    return false;
  }
  return false;
}

}  // namespace quenby
