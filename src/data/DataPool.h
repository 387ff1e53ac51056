#pragma once
// Class pools of the game data records: each pooled class takes its blocks from one static pool
// named after the class, sized by the class itself.
#include <cstddef>
#include <new>

#if __has_include("public/Trevalle/MemPool.h")
#include "public/Trevalle/MemPool.h"
#define OMBREL_DATA_HAS_MEMPOOL 1
#endif

namespace dataio {

#ifdef OMBREL_DATA_HAS_MEMPOOL
template <typename T>
CMemPool& PoolOf(const char* name, int blocksPerBlob)
{
    // Function-local: constructed on first use, so records made during static start-up find it.
    static CMemPool pool(name, static_cast<uint32_t>(sizeof(T)), blocksPerBlob);
    return pool;
}
#define DATA_POOLED_CLASS(Class, Name, PerBlob)                                                                 \
    void* Class::operator new(size_t size) { return dataio::PoolOf<Class>(Name, PerBlob).Alloc(static_cast<uint32_t>(size)); } \
    void Class::operator delete(void* p) { dataio::PoolOf<Class>(Name, PerBlob).Free(p); }
#else
#define DATA_POOLED_CLASS(Class, Name, PerBlob)                                                                 \
    void* Class::operator new(size_t size) { return ::operator new(size); }                                     \
    void Class::operator delete(void* p) { ::operator delete(p); }
#endif

} // namespace dataio
