// The file chooser over a temporary folder tree standing in for the player's home folder: places,
// folder walking with clicks, Back and Up, filters, typed names and paths, long paths, and the
// answer the asking window hears.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <CEGUI/CEGUI.h>

#include "DialogSupport.h"
#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "Testbed.h"
#include "frames/common/LocalFiles.h"
#include "frames/common/OpenFileFrame.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

class OpenFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ombrel-home-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home = tmpl;
        const char* old = std::getenv("HOME");
        oldHome = old ? old : "";
        setenv("HOME", home.c_str(), 1);
        fs::create_directories(home / "A" / "B" / "C");
        fs::create_directories(home / "Desktop");
        Touch(home / "pics" / "a.jpg");
        Touch(home / "pics" / "a.JPG");
        Touch(home / "pics" / "b.png");
        Touch(home / "pics" / "notes.txt");
        Touch(home / "pics" / "sub" / "deep.png");
        Touch(home / "Desktop" / "desk.png");
        GetGlobalMsgPublisherPtr()->Subscribe(MSG_200810, &asker);
    }
    void TearDown() override {
        GetGlobalMsgPublisherPtr()->UnsubscribeAll(&asker);
        setenv("HOME", oldHome.c_str(), 1);
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    // What the asking window does: get it, set the filter type, show it modal.
    KZ::COpenFileFrame* Open(int32_t filterType) {
        auto* frame = dynamic_cast<KZ::COpenFileFrame*>(tb.Wnd().GetDlg(L"OpenFileFrame", true));
        frame->SetFilterType(filterType);
        tb.Wnd().ShowFrame(L"OpenFileFrame", true, false);
        tb.Tick();
        return frame;
    }
    CEGUI::Combobox* Combo(const char* name) {
        return dynamic_cast<CEGUI::Combobox*>(tb.Window(std::string("OpenFileFrame/") + name));
    }
    CEGUI::Listbox* List() { return dynamic_cast<CEGUI::Listbox*>(tb.Window("OpenFileFrame/Info")); }
    // The player picks a place from the places box.
    void PickPlace(const std::wstring& text) {
        CEGUI::Combobox* disk = Combo("Disk");
        CEGUI::ListboxItem* item = disk->findItemWithText(ToGuiString(text), nullptr);
        ASSERT_NE(item, nullptr);
        disk->setItemSelectState(item, true);
        CEGUI::WindowEventArgs args(disk);
        disk->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, args, CEGUI::Combobox::EventNamespace);
    }
    std::vector<std::wstring> Entries() {
        std::vector<std::wstring> out;
        for (size_t i = 0; i < List()->getItemCount(); ++i)
            out.push_back(FromGuiString(List()->getListboxItemFromIndex(i)->getText()));
        return out;
    }
    // One or two clicks on the entry of that name, where it is drawn.
    void ClickEntry(const std::wstring& name, int times) {
        CEGUI::Listbox* list = List();
        CEGUI::ListboxItem* item = list->findItemWithText(ToGuiString(name), nullptr);
        ASSERT_NE(item, nullptr);
        list->ensureItemIsVisible(item);
        const CEGUI::Rectf area = list->getListRenderArea();
        float y = area.top() - list->getVertScrollbar()->getScrollPosition();
        for (size_t i = 0; i < list->getItemIndex(item); ++i)
            y += list->getListboxItemFromIndex(i)->getPixelSize().d_height;
        y += item->getPixelSize().d_height / 2;
        const CEGUI::Rectf outer = ScreenRect(list);
        // A click elsewhere first, so clicks on the same spot of the previous folder's list do not
        // count on as a triple click.
        const CEGUI::Rectf title = ScreenRect(tb.Window("OpenFileFrame/Title"));
        ClickAt(tb, static_cast<int>(title.left() + 4), static_cast<int>(title.top() + 4));
        ClickAt(tb, static_cast<int>(outer.left() + area.left() + 8), static_cast<int>(outer.top() + y), times);
    }
    void TypeName(const std::wstring& text) { Combo("FileName")->setText(ToGuiString(text)); }
    std::wstring H(const std::string& sub = "") {
        return localfs::FromNative(sub.empty() ? home.string() : (home / sub).string());
    }

    CTestbed tb;
    CRecorder asker;
    fs::path home;
    std::string oldHome;
};

TEST_F(OpenFileTest, PlacesAndFiltersDecideWhatIsListed) {
    KZ::COpenFileFrame* frame = Open(2);
    EXPECT_TRUE(Entries().empty());  // nothing until a place is picked
    std::vector<std::wstring> places;
    for (size_t i = 0; i < Combo("Disk")->getItemCount(); ++i)
        places.push_back(FromGuiString(Combo("Disk")->getListboxItemFromIndex(i)->getText()));
    ASSERT_GE(places.size(), 4u);
    EXPECT_EQ(places[0], L"桌面");
    EXPECT_EQ(places[1], L"我的文档");
    EXPECT_EQ(places[2], H());
    EXPECT_EQ(places.back(), L"/");

    PickPlace(L"桌面");
    EXPECT_EQ(frame->GetFolder(), H("Desktop"));
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"..", L"desk.png"}));
    PickPlace(L"我的文档");  // no Documents folder: the home folder
    EXPECT_EQ(frame->GetFolder(), H());

    frame->SetFolder(H("pics"));
    // Picture filter: exact extensions, so a.JPG stays out; folders are always listed.
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"..", L"sub", L"a.jpg", L"b.png"}));
    frame->SetFilterType(2);  // the same type: nothing changes
    EXPECT_EQ(Entries().size(), 4u);
    frame->SetFilterType(1);
    CEGUI::Combobox* filter = Combo("Filter");
    ASSERT_EQ(filter->getItemCount(), 3u);
    filter->setItemSelectState(filter->getListboxItemFromIndex(2), true);  // "所有文件"
    CEGUI::WindowEventArgs args(filter);
    filter->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, args, CEGUI::Combobox::EventNamespace);
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"..", L"sub", L"a.JPG", L"a.jpg", L"b.png", L"notes.txt"}));

    // The root is the empty folder; the places box shows "/".
    PickPlace(L"/");
    EXPECT_EQ(frame->GetFolder(), L"");
    EXPECT_EQ(FromGuiString(Combo("Disk")->getText()), L"/");
    EXPECT_EQ(Entries().front() == L"..", false);
}

TEST_F(OpenFileTest, ClicksWalkFoldersAndBackRetracesThem) {
    KZ::COpenFileFrame* frame = Open(2);
    frame->SetFolder(H("A"));
    tb.Wnd().ShowFrame(L"OpenFileFrame", false, false);
    Open(2);  // shown again: the history starts at A
    EXPECT_TRUE(tb.Window("OpenFileFrame/LastBtn")->isDisabled());
    ClickEntry(L"B", 2);
    ClickEntry(L"C", 2);
    EXPECT_EQ(frame->GetFolder(), H("A/B/C"));
    EXPECT_FALSE(tb.Window("OpenFileFrame/LastBtn")->isDisabled());

    tb.Click("OpenFileFrame/LastBtn");
    EXPECT_EQ(frame->GetFolder(), H("A/B"));
    // Walking on from B and back again returns to B, not to C.
    ClickEntry(L"C", 2);
    tb.Click("OpenFileFrame/LastBtn");
    EXPECT_EQ(frame->GetFolder(), H("A/B"));
    tb.Click("OpenFileFrame/LastBtn");
    EXPECT_EQ(frame->GetFolder(), H("A"));
    EXPECT_TRUE(tb.Window("OpenFileFrame/LastBtn")->isDisabled());

    // ".." and Up both go one folder up and can be stepped back.
    ClickEntry(L"..", 2);
    EXPECT_EQ(frame->GetFolder(), H());
    tb.Click("OpenFileFrame/LastFileBtn");
    EXPECT_EQ(frame->GetFolder(), H().substr(0, H().rfind(L'/')));
    tb.Click("OpenFileFrame/LastBtn");
    EXPECT_EQ(frame->GetFolder(), H());

    // One click on a file names it, one on a folder clears the name; Open on a folder opens it.
    frame->SetFolder(H("pics"));
    ClickEntry(L"b.png", 1);
    EXPECT_EQ(FromGuiString(Combo("FileName")->getText()), L"b.png");
    ClickEntry(L"sub", 1);
    EXPECT_TRUE(Combo("FileName")->getText().empty());
    tb.Click("OpenFileFrame/Open");
    EXPECT_EQ(frame->GetFolder(), H("pics/sub"));
    EXPECT_TRUE(asker.got.empty());
}

TEST_F(OpenFileTest, ChoosingAFileAnswersTheAsker) {
    KZ::COpenFileFrame* frame = Open(2);
    frame->SetFolder(H("pics"));
    ClickEntry(L"a.jpg", 2);
    EXPECT_EQ(asker.got, (std::vector<CRecorder::Msg>{{MSG_200810, 0, KZ::OPENFILE_CHOSEN}}));
    EXPECT_FALSE(tb.Shown(L"OpenFileFrame"));
    EXPECT_EQ(frame->GetSelectedPath(), H("pics/a.jpg"));
    // The next showing starts in the same folder.
    Open(2);
    EXPECT_EQ(frame->GetFolder(), H("pics"));
    EXPECT_EQ(Entries().size(), 4u);
    tb.Click("OpenFileFrame/Close");
    tb.Wnd().ShowFrame(L"OpenFileFrame", true, false);
    tb.Click("OpenFileFrame/CloseBtn");
    tb.Wnd().ShowFrame(L"OpenFileFrame", true, false);
    tb.Key(CEGUI::Key::Escape);
    EXPECT_EQ(asker.Count(MSG_200810), 4u);
    EXPECT_EQ(asker.got.back(), (CRecorder::Msg{MSG_200810, 0, KZ::OPENFILE_CLOSED}));
    EXPECT_TRUE(tb.Wnd().ModalStack().empty());
}

TEST_F(OpenFileTest, TypedNamesAndPaths) {
    struct Case {
        const char* name;
        std::wstring typed;
        bool chosen;
        std::wstring folderAfter;
        std::wstring pathIfChosen;
    };
    const std::vector<Case> cases{
        {"a file of the folder", L"b.png", true, H("pics"), H("pics/b.png")},
        {"a name that does not exist", L"missing.png", false, H("pics"), L""},
        {"a sub-folder's name opens it", L"sub", false, H("pics/sub"), L""},
        {"a full file path", H("A/../pics/sub/deep.png"), true, H("A/../pics/sub"), H("A/../pics/sub/deep.png")},
        {"a full folder path opens it", H("A/B"), false, H("A/B"), L""},
        {"a relative path below the folder", L"sub/deep.png", true, H("pics/sub"), H("pics/sub/deep.png")},
        {"a path that does not exist", H("nothere/x.png"), false, H("pics"), L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asker.got.clear();
        KZ::COpenFileFrame* frame = Open(2);
        frame->SetFolder(H("pics"));
        TypeName(c.typed);
        tb.Click("OpenFileFrame/Open");
        EXPECT_EQ(frame->GetFolder(), c.folderAfter);
        if (c.chosen) {
            EXPECT_EQ(asker.got, (std::vector<CRecorder::Msg>{{MSG_200810, 0, KZ::OPENFILE_CHOSEN}}));
            EXPECT_EQ(frame->GetSelectedPath(), c.pathIfChosen);
            EXPECT_FALSE(tb.Shown(L"OpenFileFrame"));
        } else {
            EXPECT_TRUE(asker.got.empty());
            EXPECT_TRUE(tb.Shown(L"OpenFileFrame"));
            tb.Wnd().ShowFrame(L"OpenFileFrame", false, false);
        }
    }
}

TEST_F(OpenFileTest, LongPathsStayWhole) {
    fs::path deep = home;
    for (int i = 0; i < 6; ++i)
        deep /= std::string(60, static_cast<char>('a' + i));
    Touch(deep / "clip.png");
    const std::wstring folder = localfs::FromNative(deep.string());
    ASSERT_GT(folder.size(), 360u);
    KZ::COpenFileFrame* frame = Open(2);
    TypeName(folder + L"/clip.png");
    tb.Click("OpenFileFrame/Open");
    ASSERT_EQ(asker.got.size(), 1u);
    EXPECT_EQ(frame->GetFolder(), folder);
    EXPECT_EQ(frame->GetSelectedPath(), folder + L"/clip.png");
    // Listing and Up work at that depth too.
    Open(2);
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"..", L"clip.png"}));
    tb.Click("OpenFileFrame/LastFileBtn");
    EXPECT_EQ(frame->GetFolder(), folder.substr(0, folder.rfind(L'/')));
}

// Centred when first made, in both screen sizes.
TEST(OpenFilePlace, CentredInBothScreenSizes) {
    for (int width : {800, 1024}) {
        SCOPED_TRACE(width);
        CTestbed::Options options;
        options.width = width;
        options.height = width == 800 ? 600 : 768;
        CTestbed tb(options);
        tb.Wnd().ShowFrame(L"OpenFileFrame", true, false);
        const CEGUI::Rectf rect = ScreenRect(tb.Window("OpenFileFrame"));
        EXPECT_FLOAT_EQ(rect.left() + rect.getWidth() / 2, options.width / 2.f);
        EXPECT_FLOAT_EQ(rect.top() + rect.getHeight() / 2, options.height / 2.f);
        EXPECT_GE(rect.top(), 0.f);
        EXPECT_LE(rect.bottom(), static_cast<float>(options.height));
    }
}

}  // namespace
