/*
 * Compares the JSON text that SceneDumper writes for a node tree with text written out by hand.
 * The first test builds a scene with a plain node holding a sprite and a label, gives them
 * distinct values and matches the entire dump character by character, so a changed key, order,
 * indent or number format fails it. The others cover a null node and a scene change in mid-fade,
 * where only the order of a few keys is checked. The trees are shown by a headless director, which
 * must run a frame before the dump is taken.
 */
#include "desktop/host/SceneDumper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop/host/JsonWriter.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

const std::string kPicture = std::string(VF_TESTDATA_DIR) + "/pngsuite/basn6a08.png";
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Searching resumes one character after the last match, so overlapping matches would count too.
// The loop ends when find returns npos.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Values differ from node to node so that a swapped or inherited one shows. Opacity 128 and
// visible false are the sprite's own, for instance, while its parent stays at 255 and true.
TEST(SceneDumper, WritesEveryKeyOfEveryNodeInOrder) {
    vftest::HeadlessDirector stage;
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "no DejaVu font (fonts-dejavu-core)";
    engine::Scene* scene = engine::Scene::create();
    engine::Node* root = engine::Node::create();
    root->setTag(7);
    root->setPosition(10.f, 20.f);
    scene->addChild(root, 2);

    engine::Sprite* sprite = engine::Sprite::create(kPicture);
    ASSERT_NE(sprite, nullptr);
    sprite->setTag(3);
    sprite->setPosition(5.f, 5.f);
    sprite->setScale(2.f, 0.5f);
    sprite->setRotation(30.f);
    sprite->setVisible(false);
    sprite->setOpacity(128);
    sprite->setColor(engine::Color3B(1, 2, 3));
    root->addChild(sprite, -1);

    // The text holds a quote, a line break and a backslash, the characters that JSON must escape.
    // The raw string below spells them as they appear in the dump, with their backslashes.
    engine::Label* label = engine::Label::create("say \"hi\"\n\\", kFont, 20.f, engine::Size(200.f, 50.f));
    ASSERT_NE(label, nullptr);
    label->setPosition(100.f, 0.1f);
    root->addChild(label, 1);

    stage.director()->runWithScene(scene);
    stage.runFrames(1);
    // Started after the only frame, so the dump counts one action while the rotation is still the
    // 30 set above. A frame run after this line could turn the sprite and break the comparison.
    sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 90.f)));

    // "world" adds up the parents' positions: the sprite at 5, 5 inside the node at 10, 20 gives
    // 15, 25, and the label gives 110, 20.1. For the scene, whose position is 0, 0, it is the
    // middle of 1024 x 768. JsonWriter::escape supplies the quotes around the picture path, so the
    // raw text has none there.
    const std::string expected = R"({
  "class": "Scene",
  "tag": -1,
  "z": 0,
  "position": [0, 0],
  "anchor": [0.5, 0.5],
  "size": [1024, 768],
  "scale": [1, 1],
  "rotation": 0,
  "visible": true,
  "opacity": 255,
  "color": [255, 255, 255],
  "picture": null,
  "text": null,
  "actions": 0,
  "world": [512, 384],
  "children": [
    {
      "class": "Node",
      "tag": 7,
      "z": 2,
      "position": [10, 20],
      "anchor": [0, 0],
      "size": [0, 0],
      "scale": [1, 1],
      "rotation": 0,
      "visible": true,
      "opacity": 255,
      "color": [255, 255, 255],
      "picture": null,
      "text": null,
      "actions": 0,
      "world": [10, 20],
      "children": [
        {
          "class": "Sprite",
          "tag": 3,
          "z": -1,
          "position": [5, 5],
          "anchor": [0.5, 0.5],
          "size": [32, 32],
          "scale": [2, 0.5],
          "rotation": 30,
          "visible": false,
          "opacity": 128,
          "color": [1, 2, 3],
          "picture": )" + JsonWriter::escape(kPicture) +
                                 R"(,
          "text": null,
          "actions": 1,
          "world": [15, 25],
          "children": []
        },
        {
          "class": "Label",
          "tag": -1,
          "z": 1,
          "position": [100, 0.1],
          "anchor": [0.5, 0.5],
          "size": [200, 50],
          "scale": [1, 1],
          "rotation": 0,
          "visible": true,
          "opacity": 255,
          "color": [255, 255, 255],
          "picture": null,
          "text": "say \"hi\"\n\\",
          "actions": 0,
          "world": [110, 20.1],
          "children": []
        }
      ]
    }
  ]
}
)";
    EXPECT_EQ(SceneDumper::dump(scene), expected);
}

TEST(SceneDumper, NoNodeIsNull) {
    EXPECT_EQ(SceneDumper::dump(nullptr), "null\n");
}

TEST(SceneDumper, ARunningFadeListsItsLayerThenTheOutgoingAndTheIncomingScene) {
    vftest::HeadlessDirector stage;
    engine::Scene* outgoing = engine::Scene::create();
    outgoing->setTag(1);
    stage.director()->runWithScene(outgoing);
    stage.runFrames(1);
    engine::Scene* incoming = engine::Scene::create();
    incoming->setTag(2);
    // The fade lasts one second, so it is still the running scene after the two frames that
    // follow, holding both scenes as children.
    stage.director()->replaceScene(engine::TransitionFade::create(1.f, incoming));
    stage.runFrames(2);

    const std::string dump = SceneDumper::dump(stage.director()->getRunningScene());
    const size_t fade = dump.find("\"class\": \"TransitionFade\"");
    const size_t layer = dump.find("\"class\": \"LayerColor\"");
    // The closing comma belongs to the search text: without it, tag 1 would also match 10 or 12.
    const size_t first = dump.find("\"tag\": 1,");
    const size_t second = dump.find("\"tag\": 2,");
    // npos is the largest size_t, so a missing text could pass the order checks below as if it
    // came last. These assertions stop the test first and print the dump.
    ASSERT_NE(fade, std::string::npos) << dump;
    ASSERT_NE(layer, std::string::npos) << dump;
    ASSERT_NE(first, std::string::npos) << dump;
    ASSERT_NE(second, std::string::npos) << dump;
    EXPECT_LT(fade, layer);
    EXPECT_LT(layer, first);
    EXPECT_LT(first, second);
    // One list each for the fade, its layer and the two scenes, which shows that nothing else was
    // dumped.
    EXPECT_EQ(count(dump, "\"children\": "), 4u);
}

}  // namespace
