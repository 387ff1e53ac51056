/*
 * Builds one CEGUI system for the whole test program and gives each test a fresh sheet. The gtest
 * environment creates an 800 x 600 Null renderer and a CSystem over it, logging to gtest's temp
 * dir, then loads Default.scheme; teardown frees them in reverse order. The per-test SetUp and
 * TearDown create and destroy the sheet.
 */
#include "ToolkitEnv.h"

#include <cstdlib>
#include <memory>

namespace wendrel_test {

namespace {

class ToolkitEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_renderer = std::make_unique<CEGUI::CKZGUIRenderer>(nullptr, CEGUI::EGuiRendererKind::Null,
                                                             800.0f, 600.0f);
        const std::string log = ::testing::TempDir() + "wendrel-test-cegui.log";
        m_system = std::make_unique<CEGUI::CSystem>(m_renderer.get(), log.c_str(), AssetsDir());
        m_system->LoadScheme("Default.scheme");
    }
    // The system is reset first because it was built over the renderer's pointer.
    void TearDown() override {
        m_system.reset();
        m_renderer.reset();
    }

private:
    std::unique_ptr<CEGUI::CKZGUIRenderer> m_renderer;
    std::unique_ptr<CEGUI::CSystem> m_system;
};

// Registering in a static initializer makes gtest run this environment before any test; gtest owns
// the object.
const ::testing::Environment* const kEnv =
    ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace

// Uses OMBREL_ASSETS if it is set and non-empty, else OMBREL_SOURCE_DIR plus "/assets", else the
// build-time WENDREL_TEST_ASSETS.
std::string AssetsDir() {
    if (const char* dir = std::getenv("OMBREL_ASSETS"); dir && *dir) return dir;
    if (const char* src = std::getenv("OMBREL_SOURCE_DIR"); src && *src)
        return std::string(src) + "/assets";
    return WENDREL_TEST_ASSETS;
}

void ToolkitTest::SetUp() {
    m_sheet = CEGUI::CWindowMgr::CreateWnd("DefaultWindow", "TestSheet");
    m_sheet->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0),
                                  CEGUI::UDim(1, 0)));
    Sys().SetGUISheet(m_sheet);
    // The mouse starts at (799, 599), the last pixel of the 800 x 600 screen.
    Sys().InjectMousePosition(799, 599);
}

void ToolkitTest::TearDown() {
    Sys().SetGUISheet(nullptr);
    CEGUI::CWindowMgr::DestroyWindow(m_sheet);
    // The sheet and its children are freed before the next test starts.
    CEGUI::CWindowMgr::CleanDeadPool();
    m_sheet = nullptr;
}

CEGUI::Window* ToolkitTest::Load(const std::string& xml, const std::string& prefix) {
    CEGUI::Window* root = CEGUI::CWindowMgr::LoadWindowLayoutFromString(
        CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(xml.c_str())), prefix.c_str());
    // A null root is returned as it is, without being added to the sheet.
    if (root) m_sheet->addChild(root);
    return root;
}

void ToolkitTest::ClickAt(float x, float y) {
    Sys().InjectMousePosition(x, y);
    Sys().InjectMouseButtonDown(CEGUI::LeftButton);
    Sys().InjectMouseButtonUp(CEGUI::LeftButton);
    Sys().InjectTimePulse(0.016f);
}

}  // namespace wendrel_test
