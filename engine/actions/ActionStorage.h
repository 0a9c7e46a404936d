#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

// Blocks of a few fixed sizes carved from large chunks, for actions and their part lists. Game events
// make and drop actions all the time: a freed block goes back on its size's list and the next action of
// that size takes it, so a steady frame allocates nothing, and a tree of actions made together lies
// together in memory, which is the order the frame steps it in. Chunks are kept until the storage goes.
class BlockStorage {
public:
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargestBlock = 512;  // larger requests go to the global allocator
    static constexpr size_t kChunkBytes = 64 * 1024;

    BlockStorage() = default;
    ~BlockStorage();
    BlockStorage(const BlockStorage&) = delete;
    BlockStorage& operator=(const BlockStorage&) = delete;

    void* allocate(size_t bytes);
    // `bytes` is the size the block was allocated with.
    void free(void* block, size_t bytes);

    size_t chunkCount() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t kClasses = kLargestBlock / kGrain;

    void* carve(size_t blockBytes);

    mutable std::mutex m_mutex;  // actions are made on the game thread, but a host thread may drop one
    FreeBlock* m_free[kClasses] = {};
    std::vector<void*> m_chunks;
    char* m_cursor = nullptr;  // the unused rest of the newest chunk
    char* m_end = nullptr;
};

// Under AddressSanitizer actions use the global allocator instead, so a use after free or a leaked
// action is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kActionStorageEnabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kActionStorageEnabled = false;
#else
inline constexpr bool kActionStorageEnabled = true;
#endif
#else
inline constexpr bool kActionStorageEnabled = true;
#endif

// The storage every action is made in (see kActionStorageEnabled).
void* allocateActionBlock(size_t bytes);
void freeActionBlock(void* block, size_t bytes);

// An allocator over the action storage, for the lists an action keeps.
template <class T>
struct ActionAllocator {
    using value_type = T;
    ActionAllocator() = default;
    template <class U>
    ActionAllocator(const ActionAllocator<U>&) {}
    T* allocate(size_t count) { return static_cast<T*>(allocateActionBlock(count * sizeof(T))); }
    void deallocate(T* block, size_t count) { freeActionBlock(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const ActionAllocator<U>&) const {
        return true;
    }
};

template <class T>
using ActionVector = std::vector<T, ActionAllocator<T>>;

}  // namespace engine
