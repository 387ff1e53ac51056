#pragma once
// Class pools of the game data records: each pooled class takes its blocks from its registered
// pool, whose block size grows to the class's own size before the first block is handed out.
#include <cstddef>

#include "public/Trevalle/MemPoolRegistry.h"

#define DATA_POOLED_CLASS(Class, pool)                                                                      \
    void* Class::operator new(size_t size)                                                                  \
    {                                                                                                       \
        static const bool s_fits = (pool).FitBlockSize(sizeof(Class));                                      \
        (void)s_fits;                                                                                       \
        return (pool).Alloc(size);                                                                          \
    }                                                                                                       \
    void Class::operator delete(void* p) { (pool).Free(p); }
