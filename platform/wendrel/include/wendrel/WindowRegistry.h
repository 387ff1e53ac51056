#pragma once
// Process-wide index of windows under the names the window code uses: the path from the layout's
// root window ("FuncBar2Frame/BagButton", "PlayerItemFrame/Page1/ItemSlot3"), whatever the window
// is attached to later. Filled after each layout load and by CWindowMgr::CreateWnd; a window leaves
// it when CEGUI destroys it. Lookups of unknown names answer null and never throw.
//
// Extra names: a window may carry the user string "RegName" with a further full name; a layout
// root whose name has a prefix alias also registers every descendant under the alias
// (AddPrefixAlias("FuncBar0Frame", "FuncbarFrame0") makes "FuncBar0Frame/Btn1" reachable as
// "FuncbarFrame0/Btn1"); the root's user string "RegPrefix" does the same per layout.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <CEGUI/Event.h>
#include <CEGUI/String.h>

namespace CEGUI {
class Window;
class EventArgs;
}  // namespace CEGUI

namespace wendrel {

class CWindowRegistry {
public:
    static CWindowRegistry& Instance();

    // Registers root under its own name and every descendant under root name + "/" + relative
    // path, plus the aliases above. Auto windows (names starting "__auto_") are skipped with their
    // subtree under that path, but their named descendants are still reached through them.
    void RegisterTree(CEGUI::Window* root);
    // The same with every name also spelled with extraPrefix in front of the root's name, as the
    // older toolkit named the windows of a layout loaded with a name prefix
    // ("GiftItem0" + "ScripItemFrame/Icon").
    void RegisterTreeWithPrefix(CEGUI::Window* root, const CEGUI::String& extraPrefix);
    // One window under one full name (a later registration of the name wins).
    void Register(const CEGUI::String& name, CEGUI::Window* window);
    void Unregister(CEGUI::Window* window);

    CEGUI::Window* Find(const CEGUI::String& name) const;  // null when unknown
    bool Has(const CEGUI::String& name) const { return Find(name) != nullptr; }
    // The first name the window was registered under, empty when unknown.
    CEGUI::String NameOf(const CEGUI::Window* window) const;

    void AddPrefixAlias(const CEGUI::String& rootName, const CEGUI::String& codePrefix);

    size_t Size() const { return m_byName.size(); }
    void Clear();

    // Hooks WindowManager::EventWindowDestroyed; called by CSystem once CEGUI exists.
    void Attach();
    void Detach();

private:
    CWindowRegistry() = default;
    bool OnWindowDestroyed(const CEGUI::EventArgs& args);
    void RegisterSubtree(CEGUI::Window* window, const CEGUI::String& path,
                         const std::vector<CEGUI::String>& aliases);
    void RegisterChildren(CEGUI::Window* window, const CEGUI::String& path,
                          const std::vector<CEGUI::String>& aliases);

    std::unordered_map<std::string, CEGUI::Window*> m_byName;
    std::unordered_map<const CEGUI::Window*, std::vector<std::string>> m_names;
    std::map<std::string, std::string> m_prefixAliases;
    CEGUI::Event::Connection m_destroyedConn;
};

}  // namespace wendrel
