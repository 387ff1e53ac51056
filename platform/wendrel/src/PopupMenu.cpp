/*
 * Provides menu windows whose items are their direct child windows, stacked top to bottom.
 * CMenuBase finds items by local name and lays them out again when their visibility changes.
 * CPopupMenu subscribes to each added item's mouse click and turns a left click into an
 * ItemClicked event on the menu before closing. It also closes when activation moves outside it.
 * Connections are kept per item so a removed item is unsubscribed.
 */
#include "wendrel/PopupMenu.h"

#include <algorithm>

#include <CEGUI/CoordConverter.h>
#include <CEGUI/InputEvent.h>

namespace CEGUI {

const String CMenuBase::WidgetTypeName("Wendrel/MenuBase");
const String CMenuBase::EventNamespace("MenuBase");
const String CMenuBase::EventItemClicked("ItemClicked");
const String CPopupMenu::WidgetTypeName("Wendrel/PopupMenu");

CMenuBase::CMenuBase(const String& type, const String& name) : Window(type, name) {}

Window* CMenuBase::FindItem(const String& name) const {
    String local = name;
    const size_t slash = name.rfind('/');
    // Only the last path segment counts: "Menu/Copy" finds the direct child named "Copy", and
    // grandchildren are never searched.
    if (slash != String::npos) local = name.substr(slash + 1);
    for (size_t i = 0; i < getChildCount(); ++i) {
        Window* child = getChildAtIdx(i);
        if (child->getName() == local) return child;
    }
    return nullptr;
}

bool CMenuBase::SetItemVisible(const String& name, bool visible) {
    Window* item = FindItem(name);
    if (!item) return false;
    item->setVisible(visible);
    LayoutItems();
    return true;
}

size_t CMenuBase::GetVisibleItemCount() const {
    size_t n = 0;
    for (size_t i = 0; i < getChildCount(); ++i)
        if (getChildAtIdx(i)->isVisible() && !getChildAtIdx(i)->isAutoWindow()) ++n;
    return n;
}

void CMenuBase::LayoutItems() {
    float y = 0.0f;
    for (size_t i = 0; i < getChildCount(); ++i) {
        Window* item = getChildAtIdx(i);
        if (item->isAutoWindow() || !item->isVisible()) continue;
        item->setPosition(UVector2(item->getPosition().d_x, UDim(0, y)));
        // Items keep their horizontal position. Heights of 20 and 30 place them at 0 and 20 and
        // make the menu 50 high.
        y += item->getPixelSize().d_height;
    }
    // With no visible item, the height is left as it was.
    if (y > 0.0f) setHeight(UDim(0, y));
}

CPopupMenu::CPopupMenu(const String& type, const String& name) : CMenuBase(type, name) {
    setAlwaysOnTop(true);
}

void CPopupMenu::OpenPopupMenu(bool open) {
    if (!open) {
        setVisible(false);
        return;
    }
    LayoutItems();
    setVisible(true);
    moveToFront();
    // Activating the menu is what lets onDeactivated close it when activation later moves
    // elsewhere.
    activate();
}

void CPopupMenu::onDeactivated(ActivationEventArgs& e) {
    CMenuBase::onDeactivated(e);
    // Clicking one of our own items keeps the menu; anything else closes it.
    if (e.otherWindow && (e.otherWindow == this || e.otherWindow->isAncestor(this))) return;
    setVisible(false);
}

void CPopupMenu::onChildAdded(ElementEventArgs& e) {
    CMenuBase::onChildAdded(e);
    Window* item = static_cast<Window*>(e.element);
    if (item->isAutoWindow()) return;
    // The connection is stored with its item so that onChildRemoved can disconnect it.
    m_itemConns.emplace_back(item, item->subscribeEvent(
                                       Window::EventMouseClick,
                                       Event::Subscriber(&CPopupMenu::OnItemClicked, this)));
}

void CPopupMenu::onChildRemoved(ElementEventArgs& e) {
    Window* item = static_cast<Window*>(e.element);
    for (auto it = m_itemConns.begin(); it != m_itemConns.end(); ++it) {
        if (it->first != item) continue;
        // Disconnected before the base handler runs; only the first record for the item is
        // removed.
        it->second->disconnect();
        m_itemConns.erase(it);
        break;
    }
    CMenuBase::onChildRemoved(e);
}

bool CPopupMenu::OnItemClicked(const EventArgs& e) {
    // Only a left click chooses an item; other buttons leave the menu open.
    const auto* mouse = dynamic_cast<const MouseEventArgs*>(&e);
    // Clicks whose arguments are not mouse arguments are treated as a choice.
    if (mouse && mouse->button != LeftButton) return false;
    const auto& we = static_cast<const WindowEventArgs&>(e);
    // The event's window is the item that was clicked, because each subscription sits on an item.
    WindowEventArgs args(we.window);
    fireEvent(EventItemClicked, args, EventNamespace);
    setVisible(false);
    // Returning false marks the click as not handled.
    return false;
}

}  // namespace CEGUI
