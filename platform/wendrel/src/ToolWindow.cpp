/*
 * A draggable window that carries a set of glued windows along whenever it moves. A left-button
 * press captures input and records the grab point; each later mouse move shifts the window's
 * offset by how far the cursor has drifted from that point, and losing capture ends the drag.
 * Every move, by drag or by code, reaches onMoved, which compares the pixel position with
 * m_lastPos and shifts each glued window by the same pixels. m_subs and m_subConns are parallel
 * lists: index i in one belongs to index i in the other, so each add and removal touches both.
 */
#include "wendrel/ToolWindow.h"

#include <algorithm>

#include <CEGUI/CoordConverter.h>
#include <CEGUI/GUIContext.h>

namespace CEGUI {

const String CToolWindow::WidgetTypeName("Wendrel/ToolWindow");

CToolWindow::CToolWindow(const String& type, const String& name) : Window(type, name) {}

CToolWindow::~CToolWindow() {
    for (Event::Connection& c : m_subConns) c->disconnect();
}

Vector2f CToolWindow::PixelPosition() const {
    return CoordConverter::asAbsolute(getPosition(), getParentPixelSize());
}

void CToolWindow::AddConglutinationSubWnd(Window* sub) {
    if (!sub || sub == this) return;
    // A window already glued is ignored, so each sub holds exactly one destruction subscription.
    if (std::find(m_subs.begin(), m_subs.end(), sub) != m_subs.end()) return;
    m_subs.push_back(sub);
    m_subConns.push_back(sub->subscribeEvent(
        Window::EventDestructionStarted, Event::Subscriber(&CToolWindow::OnSubDestroyed, this)));
    // Restarting the baseline here keeps subs from being shifted by movement made before they were
    // glued.
    m_lastPos = PixelPosition();
}

void CToolWindow::DelConglutinationSubWnd(Window* sub) {
    auto it = std::find(m_subs.begin(), m_subs.end(), sub);
    if (it == m_subs.end()) return;
    const size_t i = static_cast<size_t>(it - m_subs.begin());
    // Disconnected before erasing, so the destruction handler cannot later run for a sub no longer
    // tracked.
    m_subConns[i]->disconnect();
    m_subConns.erase(m_subConns.begin() + static_cast<std::ptrdiff_t>(i));
    m_subs.erase(it);
}

bool CToolWindow::OnSubDestroyed(const EventArgs& e) {
    // Called from inside the sub's own event: cutting the connection here would break CEGUI's
    // walk over its subscribers, and the connection dies with the window anyway.
    Window* sub = static_cast<const WindowEventArgs&>(e).window;
    auto it = std::find(m_subs.begin(), m_subs.end(), sub);
    if (it == m_subs.end()) return false;
    const size_t i = static_cast<size_t>(it - m_subs.begin());
    m_subConns.erase(m_subConns.begin() + static_cast<std::ptrdiff_t>(i));
    m_subs.erase(it);
    return false;
}

void CToolWindow::SetConglutinationSubWndMoveVec(const Vector2f& move) {
    if (move.d_x == 0.0f && move.d_y == 0.0f) return;
    // Only the pixel offsets change, so each sub keeps its scale part; a move of (12,-5) adds 12
    // to the x offset and -5 to the y offset.
    const UVector2 delta(UDim(0, move.d_x), UDim(0, move.d_y));
    for (Window* sub : m_subs) sub->setPosition(sub->getPosition() + delta);
}

void CToolWindow::onMoved(ElementEventArgs& e) {
    Window::onMoved(e);
    const Vector2f now = PixelPosition();
    // From m_lastPos (100,40) to now (112,35), move is (12,-5).
    const Vector2f move = now - m_lastPos;
    m_lastPos = now;
    SetConglutinationSubWndMoveVec(move);
}

void CToolWindow::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton || !m_dragEnabled) return;
    if (captureInput()) {
        m_dragging = true;
        // The grab point is kept in window-local coordinates.
        m_dragOffset = CoordConverter::screenToWindow(*this, e.position);
        ++e.handled;
    }
}

void CToolWindow::onMouseButtonUp(MouseEventArgs& e) {
    Window::onMouseButtonUp(e);
    if (e.button == LeftButton && m_dragging) {
        releaseInput();
        ++e.handled;
    }
}

void CToolWindow::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    if (!m_dragging) return;
    const Vector2f local = CoordConverter::screenToWindow(*this, e.position);
    // Grab at local (10,8) and cursor now at local (14,8) gives delta (4,0); moving the window
    // right by 4 puts the grab point back under the cursor.
    const Vector2f delta = local - m_dragOffset;
    if (delta.d_x != 0.0f || delta.d_y != 0.0f)
        setPosition(getPosition() + UVector2(UDim(0, delta.d_x), UDim(0, delta.d_y)));
    ++e.handled;
}

void CToolWindow::onCaptureLost(WindowEventArgs& e) {
    // Cleared first, so a drag also ends when capture is taken away rather than released by the
    // button.
    m_dragging = false;
    Window::onCaptureLost(e);
}

}  // namespace CEGUI
