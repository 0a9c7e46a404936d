#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/nodes/Node.h"

namespace vftest {

// A node of any kind that writes "<name>.<call-in>" into a shared journal for each stage call-in,
// clean-up and draw, then does what its base does. For tests that assert the order of call-ins.
template <class Base>
class Recording : public Base {
public:
    static Recording* create(std::string name, std::vector<std::string>& journal) {
        auto* node = new Recording(std::move(name), journal);
        if (!node->init()) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }

    void onEnter() override {
        note("onEnter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("onEnterTransitionDidFinish");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("onExitTransitionDidStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("onExit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }
    void draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) override {
        note("draw");
        Base::draw(renderer, nodeToWorld);
    }

    const std::string& name() const { return m_name; }

protected:
    Recording(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}
    void note(const char* what) { m_journal.push_back(m_name + "." + what); }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

}  // namespace vftest
