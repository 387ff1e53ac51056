#pragma once
// Fixed-size block pools for small records made and dropped in numbers. A
// pool grows in larger and larger blobs and gives memory back only when it is
// destroyed, reporting blocks still in use as a leak.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>

class CMemPool {
public:
    enum EGrowMode : int32_t { GROW_NONE = 0, GROW_PROGRESSIVE = 1, GROW_FIXED = 2 };

    // Block sizes are rounded up to hold an aligned link (8 bytes here).
    constexpr CMemPool(const char* name, uint32_t blockSize, int32_t blocksPerBlob)
        : m_nBlockSize(RoundBlock(blockSize)), m_nBlocksPerBlob(blocksPerBlob > 0 ? blocksPerBlob : 1)
    {
        for (int i = 0; name != nullptr && i < 31 && name[i] != '\0'; ++i) {
            m_szName[i] = name[i];
        }
    }
    ~CMemPool() { ReportAndClear(); }
    CMemPool(const CMemPool&) = delete;
    CMemPool& operator=(const CMemPool&) = delete;

    void* Alloc(size_t size);
    void Free(void* block);
    void AddBlob();
    void Clear();
    void ReportAndClear();

    // Raises the block size to hold objects of our own build while no blob
    // exists yet; true when blocks of `size` bytes can be handed out.
    bool FitBlockSize(size_t size);

    void SetGrowMode(EGrowMode mode) { m_nGrowMode = mode; }
    EGrowMode GetGrowMode() const { return static_cast<EGrowMode>(m_nGrowMode); }
    uint32_t GetBlockSize() const { return m_nBlockSize; }
    int32_t GetBlocksPerBlob() const { return m_nBlocksPerBlob; }
    int32_t GetBlocksInUse() const { return m_nBlocksInUse; }
    int32_t GetBytesInUse() const { return m_nBytesInUse; }
    uint32_t GetBytesReserved() const { return m_nBytesReserved; }
    int32_t GetPeakBlocks() const { return m_nPeakBlocks; }
    uint16_t GetBlobCount() const { return m_nBlobCount; }
    const char* GetName() const { return m_szName; }
    // Blocks of every blob made so far (free or not).
    size_t GetCapacity() const;

    // Where statistics and leak lines go ("debugger output"). The default
    // writes to stderr only when OMBREL_POOL_REPORT is set in the environment.
    using ReportSink = std::function<void(const char* line)>;
    static void SetReportSink(ReportSink sink);
    // The header line appears once per process; tests may ask for it again.
    static void ResetReportHeader();

private:
    struct Blob {
        Blob* next;
        Blob* prev;
        int32_t payload;
    };
    static constexpr uint32_t RoundBlock(uint32_t size)
    {
        return size < 8 ? 8 : (size + 7u) & ~7u;
    }
    static constexpr size_t kHeader = (sizeof(Blob) + 15u) & ~size_t(15);
    uint8_t* Payload(Blob* b) const { return reinterpret_cast<uint8_t*>(b) + kHeader; }

    uint32_t m_nBlockSize;
    int32_t m_nBlocksPerBlob;
    int32_t m_nGrowMode = GROW_PROGRESSIVE;
    Blob* m_pBlobs = nullptr; // newest first
    void* m_pFree = nullptr;
    int32_t m_nBlocksInUse = 0;
    int32_t m_nBytesInUse = 0;
    uint32_t m_nBytesReserved = 0;
    int32_t m_nPeakBlocks = 0;
    uint16_t m_nBlobCount = 0;
    bool m_bDestroyed = false;
    char m_szName[32] = {};
};

// Counts named allocations made through the general heap.
class CMemoryTracking {
public:
    explicit CMemoryTracking(const char* name);
    ~CMemoryTracking();
    void* Alloc(size_t size);
    void Free(void* block);

    uint32_t Blocks() const { return m_nBlocks; }
    uint32_t Bytes() const { return m_nBytes; }
    uint32_t BlocksPeak() const { return m_nBlocksPeak; }
    uint32_t BytesPeak() const { return m_nBytesPeak; }
    uint32_t BlocksAll() const { return m_nBlocksAll; }
    uint32_t BytesAll() const { return m_nBytesAll; }

private:
    uint32_t m_nBlocks = 0, m_nBytes = 0, m_nBlocksPeak = 0, m_nBytesPeak = 0, m_nBlocksAll = 0, m_nBytesAll = 0;
    char m_szName[32] = {};
    std::map<void*, size_t> m_sizes;
};

// Class hook: a pooled class puts OMBREL_POOLED_CLASS(Class, pool) in its body.
#define OMBREL_POOLED_CLASS(Class, pool)                                                           \
    static void* operator new(std::size_t n)                                                       \
    {                                                                                              \
        static const bool s_fits = (pool).FitBlockSize(sizeof(Class));                             \
        (void)s_fits;                                                                              \
        return (pool).Alloc(n);                                                                    \
    }                                                                                              \
    static void operator delete(void* p) { (pool).Free(p); }
