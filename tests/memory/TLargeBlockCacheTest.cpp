#include "TLargeBlockCache.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::size_t MB = std::size_t{1} << 20;

// The blocks are only addresses here; what the cache gives back is recorded instead.
std::vector<void*> Released;

void Record(void* data, std::size_t /*bytes*/) {
    Released.push_back(data);
}

void* Block(int index) {
    // Static, so an index gives the same address on each call. The 8 spare places leave room for
    // tests that go past MaxBlocks; the largest index used is MaxBlocks + 2.
    static char places[TLargeBlockCache::MaxBlocks + 8];
    return &places[index];
}

class TLargeBlockCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Released.clear(); }
    TLargeBlockCache FCache{Record};
};

TEST_F(TLargeBlockCacheTest, GivesKeptBlocksBackForTheirExactSizeOnly) {
    ASSERT_TRUE(FCache.Keep(Block(0), 2 * MB));
    ASSERT_TRUE(FCache.Keep(Block(1), 4 * MB));
    ASSERT_TRUE(FCache.Keep(Block(2), 2 * MB));
    // 8 MB are kept in all, but no single block has 6 MB, and neither a larger total nor a sum of
    // blocks will do.
    EXPECT_EQ(FCache.Take(6 * MB), nullptr);
    EXPECT_EQ(FCache.Take(2 * MB), Block(2)) << "the newest of that size first";
    EXPECT_EQ(FCache.Take(2 * MB), Block(0));
    EXPECT_EQ(FCache.Take(2 * MB), nullptr);
    EXPECT_EQ(FCache.KeptBytes(), 4 * MB);
    EXPECT_EQ(FCache.Take(4 * MB), Block(1));
    EXPECT_EQ(FCache.KeptBytes(), 0u);
    EXPECT_TRUE(Released.empty());
}

TEST_F(TLargeBlockCacheTest, GivesTheOldestBackBeyondItsBounds) {
    struct TCase {
        const char* Description;
        std::size_t BlockBytes;
        int Blocks;
        int ExpectedReleased;
    };
    // Four quarter-size blocks fill MaxBytes exactly, so the fifth and sixth push out blocks 0 and
    // 1. The second row reaches the count bound first only while MaxBlocks blocks of 2 MB fit
    // within MaxBytes.
    const TCase rows[] = {
        {"bytes", TLargeBlockCache::MaxBytes / 4, 6, 2},
        {"count", 2 * MB, static_cast<int>(TLargeBlockCache::MaxBlocks) + 3, 3},
    };
    for (const TCase& row : rows) {
        SCOPED_TRACE(row.Description);
        Released.clear();
        TLargeBlockCache bounded(Record);
        for (int i = 0; i < row.Blocks; ++i)
            ASSERT_TRUE(bounded.Keep(Block(i), row.BlockBytes));
        // Stops the test on a wrong size, since the loop below indexes the list up to the expected
        // count.
        ASSERT_EQ(Released.size(), static_cast<std::size_t>(row.ExpectedReleased));
        for (int i = 0; i < row.ExpectedReleased; ++i)
            EXPECT_EQ(Released[static_cast<std::size_t>(i)], Block(i));
        EXPECT_LE(bounded.KeptBytes(), TLargeBlockCache::MaxBytes);
        EXPECT_EQ(bounded.Take(row.BlockBytes), Block(row.Blocks - 1));
    }
}

// After a load the cache is cut down to what the next load can use: the oldest blocks go back
// first, and no more of them than needed.
TEST_F(TLargeBlockCacheTest, KeepsAtMostWhatItIsToldGivingTheOldestBack) {
    struct TCase {
        const char* Description;
        std::size_t Most;
        std::vector<int> ExpectedReleased;
        std::size_t ExpectedKept;
    };
    // The blocks are 2, 4 and 8 MB, 14 MB together. One byte less drops block 0 and leaves 12 MB;
    // at 8 MB - 1, dropping blocks 0 and 1 still leaves 8 MB, so block 2 goes as well.
    const TCase rows[] = {
        {"more than kept", 64 * MB, {}, 14 * MB},
        {"exactly what is kept", 14 * MB, {}, 14 * MB},
        {"one byte less", 14 * MB - 1, {0}, 12 * MB},
        {"the newest alone", 8 * MB, {0, 1}, 8 * MB},
        {"less than the newest", 8 * MB - 1, {0, 1, 2}, 0},
        {"nothing", 0, {0, 1, 2}, 0},
    };
    for (const TCase& row : rows) {
        SCOPED_TRACE(row.Description);
        Released.clear();
        TLargeBlockCache cache(Record);
        ASSERT_TRUE(cache.Keep(Block(0), 2 * MB));
        ASSERT_TRUE(cache.Keep(Block(1), 4 * MB));
        ASSERT_TRUE(cache.Keep(Block(2), 8 * MB));
        cache.KeepAtMost(row.Most);
        std::vector<void*> expected;
        for (const int index : row.ExpectedReleased)
            expected.push_back(Block(index));
        // Comparing whole lists catches a wrong order and a block given back needlessly.
        EXPECT_EQ(Released, expected);
        EXPECT_EQ(cache.KeptBytes(), row.ExpectedKept);
        // Block 2 is the newest, so whenever anything stays, it is among what stays.
        if (row.ExpectedKept > 0) {
            EXPECT_EQ(cache.Take(8 * MB), Block(2)) << "what stays can still be taken";
        }
    }
}

TEST_F(TLargeBlockCacheTest, BlockLargerThanTheBoundIsLeftToTheCaller) {
    // Kept first so that a block wrongly dropped by the refused call would show in the list.
    ASSERT_TRUE(FCache.Keep(Block(0), 2 * MB));
    EXPECT_FALSE(FCache.Keep(Block(1), TLargeBlockCache::MaxBytes + 2 * MB));
    EXPECT_TRUE(Released.empty()) << "nothing kept is dropped for a block that cannot stay";
    EXPECT_EQ(FCache.Take(2 * MB), Block(0));
}

} // namespace
