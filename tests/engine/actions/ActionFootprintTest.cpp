#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Node.h"

namespace vftest {
namespace {

using namespace engine;

// A tree and every action in it, innermost first, so the test can check each one is covered.
struct Tree {
    Action* root;
    std::vector<const Action*> members;
};

template <class A>
A* keep(A* action, std::vector<const Action*>& members) {
    members.push_back(action);
    return action;
}

struct FootprintCase {
    const char* name;
    std::function<Tree()> make;
};
void PrintTo(const FootprintCase& c, std::ostream* os) {
    *os << c.name;
}

const FootprintCase kCases[] = {
    {"Leaf",
     [] {
         std::vector<const Action*> m;
         Action* root = keep(MoveBy::create(1.f, Vec2(1, 2)), m);
         return Tree{root, m};
     }},
    {"SequenceInRepeatForever",
     [] {
         std::vector<const Action*> m;
         auto* sequence =
             keep(Sequence::create({keep(MoveBy::create(1.f, Vec2(1, 0)), m), keep(FadeTo::create(1.f, 9), m),
                                    keep(DelayTime::create(1.f), m)}),
                  m);
         Action* root = keep(RepeatForever::create(sequence), m);
         return Tree{root, m};
     }},
    {"NestedCompositesAndEases",
     [] {
         std::vector<const Action*> m;
         auto* spawn =
             keep(Spawn::create({keep(ScaleTo::create(1.f, 2.f), m),
                                 keep(EaseSineOut::create(keep(RotateBy::create(1.f, 9.f), m)), m)}),
                  m);
         auto* repeat = keep(Repeat::create(keep(JumpBy::create(1.f, Vec2(), 3.f, 1), m), 3), m);
         Action* root = keep(Sequence::create({spawn, keep(CallFunc::create([] {}), m), repeat}), m);
         return Tree{root, m};
     }},
    {"TargetedAction",
     [] {
         std::vector<const Action*> m;
         Node* other = Node::create();
         Action* root = keep(TargetedAction::create(other, keep(FadeOut::create(1.f), m)), m);
         return Tree{root, m};
     }},
};

class ActionFootprintTest : public ::testing::TestWithParam<FootprintCase> {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

// The manager asks the memory for a running tree's span ahead of stepping it: a part left out of the
// span is waited for in every frame.
TEST_P(ActionFootprintTest, CoversEveryActionOfTheTree) {
    const Tree tree = GetParam().make();
    ActionFootprint footprint;
    tree.root->addFootprint(footprint);
    ASSERT_NE(footprint.low, nullptr);
    for (size_t i = 0; i < tree.members.size(); ++i) {
        const auto* begin = reinterpret_cast<const char*>(tree.members[i]);
        EXPECT_LE(footprint.low, begin) << "action " << i;
        EXPECT_GE(footprint.high, begin + sizeof(Action)) << "action " << i;
    }
}

std::string caseName(const ::testing::TestParamInfo<FootprintCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Trees, ActionFootprintTest, ::testing::ValuesIn(kCases), caseName);

TEST(ActionFootprintAddTest, GrowsToHoldEveryBlockAdded) {
    char blocks[256] = {};
    ActionFootprint footprint;
    footprint.add(blocks + 100, 20);
    footprint.add(blocks + 10, 5);
    footprint.add(blocks + 110, 50);
    EXPECT_EQ(footprint.low, blocks + 10);
    EXPECT_EQ(footprint.high, blocks + 160);
}

}  // namespace
}  // namespace vftest
