/*
 * Maps string paths to CEGUI windows, with many names per window. m_byName maps each name to one
 * window and m_names lists every name of a window, the first being what NameOf returns.
 * Registering a tree gives each window its slash path from the root, the same path under each
 * alias of the root (an extra prefix, a stored prefix alias, the root's RegPrefix user string) and
 * any RegName user string. Attach subscribes to the window manager's destruction event, which
 * unregisters each destroyed window and drops its CWindowExt state.
 */
#include "wendrel/WindowRegistry.h"

#include <algorithm>

#include <CEGUI/WindowManager.h>
#include <CEGUI/Window.h>

#include "wendrel/WindowExt.h"

namespace wendrel {

namespace {

// Children named with this prefix count as internal parts, like CEGUI auto windows.
const CEGUI::String kAutoPrefix = "__auto_";

bool IsAutoWindow(const CEGUI::Window* w) {
    return w->isAutoWindow() || w->getName().compare(0, kAutoPrefix.length(), kAutoPrefix) == 0;
}

CEGUI::String UserString(const CEGUI::Window* w, const CEGUI::String& key) {
    return w->isUserStringDefined(key) ? w->getUserString(key) : CEGUI::String();
}

CEGUI::String WithoutSlash(CEGUI::String s) {
    while (!s.empty() && s[s.length() - 1] == '/') s.erase(s.length() - 1);
    return s;
}

}  // namespace

CWindowRegistry& CWindowRegistry::Instance() {
    // Never destroyed: a manager torn down at exit still detaches from it.
    static CWindowRegistry* registry = new CWindowRegistry;
    return *registry;
}

// A name held by another window moves: with "Bag" on A, Register("Bag", B) removes "Bag" from A's
// list, drops A's entry if it has no names left, and points "Bag" at B.
void CWindowRegistry::Register(const CEGUI::String& name, CEGUI::Window* window) {
    if (name.empty() || !window) return;
    const std::string key = name.c_str();
    auto it = m_byName.find(key);
    if (it != m_byName.end()) {
        // Re-registering the same pair adds no duplicate to the window's list.
        if (it->second == window) return;
        auto& old = m_names[it->second];
        old.erase(std::remove(old.begin(), old.end(), key), old.end());
        if (old.empty()) m_names.erase(it->second);
        it->second = window;
    } else {
        m_byName.emplace(key, window);
    }
    // Appended, so the first name a window got stays the one NameOf returns.
    m_names[window].push_back(key);
}

void CWindowRegistry::Unregister(CEGUI::Window* window) {
    auto it = m_names.find(window);
    if (it == m_names.end()) return;
    for (const std::string& key : it->second) {
        auto byName = m_byName.find(key);
        // Erased only if the name still points here, since it may have moved to another window.
        if (byName != m_byName.end() && byName->second == window) m_byName.erase(byName);
    }
    m_names.erase(it);
}

CEGUI::Window* CWindowRegistry::Find(const CEGUI::String& name) const {
    if (name.empty()) return nullptr;
    auto it = m_byName.find(name.c_str());
    return it == m_byName.end() ? nullptr : it->second;
}

CEGUI::String CWindowRegistry::NameOf(const CEGUI::Window* window) const {
    auto it = m_names.find(window);
    if (it == m_names.end() || it->second.empty()) return CEGUI::String();
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(it->second.front().c_str()));
}

void CWindowRegistry::AddPrefixAlias(const CEGUI::String& rootName,
                                     const CEGUI::String& codePrefix) {
    // Trailing slashes are stripped, so "Bag/" and "Bag" store the same alias.
    m_prefixAliases[rootName.c_str()] = WithoutSlash(codePrefix).c_str();
}

void CWindowRegistry::RegisterTree(CEGUI::Window* root) { RegisterTreeWithPrefix(root, ""); }

void CWindowRegistry::RegisterTreeWithPrefix(CEGUI::Window* root, const CEGUI::String& extraPrefix) {
    if (!root) return;
    std::vector<CEGUI::String> aliases;
    // "Shop/" with root "Bag" gives alias "Shop/Bag".
    if (!extraPrefix.empty()) aliases.push_back(extraPrefix + root->getName());
    const CEGUI::String rootName = root->getName();
    auto alias = m_prefixAliases.find(rootName.c_str());
    if (alias != m_prefixAliases.end())
        aliases.emplace_back(reinterpret_cast<const CEGUI::utf8*>(alias->second.c_str()));
    const CEGUI::String own = WithoutSlash(UserString(root, "RegPrefix"));
    // Skipped when equal to the root name, which the path already registers.
    if (!own.empty() && own != rootName) aliases.push_back(own);
    RegisterSubtree(root, rootName, aliases);
}

void CWindowRegistry::RegisterSubtree(CEGUI::Window* window, const CEGUI::String& path,
                                      const std::vector<CEGUI::String>& aliases) {
    Register(path, window);
    for (const CEGUI::String& a : aliases) Register(a, window);
    const CEGUI::String extra = UserString(window, "RegName");
    // RegName is a flat extra name, not joined to the path and not passed to children.
    if (!extra.empty()) Register(extra, window);

    RegisterChildren(window, path, aliases);
}

void CWindowRegistry::RegisterChildren(CEGUI::Window* window, const CEGUI::String& path,
                                       const std::vector<CEGUI::String>& aliases) {
    const size_t count = window->getChildCount();
    for (size_t i = 0; i < count; ++i) {
        CEGUI::Window* child = window->getChildAtIdx(i);
        if (IsAutoWindow(child)) {
            // Internal parts (title bars, tab and scroll panes) keep no name of their own, but
            // what a layout put inside them stays reachable under the visible parent's path.
            RegisterChildren(child, path, aliases);
            continue;
        }
        std::vector<CEGUI::String> childAliases;
        // Each alias is extended like the path: alias "Shop/Bag" and child "Slot" give
        // "Shop/Bag/Slot" beside path "Bag/Slot".
        for (const CEGUI::String& a : aliases) childAliases.push_back(a + "/" + child->getName());
        RegisterSubtree(child, path + "/" + child->getName(), childAliases);
    }
}

// Prefix aliases and the destruction subscription are kept.
void CWindowRegistry::Clear() {
    m_byName.clear();
    m_names.clear();
}

void CWindowRegistry::Attach() {
    // Detaching first means repeated Attach calls hold one subscription.
    Detach();
    m_destroyedConn = CEGUI::WindowManager::getSingleton().subscribeEvent(
        CEGUI::WindowManager::EventWindowDestroyed,
        CEGUI::Event::Subscriber(&CWindowRegistry::OnWindowDestroyed, this));
}

void CWindowRegistry::Detach() {
    if (m_destroyedConn.isValid()) m_destroyedConn->disconnect();
    // Reset to an empty connection so isValid is false afterwards.
    m_destroyedConn = CEGUI::Event::Connection();
}

bool CWindowRegistry::OnWindowDestroyed(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    Unregister(window);
    CEGUI::CWindowExt::Forget(window);
    // Returns false so the destruction event is not marked as handled.
    return false;
}

}  // namespace wendrel
