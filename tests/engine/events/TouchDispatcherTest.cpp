/*
 * Plays raw finger events, each an id and a position, into a TouchDispatcher and compares the
 * handler calls that result with an exact expected list. The Recorders of a test all append to the
 * one log owned by the fixture, so the order between handlers is checked along with which events
 * arrive. Hooks on a Recorder call back into the dispatcher in the middle of an event, which is
 * how adding, removing, re-ranking and releasing during dispatch are exercised. A handler joins a
 * touch by returning true from began; moved, ended and cancelled then go to those claimers alone.
 */
#include "engine/core/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "TestHelpers.h"
#include "support/EnginePrinters.h"

namespace {

using engine::Touch;
using engine::TouchDispatcher;
using engine::Vec2;
using Calls = std::vector<std::string>;

// Writes "<name> <event> <id>" for every call-in; hooks act in the middle of dispatch.
class Recorder : public engine::TouchDelegate {
public:
    // The log is held by reference, so it must outlive the Recorder; in these tests it is the
    // fixture's member. By default a Recorder claims each touch it is offered.
    Recorder(std::string name, Calls& calls, bool accepts = true)
        : m_name(std::move(name)), m_calls(calls), m_accepts(accepts) {}

    // The call is logged before the hook runs, so the log keeps the dispatch order even if the
    // hook changes the handler list. The answer is worked out last, and acceptIf, when set, takes
    // the place of m_accepts.
    bool onTouchBegan(Touch* touch) override {
        record("began", touch);
        if (onBegan) onBegan(touch);
        return acceptIf ? acceptIf(touch) : m_accepts;
    }
    void onTouchMoved(Touch* touch) override {
        record("moved", touch);
        if (onMoved) onMoved(touch);
    }
    void onTouchEnded(Touch* touch) override { record("ended", touch); }
    void onTouchCancelled(Touch* touch) override { record("cancelled", touch); }

    // Empty hooks are skipped; a test sets just the ones it needs.
    std::function<void(Touch*)> onBegan;
    std::function<void(Touch*)> onMoved;
    std::function<bool(const Touch*)> acceptIf;
    // Borrowed, not retained. A test that inspects the touch after its end or cancellation has to
    // retain it first.
    Touch* lastTouch = nullptr;

private:
    void record(const char* event, Touch* touch) {
        lastTouch = touch;
        m_calls.push_back(m_name + " " + event + " " + std::to_string(touch->getId()));
    }

    std::string m_name;
    Calls& m_calls;
    bool m_accepts;
};

class TouchDispatcherTest : public testing::Test {
protected:
    // Recorders are locals of a test body and die before this member does, often while still
    // registered, so tearing down the dispatcher must not call into its handlers.
    TouchDispatcher dispatcher;
    Calls calls;
};

// Lower priority numbers run first: A at -128, then D at 0. C and B tie at 10, and C wins because
// it was added earlier. The end of the touch follows the same order.
TEST_F(TouchDispatcherTest, RunsHandlersByPriorityThenRegistration) {
    Recorder c("C", calls), a("A", calls), b("B", calls), d("D", calls);
    dispatcher.addTargetedDelegate(&c, 10, false);
    dispatcher.addTargetedDelegate(&a, -128, false);
    dispatcher.addTargetedDelegate(&b, 10, false);
    dispatcher.addTargetedDelegate(&d, 0, false);

    dispatcher.touchBegan(1, {1, 1});
    dispatcher.touchEnded(1, {1, 1});
    EXPECT_EQ(calls, (Calls{"A began 1", "D began 1", "C began 1", "B began 1", "A ended 1", "D ended 1",
                            "C ended 1", "B ended 1"}));
}

TEST_F(TouchDispatcherTest, LaterEventsReachOnlyTheClaimers) {
    // R sees the began, refuses it and hears nothing more; C gets both the move and the
    // cancellation.
    Recorder refuses("R", calls, false), claims("C", calls);
    dispatcher.addTargetedDelegate(&refuses, 0, false);
    dispatcher.addTargetedDelegate(&claims, 1, false);

    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchMoved(1, {5, 0});
    dispatcher.touchCancelled(1, {6, 0});
    EXPECT_EQ(calls, (Calls{"R began 1", "C began 1", "C moved 1", "C cancelled 1"}));
}

struct SwallowCase {
    const char* label;
    bool firstSwallows;
    bool firstAccepts;
    Calls expected;
};

// Names the case in test listings.
void PrintTo(const SwallowCase& c, std::ostream* os) {
    *os << c.label;
}

// The plain fixture is not parameterized, so the parameter interface is mixed in beside it.
class TouchSwallowTest : public TouchDispatcherTest, public testing::WithParamInterface<SwallowCase> {};

// The second handler never swallows and always claims, so differences between the rows come from
// the first handler alone.
TEST_P(TouchSwallowTest, SwallowingClaimHidesTheTouchFromLaterHandlers) {
    const SwallowCase& c = GetParam();
    Recorder first("F", calls, c.firstAccepts), second("S", calls);
    dispatcher.addTargetedDelegate(&first, 0, c.firstSwallows);
    dispatcher.addTargetedDelegate(&second, 1, false);

    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchMoved(1, {1, 0});
    dispatcher.touchEnded(1, {2, 0});
    EXPECT_EQ(calls, c.expected);
}

// Swallowing counts only together with a claim. In the second row F would swallow but refuses, so
// S still receives the whole touch; in the third F claims without swallowing and both follow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchSwallowTest,
    testing::Values(
        SwallowCase{"SwallowsAndClaims", true, true, {"F began 1", "F moved 1", "F ended 1"}},
        SwallowCase{"SwallowsButRefuses", true, false, {"F began 1", "S began 1", "S moved 1", "S ended 1"}},
        SwallowCase{"SharesTheTouch",
                    false,
                    true,
                    {"F began 1", "S began 1", "F moved 1", "S moved 1", "F ended 1", "S ended 1"}}),
    [](const testing::TestParamInfo<SwallowCase>& info) { return std::string(info.param.label); });

TEST_F(TouchDispatcherTest, ReleasedTouchNoLongerReachesTheHandler) {
    Recorder a("A", calls), b("B", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.addTargetedDelegate(&b, 1, false);
    // The release happens inside A's own moved call, so that call is already logged. B still gets
    // the same move, and from the next one on A is left out, its end included.
    a.onMoved = [&](Touch* touch) { dispatcher.releaseTouch(&a, touch); };

    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchMoved(1, {1, 0});
    dispatcher.touchMoved(1, {2, 0});
    dispatcher.touchEnded(1, {3, 0});
    EXPECT_EQ(calls, (Calls{"A began 1", "B began 1", "A moved 1", "B moved 1", "B moved 1", "B ended 1"}));
}

TEST_F(TouchDispatcherTest, SetPriorityMovesTheHandlerButKeepsItsRegistrationRank) {
    Recorder a("A", calls), b("B", calls), c("C", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.addTargetedDelegate(&b, 1, false);
    dispatcher.addTargetedDelegate(&c, 5, false);
    // A leaves 0 for 5, where C already sits. It lands behind B at 1 but ahead of C, since ties go
    // by the original registration and not by the time of the priority change.
    dispatcher.setPriority(5, &a);

    dispatcher.touchBegan(1, {0, 0});
    EXPECT_EQ(calls, (Calls{"B began 1", "A began 1", "C began 1"}));
}

// Additions and new priorities wait for the next event, while a removal works at once, even on a
// handler whose turn in the current event is still to come.
TEST_F(TouchDispatcherTest, ChangesDuringBeganApplyToTheNextEvent) {
    Recorder a("A", calls), late("L", calls), added("N", calls);
    auto removed = std::make_unique<Recorder>("R", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.addTargetedDelegate(removed.get(), 1, false);
    dispatcher.addTargetedDelegate(&late, 2, false);
    a.onBegan = [&](Touch*) {
        dispatcher.addTargetedDelegate(&added, -10, false);
        dispatcher.setPriority(-5, &late);
        dispatcher.removeDelegate(removed.get());
        removed.reset();  // a removed handler may be destroyed at once
        // The list reports the new handler straight away although it gets no call in this event.
        EXPECT_TRUE(dispatcher.hasDelegate(&added));
        // Makes the hook run once; otherwise the began of finger 2 would repeat the changes.
        a.onBegan = nullptr;
    };

    dispatcher.touchBegan(1, {0, 0});
    // The running event keeps its old order of A, R, L: R is skipped, L has not moved forward yet,
    // and N is absent.
    EXPECT_EQ(calls, (Calls{"A began 1", "L began 1"}));

    calls.clear();
    dispatcher.touchMoved(1, {1, 0});
    dispatcher.touchBegan(2, {0, 0});
    // L at -5 now precedes A at 0, also for the touch both claimed earlier. N never claimed finger
    // 1, so it misses that move, but at -10 it is first to be offered finger 2.
    EXPECT_EQ(calls, (Calls{"L moved 1", "A moved 1", "N began 2", "L began 2", "A began 2"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovingItselfGetsNoFurtherEventsOfItsTouch) {
    Recorder a("A", calls), b("B", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.addTargetedDelegate(&b, 1, false);
    // Removing a handler also drops its claim on the touch in progress, so A misses the end. B,
    // next in line, must not be skipped because the list shrank during the call.
    a.onMoved = [&](Touch*) { dispatcher.removeDelegate(&a); };

    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchMoved(1, {1, 0});
    dispatcher.touchEnded(1, {2, 0});
    EXPECT_FALSE(dispatcher.hasDelegate(&a));
    EXPECT_EQ(calls, (Calls{"A began 1", "B began 1", "A moved 1", "B moved 1", "B ended 1"}));
}

TEST_F(TouchDispatcherTest, RemoveAllDuringDispatchStopsTheRestAndEmptiesTheList) {
    Recorder a("A", calls), b("B", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.addTargetedDelegate(&b, 1, false);
    // B is still waiting for its began when the list is emptied, and it must not get it. A's claim
    // goes too, so the later end reaches nobody.
    a.onBegan = [&](Touch*) { dispatcher.removeAllDelegates(); };

    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchEnded(1, {0, 0});
    EXPECT_EQ(calls, (Calls{"A began 1"}));
    EXPECT_FALSE(dispatcher.hasDelegate(&a));
    EXPECT_FALSE(dispatcher.hasDelegate(&b));
}

TEST_F(TouchDispatcherTest, TwoFingersAreTrackedSeparately) {
    Recorder left("L", calls), right("R", calls);
    // Both handlers have priority 0 and do not swallow, so each is offered both fingers and takes
    // the one on its side of x = 100.
    left.acceptIf = [](const Touch* t) { return t->getLocation().x < 100; };
    right.acceptIf = [](const Touch* t) { return t->getLocation().x >= 100; };
    dispatcher.addTargetedDelegate(&left, 0, false);
    dispatcher.addTargetedDelegate(&right, 0, false);

    dispatcher.touchBegan(1, {10, 10});
    // Has to be read before the second finger lands: the left handler is offered that one too, and
    // even a refused began overwrites lastTouch.
    Touch* leftTouch = left.lastTouch;
    dispatcher.touchBegan(2, {200, 10});
    Touch* rightTouch = right.lastTouch;
    ASSERT_NE(leftTouch, rightTouch);
    calls.clear();
    dispatcher.touchMoved(2, {210, 15});
    dispatcher.touchMoved(1, {12, 10});
    EXPECT_EQ(rightTouch->getPreviousLocation(), Vec2(200, 10));
    // Finger 2 went from (200, 10) to (210, 15), a step of (10, 5). The move of finger 1 that came
    // afterwards must not disturb it.
    EXPECT_EQ(rightTouch->getDelta(), Vec2(10, 5));
    EXPECT_EQ(leftTouch->getStartLocation(), Vec2(10, 10));
    dispatcher.touchEnded(1, {12, 10});
    dispatcher.touchMoved(2, {220, 15});
    // Ending finger 1 leaves finger 2 on the same Touch object.
    EXPECT_EQ(right.lastTouch, rightTouch);
    EXPECT_EQ(calls, (Calls{"R moved 2", "L moved 1", "L ended 1", "R moved 2"}));
}

TEST_F(TouchDispatcherTest, EventsForUnknownIdsAreIgnored) {
    Recorder a("A", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    // Id 7 never began, so there is no touch to deliver.
    dispatcher.touchMoved(7, {1, 1});
    dispatcher.touchEnded(7, {1, 1});
    dispatcher.touchCancelled(7, {1, 1});
    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchEnded(1, {0, 0});
    // The first end already forgot id 1, which makes this repeat an unknown id as well.
    dispatcher.touchEnded(1, {0, 0});
    EXPECT_EQ(calls, (Calls{"A began 1", "A ended 1"}));
}

TEST_F(TouchDispatcherTest, BeganForATouchAlreadyDownCancelsTheOldOne) {
    Recorder a("A", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.touchBegan(1, {0, 0});
    Touch* first = a.lastTouch;
    // Keeps the first touch alive past its cancellation. Without this reference the dispatcher
    // could reuse the object for the second began, and the comparison of the two pointers would
    // mean nothing.
    first->retain();
    dispatcher.touchBegan(1, {50, 50});
    Touch* second = a.lastTouch;
    dispatcher.touchMoved(1, {60, 50});

    EXPECT_EQ(calls, (Calls{"A began 1", "A cancelled 1", "A began 1", "A moved 1"}));
    EXPECT_NE(first, second);
    // The cancellation leaves the old touch at its last position; it does not take on the (50, 50)
    // of the new one.
    EXPECT_EQ(first->getLocation(), Vec2(0, 0));
    EXPECT_EQ(second->getDelta(), Vec2(10, 0));
    first->release();
}

TEST_F(TouchDispatcherTest, WhileOffNothingIsDeliveredAndDroppedTouchesStayUnseen) {
    Recorder a("A", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.touchBegan(1, {0, 0});

    dispatcher.setDispatchEvents(false);
    EXPECT_FALSE(dispatcher.isDispatchEvents());
    // A finger that lands while dispatch is off is not tracked, so its later move and end count as
    // unknown even after dispatch is back on.
    dispatcher.touchBegan(2, {0, 0});
    // No call is made, yet the position is still stored. That is why the next delivered move, to x
    // = 5, reports 4 as the previous x and not 0.
    dispatcher.touchMoved(1, {4, 0});
    dispatcher.setDispatchEvents(true);

    dispatcher.touchMoved(2, {1, 0});
    dispatcher.touchEnded(2, {1, 0});
    dispatcher.touchMoved(1, {5, 0});
    EXPECT_EQ(a.lastTouch->getPreviousLocation(), Vec2(4, 0));

    dispatcher.setDispatchEvents(false);
    // The touch ends silently: A gets no ended call, and the move to x = 6 finds no touch any
    // more.
    dispatcher.touchEnded(1, {5, 0});
    dispatcher.setDispatchEvents(true);
    dispatcher.touchMoved(1, {6, 0});
    EXPECT_EQ(calls, (Calls{"A began 1", "A moved 1"}));
}

TEST_F(TouchDispatcherTest, AddingTwiceIsALoggedNoOp) {
    events_test::LogCapture log;
    Recorder a("A", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    // The second add is refused as a whole, with its priority and swallow flag ignored. It logs
    // one line and the null handler another, which makes the two expected below.
    dispatcher.addTargetedDelegate(&a, 5, true);
    dispatcher.addTargetedDelegate(nullptr, 0, false);
    dispatcher.touchBegan(1, {0, 0});
    EXPECT_EQ(calls, (Calls{"A began 1"}));
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(TouchDispatcherTest, RemoveThenAddDuringDispatchReRegistersAfterTheEvent) {
    Recorder a("A", calls), b("B", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.addTargetedDelegate(&b, 1, false);
    a.onBegan = [&](Touch*) {
        dispatcher.removeDelegate(&b);
        EXPECT_FALSE(dispatcher.hasDelegate(&b));
        // B returns with a new priority and now swallows, but it holds no claim on finger 1, so
        // the move goes to A alone. Finger 2 is offered to B first and never gets to A.
        dispatcher.addTargetedDelegate(&b, -1, true);
        a.onBegan = nullptr;
    };
    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchMoved(1, {1, 0});
    dispatcher.touchBegan(2, {0, 0});
    // B was skipped in the event that removed it; re-added, it now runs first and swallows.
    EXPECT_EQ(calls, (Calls{"A began 1", "A moved 1", "B began 2"}));
}

// Finished touches are reused, so a tap allocates nothing; a new finger must still look brand new, and
// a touch a handler kept must stay what it was.
TEST_F(TouchDispatcherTest, ANewFingerIsFreshAndAKeptTouchIsLeftAlone) {
    Recorder a("A", calls);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchMoved(1, {5, 5});
    dispatcher.touchEnded(1, {9, 9});

    // If the object of the finished finger is used again, nothing of it may show: the previous
    // position has to be (20, 30), not the (9, 9) where finger 1 ended.
    dispatcher.touchBegan(2, {20, 30});
    Touch* second = a.lastTouch;
    EXPECT_EQ(second->getId(), 2);
    EXPECT_EQ(second->getStartLocation(), Vec2(20, 30));
    EXPECT_EQ(second->getPreviousLocation(), Vec2(20, 30));
    EXPECT_EQ(second->getDelta(), Vec2(0, 0));

    second->retain();  // the handler keeps it past its end
    dispatcher.touchEnded(2, {21, 31});
    dispatcher.touchBegan(3, {50, 60});
    // The kept touch is still referenced, so finger 3 needs a different object.
    EXPECT_NE(a.lastTouch, second);
    EXPECT_EQ(second->getId(), 2);
    EXPECT_EQ(second->getLocation(), Vec2(21, 31));
    EXPECT_EQ(a.lastTouch->getStartLocation(), Vec2(50, 60));
    dispatcher.touchEnded(3, {50, 60});
    // The dispatcher has given up its own reference; the one left is the test's, dropped on the
    // next line.
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
    EXPECT_EQ(calls, (Calls{"A began 1", "A moved 1", "A ended 1", "A began 2", "A ended 2", "A began 3",
                            "A ended 3"}));
}

}  // namespace
