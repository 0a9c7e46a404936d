#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/nodes/Node.h"

namespace vftest {

// Runs actions through the director's action manager, one 1/60 s update per frame, and drains the
// autorelease pool after every frame as the director does, so only the manager keeps actions alive.
// Captures log lines.
class ActionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        m_previousSink = engine::setLogSink(
            [this](engine::LogLevel, const char*, const std::string& line) { m_log.push_back(line); });
        m_node = makeNode();
    }

    void TearDown() override {
        manager()->removeAllActions();
        for (engine::Node* node : m_nodes)
            node->release();
        engine::AutoreleasePool::getInstance().clear();
        engine::setLogSink(m_previousSink);
    }

    static engine::ActionManager* manager() { return engine::Director::getInstance()->getActionManager(); }

    // A node kept alive until the end of the test.
    engine::Node* makeNode() {
        engine::Node* node = engine::Node::create();
        node->retain();
        m_nodes.push_back(node);
        return node;
    }

    template <class A>
    A* run(A* action, engine::Node* target = nullptr) {
        manager()->addAction(action, target ? target : m_node, false);
        return action;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++m_frame;
            manager()->update(kFrame);
            engine::AutoreleasePool::getInstance().clear();
        }
    }

    size_t running(const engine::Node* target = nullptr) const {
        return manager()->getNumberOfRunningActionsInTarget(target ? target : m_node);
    }

    bool logged(std::string_view part) const {
        for (const std::string& line : m_log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    engine::Node* m_node = nullptr;
    int m_frame = 0;  // frames run so far; a callback reads it to learn when it fired
    std::vector<std::string> m_log;

private:
    engine::LogSink m_previousSink;
    std::vector<engine::Node*> m_nodes;
};

// Records the progress it is given into a list owned by the test (the manager frees the probe when done).
class ProbeAction : public engine::ActionInterval {
public:
    static ProbeAction* create(float duration, std::vector<float>* updates) {
        auto* probe = new ProbeAction(duration, updates);
        probe->autorelease();
        return probe;
    }
    ProbeAction* clone() const override { return create(m_duration, m_updates); }
    void update(float t) override { m_updates->push_back(t); }

private:
    ProbeAction(float duration, std::vector<float>* updates) : ActionInterval(duration), m_updates(updates) {}

    std::vector<float>* m_updates;
};

}  // namespace vftest
