/*
 * Checks which nodes SceneReader::isShown takes as drawn, by changing one property of a node or of
 * its parent in a running scene. Each case starts from the same visible pair, so the answer
 * depends on that one change.
 */
#include "autoplay/SceneReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "support/HeadlessDirector.h"

namespace {

// A node two levels under a scene: scene > holder > node. Each case changes one thing.
struct ShownCase {
    const char* name;
    std::function<void(engine::Node* holder, engine::Node* node)> change;
    bool shown;
};
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneReaderShown : public testing::TestWithParam<ShownCase> {};

TEST_P(SceneReaderShown, CountsOnlyWhatIsDrawn) {
    vftest::HeadlessDirector stage;
    engine::Scene* scene = engine::Scene::create();
    engine::Node* holder = engine::Node::create();
    engine::Node* node = engine::Node::create();
    // A size with area, so that a row can make the node flat by scale alone: 30 by 0.5 gives 3000
    // x 25, still shown, and 30 by 0 gives 3000 x 0, not shown.
    node->setContentSize(engine::Size(100.f, 50.f));
    // Lets the holder's opacity carry down to the node, which the TransparentParent row needs.
    holder->setCascadeOpacityEnabled(true);
    holder->addChild(node);
    scene->addChild(holder);
    stage.director()->replaceScene(scene);
    stage.runFrames(1);

    // No frame runs between the change and the question, so isShown has to answer from the nodes
    // as they stand now.
    GetParam().change(holder, node);
    EXPECT_EQ(SceneReader::isShown(node), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneReaderShown,
    testing::Values(
        ShownCase{"Plain", [](engine::Node*, engine::Node*) {}, true},
        ShownCase{"Grown", [](engine::Node*, engine::Node* n) { n->setScale(30.f, 0.5f); }, true},
        ShownCase{"Hidden", [](engine::Node*, engine::Node* n) { n->setVisible(false); }, false},
        ShownCase{"HiddenParent", [](engine::Node* h, engine::Node*) { h->setVisible(false); }, false},
        ShownCase{"Transparent", [](engine::Node*, engine::Node* n) { n->setOpacity(0); }, false},
        ShownCase{"TransparentParent", [](engine::Node* h, engine::Node*) { h->setOpacity(0); }, false},
        // The home screen's Play button waits as a flat line before it unfolds.
        ShownCase{"AFlatLine", [](engine::Node*, engine::Node* n) { n->setScale(30.f, 0.f); }, false},
        ShownCase{"NoWidth", [](engine::Node*, engine::Node* n) { n->setScale(0.f, 1.f); }, false},
        ShownCase{"ScaledToNothing", [](engine::Node*, engine::Node* n) { n->setScale(0.f); }, false},
        ShownCase{"FlatParent", [](engine::Node* h, engine::Node*) { h->setScale(1.f, 0.f); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
