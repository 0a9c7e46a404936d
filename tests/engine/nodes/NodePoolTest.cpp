#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/SlabPool.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "support/HeadlessDirector.h"

namespace {

using engine::AutoreleasePool;
using engine::Node;

// Nodes of several classes (so several sizes) made and dropped in a mixed order, as game events do.
const std::vector<std::function<Node*()>> kMakers = {
    [] { return Node::create(); },
    [] { return engine::Sprite::create(); },
    [] { return engine::Layer::create(); },
    [] { return engine::LayerColor::create(); },
};

class NodePool : public testing::Test {
protected:
    vftest::HeadlessDirector headless;
};

TEST_F(NodePool, NoNodeIsMadeWhereALiveOneSits) {
    std::vector<Node*> live;
    for (int i = 0; i < 400; ++i) {
        Node* node = kMakers[i % kMakers.size()]();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(std::count(live.begin(), live.end(), node), 0) << "node " << i;
        node->retain();
        node->setTag(i);
        live.push_back(node);
        AutoreleasePool::getInstance().clear();
        // Drop every other node made so far, newest first, so the next ones may take their blocks.
        if (i % 4 == 3) {
            for (auto k = static_cast<std::ptrdiff_t>(live.size()) - 1; k > 0; k -= 2) {
                live[static_cast<size_t>(k)]->release();
                live.erase(live.begin() + k);
            }
        }
    }
    // Each kept node still holds what it was given.
    std::vector<int> tags;
    for (Node* node : live)
        tags.push_back(node->getTag());
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
    EXPECT_EQ(std::adjacent_find(tags.begin(), tags.end()), tags.end());
    for (Node* node : live)
        node->release();
}

// The pool changes where nodes live, not when they die: a node the autorelease pool holds is not
// freed (and its block not handed out) before the pool drains.
TEST_F(NodePool, AutoreleasedNodeLivesUntilTheDrain) {
    AutoreleasePool::getInstance().clear();
    const size_t liveBefore = engine::SlabPool::nodes().liveBlocks();
    Node* first = Node::create();
    Node* second = Node::create();
    EXPECT_NE(first, second);
    EXPECT_EQ(engine::SlabPool::nodes().liveBlocks(), liveBefore + 2);
    first->retain();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(engine::SlabPool::nodes().liveBlocks(), liveBefore + 1);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
    EXPECT_EQ(engine::SlabPool::nodes().liveBlocks(), liveBefore);
}

}  // namespace
