/*
 * Checks engine::KeypadDispatcher, which hands a Back or Menu key to the newest listener only and
 * returns whether there was one. The listeners belong to the tests, and the dispatcher gets plain
 * pointers to them. KeyRecorder notes each call in a shared list and can run a hook on Back, which
 * lets a test change the listeners in the middle of a dispatch.
 */
#include "engine/core/KeypadDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestHelpers.h"

namespace {

using engine::KeyCode;
using engine::KeypadDispatcher;
using Calls = std::vector<std::string>;

class KeyRecorder : public engine::KeypadListener {
public:
    KeyRecorder(std::string name, Calls& calls) : m_name(std::move(name)), m_calls(calls) {}
    void onKeyBack() override {
        m_calls.push_back(m_name + " back");
        // Must stay the last step: the hook may destroy this object, so no member may be used
        // after it.
        if (onBack) onBack();
    }
    void onKeyMenu() override { m_calls.push_back(m_name + " menu"); }

    std::function<void()> onBack;

private:
    std::string m_name;
    Calls& m_calls;
};

class KeypadDispatcherTest : public testing::Test {
protected:
    KeypadDispatcher dispatcher;
    Calls calls;
};

TEST_F(KeypadDispatcherTest, OnlyTheNewestListenerAnswers) {
    KeyRecorder scene("scene", calls), dialog("dialog", calls);
    EXPECT_FALSE(dispatcher.dispatchKey(KeyCode::Back));
    dispatcher.addListener(&scene);
    dispatcher.addListener(&dialog);

    EXPECT_TRUE(dispatcher.dispatchKey(KeyCode::Back));
    EXPECT_TRUE(dispatcher.dispatchKey(KeyCode::Menu));
    // Removing the newest listener makes the one below it answer again.
    dispatcher.removeListener(&dialog);
    EXPECT_TRUE(dispatcher.dispatchKey(KeyCode::Back));
    dispatcher.removeListener(&scene);
    EXPECT_FALSE(dispatcher.dispatchKey(KeyCode::Back));
    EXPECT_EQ(calls, (Calls{"dialog back", "dialog menu", "scene back"}));
}

TEST_F(KeypadDispatcherTest, ListenerMayRemoveAndDestroyItselfWhileCalled) {
    KeyRecorder scene("scene", calls);
    auto dialog = std::make_unique<KeyRecorder>("dialog", calls);
    dispatcher.addListener(&scene);
    dispatcher.addListener(dialog.get());
    dialog->onBack = [&] {
        // Removal has to come first, while the pointer is still valid; after the reset, get()
        // would return null.
        dispatcher.removeListener(dialog.get());
        dialog.reset();
    };

    dispatcher.dispatchKey(KeyCode::Back);
    dispatcher.dispatchKey(KeyCode::Back);
    EXPECT_EQ(calls, (Calls{"dialog back", "scene back"}));
}

TEST_F(KeypadDispatcherTest, ListenerMayRemoveOthersWhileCalled) {
    KeyRecorder scene("scene", calls), dialog("dialog", calls), next("next", calls);
    dispatcher.addListener(&scene);
    dispatcher.addListener(&dialog);
    dialog.onBack = [&] {
        // The key being handled still belongs to dialog alone: next, added now, does not receive
        // it.
        dispatcher.removeListener(&scene);
        dispatcher.addListener(&next);
    };

    dispatcher.dispatchKey(KeyCode::Back);
    dispatcher.removeListener(&next);
    dispatcher.removeListener(&dialog);
    EXPECT_FALSE(dispatcher.dispatchKey(KeyCode::Back));
    EXPECT_EQ(calls, (Calls{"dialog back"}));
}

TEST_F(KeypadDispatcherTest, AddingTwiceIsALoggedNoOpThatKeepsThePlace) {
    events_test::LogCapture log;
    KeyRecorder scene("scene", calls), dialog("dialog", calls);
    dispatcher.addListener(&scene);
    dispatcher.addListener(&dialog);
    // A repeated add does not move scene to the top, so dialog still answers.
    dispatcher.addListener(&scene);
    dispatcher.addListener(nullptr);

    dispatcher.dispatchKey(KeyCode::Back);
    dispatcher.removeListener(&dialog);
    // One removal is enough, which shows that scene was stored once.
    dispatcher.removeListener(&scene);
    EXPECT_FALSE(dispatcher.dispatchKey(KeyCode::Back));
    EXPECT_EQ(calls, (Calls{"dialog back"}));
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
