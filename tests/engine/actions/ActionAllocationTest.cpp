#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "support/AllocationCounter.h"
#include "support/EnginePrinters.h"

namespace vftest {
namespace {

using engine::Vec2;

using ActionAllocationTest = ActionTest;

TEST_F(ActionAllocationTest, RunningActionsDoNotAllocatePerFrame) {
    int calls = 0;
    for (int i = 0; i < 20; ++i) {
        engine::Node* node = makeNode();
        run(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveBy::create(0.3f, Vec2(10, 0)), engine::DelayTime::create(0.1f),
                 engine::CallFunc::create([&calls] { ++calls; }), engine::ScaleTo::create(0.2f, 1.5f),
                 engine::Place::create(Vec2(0, 0))})),
            node);
        run(engine::RepeatForever::create(engine::Spawn::create(
                {engine::JumpBy::create(0.5f, Vec2(0, 0), 20.f, 2), engine::RotateBy::create(0.25f, 45.f),
                 engine::Blink::create(0.5f, 3)})),
            node);
        run(engine::Repeat::create(engine::Sequence::create(
                                       {engine::EaseSineOut::create(engine::FadeTo::create(0.2f, 10)),
                                        engine::EaseBounceOut::create(engine::TintTo::create(0.3f, 1, 2, 3)),
                                        engine::CallFuncN::create([](engine::Node*) {})}),
                                   4294967294u),
            node);
        run(engine::RepeatForever::create(
                engine::CatmullRomTo::create(0.7f, {{0, 0}, {10, 20}, {30, 5}, {40, 40}})),
            node);
    }
    frames(120);
    const long before = vftest::allocationCount();
    for (int i = 0; i < 600; ++i)
        manager()->update(kFrame);
    EXPECT_EQ(vftest::allocationCount() - before, 0);
    EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace vftest
