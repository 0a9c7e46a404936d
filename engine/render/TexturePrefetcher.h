#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class Image;

// Decodes pictures ahead of use on a worker thread and hands them to the texture cache (which
// uploads them) on the main thread, a frame's share at a time, so a coming scene finds its pictures
// cached without one long frame of decoding. A frame starts no more hand-overs once the ones it did
// took its budget, so it overruns the budget by one picture at most, and always does one; a fade's
// frames do their share too, being the last before the scene that wants the pictures. The worker
// lives only while there is something to decode. Where there are no threads (the browser build) the
// frames decode the pictures themselves under the same budget, so the next scene's pictures are
// spread over the frames of the one before. Whether a picture was prefetched changes nothing but
// timing: a picture not delivered yet is simply decoded by whoever asks for it.
class TexturePrefetcher {
public:
    static TexturePrefetcher* getInstance();

    TexturePrefetcher();
    ~TexturePrefetcher();
    TexturePrefetcher(const TexturePrefetcher&) = delete;
    TexturePrefetcher& operator=(const TexturePrefetcher&) = delete;

    // Replaces what is wanted with `names` (as given to TextureCache::addImage). Pictures already
    // cached, missing or listed twice are skipped; pictures decoded for the old list and not yet
    // delivered are kept when the new list names them. Main thread.
    void prefetch(const std::vector<std::string>& names);
    // Hands decoded pictures to the texture cache (decoding them first without a worker) until the
    // frame budget is spent. The director's scheduler calls it every frame while anything is wanted.
    void step();
    // Hands every picture decoded so far to the cache and forgets the rest; for just before the scene
    // that wants them is built. Does not wait for the worker.
    void deliverReady();
    // Forgets everything wanted and waits for the worker to stop (after the picture it is decoding).
    void cancel();

    // Decodes on the main thread, in step(), instead of on a worker (the default without threads).
    // Takes effect from the next prefetch().
    void setDecodesOnMainThread(bool onMainThread);

    // Time a frame may spend on hand-overs before it starts no more (4 ms unless set).
    void setFrameBudget(std::chrono::nanoseconds budget) { m_budget = budget; }
    // The clock the budget is measured by, in nanoseconds; empty for the steady clock.
    void setClock(std::function<int64_t()> nowNs) { m_now = std::move(nowNs); }

    // Pictures wanted and not yet delivered (queued, being decoded or decoded).
    size_t pendingCount() const;
    // Decoded pictures waiting for the main thread.
    size_t readyCount() const;
    // Pictures handed to the cache since the start.
    uint64_t deliveredCount() const { return m_delivered; }

private:
    struct Ready {
        std::string name;
        std::string fullPath;
        Image* image = nullptr;
    };

    struct Wanted {
        std::string name;
        std::string fullPath;
    };

    void work();
    // Decodes the first queued picture into m_ready; false when none was queued.
    bool decodeNext();
    // Takes the decoded pictures and forgets the rest (under the lock).
    std::deque<Ready> takeAll();
    void deliver(Ready& ready);
    // One picture's hand-over (and without a worker its decoding); false when there was none to do.
    bool stepOnce();
    int64_t now() const;
    void joinWorker();
    void scheduleSteps();
    void unscheduleSteps();

    mutable std::mutex m_mutex;
    // Guarded by m_mutex.
    std::deque<Wanted> m_queued;
    std::deque<Ready> m_ready;
    std::string m_decoding;         // the full path the worker is on; empty when none
    bool m_decodingWanted = false;  // false once the list that asked for it is replaced
    bool m_working = false;         // the worker runs; it clears this as its last act

    std::thread m_worker;  // main thread only
    uint64_t m_delivered = 0;
    bool m_onMainThread;
    std::chrono::nanoseconds m_budget = std::chrono::milliseconds(4);
    std::function<int64_t()> m_now;
};

}  // namespace engine
