#include "engine/base/SlabPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using engine::SlabPool;

struct Block {
    std::byte* start;
    size_t size;
};

// No two blocks handed out and not yet returned may share a byte, whatever the order of returns.
void expectDisjoint(std::vector<Block> blocks) {
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_LE(blocks[i - 1].start + blocks[i - 1].size, blocks[i].start)
            << "blocks " << i - 1 << " and " << i;
}

TEST(SlabPool, LiveBlocksNeverOverlapAcrossReuse) {
    SlabPool& pool = SlabPool::nodes();
    const size_t liveBefore = pool.liveBlocks();
    // Sizes around class edges, some beyond the largest class.
    const size_t sizes[] = {1, 16, 17, 200, 352, 353, 1024, 1025, 4000};
    std::vector<Block> live;
    for (int round = 0; round < 300; ++round) {
        const size_t size = sizes[round % std::size(sizes)];
        auto* block = static_cast<std::byte*>(pool.allocate(size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        std::memset(block, round & 0xff, size);
        live.push_back({block, size});
        // Return every third block, oldest of the kept ones first, so freed blocks are handed out again.
        if (round % 3 == 2) {
            pool.deallocate(live.front().start, live.front().size);
            live.erase(live.begin());
        }
    }
    expectDisjoint(live);
    // What each block was filled with is still there: no later block was carved over it.
    for (const Block& block : live) {
        const auto first = block.start[0];
        EXPECT_EQ(std::count(block.start, block.start + block.size, first),
                  static_cast<ptrdiff_t>(block.size));
    }
    for (const Block& block : live)
        pool.deallocate(block.start, block.size);
    EXPECT_EQ(pool.liveBlocks(), liveBefore);
}

TEST(SlabPool, AReturnedBlockIsHandedOutAgainForItsClass) {
    SlabPool& pool = SlabPool::nodes();
    void* block = pool.allocate(300);
    pool.deallocate(block, 300);
    // 300 and 304 round to one class of 16-byte steps; 320 is the next class.
    void* again = pool.allocate(304);
    EXPECT_EQ(again, block);
    void* other = pool.allocate(320);
    EXPECT_NE(other, block);
    pool.deallocate(again, 304);
    pool.deallocate(other, 320);
}

}  // namespace
