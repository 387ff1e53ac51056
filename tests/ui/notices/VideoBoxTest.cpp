// The guide-video box: the video table of "data/cfg/GuideVideo.xml", the slide in and out by the
// frame tick, the media player's calls, and the box without a media library.
#include <gtest/gtest.h>

#include <fstream>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/common/VideoBoxFrame.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// A media player of the test's own that records its calls.
struct CFakePlayer : IMediaFilePlay {
    void Close() override { calls.push_back("Close"); }
    void Release() override { calls.push_back("Release"); }
    void Stop() override { calls.push_back("Stop"); }
    // Only whether a callback was passed is recorded, so a detach followed by an attach shows up
    // as two separate entries.
    void SetCallBack(ICorlithCallBack* cb) override { calls.push_back(cb ? "SetCallBack(box)" : "SetCallBack(null)"); }
    // Play's result comes from playResult, so a test can make the box see a refused file.
    bool Play(const char* file) override {
        calls.push_back(std::string("Play(") + file + ")");
        return playResult;
    }
    // IsFinished records nothing, so ticks that only poll the player leave calls empty.
    bool IsFinished() override { return finished; }
    void SetVideoModule(HMODULE) override { calls.push_back("SetVideoModule"); }
    std::vector<std::string> calls;
    bool playResult = true;
    bool finished = false;
};

class VideoBoxTest : public ::testing::Test {
protected:
    // The dialog is looked up on every call rather than cached, so the helper also works before
    // the box has been created.
    KZ::CVideoBoxFrame* Box() { return dynamic_cast<KZ::CVideoBoxFrame*>(tb.Wnd().GetDlg(L"VideoBoxFrame", true)); }
    // Runs ticks until the slide state is reached (at most 100), collecting x after each.
    std::vector<float> TickUntil(int32_t state) {
        std::vector<float> xs;
        // The loop stops once the state is reached, or after 100 ticks so a broken slide cannot
        // hang the test. The last x pushed is therefore the one at which the state was reached.
        // The vector is empty if the box already starts in that state.
        for (int i = 0; i < 100 && Box()->GetSlideState() != state; ++i) {
            Box()->UpdateScenePosition(16);
            xs.push_back(Box()->GetX());
        }
        return xs;
    }
    CTestbed tb;
};

TEST_F(VideoBoxTest, SlidesInPlaysAndSlidesOut) {
    CFakePlayer player;
    // The fake is a local, so the manager's pointer to it is cleared at the end of the test,
    // before the player goes out of scope.
    tb.Mgr().SetMediaFilePlay(&player);
    tb.Publish(0x2004DF, 0, 2);  // the game asks for video 2
    KZ::CVideoBoxFrame* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(tb.Shown(L"VideoBoxFrame"));
    EXPECT_EQ(box->GetWidth(), 200);
    // Off screen means x is minus the width, -200.
    EXPECT_FLOAT_EQ(box->GetX(), -200.f) << "it starts off screen";
    const std::vector<float> xs = TickUntil(KZ::CVideoBoxFrame::kShown);
    ASSERT_GE(xs.size(), 3u);
    // The first tick moves 15 from -200. At that pace the box reaches -5, overshoots to 10 on the
    // next tick, and the final tick sets 0 and enters kShown.
    EXPECT_FLOAT_EQ(xs[0], -185.f);
    EXPECT_FLOAT_EQ(xs[xs.size() - 3], -5.f);
    EXPECT_FLOAT_EQ(xs[xs.size() - 2], 10.f);
    EXPECT_FLOAT_EQ(xs.back(), 0.f) << "past the edge it snaps back";
    // Nothing is played while the box is still sliding.
    EXPECT_TRUE(player.calls.empty());
    box->UpdateScenePosition(16);  // shown: the pending video starts
    // Before playing, the box stops the player and detaches, then attaches itself and plays the
    // table's file for id 2.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Stop", "SetCallBack(null)", "SetCallBack(box)",
                                                      "Play(video/guide/battle.avi)"}));
    // Once started, the request is cleared (-1), so later ticks do not start the video again.
    EXPECT_EQ(box->GetPendingVideo(), -1);
    EXPECT_TRUE(tb.Window("VideoBoxFrame/RichText1")->isVisible());
    player.calls.clear();
    box->UpdateScenePosition(16);
    EXPECT_TRUE(player.calls.empty()) << "playing";
    // When the player reports it has finished, the next tick stops it, detaches the callback and
    // begins the slide out.
    player.finished = true;
    box->UpdateScenePosition(16);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Stop", "SetCallBack(null)"}));
    EXPECT_EQ(box->GetSlideState(), KZ::CVideoBoxFrame::kSlidingOut);
    TickUntil(KZ::CVideoBoxFrame::kOut);
    EXPECT_FLOAT_EQ(box->GetX(), -200.f) << "out ends at exactly minus the width";
    EXPECT_TRUE(tb.Shown(L"VideoBoxFrame")) << "the box stays shown off screen";

    // A refused file slides out; a second message restarts from where the box is.
    player.finished = false;
    player.playResult = false;
    // 99 has no entry in the table; the message still slides the box in again from where it
    // stands.
    box->OnGameMessage(99);
    TickUntil(KZ::CVideoBoxFrame::kShown);
    player.calls.clear();
    box->UpdateScenePosition(16);
    // A refused Play ends the same way as a finished video, with the callback detached last and
    // the box sliding out.
    EXPECT_EQ(player.calls.back(), "SetCallBack(null)");
    EXPECT_NE(std::find(player.calls.begin(), player.calls.end(), "Play()"), player.calls.end())
        << "an unknown number plays an empty name";
    EXPECT_EQ(box->GetSlideState(), KZ::CVideoBoxFrame::kSlidingOut);
    tb.Mgr().SetMediaFilePlay(nullptr);
}

TEST_F(VideoBoxTest, WithoutTheMediaLibraryTheBoxSaysSoAndRetracts) {
    // No player is installed here, so the box has no media library to use once it is shown.
    tb.Publish(0x2004DF, 0, 1);
    KZ::CVideoBoxFrame* box = Box();
    TickUntil(KZ::CVideoBoxFrame::kShown);
    box->UpdateScenePosition(16);
    EXPECT_TRUE(box->IsVideoUnavailable());
    EXPECT_EQ(tb.Window("VideoBoxFrame/RichText1")->getText(), ToGuiString(L"视频不可用"));
    // Unlike a refused file, the unavailable message keeps the box on screen until the player
    // retracts it.
    EXPECT_EQ(box->GetSlideState(), KZ::CVideoBoxFrame::kShown) << "it stays until retracted";
    // The Into button both starts the slide out and hides the text.
    ASSERT_TRUE(tb.Click("VideoBoxFrame/Into"));
    EXPECT_EQ(box->GetSlideState(), KZ::CVideoBoxFrame::kSlidingOut);
    EXPECT_FALSE(tb.Window("VideoBoxFrame/RichText1")->isVisible());
    // The media module is only ever looked for in the game folder, by full path.
    const std::wstring path = KZ::CVideoBoxFrame::MediaModulePath(L"Corlith.DLL");
    EXPECT_EQ(path.front(), L'/');
    // 12 characters are the slash plus the 11 of the module name, so the name sits directly under
    // an absolute folder.
    EXPECT_EQ(path.substr(path.size() - 12), L"/Corlith.DLL");
}

TEST_F(VideoBoxTest, TheVideoTable) {
    // The expected result shows the reading rules: for a duplicated id the first file wins, the
    // entry marked IsVisited FALSE is left out, an entry with no id is stored under 0, and neither
    // the "other" element nor the later id 4 entry end up in the table.
    CTestbed::WriteFile("data/cfg/TestVideo.xml",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<guidevideo>\n"
                        "  <videofile id=\"1\" file=\"a.avi\"/>\n"
                        "  <videofile id=\"1\" file=\"twice.avi\"/>\n"
                        "  <videofile id=\"2\" file=\"b.avi\" IsVisited=\"FALSE\"/>\n"
                        "  <videofile file=\"noid.avi\"/>\n"
                        "  <other id=\"3\" file=\"c.avi\"/>\n"
                        "  <videofile id=\"4\" file=\"d.avi\"/>\n"
                        "</guidevideo>\n");
    std::map<int32_t, std::wstring> table;
    KZ::CVideoBoxFrame::ReadVideoTable(L"data/cfg/TestVideo.xml", table);
    EXPECT_EQ(table, (std::map<int32_t, std::wstring>{{0, L"noid.avi"}, {1, L"a.avi"}}));
    table.clear();
    // A missing file leaves the table empty; nothing is thrown.
    KZ::CVideoBoxFrame::ReadVideoTable(L"data/cfg/NoSuchFile.xml", table);
    EXPECT_TRUE(table.empty());
    // The box's own table comes from the shipped GuideVideo.xml.
    EXPECT_EQ(Box()->GetVideos().size(), 4u) << "the shipped table";
}

}  // namespace
