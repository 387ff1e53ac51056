#pragma once
// Windows that own a text input take the send and face-panel hot keys through one process-wide
// registry: the hot-key manager dispatches a kind and every window registered for it decides for
// itself whether the key concerns it (input focus, an enabled button).
#include <cstdint>
#include <map>
#include <set>

namespace KZ {

class CShortcutKeyHandle {
public:
    // Kind 0: send the text of the focused input; kind 1: unused; kind 2: open the face panel.
    virtual bool OnShortcut0() { return true; }
    virtual bool OnShortcut1() { return true; }
    virtual bool OnShortcut2() { return true; }

    static void RegisterHandler(CShortcutKeyHandle* handler, uint32_t kind);
    static void UnregisterHandler(uint32_t kind, CShortcutKeyHandle* handler);
    static void DispatchShortcut(uint32_t kind);

    // The registry as it stands (kinds with their handlers); entries stay once made.
    using Registry = std::map<uint32_t, std::set<CShortcutKeyHandle*>>;
    static const Registry& GetRegistry();

protected:
    // Windows hold the mixin as their second base and are deleted through CBaseDlg.
    ~CShortcutKeyHandle() = default;
};

}  // namespace KZ
