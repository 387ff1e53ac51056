// Head pictures: the friend centre draws each changed picture into its widget's render texture
// once, follows pictures that arrive late or are withdrawn; the upload window loads, fits, turns,
// crops, previews and uploads a picture and follows the transfer to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/social/FriendCenterFrame.h"
#include "frames/social/HeadUpdateFrame.h"
#include "moltra/Engine.h"
#include "quenby/Letters.h"
#include "quenby/Sim.h"
#include "quenby/SimItems.h"
#include "wendrel/KZGUITexture.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"
#include "ximage/XImage.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kClear = 0x00FFFFFFu;
constexpr uint32_t kCanvas = 0xFF6B9A94u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

uint32_t Pixel(const KZ::CRenderPicture& picture, int x, int y) {
    ITextureSurface* surface = picture.GetSurface();
    return surface ? surface->GetPixels()[y * surface->GetWidth() + x] : 0xDEADBEEFu;
}

uint32_t Version(const KZ::CRenderPicture& picture) {
    ITextureSurface* surface = picture.GetSurface();
    return surface ? surface->GetVersion() : 0;
}

LPARAM At(int x, int y) { return static_cast<LPARAM>(y << 16 | x); }

// --- the friend centre ---------------------------------------------------------------------------

class CentreHeadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().State().state = 0;
        tb.Sim().Hero().objectId = 5003;  // the hero is the third person
        auto& letters = quenby::LettersWorld();
        for (int i = 0; i < 14; ++i)
            letters.persons.push_back(quenby::MakeCenterPerson(5001 + i, L"p" + std::to_wstring(i), 20, true, 0));
        tb.Wnd().ShowFrame(L"FriendCenterFrame", true, true);
        auto* tabs = dynamic_cast<CEGUI::TabControl*>(tb.Window("FriendCenterFrame/TabCtrl"));
        ASSERT_NE(tabs, nullptr);
        tabs->setSelectedTabAtIndex(1);
        centre = dynamic_cast<KZ::CFriendCenterFrame*>(tb.Wnd().GetDlg(L"FriendCenterFrame", false));
        ASSERT_NE(centre, nullptr);
        // The first frame fills the behaviour's tick list; the second fetches and draws.
        tb.Tick();
        tb.Tick();
    }
    const KZ::CRenderPicture& Head(int index) { return centre->GetHeadBinding(index).picture; }
    // The surface versions of the hero's and the twelve cells' pictures.
    std::vector<uint32_t> Versions() {
        std::vector<uint32_t> out;
        for (int i = 0; i <= KZ::CFriendCenterFrame::kCells; ++i)
            out.push_back(Version(Head(i)));
        return out;
    }
    // Which pictures were drawn since the versions were taken.
    std::vector<int> Drawn(const std::vector<uint32_t>& before) {
        std::vector<int> out;
        const std::vector<uint32_t> now = Versions();
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != before[i])
                out.push_back(static_cast<int>(i));
        return out;
    }

    CTestbed tb;
    KZ::CFriendCenterFrame* centre = nullptr;
};

TEST_F(CentreHeadsTest, ChangedPicturesAreDrawnOnceIntoTheirWidgets) {
    // Every widget shows its own render texture, and without pictures each is cleared once.
    for (int i = 0; i <= KZ::CFriendCenterFrame::kCells; ++i) {
        ASSERT_NE(Head(i).GetSurface(), nullptr) << i;
        EXPECT_EQ(Pixel(Head(i), 5, 5), kClear) << i;
    }
    auto before = Versions();
    for (int i = 0; i < 5; ++i)
        tb.Tick();
    EXPECT_TRUE(Drawn(before).empty()) << "nothing changed, nothing drawn";

    struct Case {
        const char* name;
        int32_t playerId;
        uint32_t colour;
        std::vector<int> drawn;  // 0 the hero, n the cell n
    };
    const std::vector<Case> cases = {
        {"a person's picture arrives", 5001, 0xFFFF0000u, {1}},
        {"the hero's picture shows in his own place and in his cell", 5003, 0xFF00FF00u, {0, 3}},
        {"a picture of nobody shown changes nothing", 9999, 0xFF123456u, {}},
        {"a second picture of the same person replaces the first", 5001, 0xFF0000FFu, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        before = Versions();
        quenby::SetHeadPicture(c.playerId, c.colour);
        tb.Tick();
        tb.Tick();
        EXPECT_EQ(Drawn(before), c.drawn);
        for (int index : c.drawn) {
            EXPECT_EQ(Pixel(Head(index), 5, 5), c.colour) << index;
            EXPECT_EQ(Pixel(Head(index), 100, 100), kClear) << "beyond the widget's size: " << index;
        }
    }
    // Cells are drawn at the first cell's size: the picture's frame (the background's colour halved)
    // reaches its last pixel, and the face is in the middle.
    const CEGUI::Sizef cell = tb.Window("FriendCenterFrame/PersonImg1")->getPixelSize();
    const int last = static_cast<int>(cell.d_width) - 1;
    EXPECT_EQ(Pixel(Head(1), last, last), 0xFF00007Fu);
    EXPECT_EQ(Pixel(Head(1), last / 2, last / 2), 0xFFF2CDA8u);
    EXPECT_EQ(Pixel(Head(1), last + 1, 0), kClear);

    // The toolkit takes the drawn pixels before it next draws.
    CEGUI::CKZGUITexture* texture = Head(1).GetTexture();
    const uint32_t uploads = texture->GetUploadCount();
    quenby::SetHeadPicture(5001, kRed);
    tb.Tick();
    tb.Tick();
    tb.Tick();
    EXPECT_EQ(texture->GetUploadCount(), uploads + 1);
}

TEST_F(CentreHeadsTest, LateAndWithdrawnPicturesAndTheHiddenWindow) {
    // Still loading: asked for every frame, drawn only once ready.
    auto before = Versions();
    quenby::SetHeadPicture(5002, kBlue, false);
    for (int i = 0; i < 4; ++i)
        tb.Tick();
    EXPECT_TRUE(Drawn(before).empty());
    ASSERT_TRUE(quenby::MarkHeadPictureReady(5002));
    tb.Tick();
    tb.Tick();
    EXPECT_EQ(Drawn(before), (std::vector<int>{2}));
    EXPECT_EQ(Pixel(Head(2), 5, 5), kBlue);

    // Withdrawn: unbound but not redrawn, so the last picture stays until the page is filled again.
    before = Versions();
    ASSERT_TRUE(quenby::WithdrawHeadPicture(5002));
    tb.Tick();
    tb.Tick();
    EXPECT_TRUE(Drawn(before).empty());
    EXPECT_EQ(Pixel(Head(2), 5, 5), kBlue);
    tb.Publish(0x20127E);  // the people arrive again
    tb.Tick();
    tb.Tick();
    EXPECT_EQ(Pixel(Head(2), 5, 5), kClear);

    // The next page empties two cells: they lose the last page's pictures.
    quenby::SetHeadPicture(5012, kRed);
    tb.Tick();
    tb.Tick();
    EXPECT_EQ(Pixel(Head(12), 5, 5), kRed);
    ASSERT_TRUE(tb.Click("FriendCenterFrame/TurnImg1"));
    tb.Tick();
    tb.Tick();
    EXPECT_EQ(centre->GetCellPlayer(11), -1);
    EXPECT_EQ(Pixel(Head(12), 5, 5), kClear);
    ASSERT_TRUE(tb.Click("FriendCenterFrame/TurnImg"));
    tb.Tick();
    tb.Tick();

    // While hidden neither fetch nor draw runs; the pending picture shows on the next show.
    tb.Wnd().ShowFrame(L"FriendCenterFrame", false, true);
    before = Versions();
    quenby::SetHeadPicture(5004, kRed);
    tb.Tick();
    tb.Tick();
    EXPECT_TRUE(Drawn(before).empty());
    tb.Wnd().ShowFrame(L"FriendCenterFrame", true, true);
    tb.Tick();
    tb.Tick();
    EXPECT_EQ(Pixel(Head(4), 5, 5), kRed);

}

// --- the upload window ---------------------------------------------------------------------------

class HeadUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().State().state = 0;
        dir = fs::path(tb.GameDir()) / "pictures";
        fs::create_directories(dir);
        tb.Wnd().ShowFrame(L"HeadUpdateFrame", true, true);
        frame = dynamic_cast<KZ::CHeadUpdateFrame*>(tb.Wnd().GetDlg(L"HeadUpdateFrame", false));
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->IsCreated());
    }
    // A picture file: the left half red, the right half blue.
    std::string Picture(const std::string& name, uint32_t w, uint32_t h, uint32_t type) {
        CxImage image;
        image.Create(w, h, 24, type);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                image.SetPixelColor(static_cast<int32_t>(x), static_cast<int32_t>(y),
                                    CxImage::RGBtoRGBQUAD(x < w / 2 ? 0x0000FF : 0xFF0000));
        const std::string path = (dir / name).string();
        EXPECT_TRUE(image.Save(path.c_str(), type));
        return path;
    }
    // The player chooses a file through the chooser the choose button opens.
    void Choose(const std::string& path) {
        ASSERT_TRUE(tb.Click("HeadUpdateFrame/Button3"));
        ASSERT_TRUE(tb.Shown(L"OpenFileFrame"));
        auto* name = tb.Window("OpenFileFrame/FileName");
        ASSERT_NE(name, nullptr);
        name->setText(ToGuiString(std::wstring(path.begin(), path.end())));
        ASSERT_TRUE(tb.Click("OpenFileFrame/Open"));
        tb.Tick();
    }
    bool Enabled(int button) {
        CEGUI::Window* window = tb.Window("HeadUpdateFrame/Button" + std::to_string(button));
        return window && !window->isDisabled();
    }
    void Press(int x, int y) { tb.Mgr().WndProc(nullptr, WM_LBUTTONDOWN, 0, At(x, y)); }
    void Release(int x, int y) { tb.Mgr().WndProc(nullptr, WM_LBUTTONUP, 0, At(x, y)); }
    CEGUI::Vector2f Corner(const char* path) {
        const CEGUI::Rectf rect = tb.Window(path)->getUnclippedOuterRect().get();
        return CEGUI::Vector2f(rect.left(), rect.top());
    }
    std::vector<uint32_t> PicturePixels() {
        ITextureSurface* s = frame->GetPictureTexture()->GetSurface();
        return std::vector<uint32_t>(s->GetPixels(), s->GetPixels() + s->GetWidth() * s->GetHeight());
    }

    CTestbed tb;
    fs::path dir;
    KZ::CHeadUpdateFrame* frame = nullptr;
};

TEST_F(HeadUploadTest, PicturesAreFittedToTheCanvas) {
    struct Case {
        const char* name;
        uint32_t w, h, type;
        uint32_t fitW, fitH;
        float offX, offY;
    };
    const std::vector<Case> cases = {
        {"halved", 1024, 768, CXIMAGE_FORMAT_JPG, 512, 384, 0, 64},
        {"single-precision factor truncates", 100, 50, CXIMAGE_FORMAT_PNG, 175, 87, 168, 212},
        {"an exact factor", 88, 44, CXIMAGE_FORMAT_PNG, 176, 88, 168, 212},
        {"between the bounds keeps its size", 300, 200, CXIMAGE_FORMAT_PNG, 300, 200, 106, 156},
        {"long and thin is not enlarged after", 100, 1000, CXIMAGE_FORMAT_PNG, 51, 512, 230, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(Picture("fit.png", c.w, c.h, c.type));
        ASSERT_TRUE(frame->IsPictureLoaded());
        EXPECT_EQ(frame->GetFittedWidth(), c.fitW);
        EXPECT_EQ(frame->GetFittedHeight(), c.fitH);
        EXPECT_EQ(frame->GetViewOffsetX(), c.offX);
        EXPECT_EQ(frame->GetViewOffsetY(), c.offY);
        EXPECT_EQ(frame->GetPicture().GetWidth(), 512u);
        EXPECT_EQ(frame->GetPictureTexture()->GetWidth(), 512);
        EXPECT_TRUE(Enabled(4));
        EXPECT_TRUE(tb.Window("HeadUpdateFrame/HeadImage4")->isVisible());
    }
}

TEST_F(HeadUploadTest, BadFilesLeaveNothingShownAndAClosedChooserKeepsThePicture) {
    Choose(Picture("good.png", 300, 200, CXIMAGE_FORMAT_PNG));
    ASSERT_TRUE(frame->IsPictureLoaded());
    // Closed without a file: the picture stays.
    ASSERT_TRUE(tb.Click("HeadUpdateFrame/Button3"));
    tb.Wnd().ShowFrame(L"OpenFileFrame", false, false);
    tb.Tick();
    EXPECT_TRUE(frame->IsPictureLoaded());
    EXPECT_TRUE(Enabled(4));

    std::ofstream((dir / "junk.png").string()) << "not a picture at all";
    struct Case {
        const char* name;
        std::string path;
        std::wstring hint;
    };
    const std::vector<Case> cases = {
        {"a BMP", Picture("old.bmp", 40, 40, CXIMAGE_FORMAT_BMP), L"3093"},
        {"no picture", (dir / "junk.png").string(), L"3092"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(Picture("good.png", 300, 200, CXIMAGE_FORMAT_PNG));
        ASSERT_TRUE(frame->IsPictureLoaded());
        Choose(c.path);
        EXPECT_FALSE(frame->IsPictureLoaded());
        EXPECT_FALSE(Enabled(4));
        EXPECT_FALSE(tb.Window("HeadUpdateFrame/HeadImage0_1")->isVisible());
        EXPECT_FALSE(tb.Window("HeadUpdateFrame/HeadImage3")->isVisible());
        ASSERT_FALSE(tb.Hints().empty());
        EXPECT_EQ(tb.Hints().back(), c.hint);
    }
}

TEST_F(HeadUploadTest, TurnMoveCropPreviewAndUpload) {
    Choose(Picture("me.png", 300, 200, CXIMAGE_FORMAT_PNG));
    tb.Tick();
    // The view shows the canvas from the picture's corner; the previews the crop frame's square.
    EXPECT_EQ(Pixel(frame->GetView(), 0, 0), kRed);
    EXPECT_EQ(Pixel(frame->GetView(), 310, 0), kCanvas);
    EXPECT_EQ(Pixel(frame->GetPreview(1), 0, 0), kRed);      // picture (80, 80)
    EXPECT_EQ(Pixel(frame->GetPreview(1), 100, 0), kBlue);   // picture (180, 80)
    EXPECT_EQ(Pixel(frame->GetPreview(1), 200, 0), 0xFF000000u) << "beyond the preview: black";

    // Four quarter turns give the picture back; one does not.
    const std::vector<uint32_t> loaded = PicturePixels();
    for (int turn = 1; turn <= 4; ++turn) {
        ASSERT_TRUE(tb.Click("HeadUpdateFrame/Button2"));
        EXPECT_EQ(PicturePixels() == loaded, turn == 4) << turn;
    }
    ASSERT_TRUE(tb.Click("HeadUpdateFrame/Button1"));
    ASSERT_TRUE(tb.Click("HeadUpdateFrame/Button2"));
    EXPECT_EQ(PicturePixels(), loaded);

    // The picture drags under the view and stops at the canvas edges.
    const CEGUI::Vector2f view = Corner("HeadUpdateFrame/HeadImage0");
    const int vx = static_cast<int>(view.d_x), vy = static_cast<int>(view.d_y);
    tb.MoveMouse(vx + 4, vy + 4);
    Press(vx + 4, vy + 4);
    tb.MoveMouse(vx + 54, vy + 34);
    EXPECT_EQ(frame->GetViewOffsetX(), 56.f);
    EXPECT_EQ(frame->GetViewOffsetY(), 126.f);
    tb.MoveMouse(vx + 314, vy + 34);
    EXPECT_EQ(frame->GetViewOffsetX(), 0.f) << "stops at the canvas's near edge";
    tb.MoveMouse(vx + 4, vy + 34);
    EXPECT_EQ(frame->GetViewOffsetX(), 512.f - 320.f) << "cut at the canvas's far edge";
    EXPECT_EQ(frame->GetViewOffsetY(), 126.f);
    Release(vx + 4, vy + 34);

    // The crop frame drags inside the working area; the overlay follows it.
    CEGUI::Window* crop = tb.Window("HeadUpdateFrame/HeadImage1");
    CEGUI::Window* overlay = tb.Window("HeadUpdateFrame/CtImage0");
    const CEGUI::Vector2f corner = Corner("HeadUpdateFrame/HeadImage1");
    const int cx = static_cast<int>(corner.d_x) + 80, cy = static_cast<int>(corner.d_y) + 80;
    tb.MoveMouse(cx, cy);
    Press(cx, cy);
    // In small steps, as a hand moves: the frame follows the pointer until it meets the top edge.
    for (int step = 1; step <= 12; ++step)
        tb.MoveMouse(cx + std::min(step, 3) * 10, cy - step * 10);
    Release(cx + 30, cy - 120);
    EXPECT_EQ(crop->getPosition(), CEGUI::UVector2(CEGUI::UDim(0, 110), CEGUI::UDim(0, 0)));
    EXPECT_EQ(overlay->getPosition(), CEGUI::UVector2(CEGUI::UDim(0, 110), CEGUI::UDim(0, 0)));

    // Upload: the second preview goes as a real JPEG, the temporary file is gone, the bar follows.
    tb.Tick();
    ASSERT_TRUE(tb.Click("HeadUpdateFrame/Button4"));
    EXPECT_FALSE(fs::exists(fs::path(tb.GameDir()) / "Temp_HeadUp.jpg"));
    const auto& letters = quenby::LettersWorld();
    ASSERT_FALSE(letters.uploadedBytes.empty());
    CxImage sent(letters.uploadedBytes.data(), static_cast<uint32_t>(letters.uploadedBytes.size()), CXIMAGE_FORMAT_UNKNOWN);
    EXPECT_EQ(sent.GetType(), static_cast<uint32_t>(CXIMAGE_FORMAT_JPG));
    EXPECT_EQ(sent.GetWidth(), 256u);
    EXPECT_TRUE(tb.Shown(L"CommonProgressFrame"));
    auto* bar = dynamic_cast<CEGUI::ProgressBar*>(tb.Window("CommonProgressFrame/ProgressBar"));
    ASSERT_NE(bar, nullptr);
    struct Step {
        uint8_t state;
        int32_t done, total;
        float bar;
    };
    for (const Step& s : std::vector<Step>{{1, 55, 100, 0.5f}, {1, 0, 0, 0.f}, {2, 300, 100, 1.f}}) {
        quenby::SetUploadProgress(s.state, s.done, s.total);
        tb.Tick(1000);
        EXPECT_FLOAT_EQ(bar->getProgress(), s.bar) << s.done << "/" << s.total;
        EXPECT_TRUE(tb.Shown(L"CommonProgressFrame"));
    }
    quenby::SetUploadProgress(3, 100, 100);
    tb.Tick(1000);
    tb.Tick(1000);
    EXPECT_FALSE(tb.Shown(L"CommonProgressFrame"));
    const std::vector<std::wstring> hints = tb.Hints();
    ASSERT_GE(hints.size(), 2u);
    EXPECT_EQ(std::vector<std::wstring>(hints.end() - 2, hints.end()), (std::vector<std::wstring>{L"3087", L"3111"}));
    const std::vector<std::string> requests = tb.Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "IRequestSender::ReportHeadPictureUploaded()"), 1);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(2));
    EXPECT_FALSE(Enabled(3));
    EXPECT_FALSE(Enabled(4));
    EXPECT_TRUE(Enabled(5));
}

TEST_F(HeadUploadTest, AFailedTransferAndAPictureUnderReview) {
    Choose(Picture("me.jpg", 300, 200, CXIMAGE_FORMAT_JPG));
    tb.Tick();
    ASSERT_TRUE(tb.Click("HeadUpdateFrame/Button4"));
    quenby::SetUploadProgress(4, 10, 100);
    tb.Tick(1000);
    EXPECT_FALSE(tb.Shown(L"CommonProgressFrame"));
    EXPECT_EQ(tb.Hints().back(), L"3086");
    EXPECT_TRUE(Enabled(3)) << "a failed upload may be tried again";

    // Under review every show stops turning and choosing and offers the question.
    quenby::Items().heroInfo.byHeadState = 1;
    tb.Wnd().ShowFrame(L"HeadUpdateFrame", false, true);
    tb.Wnd().ShowFrame(L"HeadUpdateFrame", true, true);
    EXPECT_FALSE(frame->IsPictureLoaded());
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(2));
    EXPECT_FALSE(Enabled(3));
    EXPECT_FALSE(Enabled(4));
    EXPECT_TRUE(Enabled(5));
}

}  // namespace

// The friend centre's picture button opens the upload window; both windows' head-picture question
// switches the media on through the video manager when confirmed, and only then.
TEST_F(CentreHeadsTest, TheHeadQuestionsConfirmedSwitchTheMediaOn) {
    ASSERT_TRUE(tb.Click("FriendCenterFrame/Button1"));
    ASSERT_TRUE(tb.Shown(L"HeadUpdateFrame"));
    // The question is offered while the picture is under review.
    quenby::Items().heroInfo.byHeadState = 1;
    tb.Publish(0x20127F);
    struct Case {
        const char* button;
        MsgValue tag;
        MsgValue answer;
        size_t switches;
    };
    const Case cases[] = {
        {"FriendCenterFrame/Button2", 0, 2, 1},
        {"FriendCenterFrame/Button2", 0, 1, 0},
        {"HeadUpdateFrame/Button5", KZ::CHeadUpdateFrame::kQuestionTag, 2, 1},
        {"HeadUpdateFrame/Button5", KZ::CHeadUpdateFrame::kQuestionTag, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " answer " + std::to_string(c.answer));
        // Only the asking window is up, so the click lands on its button.
        const bool upload = std::string(c.button).rfind("HeadUpdateFrame", 0) == 0;
        tb.Wnd().ShowFrame(L"MessageFrame", false, true);
        tb.Wnd().ShowFrame(L"HeadUpdateFrame", upload, true);
        ASSERT_TRUE(tb.Click(c.button));
        tb.Sim().ClearRequests();
        tb.Publish(MSG_MSGBOX_ANSWER, c.tag, c.answer);
        EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::SwitchMedia"), c.switches);
        // Any answer ends the question: a second one switches nothing.
        tb.Publish(MSG_MSGBOX_ANSWER, c.tag, 2);
        EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::SwitchMedia"), c.switches);
    }
}
