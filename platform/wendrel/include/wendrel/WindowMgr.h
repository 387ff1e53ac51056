#pragma once
// The old toolkit's window-manager calls over CEGUI::WindowManager: layouts pass through the
// old-name mapping and enter the window registry; lookups by full name never throw.
#include <CEGUI/String.h>

namespace CEGUI {

class Window;

class CWindowMgr {
public:
    // Loads a layout of the "layouts" group (or the group given), maps old names, registers the
    // tree and returns its root. Throws CEGUI::Exception when the file is missing or malformed.
    // A non-empty name prefix goes in front of every window's full name, as in the older toolkit:
    // "GiftItem0" gives "GiftItem0ScripItemFrame/Icon" (the root is renamed to match).
    static Window* LoadWindowLayout(const String& filename, const String& namePrefix = "",
                                    const String& resourceGroup = "");
    // The same from layout text already in memory.
    static Window* LoadWindowLayoutFromString(const String& xml, const String& namePrefix = "");

    // Creates a window of a registered type and registers it under name (which may hold '/':
    // the CEGUI name is then its last part). Throws CEGUI::Exception for an unknown type.
    static Window* CreateWnd(const String& type, const String& name);
    static void DestroyWindow(Window* window);

    static Window* GetWindow(const String& name);  // null when unknown
    static bool IsWindowPresent(const String& name);

    static bool IsDeadPoolEmpty();
    static void CleanDeadPool();

    static void SetDefaultResourceGroup(const String& group);
};

}  // namespace CEGUI
