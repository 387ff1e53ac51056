// Letters, the picture check and the military souls of the simulation.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cwchar>
#include <fstream>

#include "SimSkillBases.h"
#include "ferrow/MessagePublisher.h"
#include "quenby/Account.h"
#include "quenby/Dialogs.h"
#include "quenby/Sim.h"
#include "quenby/NpcTalk.h"
#include "quenby/SimNpc.h"
#include "quenby/SimBattle.h"
#include "quenby/SimNotices.h"
#include "quenby/SimLogin.h"
#include "SimWorldBases.h"
#include "quenby/SimHelp.h"
#include "quenby/SimSheet.h"
#include "quenby/SimSpriteWork.h"
#include "quenby/SimMounts.h"
#include "quenby/Heads.h"
#include "quenby/SimEarlyHeads.h"
#include "quenby/SimCards.h"
#include "quenby/SimEarlyFuncBar.h"
#include "quenby/SimSeeInfo.h"
#include "quenby/SimShop.h"

namespace quenby {

namespace {

// Message ids published through Sim().Publish; kSuccess is the result value sent for a matching
// picture-check answer.
constexpr uint32_t kMsgAcceptRequest = 0x201275;
constexpr uint32_t kMsgGiftLetter = 0x20127C;
constexpr uint32_t kMsgFriendLetter = 0x20127D;
constexpr uint32_t kMsgPicCheck = 0x200C3A;
constexpr uint32_t kMsgPicCheckResult = 0x200C3B;
constexpr uint32_t kSuccess = 0x80000000u;

// Shared state for letters, skills, military info and the picture check; ResetDialogs replaces it
// wholesale with a default-constructed one.
SimDialogs g_dialogs;

}  // namespace

// The letters between players (SimLetters.cpp).
int32_t SimLetterKind();
void SimSendLetter(int32_t kind, const wchar_t* text, int32_t targetId);
void SimBeginCompose(int32_t kind);
void SimEndCompose(int32_t kind);
const wchar_t* SimSavedText(int32_t kind);
const STRU_INCOMING_LETTER* SimIncomingLetter();
const STRU_LETTER_ANSWER* SimLetterAnswer();
void SimAnswerLetter(uint32_t result, int32_t senderId);

namespace {

// One object answers for three interfaces: letters, gift letters and, through CSimSkillBookPart,
// skills. The Get…Mgr functions below hand out this same instance whenever the matching present
// flag is set.
class CLetters final : public ILetterMgr, public IGiftLetterMgr, public CSimSkillBookPart {
 public:
  const IBattleSkill* FindBattleSkill(EBattleSkillSource source, uint32_t key) const override {
    return FindSimBattleSkill(source, key);
  }
  // SendAcceptRequest sets this state to 3, and ExpirePending clears it back to 0.
  int32_t GetState() const override { return g_dialogs.letterState; }
  int64_t GetPendingTime() const override { return g_dialogs.letterPendingTimeMs; }
  void ExpirePending() override {
    Sim().Record("ExpirePending", {});
    g_dialogs.letterState = 0;
  }
  int32_t GetCurrentKind() const override { return SimLetterKind(); }
  void SendLetter(int32_t kind, const wchar_t* text, int32_t targetId) override { SimSendLetter(kind, text, targetId); }
  void BeginCompose(int32_t kind) override { SimBeginCompose(kind); }
  void EndCompose(int32_t kind) override { SimEndCompose(kind); }
  const wchar_t* GetSavedText(int32_t kind) const override { return SimSavedText(kind); }
  const STRU_INCOMING_LETTER* GetIncomingLetter() const override { return SimIncomingLetter(); }
  const STRU_LETTER_ANSWER* GetAnswer() const override { return SimLetterAnswer(); }
  void AnswerLetter(uint32_t result, int32_t senderId) override { SimAnswerLetter(result, senderId); }
  // Gift and friend letters are FIFO queues. The front letter stays current until its Done call
  // pops it, and an empty queue gives nullptr.
  const STRU_GIFT_LETTER* GetGiftLetter() const override {
    return g_dialogs.giftLetters.empty() ? nullptr : &g_dialogs.giftLetters.front();
  }
  const STRU_GIFT_LETTER* GetFriendLetter() const override {
    return g_dialogs.friendLetters.empty() ? nullptr : &g_dialogs.friendLetters.front();
  }
  // On an empty queue the call is still recorded, but nothing is popped.
  void DoneGiftLetter() override {
    Sim().Record("DoneGiftLetter", {});
    if (!g_dialogs.giftLetters.empty()) g_dialogs.giftLetters.pop_front();
  }
  void DoneFriendLetter() override {
    Sim().Record("DoneFriendLetter", {});
    if (!g_dialogs.friendLetters.empty()) g_dialogs.friendLetters.pop_front();
  }
  const wchar_t* GetJobName(uint32_t jobId) const override {
    auto it = g_dialogs.jobs.find(jobId);
    return it == g_dialogs.jobs.end() ? nullptr : it->second.c_str();
  }
  // Skill groups come from HelpWorld(), not from g_dialogs.
  const std::vector<uint32_t>* GetSkillGroup(uint32_t group) const override {
    auto it = HelpWorld().skillGroups.find(group);
    return it == HelpWorld().skillGroups.end() ? nullptr : &it->second;
  }
  const STRU_SKILL_INFO* GetSkill(uint32_t skillId) const override {
    auto it = g_dialogs.skills.find(skillId);
    return it == g_dialogs.skills.end() ? nullptr : &it->second;
  }
  const uint8_t* GetSchool() const override { return SheetSchool(); }
  int32_t GetFirstSkillLevel() const override { return SheetFirstSkillLevel(); }
};

CLetters& Letters() {
  static CLetters letters;
  return letters;
}

// Reads at most five UTF-16 units stored low byte first and stops at the first zero unit. For
// example, the bytes 41 00 42 00 00 00 give "AB". Up to ten bytes are read unless a zero unit ends
// the text earlier.
std::u16string AnswerText(const uint8_t* answer) {
  std::u16string text;
  for (int i = 0; i < 5; ++i) {
    const char16_t unit = static_cast<char16_t>(answer[2 * i] | (answer[2 * i + 1] << 8));
    if (!unit) break;
    text.push_back(unit);
  }
  return text;
}

// Copies each 16-bit unit into a wchar_t, one to one, so Arg can convert the text for the record.
std::string Utf8(const std::u16string& text) { return Arg(std::wstring(text.begin(), text.end())); }

}  // namespace

SimDialogs& Dialogs() { return g_dialogs; }
void ResetDialogs() { g_dialogs = SimDialogs(); }

// A cleared present flag makes the manager null, so scenarios can exercise the code paths where
// the manager is absent.
ILetterMgr* CSimCoreExt::GetLetterMgr() { return g_dialogs.letterMgrPresent ? &Letters() : nullptr; }
IGiftLetterMgr* CSimCoreExt::GetGiftLetterMgr() { return g_dialogs.giftLetterMgrPresent ? &Letters() : nullptr; }

ISkillMgr* CSimHeroExt::GetSkillMgr() { return g_dialogs.skillMgrPresent ? &Letters() : nullptr; }
const STRU_MILITARY_INFO* CSimHeroExt::GetMilitaryInfo() const {
  return g_dialogs.hasMilitaryInfo ? &g_dialogs.military : nullptr;
}
// Partner and attribute info are always returned, unlike military info, which depends on
// hasMilitaryInfo.
const STRU_PARTNER_INFO* CSimHeroExt::GetPartnerInfo() const { return &g_dialogs.partner; }
const STRU_HERO_ATTRIB_INFO* CSimHeroExt::GetAttribInfo() const { return &g_dialogs.attribs; }

const STRU_MILITARY_SOUL* CSimGameDataExt::GetMilitarySoul(uint8_t soulId) const {
  auto it = g_dialogs.souls.find(soulId);
  return it == g_dialogs.souls.end() ? nullptr : &it->second;
}

// A null answer is recorded as empty text. No result is published unless a right answer has been
// set. A match publishes kSuccess as wparam; otherwise picWrongTextId is published.
void CSimRequestExt::AnswerPicCheck(const uint8_t* answer) {
  const std::u16string text = answer ? AnswerText(answer) : std::u16string();
  Sim().Record("AnswerPicCheck", {Utf8(text)});
  // The server checks the answer and reports: success, or the text of a wrong answer.
  if (!g_dialogs.picRightAnswer.empty())
    Sim().Publish(kMsgPicCheckResult, text == g_dialogs.picRightAnswer ? kSuccess : g_dialogs.picWrongTextId, 0);
}

bool SendPicCheck(const std::vector<uint8_t>& picture, const std::vector<std::u16string>& answers) {
  STRU_PIC_CHECK_INFO& info = g_dialogs.picCheck;
  // Zeroing first leaves zero padding after a short picture or short answers, and clears anything
  // left from a previous check.
  std::memset(&info, 0, sizeof info);
  const size_t used = std::min(picture.size(), sizeof info.abyPicture);
  if (used) std::memcpy(info.abyPicture, picture.data(), used);
  // The length is what the server said; a record may claim more than it carries.
  info.wPicLength = static_cast<uint16_t>(std::min<size_t>(picture.size(), 0xFFFF));
  // Copies up to four answers of up to five units each; anything beyond that is dropped.
  for (size_t i = 0; i < 4 && i < answers.size(); ++i)
    for (size_t k = 0; k < 5 && k < answers[i].size(); ++k) info.szAnswers[i][k] = answers[i][k];
  // The record's address goes as lparam. It lives in g_dialogs, so it stays valid after the
  // publish returns.
  return Sim().Publish(kMsgPicCheck, 0, reinterpret_cast<uintptr_t>(&info));
}

bool SendGiftLetter(const STRU_GIFT_LETTER& letter) {
  // The letter is queued before publishing, so a responder to the message already finds it at the
  // queue's front.
  g_dialogs.giftLetters.push_back(letter);
  return Sim().Publish(kMsgGiftLetter, 0, 0);
}

bool SendFriendLetter(const STRU_GIFT_LETTER& letter) {
  g_dialogs.friendLetters.push_back(letter);
  return Sim().Publish(kMsgFriendLetter, 0, 0);
}

bool SendAcceptRequest(int64_t nowMs) {
  // State and timestamp are set before publishing, so the handler sees the pending request and can
  // compare against GetPendingTime.
  g_dialogs.letterState = 3;
  g_dialogs.letterPendingTimeMs = nowMs;
  return Sim().Publish(kMsgAcceptRequest, 0, 0);
}

namespace {

// A verb sent alone has no arguments (not one empty one).
std::vector<std::wstring> Split(const std::wstring& text) {
  std::vector<std::wstring> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  for (;;) {
    // Empty fields between bars are kept: "a||b" gives "a", "", "b", and a trailing bar adds a
    // final empty field.
    const size_t bar = text.find(L'|', start);
    parts.push_back(text.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
    if (bar == std::wstring::npos) break;
    start = bar + 1;
  }
  return parts;
}

// Wall-clock milliseconds since the epoch, used as letter arrival and pending-request times.
int64_t NowMs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

// Turns each SIM_SCENARIO_MSG whose lparam points at a wide string into a RunScenario call; a zero
// lparam is ignored.
class CScenarioListener final : public IMessageResponder {
 public:
  // An earlier publisher may be gone already: only the one given is touched.
  void Listen(IMessagePublisher* publisher) {
    // The IsSubscribed check keeps repeated Listen calls on the same publisher from subscribing
    // twice.
    if (publisher && !publisher->IsSubscribed(SIM_SCENARIO_MSG, this)) publisher->Subscribe(SIM_SCENARIO_MSG, this);
  }
  void OnMessage(uint32_t id, uintptr_t, uintptr_t lparam) override {
    if (id == SIM_SCENARIO_MSG && lparam) RunScenario(reinterpret_cast<const wchar_t*>(lparam));
  }
};

}  // namespace

void ListenForScenarios(IMessagePublisher* publisher) {
  // A single static listener serves every publisher it is given.
  static CScenarioListener listener;
  listener.Listen(publisher);
}

namespace {
// Two units a side for the scripted battle, placed where an 800x600 screen shows them.
void PlaceBattleUnits() {
  SimBattle& battle = Battle();
  // Clearing first leaves only these four units, so units from an earlier battle are gone; slot 0
  // carries the hero's id.
  battle.units.clear();
  battle.units[0] = {Sim().Hero().id, 480, 330, 540, 420, false, 0};
  battle.units[1] = {20, 560, 280, 620, 370, false, 0};
  battle.units[0x83] = {0xF0000001u, 160, 150, 220, 240, false, 0};
  battle.units[0x84] = {0xF0000002u, 240, 110, 300, 200, true, 0};
}

bool RunBattleStep(const std::wstring& step) {
  // Static so the pointer passed to PlayTurn stays valid after the call.
  static const std::wstring kSkill = L"\u98de\u7802\u8d70\u77f3";
  if (step == L"begin") {
    PlaceBattleUnits();
    battle_script::Begin();
  } else if (step == L"input") {
    battle_script::TurnToInput();
  } else if (step == L"play") {
    battle_script::PlayTurn(Sim().Hero().id, kSkill.c_str());
  } else if (step == L"turnend") {
    battle_script::EndTurn();
  } else if (step == L"end") {
    battle_script::End();
  } else {
    // An unknown step returns false, so the "battle" verb reports failure.
    return false;
  }
  return true;
}
}  // namespace

bool RunMenusScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunTipScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunDesignsScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunBattleScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunStatesScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunFriendsScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunItemsScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunBagScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunStoreScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunTeamScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunMapScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunChatScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunChatViewScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunTalkScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunAchieveScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunSkillsScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunMakingScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunPetsScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunPetItemsScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunLettersScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunReformScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunItemCraftScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunArenaScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunBattleExtrasScenario(const std::wstring& verb, const std::vector<std::wstring>& args);
bool RunVideoScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

// The verb is the text up to the first space, and the rest is split on bars. For example,
// "giftletter 7|Ann|Hi|1001" gives the verb giftletter with four args. Handlers are tried in order
// and the first that returns true wins, so a verb claimed earlier shadows any later handler.
bool RunScenario(const std::wstring& text) {
  const size_t space = text.find(L' ');
  const std::wstring verb = text.substr(0, space);
  const std::vector<std::wstring> args = Split(space == std::wstring::npos ? L"" : text.substr(space + 1));
  if (verb == L"giftletter" || verb == L"friendletter") {
    if (args.size() < 3) return false;
    STRU_GIFT_LETTER letter;
    // The sender id is parsed in base 10, and text that is not a number gives 0; the item type in
    // a fourth field is optional.
    letter.dwSenderId = static_cast<uint32_t>(std::wcstoul(args[0].c_str(), nullptr, 10));
    letter.strSenderName = args[1];
    letter.strText = args[2];
    letter.llArriveTimeMs = NowMs();
    if (args.size() > 3) letter.dwItemTypeId = static_cast<uint32_t>(std::wcstoul(args[3].c_str(), nullptr, 10));
    return verb == L"giftletter" ? SendGiftLetter(letter) : SendFriendLetter(letter);
  }
  if (RunAccountScenario(verb, args)) return true;
  if (RunLoginScenario(verb, args)) return true;
  if (RunItemsScenario(verb, args)) return true;
  if (RunBagScenario(verb, args)) return true;
  if (RunItemCraftScenario(verb, args)) return true;
  if (RunStoreScenario(verb, args)) return true;
  if (RunAchieveScenario(verb, args)) return true;
  if (RunSkillsScenario(verb, args)) return true;
  if (RunMakingScenario(verb, args)) return true;
  if (RunReformScenario(verb, args)) return true;
  if (RunPetsScenario(verb, args)) return true;
  if (RunPetItemsScenario(verb, args)) return true;
  if (RunNpcScenario(verb, args)) return true;
  if (RunShopScenario(verb, args)) return true;
  if (RunNpcTalkScenario(verb, args)) return true;
  if (verb == L"acceptrequest") return SendAcceptRequest(NowMs());
  // Requires exactly one step argument.
  if (verb == L"battle") return args.size() == 1 && RunBattleStep(args[0]);
  if (RunBattleScenario(verb, args)) return true;
  if (RunArenaScenario(verb, args)) return true;
  if (RunBattleExtrasScenario(verb, args)) return true;
  if (RunMenusScenario(verb, args)) return true;
  if (RunTipScenario(verb, args)) return true;
  if (RunDesignsScenario(verb, args)) return true;
  if (RunSheetScenario(verb, args)) return true;
  if (RunEstateSpritesScenario(verb, args)) return true;
  // This handler receives only the first argument, or an empty string when there is none.
  if (RunEarlyBarScenario(verb, args.empty() ? std::wstring() : args[0])) return true;
  if (RunHeadsScenario(verb, args)) return true;
  if (RunEarlyHeadsScenario(verb, args)) return true;
  if (RunSeeInfoScenario(verb, args)) return true;
  if (RunCardsScenario(verb, args)) return true;
  if (RunTeamScenario(verb, args)) return true;
  if (RunVideoScenario(verb, args)) return true;
  if (RunMapScenario(verb, args)) return true;
  if (RunHelpScenario(verb, args)) return true;
  if (RunStatesScenario(verb, args)) return true;
  if (RunChatScenario(verb, args)) return true;
  if (RunChatViewScenario(verb, args)) return true;
  if (RunFriendsScenario(verb, args)) return true;
  if (RunLettersScenario(verb, args)) return true;
  if (RunMountScenario(verb, args)) return true;
  // Expects a file path, four answers and an optional sixth right answer. Without the sixth, the
  // previous right answer stays; if that is empty, no result is ever published.
  if (verb == L"piccheck") {
    if (args.size() < 5) return false;
    std::ifstream in(Arg(args[0]), std::ios::binary);
    if (!in) return false;
    // Reads at most 65535 bytes; the resize to gcount gives a short file its real length.
    std::vector<uint8_t> picture(0xFFFF);
    in.read(reinterpret_cast<char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    picture.resize(static_cast<size_t>(in.gcount()));
    std::vector<std::u16string> answers;
    for (size_t i = 1; i < 5; ++i) answers.emplace_back(args[i].begin(), args[i].end());
    if (args.size() > 5) g_dialogs.picRightAnswer.assign(args[5].begin(), args[5].end());
    return SendPicCheck(picture, answers);
  }
  if (RunNoticesScenario(verb, args)) return true;
  if (RunTalkScenario(verb, args)) return true;
  // No handler claimed the verb.
  return false;
}

}  // namespace quenby
