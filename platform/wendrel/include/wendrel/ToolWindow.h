#pragma once
// Docking tool window: a movable panel that other windows can be glued to; when it moves, the
// glued windows move by the same vector. Dragging its body with the left button moves it.
// Window type "GameLook/ToolWindow".
#include <vector>

#include <CEGUI/Window.h>

namespace CEGUI {

class CToolWindow : public Window {
public:
    static const String WidgetTypeName;  // "Wendrel/ToolWindow"

    CToolWindow(const String& type, const String& name);
    ~CToolWindow() override;

    // Glues sub to this window (once); sub follows every later move. A sub may be any window.
    void AddConglutinationSubWnd(Window* sub);
    void DelConglutinationSubWnd(Window* sub);
    bool IsConglutinatedMainWnd() const { return !m_subs.empty(); }
    const std::vector<Window*>& GetConglutinationSubWnds() const { return m_subs; }
    // Moves the glued windows by a pixel vector (the main window was moved by someone else).
    void SetConglutinationSubWndMoveVec(const Vector2f& move);

    void SetDragEnabled(bool enabled) { m_dragEnabled = enabled; }

protected:
    void onMoved(ElementEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;
    void onMouseMove(MouseEventArgs& e) override;
    void onCaptureLost(WindowEventArgs& e) override;

private:
    bool OnSubDestroyed(const EventArgs& e);
    Vector2f PixelPosition() const;

    std::vector<Window*> m_subs;
    std::vector<Event::Connection> m_subConns;
    Vector2f m_lastPos;
    bool m_dragEnabled = true;
    bool m_dragging = false;
    Vector2f m_dragOffset;
};

}  // namespace CEGUI
