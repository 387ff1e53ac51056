#pragma once
// The toolkit system as the window manager drives it: one object that starts CEGUI over a
// CKZGUIRenderer, points the resource groups at <game dir>/datafiles/..., and takes the input,
// time and drawing calls of the old toolkit's system object.
#include <cstdint>
#include <string>

#include <CEGUI/InputEvent.h>
#include <CEGUI/Rect.h>
#include <CEGUI/String.h>

namespace CEGUI {

class CKZGUIRenderer;
class CKZFSResourceProvider;
class GUIContext;
class Window;
class Tooltip;
class System;
}  // namespace CEGUI

namespace wendrel {
class CToolkitLogger;
}

namespace CEGUI {

class CSystem {
public:
    // Starts CEGUI: TinyXML parser, our resource provider rooted at the game directory, the
    // logger writing logFile (relative to the game directory; its folder is made when missing;
    // a log that cannot be opened does not stop the start),
    // errors-only logging, default resource groups and their directories, the window registry,
    // our widget types. Loads no scheme: call LoadScheme. Throws CEGUI::Exception on failure.
    // gameDir empty: the game file system's directory (the working directory unless set).
    CSystem(CKZGUIRenderer* renderer, const String& logFile = "logs/cegui.log",
            const std::string& gameDir = std::string());
    ~CSystem();
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;

    static CSystem& GetSingleton();
    static CSystem* GetSingletonPtr();  // null when no system exists

    CKZGUIRenderer* GetRenderer() const { return m_renderer; }
    CKZFSResourceProvider* GetResourceProvider() const { return m_provider; }
    // Our logger; null when a logger existed before the system (then that one is used).
    wendrel::CToolkitLogger* GetLogger() const { return m_logger; }
    GUIContext& GetGUIContext() const;
    const std::string& GetGameDir() const { return m_gameDir; }

    // Loads a scheme file of the "schemes" group ("Default.scheme"); its font "DefaultFont", when
    // present, becomes the default font. Throws CEGUI::Exception.
    void LoadScheme(const String& schemeFile);

    // Screen rectangle in pixels; CEGUI is told only when the size really changes.
    void SetScreenRect(const Rectf& rect);
    Rectf GetScreenRect() const;

    void SetGUISheet(Window* sheet);
    Window* GetGUISheet() const;
    Window* GetModalTarget() const;

    void SetDefaultTooltip(const String& tooltipType);
    Tooltip* GetDefaultTooltip() const;
    void SetSingleClickTimeout(double seconds);

    // Input, as the host window delivers it. Results: whether the toolkit used the event.
    bool InjectMousePosition(float x, float y);
    bool InjectMouseMove(float dx, float dy);
    bool InjectMouseButtonDown(MouseButton button);
    bool InjectMouseButtonUp(MouseButton button);
    bool InjectMouseWheelChange(float delta);
    bool InjectMouseLeaves();
    bool InjectKeyDown(uint32_t scanCode);
    bool InjectKeyUp(uint32_t scanCode);
    bool InjectChar(uint32_t codePoint);
    // The host window gained (true) or lost the focus; losing it releases any mouse capture.
    bool InjectActivate(bool active);
    // Advances the system and the GUI context (tooltips, click timers, animations, alarms and
    // effect frames) by the seconds passed.
    bool InjectTimePulse(float seconds);

    // Whether the mouse is over the window being drawn; the toolkit cursor is drawn only then.
    void SetMouseInGameWindow(bool inside) { m_mouseInGameWindow = inside; }
    bool IsMouseInGameWindow() const { return m_mouseInGameWindow; }

    // The native window under the mouse, one value for every native window that drives this
    // system (the game window and the pop-out chat window); null over none. Kept without a system.
    static void SetMouseWindow(const void* window) { s_mouseWindow = window; }
    static const void* GetMouseWindow() { return s_mouseWindow; }

    void RenderGUI();

    // Underlying CEGUI system.
    System& GetCeguiSystem() const;

private:
    void Configure();
    // The provider and logger; only once the toolkit system is gone or never made.
    void DeleteOwned();

    CKZGUIRenderer* m_renderer = nullptr;
    CKZFSResourceProvider* m_provider = nullptr;
    wendrel::CToolkitLogger* m_logger = nullptr;
    std::string m_gameDir;
    bool m_mouseInGameWindow = true;
    static CSystem* s_instance;
    static inline const void* s_mouseWindow = nullptr;
};

}  // namespace CEGUI
