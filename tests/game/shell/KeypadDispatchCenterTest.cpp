/*
 * Registers objects with KeypadDispatchCenter, sends it back keys and checks who answers, what is
 * logged and who owns the references. BackKeyScene counts its calls and can remove itself while it
 * answers. Most tests register through the fixture's add(), which leaves one reference with the
 * test for TearDown to release; tests about ownership register directly and manage that reference
 * themselves.
 */
#include "Shell/KeypadDispatchCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Shell/KeypadDelegate.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/nodes/Node.h"
#include "support/HeadlessDirector.h"

namespace {

class BackKeyScene : public engine::Ref, public KeypadDelegate {
public:
    static BackKeyScene* make() { return new BackKeyScene(); }
    void keyBackClicked() override {
        // The scene leaves before it touches m_iCalls. If the centre's reference was the last one,
        // the increment below is valid only because the centre keeps the scene alive until this
        // call returns.
        if (m_bLeaveOnBack) KeypadDispatchCenter::getInstance()->removeDelegate(this);
        ++m_iCalls;
    }
    ~BackKeyScene() override {
        // The flag belongs to the test, so it can still be read after the scene is gone.
        if (m_pDestroyed) *m_pDestroyed = true;
    }

    int m_iCalls = 0;
    bool m_bLeaveOnBack = false;
    bool* m_pDestroyed = nullptr;
};

class KeypadDispatchCenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Takes the centre's reference back first and the test's own second. An object that the
        // test has already removed may be listed here too, since a second removal releases
        // nothing.
        for (engine::Ref* object : m_registered) {
            KeypadDispatchCenter::getInstance()->removeDelegate(object);
            object->release();
        }
    }

    // Registers `object`; the test keeps its own reference until the end.
    template <class T>
    T* add(T* object) {
        // Registration retains the object. The reference it was created with stays with the test,
        // so an object that has none to spare, such as a node from create(), needs an extra
        // retain() by the caller.
        KeypadDispatchCenter::getInstance()->addDelegate(object);
        m_registered.push_back(object);
        return object;
    }
    void remove(engine::Ref* object) { KeypadDispatchCenter::getInstance()->removeDelegate(object); }
    size_t nullLines() const {
        const auto& lines = m_director.logLines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), "==== Delegate is null ===="));
    }

    vftest::HeadlessDirector m_director;
    std::vector<engine::Ref*> m_registered;
};

TEST_F(KeypadDispatchCenterTest, BackKeyGoesOnlyToTheLastRegisteredScene) {
    BackKeyScene* first = add(BackKeyScene::make());
    BackKeyScene* second = add(BackKeyScene::make());

    KeypadDispatchCenter::getInstance()->onKeyBack();
    EXPECT_EQ(first->m_iCalls, 0);
    EXPECT_EQ(second->m_iCalls, 1);

    // With the newest entry gone, the one registered before it becomes the receiver again.
    remove(second);
    KeypadDispatchCenter::getInstance()->onKeyBack();
    EXPECT_EQ(first->m_iCalls, 1);
    EXPECT_EQ(second->m_iCalls, 1);
}

TEST_F(KeypadDispatchCenterTest, EngineBackKeyReachesTheCentreButTheMenuKeyDoesNothing) {
    BackKeyScene* scene = add(BackKeyScene::make());
    m_director.director()->getKeypadDispatcher()->addListener(KeypadDispatchCenter::getInstance());

    m_director.director()->queueKey(engine::KeyCode::Menu);
    m_director.runFrames(1);
    EXPECT_EQ(scene->m_iCalls, 0);
    m_director.pressBack();
    EXPECT_EQ(scene->m_iCalls, 1);
}

class KeypadDispatchCenterSkipTest : public KeypadDispatchCenterTest,
                                     public ::testing::WithParamInterface<int> {};

TEST_P(KeypadDispatchCenterSkipTest, EntriesThatAreNotDelegatesAreLoggedAndPassedOver) {
    BackKeyScene* scene = add(BackKeyScene::make());
    // The nodes are registered after the scene and so are tried before it. With 3 of them the
    // centre logs three lines and then reaches the scene, which still answers once.
    for (int i = 0; i < GetParam(); ++i)
        add(engine::Node::create())->retain();

    KeypadDispatchCenter::getInstance()->onKeyBack();

    EXPECT_EQ(scene->m_iCalls, 1);
    EXPECT_EQ(nullLines(), static_cast<size_t>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(NonDelegatesOnTop, KeypadDispatchCenterSkipTest, ::testing::Values(0, 1, 3));

TEST_F(KeypadDispatchCenterTest, WithoutAnyDelegateEveryEntryIsLoggedAndNothingElseHappens) {
    add(engine::Node::create())->retain();
    add(engine::Node::create())->retain();

    KeypadDispatchCenter::getInstance()->onKeyBack();

    EXPECT_EQ(nullLines(), 2u);
}

TEST_F(KeypadDispatchCenterTest, RegistrationRetainsAndRemovalReleases) {
    BackKeyScene* scene = BackKeyScene::make();
    KeypadDispatchCenter::getInstance()->addDelegate(scene);
    // One reference comes from new and one from the centre: 1 + 1 = 2.
    EXPECT_EQ(scene->getReferenceCount(), 2u);

    remove(scene);
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    remove(scene);  // not registered any more: nothing to release
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    scene->release();
}

TEST_F(KeypadDispatchCenterTest, SceneThatLeavesWhileAnsweringOutlivesItsAnswer) {
    bool destroyed = false;
    BackKeyScene* scene = BackKeyScene::make();
    scene->m_bLeaveOnBack = true;
    scene->m_pDestroyed = &destroyed;
    KeypadDispatchCenter::getInstance()->addDelegate(scene);
    scene->release();  // the centre holds the only reference now

    // While answering, the scene drops out of the list, which held its only reference. It must
    // survive until keyBackClicked() returns and be destroyed after that, before onKeyBack() is
    // done.
    KeypadDispatchCenter::getInstance()->onKeyBack();

    EXPECT_TRUE(destroyed);
    KeypadDispatchCenter::getInstance()->onKeyBack();  // the list is empty again
    EXPECT_EQ(nullLines(), 0u);
}

TEST_F(KeypadDispatchCenterTest, NullRegistrationIsLoggedAndIgnored) {
    KeypadDispatchCenter::getInstance()->addDelegate(nullptr);
    KeypadDispatchCenter::getInstance()->onKeyBack();
    // The single line comes from the refused registration. The back key adds none, which shows
    // that no null entry was put in the list.
    EXPECT_EQ(m_director.logLines().size(), 1u);
    EXPECT_EQ(nullLines(), 0u);
}

}  // namespace
