/*
 * Drives engine::BlockStorage through allocate and free and checks which address comes back, how
 * many chunks are held and how often the global allocator is reached. Each block is returned with
 * the byte count it was requested with. Every test builds its own storage, so no freed block or
 * chunk carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/ActionStorage.h"
#include "support/AllocationCounter.h"

namespace vftest {
namespace {

using engine::BlockStorage;

// Block sizes go up in steps of 16: 100 bytes shares a block size with 112, while 113 needs the
// next one. A request for zero bytes counts as the smallest size.
struct SizeCase {
    const char* name;
    size_t bytes;
    size_t sameClassAs;  // a size that shares the block size
    size_t otherClass;   // a size that does not
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockStorageReuseTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BlockStorageReuseTest, AFreedBlockGoesOnlyToTheNextRequestOfItsSize) {
    const SizeCase& c = GetParam();
    BlockStorage storage;
    void* block = storage.allocate(c.bytes);
    storage.free(block, c.bytes);
    // The other size is requested first, while the freed block is the only one waiting, so a
    // storage that ignored sizes would hand it out here.
    void* other = storage.allocate(c.otherClass);
    EXPECT_NE(other, block);
    void* same = storage.allocate(c.sameClassAs);
    EXPECT_EQ(same, block);
    storage.free(same, c.sameClassAs);
    storage.free(other, c.otherClass);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockStorageReuseTest,
                         ::testing::Values(SizeCase{"Zero", 0, 16, 17}, SizeCase{"One", 1, 16, 32},
                                           SizeCase{"Grain", 16, 9, 17}, SizeCase{"JustOver", 17, 32, 16},
                                           SizeCase{"Middle", 100, 112, 113},
                                           SizeCase{"Largest", BlockStorage::kLargestBlock, 497, 496}),
                         [](const auto& info) { return std::string(info.param.name); });

// Blocks of mixed sizes over several chunks, each filled with its own byte: an overlap, a block cut
// from past a chunk's end or a misplaced leftover shows as a changed byte.
TEST(BlockStorageTest, BlocksOfMixedSizesAreAlignedAndNeverOverlap) {
    BlockStorage storage;
    struct Block {
        unsigned char* data;
        size_t bytes;
    };
    std::vector<Block> blocks;
    size_t total = 0;
    for (size_t i = 0; total < 4 * BlockStorage::kChunkBytes; ++i) {
        // Sizes jump about between 1 and kLargestBlock: i = 0 gives 1, i = 1 gives 98, i = 2 gives
        // 195.
        const size_t bytes = 1 + (i * 97) % BlockStorage::kLargestBlock;
        auto* data = static_cast<unsigned char*>(storage.allocate(bytes));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(data) % alignof(std::max_align_t), 0u) << bytes;
        std::memset(data, static_cast<int>(i & 0xff), bytes);
        blocks.push_back({data, bytes});
        total += bytes;
        if (i % 3 == 0) {  // some go back and are handed out again
            storage.free(blocks.back().data, bytes);
            blocks.pop_back();
        }
    }
    EXPECT_GT(storage.chunkCount(), 1u);
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Popped blocks break the link between list index and fill value, so the expected byte is
        // read from the block itself.
        const unsigned char expected = blocks[i].data[0];
        for (size_t b = 0; b < blocks[i].bytes; ++b)
            ASSERT_EQ(blocks[i].data[b], expected) << "block " << i << " byte " << b;
    }
    for (const Block& block : blocks)
        storage.free(block.data, block.bytes);
}

TEST(BlockStorageTest, MakingAndDroppingBlocksAgainAndAgainTakesNoMoreChunks) {
    BlockStorage storage;
    std::vector<void*> blocks;
    for (int round = 0; round < 50; ++round) {
        for (size_t i = 0; i < 300; ++i)
            blocks.push_back(storage.allocate(16 + i % 200));
        // The size is worked out again from the index, 16 + 50 = 66 for i = 250, which matches
        // only because the list is emptied after each round.
        for (size_t i = 0; i < blocks.size(); ++i)
            storage.free(blocks[i], 16 + i % 200);
        blocks.clear();
        // If these blocks took no chunks at all, the equal counts at the end would prove nothing.
        if (round == 0) {
            ASSERT_GT(storage.chunkCount(), 0u);
        }
    }
    const size_t chunks = storage.chunkCount();
    for (size_t i = 0; i < 300; ++i)
        blocks.push_back(storage.allocate(16 + i % 200));
    for (size_t i = 0; i < blocks.size(); ++i)
        storage.free(blocks[i], 16 + i % 200);
    EXPECT_EQ(storage.chunkCount(), chunks);
}

TEST(BlockStorageTest, RequestsLargerThanTheLargestBlockGoToTheGlobalAllocator) {
    BlockStorage storage;
    const long before = allocationCount();
    void* large = storage.allocate(BlockStorage::kLargestBlock + 1);
    // An oversized request costs exactly one global allocation, and the chunk count below stays at
    // zero because no chunk is opened for it.
    EXPECT_EQ(allocationCount() - before, 1);
    std::memset(large, 7, BlockStorage::kLargestBlock + 1);
    storage.free(large, BlockStorage::kLargestBlock + 1);
    EXPECT_EQ(storage.chunkCount(), 0u);
    storage.free(nullptr, 8);  // as delete of null does
}

}  // namespace
}  // namespace vftest
