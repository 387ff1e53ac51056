// The mentorship windows: the apprentice list and its expel confirmed through the message box, and
// the candidate pages with their buttons and the talk with a candidate.
#include <gtest/gtest.h>

#include "Mgr/GuiMgr.h"
#include "SocialSupport.h"
#include "frames/social/MentorFrames.h"
#include "frames/social/NpcSocialServices.h"
#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimSocial.h"
#include "wnd/WndMgr.h"

namespace {
using social_test::ChooseRow;

// Checks the apprentice and candidate frames opened through the NPC social services, reading their
// grids, button states, the message box and recorded requests. ApprenticeTest fills the apprentice
// list and a confirming message-box hint before opening. CandidateTest fills two candidate pages
// for kind 2, the first with more rows than the grid shows. Each page answer is published with kOk
// as its success code.
constexpr uint32_t kOk = 0x80000000u;

class ApprenticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& w = quenby::SocialWorld();
        // The true flag on 302 leaves it out of the grid, so grid index 1 is 303.
        w.apprentices = {{301, L"\u5c0f\u7ea2", false}, {302, L"\u9690\u85cf", true}, {303, L"\u963f\u5f3a", false}};
        quenby::SimHint box;
        // Hint 3053 is a kind 2 message box whose %s takes the apprentice's name.
        box.msgBoxKind = 2;
        box.text = L"\u786e\u5b9a\u5c06%s\u9010\u51fa\u5e08\u95e8\uff1f";
        tb.Sim().SetHint(3053, box);
        KZ::OpenApprenticeService();
    }
    CEGUI::Listbox* Grid() { return dynamic_cast<CEGUI::Listbox*>(tb.Window("ApprenticeFrame/Grid")); }
    CTestbed tb;
};

TEST_F(ApprenticeTest, ListsApprenticesLeavingOutExcludedOnes) {
    ASSERT_TRUE(tb.Shown(L"ApprenticeFrame"));
    ASSERT_EQ(Grid()->getItemCount(), 2u);
    EXPECT_EQ(Grid()->getListboxItemFromIndex(1)->getID(), 303u);
    tb.Sim().ClearRequests();
    tb.Click("ApprenticeFrame/KickoutButton");  // nothing selected
    EXPECT_FALSE(tb.Shown(L"MessageFrame"));
}

TEST_F(ApprenticeTest, ExpelsOnlyOnTheConfirmingAnswer) {
    // Index 1 is apprentice 303, because 302 is left out.
    Grid()->setItemSelectState(static_cast<size_t>(1), true);
    tb.Click("ApprenticeFrame/KickoutButton");
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    // The box text carries the chosen name.
    EXPECT_NE(tb.Hints().back().find(L"\u963f\u5f3a"), std::wstring::npos);
    tb.Click("MessageFrame/CancelButton");
    // Cancel closes the box without expelling and keeps the list open.
    EXPECT_EQ(tb.Sim().CountRequests("IMasterMgr::Expel"), 0u);
    EXPECT_TRUE(tb.Shown(L"ApprenticeFrame"));
    tb.Click("ApprenticeFrame/KickoutButton");
    tb.Click("MessageFrame/OKButton");
    // OK expels, ends the NPC talk and closes the list.
    EXPECT_EQ(tb.Sim().CountRequests("IMasterMgr::Expel"), 1u);
    EXPECT_EQ(tb.Sim().CountRequests("CNpcTalkFrame::EndTalk"), 1u);
    EXPECT_FALSE(tb.Shown(L"ApprenticeFrame"));
}

TEST_F(ApprenticeTest, ClosingEndsTheDialogue) {
    tb.Click("ApprenticeFrame/CancelButton");
    EXPECT_FALSE(tb.Shown(L"ApprenticeFrame"));
    EXPECT_EQ(tb.Sim().CountRequests("CNpcTalkFrame::EndTalk"), 1u);
}

class CandidateTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().Hero().level = 40;
        tb.Sim().Hero().id = 10001;
        auto& w = quenby::SocialWorld();
        for (uint8_t page = 0; page < 2; ++page)
            for (int i = 0; i < (page == 0 ? 25 : 2); ++i) {
                STRU_MASTER_CANDIDATE c;
                // Row 1 of page 0 has the hero's own id, 10001. Other ids are 500 + page * 100 +
                // i, for example 600 for page 1, row 0.
                c.playerId = page == 0 && i == 1 ? 10001 : 500 + page * 100 + i;
                const std::wstring name = L"\u5f92\u5f1f" + std::to_wstring(i);
                std::copy(name.begin(), name.end(), c.name);
                c.level = static_cast<uint8_t>(10 + i);
                w.candidates[{2, page}].push_back(c);
            }
        // Page 1 is the last page for kind 2.
        w.lastCandidatePage[2] = 1;
    }
    CEGUI::MultiColumnList* Grid() { return dynamic_cast<CEGUI::MultiColumnList*>(tb.Window("CandidateFrame/Grid")); }
    bool Enabled(const char* path) { return !tb.Window(path)->isDisabled(); }
    CTestbed tb;
};

TEST_F(CandidateTest, TheDialogueOpensItByLevelAndAsksPageZero) {
    tb.Sim().SetHintText(3050, L"too old");
    tb.Sim().SetHintText(3046, L"too young");
    // At level 40, kind 1 refuses with 3050; kind 2 opens and asks for page 0. At level 20, kind 2
    // refuses with 3046.
    EXPECT_FALSE(KZ::OpenCandidateService(1));
    EXPECT_EQ(tb.Hints().back(), L"too old");
    ASSERT_TRUE(KZ::OpenCandidateService(2));
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "IMasterMgr::RequestCandidates(2,0)");
    EXPECT_TRUE(tb.Window("CandidateFrame/TitlePrentice")->isVisible());
    EXPECT_FALSE(tb.Window("CandidateFrame/TitleMaster")->isVisible());
    tb.Sim().Hero().level = 20;
    EXPECT_FALSE(KZ::OpenCandidateService(2));
    EXPECT_EQ(tb.Hints().back(), L"too young");
}

TEST_F(CandidateTest, PagesFollowTheAnswers) {
    ASSERT_TRUE(KZ::OpenCandidateService(2));
    quenby::PublishCandidatePage(kOk, 0);
    EXPECT_EQ(Grid()->getRowCount(), 20u);  // 25 on the page, 20 rows shown
    EXPECT_FALSE(Enabled("CandidateFrame/PreButton"));
    EXPECT_TRUE(Enabled("CandidateFrame/NextButton"));
    tb.Sim().ClearRequests();
    tb.Click("CandidateFrame/NextButton");
    EXPECT_EQ(tb.Sim().Requests().back().Text(), "IMasterMgr::RequestCandidates(2,1)");
    quenby::PublishCandidatePage(kOk, 1);
    EXPECT_EQ(Grid()->getRowCount(), 2u);
    EXPECT_TRUE(Enabled("CandidateFrame/PreButton"));
    EXPECT_FALSE(Enabled("CandidateFrame/NextButton"));
    quenby::PublishCandidatePage(kOk, 7);  // beyond the last page: stays on page 1
    EXPECT_EQ(Grid()->getRowCount(), 2u);
    tb.Sim().SetHintText(3060, L"busy");
    // A failed answer shows its hint and keeps the page already shown.
    quenby::PublishCandidatePage(3060, 0);
    EXPECT_EQ(tb.Hints().back(), L"busy");
    EXPECT_EQ(Grid()->getRowCount(), 2u);
    tb.Click("CandidateFrame/PreButton");  // moves back at once
    EXPECT_EQ(Grid()->getRowCount(), 20u);
    EXPECT_FALSE(Enabled("CandidateFrame/PreButton"));
}

TEST_F(CandidateTest, TalksWithACandidateOnlyOnceAsAContact) {
    ASSERT_TRUE(KZ::OpenCandidateService(2));
    quenby::PublishCandidatePage(kOk, 0);
    ChooseRow(Grid(), 1);  // the hero's own row
    // The send button is disabled on the hero's own row.
    EXPECT_FALSE(Enabled("CandidateFrame/SendButton"));
    ChooseRow(Grid(), 3);
    EXPECT_TRUE(Enabled("CandidateFrame/SendButton"));
    tb.Sim().ClearRequests();
    tb.Click("CandidateFrame/SendButton");
    tb.Click("CandidateFrame/SendButton");
    EXPECT_EQ(tb.Sim().CountRequests("IFriendMgr::AddContact"), 1u);
    // The second click opens the talk again without adding another contact, and the frame stays
    // open.
    EXPECT_EQ(tb.Sim().CountRequests("ITalkWndMgr::OpenTalk"), 2u);
    EXPECT_TRUE(tb.Shown(L"CandidateFrame"));
}

}  // namespace
