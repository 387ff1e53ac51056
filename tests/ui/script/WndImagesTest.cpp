// Pictures in static-image windows: from image files (one imageset per file, parts named apart)
// and by reference.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <set>

#include "Testbed.h"
#include "wendrel/ImagesetMgr.h"
#include "win32/Win32.h"
#include "wnd/WndImages.h"

namespace {

const wchar_t* kFile = L"pictel/scene.png";

// Creates a window of the given type under the root of the default context, so it takes part in
// the GUI like a real window.
CEGUI::Window* MakeWindow(const char* type, const char* name) {
    CEGUI::Window* wnd = CEGUI::WindowManager::getSingleton().createWindow(type, name);
    CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow()->addChild(wnd);
    return wnd;
}

TEST(WndImages, PartsOfAFileAreDefinedOnceAndShown) {
    CTestbed tb;
    CEGUI::Window* picture = MakeWindow("GameLook/StaticImage", "ImgTest/Picture");
    // A null window loads nothing, not even the imageset for the file.
    EXPECT_FALSE(SetImageFromFile(kFile, 0, 0, 8, 8, nullptr, true)) << "no window: nothing loaded";
    EXPECT_FALSE(CEGUI::CImagesetMgr::IsImagesetPresent("pictel/scene.png"));

    // The part name depends on the file, left, top and scales but not on width and height. A 10 by
    // 11 and a 40 by 40 part at (2, 3) therefore share one name, the one SubImageName gives for
    // scales 1.
    ASSERT_TRUE(SetImageFromFile(kFile, 2, 3, 10, 11, picture, true));
    EXPECT_TRUE(CEGUI::CImagesetMgr::IsImagesetPresent("pictel/scene.png"));
    const std::wstring first = GetStaticImageName(picture);
    EXPECT_FALSE(first.empty());
    ASSERT_TRUE(SetImageFromFile(kFile, 2, 3, 40, 40, picture, true));
    EXPECT_EQ(first, GetStaticImageName(picture)) << "same left, top and scales: the first part";
    EXPECT_EQ(SubImageName(kFile, 2, 3, 1.f, 1.f), first);

    ASSERT_TRUE(SetImageFromFile(kFile, 0, 0, 4, 4, picture, false));
    EXPECT_EQ(std::wstring(kFile), GetStaticImageName(picture)) << "without the flag: the file's own image";

    EXPECT_TRUE(SetStaticImage(L"", picture));
    EXPECT_TRUE(GetStaticImageName(picture).empty()) << "an empty reference clears the picture";
}

TEST(WndImages, AWindowThatIsNoPictureIsLeftAloneWithTwoBoxes) {
    CTestbed tb;
    CEGUI::Window* button = MakeWindow("GameLook/Button", "ImgTest/Button");
    // Clearing the recorded boxes first makes the count below cover only this call.
    win32::ClearMessageBoxes();
    // The call returns true for a button, yet it shows two message boxes and leaves the button
    // without an image.
    EXPECT_TRUE(SetImageFromFile(kFile, 0, 0, 8, 8, button, true));
    const auto boxes = win32::MessageBoxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(L"非法使用", boxes[0].text);
    EXPECT_EQ(L"Falagard/StaticImage", boxes[0].caption);
    EXPECT_EQ(L"Error", boxes[1].text);
    EXPECT_TRUE(GetStaticImageName(button).empty());
}

TEST(WndImages, SubImageNamesAreUnambiguousAndBounded) {
    struct Case {
        int32_t left, top;
        float sx, sy;
    };
    // Pairs such as left 1, top 23 against left 12, top 3, or (1, 2, 31) against (1, 23, 1), would
    // read alike if the numbers were joined without separators. The negative left is one more
    // distinct case.
    const std::vector<Case> kCases = {
        {1, 23, 1.f, 1.f}, {12, 3, 1.f, 1.f}, {1, 2, 31.f, 1.f}, {1, 23, 1.5f, 1.f}, {1, 23, 1.f, 1.5f}, {-1, 23, 1.f, 1.f},
    };
    std::set<std::wstring> names;
    for (const Case& c : kCases) {
        const std::wstring name = SubImageName(L"ui/face.png", c.left, c.top, c.sx, c.sy);
        EXPECT_EQ(name, SubImageName(L"ui/face.png", c.left, c.top, c.sx, c.sy)) << "repeats for the same values";
        names.insert(name);
    }
    EXPECT_EQ(kCases.size(), names.size());
    // File names of 150 characters give names of at most 100 characters that still differ when
    // only the last character of the file name does.
    const std::wstring longA(150, L'a'), longB = std::wstring(149, L'a') + L"b";
    const std::wstring a = SubImageName(longA, 1, 2, 1.f, 1.f), b = SubImageName(longB, 1, 2, 1.f, 1.f);
    EXPECT_LE(a.size(), 100u);
    EXPECT_LE(b.size(), 100u);
    EXPECT_NE(a, b) << "long file names that differ only at the end stay apart";
}

TEST(WndImages, EmotionImagesetsAreMadeOnceForTheFacesTheGameHas) {
    CTestbed tb;
    STRU_EMOTION_FACE face{L"pictel/scene.png", L"Emotion7"};
    // The face source has a face only at index 7, so the first run makes one imageset named
    // Emotion7 and the second makes none.
    auto faces = [&](int index) -> const STRU_EMOTION_FACE* { return index == 7 ? &face : nullptr; };
    EXPECT_EQ(1, LoadEmotionImagesets(faces));
    EXPECT_TRUE(CEGUI::CImagesetMgr::IsImagesetPresent("Emotion7"));
    EXPECT_EQ(0, LoadEmotionImagesets(faces)) << "a second run makes nothing";
}

TEST(WndImages, StartUpMakesTheEmotionImagesetsAndSkipsFacesWithoutAFile) {
    CTestbed::Options options;
    // Start-up is deferred so the face source can be installed before Init runs. It is reset to
    // empty right after, so later tests do not see these faces.
    options.init = false;
    CTestbed tb(options);
    STRU_EMOTION_FACE good{L"pictel/scene.png", L"Emotion3"};
    STRU_EMOTION_FACE missing{L"pictel/no-such-face.png", L"Emotion201"};
    STRU_EMOTION_FACE late{L"pictel/scene.png", L"Emotion209"};
    SetEmotionFaceSource([&](int index) -> const STRU_EMOTION_FACE* {
        switch (index) {
            case 3: return &good;
            case 201: return &missing;
            case 209: return &late;
            default: return nullptr;
        }
    });
    // Face 201 points at a missing file and is skipped with a log line, while faces 3 and 209 are
    // still made and Init still succeeds.
    const bool inited = tb.Init();
    SetEmotionFaceSource({});
    ASSERT_TRUE(inited) << "a missing face file does not stop start-up";
    EXPECT_TRUE(CEGUI::CImagesetMgr::IsImagesetPresent("Emotion3"));
    EXPECT_TRUE(CEGUI::CImagesetMgr::IsImagesetPresent("Emotion209")) << "faces after the bad one still load";
    EXPECT_FALSE(CEGUI::CImagesetMgr::IsImagesetPresent("Emotion201"));
    bool logged = false;
    for (const std::string& line : tb.LogLines())
        logged = logged || line.find("emotion face 201") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
