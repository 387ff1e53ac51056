// The letters, picture check and military records of the simulation, and the scenario texts the
// demo host's scripts send.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ferrow/MessagePublisher.h"
#include "quenby/Dialogs.h"
#include "quenby/Sim.h"

namespace {

using quenby::Sim;

// Keeps the id and first parameter of each message in arrival order, so tests can compare both
// sequences afterwards.
struct Heard : IMessageResponder {
  std::vector<uint32_t> ids;
  std::vector<uintptr_t> ws;
  void OnMessage(uint32_t id, uintptr_t w, uintptr_t) override {
    ids.push_back(id);
    ws.push_back(w);
  }
};

class SimDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quenby::ResetSim();
    pub = CreateMsgPublisher("CPublisher", nullptr);
    GetGlobalGameCore()->SetPublisher(pub);
    // Heard hears only these five ids, so Script counts a text as published only when it publishes
    // one of them.
    for (uint32_t id : {0x201275u, 0x20127Cu, 0x20127Du, 0x200C3Au, 0x200C3Bu}) pub->Subscribe(id, &heard);
  }
  void TearDown() override {
    // The publisher is detached from the global core before it is released, so the core never
    // holds a released publisher between tests.
    GetGlobalGameCore()->SetPublisher(nullptr);
    quenby::ResetSim();
    ReleaseMsgPublisher(pub);
  }
  // Returns true when heard grew during Send, so only messages delivered before Send returns count
  // as published.
  bool Script(const wchar_t* text) {
    const size_t before = heard.ids.size();
    pub->Send(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(text));
    return heard.ids.size() > before;
  }
  IMessagePublisher* pub = nullptr;
  Heard heard;
};

TEST_F(SimDialogsTest, ScenarioTextsPublishWhatTheGameWould) {
  EXPECT_TRUE(Script(L"giftletter 7|小红|你好"));
  EXPECT_TRUE(Script(L"friendletter 8|阿明|在吗"));
  EXPECT_TRUE(Script(L"acceptrequest"));
  // Each accepted text adds one message, in the order the texts were sent.
  EXPECT_EQ(heard.ids, (std::vector<uint32_t>{0x20127C, 0x20127D, 0x201275}));
  IGiftLetterMgr* letters = GetGlobalGameCore()->GetGiftLetterMgr();
  ASSERT_NE(letters->GetGiftLetter(), nullptr);
  EXPECT_EQ(letters->GetGiftLetter()->dwSenderId, 7u);
  EXPECT_EQ(letters->GetGiftLetter()->strSenderName, L"小红");
  EXPECT_EQ(letters->GetFriendLetter()->strText, L"在吗");
  EXPECT_EQ(GetGlobalGameCore()->GetLetterMgr()->GetState(), 3);
  letters->DoneGiftLetter();
  letters->DoneGiftLetter();  // none left: nothing happens
  EXPECT_EQ(letters->GetGiftLetter(), nullptr);

  // Malformed texts are refused and publish nothing.
  for (const wchar_t* bad : {L"giftletter 7|only name", L"piccheck missing.png|a|b|c|d", L"piccheck x", L"dance",
                             L""})
    EXPECT_FALSE(Script(bad)) << std::wstring(bad).size();
}

TEST_F(SimDialogsTest, PictureCheckAnswersAreJudged) {
  const std::string file = testing::TempDir() + "pic.bin";
  std::ofstream(file, std::ios::binary) << std::string(5000, 'x');
  // Six fields after the command: the file path, four answers and, last, the answer that the right
  // reply below matches.
  const std::wstring text = L"piccheck " + std::wstring(file.begin(), file.end()) + L"|甲|乙|丙|丁|乙";
  ASSERT_TRUE(Script(text.c_str()));
  // More bytes than the record holds: the length says so, the bytes stop at the buffer.
  EXPECT_EQ(quenby::Dialogs().picCheck.wPicLength, 5000);
  // The fourth answer is stored at index 3.
  EXPECT_EQ(quenby::Dialogs().picCheck.szAnswers[3][0], u'丁');

  quenby::Dialogs().picWrongTextId = 900;
  const uint8_t wrong[10] = {0x32, 0x75};  // 甲, little-endian UTF-16
  const uint8_t right[10] = {0x59, 0x4E};  // 乙
  // Cleared so the expectation below sees only the messages from the two answers.
  heard.ids.clear();
  heard.ws.clear();
  GetGlobalGameCore()->GetRequestSender()->AnswerPicCheck(wrong);
  GetGlobalGameCore()->GetRequestSender()->AnswerPicCheck(right);
  // The wrong answer publishes picWrongTextId as its first parameter and the right one publishes
  // 0x80000000.
  EXPECT_EQ(heard.ws, (std::vector<uintptr_t>{900, 0x80000000u}));
  EXPECT_EQ(Sim().CountRequests("AnswerPicCheck"), 2u);
}

}  // namespace
