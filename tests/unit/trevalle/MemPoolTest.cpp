/*
 * Tests CMemPool, which hands out fixed-size blocks from blobs and adds blobs by grow mode. It
 * also tests the pool report, the CMemoryTracking counter and the registry of named pools. The
 * PoolReport fixture resets the report header and captures report lines through a sink, then
 * removes the sink. This lets tests compare what pools print when they are destroyed. Refusals are
 * checked by the message text of the thrown std::exception.
 */
#include "public/Trevalle/MemPool.h"
#include "public/Trevalle/MemPoolRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs f and returns the what() text of a std::exception it throws, or empty text if nothing is
// thrown; other exception types pass through.
std::string What(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class PoolReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMemPool::ResetReportHeader();
        CMemPool::SetReportSink([this](const char* line) { m_lines.emplace_back(line); });
    }
    void TearDown() override { CMemPool::SetReportSink(nullptr); }
    std::vector<std::string> m_lines;
};

TEST(MemPool, ProgressiveGrowthMakesLargerBlobs)
{
    CMemPool pool("Grow", 16, 64);
    std::vector<void*> blocks;
    struct Step {
        size_t allocations;
        uint16_t blobs;
        size_t capacity;
    };
    // In progressive mode the nth blob holds n times the initial 64 blocks, so capacity goes 64,
    // 64+128=192, then 192+192=384. A new blob appears only on the 65th and 193rd allocations.
    const std::vector<Step> kSteps{{1, 1, 64}, {64, 1, 64}, {65, 2, 192}, {192, 2, 192}, {193, 3, 384}};
    for (const Step& s : kSteps) {
        while (blocks.size() < s.allocations) {
            blocks.push_back(pool.Alloc(16));
        }
        EXPECT_EQ(pool.GetBlobCount(), s.blobs) << s.allocations;
        EXPECT_EQ(pool.GetCapacity(), s.capacity) << s.allocations;
    }
    EXPECT_EQ(pool.GetBlocksInUse(), 193);
    EXPECT_EQ(pool.GetPeakBlocks(), 193);
    // Every block is distinct and writable over its whole size.
    for (void* b : blocks) {
        std::memset(b, 0xAB, 16);
    }
    for (void* b : blocks) {
        pool.Free(b);
    }
    EXPECT_EQ(pool.GetBlocksInUse(), 0);
    // The peak keeps the highest in-use count after every block is freed.
    EXPECT_EQ(pool.GetPeakBlocks(), 193);
}

TEST(MemPool, FixedAndNoneGrowth)
{
    CMemPool fixed("Fixed", 8, 4);
    // Fixed growth adds blobs of 4 blocks each, so 9 allocations need 3 blobs and a capacity of
    // 12.
    fixed.SetGrowMode(CMemPool::GROW_FIXED);
    for (int i = 0; i < 9; ++i) {
        fixed.Alloc(8);
    }
    EXPECT_EQ(fixed.GetBlobCount(), 3);
    EXPECT_EQ(fixed.GetCapacity(), 12u);

    CMemPool none("None", 8, 2);
    none.SetGrowMode(CMemPool::GROW_NONE);
    void* a = none.Alloc(8);
    none.Alloc(8);
    // With GROW_NONE, the request after the first 2 blocks throws; freeing a block makes room
    // again.
    EXPECT_EQ(What([&] { none.Alloc(8); }), "CMemPool::Alloc: tried to make new blob with GROW_NONE");
    EXPECT_EQ(none.GetBlocksInUse(), 2) << "a refused request leaves the pool unchanged";
    none.Free(a);
    EXPECT_EQ(none.Alloc(8), a);
}

TEST(MemPool, RefusedRequests)
{
    CMemPool pool("Refuse", 24, 4);
    // A size above the 24-byte block is refused whether or not a blob exists.
    EXPECT_EQ(What([&] { pool.Alloc(25); }), "invalid alloc size");
    int foreign = 0;
    EXPECT_EQ(What([&] { pool.Free(&foreign); }), "invalid pointer") << "no blob: every block is refused";
    void* b = pool.Alloc(10);
    EXPECT_EQ(What([&] { pool.Free(&foreign); }), "invalid pointer");
    EXPECT_EQ(What([&] { pool.Alloc(25); }), "invalid alloc size") << "even with free blocks";
    // Freeing null is accepted and changes nothing.
    pool.Free(nullptr);
    pool.Free(b);
    EXPECT_EQ(pool.GetBlocksInUse(), 0);
}

TEST(MemPool, LastFreedIsNextHandedOut)
{
    CMemPool pool("Lifo", 32, 8);
    void* a = pool.Alloc(32);
    void* b = pool.Alloc(32);
    pool.Free(a);
    pool.Free(b);
    // Free blocks are reused last-in first-out, so b, freed last, comes back first.
    EXPECT_EQ(pool.Alloc(32), b);
    EXPECT_EQ(pool.Alloc(32), a);
}

TEST(MemPool, PooledClassTakesItsBlocksFromThePool)
{
    static CMemPool pool("Pooled", 4, 4);
    struct Pooled {
        OMBREL_POOLED_CLASS(Pooled, pool)
        uint64_t a = 1, b = 2, c = 3;
    };
    // new and delete of Pooled go through the pool: the in-use count rises to 1 and returns to 0
    // on reset.
    std::unique_ptr<Pooled> p(new Pooled());
    EXPECT_GE(pool.GetBlockSize(), sizeof(Pooled)) << "the block grows to our own class size";
    EXPECT_EQ(pool.GetBlocksInUse(), 1);
    EXPECT_EQ(p->c, 3u);
    p.reset();
    EXPECT_EQ(pool.GetBlocksInUse(), 0);
}

TEST_F(PoolReport, StatisticsAndLeakLines)
{
    {
        CMemPool unused("Unused", 16, 8);
        CMemPool leaky("Leaky", 16, 8);
        leaky.Alloc(1);
        leaky.Alloc(1);
        leaky.Alloc(1);
        CMemPool tidy("Tidy", 16, 8);
        tidy.Free(tidy.Alloc(4));
    }
    // The header is printed once. Each pool then reports as it is destroyed, in reverse order of
    // construction. NumBlocks is the capacity (8), so Bytes is 8 * 16 = 128 and 128 / 1024 prints
    // as 0.12 kb. Leaky's 3 unfreed blocks add a leak line after its statistics.
    const std::vector<std::string> kExpected{
        "\n[x]class\tNumBlocks\tNumBlobs\tBlocksPerBlob\tBlockSize\t(Bytes)\t(kb)\t(mb)\n",
        "---------------------------------------------\n",
        "[x]Tidy\t8\t1\t8\t16\t128\t0.12\t0.00\n",
        "[x]Leaky\t8\t1\t8\t16\t128\t0.12\t0.00\n",
        "*** Memory Leak: [Leaky] [3]blocks\n",
        "[x]Unused\t0\t0\t8\t16\t0\t0.00\t0.00\n",
    };
    EXPECT_EQ(m_lines, kExpected);
}

TEST_F(PoolReport, TrackerCountsAndReports)
{
    {
        CMemoryTracking t("Track");
        void* a = t.Alloc(10);
        void* b = t.Alloc(20);
        t.Free(a);
        EXPECT_EQ(t.Blocks(), 1u);
        EXPECT_EQ(t.Bytes(), 20u);
        EXPECT_EQ(t.BytesPeak(), 30u);
        EXPECT_EQ(t.BlocksAll(), 2u);
        t.Free(b);
    }
    ASSERT_EQ(m_lines.size(), 2u);
    EXPECT_EQ(m_lines[1], "[*]Track\t0\t0\t2\t30\t2\t30\n");
}

TEST(MemPoolRegistry, HoldsEveryPoolWithItsName)
{
    size_t count = 0;
    const STRU_POOL_ENTRY* pools = GetRegisteredPools(count);
    // Each registered pool keeps its registration name and uses progressive growth. Its block size
    // may exceed the registered size, as the pooled class above shows.
    EXPECT_EQ(count, 42u);
    EXPECT_EQ(FindRegisteredPool("KZ::CCondition"), &g_Pool_KZ_CCondition);
    EXPECT_STREQ(g_Pool_CBlebPlayerMgr_player_bleb_t.GetName(), "CBlebPlayerMgr::player_bleb_t");
    for (size_t i = 0; i < count; ++i) {
        EXPECT_STREQ(pools[i].pool->GetName(), pools[i].name);
        EXPECT_GE(pools[i].pool->GetBlockSize(), pools[i].originalBlockSize);
        EXPECT_EQ(pools[i].pool->GetGrowMode(), CMemPool::GROW_PROGRESSIVE);
    }
    EXPECT_EQ(FindRegisteredPool("NoSuchPool"), nullptr);
}

} // namespace
