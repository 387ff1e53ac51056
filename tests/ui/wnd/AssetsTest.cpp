// The shipped data: every frame that main.xml lists and the registry knows opens from its layout, and
// every layout under assets/ loads.
#include <gtest/gtest.h>

#include <filesystem>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "public/Trevalle/XmlDoc.h"
#include "wendrel/WindowMgr.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistry.h"
#include "wnd/WndMgr.h"

namespace {

// Collects the name attribute of each child of the Main element in data/cfg/main.xml, skipping
// children whose name is missing or empty. If the file fails to load, or has no Main element or no
// children, the list comes back empty, and the test then fails on its first assert.
std::vector<std::wstring> MainXmlNames() {
    std::vector<std::wstring> names;
    CXmlDoc doc;
    if (!doc.LoadFile(L"data/cfg/main.xml") || !doc.FindElement(L"Main") || !doc.MoveToFirstChild())
        return names;
    do {
        if (const wchar_t* name = doc.GetAttribute(L"name"); name && *name)
            names.emplace_back(name);
    } while (doc.MoveToNextSibling());
    return names;
}

TEST(Assets, EveryListedFrameOpens) {
    CTestbed tb;
    const auto names = MainXmlNames();
    ASSERT_FALSE(names.empty());
    for (const std::wstring& name : names) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_TRUE(CFrameRegistry::Instance().Has(name.c_str()));
        // Passing true builds the layout. A frame that is registered but whose layout does not
        // load comes back null, and ASSERT_NE then ends the whole test at that name.
        CBaseDlg* frame = tb.Wnd().GetDlg(name.c_str(), true);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsCreated());
        tb.Wnd().ShowFrame(name.c_str(), true, true);
        tb.Tick();
    }
    // The widgets the window code looks up are there.
    for (const char* path : {"PickupCtrlFrame/Slot", "MessageFrame/Text", "MessageFrame/OKButton",
                             "MessageFrame/CancelButton", "MessageFrame/InputText", "FuncBar2Frame/BagButton"})
        EXPECT_NE(tb.Window(path), nullptr) << path;
}

TEST(Assets, EveryLayoutLoads) {
    CTestbed tb;
    // Only the top level of datafiles/layouts is listed, relative to the working directory, and
    // any file whose extension is not .layout is skipped.
    for (const auto& entry : std::filesystem::directory_iterator("datafiles/layouts")) {
        if (entry.path().extension() != ".layout")
            continue;
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        CEGUI::Window* root = nullptr;
        EXPECT_NO_THROW(root = CEGUI::CWindowMgr::LoadWindowLayout(file.c_str(), "Probe"));
        // Each root that loaded is destroyed at once, so the windows of one layout are not left in
        // the tree while the next layout loads.
        if (root)
            CEGUI::CWindowMgr::DestroyWindow(root);
    }
}

}  // namespace
