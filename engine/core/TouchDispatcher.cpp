/*
 * Turns began, moved, ended and cancelled events, keyed by finger id, into calls on registered
 * delegates. A began walks the sorted handler list and records which handlers accept the touch;
 * later events find the touch by id and walk the list again, calling handlers that hold that
 * record. Both walks raise a shared depth counter, and while it is above zero changes to the list
 * are queued, so positions in it hold even when a delegate registers, unregisters or feeds in
 * events. The outermost walk replays the queue as it finishes. The dispatcher holds one reference
 * to a touch while it is down, then pools or releases it.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

using detail::PendingTouchChange;
using detail::TouchHandler;

// Priority decides first, then the registration number. Numbers are unique, so two handlers of
// equal priority still have a fixed sequence: priority -1 runs before 0, and of two handlers at 0
// the one with the smaller number runs first.
bool runsBefore(const TouchHandler& a, const TouchHandler& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
}

bool claims(const TouchHandler& handler, const Touch* touch) {
    return std::find(handler.claims.begin(), handler.claims.end(), touch) != handler.claims.end();
}

// More fingers than this at once are rare; their touches are simply freed.
constexpr size_t kSpareTouches = 10;

}  // namespace

TouchDispatcher::TouchDispatcher() {
    // Starting capacities, not limits: these lists may grow. The spare pool is the exception,
    // because recycle stops filling it at kSpareTouches.
    m_handlers.reserve(32);
    m_touches.reserve(10);
    m_pending.reserve(16);
    m_spareTouches.reserve(kSpareTouches);
}

// Touches still down are released without telling their delegates. A touch leaves the active list
// before it can enter the spare pool, so the dispatcher's one reference is given up once.
TouchDispatcher::~TouchDispatcher() {
    for (auto& active : m_touches)
        active.touch->release();
    for (Touch* spare : m_spareTouches)
        spare->release();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate) {
        logError("TouchDispatcher: ignoring a null touch delegate");
        return;
    }
    // The check counts queued changes too: a delegate removed earlier in the same event can be
    // added again, while a second add in that event is refused.
    if (hasDelegate(delegate)) {
        logWarning("TouchDispatcher: touch delegate %p is already registered", static_cast<void*>(delegate));
        return;
    }
    if (m_dispatchDepth > 0) {
        m_pending.push_back({PendingTouchChange::Kind::Add, delegate, priority, swallows});
        return;
    }
    TouchHandler handler;
    handler.delegate = delegate;
    handler.priority = priority;
    handler.swallows = swallows;
    insertHandler(std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate || !hasDelegate(delegate)) return;
    // During a walk the entry is only flagged, which silences it at once. Erasing it here would
    // shift the entries behind it and make the running loop skip one.
    if (m_dispatchDepth > 0) {
        // The entry may be a pending add that is not in the list yet; then only the queue knows it.
        if (TouchHandler* handler = findHandler(delegate)) handler->removed = true;
        m_pending.push_back({PendingTouchChange::Kind::Remove, delegate, 0, false});
        return;
    }
    eraseHandler(delegate);
}

void TouchDispatcher::removeAllDelegates() {
    if (m_dispatchDepth > 0) {
        // The flags cover listed handlers. Adds already queued are wiped when RemoveAll is
        // replayed after them, and adds queued later survive it.
        for (auto& handler : m_handlers)
            handler.removed = true;
        m_pending.push_back({PendingTouchChange::Kind::RemoveAll, nullptr, 0, false});
        return;
    }
    m_handlers.clear();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (!delegate || !hasDelegate(delegate)) {
        logWarning("TouchDispatcher: cannot set the priority of unregistered delegate %p",
                   static_cast<void*>(delegate));
        return;
    }
    if (m_dispatchDepth > 0) {
        m_pending.push_back({PendingTouchChange::Kind::SetPriority, delegate, priority, false});
        return;
    }
    applyPriority(delegate, priority);
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    const TouchHandler* handler = findHandler(delegate);
    bool registered = handler && !handler->removed;
    // Plays the queue through in order without applying it, so the last change that concerns the
    // delegate wins: Remove followed by Add answers true, Add followed by RemoveAll answers false.
    for (const auto& change : m_pending) {
        switch (change.kind) {
            case PendingTouchChange::Kind::Add:
                if (change.delegate == delegate) registered = true;
                break;
            case PendingTouchChange::Kind::Remove:
                if (change.delegate == delegate) registered = false;
                break;
            case PendingTouchChange::Kind::RemoveAll:
                registered = false;
                break;
            case PendingTouchChange::Kind::SetPriority:
                break;
        }
    }
    return registered;
}

void TouchDispatcher::releaseTouch(TouchDelegate* delegate, Touch* touch) {
    if (!delegate || !touch) {
        logError("TouchDispatcher: releaseTouch needs a delegate and a touch");
        return;
    }
    // Takes effect at once, even during a walk, because it changes the handler's claims and not
    // the handler list. The walk tests the claims just before each call, so a handler still to
    // come is skipped if its claim has gone.
    if (TouchHandler* handler = findHandler(delegate)) std::erase(handler->claims, touch);
}

void TouchDispatcher::touchBegan(int id, const Vec2& designLocation) {
    if (findTouch(id)) finishTouch(id, nullptr, Phase::Cancelled);

    Touch* touch;
    if (m_spareTouches.empty()) {
        touch = new Touch(id, designLocation);
    } else {
        touch = m_spareTouches.back();
        m_spareTouches.pop_back();
        touch->restart(id, designLocation);
    }
    m_touches.push_back({id, touch});
    // The touch is already tracked but has no claims, so later moves and its end find it by id and
    // reach nobody.
    if (!m_dispatchEvents) return;

    // Held for the whole loop: a handler may end this touch by feeding events back in.
    touch->retain();
    ++m_dispatchDepth;
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        if (m_handlers[i].removed) continue;
        if (!m_handlers[i].delegate->onTouchBegan(touch)) continue;
        // Looked up again after the callback, which may have flagged this entry. The reference
        // holds because list changes wait until the depth is back to zero.
        TouchHandler& handler = m_handlers[i];
        // No claim is stored if the callback unregistered the handler or ended the touch; a claim
        // on a finished touch would outlive forgetTouch. The handler's acceptance still counts for
        // swallowing below.
        if (!handler.removed && isActive(touch)) handler.claims.push_back(touch);
        if (handler.swallows) break;
    }
    // A walk started from inside a callback leaves the depth above zero, so the queue waits for
    // the outermost one.
    if (--m_dispatchDepth == 0) applyPending();
    touch->release();
}

void TouchDispatcher::touchMoved(int id, const Vec2& designLocation) {
    Touch* touch = findTouch(id);
    if (!touch) return;
    // The position is updated even while dispatch is off, so it is current when dispatch comes
    // back on.
    touch->moveTo(designLocation);
    if (m_dispatchEvents) dispatchToClaimers(touch, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, const Vec2& designLocation) {
    finishTouch(id, &designLocation, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& designLocation) {
    finishTouch(id, &designLocation, Phase::Cancelled);
}

void TouchDispatcher::insertHandler(TouchHandler&& handler) {
    // Zero means not numbered yet, since the counter is raised before use and starts at 1. A
    // handler that is moved to another priority arrives with its number and keeps it.
    if (handler.order == 0) handler.order = ++m_nextOrder;
    handler.claims.reserve(4);
    auto at = std::upper_bound(m_handlers.begin(), m_handlers.end(), handler, runsBefore);
    m_handlers.insert(at, std::move(handler));
}

TouchHandler* TouchDispatcher::findHandler(const TouchDelegate* delegate) {
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(),
                           [delegate](const TouchHandler& h) { return h.delegate == delegate; });
    return it == m_handlers.end() ? nullptr : &*it;
}

const TouchHandler* TouchDispatcher::findHandler(const TouchDelegate* delegate) const {
    // The non-const overload only searches, so casting const away changes nothing.
    return const_cast<TouchDispatcher*>(this)->findHandler(delegate);
}

void TouchDispatcher::eraseHandler(const TouchDelegate* delegate) {
    std::erase_if(m_handlers, [delegate](const TouchHandler& h) { return h.delegate == delegate; });
}

// Takes the handler out and inserts it again with its claims and registration number intact. If A
// registered before B and is later moved to B's priority, A runs before B. An equal priority
// returns early and leaves the list alone.
void TouchDispatcher::applyPriority(TouchDelegate* delegate, int priority) {
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(),
                           [delegate](const TouchHandler& h) { return h.delegate == delegate; });
    if (it == m_handlers.end() || it->priority == priority) return;
    TouchHandler handler = std::move(*it);
    m_handlers.erase(it);
    handler.priority = priority;
    insertHandler(std::move(handler));
}

// Replays changes in the order they were made. A Remove then Add of one delegate therefore drops
// the old entry with its claims and inserts a fresh one with a new number. No delegate is called
// here, so the queue cannot grow while it is being read.
void TouchDispatcher::applyPending() {
    for (const auto& change : m_pending) {
        switch (change.kind) {
            case PendingTouchChange::Kind::Add: {
                TouchHandler handler;
                handler.delegate = change.delegate;
                handler.priority = change.priority;
                handler.swallows = change.swallows;
                insertHandler(std::move(handler));
                break;
            }
            case PendingTouchChange::Kind::Remove:
                eraseHandler(change.delegate);
                break;
            case PendingTouchChange::Kind::RemoveAll:
                m_handlers.clear();
                break;
            case PendingTouchChange::Kind::SetPriority:
                applyPriority(change.delegate, change.priority);
                break;
        }
    }
    m_pending.clear();
}

Touch* TouchDispatcher::findTouch(int id) const {
    for (const auto& active : m_touches)
        if (active.id == id) return active.touch;
    return nullptr;
}

// Compares addresses. The caller's extra reference keeps a touch that ended meanwhile from being
// pooled and reused, so a match cannot be a different touch at the same address.
bool TouchDispatcher::isActive(const Touch* touch) const {
    return std::any_of(m_touches.begin(), m_touches.end(),
                       [touch](const detail::ActiveTouch& active) { return active.touch == touch; });
}

void TouchDispatcher::dispatchToClaimers(Touch* touch, Phase phase) {
    // A callback may finish this same touch through a nested event; the extra reference keeps it
    // alive until the walk is over.
    touch->retain();
    ++m_dispatchDepth;
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        const TouchHandler& handler = m_handlers[i];
        if (handler.removed || !claims(handler, touch)) continue;
        const bool swallows = handler.swallows;
        TouchDelegate* delegate = handler.delegate;
        switch (phase) {
            case Phase::Moved:
                delegate->onTouchMoved(touch);
                break;
            case Phase::Ended:
                delegate->onTouchEnded(touch);
                break;
            case Phase::Cancelled:
                delegate->onTouchCancelled(touch);
                break;
        }
        if (swallows) break;
    }
    if (--m_dispatchDepth == 0) applyPending();
    touch->release();
}

void TouchDispatcher::finishTouch(int id, const Vec2* location, Phase phase) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [id](const detail::ActiveTouch& active) { return active.id == id; });
    if (it == m_touches.end()) return;
    Touch* touch = it->touch;
    // Retired before the call-ins so a handler that starts a new touch with this id gets a fresh one.
    m_touches.erase(it);
    if (location) touch->moveTo(*location);
    if (m_dispatchEvents) dispatchToClaimers(touch, phase);
    // Must come before recycle: the object may be reused for another finger, and a leftover claim
    // would match that new touch. It also clears claims when dispatch is off.
    forgetTouch(touch);
    recycle(touch);
}

void TouchDispatcher::recycle(Touch* touch) {
    // A count of 1 means just the dispatcher's own reference is left. If a delegate or an outer
    // walk still holds the touch, reusing it would change it under that holder, so the reference
    // is dropped instead.
    if (touch->getReferenceCount() == 1 && m_spareTouches.size() < kSpareTouches)
        m_spareTouches.push_back(touch);
    else
        touch->release();
}

void TouchDispatcher::forgetTouch(Touch* touch) {
    for (auto& handler : m_handlers)
        std::erase(handler.claims, touch);
}

}  // namespace engine
