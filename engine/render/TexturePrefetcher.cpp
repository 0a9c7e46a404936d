#include "engine/render/TexturePrefetcher.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

}  // namespace

TexturePrefetcher::TexturePrefetcher() : m_onMainThread(!kHasThreads) {}

TexturePrefetcher* TexturePrefetcher::getInstance() {
    static TexturePrefetcher instance;
    return &instance;
}

TexturePrefetcher::~TexturePrefetcher() {
    std::deque<Ready> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ready = takeAll();
    }
    joinWorker();
    for (Ready& r : ready)
        r.image->release();
}

void TexturePrefetcher::setDecodesOnMainThread(bool onMainThread) {
    if (onMainThread == m_onMainThread) return;
    cancel();
    m_onMainThread = onMainThread || !kHasThreads;
}

void TexturePrefetcher::prefetch(const std::vector<std::string>& names) {
    // Paths are resolved here: FileUtils caches its lookups and is not for other threads.
    FileUtils* files = FileUtils::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    std::deque<Wanted> wanted;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        const std::string& fullPath = files->cachedFullPath(name);
        if (fullPath.empty()) {
            logWarning("TexturePrefetcher: no picture '%s' to load ahead", name.c_str());
            continue;
        }
        if (cache->textureForKey(fullPath)) continue;
        auto same = [&](const Wanted& w) { return w.fullPath == fullPath; };
        if (std::find_if(wanted.begin(), wanted.end(), same) != wanted.end()) continue;
        wanted.push_back({name, fullPath});
    }

    std::deque<Ready> dropped;
    bool startWorker = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // By full path: the same name may stand for another file once the folders change.
        auto listed = [&](const std::string& fullPath) {
            return std::find_if(wanted.begin(), wanted.end(),
                                [&](const Wanted& w) { return w.fullPath == fullPath; });
        };
        std::deque<Ready> kept;
        for (Ready& r : m_ready) {
            auto it = listed(r.fullPath);
            if (it == wanted.end()) {
                dropped.push_back(std::move(r));
            } else {
                wanted.erase(it);
                kept.push_back(std::move(r));
            }
        }
        m_ready.swap(kept);
        m_decodingWanted = false;
        if (!m_decoding.empty()) {
            auto it = listed(m_decoding);
            if (it != wanted.end()) {
                wanted.erase(it);
                m_decodingWanted = true;
            }
        }
        m_queued.swap(wanted);
        startWorker = !m_onMainThread && !m_working && !m_queued.empty();
        if (startWorker) m_working = true;
    }
    for (Ready& r : dropped)
        r.image->release();
    if (startWorker) {
        // The previous worker has cleared m_working, so it is returning or gone.
        joinWorker();
        m_worker = std::thread(&TexturePrefetcher::work, this);
    }
    if (pendingCount() > 0)
        scheduleSteps();
    else
        unscheduleSteps();
}

void TexturePrefetcher::work() {
    while (decodeNext()) {
    }
}

bool TexturePrefetcher::decodeNext() {
    Wanted next;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queued.empty()) {
            m_working = false;
            return false;
        }
        next = std::move(m_queued.front());
        m_queued.pop_front();
        m_decoding = next.fullPath;
        m_decodingWanted = true;
    }
    auto* image = new Image();
    const bool decoded = image->initWithImageFile(next.fullPath);
    std::lock_guard<std::mutex> lock(m_mutex);
    // A picture that cannot be decoded is left to its user, who logs the failure where it matters.
    if (decoded && m_decodingWanted)
        m_ready.push_back({std::move(next.name), std::move(next.fullPath), image});
    else
        image->release();
    m_decoding.clear();
    m_decodingWanted = false;
    return true;
}

void TexturePrefetcher::step() {
    const int64_t start = now();
    while (stepOnce() && now() - start < m_budget.count()) {
    }
    if (pendingCount() == 0) unscheduleSteps();
}

bool TexturePrefetcher::stepOnce() {
    // Without a worker the frame decodes the picture itself; one that is cached meanwhile (its scene
    // came first) costs nothing but the lookup.
    if (m_onMainThread) {
        while (readyCount() == 0 && pendingCount() > 0) {
            std::string next;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                next = m_queued.front().fullPath;
            }
            if (TextureCache::getInstance()->textureForKey(next)) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_queued.pop_front();
                continue;
            }
            decodeNext();
            // A picture that failed to decode took its time all the same.
            if (readyCount() == 0) return true;
            break;
        }
    }
    Ready ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ready.empty()) return false;
        // Moved, not copied: the hand-over runs in a steady frame and should not allocate.
        ready = std::move(m_ready.front());
        m_ready.pop_front();
    }
    deliver(ready);
    return true;
}

int64_t TexturePrefetcher::now() const {
    if (m_now) return m_now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TexturePrefetcher::deliverReady() {
    std::deque<Ready> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ready = takeAll();
    }
    for (Ready& r : ready)
        deliver(r);
    unscheduleSteps();
}

void TexturePrefetcher::cancel() {
    std::deque<Ready> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ready = takeAll();
    }
    for (Ready& r : ready)
        r.image->release();
    joinWorker();
    unscheduleSteps();
}

size_t TexturePrefetcher::pendingCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queued.size() + m_ready.size() + (m_decodingWanted ? 1 : 0);
}

size_t TexturePrefetcher::readyCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ready.size();
}

std::deque<TexturePrefetcher::Ready> TexturePrefetcher::takeAll() {
    m_queued.clear();
    m_decodingWanted = false;
    std::deque<Ready> ready;
    ready.swap(m_ready);
    return ready;
}

// Under the path it was decoded from: resolving the name again would cost a lookup and a copy, and
// would give another file's key if the folders changed in between.
void TexturePrefetcher::deliver(Ready& ready) {
    TextureCache::getInstance()->addImageWithFullPath(ready.name, std::move(ready.fullPath), *ready.image);
    ready.image->release();
    ++m_delivered;
}

void TexturePrefetcher::joinWorker() {
    if (m_worker.joinable()) m_worker.join();
}

void TexturePrefetcher::scheduleSteps() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler->isUpdateScheduled(this))
        scheduler->scheduleUpdate(
            this, [this](float) { step(); }, false);
}

void TexturePrefetcher::unscheduleSteps() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

}  // namespace engine
