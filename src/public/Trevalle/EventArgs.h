#pragma once
// Small readers of toolkit event arguments shared by the windows' handlers.
#include <cstdint>

#include <CEGUI/CEGUI.h>

// 0 left, 1 right, 2 any other button, -1 when the event carries no mouse.
inline int MouseButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse)
        return -1;
    return mouse->button == CEGUI::LeftButton ? 0 : mouse->button == CEGUI::RightButton ? 1 : 2;
}

// The modifier keys held with a mouse event (0 for other events).
inline uint32_t SysKeys(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse ? mouse->sysKeys : 0;
}

// The window an event names, null for events without one.
inline CEGUI::Window* EventWindow(const CEGUI::EventArgs& args) {
    const auto* e = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return e ? e->window : nullptr;
}

// The toolkit cursor's position on the default context.
inline CEGUI::Vector2f MousePosition() {
    return CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
}
