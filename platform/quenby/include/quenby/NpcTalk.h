#pragma once
// What the NPC dialogue reads from and asks of the game logic: the NPC's talk record with its two
// service masks, quest records with their dialogue pages and awards, portraits, the hero's values
// the services check, and the talk, quest and service requests. GetNpcTalkLogic gives the one
// object (never null); its state is quenby::NpcTalk(), reset with the rest of the simulation.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The NPC's own talk data: portrait, greeting and the line of its own option.
struct STRU_NPC_INFO {
  uint32_t dwPortraitId = 0;
  uint8_t byPortraitVariant = 0;
  std::wstring strGreeting;    // up to 512 characters
  std::wstring strOptionLine;  // up to 40 characters
};

// An NPC as the dialogue reads it; the masks say which services it offers.
struct STRU_NPC_TALK_RECORD {
  bool bValid = true;
  uint32_t dwFirstMask = 0;
  uint32_t dwSecondMask = 0;
  std::wstring strName;
  STRU_NPC_INFO info;
};

// One option of a dialogue page; flag bit 0: the option completes the quest.
struct STRU_TALK_OPTION {
  std::wstring strText;
  uint8_t byFlags = 0;
  uint32_t dwChoice1 = 0;  // award-choice values
  uint32_t dwChoice2 = 0;
};

// One page of a quest's dialogue. Portrait kind 0: the hero, -1: the NPC, other: a portrait id.
struct STRU_TALK_PAGE {
  int32_t nPortraitKind = -1;
  uint8_t byExpression = 0;
  std::wstring strSpeaker;
  uint8_t byShift = 0;  // not 0: the portrait stands on the right
  std::wstring strSpeech;
  std::vector<STRU_TALK_OPTION> options;
};

// A quest as the dialogue reads it. Flag bits: 1 always offered, 4 no answers while the hero's
// action state is 2, 14 and 16 hold the talk open, 25 the award text is shown; flag byte bit 0:
// the player must answer (also holds the talk open).
struct STRU_TALK_QUEST {
  uint16_t wId = 0;
  std::wstring strName;  // empty: none
  uint32_t dwFlags = 0;
  uint8_t byFlagByte = 0;
  uint8_t byRing = 0;  // 1: a ring quest
  uint16_t wRingKey = 0;
  uint32_t dwInProgress = 0;
  std::map<uint32_t, STRU_TALK_PAGE> pages;  // by dialogue key
  bool bHasAward = true;
  std::vector<uint64_t> awards;  // high 32 bits: item type id

  const STRU_TALK_PAGE* FindMapEntry(uint32_t key) const {
    auto it = pages.find(key);
    return it == pages.end() ? nullptr : &it->second;
  }
};

struct STRU_TALK_PORTRAIT {
  std::wstring strFile;  // up to 101 characters
  uint16_t wWidth = 0;
  uint16_t wHeight = 0;
};

// A destination of an NPC's transport list; condition 0x80000000 when the hero may go.
struct STRU_TRANSPORT_ENTRY {
  uint32_t dwMapId = 0;
  uint32_t dwPointId = 0;
  uint32_t dwCost = 0;
  uint32_t dwCondition = 0x80000000u;
};

// The hero's values the dialogue and its services read.
struct STRU_NPC_TALK_HERO {
  uint32_t dwModelId = 0;
  uint32_t dwActionState = 0;
  bool bInEstate = false;
  uint8_t byPk = 0;  // not 0: PK on
  uint8_t bySex = 0;  // 0 male, 1 female
  int64_t llBoundMoney = 0;
  uint32_t adwPoints[2] = {0, 0};     // current life and mana
  uint32_t adwMaxPoints[2] = {0, 0};
  int32_t nPetPos = -1;               // the pet whose shortfalls healing adds (-1: none)
  uint32_t adwPetShortfall[2] = {0, 0};
  int64_t llMarriageRegistered = 0;  // seconds since 1970, 0: not registered
  int32_t nSpouseId = 0;              // 0 or -1: none
  std::wstring strSpouseName;
  uint32_t dwDoubleExpSeconds = 0;
  uint32_t dwStanding = 0;
  uint8_t abyActivity[2] = {0, 0};
  bool bInFamily = false;
  bool bFamilyLeader = false;
  bool bCanCreateFamily = true;
  bool bMerchantBanned = false;  // the member's info flag bit 1
  uint32_t dwLockedAssets = 0;   // protected asset bits that are locked
};

class INpcTalkLogic {
 public:
  // The talk: asked for when the hero acts on an NPC, answered by the page messages.
  virtual void RequestNpcTalk(uint32_t objectId) = 0;
  virtual const STRU_NPC_TALK_RECORD* GetNpcTalkRecord(uint32_t npcId) const = 0;
  // The quests an NPC gives (false: no list); the estate's NPCs keep their own list.
  virtual bool GetNpcTaskIds(uint32_t npcId, std::vector<uint32_t>* ids) const = 0;
  virtual bool GetEstateNpcTaskIds(uint32_t npcId, std::vector<uint32_t>* ids) const = 0;
  virtual void ResetDialogue() = 0;
  // Tells the task logic the dialogue of a quest (16-bit id) ended; key 255 ends it whole.
  virtual void EndDialogue(uint16_t questId, uint8_t key) = 0;
  virtual const STRU_TALK_QUEST* GetTalkQuest(uint32_t questId) const = 0;
  // The hero's task state (-1: no task) and the quest's state at an NPC (0 may be taken, 1 taken,
  // 2 may be completed).
  virtual int32_t GetTaskState(uint32_t questId) const = 0;
  virtual int32_t GetNpcTaskState(uint32_t first, uint32_t questId) const = 0;
  virtual bool IsHiddenFromAvailable(uint32_t questId) const = 0;
  // 0x80000000: accepted, the next page arrives as a message.
  virtual uint32_t AnswerDialogue(uint32_t questId, uint32_t heroId, uint8_t code, uint32_t key) = 0;
  virtual void AppendAwardText(uint32_t questId, std::wstring* text) const = 0;
  virtual const STRU_TALK_PORTRAIT* GetTalkPortrait(uint32_t id, uint8_t variant, uint8_t expression) const = 0;
  virtual const std::map<std::pair<uint32_t, uint32_t>, std::wstring>& GetNpcServiceNames() const = 0;
  virtual const wchar_t* GetShopName(uint32_t npcId) const = 0;  // null: no shop
  virtual const STRU_NPC_TALK_HERO& GetTalkHero() const = 0;
  // Services; the grants come back as MSG_2005F7.
  virtual void RequestNpcService(uint32_t npcId, uint32_t first, uint32_t second) = 0;
  virtual void RequestNpcShop(uint32_t npcId) = 0;
  virtual void RequestGuildShop() = 0;
  virtual void RequestNpcDialogue(uint32_t npcId) = 0;
  virtual void RequestNpcFunction(uint32_t npcId) = 0;
  virtual void RequestNpcLearning() = 0;
  virtual void ClaimDoubleExp(uint8_t choice) = 0;
  virtual void CancelDoubleExp() = 0;
  virtual void RegisterMarriage() = 0;
  virtual void CancelMarriageRegistration() = 0;
  virtual void RequestMarriage(uint32_t partnerId) = 0;
  virtual void RequestAgreedDivorce(int32_t spouseId) = 0;
  virtual void RequestForcedDivorce(int32_t spouseId) = 0;
  virtual void RequestSpecialService() = 0;
  virtual void SetFamilyMerchant(bool on) = 0;
  // Transport: the NPC's destinations (null: none), a destination's point name (null: none).
  virtual const std::vector<STRU_TRANSPORT_ENTRY>* GetTransportList(uint32_t npcId) const = 0;
  virtual const wchar_t* GetPointName(uint32_t mapId, uint32_t pointId) const = 0;
  virtual void RequestTransport(uint32_t npcId, uint32_t mapId, uint32_t pointId) = 0;
  // Family.
  virtual void RefreshMembers() = 0;
  virtual void DismissFamily() = 0;
  virtual void RequestFamilyList(int32_t page, int32_t kind) = 0;
  virtual void EnterFamilyMap(uint32_t heroId) = 0;
  virtual bool IsFamilyMerchant(uint32_t heroId) const = 0;
  virtual bool AreMerchantSeatsFull() const = 0;
  // Master and apprentice.
  virtual uint32_t GetRelationCount() const = 0;
  virtual void HoldCeremony() = 0;
  virtual void LeaveMaster() = 0;
  virtual void SignUp(uint8_t kind) = 0;
  virtual void CancelSignUp(uint8_t kind) = 0;
  // Aid fund (false: no aid manager).
  virtual bool HasAidMgr() const = 0;
  virtual void Donate(uint32_t amount) = 0;
  virtual void Restore(uint32_t amount) = 0;
  virtual uint32_t GetRecordCount() const = 0;
  virtual void RequestRecords(uint32_t count) = 0;
  // Consignment outlet and the estate activity.
  virtual bool IsOutletOpen() const = 0;
  virtual void OpenOutlet() = 0;
  virtual uint32_t GetActivityKey() const = 0;
  virtual void EnterActivity(uint32_t heroId, uint32_t key, uint8_t kind) = 0;

 protected:
  virtual ~INpcTalkLogic() = default;
};

INpcTalkLogic* GetNpcTalkLogic();

namespace quenby {

// The state behind GetNpcTalkLogic. A talk request answers with the NPC page of talkNpc (or, with
// a quest set in talkQuest, that quest's page); a service request with the grant of its masks when
// grantServices is set. answerResult is what AnswerDialogue returns; an accepted answer publishes
// the page nextPages names for (quest, key).
struct SimNpcTalk {
  std::map<uint32_t, STRU_NPC_TALK_RECORD> npcs;
  std::map<uint32_t, std::vector<uint32_t>> npcTasks;
  std::map<uint32_t, std::vector<uint32_t>> estateNpcTasks;
  std::map<uint32_t, STRU_TALK_QUEST> quests;
  std::map<uint32_t, int32_t> taskStates;     // absent: -1
  std::map<uint32_t, int32_t> npcTaskStates;  // absent: 0
  std::map<uint32_t, bool> hiddenQuests;
  std::map<uint32_t, std::wstring> awardTexts;
  std::map<uint32_t, STRU_TALK_PORTRAIT> portraits;  // by id * 65536 + variant * 256 + expression
  std::map<std::pair<uint32_t, uint32_t>, std::wstring> serviceNames;
  std::map<uint32_t, std::wstring> shopNames;
  STRU_NPC_TALK_HERO hero;
  std::map<uint32_t, std::vector<STRU_TRANSPORT_ENTRY>> transports;
  std::map<std::pair<uint32_t, uint32_t>, std::wstring> pointNames;
  uint32_t talkNpc = 0;  // 0: the object id's low 16 bits
  uint32_t talkQuest = 0;
  bool grantServices = true;
  uint32_t answerResult = 0x80000000u;
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> nextPages;  // (quest, key) -> next key
  std::vector<uint32_t> familyMerchants;
  bool merchantSeatsFull = false;
  uint32_t relationCount = 0;
  bool hasAidMgr = true;
  uint32_t aidRecords = 0;
  bool outletOpen = false;
  uint32_t activityKey = 0;
};

SimNpcTalk& NpcTalk();
void ResetNpcTalk();
// The portrait key of SimNpcTalk::portraits.
inline uint32_t PortraitKey(uint32_t id, uint8_t variant, uint8_t expression) {
  return id * 65536u + variant * 256u + expression;
}

// The "npctalk" scenario of the demo host: an NPC with services and quests placed on the screen.
bool RunNpcTalkScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
