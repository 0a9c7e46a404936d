#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"

namespace engine {

namespace detail {

struct TouchHandler {
    TouchDelegate* delegate = nullptr;
    int priority = 0;
    bool swallows = false;
    // Set when the handler is unregistered during dispatch; the entry goes once the event is over.
    bool removed = false;
    std::uint64_t order = 0;
    std::vector<Touch*> claims;
};

struct ActiveTouch {
    int id = 0;
    Touch* touch = nullptr;
};

struct PendingTouchChange {
    enum class Kind { Add, Remove, RemoveAll, SetPriority };
    Kind kind = Kind::Add;
    TouchDelegate* delegate = nullptr;
    int priority = 0;
    bool swallows = false;
};

}  // namespace detail

// Routes touches (already in design units) to targeted handlers. Handlers run in priority order
// (lower first, equal priority in order of registration). A handler claims a touch by accepting its
// beginning; that touch's moves, end and cancellation then reach only its claimers. A swallowing
// handler that claims a touch hides it from every handler after it. Registration changes made while
// an event is being dispatched take effect once that event is over; a handler removed meanwhile is
// not called again. While dispatch is off nothing reaches the handlers, but touches are still
// tracked: one that began while off stays unseen for its whole life, one that ends while off is
// retired without telling its claimers.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    // Answers as if pending changes had already been applied.
    bool hasDelegate(const TouchDelegate* delegate) const;
    // The handler gives up a touch it claimed: no further events of that touch reach it.
    void releaseTouch(TouchDelegate* delegate, Touch* touch);

    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // A began for an id that is already down cancels the old touch first. Other events for an
    // unknown id are ignored.
    void touchBegan(int id, const Vec2& designLocation);
    void touchMoved(int id, const Vec2& designLocation);
    void touchEnded(int id, const Vec2& designLocation);
    void touchCancelled(int id, const Vec2& designLocation);

private:
    enum class Phase { Moved, Ended, Cancelled };

    void insertHandler(detail::TouchHandler&& handler);
    detail::TouchHandler* findHandler(const TouchDelegate* delegate);
    const detail::TouchHandler* findHandler(const TouchDelegate* delegate) const;
    void eraseHandler(const TouchDelegate* delegate);
    void applyPriority(TouchDelegate* delegate, int priority);
    void applyPending();

    Touch* findTouch(int id) const;
    void dispatchToClaimers(Touch* touch, Phase phase);
    // A null location retires the touch where it is.
    void finishTouch(int id, const Vec2* location, Phase phase);
    void forgetTouch(Touch* touch);
    bool isActive(const Touch* touch) const;
    // Gives back a finished touch: kept for the next began unless a handler still holds it.
    void recycle(Touch* touch);

    std::vector<detail::TouchHandler> m_handlers;
    std::vector<detail::ActiveTouch> m_touches;
    std::vector<detail::PendingTouchChange> m_pending;
    // Finished touches nobody else holds, so a tap allocates nothing.
    std::vector<Touch*> m_spareTouches;
    std::uint64_t m_nextOrder = 0;
    int m_dispatchDepth = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
