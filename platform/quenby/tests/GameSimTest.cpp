/*
 * Exercises the simulated game core through the interfaces client code calls: the one global core
 * reads the plain state kept by Sim(), and requests and lifecycle calls are logged as text in
 * separate lists. Scripted answers are published through an attached publisher, even while an
 * earlier answer is still being handled. ResetSim at both ends of each fixture test restores
 * defaults but keeps the core object. The fixture makes a publisher per test but attaches it to
 * the core only in tests that publish.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brunnet/Brunnet.h"
#include "ferrow/MessagePublisher.h"
#include "quenby/Contacts.h"
#include "quenby/GameCore.h"
#include "quenby/Sim.h"
#include "quenby/SimChat.h"
#include "quenby/SimSeeInfo.h"
#include "quenby/VCRCodec.h"

namespace {

using quenby::Sim;

// Records each message as decimal id:w:l, so 0x200404 with w 0x80000000 and l 9 reads
// 2098180:2147483648:9.
struct Journal : IMessageResponder {
  std::vector<std::string> got;
  void OnMessage(uint32_t id, uintptr_t w, uintptr_t l) override {
    got.push_back(std::to_string(id) + ":" + std::to_string(w) + ":" + std::to_string(l));
  }
};

class GameSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quenby::ResetSim();
    pub = CreateMsgPublisher("CPublisher", nullptr);
  }
  void TearDown() override {
    quenby::ResetSim();
    ReleaseMsgPublisher(pub);
  }
  IMessagePublisher* pub = nullptr;
};

TEST_F(GameSimTest, RootObjectsReadThePlainState) {
  IGameCore* core = GetGlobalGameCore();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(GetGlobalGameCore(), core) << "one core";
  Sim().Hero().level = 30;
  Sim().Hero().name = L"小明";
  Sim().Hero().mapX = 640;
  Sim().State().state = 0;
  Sim().State().subState = 6;
  EXPECT_EQ(GetHero(), core->GetHero());
  EXPECT_EQ(core->GetHero()->GetLevel(), 30);
  EXPECT_STREQ(core->GetHero()->GetName(), L"小明");
  int32_t x = 0, y = 1;
  core->GetHero()->GetPosition(&x, &y);
  EXPECT_EQ(x, 640);
  // GetPosition writes y as well: only mapX was set, and y comes back 0 instead of the 1 it
  // started with.
  EXPECT_EQ(y, 0);
  EXPECT_EQ(core->GetStateMgr()->GetState(), 0);
  EXPECT_EQ(core->GetStateMgr()->GetSubState(), 6);
  EXPECT_EQ(core->GetHero()->GetCounter(2), 0u) << "out-of-range counters read 0";
  ASSERT_NE(core->GetTaskHost(), nullptr);
  EXPECT_NE(core->GetTaskHost()->GetTaskDataMgr(), nullptr);
}

TEST_F(GameSimTest, ResetRestoresDefaultsAndKeepsTheCore) {
  IGameCore* core = GetGlobalGameCore();
  Sim().Hero().level = 50;
  Sim().SetFrameId(L"PlayerItemFrame", 12);
  core->GetRequestSender()->RequestSeeInfo(5);
  quenby::ResetSim();
  // Reset keeps the core object, so the pointer taken before it still works while level, scene,
  // frame ids and the request log return to defaults.
  EXPECT_EQ(GetGlobalGameCore(), core);
  EXPECT_EQ(core->GetHero()->GetLevel(), 1);
  EXPECT_EQ(core->GetStateMgr()->GetState(), 7) << "the game starts in the login scene";
  EXPECT_EQ(core->GetGameDataMgr()->GetFrameId(L"PlayerItemFrame"), 255);
  EXPECT_TRUE(Sim().Requests().empty());
}

TEST_F(GameSimTest, EveryRequestIsLoggedWithItsArguments) {
  IGameCore* core = GetGlobalGameCore();
  core->GetRequestSender()->RequestPlayerInfo(4242);
  core->GetRequestSender()->RequestSeeInfo(7);
  core->GetRequestSender()->RequestCountdownEnd();
  core->GetHero()->SetSeeInfo(true);
  core->GetOptionStore()->SetScreenSize(1024, 768);
  std::vector<std::string> texts;
  // Request sender calls are logged by bare name and hero and option store calls with their
  // interface prefix; the setters also change the state read below.
  for (const auto& r : Sim().Requests()) texts.push_back(r.Text());
  EXPECT_EQ(texts, (std::vector<std::string>{"RequestPlayerInfo(4242)", "RequestSeeInfo(7)", "RequestCountdownEnd()",
                                             "IHero::SetSeeInfo(1)", "IOptionStore::SetScreenSize(1024,768)"}));
  EXPECT_TRUE(Sim().Hero().seeInfo);
  EXPECT_EQ(Sim().Options().screenWidth, 1024);
  EXPECT_EQ(Sim().CountRequests("RequestSeeInfo"), 1u);
}

TEST_F(GameSimTest, LifecycleCallsAreKeptApart) {
  IGameCore* core = GetGlobalGameCore();
  core->SetPublisher(pub);
  EXPECT_EQ(core->Init(800, 600), core);
  core->OnDeactivate();
  core->ReleaseObjects();
  std::vector<std::string> texts;
  // Lifecycle calls go to CoreCalls, not Requests, and SetPublisher logs the word publisher rather
  // than a pointer value.
  for (const auto& r : Sim().CoreCalls()) texts.push_back(r.Text());
  EXPECT_EQ(texts, (std::vector<std::string>{"SetPublisher(publisher)", "Init(800,600)", "OnDeactivate()",
                                             "ReleaseObjects()"}));
  EXPECT_TRUE(Sim().Requests().empty());
  EXPECT_EQ(core->GetMsgPublisher(), pub);
  EXPECT_FALSE(Sim().Core().active);
  Sim().Core().initFails = true;
  // Init returns the core itself on success and nullptr once initFails is set.
  EXPECT_EQ(core->Init(800, 600), nullptr);
}

TEST_F(GameSimTest, ScriptedAnswersPublishAndMayNest) {
  IGameCore* core = GetGlobalGameCore();
  core->SetPublisher(pub);
  Journal j;
  pub->Subscribe(0x200404, &j);
  pub->Subscribe(0x200405, &j);
  Sim().AnswerWith("RequestPlayerInfo", 0x200404, 0x80000000u, 9);
  // A responder that asks again while handling the answer: the log and the answers run in order.
  struct Asker : IMessageResponder {
    IGameCore* core;
    int left = 1;
    void OnMessage(uint32_t, uintptr_t, uintptr_t) override {
      // left lets the asker ask only once, whatever it hears.
      if (left-- > 0) core->GetRequestSender()->RequestSeeInfo(1);
    }
  } asker;
  asker.core = core;
  pub->Subscribe(0x200404, &asker);
  Sim().OnRequest("RequestSeeInfo", [](quenby::CGameSim& sim, const quenby::SimRequest& r) {
    sim.Publish(0x200405, std::stoul(r.args.at(0)), 0);
  });
  // Trace: RequestPlayerInfo(3) publishes 0x200404, which j logs; then asker calls
  // RequestSeeInfo(1), whose handler publishes 0x200405 with w 1, which j logs second.
  core->GetRequestSender()->RequestPlayerInfo(3);
  EXPECT_EQ(j.got, (std::vector<std::string>{"2098180:2147483648:9", "2098181:1:0"}));
  // Both the outer request and the nested one are logged.
  EXPECT_EQ(Sim().Requests().size(), 2u);
  // Drops the answers set above.
  Sim().ClearAnswers();
  core->GetRequestSender()->RequestPlayerInfo(3);
  EXPECT_EQ(j.got.size(), 2u) << "no answer once cleared";
}

// The view scenario staged twice: each answer to the information request carries a record that is
// alive while the message is handled (an earlier answer used to point at the replaced buffer).
TEST_F(GameSimTest, AScenarioStagedAgainAnswersWithLiveRecords) {
  IGameCore* core = GetGlobalGameCore();
  core->SetPublisher(pub);
  struct Reader : IMessageResponder {
    std::vector<uint32_t> extras;
    void OnMessage(uint32_t, uintptr_t, uintptr_t l) override {
      uint32_t v = 0;
      // Reads four bytes through l at offset 14872. memcpy avoids an unaligned load, and the read
      // needs the record to be alive while the message is handled.
      std::memcpy(&v, reinterpret_cast<const uint8_t*>(l) + 14872, sizeof v);
      extras.push_back(v);
    }
  } reader;
  pub->Subscribe(0x200446, &reader);
  ASSERT_TRUE(quenby::RunSeeInfoScenario(L"seeinfo", {}));
  ASSERT_TRUE(quenby::RunSeeInfoScenario(L"seeinfo", {}));
  core->GetRequestSender()->RequestPlayerInfo(502);
  // Both stagings answer the one request, and each message still reads the same value from its own
  // record.
  EXPECT_EQ(reader.extras, (std::vector<uint32_t>{126, 126}));

  // A record handed to an answer is the answer's own: the caller's temporary is long gone.
  Sim().AnswerWithRecord("RequestSeeInfo", 0x200446, 0, [&] {
    std::vector<uint8_t> record(14896, 0);
    // Only the low byte of the four that are read is set, so v is 9 on a little-endian host.
    record[14872] = 9;
    return record;
  }());
  reader.extras.clear();
  core->GetRequestSender()->RequestSeeInfo(502);
  EXPECT_EQ(reader.extras, (std::vector<uint32_t>{9}));
}

TEST_F(GameSimTest, PublishWithoutAPublisherReportsIt) {
  // Publish returns false while no publisher is attached to the core.
  EXPECT_FALSE(Sim().Publish(1, 2, 3));
  GetGlobalGameCore()->SetPublisher(pub);
  EXPECT_TRUE(Sim().Publish(1, 2, 3));
}

TEST_F(GameSimTest, StringTableAndHintRecords) {
  IStringTable* table = GetGlobalGameCore()->GetStringTable();
  Sim().SetText(3085, L"你好");
  EXPECT_STREQ(table->GetText(3085), L"你好");
  EXPECT_EQ(table->GetText(1), nullptr);
  quenby::SimHint h;
  h.inRegionB = 1;
  h.msgBoxKind = 2;
  h.param = 0xFFFF0000u;
  h.text = L"还剩%d分钟";
  Sim().SetHint(9157, h);
  quenby::SimHint none;
  none.hasTemplate = false;
  Sim().SetHint(10, none);
  const STRU_HINT_TEXT_INFO* info = table->GetMessageInfo(9157);
  ASSERT_NE(info, nullptr);
  // h never sets inRegionA, yet the record reports 1.
  EXPECT_EQ(info->byInRegionA, 1);
  EXPECT_EQ(info->byInRegionB, 1);
  EXPECT_EQ(info->byMsgBoxKind, 2);
  EXPECT_EQ(info->dwParam, 0xFFFF0000u);
  EXPECT_STREQ(info->pszTemplate, L"还剩%d分钟");
  ASSERT_NE(table->GetMessageInfo(10), nullptr);
  // A hint stored with hasTemplate false still yields a record, with a null template. An id that
  // was never set yields no record.
  EXPECT_EQ(table->GetMessageInfo(10)->pszTemplate, nullptr);
  EXPECT_EQ(table->GetMessageInfo(11), nullptr);
}

TEST_F(GameSimTest, FrameIdsAnswer255WhenUnknown) {
  IGameDataMgr* data = GetGlobalGameCore()->GetGameDataMgr();
  Sim().SetFrameId(L"PlayerItemFrame", 3);
  EXPECT_EQ(data->GetFrameId(L"PlayerItemFrame"), 3);
  // Names must match exactly, case included; empty and null names get 255 like unknown ones.
  EXPECT_EQ(data->GetFrameId(L"playeritemframe"), 255);
  EXPECT_EQ(data->GetFrameId(L""), 255);
  EXPECT_EQ(data->GetFrameId(nullptr), 255);
}

TEST_F(GameSimTest, OptionStoreCanBeAbsent) {
  Sim().Options().sound1On = 0;
  Sim().Options().sound2Volume = 0.25f;
  uint8_t on = 9;
  float vol = -1;
  IOptionStore* store = GetGlobalGameCore()->GetOptionStore();
  ASSERT_NE(store, nullptr);
  store->GetSoundSetting1(&on, &vol);
  EXPECT_EQ(on, 0);
  // The sound 1 volume was never set and reads 1.0; sound 2 was never switched and reads on.
  EXPECT_EQ(vol, 1.0f);
  store->GetSoundSetting2(&on, &vol);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(vol, 0.25f);
  Sim().Options().present = false;
  // With present false the core hands out no option store at all, so callers must check for
  // nullptr.
  EXPECT_EQ(GetGlobalGameCore()->GetOptionStore(), nullptr);
}

TEST_F(GameSimTest, ChatterUnitsKeepOrderAndRecords) {
  Sim().SetUnitChatter(77, true, {{501, 1, 500000}, {502, 500001, 999999}});
  Sim().SetUnitChatter(12, false, {});
  Sim().SetUnitChatter(77, true, {{503, 1, 999999}});  // replaced, not listed twice
  ITaskDataMgr* tasks = GetGlobalGameCore()->GetTaskHost()->GetTaskDataMgr();
  // Setting unit 77 again replaces its record and keeps its first place in the list.
  EXPECT_EQ(tasks->GetChatterUnitIds(), (std::vector<uint32_t>{77, 12}));
  const STRU_TASK_UNIT_RECORD* rec = tasks->FindUnitRecord(77);
  ASSERT_NE(rec, nullptr);
  ASSERT_EQ(rec->vecChatter.size(), 1u);
  EXPECT_EQ(rec->vecChatter[0].dwTextId, 503u);
  EXPECT_EQ(tasks->FindUnitRecord(12)->byEnabled, 0);
  EXPECT_EQ(tasks->FindUnitRecord(13), nullptr);
}

TEST_F(GameSimTest, MemoryLineFillsOnlyItsOwnArguments) {
  brunnet::SetLogFile("");
  // The log is emptied so that back() below is the line this test wrote.
  brunnet::ClearLog();
  struct Case {
    const char* format;
    std::string line;
  };
  // Trace of the second case: the first two %s take the file and the function, and the first two
  // %d take 685 and 42. Every later conversion stays as written, except %%, which becomes %.
  const std::vector<Case> kCases{
      {"UsedMB:%s, %s, line:%d, %dM", "UsedMB:GuiMgr.cpp, CGuiMgr::Init, line:685, 42M"},
      {"%s %s %s %d %d %d %n %x 100%%", "GuiMgr.cpp CGuiMgr::Init %s 685 42 %d %n %x 100%"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    GetGlobalGameCore()->LogMemory(c.format, "GuiMgr.cpp", "CGuiMgr::Init", 685, 42);
    EXPECT_EQ(Sim().Core().memoryLog.back(), c.line);
    EXPECT_EQ(brunnet::LogLines().back(), c.line);
  }
  // A null format with null strings logs an empty line rather than failing.
  GetGlobalGameCore()->LogMemory(nullptr, nullptr, nullptr, 0, 0);
  EXPECT_EQ(Sim().Core().memoryLog.back(), "");
}

TEST(VCRCodec, RecordingStaysOff) {
  CKZVCREncoder enc;
  CKZVCRDecoder dec(nullptr);
  // Both report inactive, even the decoder built from nullptr.
  EXPECT_FALSE(enc.IsActive());
  EXPECT_FALSE(dec.IsActive());
}

}  // namespace

namespace {

TEST(FriendEntry, PacksFieldsAtTheirOffsetsAndRoundTrips) {
  STRU_FRIEND_ENTRY e;
  e.playerId = 0x01020304;
  const wchar_t* name = L"十二个字的名字还要再长一点";  // 13 characters: the 13th never crosses
  for (int i = 0; i < 13; ++i) e.name[i] = name[i];
  e.sex = 1;
  e.online = 0;
  e.amity = -5;
  e.listKind = 3;
  e.level = 77;
  e.job = 4;
  e.headPicId = 0x0A0B0C0D;
  uint8_t bytes[kFriendEntryBytes];
  PackFriendEntry(e, bytes);
  // playerId is little-endian at bytes 0 to 3, so 0x01020304 puts 0x04 first and 0x01 at byte 3.
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(bytes[3], 0x01);
  EXPECT_EQ(bytes[4] | bytes[5] << 8, static_cast<int>(L'十'));
  // The name takes 13 UTF-16 units from byte 4, and its last unit, bytes 28 and 29, is written as
  // zero, so only 12 characters are kept.
  EXPECT_EQ(bytes[28] | bytes[29] << 8, 0);  // terminator unit
  EXPECT_EQ(bytes[30], 1);
  EXPECT_EQ(bytes[31], 0);
  // -5 packs with low byte 0xFB.
  EXPECT_EQ(bytes[32], 0xFB);
  EXPECT_EQ(bytes[36], 3);
  EXPECT_EQ(bytes[37], 77);
  EXPECT_EQ(bytes[38], 4);
  EXPECT_EQ(bytes[39], 0);
  EXPECT_EQ(bytes[40], 0x0D);

  STRU_FRIEND_ENTRY back;
  ASSERT_TRUE(UnpackFriendEntry(bytes, sizeof bytes, &back));
  EXPECT_EQ(back.playerId, e.playerId);
  // Unpacking returns the 12 characters that fit before the terminator.
  EXPECT_EQ(std::wstring(back.name), std::wstring(name, 12));
  EXPECT_EQ(back.amity, -5);
  EXPECT_EQ(back.headPicId, e.headPicId);

  STRU_FRIEND_ENTRY untouched;
  // An input one byte short fails and leaves the output as it was constructed, with playerId -1.
  EXPECT_FALSE(UnpackFriendEntry(bytes, kFriendEntryBytes - 1, &untouched));
  EXPECT_EQ(untouched.playerId, -1);
}

}  // namespace

namespace {

using namespace quenby;

TEST(SimChat, ChannelsKeepLinesAndTheHeroSendsThroughTheCore) {
  ResetSim();
  IChatMgr* chat = GetGlobalGameCore()->GetChatMgr();
  ASSERT_NE(chat, nullptr);
  // GetChannel answers nullptr for an index it does not hold, such as 3.
  EXPECT_EQ(chat->GetChannel(3), nullptr);
  IChatChannel* pub = chat->GetChannel(IChatMgr::kPublicLines);
  ASSERT_NE(pub, nullptr);
  EXPECT_EQ(pub->GetLastMessage(), nullptr);
  SimChatLine line;
  line.channel = 1;
  line.speaker = L"阿明";
  line.text = L"你好";
  line.speakerId = 501;
  AddChatLine(IChatMgr::kPublicLines, line);
  line.text = L"再见";
  AddChatLine(IChatMgr::kPublicLines, line);
  ASSERT_EQ(pub->GetMessageCount(), 2);
  EXPECT_EQ(std::wstring(pub->GetLastMessage()->GetText()), L"再见");
  EXPECT_EQ(std::wstring(pub->GetMessageAt(0)->GetText()), L"你好");
  // Indexes run from 0, so with two lines index 2 gives nullptr.
  EXPECT_EQ(pub->GetMessageAt(2), nullptr);
  EXPECT_EQ(pub->GetLastMessage()->GetFormatText(), nullptr);
  EXPECT_EQ(chat->GetChannel(IChatMgr::kPrivateLines)->GetMessageCount(), 0);

  chat->SetChannelShown(4, false);
  EXPECT_FALSE(chat->IsChannelShown(4));
  EXPECT_TRUE(chat->IsChannelShown(5));

  const uint8_t block[3] = {1, 2, 3};
  GetGlobalGameCore()->GetHero()->SendChat(7, L"悄悄话", block, 3, L"阿明", 501);
  // SendChat records the send in ChatWorld, 3-byte item block included, and logs it as a request.
  ASSERT_EQ(ChatWorld().sent.size(), 1u);
  EXPECT_EQ(ChatWorld().sent[0].itemBlock.size(), 3u);
  EXPECT_EQ(Sim().Requests().back().op, "IHero::SendChat");

  STRU_FRIEND_ENTRY e;
  e.playerId = 77;
  GetGlobalGameCore()->GetFriendMgr()->AddContact(e);
  // AddContact files the entry as a temporary contact, not as a friend.
  EXPECT_NE(GetGlobalGameCore()->GetFriendMgr()->FindTempContact(77), nullptr);
  EXPECT_EQ(GetGlobalGameCore()->GetFriendMgr()->FindFriend(77), nullptr);
  ResetSim();
  // pub, taken before the reset, still answers and now holds no lines; contacts are cleared as
  // well.
  EXPECT_EQ(pub->GetMessageCount(), 0);
  EXPECT_EQ(GetGlobalGameCore()->GetFriendMgr()->FindTempContact(77), nullptr);
}

}  // namespace
