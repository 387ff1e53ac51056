#pragma once
// Menus of the older toolkit: CMenuBase shows and hides items (its child windows) by name and
// stacks the visible ones top-down; CPopupMenu opens at its position in front of everything and
// closes itself when it loses activation or an item is clicked.
// Window types "GameLook/MenuBase" and "GameLook/PopupMenu".
#include <utility>
#include <vector>

#include <CEGUI/Window.h>

namespace CEGUI {

class CMenuBase : public Window {
public:
    static const String WidgetTypeName;  // "Wendrel/MenuBase"
    static const String EventNamespace;
    static const String EventItemClicked;  // WindowEventArgs of the item

    CMenuBase(const String& type, const String& name);

    // name: the item's own name or its full path; false when no such child.
    bool SetItemVisible(const String& name, bool visible);
    // Visible items one under another from the top, the menu sized to hold them.
    void LayoutItems();
    size_t GetVisibleItemCount() const;

protected:
    Window* FindItem(const String& name) const;
};

class CPopupMenu : public CMenuBase {
public:
    static const String WidgetTypeName;  // "Wendrel/PopupMenu"

    CPopupMenu(const String& type, const String& name);

    // open: show, lay out, bring to front and activate; false: hide.
    void OpenPopupMenu(bool open);
    bool IsOpen() const { return isVisible(); }

protected:
    void onDeactivated(ActivationEventArgs& e) override;
    void onChildAdded(ElementEventArgs& e) override;
    void onChildRemoved(ElementEventArgs& e) override;

private:
    bool OnItemClicked(const EventArgs& e);
    std::vector<std::pair<Window*, Event::Connection>> m_itemConns;
};

}  // namespace CEGUI
