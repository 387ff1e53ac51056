/*
 * Supplies fixed-size blocks from malloc'd blobs, threading free blocks into a singly linked list
 * whose next pointer is stored in each free block's first bytes. Alloc pops the head of that list,
 * Free pushes onto it, and AddBlob links a new blob's blocks in front when the list is empty. The
 * block size can change only through FitBlockSize before the first blob exists. CMemoryTracking
 * counts malloc-backed allocations under one global mutex. Both classes print their statistics
 * through a shared report sink, or to stderr when OMBREL_POOL_REPORT is set and no sink is
 * installed.
 */
#include "public/Trevalle/MemPool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {
std::mutex& SinkLock()
{
    // Allocated and never deleted, so the lock and the sink still exist for reports made by
    // destructors during program exit.
    static std::mutex* m = new std::mutex();
    return *m;
}

CMemPool::ReportSink& Sink()
{
    static CMemPool::ReportSink* s = new CMemPool::ReportSink();
    return *s;
}

// The column headers are printed once per run, until ResetReportHeader clears these flags.
bool g_poolHeaderShown = false;
bool g_trackerHeaderShown = false;

void Report(const char* line)
{
    // The sink is copied under the lock and called outside it, so a sink may itself call
    // SetReportSink without deadlocking.
    CMemPool::ReportSink sink;
    {
        std::lock_guard<std::mutex> guard(SinkLock());
        sink = Sink();
    }
    if (sink) {
        sink(line);
    } else if (std::getenv("OMBREL_POOL_REPORT") != nullptr) {
        std::fputs(line, stderr);
    }
}

std::mutex& TrackerLock()
{
    static std::mutex* m = new std::mutex();
    return *m;
}
} // namespace

void CMemPool::SetReportSink(ReportSink sink)
{
    std::lock_guard<std::mutex> guard(SinkLock());
    Sink() = std::move(sink);
}

void CMemPool::ResetReportHeader()
{
    g_poolHeaderShown = false;
    g_trackerHeaderShown = false;
}

bool CMemPool::FitBlockSize(size_t size)
{
    // Enlarges the block only while no blob or free block exists, and only for sizes below
    // 0x10000000. The result says whether size now fits.
    if (size > m_nBlockSize && m_pBlobs == nullptr && m_pFree == nullptr && size < 0x10000000u) {
        m_nBlockSize = RoundBlock(static_cast<uint32_t>(size));
    }
    return size <= m_nBlockSize;
}

size_t CMemPool::GetCapacity() const
{
    size_t blocks = 0;
    for (Blob* b = m_pBlobs; b != nullptr; b = b->next) {
        // Counts whole blocks in each blob's payload, summed across all blobs.
        blocks += static_cast<size_t>(b->payload) / m_nBlockSize;
    }
    return blocks;
}

void* CMemPool::Alloc(size_t size)
{
    if (size > m_nBlockSize) {
        throw std::runtime_error("invalid alloc size");
    }
    if (m_pFree == nullptr) {
        // With GROW_NONE only the first blob is ever made, so exhausting it throws here.
        if (m_nGrowMode == GROW_NONE && m_pBlobs != nullptr) {
            throw std::runtime_error("CMemPool::Alloc: tried to make new blob with GROW_NONE");
        }
        AddBlob();
        if (m_pFree == nullptr) {
            throw std::runtime_error("CMemPool::Alloc: ran out of memory");
        }
    }
    void* block = m_pFree;
    void* next;
    std::memcpy(&next, block, sizeof(next));
    m_pFree = next;
    ++m_nBlocksInUse;
    // Every block counts as the full block size, whatever size was asked for.
    m_nBytesInUse += static_cast<int32_t>(m_nBlockSize);
    if (m_nBlocksInUse > m_nPeakBlocks) {
        m_nPeakBlocks = m_nBlocksInUse;
    }
    return block;
}

void CMemPool::AddBlob()
{
    int32_t factor;
    switch (m_nGrowMode) {
    case GROW_FIXED:
        factor = 1;
        break;
    case GROW_NONE:
        if (m_pBlobs != nullptr) {
            return;
        }
        factor = 1;
        break;
    default:
        // The default mode grows linearly. With 64 blocks per blob, the first three blobs hold 64,
        // 128 and 192 blocks.
        factor = m_nBlobCount + 1;
        break;
    }
    uint64_t blocks = static_cast<uint64_t>(factor) * static_cast<uint64_t>(m_nBlocksPerBlob);
    uint64_t payload = blocks * m_nBlockSize;
    if (payload == 0 || payload > 0x7FFFFFFFu) {
        throw std::runtime_error("out of memory");
    }
    void* mem = std::malloc(kHeader + static_cast<size_t>(payload));
    if (mem == nullptr) {
        throw std::runtime_error("out of memory");
    }
    Blob* blob = static_cast<Blob*>(mem);
    blob->payload = static_cast<int32_t>(payload);
    blob->prev = nullptr;
    blob->next = m_pBlobs;
    if (m_pBlobs != nullptr) {
        m_pBlobs->prev = blob;
    }
    m_pBlobs = blob;
    m_nBytesReserved += static_cast<uint32_t>(payload);

    uint8_t* first = Payload(blob);
    for (uint64_t i = 0; i < blocks; ++i) {
        uint8_t* b = first + i * m_nBlockSize;
        // The new blob's last block links to the old free list, so the new blocks are handed out
        // first.
        void* next = i + 1 < blocks ? static_cast<void*>(b + m_nBlockSize) : m_pFree;
        std::memcpy(b, &next, sizeof(next));
    }
    m_pFree = first;
    ++m_nBlobCount;
}

void CMemPool::Free(void* block)
{
    if (block == nullptr) {
        return;
    }
    if (m_bDestroyed) {
        // Once ReportAndClear has run, frees are ignored because the blobs are already released.
        return; // the pool's memory went with it at exit
    }
    // The pointer is checked against blob ranges only while there are fewer than two blobs.
    if (m_nBlobCount < 2) {
        bool inside = false;
        uint8_t* p = static_cast<uint8_t*>(block);
        for (Blob* b = m_pBlobs; b != nullptr; b = b->next) {
            uint8_t* start = Payload(b);
            if (p >= start && p < start + b->payload) {
                inside = true;
                break;
            }
        }
        if (!inside) {
            throw std::runtime_error("invalid pointer");
        }
    }
    --m_nBlocksInUse;
    m_nBytesInUse -= static_cast<int32_t>(m_nBlockSize);
    std::memcpy(block, &m_pFree, sizeof(m_pFree));
    m_pFree = block;
}

void CMemPool::Clear()
{
    Blob* b = m_pBlobs;
    while (b != nullptr) {
        Blob* next = b->next;
        // Any block still held by a caller points into freed memory after this.
        std::free(b);
        b = next;
    }
    m_pBlobs = nullptr;
    m_pFree = nullptr;
    m_nBlobCount = 0;
    m_nBlocksInUse = 0;
}

void CMemPool::ReportAndClear()
{
    char line[512];
    if (!g_poolHeaderShown) {
        g_poolHeaderShown = true;
        Report("\n[x]class\tNumBlocks\tNumBlobs\tBlocksPerBlob\tBlockSize\t(Bytes)\t(kb)\t(mb)\n");
        Report("---------------------------------------------\n");
    }
    // The NumBlocks column is reserved bytes divided by block size.
    std::snprintf(line, sizeof(line), "[x]%s\t%d\t%d\t%d\t%d\t%d\t%.2f\t%.2f\n", m_szName,
                  static_cast<int>(m_nBytesReserved / m_nBlockSize), static_cast<int>(m_nBlobCount),
                  static_cast<int>(m_nBlocksPerBlob), static_cast<int>(m_nBlockSize),
                  static_cast<int>(m_nBytesReserved), m_nBytesReserved / 1024.0, m_nBytesReserved / 1048576.0);
    Report(line);
    if (m_nBlocksInUse > 0) {
        std::snprintf(line, sizeof(line), "*** Memory Leak: [%s] [%d]blocks\n", m_szName,
                      static_cast<int>(m_nBlocksInUse));
        Report(line);
    }
    Clear();
    // From here on Free does nothing for this pool.
    m_bDestroyed = true;
}

// --- CMemoryTracking ----------------------------------------------------------

CMemoryTracking::CMemoryTracking(const char* name)
{
    if (name != nullptr) {
        std::strncpy(m_szName, name, sizeof(m_szName) - 1);
    }
}

CMemoryTracking::~CMemoryTracking()
{
    char line[512];
    if (!g_trackerHeaderShown) {
        g_trackerHeaderShown = true;
        Report("[*]MemoryTracking Class\tBlocks\tBytes\tBlocksPeak\tBytesPeak\tBlocksAll\tBytesAll\n");
    }
    std::snprintf(line, sizeof(line), "[*]%s\t%d\t%d\t%d\t%d\t%d\t%d\n", m_szName, static_cast<int>(m_nBlocks),
                  static_cast<int>(m_nBytes), static_cast<int>(m_nBlocksPeak), static_cast<int>(m_nBytesPeak),
                  static_cast<int>(m_nBlocksAll), static_cast<int>(m_nBytesAll));
    Report(line);
    if (m_nBlocks != 0) {
        std::snprintf(line, sizeof(line), "*** Memory Leak: [%s] [%d]blocks [%d]bytes\n", m_szName,
                      static_cast<int>(m_nBlocks), static_cast<int>(m_nBytes));
        Report(line);
    }
    m_sizes.clear();
}

void* CMemoryTracking::Alloc(size_t size)
{
    // One mutex guards every tracker, not just this one.
    std::lock_guard<std::mutex> guard(TrackerLock());
    ++m_nBlocks;
    ++m_nBlocksAll;
    if (m_nBlocks > m_nBlocksPeak) {
        m_nBlocksPeak = m_nBlocks;
    }
    // A zero-size request still gets a distinct one-byte block and is recorded with size 0.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        return nullptr;
    }
    m_nBytes += static_cast<uint32_t>(size);
    m_nBytesAll += static_cast<uint32_t>(size);
    if (m_nBytes > m_nBytesPeak) {
        m_nBytesPeak = m_nBytes;
    }
    m_sizes[p] = size;
    return p;
}

void CMemoryTracking::Free(void* block)
{
    if (block == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(TrackerLock());
    --m_nBlocks;
    auto it = m_sizes.find(block);
    // Bytes are subtracted only for pointers this tracker recorded; the block count drops either
    // way.
    if (it != m_sizes.end()) {
        m_nBytes -= static_cast<uint32_t>(it->second);
        m_sizes.erase(it);
    }
    std::free(block);
}
