#include "frames/common/ShortcutKeyHandle.h"

#include <vector>

namespace KZ {
namespace {
// Never destroyed: windows unregister from their destructors, which may run during exit.
CShortcutKeyHandle::Registry& Handlers() {
    static auto* registry = new CShortcutKeyHandle::Registry;
    return *registry;
}
}  // namespace

void CShortcutKeyHandle::RegisterHandler(CShortcutKeyHandle* handler, uint32_t kind) {
    if (handler)
        Handlers()[kind].insert(handler);
}

void CShortcutKeyHandle::UnregisterHandler(uint32_t kind, CShortcutKeyHandle* handler) {
    auto it = Handlers().find(kind);
    if (it != Handlers().end())
        it->second.erase(handler);
}

void CShortcutKeyHandle::DispatchShortcut(uint32_t kind) {
    auto it = Handlers().find(kind);
    if (it == Handlers().end() || kind > 2)
        return;
    // A handler may open or close windows that register or unregister: walk a copy.
    const std::vector<CShortcutKeyHandle*> handlers(it->second.begin(), it->second.end());
    for (CShortcutKeyHandle* handler : handlers) {
        if (!it->second.count(handler))
            continue;  // gone while an earlier handler ran
        if (kind == 0)
            handler->OnShortcut0();
        else if (kind == 1)
            handler->OnShortcut1();
        else
            handler->OnShortcut2();
    }
}

const CShortcutKeyHandle::Registry& CShortcutKeyHandle::GetRegistry() { return Handlers(); }

}  // namespace KZ
