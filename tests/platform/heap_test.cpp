// The far heap's capacity: blocks count against it, freed blocks return, and a capped heap refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/heap.h"

namespace {

// Sets small capacities on the one far heap of the process and checks the free count and the
// refusals on either side of each limit. The capacity outlives a test, so the fixture puts the
// default back after each one. Every test also frees the blocks it took, since one left over would
// lower the next test's free count.
class FarHeap : public ::testing::Test {
protected:
    void TearDown() override { setFarHeapCapacity(FAR_HEAP_DEFAULT_BYTES); }
};

TEST_F(FarHeap, BlocksCountAgainstTheCapacityUntilFreed) {
    setFarHeapCapacity(10000);
    uint32_t before = farFreeBytes();
    ASSERT_EQ(before, 10000u);
    void* a = farAlloc(6000);
    ASSERT_NE(a, nullptr);
    std::memset(a, 0x55, 6000);
    EXPECT_EQ(farFreeBytes(), 4000u);
    EXPECT_EQ(farAlloc(4001), nullptr);
    void* b = farAlloc(4000);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(farFreeBytes(), 0u);
    EXPECT_EQ(farAlloc(1), nullptr);
    farFree(a);
    EXPECT_EQ(farFreeBytes(), 6000u);
    farFree(b);
    farFree(nullptr);
    EXPECT_EQ(farFreeBytes(), 10000u);
}

TEST_F(FarHeap, TheDefaultHoldsTheSampleBufferAndACapBelowItRefusesIt) {
    const uint32_t sampleBufferBytes = 17000 + 20;
    void* block = farAlloc(sampleBufferBytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
    farFree(block);
    setFarHeapCapacity(sampleBufferBytes - 1);
    EXPECT_EQ(farAlloc(sampleBufferBytes), nullptr);
    // A request for 0 bytes gives null although 17019 bytes are free.
    EXPECT_EQ(farAlloc(0), nullptr);
}

TEST_F(FarHeap, ACapBelowWhatIsTakenLeavesNothingFree) {
    void* block = farAlloc(5000);
    ASSERT_NE(block, nullptr);
    // 5000 bytes are still taken here, so capacity minus taken is negative; it must read as 0, not
    // wrap round in the unsigned count.
    setFarHeapCapacity(3000);
    EXPECT_EQ(farFreeBytes(), 0u);
    EXPECT_EQ(farAlloc(1), nullptr);
    farFree(block);
    EXPECT_EQ(farFreeBytes(), 3000u);
}

}  // namespace
