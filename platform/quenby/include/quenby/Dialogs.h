#pragma once
// What the small common windows read from the game logic: letters and messages waiting for the
// player, the server's picture check, military souls and the hero's records about them.
// State in quenby::Dialogs(), reset with the rest of the simulation.

#include "quenby/BattleLogic.h"  // STRU_SKILL_SHOW_INFO, the general's record
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class IMessagePublisher;

// A gift letter or a friend letter waiting to be read.
struct STRU_GIFT_LETTER {
  uint32_t dwSenderId = 0;
  std::wstring strSenderName;
  int64_t llArriveTimeMs = 0;  // milliseconds since 1970
  std::wstring strText;
  uint32_t dwItemTypeId = 0;  // gift letters: the gift sent with it (its id in the gift table)
  // Passed back when the letter is answered.
  int32_t nFirstWord = 0;
  int32_t nSecondWord = 0;
  uint8_t byAcceptLocked = 0;  // gift letters: not 0, the gift cannot be accepted
};

struct STRU_INCOMING_LETTER;
struct STRU_LETTER_ANSWER;

// Messages that ask to be accepted (the letter manager's waiting request).
class ILetterMgr {
 public:
  // 3 while a request waits for the player's acceptance.
  virtual int32_t GetState() const = 0;
  // When the waiting request arrived, milliseconds since 1970.
  virtual int64_t GetPendingTime() const = 0;
  // The waiting request timed out, or its letter was finished (FinishCurrent): may come twice.
  virtual void ExpirePending() = 0;
  // Letters between players: state 0 idle, 2 a sent letter looks for a recipient, 3 a letter
  // arrived, 4 the answer to the hero's letter arrived.
  virtual int32_t GetCurrentKind() const = 0;
  // Target -1: the player the letter manager holds as the current target.
  virtual void SendLetter(int32_t kind, const wchar_t* text, int32_t targetId) = 0;
  virtual void BeginCompose(int32_t kind) = 0;
  virtual void EndCompose(int32_t kind) = 0;
  // The text kept for a kind, empty when none.
  virtual const wchar_t* GetSavedText(int32_t kind) const = 0;
  virtual const STRU_INCOMING_LETTER* GetIncomingLetter() const = 0;
  virtual const STRU_LETTER_ANSWER* GetAnswer() const = 0;
  // result 0x80000000 accepts, 0 refuses.
  virtual void AnswerLetter(uint32_t result, int32_t senderId) = 0;

 protected:
  virtual ~ILetterMgr() = default;
};

class IGiftLetterMgr {
 public:
  // The oldest waiting letter of each kind, null when none waits.
  virtual const STRU_GIFT_LETTER* GetGiftLetter() const = 0;
  virtual const STRU_GIFT_LETTER* GetFriendLetter() const = 0;
  // The waiting letter was shown (or its notice ended): the next one waits.
  virtual void DoneGiftLetter() = 0;
  virtual void DoneFriendLetter() = 0;

 protected:
  virtual ~IGiftLetterMgr() = default;
};

// The server's picture check: a small picture and four answers of 5 UTF-16 units each.
struct STRU_PIC_CHECK_INFO {
  uint16_t wPicLength;          // picture bytes used
  uint8_t abyPicture[4000];
  char16_t szAnswers[4][5];     // zero-terminated when shorter than 5
};

// A military soul (武魂) of the game data.
struct STRU_MILITARY_SOUL {
  std::wstring strName;
  uint32_t dwJobId = 0;
  uint32_t dwMerit = 0;
  uint32_t dwSkillId = 0;  // 0: none
  std::wstring strIconFile;
  uint32_t dwInfoTextId = 0;
  uint32_t dwArenaTextId = 0;
  uint16_t wRageCost = 0;
  uint16_t wSoulPointCost = 0;
  // The skill book's unit page: the unit kind, its model template and its six line references
  // (255: none).
  uint8_t byUnitKind = 0;
  uint16_t wModelTemplate = 0;
  uint8_t abyLineRefs[6] = {255, 255, 255, 255, 255, 255};
};


// The game data's guild-skill record (grid 1: the second grid of the skill book's guild page) and
// marriage-skill record (value modulo 100: the level shown).
struct STRU_GUILD_SKILL_RECORD {
  uint32_t dwGrid = 0;
};
struct STRU_MARRIAGE_SKILL_RECORD {
  uint16_t wValue = 0;
};

// A particle effect of the game data, by record id.
struct STRU_EFFECT_RECORD {
  std::wstring strName;
};

struct STRU_SKILL_INFO {
  std::wstring strName;
  std::wstring strDesc;
};

class IBattleSkill;
class IBattleStunt;
enum class EBattleSkillSource : uint8_t;
class ISkillEntry;
class ISkillLevelTable;

class ISkillMgr {
 public:
  // The battle skill record a command window names (null: unknown).
  virtual const IBattleSkill* FindBattleSkill(EBattleSkillSource source, uint32_t key) const = 0;
  // The job's name, null or empty when it has none.
  virtual const wchar_t* GetJobName(uint32_t jobId) const = 0;
  virtual const STRU_SKILL_INFO* GetSkill(uint32_t skillId) const = 0;
  // The skill ids of a group the hero has learnt from, null when none.
  virtual const std::vector<uint32_t>* GetSkillGroup(uint32_t group) const = 0;
  // The hero's school (job) byte, null when none; the level of the first skill, -1 without one.
  virtual const uint8_t* GetSchool() const = 0;
  virtual int32_t GetFirstSkillLevel() const = 0;
  // The skill book (quenby/SkillBook.h; state in quenby::SkillBook()). Entries are null when absent.
  virtual uint8_t GetLineCount() const = 0;
  virtual ISkillEntry* GetLine(uint8_t line) = 0;
  virtual uint8_t GetLineSkillCount(uint8_t line) const = 0;
  virtual ISkillEntry* GetBattleSkill(uint8_t line, uint32_t entry) = 0;
  virtual uint8_t GetFreeMoveCount() const = 0;
  virtual ISkillEntry* GetFreeMove(uint32_t index) = 0;  // 9: the change slot
  virtual ISkillEntry* GetOtherSkill(uint32_t index) = 0;
  virtual ISkillEntry* GetGuildSkill(uint32_t index) = 0;
  virtual ISkillEntry* GetMarriageSkill(uint32_t index) = 0;
  virtual void DeleteFreeMove(uint8_t index) = 0;
  // Military units: a unit's own skill by id; the line a unit kind makes of a line reference (255:
  // none), the skills of that line, one of them at a level, and one found again by line and index.
  virtual ISkillEntry* GetUnitSkill(uint16_t skillId) = 0;
  virtual uint8_t GetUnitLine(uint8_t unitKind, uint8_t lineRef) const = 0;
  virtual uint8_t GetUnitLineSkillCount(uint8_t unitKind, uint8_t line) const = 0;
  virtual ISkillEntry* GetUnitLineSkill(uint8_t unitKind, uint8_t line, uint32_t index, int32_t level) = 0;
  virtual ISkillEntry* FindUnitLineSkill(uint8_t unitKind, uint32_t line, uint32_t index) = 0;
  virtual const ISkillLevelTable* GetLevelTable() const = 0;
  // Raises a battle line by one level; answered by MSG_200592.
  virtual void StudySkill(int32_t skill, int32_t flags, uint8_t line) = 0;
  // Battle: the skill list as codes (group in bits 16-23, index in bits 0-7; flag 1 when listing, 0
  // when resolving, both the same list; GetBattleSkill resolves a code), its length, the special
  // skill (-1: none), the generals' skills by profession (FindTemplateGroup 255: none), the skill
  // set a general's list is built from, the hero's own skills 0-5, and stunts 0-9.
  virtual const uint32_t* GetSkillCodes(int32_t flag, int32_t* count) = 0;
  virtual uint8_t GetSkillCount() const = 0;
  virtual int32_t GetSpecialIndex(int32_t flag) const = 0;
  virtual ISkillEntry* GetSpecialSkill(int32_t index) = 0;
  virtual void SelectSkillSet(uint16_t skillSet) = 0;
  virtual uint8_t FindTemplateGroup(uint8_t profession, uint8_t key) const = 0;
  virtual uint8_t GetTemplateGroupSize(uint8_t profession, uint8_t group) const = 0;
  virtual ISkillEntry* GetTemplateSkillAt(uint8_t profession, uint8_t group, uint8_t index, int32_t level) = 0;
  virtual ISkillEntry* GetTemplateSkill(uint8_t profession, uint8_t group, uint8_t index) = 0;
  virtual ISkillEntry* GetOwnSkill(int32_t index) = 0;
  virtual void PrepareGeneralSkills() = 0;
  virtual bool HasStunts() const = 0;
  virtual IBattleStunt* GetStunt(int32_t index) = 0;
  // The newly learnt skill (which 0: the latest): byte 0 its number, byte 2 its group (a line of
  // GetBattleSkill); null when none.
  virtual const uint8_t* GetNewSkills(int32_t which) const = 0;

 protected:
  virtual ~ISkillMgr() = default;
};

// The hero's military record (present once the hero has joined the military ranks).
struct STRU_MILITARY_INFO {
  uint32_t dwRank = 0;
  uint16_t wFunctionLock = 0;  // non-zero: the hero's functions cannot be used now
  // The two values the skill book's unit page shows, and the units the hero has (bit n: unit n + 1).
  uint32_t dwShownA = 0, dwShownB = 0;
  uint32_t dwUnitMask = 0;
};

// The hero's partner record: the rage value battle skills spend.
struct STRU_PARTNER_INFO {
  uint32_t dwRage = 0;
  int32_t nUnitId = -1;  // the partner's unit in battle, -1 none
};

// The hero's attribute record as far as the military souls use it.
struct STRU_HERO_ATTRIB_INFO {
  uint32_t dwSoulPoints = 0;
  uint32_t adwFightingSouls[8] = {};  // bit (soul id - 1): the soul may fight in the arena
};

namespace quenby {

struct SimDialogs {
  // Letter manager: the waiting acceptance request.
  int32_t letterState = 0;
  int64_t letterPendingTimeMs = 0;
  bool letterMgrPresent = true;
  // Gift and friend letters, oldest first.
  bool giftLetterMgrPresent = true;
  std::deque<STRU_GIFT_LETTER> giftLetters;
  std::deque<STRU_GIFT_LETTER> friendLetters;
  // Picture check: the record last sent (it stays valid until the next one), the right answer
  // (empty: no answer is published) and the text id of a wrong answer.
  STRU_PIC_CHECK_INFO picCheck{};
  std::u16string picRightAnswer;
  uint32_t picWrongTextId = 0;
  // Military souls by id, jobs, skills and the hero's records (null records when not present).
  std::map<uint8_t, STRU_MILITARY_SOUL> souls;
  bool skillMgrPresent = true;
  std::map<uint32_t, std::wstring> jobs;
  std::map<uint32_t, STRU_SKILL_INFO> skills;
  bool hasMilitaryInfo = false;
  STRU_MILITARY_INFO military;
  STRU_PARTNER_INFO partner;
  STRU_HERO_ATTRIB_INFO attribs;
};

SimDialogs& Dialogs();
void ResetDialogs();

// Scenarios: the game logic's own messages for what arrives from the server.
// A picture check (at most 4000 bytes are kept; the record's length says how many were given).
bool SendPicCheck(const std::vector<uint8_t>& picture, const std::vector<std::u16string>& answers);
// A gift letter or a friend letter arrives: queued, then the arrival message is published.
bool SendGiftLetter(const STRU_GIFT_LETTER& letter);
bool SendFriendLetter(const STRU_GIFT_LETTER& letter);
// A message asking for acceptance arrives (state 3 from now).
bool SendAcceptRequest(int64_t nowMs);

// Scripts of the demo host drive these scenarios with message SIM_SCENARIO_MSG, lparam a wide
// text (the game never sends this id):
//   "giftletter ID|NAME|TEXT", "friendletter ID|NAME|TEXT", "acceptrequest",
//   "piccheck FILE|A|B|C|D|RIGHT" (FILE relative to the game folder, RIGHT the right answer),
//   "battle begin|input|play|turnend|end" (the scripted battle, two units a side).
constexpr uint32_t SIM_SCENARIO_MSG = 0x7F5C0001;
// Listens for scenario messages on the publisher the library gave the game core.
void ListenForScenarios(IMessagePublisher* publisher);
// Runs one scenario text; false when it is not understood.
bool RunScenario(const std::wstring& text);

}  // namespace quenby
