#include "TLargeBlockMemory.h"

#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr std::size_t MB = std::size_t{1} << 20;

// The resource is the program's one; nothing else in this suite allocates large blocks from
// it, so its figures are this test's own.
class TLargeBlockMemoryTest : public ::testing::Test {
protected:
    void* Allocate(std::size_t bytes) {
        void* data = FMemory.allocate(bytes);
        std::memset(data, 1, bytes); // touched, as a list's blocks are
        return data;
    }
    void Free(void* data, std::size_t bytes) { FMemory.deallocate(data, bytes); }

    void TearDown() override {
        TLargeBlockMemory::GiveBackFreed();
        EXPECT_EQ(TLargeBlockMemory::InUseBytes(), 0u) << "a block of the test left in use";
    }

    std::pmr::memory_resource& FMemory = TLargeBlockMemory::Instance();
};

// A reload releases the list it replaces after building the new one: what is freed then is kept
// only as far as the list in use could ask for it again.
TEST_F(TLargeBlockMemoryTest, AfterALoadKeepsNoMoreThanIsInUse) {
    void* small = Allocate(2 * MB);
    void* first = Allocate(4 * MB);
    void* second = Allocate(8 * MB);
    Free(first, 4 * MB);
    Free(second, 8 * MB);
    EXPECT_EQ(TLargeBlockMemory::KeptBytes(), 12 * MB);
    EXPECT_EQ(TLargeBlockMemory::InUseBytes(), 2 * MB);
    TLargeBlockMemory::GiveBackFreed();
    EXPECT_LE(TLargeBlockMemory::KeptBytes(), TLargeBlockMemory::InUseBytes());
    Free(small, 2 * MB);
}

TEST_F(TLargeBlockMemoryTest, KeepsForTheNextLoadWhatTheListInUseHolds) {
    void* list[] = {Allocate(4 * MB), Allocate(4 * MB)};
    void* replaced = Allocate(4 * MB);
    Free(replaced, 4 * MB);
    TLargeBlockMemory::GiveBackFreed();
    EXPECT_EQ(TLargeBlockMemory::KeptBytes(), 4 * MB);
    void* next = Allocate(4 * MB);
    EXPECT_EQ(next, replaced) << "the kept block serves the next request of its size";
    EXPECT_EQ(TLargeBlockMemory::KeptBytes(), 0u);
    Free(next, 4 * MB);
    for (void* block : list)
        Free(block, 4 * MB);
}

} // namespace
