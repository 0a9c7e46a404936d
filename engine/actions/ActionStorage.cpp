/*
 * Hands out action memory from per-size free lists, and carves new blocks from the current chunk
 * when a list is empty. A freed block holds the list link in its own first bytes, so the lists
 * need no memory of their own. The mutex guards the lists, the cursor and the chunk list, and
 * carve() relies on allocate() holding it.
 */
#include "engine/actions/ActionStorage.h"

#include <new>

namespace engine {

namespace {

// Never destroyed: actions held by statics may be released after every other static has gone. Unused
// where kActionStorageEnabled is false.
[[maybe_unused]] BlockStorage& actionStorage() {
    static BlockStorage* storage = new BlockStorage();
    return *storage;
}

size_t classOf(size_t bytes) {
    // Rounds up to whole grains, counted from zero: 1 to 16 bytes give class 0, 17 give 1 and 512
    // give 31, the last.
    return (bytes + BlockStorage::kGrain - 1) / BlockStorage::kGrain - 1;
}

}  // namespace

BlockStorage::~BlockStorage() {
    for (void* chunk : m_chunks)
        ::operator delete(chunk);
}

void* BlockStorage::allocate(size_t bytes) {
    // Zero would wrap classOf() round to a huge index.
    if (bytes == 0) bytes = 1;
    if (bytes > kLargestBlock) return ::operator new(bytes);
    const size_t index = classOf(bytes);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (FreeBlock* block = m_free[index]) {
        m_free[index] = block->next;
        return block;
    }
    return carve((index + 1) * kGrain);
}

void* BlockStorage::carve(size_t blockBytes) {
    // Both pointers start null, so the first call finds no room and gets a chunk.
    if (static_cast<size_t>(m_end - m_cursor) < blockBytes) {
        // The rest of the old chunk is too small for this size; it goes on the lists it fits.
        while (static_cast<size_t>(m_end - m_cursor) >= kGrain) {
            const size_t rest = static_cast<size_t>(m_end - m_cursor);
            const size_t index = classOf(rest < kLargestBlock ? rest - rest % kGrain : kLargestBlock);
            auto* block = reinterpret_cast<FreeBlock*>(m_cursor);
            block->next = m_free[index];
            m_free[index] = block;
            m_cursor += (index + 1) * kGrain;
        }
        // Growing the list first means push_back can't throw and lose the new chunk.
        m_chunks.reserve(m_chunks.size() + 1);
        char* chunk = static_cast<char*>(::operator new(kChunkBytes));
        m_chunks.push_back(chunk);
        m_cursor = chunk;
        m_end = chunk + kChunkBytes;
    }
    void* block = m_cursor;
    m_cursor += blockBytes;
    return block;
}

void BlockStorage::free(void* block, size_t bytes) {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    // Must match the test in allocate(), which took such a block from the global allocator.
    if (bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const size_t index = classOf(bytes);
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = m_free[index];
    m_free[index] = freed;
}

size_t BlockStorage::chunkCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_chunks.size();
}

void* allocateActionBlock(size_t bytes) {
    if constexpr (kActionStorageEnabled) return actionStorage().allocate(bytes);
    return ::operator new(bytes);
}

void freeActionBlock(void* block, size_t bytes) {
    if constexpr (kActionStorageEnabled) {
        actionStorage().free(block, bytes);
        return;
    }
    ::operator delete(block);
}

}  // namespace engine
