/*
 * Covers start-up of the shared toolkit. It checks how the resource provider maps file names and
 * groups to paths under the assets directory or the system font folder, and how font bytes are
 * shared between fonts. It also checks which defaults CSystem sets on CEGUI, and how screen size,
 * mouse input, time pulses and logging reach CEGUI. Every test runs against the single system
 * built by the global environment. The logger test changes that system's logger directly, and the
 * last test checks that no second CSystem can be built.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ToolkitEnv.h"
#include "dunmere/FileSystem.h"

namespace wendrel_test {
namespace {

using StartupTest = ToolkitTest;

// Each case gives a file, a group and the suffix the answer must end with. Suffixes are compared
// because the prefix is the assets directory, which depends on the environment.
TEST_F(StartupTest, ResourceGroupsResolveUnderTheGameDirectory) {
    struct Case {
        const char* file;
        const char* group;
        const char* expectSuffix;  // empty: must not resolve
    };
    // For example, "datafiles/fonts/Other.OTF" falls back to the CJK font while
    // "datafiles/fonts/mnjcy.ttf.bak" fails because it is not a font name.
    // "datafiles/fonts/../mnjcy.ttf" fails because it leaves the folder, and the imagesets folder
    // gets no fallback at all.
    const std::vector<Case> kCases{
        {"Default.scheme", "schemes", "/datafiles/schemes/Default.scheme"},
        {"TaharezLook.imageset", "imagesets", "/datafiles/imagesets/TaharezLook.imageset"},
        {"GameLook.looknfeel", "looknfeel", "/datafiles/looknfeel/GameLook.looknfeel"},
        {"DefaultFont.font", "fonts", "/datafiles/fonts/DefaultFont.font"},
        // The CJK font is not shipped: it comes from the system's font folder.
        {"wqy-microhei.ttc", "fonts", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
        // The renderer's default font name is answered with the CJK font.
        {"verdana.ttf", "fonts", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
        {"datafiles/fonts/verdana.ttf", "data", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
        // Any other font file the data names in the font folder falls back to it too; other
        // missing files there, and font names outside the folder, still fail.
        {"mnjcy.ttf", "fonts", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
        {"datafiles/fonts/mnjcy.ttf", "data", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
        {"datafiles/fonts/Other.OTF", "data", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
        {"NoSuch.font", "fonts", ""},
        {"datafiles/fonts/mnjcy.ttf.bak", "data", ""},
        {"datafiles/fonts/", "data", ""},
        {"datafiles/fonts/../mnjcy.ttf", "data", ""},
        {"datafiles/imagesets/mnjcy.ttf", "data", ""},
        // "data" uses names unchanged, relative to the game directory.
        {"datafiles/imagesets/GameLook.png", "data", "/datafiles/imagesets/GameLook.png"},
        {"NoSuch.scheme", "schemes", ""},
        {"Default.scheme", "no-such-group", ""},
    };
    // The provider is the toolkit's own type, reached through CSystem, and its Resolve returns a
    // full path or an empty string.
    CEGUI::CKZFSResourceProvider* rp = Sys().GetResourceProvider();
    ASSERT_NE(rp, nullptr);
    for (const Case& c : kCases) {
        const std::string got = rp->Resolve(c.file, c.group);
        const std::string want = c.expectSuffix;
        if (want.empty()) {
            EXPECT_EQ(got, "") << c.file << " in " << c.group;
        } else {
            // The assert guards the substr below: got.size() - want.size() would wrap around for a
            // shorter answer. ASSERT stops the whole test at the first such case.
            ASSERT_GE(got.size(), want.size()) << c.file << " in " << c.group << " -> " << got;
            EXPECT_EQ(got.substr(got.size() - want.size()), want) << c.file;
        }
    }
}

// Lookups match case exactly by default. Only while dunmere's game directory points at the assets
// does Resolve match "default.SCHEME" to Default.scheme, and the data-group font path to its real
// spelling. The directory is cleared right after the two calls, so later tests see exact matching
// again.
TEST_F(StartupTest, NamesInAnotherCaseAreFoundThroughTheGameFileSystem) {
    CEGUI::CKZFSResourceProvider* rp = Sys().GetResourceProvider();
    EXPECT_EQ(rp->Resolve("default.SCHEME", "schemes"), "");  // another game directory: exact only
    dunmere::SetGameDirectory(AssetsDir());
    const std::string found = rp->Resolve("default.SCHEME", "schemes");
    const std::string fontFound = rp->Resolve("DATAFILES/fonts/defaultfont.font", "data");
    dunmere::SetGameDirectory("");
    EXPECT_EQ(found, AssetsDir() + "/datafiles/schemes/Default.scheme");
    EXPECT_EQ(fontFound, AssetsDir() + "/datafiles/fonts/DefaultFont.font");
}

// A raw load of a missing file must raise the specific FileIOException, and loading a missing
// layout by name must raise a CEGUI exception.
TEST_F(StartupTest, MissingFilesRaiseTheToolkitErrorAndLayoutsToo) {
    CEGUI::RawDataContainer raw;
    EXPECT_THROW(Sys().GetResourceProvider()->loadRawDataContainer("NoSuch.layout", raw, "layouts"),
                 CEGUI::FileIOException);
    EXPECT_THROW(CEGUI::CWindowMgr::LoadWindowLayout("NoSuchFrame.layout"), CEGUI::Exception);
}

// A font file is read once: every size made from it shares the bytes, which stay while any font
// uses them. A file the font engine cannot open is never shared, so its failed font frees only
// its own copy.
TEST_F(StartupTest, FontFilesAreReadOnceAndShared) {
    CEGUI::CKZFSResourceProvider* rp = Sys().GetResourceProvider();
    CEGUI::RawDataContainer a, b;
    // "mnjcy.ttf" falls back to the CJK font, so a and b must get the same buffer. The
    // 1000000-byte floor only checks that real font data was read.
    rp->loadRawDataContainer("wqy-microhei.ttc", a, "fonts");
    rp->loadRawDataContainer("mnjcy.ttf", b, "fonts");  // answered with the same file
    ASSERT_NE(a.getDataPtr(), nullptr);
    EXPECT_EQ(a.getDataPtr(), b.getDataPtr());
    EXPECT_GT(a.getSize(), 1000000u);
    // Unloading a sets its pointer to null, but the bytes stay while b holds them, so the fresh
    // load c gets b's pointer again.
    rp->unloadRawDataContainer(a);
    EXPECT_EQ(a.getDataPtr(), nullptr);
    CEGUI::RawDataContainer c;
    rp->loadRawDataContainer("wqy-microhei.ttc", c, "fonts");
    EXPECT_EQ(c.getDataPtr(), b.getDataPtr()) << "the bytes outlive the unload of one user";
    rp->unloadRawDataContainer(b);
    rp->unloadRawDataContainer(c);

    // The directory name carries the process id so that separate test processes do not write the
    // same broken.ttf; it is removed at the end.
    const std::string dir = ::testing::TempDir() + "wendrel-fonts-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string broken = dir + "/broken.ttf";
    // The file holds plain text that the font engine cannot open, so the two loads below must get
    // separate buffers.
    std::ofstream(broken, std::ios::binary) << "not a font at all";
    CEGUI::RawDataContainer d, e;
    rp->loadRawDataContainer(broken.c_str(), d, "data");
    rp->loadRawDataContainer(broken.c_str(), e, "data");
    EXPECT_NE(d.getDataPtr(), e.getDataPtr());
    rp->unloadRawDataContainer(d);
    rp->unloadRawDataContainer(e);

    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    // A failed createFreeTypeFont must throw and leave no font named BrokenProbe defined.
    EXPECT_THROW(fonts.createFreeTypeFont("BrokenProbe", 10, true, broken.c_str(), "data"), CEGUI::Exception);
    EXPECT_FALSE(fonts.isDefined("BrokenProbe"));
    CEGUI::Font& small = fonts.createFreeTypeFont("ShareProbe10", 10, true, "wqy-microhei.ttc", "fonts");
    CEGUI::Font& large = fonts.createFreeTypeFont("ShareProbe20", 20, true, "wqy-microhei.ttc", "fonts");
    // "Shared 字" mixes Latin letters with a CJK glyph. The 20-point font must measure it wider,
    // and destroying that font must leave the 10-point measure unchanged.
    const float smallWidth = small.getTextExtent("Shared 字");
    EXPECT_GT(large.getTextExtent("Shared 字"), smallWidth);
    fonts.destroy("ShareProbe20");
    EXPECT_EQ(small.getTextExtent("Shared 字"), smallWidth) << "the other size still reads the file";
    // Measuring text with a glyph not used before checks that the remaining font can still reach
    // the file after its sibling is gone.
    EXPECT_GT(small.getTextExtent("新字"), 0.0f);
    fonts.destroy("ShareProbe10");
    std::filesystem::remove_all(dir);
}

// Checks that both singleton accessors give the same system and that the XML parser is TinyXML. It
// also checks each resource kind's default group, which matches the group names Resolve answers,
// and that logging is at the Errors level.
TEST_F(StartupTest, SystemIsConfiguredForTheGame) {
    EXPECT_EQ(&CEGUI::CSystem::GetSingleton(), CEGUI::CSystem::GetSingletonPtr());
    EXPECT_NE(CEGUI::System::getSingleton().getXMLParser()->getIdentifierString().find("TinyXML"),
              CEGUI::String::npos);
    EXPECT_EQ(CEGUI::Font::getDefaultResourceGroup(), "fonts");
    EXPECT_EQ(CEGUI::Scheme::getDefaultResourceGroup(), "schemes");
    EXPECT_EQ(CEGUI::WindowManager::getDefaultResourceGroup(), "layouts");
    EXPECT_EQ(CEGUI::WidgetLookManager::getDefaultResourceGroup(), "looknfeel");
    EXPECT_EQ(CEGUI::ImageManager::getImagesetDefaultResourceGroup(), "imagesets");
    EXPECT_EQ(CEGUI::ScriptModule::getDefaultResourceGroup(), "lua_scripts");
    EXPECT_EQ(CEGUI::Logger::getSingleton().getLoggingLevel(), CEGUI::Errors);
    // The scheme's default font is the CJK one.
    const CEGUI::Font* font = Sys().GetGUIContext().getDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getName(), "DefaultFont");
    // Every GameLook type of the scheme and our own widgets can be created.
    for (const char* type : {"GameLook/Button", "GameLook/StaticImage", "GameLook/StaticText",
                             "GameLook/Editbox", "GameLook/Tooltip", "GameLook/ImageButton",
                             "GameLook/ItemSlot", "GameLook/SimpleText", "GameLook/Listbox",
                             "GameLook/ListViewItemEntry", "GameLook/RichEdit",
                             "GameLook/PickupCtrl", "GameLook/ToolWindow", "GameLook/PopupMenu",
                             "GameLook/MenuBase", "GameLook/EffectFrame"}) {
        CEGUI::Window* w = nullptr;
        // Each type is created through CEGUI's WindowManager without a name. A failed create
        // leaves w null and skips the destroy.
        EXPECT_NO_THROW(w = CEGUI::WindowManager::getSingleton().createWindow(type)) << type;
        if (w) CEGUI::WindowManager::getSingleton().destroyWindow(w);
    }
}

// SetScreenRect must resize both the renderer and the context surface. The mouse at (1000, 700)
// fits only the 1024 x 768 area and must land there. The size is set back to 800 x 600, the size
// the environment starts with.
TEST_F(StartupTest, ScreenRectResizesAndMousePositionsFollow) {
    Sys().SetScreenRect(CEGUI::Rectf(0, 0, 1024, 768));
    EXPECT_EQ(Sys().GetRenderer()->GetWidth(), 1024.0f);
    EXPECT_EQ(Sys().GetGUIContext().getSurfaceSize(), CEGUI::Sizef(1024, 768));
    Sys().InjectMousePosition(1000, 700);
    EXPECT_EQ(Sys().GetGUIContext().getMouseCursor().getPosition(), CEGUI::Vector2f(1000, 700));
    Sys().SetScreenRect(CEGUI::Rectf(0, 0, 800, 600));
    EXPECT_EQ(Sys().GetRenderer()->GetHeight(), 600.0f);
    // A degenerate rectangle is ignored rather than collapsing the display.
    Sys().SetScreenRect(CEGUI::Rectf(0, 0, 0, 0));
    // After the 0 x 0 rectangle, the width stays at 800 from the previous call.
    EXPECT_EQ(Sys().GetRenderer()->GetWidth(), 800.0f);
}

// The point (50, 20) lies inside the button's area of 10..110 by 10..40, and the tooltip must not
// show at once. Thirty pulses of 0.1 s, 3 s in all, must make it visible. The final move and pulse
// take the mouse off the button.
TEST_F(StartupTest, TimePulseReachesTheSystemAndTheContext) {
    // The tooltip's hover timer lives in the context: it only runs with the context's pulse.
    Load(R"(<GUILayout version="4"><Window type="GameLook/Button" name="TipFrame">
        <Property name="Area" value="{{0,10},{0,10},{0,110},{0,40}}"/>
        <Property name="TooltipText" value="tip"/></Window></GUILayout>)");
    Sys().SetDefaultTooltip("GameLook/Tooltip");
    CEGUI::Tooltip* tip = Sys().GetDefaultTooltip();
    ASSERT_NE(tip, nullptr);
    Sys().InjectMousePosition(50, 20);
    EXPECT_FALSE(tip->isVisible());
    for (int i = 0; i < 30; ++i) Sys().InjectTimePulse(0.1f);
    EXPECT_TRUE(tip->isVisible());
    Sys().InjectMousePosition(700, 500);
    Sys().InjectTimePulse(0.1f);
}

// The log file must already exist at the path the environment gave the system. While a missing
// layout is loaded, the hook collects every line; one of them must name the layout, and the last
// kept error must equal the last hooked line.
TEST_F(StartupTest, LogFileIsWrittenWhereAskedAndErrorsAreKept) {
    struct stat st {};
    const std::string log = ::testing::TempDir() + "wendrel-test-cegui.log";
    EXPECT_EQ(::stat(log.c_str(), &st), 0) << log;
    wendrel::CToolkitLogger* logger = Sys().GetLogger();
    ASSERT_NE(logger, nullptr);
    EXPECT_TRUE(logger->IsFileOpen());
    std::vector<std::string> seen;
    // The lambda holds seen by reference, so the hook is cleared before seen goes out of scope.
    logger->SetHook([&](const std::string& line, CEGUI::LoggingLevel) { seen.push_back(line); });
    EXPECT_THROW(CEGUI::CWindowMgr::LoadWindowLayout("NoSuchFrame.layout"), CEGUI::Exception);
    logger->SetHook(nullptr);
    const auto named = std::find_if(seen.begin(), seen.end(), [](const std::string& line) {
        return line.find("NoSuchFrame.layout") != std::string::npos;
    });
    EXPECT_NE(named, seen.end());
    ASSERT_FALSE(logger->RecentErrors().empty());
    EXPECT_EQ(logger->RecentErrors().back(), seen.back());
}

// A plain TEST, yet it changes the process's only logger. It ends by reopening the shared log file
// in append mode.
TEST(ToolkitLogger, GoesOnWithoutAFileAndKeepsABoundedTail) {
    wendrel::CToolkitLogger* existing = static_cast<wendrel::CToolkitLogger*>(CEGUI::Logger::getSingletonPtr());
    ASSERT_NE(existing, nullptr);  // one logger per process: exercise the system's own
    const std::string log = ::testing::TempDir() + "wendrel-test-cegui.log";
    // An unopenable path leaves no file open, but logging must carry on.
    existing->setLogFilename("/nonexistent-dir/cegui.log", false);
    EXPECT_FALSE(existing->IsFileOpen());
    for (int i = 0; i < 100; ++i)
        existing->logEvent("line " + CEGUI::PropertyHelper<int>::toString(i), CEGUI::Errors);
    existing->logEvent("not kept", CEGUI::Informative);  // below the logging level
    EXPECT_EQ(existing->RecentErrors().size(), 64u);
    EXPECT_EQ(existing->RecentErrors().back(), "line 99");
    existing->setLogFilename(log.c_str(), true);
    EXPECT_TRUE(existing->IsFileOpen());
}

// A renderer of its own is built for the attempt. Both a real renderer and a null one must be
// refused, and the singleton must still be the environment's system.
TEST_F(StartupTest, ASecondSystemIsRefused) {
    CEGUI::CKZGUIRenderer renderer(nullptr, CEGUI::EGuiRendererKind::Null, 640, 480);
    EXPECT_THROW(CEGUI::CSystem(&renderer, "x.log", AssetsDir()), CEGUI::InvalidRequestException);
    EXPECT_THROW(CEGUI::CSystem(nullptr, "x.log", AssetsDir()), CEGUI::InvalidRequestException);
    EXPECT_EQ(CEGUI::CSystem::GetSingletonPtr(), &Sys());
}

}  // namespace
}  // namespace wendrel_test
