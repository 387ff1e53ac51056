#pragma once
// The mentorship, achievement and marriage services of the game logic as the social windows read
// them. Records handed between the library and the game logic are typed; the services own them.
#include <cstdint>
#include <string>
#include <vector>

#include "quenby/Contacts.h"

// --- mentorship -----------------------------------------------------------------------------

// One player looking for a master or for apprentices (the game logic's 40-byte record).
struct STRU_MASTER_CANDIDATE {
  int32_t playerId = 0;
  wchar_t name[13] = {};  // 12 characters and a terminator
  uint8_t level = 0;
  uint8_t profession = 0;
};

// An apprentice or the master; the mate tip reads it as a mate entry.
class IMentorRecord : public IMateEntry {
 public:
  virtual uint32_t GetId() const = 0;
  // True keeps the record out of the apprentice list.
  virtual bool IsExcluded() const = 0;
  virtual bool IsOnline() const = 0;
  virtual int32_t GetHeadPictureId() const = 0;

 protected:
  virtual ~IMentorRecord() = default;
};

class IMasterMgr {
 public:
  virtual uint8_t GetApprenticeCount() const = 0;
  // Whether the hero has a master, and whether the hero is a master.
  virtual bool HasMaster() const = 0;
  virtual bool IsMaster() const = 0;
  virtual IMentorRecord* GetApprentice(uint8_t index) = 0;
  virtual IMentorRecord* FindRelation(uint32_t playerId) = 0;
  // The hero's own master, null when none.
  virtual IMentorRecord* GetMaster() = 0;
  // The answer to a mentorship request another team member made (MSG_200F10).
  virtual void AnswerRequest(bool accept) = 0;
  virtual void Expel(uint32_t playerId) = 0;
  // List kind 1: candidate masters, 2: candidate apprentices. Answered by MSG_200F19 (result, page).
  virtual void RequestCandidates(uint8_t kind, uint8_t page) = 0;
  virtual uint8_t GetLastCandidatePage(uint8_t kind) const = 0;
  // The page the game logic holds, null when none.
  virtual const std::vector<STRU_MASTER_CANDIDATE>* GetCandidates(uint8_t page, uint8_t kind) const = 0;
  // Fills the record whose player id the caller set; false when the page does not hold it.
  virtual bool FindCandidate(uint8_t page, uint8_t kind, STRU_MASTER_CANDIDATE* candidate) const = 0;

 protected:
  virtual ~IMasterMgr() = default;
};

// --- player search --------------------------------------------------------------------------

// One player found (the game logic's 44-byte record).
struct STRU_SEARCH_RESULT {
  int32_t playerId = 0;
  wchar_t name[13] = {};  // 12 characters and a terminator
  uint8_t profession = 0;
  uint8_t level = 0;
  uint8_t online = 0;  // not 0: online
};

// Searches answer with MSG_200B16 (result code in wparam); the results are then read back.
class IPlayerSearch {
 public:
  virtual void SearchOnline(int32_t page) = 0;
  virtual void SearchExact(int32_t playerId, const wchar_t* name) = 0;
  // The 8-byte condition record as two little-endian values (bytes 0-3, then 4-7).
  virtual void SearchByConditions(int32_t playerId, int32_t mode, uint32_t first, uint32_t second) = 0;
  // The whole result array (null when none); first and end bound the records to show.
  virtual const std::vector<STRU_SEARCH_RESULT>* GetResults(bool exact, int32_t page, size_t* first,
                                                            size_t* end) const = 0;

 protected:
  virtual ~IPlayerSearch() = default;
};

// --- achievements ---------------------------------------------------------------------------

struct STRU_ACHIEVEMENT_CLASS {
  const wchar_t* name = nullptr;
  uint16_t id = 0;
};

// Filled by IAchievement::GetCondition for the index the caller puts in.
struct STRU_ACHIEVEMENT_CONDITION {
  uint8_t index = 0;
  std::wstring text = L"\u65e0\u63cf\u8ff0";  // "无描述"
  uint8_t done = 0;
  uint32_t counted = 0;  // non-zero: count is valid
  uint32_t count = 0;
};

// A sub-rectangle of an icon file, in pixels.
struct STRU_ICON_RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

class IAchievement {
 public:
  virtual uint16_t GetId() const = 0;
  virtual uint8_t GetClassId() const = 0;
  virtual const wchar_t* GetName() const = 0;
  virtual const wchar_t* GetInfoText1() const = 0;
  virtual const wchar_t* GetInfoText2() const = 0;
  virtual const wchar_t* GetIconFile() const = 0;
  virtual STRU_ICON_RECT GetIconRect(STRU_ICON_RECT* out) const = 0;
  virtual const wchar_t* GetHintIconFile() const = 0;
  virtual STRU_ICON_RECT GetHintIconRect(STRU_ICON_RECT* out) const = 0;
  virtual bool IsReached() const = 0;
  // 0 not reached, 2 reward waiting, 3 reward taken; other values count as not reached.
  virtual uint8_t GetState() const = 0;
  virtual int32_t GetReachTime() const = 0;  // seconds since 1970
  virtual uint32_t GetPoints() const = 0;
  virtual uint8_t GetDetailKind() const = 0;  // 1: a counter; other: a list of conditions
  virtual uint8_t GetFlags() const = 0;       // 8: has a detail view; 2, 4: announced
  virtual uint8_t GetConditionCount() const = 0;
  virtual void GetCondition(STRU_ACHIEVEMENT_CONDITION* condition) const = 0;

 protected:
  virtual ~IAchievement() = default;
};

class IAchievementMgr {
 public:
  // Answered by MSG_2004D9 and, with a text, MSG_14BB.
  virtual void ClaimReward(uint16_t id) = 0;
  virtual void GetClassIds(std::vector<uint8_t>* ids) const = 0;
  virtual const STRU_ACHIEVEMENT_CLASS* GetClass(uint8_t id) const = 0;
  virtual void GetAchievementIds(std::vector<uint16_t>* ids) const = 0;
  virtual IAchievement* GetAchievement(uint16_t id) = 0;
  // The achievement-point field of the hero's information record.
  virtual uint32_t GetHeroPoints() const = 0;

 protected:
  virtual ~IAchievementMgr() = default;
};

// --- marriage -------------------------------------------------------------------------------

struct STRU_WEDDING_KIND {
  std::wstring name;
  uint32_t silverCost = 0;
  uint32_t goldCost = 0;
  std::wstring tips;
};

// What MSG_201216 points to: bit 12*d + i of the mask set = hour i of half-day d is taken.
struct STRU_WEDDING_SCHEDULE {
  int32_t result = 0;
  uint32_t reserved = 0;
  uint64_t bookedMask = 0;
};

// One married player (the game logic's 36-byte record).
struct STRU_COUPLE_ENTRY {
  int32_t playerId = 0;
  uint8_t age = 0;
  uint8_t sex = 0;   // 0 male
  uint8_t sign = 0;  // low four bits: 0 none, 1 to 12
  wchar_t name[12] = {};
};

// What MSG_201212 points to; count entries follow (at most the vector's size is read).
struct STRU_COUPLE_PAGE {
  int32_t result = 0;
  uint8_t page = 0;  // 1-based
  int32_t total = 0;
  uint8_t count = 0;
  std::vector<STRU_COUPLE_ENTRY> entries;
};

// A couple skill of the hero.
struct STRU_COUPLE_SKILL {
  uint16_t id = 0;
  std::wstring name;
  std::wstring description;
  std::wstring iconFile;
  STRU_ICON_RECT iconRect;
};

struct STRU_COUPLE_SKILL_LEVEL {
  uint16_t levelCode = 0;  // modulo 100: the level shown
  uint16_t crystalCost = 0;
  uint16_t goldCost = 0;
};

class IMarriageMgr {
 public:
  // Game data: the wedding kinds (true when filled) and the couple-skill levels.
  virtual bool GetWeddingKindIds(std::vector<uint16_t>* ids) const = 0;
  virtual const STRU_WEDDING_KIND* GetWeddingKind(uint16_t id) const = 0;
  virtual const STRU_COUPLE_SKILL_LEVEL* GetCoupleSkillLevel(uint16_t skillId) const = 0;
  virtual const STRU_COUPLE_SKILL_LEVEL* GetCoupleSkillLevelByCode(uint16_t levelCode) const = 0;
  // The hero: partner, couple skills at places 0 to 3, and the purse the wedding costs are paid from.
  virtual bool HasPartner() const = 0;
  virtual const STRU_COUPLE_SKILL* GetCoupleSkill(uint8_t place) const = 0;
  virtual uint32_t GetGoldIngots() const = 0;
  virtual uint32_t GetGoldIngots2() const = 0;
  virtual uint32_t GetSilverNotes() const = 0;
  virtual uint32_t GetSilver() const = 0;
  // Requests: the schedule (MSG_201216), a booking, a couple page (MSG_201212), a study (MSG_20121C).
  virtual void RequestWeddingSchedule() = 0;
  virtual void BookWedding(uint8_t kind, uint32_t hourSlot) = 0;
  virtual void RequestCoupleList(uint8_t page, uint8_t rows) = 0;
  virtual void StudyCoupleSkill(uint8_t place) = 0;

 protected:
  virtual ~IMarriageMgr() = default;
};
