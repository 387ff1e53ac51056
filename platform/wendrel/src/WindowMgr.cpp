#include "wendrel/WindowMgr.h"

#include <CEGUI/CEGUI.h>

#include "wendrel/OldNames.h"
#include "wendrel/WindowRegistry.h"

namespace CEGUI {

namespace {

// A name prefix works as in the older toolkit: it is put in front of every window's full name.
// CEGUI 0.8 names are local, so renaming the root does it (and lets several copies of one layout
// live side by side); a prefix CEGUI cannot take in a name is kept in the registry only.
Window* FinishLoad(Window* root, const String& namePrefix) {
    if (!root) return nullptr;
    auto& registry = wendrel::CWindowRegistry::Instance();
    if (namePrefix.empty()) {
        registry.RegisterTree(root);
    } else if (namePrefix.find('/') == String::npos) {
        root->setName(namePrefix + root->getName());
        registry.RegisterTree(root);
    } else {
        registry.RegisterTreeWithPrefix(root, namePrefix);
    }
    return root;
}

}  // namespace

Window* CWindowMgr::LoadWindowLayout(const String& filename, const String& namePrefix,
                                     const String& resourceGroup) {
    RawDataContainer raw;
    System::getSingleton().getResourceProvider()->loadRawDataContainer(
        filename, raw,
        resourceGroup.empty() ? WindowManager::getDefaultResourceGroup() : resourceGroup);
    const std::string text(reinterpret_cast<const char*>(raw.getDataPtr()), raw.getSize());
    System::getSingleton().getResourceProvider()->unloadRawDataContainer(raw);
    try {
        return LoadWindowLayoutFromString(wendrel::GuiStringFromUtf8(text), namePrefix);
    } catch (const Exception& e) {
        // The text was parsed from memory: say which file it came from.
        CEGUI_THROW(FileIOException("layout '" + filename + "': " + e.getMessage()));
    }
}

Window* CWindowMgr::LoadWindowLayoutFromString(const String& xml, const String& namePrefix) {
    const std::string text = xml.c_str();
    if (!wendrel::LayoutNeedsMapping(text))
        return FinishLoad(WindowManager::getSingleton().loadLayoutFromString(xml), namePrefix);
    const std::string mapped = wendrel::MapLayoutText(text);
    Window* root = WindowManager::getSingleton().loadLayoutFromString(wendrel::GuiStringFromUtf8(mapped));
    return FinishLoad(root, namePrefix);
}

Window* CWindowMgr::CreateWnd(const String& type, const String& name) {
    String local = name;
    const size_t slash = name.rfind('/');
    if (slash != String::npos) local = name.substr(slash + 1);
    Window* window = WindowManager::getSingleton().createWindow(type, local);
    wendrel::CWindowRegistry::Instance().Register(name, window);
    return window;
}

void CWindowMgr::DestroyWindow(Window* window) {
    if (window) WindowManager::getSingleton().destroyWindow(window);
}

Window* CWindowMgr::GetWindow(const String& name) {
    return wendrel::CWindowRegistry::Instance().Find(name);
}

bool CWindowMgr::IsWindowPresent(const String& name) {
    return wendrel::CWindowRegistry::Instance().Has(name);
}

bool CWindowMgr::IsDeadPoolEmpty() { return WindowManager::getSingleton().isDeadPoolEmpty(); }
void CWindowMgr::CleanDeadPool() { WindowManager::getSingleton().cleanDeadPool(); }

void CWindowMgr::SetDefaultResourceGroup(const String& group) {
    WindowManager::setDefaultResourceGroup(group);
}

}  // namespace CEGUI
