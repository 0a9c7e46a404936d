/*
 * Keeps a list of named callbacks and runs the matching ones synchronously when a name is posted.
 * The post depth decides how changes are made: at zero they edit the main list directly, while
 * during a post removals only set a flag and additions wait in a second list. When the outermost
 * post ends, sweep applies both and the main list is whole again.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

using detail::NotificationObserver;

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return &instance;
}

NotificationCenter::NotificationCenter() {
    m_observers.reserve(64);
    m_added.reserve(16);
}

void NotificationCenter::addObserver(void* target, const std::string& name,
                                     std::function<void(Ref*)> callback) {
    if (!callback) {
        logError("NotificationCenter: ignoring an observer of '%s' without a callback", name.c_str());
        return;
    }
    // A duplicate pair keeps its first callback, and the new one is dropped.
    if (isRegistered(target, name)) return;
    NotificationObserver observer{target, name, std::move(callback), false};
    if (m_postDepth > 0)
        m_added.push_back(std::move(observer));
    else
        m_observers.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    auto matches = [&](const NotificationObserver& o) { return o.target == target && o.name == name; };
    // Waiting entries can be erased at any depth, because postNotification walks only m_observers.
    std::erase_if(m_added, matches);
    if (m_postDepth > 0) {
        // Erasing here would shift entries under the running loop and could destroy the callback
        // being executed.
        for (auto& observer : m_observers)
            if (matches(observer)) observer.removed = true;
        return;
    }
    std::erase_if(m_observers, matches);
}

void NotificationCenter::removeAllObservers(void* target) {
    auto matches = [target](const NotificationObserver& o) { return o.target == target; };
    std::erase_if(m_added, matches);
    if (m_postDepth > 0) {
        for (auto& observer : m_observers)
            if (matches(observer)) observer.removed = true;
        return;
    }
    std::erase_if(m_observers, matches);
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++m_postDepth;
    // m_observers neither grows nor shrinks while m_postDepth > 0, so indices and the callback
    // being run stay valid.
    const size_t count = m_observers.size();
    for (size_t i = 0; i < count; ++i) {
        const NotificationObserver& observer = m_observers[i];
        // The flag is read at each step, so a callback can cancel an observer further down the
        // same pass.
        if (observer.removed || observer.name != name) continue;
        observer.callback(object);
    }
    // A nested post brings the depth back to one or more, so the sweep waits until no loop is
    // walking the list.
    if (--m_postDepth == 0) sweep();
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    auto live = [&](const NotificationObserver& o) { return !o.removed && o.name == name; };
    return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(), live) +
                               std::count_if(m_added.begin(), m_added.end(), live));
}

void NotificationCenter::removeAll() {
    m_added.clear();
    if (m_postDepth > 0) {
        for (auto& observer : m_observers)
            observer.removed = true;
        return;
    }
    m_observers.clear();
}

bool NotificationCenter::isRegistered(const void* target, const std::string& name) const {
    auto same = [&](const NotificationObserver& o) {
        // Flagged entries don't count, so a pair removed and added again within one post gets a
        // fresh entry in m_added.
        return !o.removed && o.target == target && o.name == name;
    };
    return std::any_of(m_observers.begin(), m_observers.end(), same) ||
           std::any_of(m_added.begin(), m_added.end(), same);
}

void NotificationCenter::sweep() {
    std::erase_if(m_observers, [](const NotificationObserver& o) { return o.removed; });
    // Appending after the erase keeps registration order, with late additions at the end.
    for (auto& observer : m_added)
        m_observers.push_back(std::move(observer));
    m_added.clear();
}

}  // namespace engine
