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
    // A non-empty name prefix also indexes the descendants under it (as a registry prefix alias).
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
