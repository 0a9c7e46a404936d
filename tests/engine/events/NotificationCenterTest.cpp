/*
 * Checks engine::NotificationCenter, which calls the observers registered for a name in order of
 * registration and passes them the posted object. An observer is identified by its target pointer
 * together with the name. The observers record labels in a shared list, and an optional extra step
 * lets them add, remove or post while a post is running. The center is a shared instance, so the
 * fixture empties it before and after each test.
 */
#include "engine/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace {

using engine::NotificationCenter;
using engine::Ref;
using Calls = std::vector<std::string>;

class Payload : public Ref {};

class NotificationCenterTest : public testing::Test {
protected:
    void SetUp() override { center->removeAll(); }
    // Observers capture the fixture, so one left behind would use a destroyed object at a later
    // post.
    void TearDown() override { center->removeAll(); }

    // Registers an observer that records "<label>" and then runs the extra step.
    void observe(int& target, const std::string& name, const std::string& label,
                 std::function<void()> extra = nullptr) {
        // The label and the extra step are captured by copy because the observer outlives this
        // call. The label is recorded first, so nested calls appear after their cause.
        center->addObserver(&target, name, [this, label, extra](Ref*) {
            calls.push_back(label);
            if (extra) extra();
        });
    }

    NotificationCenter* center = NotificationCenter::getInstance();
    Calls calls;
    // The values are not used; the addresses serve as three distinct targets.
    int a = 0, b = 0, c = 0;
};

TEST_F(NotificationCenterTest, CallsObserversOfTheNameInRegistrationOrderWithTheObject) {
    Payload payload;
    Ref* seen = nullptr;
    // b is registered before a, so the expected order cannot come from sorting the targets.
    observe(b, "PauseGame", "b");
    center->addObserver(&a, "PauseGame", [&](Ref* object) {
        calls.push_back("a");
        seen = object;
    });
    observe(c, "ResumeGame", "c");

    center->postNotification("PauseGame", &payload);
    center->postNotification("Unknown");
    EXPECT_EQ(calls, (Calls{"b", "a"}));
    EXPECT_EQ(seen, &payload);
}

TEST_F(NotificationCenterTest, TargetAndNameRegisterOnce) {
    observe(a, "n", "a1");
    // The same target and name again is ignored: a1 stays and a2 never runs. Under another name
    // the same target counts separately.
    observe(a, "n", "a2");
    observe(b, "n", "b");
    observe(a, "other", "a-other");
    EXPECT_EQ(center->observerCount("n"), 2u);

    center->postNotification("n");
    EXPECT_EQ(calls, (Calls{"a1", "b"}));
}

TEST_F(NotificationCenterTest, RemovalOfOneNameOrOfAllNamesOfATarget) {
    observe(a, "n", "a-n");
    observe(a, "m", "a-m");
    observe(b, "n", "b-n");
    center->removeObserver(&a, "n");
    center->postNotification("n");
    center->postNotification("m");
    // Drops the remaining registration of a under "m", so the last post adds nothing to the list.
    center->removeAllObservers(&a);
    center->postNotification("m");
    EXPECT_EQ(calls, (Calls{"b-n", "a-m"}));
    EXPECT_EQ(center->observerCount("m"), 0u);
}

struct RemovalCase {
    const char* label;
    int remover;  // index of the observer that removes
    int removed;  // index of the observer it removes
    Calls firstPost;
    Calls secondPost;
};

// Names the case in test listings.
void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.label;
}

class NotificationRemovalTest : public NotificationCenterTest,
                                public testing::WithParamInterface<RemovalCase> {};

TEST_P(NotificationRemovalTest, RemovedDuringAPostIsNotCalledAfterwards) {
    const RemovalCase& rc = GetParam();
    int* targets[] = {&a, &b, &c};
    const char* labels[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        std::function<void()> extra;
        // The hook refers to local variables, so it may run only while this function does, as both
        // posts do.
        if (i == rc.remover)
            extra = [this, &targets, &rc] { center->removeObserver(targets[rc.removed], "n"); };
        observe(*targets[i], "n", labels[i], extra);
    }
    center->postNotification("n");
    EXPECT_EQ(calls, rc.firstPost);
    calls.clear();
    center->postNotification("n");
    EXPECT_EQ(calls, rc.secondPost);
}

// In Itself, b is still recorded and c must not be skipped when the list shrinks. In ALaterOne, c
// is removed before its turn, and the second post removes it again, which has to be harmless. In
// AnEarlierOne, a has already run, so only the second post lacks it.
INSTANTIATE_TEST_SUITE_P(Cases, NotificationRemovalTest,
                         testing::Values(RemovalCase{"Itself", 1, 1, {"a", "b", "c"}, {"a", "c"}},
                                         RemovalCase{"ALaterOne", 0, 2, {"a", "b"}, {"a", "b"}},
                                         RemovalCase{"AnEarlierOne", 2, 0, {"a", "b", "c"}, {"b", "c"}}),
                         [](const testing::TestParamInfo<RemovalCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(NotificationCenterTest, AddedDuringAPostIsFirstCalledByTheNextPost) {
    // The hook runs again in the second post, where adding b is a repeat and changes nothing.
    observe(a, "n", "a", [this] { observe(b, "n", "b"); });
    center->postNotification("n");
    EXPECT_EQ(calls, (Calls{"a"}));
    // b is registered at once, although the running post did not call it.
    EXPECT_EQ(center->observerCount("n"), 2u);
    center->postNotification("n");
    EXPECT_EQ(calls, (Calls{"a", "a", "b"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedAndReAddedDuringAPostIsCalledOnceLater) {
    bool swapped = false;
    observe(a, "n", "a", [this, &swapped] {
        // exchange returns the old value, so the swap happens in the first post only. There b1 is
        // removed before its turn and b2 has to wait, so the second post adds "a" and "b2".
        if (std::exchange(swapped, true)) return;
        center->removeObserver(&b, "n");
        observe(b, "n", "b2");
    });
    observe(b, "n", "b1");
    center->postNotification("n");
    center->postNotification("n");
    EXPECT_EQ(calls, (Calls{"a", "a", "b2"}));
}

TEST_F(NotificationCenterTest, NestedPostsRunInsideTheOuterOne) {
    observe(a, "outer", "a-outer", [this] { center->postNotification("inner"); });
    // The inner post removes c from the outer name while the outer post is still at a, so c has to
    // be skipped when the outer post goes on.
    observe(b, "inner", "b-inner", [this] { center->removeObserver(&c, "outer"); });
    observe(c, "outer", "c-outer");
    center->postNotification("outer");
    EXPECT_EQ(calls, (Calls{"a-outer", "b-inner"}));
}

TEST_F(NotificationCenterTest, RemoveAllDuringAPostStopsTheRest) {
    // The center is emptied while it is calling a, so b must not be reached even though it was
    // registered when the post began.
    observe(a, "n", "a", [this] { center->removeAll(); });
    observe(b, "n", "b");
    center->postNotification("n");
    EXPECT_EQ(calls, (Calls{"a"}));
    EXPECT_EQ(center->observerCount("n"), 0u);
}

}  // namespace
