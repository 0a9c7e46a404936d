#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

namespace detail {

struct NotificationObserver {
    void* target = nullptr;
    std::string name;
    std::function<void(Ref*)> callback;
    // Set when removed during a post; the entry goes once the outermost post is over.
    bool removed = false;
};

}  // namespace detail

// Named, synchronous notifications. Observers are called inside postNotification in order of
// registration; a (target, name) pair registers once. An observer removed during a post is not
// called afterwards in it; one added during a post is first called by a later post. Posting from
// inside a callback works.
class NotificationCenter {
public:
    static NotificationCenter* getInstance();

    NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    void addObserver(void* target, const std::string& name, std::function<void(Ref*)> callback);
    void removeObserver(void* target, const std::string& name);
    void removeAllObservers(void* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    // Observers registered for the name, counting changes made during a post.
    size_t observerCount(const std::string& name) const;
    // Forgets every observer (used between tests and at shutdown).
    void removeAll();

private:
    bool isRegistered(const void* target, const std::string& name) const;
    void sweep();

    std::vector<detail::NotificationObserver> m_observers;
    // Observers added during a post wait here, so the list being walked never grows under it.
    std::vector<detail::NotificationObserver> m_added;
    int m_postDepth = 0;
};

}  // namespace engine
