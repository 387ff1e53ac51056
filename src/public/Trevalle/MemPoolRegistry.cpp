/*
 * Defines each listed pool as a global and keeps a table of them for lookup by name.
 */
#include "public/Trevalle/MemPoolRegistry.h"

#include <cstring>

// Constant-initialised: usable before any dynamic initialiser of the library runs.
#define OMBREL_DEFINE_POOL(id, name, size, perBlob) CMemPool g_Pool_##id(name, size, perBlob);
// One CMemPool g_Pool_<id> per list entry, in list order.
OMBREL_MEM_POOLS(OMBREL_DEFINE_POOL)
#undef OMBREL_DEFINE_POOL

namespace {
#define OMBREL_POOL_ENTRY(id, name, size, perBlob) {name, &g_Pool_##id, size},
const STRU_POOL_ENTRY kPools[] = {OMBREL_MEM_POOLS(OMBREL_POOL_ENTRY)};
#undef OMBREL_POOL_ENTRY
} // namespace

const STRU_POOL_ENTRY* GetRegisteredPools(size_t& count)
{
    // The entry count comes from the array size, so it always matches the list.
    count = sizeof(kPools) / sizeof(kPools[0]);
    return kPools;
}

CMemPool* FindRegisteredPool(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    // A linear scan with an exact, case-sensitive match; the first equal name wins.
    for (const STRU_POOL_ENTRY& e : kPools) {
        if (std::strcmp(e.name, name) == 0) {
            return e.pool;
        }
    }
    return nullptr;
}
