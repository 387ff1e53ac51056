/*
 * Simulates the game core for tests: CGameSim holds the hero, state, options, texts, hints, units
 * and the logs, and one CSimGameCore object answers every root interface by reading and writing
 * that state. Lifecycle calls are logged through RecordCore into m_coreCalls. Requests are logged
 * through Record into m_requests, which then runs any answers registered with OnRequest,
 * AnswerWith or AnswerWithRecord. Those answers publish messages through the publisher stored by
 * SetPublisher. Sim() gives the one shared instance, ResetSim clears it, and GetGlobalGameCore
 * hands its core to callers.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "brunnet/Brunnet.h"
#include "ferrow/MessagePublisher.h"
#include "quenby/Buffs.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimMaps.h"
#include "quenby/NpcTalk.h"
#include "quenby/SimNpc.h"
#include "quenby/SimPets.h"
#include "quenby/SimShop.h"
#include "quenby/SimStore.h"
#include "quenby/Sim.h"
#include "quenby/SimCards.h"
#include "quenby/Heads.h"
#include "quenby/SimSeeInfo.h"
#include "quenby/SimBattleExtras.h"
#include "quenby/SimArena.h"
#include "quenby/SimChat.h"
#include "quenby/SimGather.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/VideoRoom.h"
#include "quenby/SimSocial.h"
#include "quenby/SimHelp.h"
#include "quenby/SimBattle.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/SimNotices.h"
#include "quenby/SimItems.h"
#include "quenby/SimExit.h"
#include "quenby/SimLogin.h"
#include "quenby/SimSheet.h"
#include "quenby/SimTeam.h"
#include "SimSkillBases.h"
#include "quenby/SimMaking.h"
#include "quenby/SimItemOps.h"
#include "quenby/SimMounts.h"
#include "SimWorldBases.h"
#include "SimEarlyBases.h"
#include "SimEarlyHeadsBase.h"
#include "quenby/SimEarlyFuncBar.h"
#include "quenby/SimEarlySheet.h"
#include "quenby/SimEarlyHeads.h"
#include "quenby/SimSpriteWork.h"
#include "quenby/SceneDraw.h"

namespace quenby {

namespace {
// Bumped only by Render and read by SceneDrawCount; nothing in this file resets it, so Reset
// leaves the count running.
uint32_t g_sceneDraws = 0;
int32_t g_lastSceneView = 0;
}  // namespace

uint32_t SceneDrawCount() { return g_sceneDraws; }
int32_t LastSceneDrawView() { return g_lastSceneView; }

// The interface objects over the simulation's state. One object serves every
// root interface, as the game core does.
class CSimGameCore final : public CSimCoreExt,
                           public ITaskHost,
                           public CSimStateExt,
                           public IStringTable,
                           public CSimGameDataExt,
                           public CSimHeroExt,
                           public CSimRequestExt,
                           public CSimHomeExt,
                           public CSimTaskDataExt,
                           public ITaskMgr,
                           public CSimEarlySheetExt,
                           public CSimEarlyHeadsExt,
                           public CSimEarlyViewExt,
                           public CSimSpriteWorkExt,
                           public CSimEarlyBarExt {
 public:
  explicit CSimGameCore(CGameSim& sim) : m_sim(sim) {}
  ~CSimGameCore() override = default;

  // IGameCore
  IGameCore* Init(int32_t width, int32_t height) override {
    // The call is logged even when Init fails; on failure inited stays false and the screen size
    // is unchanged.
    m_sim.RecordCore("Init", {Arg(width), Arg(height)});
    if (m_sim.m_core.initFails) return nullptr;
    m_sim.m_core.inited = true;
    m_sim.m_core.screenWidth = width;
    m_sim.m_core.screenHeight = height;
    return this;
  }
  void SetScreenSize(int32_t width, int32_t height) override {
    m_sim.RecordCore("SetScreenSize", {Arg(width), Arg(height)});
    m_sim.m_core.screenWidth = width;
    m_sim.m_core.screenHeight = height;
  }
  void ReleaseObjects() override {
    m_sim.RecordCore("ReleaseObjects", {});
    // Only the inited flag is cleared; publisher, sound manager and screen size stay set.
    m_sim.m_core.inited = false;
  }
  void SetPublisher(IMessagePublisher* publisher) override {
    m_sim.RecordCore("SetPublisher", {publisher ? "publisher" : "null"});
    // The publisher is stored before ListenForScenarios runs, so GetMsgPublisher and Publish see
    // it from then on.
    m_sim.m_core.publisher = publisher;
    ListenForScenarios(publisher);
  }
  IMessagePublisher* GetMsgPublisher() override { return m_sim.m_core.publisher; }
  void SetSoundMgr(CSoundMgr* soundMgr) override {
    m_sim.RecordCore("SetSoundMgr", {soundMgr ? "soundmgr" : "null"});
    m_sim.m_core.soundMgr = soundMgr;
  }
  void SetVCRModule(CVCRModule* module) override {
    m_sim.RecordCore("SetVCRModule", {module ? "module" : "null"});
    m_sim.m_core.vcrModule = module;
  }
  void LogMemory(const char* format, const char* file, const char* function, int32_t line,
                 int32_t megabytes) override {
    // The text is both kept in memoryLog and passed to LogText; the call itself is not added to
    // m_coreCalls.
    std::string text = FillFormat(format, file, function, line, megabytes);
    m_sim.m_core.memoryLog.push_back(text);
    LogText(text.c_str());
  }
  void OnActivate() override {
    m_sim.RecordCore("OnActivate", {});
    m_sim.m_core.active = true;
  }
  void OnDeactivate() override {
    m_sim.RecordCore("OnDeactivate", {});
    m_sim.m_core.active = false;
  }
  // Every frame: counted, not logged, so the request log stays readable.
  void Update(uint32_t elapsedMs) override {
    ++m_sim.m_core.updates;
    // updatedMs sums all elapsed times, while updates counts calls, so three frames of 16 ms give
    // 3 and 48.
    m_sim.m_core.updatedMs += elapsedMs;
  }
  // Every frame as well, counted.
  void Render(int32_t view) override {
    ++g_sceneDraws;
    g_lastSceneView = view;
  }
  // Returns null unless the options were marked present, so callers must handle a missing store.
  IOptionStore* GetOptionStore() override { return m_sim.m_options.present ? &m_options : nullptr; }
  IGameStateMgr* GetStateMgr() override { return this; }
  IHero* GetHero() override { return this; }
  IRequestSender* GetRequestSender() override { return this; }
  // The home can be withheld through EstateSprites().homeMissing, while the guild home is always
  // this object.
  IHome* GetHome() override { return EstateSprites().homeMissing ? nullptr : this; }
  IHome* GetGuildHome() override { return this; }
  IGameDataMgr* GetGameDataMgr() override { return this; }
  IStringTable* GetStringTable() override { return this; }
  ITaskHost* GetTaskHost() override { return this; }

  // ITaskHost
  ITaskDataMgr* GetTaskDataMgr() override { return this; }
  ITaskMgr* GetTaskMgr() override { return this; }

  // IGameStateMgr
  int32_t GetState() const override { return m_sim.m_state.state; }
  int32_t GetSubState() const override { return m_sim.m_state.subState; }

  // IStringTable
  const wchar_t* GetText(uint32_t id) const override {
    auto it = m_sim.m_texts.find(id);
    // The pointer refers into the stored string and changes if SetText replaces that id or Reset
    // clears the table.
    return it == m_sim.m_texts.end() ? nullptr : it->second.c_str();
  }
  const STRU_HINT_TEXT_INFO* GetMessageInfo(uint32_t id) const override {
    auto it = m_sim.m_hints.find(id);
    if (it == m_sim.m_hints.end()) return nullptr;
    const SimHint& h = it->second;
    // The view is kept in m_hintViews per id and rewritten from the hint on every call, so the
    // returned pointer stays put between calls.
    STRU_HINT_TEXT_INFO& view = m_sim.m_hintViews[id];
    view.byInRegionA = h.inRegionA;
    view.byInRegionB = h.inRegionB;
    view.byInChat = h.inChat;
    view.byMsgBoxKind = h.msgBoxKind;
    view.dwParam = h.param;
    // The template points into the hint text only when hasTemplate is set; otherwise callers get
    // null.
    view.pszTemplate = h.hasTemplate ? h.text.c_str() : nullptr;
    return &view;
  }

  // IGameDataMgr
  uint8_t GetFrameId(const wchar_t* frameName) const override {
    // 255 comes back both for a null name and for a name never given to SetFrameId.
    if (!frameName) return 255;
    auto it = m_sim.m_frameIds.find(frameName);
    return it == m_sim.m_frameIds.end() ? 255 : it->second;
  }

  // IHero
  uint32_t GetId() const override { return m_sim.m_hero.id; }
  uint32_t GetObjectId() const override { return m_sim.m_hero.objectId; }
  int32_t GetLevel() const override { return m_sim.m_hero.level; }
  const wchar_t* GetName() const override { return m_sim.m_hero.name.c_str(); }
  int64_t GetMoney() const override { return m_sim.m_hero.money; }
  void GetPosition(int32_t* x, int32_t* y) const override {
    if (x) *x = m_sim.m_hero.mapX;
    if (y) *y = m_sim.m_hero.mapY;
  }
  uint32_t GetCounter(int index) const override {
    // Valid counter indexes are 0 to 4; any other index reads as 0, as does a limit for any index
    // but 0 or 1.
    return index >= 0 && index < 5 ? m_sim.m_hero.counter[index] : 0;
  }
  uint32_t GetCounterLimit(int index) const override {
    return (index == 0 || index == 1) ? m_sim.m_hero.counterLimit[index] : 0;
  }
  uint32_t GetBuildSuitValue() const override { return m_sim.m_hero.buildSuitValue; }
  bool GetArenaFlag() const override { return m_sim.m_hero.arenaFlag; }
  void SetArenaFlag(bool on) override {
    m_sim.Record("IHero::SetArenaFlag", {Arg(on ? 1 : 0)});
    m_sim.m_hero.arenaFlag = on;
  }
  void SetSeeInfo(bool on) override {
    m_sim.Record("IHero::SetSeeInfo", {Arg(on ? 1 : 0)});
    m_sim.m_hero.seeInfo = on;
  }
  bool IsSeeInfoExpected() const override { return m_sim.m_hero.seeInfo; }

  // IRequestSender
  void RequestPlayerInfo(uint32_t playerId) override { m_sim.Record("RequestPlayerInfo", {Arg(playerId)}); }
  // Only this request is logged with the interface prefix, and lookups match op names exactly, so
  // answers and counts must use "IRequestSender::RequestMutualList".
  void RequestMutualList(uint8_t version) override { m_sim.Record("IRequestSender::RequestMutualList", {Arg(version)}); }
  void RequestSeeInfo(uint32_t playerId) override { m_sim.Record("RequestSeeInfo", {Arg(playerId)}); }
  void RequestCountdownEnd() override { m_sim.Record("RequestCountdownEnd", {}); }

  // IHome
  uint32_t GetOwnerId() const override { return m_sim.m_hero.id; }

  // ITaskDataMgr
  const std::vector<uint32_t>& GetChatterUnitIds() const override { return m_sim.m_chatterUnits; }
  const STRU_MODEL_TEMPLATE* GetModelTemplate(uint16_t templateId) const override {
    return SimModelTemplate(templateId);
  }
  const STRU_TASK_UNIT_RECORD* FindUnitRecord(uint32_t unitId) const override {
    auto it = m_sim.m_units.find(unitId);
    return it == m_sim.m_units.end() ? nullptr : &it->second;
  }

  // ITaskMgr
  size_t GetTaskCount() const override { return 0; }
  uint32_t RequestTask(uint32_t taskId, uint32_t playerId, uint8_t from, uint32_t extra) override {
    m_sim.Record("ITaskMgr::RequestTask", {Arg(taskId), Arg(playerId), Arg(from), Arg(extra)});
    return 0x80000000u;
  }
  int32_t GetDoneCount(uint32_t eventId) const override { return GetSimDoneCount(eventId); }
  uint8_t GetChainRing(uint32_t chainId) const override { return GetSimChainRing(chainId); }
  uint8_t GetChainRound(uint32_t chainId) const override { return GetSimChainRound(chainId); }
  bool GetQuestIds(std::vector<uint16_t>* ids) const override { return SimQuestIds(ids); }
  const STRU_QUEST_STATE* GetQuestState(uint16_t questId) const override { return SimQuestState(questId); }
  const STRU_TASK_RECORD* GetTaskRecord(uint32_t questId) const override { return GetSimTaskRecord(questId); }
  bool GetStoryQuests(std::vector<STRU_TEAM_QUEST>* quests) const override { return SimStoryQuests(quests); }
  bool GetTaskPrizeText(uint32_t questId, std::wstring* markup) const override {
    return GetSimTaskPrizeText(questId, markup);
  }

 private:
  // Fills "%s" with file then function and "%d" with line then megabytes; other
  // conversions are copied as text, so the format never reads past its arguments.
  static std::string FillFormat(const char* format, const char* file, const char* function, int32_t line,
                                int32_t megabytes) {
    // Null file or function become empty text, and a null format gives an empty string.
    std::string out;
    if (!format) return out;
    const char* strings[2] = {file ? file : "", function ? function : ""};
    int32_t ints[2] = {line, megabytes};
    int s = 0, d = 0;
    for (const char* p = format; *p; ++p) {
      // A conversion beyond the second %s or %d falls through to plain copying. For example,
      // "%s:%d %s %d %s%%" with "a.cpp", "f", 7 and 3 gives "a.cpp:7 f 3 %s%".
      if (p[0] == '%' && p[1] == 's' && s < 2) {
        out += strings[s++];
        ++p;
      } else if (p[0] == '%' && p[1] == 'd' && d < 2) {
        out += std::to_string(ints[d++]);
        ++p;
      } else if (p[0] == '%' && p[1] == '%') {
        out += '%';
        ++p;
      } else {
        // A lone '%' at the end is copied as is; p[1] is then the terminator, so the loop stops
        // after it.
        out += *p;
      }
    }
    return out;
  }

  // The option store is its own object: its SetScreenSize differs from the core's.
  class COptionStore final : public IOptionStore {
   public:
    explicit COptionStore(CGameSim& sim) : m_sim(sim) {}
    void GetSoundSetting1(uint8_t* on, float* volume) const override {
      if (on) *on = m_sim.m_options.sound1On;
      if (volume) *volume = m_sim.m_options.sound1Volume;
    }
    void GetSoundSetting2(uint8_t* on, float* volume) const override {
      if (on) *on = m_sim.m_options.sound2On;
      if (volume) *volume = m_sim.m_options.sound2Volume;
    }
    void SetScreenSize(int32_t width, int32_t height) override {
      // Unlike the core's SetScreenSize, this logs through Record, so registered answers run, and
      // it writes the option sizes rather than the core's.
      m_sim.Record("IOptionStore::SetScreenSize", {Arg(width), Arg(height)});
      m_sim.m_options.screenWidth = width;
      m_sim.m_options.screenHeight = height;
    }

   private:
    CGameSim& m_sim;
  };

  CGameSim& m_sim;
  // m_sim is declared before m_options, so it is already bound when the option store is built from
  // it.
  COptionStore m_options{m_sim};
};

// Arguments are joined with commas and no spaces: op "Buy" with {"3","7"} gives "Buy(3,7)", and no
// arguments give "Buy()".
std::string SimRequest::Text() const {
  std::string out = op + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ",";
    out += args[i];
  }
  return out + ")";
}

// The sim owns the core object for its whole life, and Reset never replaces it.
CGameSim::CGameSim() : m_coreObj(new CSimGameCore(*this)) {}
CGameSim::~CGameSim() { delete m_coreObj; }

void CGameSim::Reset() {
  ResetWorld();
  ResetTeamWorld();
  ResetMenuWorld();
  ResetItems();
  ResetBattle();
  ResetBattleCommands();
  ResetArena();
  ResetBattleExtras();
  ResetDialogs();
  ResetLettersWorld();
  ResetSheet();
  ResetEarlySheet();
  ResetEarlyHeads();
  ResetEstateSprites();
  ResetEarlyBar();
  ResetAccount();
  ResetHelpWorld();
  ResetBuffs();
  ResetGmService();
  ResetLoginSim();
  ResetExitSummary();
  ResetBagItems();
  ResetPets();
  ResetMounts();
  ResetStoreWorld();
  ResetChatWorld();
  ResetCards();
  ResetHeads();
  ResetSeeInfo();
  ResetGatherWorld();
  ResetChatViewWorld();
  ResetVideoWorld();
  ResetSocialWorld();
  ResetSkillBook();
  ResetNpcServices();
  ResetNpcTalk();
  ResetMapGuide();
  ResetMaking();
  ResetItemOps();
  ResetShopWorld();
  // m_core is rebuilt too, which drops the publisher and clears inited, so a test must set the
  // publisher again before Publish can send.
  m_hero = SimHero();
  m_state = SimGameState();
  m_options = SimOptions();
  m_core = SimCore();
  m_texts.clear();
  m_hints.clear();
  m_hintViews.clear();
  m_frameIds.clear();
  m_chatterUnits.clear();
  m_units.clear();
  // Requests, core calls and registered answers are all dropped, so answers must be registered
  // again after each reset.
  m_requests.clear();
  m_coreCalls.clear();
  m_answers.clear();
}

void CGameSim::SetText(uint32_t id, const std::wstring& text) { m_texts[id] = text; }
void CGameSim::SetHintText(uint32_t id, const std::wstring& text) {
  SimHint hint;
  hint.text = text;
  SetHint(id, hint);
}
void CGameSim::SetHint(uint32_t id, const SimHint& hint) {
  m_hints[id] = hint;
  // The cached view for this id is discarded, and GetMessageInfo creates a fresh one on its next
  // call.
  m_hintViews.erase(id);
}
void CGameSim::SetFrameId(const std::wstring& frameName, uint8_t id) { m_frameIds[frameName] = id; }

void CGameSim::SetUnitChatter(uint32_t unitId, bool enabled, const std::vector<STRU_CHATTER_ENTRY>& entries) {
  // The id is added to the chatter list only the first time, so repeated calls never duplicate it,
  // though the record's fields are overwritten.
  if (m_units.find(unitId) == m_units.end()) m_chatterUnits.push_back(unitId);
  STRU_TASK_UNIT_RECORD& rec = m_units[unitId];
  rec.dwUnitId = unitId;
  rec.byEnabled = enabled ? 1 : 0;
  rec.vecChatter = entries;
}

size_t CGameSim::CountRequests(const std::string& op) const {
  size_t n = 0;
  // Only exact op matches count; "RequestMutualList" does not match a request logged with its
  // interface prefix.
  for (const SimRequest& r : m_requests) n += r.op == op ? 1 : 0;
  return n;
}

// Answers accumulate under their op and are never replaced, so each one registered for an op runs
// on every matching request.
void CGameSim::OnRequest(const std::string& op, Answer answer) { m_answers.emplace(op, std::move(answer)); }

void CGameSim::AnswerWith(const std::string& op, uint32_t id, uintptr_t wparam, uintptr_t lparam) {
  // The message values are captured by copy, so each matching request publishes the same message
  // again.
  OnRequest(op, [id, wparam, lparam](CGameSim& sim, const SimRequest&) { sim.Publish(id, wparam, lparam); });
}

void CGameSim::AnswerWithRecord(const std::string& op, uint32_t id, uintptr_t wparam, std::vector<uint8_t> record) {
  auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(record));
  // Record runs a copy of the answer, so the bytes outlive the message even if answers are cleared.
  OnRequest(op, [id, wparam, bytes](CGameSim& sim, const SimRequest&) {
    // lparam carries a pointer to the record bytes, kept alive by the shared pointer as long as
    // any copy of this answer exists.
    sim.Publish(id, wparam, reinterpret_cast<uintptr_t>(bytes->data()));
  });
}

bool CGameSim::Publish(uint32_t id, uintptr_t wparam, uintptr_t lparam) {
  // Without a publisher nothing is sent and false is returned; the last two Send arguments are
  // always 0.
  if (!m_core.publisher) return false;
  m_core.publisher->Send(id, wparam, lparam, 0, 0);
  return true;
}

void CGameSim::Record(const std::string& op, std::vector<std::string> args) {
  // The request is logged before its answers run, so handlers triggered by a published message
  // already see it in the count.
  m_requests.push_back({op, std::move(args)});
  // Answers may publish, and handlers may request again: copy what runs first.
  SimRequest request = m_requests.back();
  std::vector<Answer> run;
  auto range = m_answers.equal_range(op);
  // Matching answers are gathered first because an answer may register more answers or log more
  // requests while the loop runs.
  for (auto it = range.first; it != range.second; ++it) run.push_back(it->second);
  for (Answer& answer : run) answer(*this, request);
}

void CGameSim::RecordCore(const std::string& op, std::vector<std::string> args) {
  // Core calls never trigger answers; they are only kept for inspection.
  m_coreCalls.push_back({op, std::move(args)});
}

CGameSim& Sim() {
  // A function-local static, built on first use and shared by every caller, including
  // GetGlobalGameCore.
  static CGameSim sim;
  return sim;
}

void ResetSim() { Sim().Reset(); }

std::string Arg(int64_t v) { return std::to_string(v); }

std::string Arg(const wchar_t* text) { return Arg(std::wstring(text ? text : L"")); }

// Encodes as UTF-8 so arguments compare as narrow strings: L'é' (0xE9) becomes the bytes 0xC3
// 0xA9, and values above 0x10FFFF become U+FFFD.
std::string Arg(const std::wstring& text) {
  std::string out;
  for (wchar_t wc : text) {
    uint32_t c = static_cast<uint32_t>(wc);
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace quenby

IGameCore* GetGlobalGameCore() {
  quenby::CGameSim& sim = quenby::Sim();
  // The same core object comes back before and after a reset, since Reset keeps m_coreObj.
  return sim.m_coreObj;
}

// The hero is the core object itself, seen through its IHero base.
IHero* GetHero() { return GetGlobalGameCore()->GetHero(); }
