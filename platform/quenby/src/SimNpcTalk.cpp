// The NPC dialogue's side of the simulation (quenby/NpcTalk.h): talk records, quests and their
// pages, the hero's values the services check, and the answers the real game would publish.
#include "quenby/NpcTalk.h"

#include <string>

#include "quenby/Sim.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"

namespace quenby {
namespace {

// Shared success value. It is returned by AnswerDialogue, sent as the result word of the grant and
// shop messages, and compared against answerResult to decide whether the game answers.
constexpr uint32_t kGranted = 0x80000000u;
constexpr uint32_t kMsgNpcPage = 0x2005F9;
constexpr uint32_t kMsgQuestPage = 0x200856;
constexpr uint32_t kMsgQuestDone = 0x200858;
constexpr uint32_t kMsgServiceGranted = 0x2005F7;
constexpr uint32_t kMsgChangeState = 0x2007E9;
constexpr uint32_t kMsgShopResult = 0x20042A;
// State value written into the simulation state by both shop requests, right before the
// change-state message announces it.
constexpr uint32_t kSessionState = 3;

SimNpcTalk g_talk;
// The records the page and grant messages point at; the receiver reads them during the publish.
uint8_t g_pageRecord[8] = {};
// Only bytes 8 to 15 are written here, by RequestNpcService. Bytes 0 to 7 stay zero.
uint8_t g_grantRecord[16] = {};

// Shortcut that records an operation name and its already-formatted arguments in the simulation
// log.
void Rec(const std::string& op, std::vector<std::string> args = {}) { Sim().Record(op, std::move(args)); }

// Writes the value little-endian: 0x12345678 becomes the bytes 78 56 34 12 at at[0..3].
void Put32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

template <typename Map, typename Key>
const typename Map::mapped_type* FindIn(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// Implements the dialogue interface over the shared g_talk tables. Queries read the tables.
// Requests record themselves and, depending on flags in g_talk, publish the game's answer
// synchronously through Sim().Publish.
class CSimNpcTalk : public INpcTalkLogic {
 public:
  void RequestNpcTalk(uint32_t objectId) override {
    Rec("IRequestSender::RequestNpcTalk", {Arg(objectId)});
    // A nonzero talkNpc overrides the object id. Otherwise the NPC id is the low 16 bits of the
    // object id, so the demo object 0xF0005208 gives NPC 21000.
    const uint32_t npcId = g_talk.talkNpc ? g_talk.talkNpc : (objectId & 0xFFFF);
    // The game has nothing to say for a unit without talk data.
    if (!g_talk.npcs.count(npcId)) return;
    // While a quest is forced, the quest page message carries the quest id and no record is
    // written. The NPC page is skipped entirely.
    if (g_talk.talkQuest) {
      Sim().Publish(kMsgQuestPage, g_talk.talkQuest, 0);
      return;
    }
    // The page record is four zero bytes followed by the NPC id, and the message carries its
    // address.
    Put32(g_pageRecord, 0);
    Put32(g_pageRecord + 4, npcId);
    Sim().Publish(kMsgNpcPage, 0, reinterpret_cast<uintptr_t>(g_pageRecord));
  }
  const STRU_NPC_TALK_RECORD* GetNpcTalkRecord(uint32_t npcId) const override { return FindIn(g_talk.npcs, npcId); }
  // Reports whether the NPC has a task list even when ids is null. When ids is given, the list
  // replaces its contents.
  bool GetNpcTaskIds(uint32_t npcId, std::vector<uint32_t>* ids) const override {
    const auto* list = FindIn(g_talk.npcTasks, npcId);
    if (list && ids) *ids = *list;
    return list != nullptr;
  }
  bool GetEstateNpcTaskIds(uint32_t npcId, std::vector<uint32_t>* ids) const override {
    const auto* list = FindIn(g_talk.estateNpcTasks, npcId);
    if (list && ids) *ids = *list;
    return list != nullptr;
  }
  void ResetDialogue() override { Rec("ITaskDataMgr::ResetDialogue"); }
  void EndDialogue(uint16_t questId, uint8_t key) override {
    Rec("ITaskMgr::EndDialogue", {std::to_string(questId), std::to_string(key)});
  }
  const STRU_TALK_QUEST* GetTalkQuest(uint32_t questId) const override { return FindIn(g_talk.quests, questId); }
  int32_t GetTaskState(uint32_t questId) const override {
    const int32_t* state = FindIn(g_talk.taskStates, questId);
    // Unknown quests report -1, unlike GetNpcTaskState below, which reports 0.
    return state ? *state : -1;
  }
  // The first argument is ignored: NPC task states are keyed by quest id alone, so one state is
  // shared by every NPC.
  int32_t GetNpcTaskState(uint32_t, uint32_t questId) const override {
    const int32_t* state = FindIn(g_talk.npcTaskStates, questId);
    return state ? *state : 0;
  }
  bool IsHiddenFromAvailable(uint32_t questId) const override {
    const bool* hidden = FindIn(g_talk.hiddenQuests, questId);
    return hidden && *hidden;
  }
  uint32_t AnswerDialogue(uint32_t questId, uint32_t heroId, uint8_t code, uint32_t key) override {
    Rec("ITaskMgr::AnswerDialogue", {Arg(questId), Arg(heroId), Arg(code), Arg(key)});
    // Any stocked result other than kGranted is returned as is, with nothing published.
    if (g_talk.answerResult != kGranted) return g_talk.answerResult;
    // A quest start opens its first page; an answer without a further page finishes the talk.
    if (const uint32_t* next = FindIn(g_talk.nextPages, std::make_pair(questId, key)))
      Sim().Publish(kMsgQuestPage, questId, *next);
    else if (code == 255)
      Sim().Publish(kMsgQuestPage, questId, 0);
    else
      Sim().Publish(kMsgQuestDone, 0, questId);
    return kGranted;
  }
  void AppendAwardText(uint32_t questId, std::wstring* text) const override {
    // Appends the stocked award text to what text already holds. Nothing changes when the quest
    // has no award text or text is null.
    if (const std::wstring* award = FindIn(g_talk.awardTexts, questId))
      if (text) *text += *award;
  }
  const STRU_TALK_PORTRAIT* GetTalkPortrait(uint32_t id, uint8_t variant, uint8_t expression) const override {
    // Portraits are keyed by id, variant and expression together. The demo registers (301, 0, 1)
    // to match its NPC's portrait id and its page's expression.
    return FindIn(g_talk.portraits, PortraitKey(id, variant, expression));
  }
  const std::map<std::pair<uint32_t, uint32_t>, std::wstring>& GetNpcServiceNames() const override {
    return g_talk.serviceNames;
  }
  const wchar_t* GetShopName(uint32_t npcId) const override {
    const std::wstring* name = FindIn(g_talk.shopNames, npcId);
    return name ? name->c_str() : nullptr;
  }
  const STRU_NPC_TALK_HERO& GetTalkHero() const override { return g_talk.hero; }

  void RequestNpcService(uint32_t npcId, uint32_t first, uint32_t second) override {
    // The request is recorded either way. Only when grantServices is set does the grant record get
    // the two service words and go out with kGranted.
    Rec("IRequestSender::RequestNpcService", {Arg(npcId), Arg(first), Arg(second)});
    if (!g_talk.grantServices) return;
    Put32(g_grantRecord + 8, first);
    Put32(g_grantRecord + 12, second);
    Sim().Publish(kMsgServiceGranted, kGranted, reinterpret_cast<uintptr_t>(g_grantRecord));
  }
  void RequestNpcShop(uint32_t npcId) override {
    Rec("IRequestSender::RequestNpcShop", {Arg(npcId)});
    // The game enters the dialogue state and opens the NPC's shop there.
    Sim().State().state = kSessionState;
    Sim().Publish(kMsgChangeState, 0, kSessionState);
    Sim().Publish(kMsgShopResult, kGranted, 0);
  }
  void RequestGuildShop() override {
    Rec("IRequestSender::RequestGuildShop");
    // Same sequence as RequestNpcShop, with no NPC id involved.
    Sim().State().state = kSessionState;
    Sim().Publish(kMsgChangeState, 0, kSessionState);
    Sim().Publish(kMsgShopResult, kGranted, 0);
  }
  void RequestNpcDialogue(uint32_t npcId) override { Rec("IRequestSender::RequestNpcDialogue", {Arg(npcId)}); }
  void RequestNpcFunction(uint32_t npcId) override { Rec("IRequestSender::RequestNpcFunction", {Arg(npcId)}); }
  void RequestNpcLearning() override { Rec("IRequestSender::RequestNpcLearning"); }
  void ClaimDoubleExp(uint8_t choice) override { Rec("IRequestSender::ClaimDoubleExp", {Arg(choice)}); }
  void CancelDoubleExp() override { Rec("IRequestSender::CancelDoubleExp"); }
  void RegisterMarriage() override { Rec("IRequestSender::RegisterMarriage"); }
  void CancelMarriageRegistration() override { Rec("IRequestSender::CancelMarriageRegistration"); }
  void RequestMarriage(uint32_t partnerId) override { Rec("IRequestSender::RequestMarriage", {Arg(partnerId)}); }
  void RequestAgreedDivorce(int32_t spouseId) override {
    Rec("IRequestSender::RequestAgreedDivorce", {Arg(spouseId)});
  }
  void RequestForcedDivorce(int32_t spouseId) override {
    Rec("IRequestSender::RequestForcedDivorce", {Arg(spouseId)});
  }
  void RequestSpecialService() override { Rec("IRequestSender::RequestSpecialService"); }
  void SetFamilyMerchant(bool on) override { Rec("IRequestSender::SetFamilyMerchant", {Arg(on ? 1 : 0)}); }
  const std::vector<STRU_TRANSPORT_ENTRY>* GetTransportList(uint32_t npcId) const override {
    return FindIn(g_talk.transports, npcId);
  }
  const wchar_t* GetPointName(uint32_t mapId, uint32_t pointId) const override {
    const std::wstring* name = FindIn(g_talk.pointNames, std::make_pair(mapId, pointId));
    return name ? name->c_str() : nullptr;
  }
  void RequestTransport(uint32_t npcId, uint32_t mapId, uint32_t pointId) override {
    Rec("ITaskDataMgr::RequestTransport", {Arg(npcId), Arg(mapId), Arg(pointId)});
  }
  void RefreshMembers() override { Rec("IGuildMgr::RefreshMembers"); }
  void DismissFamily() override { Rec("IGuildMgr::DismissFamily"); }
  void RequestFamilyList(int32_t page, int32_t kind) override {
    Rec("IGuildMgr::RequestFamilyList", {Arg(page), Arg(kind)});
  }
  void EnterFamilyMap(uint32_t heroId) override { Rec("IGuildMgr::EnterFamilyMap", {Arg(heroId)}); }
  bool IsFamilyMerchant(uint32_t heroId) const override {
    // Linear scan of the stocked merchant ids. An empty list means no hero is a family merchant.
    for (uint32_t id : g_talk.familyMerchants)
      if (id == heroId) return true;
    return false;
  }
  bool AreMerchantSeatsFull() const override { return g_talk.merchantSeatsFull; }
  uint32_t GetRelationCount() const override { return g_talk.relationCount; }
  void HoldCeremony() override { Rec("IMasterMgr::HoldCeremony"); }
  void LeaveMaster() override { Rec("IMasterMgr::LeaveMaster"); }
  void SignUp(uint8_t kind) override { Rec("IMasterMgr::SignUp", {Arg(kind)}); }
  void CancelSignUp(uint8_t kind) override { Rec("IMasterMgr::CancelSignUp", {Arg(kind)}); }
  bool HasAidMgr() const override { return g_talk.hasAidMgr; }
  void Donate(uint32_t amount) override { Rec("IAidMgr::Donate", {Arg(amount)}); }
  void Restore(uint32_t amount) override { Rec("IAidMgr::Restore", {Arg(amount)}); }
  uint32_t GetRecordCount() const override { return g_talk.aidRecords; }
  void RequestRecords(uint32_t count) override { Rec("IAidMgr::RequestRecords", {Arg(count)}); }
  bool IsOutletOpen() const override { return g_talk.outletOpen; }
  void OpenOutlet() override {
    Rec("IOutletMgr::Open");
    // Opening flips the flag, so later IsOutletOpen calls return true until the tables are reset.
    g_talk.outletOpen = true;
  }
  uint32_t GetActivityKey() const override { return g_talk.activityKey; }
  void EnterActivity(uint32_t heroId, uint32_t key, uint8_t kind) override {
    Rec("IActivityMgr::EnterActivity", {Arg(heroId), Arg(key), Arg(kind)});
  }
};

// The demo's NPC: an old man of the village with the services the demo picks and two quests.
constexpr uint32_t kDemoNpc = 21000;
// The object id puts the NPC id in the low bits, which RequestNpcTalk's low-16-bit mask turns back
// into 21000.
constexpr uint32_t kDemoObject = 0xF0000000u | kDemoNpc;

// Writes the demo NPC into the shared tables under fixed keys, so calling it again overwrites the
// same entries rather than adding copies.
void StockDemoNpc() {
  SimNpcTalk& talk = g_talk;
  STRU_NPC_TALK_RECORD npc;
  npc.strName = L"\u6751\u957f";  // the village head
  // Warehouse, shop, pet raise, master seeking and relation, prisoners.
  npc.dwFirstMask = 0x10 | 0x1000 | 0x400000 | 0x4000000 | 0x20000000;
  npc.dwSecondMask = 0x1000;
  npc.info.dwPortraitId = 301;
  npc.info.strGreeting = L"\u5e74\u8f7b\u4eba\uff0c\u6751\u5916\u7684\u6811\u6797\u91cc\u6700\u8fd1\u4e0d\u592a\u5e73\uff0c"
                         L"\u4f60\u613f\u610f\u5e2e\u6211\u53bb\u770b\u770b\u5417\uff1f";
  npc.info.strOptionLine = L"\u6211\u53ea\u662f\u8def\u8fc7";
  talk.npcs[kDemoNpc] = npc;
  talk.serviceNames[{0x10, 0}] = L"\u4ed3\u5e93";
  talk.serviceNames[{0x1000, 0}] = L"\u4e70\u5356\u7269\u54c1";
  talk.serviceNames[{0x400000, 0}] = L"\u5ba0\u7269\u8d44\u8d28\u63d0\u5347";
  talk.serviceNames[{0x4000000, 0}] = L"\u62dc\u5e08\u6536\u5f92";
  talk.serviceNames[{0x20000000, 0}] = L"\u5e08\u5f92\u5173\u7cfb";
  talk.serviceNames[{0, 0x1000}] = L"\u56da\u72af\u5217\u8868";
  // The portrait key matches dwPortraitId 301 and the page's expression 1, so the greeting and the
  // quest page can find an image.
  talk.portraits[PortraitKey(301, 0, 1)] = STRU_TALK_PORTRAIT{L"pic\\race\\big1.png", 220, 240};
  STRU_TALK_QUEST quest;
  quest.wId = 501;
  quest.strName = L"\u6811\u6797\u91cc\u7684\u602a\u58f0";  // noises in the woods
  STRU_TALK_PAGE page;
  page.nPortraitKind = -1;
  page.byExpression = 1;
  page.strSpeech = L"\u6628\u665a\u6811\u6797\u91cc\u4f20\u6765\u602a\u58f0\uff0c\u4f60\u53bb\u6253\u542c\u4e00\u4e0b\u5427\u3002";
  page.options = {STRU_TALK_OPTION{L"\u597d\u7684\uff0c\u6211\u8fd9\u5c31\u53bb", 0, 0, 0},
                  STRU_TALK_OPTION{L"\u6211\u518d\u60f3\u60f3", 0, 0, 0}};
  // Only quest 501 gets a page, stored as page 0. Quest 502 has a name and no pages.
  quest.pages[0] = page;
  talk.quests[501] = quest;
  STRU_TALK_QUEST other;
  other.wId = 502;
  other.strName = L"\u7ed9\u6751\u957f\u9001\u4fe1";  // a letter for the village head
  talk.quests[502] = other;
  // The NPC offers both quests, with task states 0 and 1 so the two are told apart in the
  // dialogue.
  talk.npcTasks[kDemoNpc] = {501, 502};
  talk.npcTaskStates[501] = 0;
  talk.npcTaskStates[502] = 1;
  Sim().Hero().level = 25;  // young enough to seek a master
  // Registers the demo unit under its object id, so the world and the placement below refer to the
  // same object.
  World().units[kDemoObject] = SimUnit{true, true, 14, 10, 1, 14, 11};
  tolvane::PlaceObject({3, kDemoObject, 14, 10}, 700, 420, 760, 520);
}

}  // namespace

SimNpcTalk& NpcTalk() { return g_talk; }
// Replaces every dialogue table and flag, including any demo data that StockDemoNpc wrote.
void ResetNpcTalk() { g_talk = SimNpcTalk(); }

bool RunNpcTalkScenario(const std::wstring& verb, const std::vector<std::wstring>&) {
  // Returns false for any other verb so the caller can offer it to other scenarios. The arguments
  // are ignored.
  if (verb != L"npctalk") return false;
  StockDemoNpc();
  return true;
}

}  // namespace quenby

INpcTalkLogic* GetNpcTalkLogic() {
  // A function-local static, so each call returns the same logic object.
  static quenby::CSimNpcTalk logic;
  return &logic;
}
