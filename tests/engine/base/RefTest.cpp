/*
 * Follows reference counts through the autorelease pool and assignRetained. Counted objects add
 * one to a counter on the test's stack when they are destroyed, so a test can tell when the last
 * reference went. A new object starts with one reference, and each test has to give that one up
 * through autorelease or release.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace {

struct Counted : engine::Ref {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};

// A destructor that autoreleases another object during the drain.
struct Chained : engine::Ref {
    explicit Chained(engine::Ref* next) : next(next) {}
    ~Chained() override { next->autorelease(); }
    engine::Ref* next;
};

TEST(Ref, AutoreleaseDropsTheCreatorsReferenceAtDrain) {
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    auto* dropped = new Counted(&deaths);
    kept->autorelease();
    dropped->autorelease();
    kept->retain();
    // kept has two references and the drain takes one; dropped has only the creator's and dies.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
    int deaths = 0;
    auto* inner = new Counted(&deaths);
    (new Chained(inner))->autorelease();
    auto& pool = engine::AutoreleasePool::getInstance();
    // This drain destroys the Chained object, whose destructor puts inner into the pool; inner
    // must survive until the second clear().
    pool.clear();
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(pool.contains(inner));
    pool.clear();
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, AssignRetainedToItselfKeepsTheObject) {
    int deaths = 0;
    engine::Ref* slot = nullptr;
    auto* object = new Counted(&deaths);
    engine::assignRetained(slot, static_cast<engine::Ref*>(object));
    object->release();
    // The slot holds the only reference here, so releasing the old value before retaining the new
    // one would destroy the object.
    engine::assignRetained(slot, slot);
    EXPECT_EQ(deaths, 0);
    engine::assignRetained(slot, static_cast<engine::Ref*>(nullptr));
    EXPECT_EQ(deaths, 1);
}

}  // namespace
