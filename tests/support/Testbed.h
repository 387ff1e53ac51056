#pragma once
// One headless bootstrap for every window test: CGuiMgr with the NullRenderer in a temporary game
// directory holding a copy of assets/, with a fresh simulation behind it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Mgr/GuiMgr.h"
#include "quenby/Sim.h"

class CWndMgr;
class CBaseDlg;
namespace CEGUI {
class Window;
}

class CTestbed {
public:
    struct Options {
        int width = 1024;
        int height = 768;
        bool init = true;  // false: the game directory is ready, Init is the test's to call
        // Runs in the game directory before Init: edit or remove files to test bad input.
        std::function<void(const std::string& gameDir)> prepare;
    };

    CTestbed();
    explicit CTestbed(const Options& options);
    ~CTestbed();
    CTestbed(const CTestbed&) = delete;
    CTestbed& operator=(const CTestbed&) = delete;

    bool Init();
    CGuiMgr& Mgr() { return *m_mgr; }
    CWndMgr& Wnd();
    quenby::CGameSim& Sim() { return quenby::Sim(); }
    const std::string& GameDir() const { return m_gameDir; }
    bool Inited() const { return m_inited; }

    // A game event.
    void Publish(uint32_t id, uintptr_t wParam = 0, uintptr_t lParam = 0);
    // A left click at the centre of the window with that full name, through the window procedure.
    bool Click(const std::string& path);
    bool RightClick(const std::string& path);
    void MoveMouse(int x, int y);
    // A key through the engine's input handler (scan code), down and up.
    void Key(uint32_t scanCode);
    // Characters through the window procedure.
    void Type(const std::wstring& text);
    // One frame: the clock advances, then update and render.
    void Tick(uint32_t ms = 16);

    bool Shown(const std::wstring& frameName);
    CEGUI::Window* Window(const std::string& path);
    std::vector<std::string> Requests();
    // Texts shown to the player: hint lines, message boxes of the hint manager and system boxes.
    std::vector<std::wstring> Hints();
    std::vector<std::string> LogLines();

    // Writes a file (relative to the game directory).
    static void WriteFile(const std::string& path, const std::string& text);

private:
    void Start(const Options& options);

    std::string m_gameDir;
    std::string m_oldDir;
    Options m_options;
    CGuiMgr* m_mgr = nullptr;
    HWND m_hWnd = nullptr;
    bool m_inited = false;
};

// Every testbed adds three frames of the tests' own to the registry, main.xml and the layouts:
// "TestFrameA" and "TestFrameB" (plain, closed by a right click) and "TestFrameC" (with callbacks,
// not closed by a right click). Each has the widgets "<name>/Content" and "<name>/HelpButton".
