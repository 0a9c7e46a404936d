/*
 * Turns a tree of engine nodes into JSON by walking it depth first, each node writing its own
 * properties and then its children through the same JsonWriter. Differences between node types are
 * settled by dynamic_cast in two helpers, one for the picture and one for the extra scenes of a
 * fade. dump() returns the text for a given root, while writeRunningScene() takes the director's
 * scene, adds the screen data to the root and saves the result to a file.
 */
#include "desktop/host/SceneDumper.h"

#include <fstream>
#include <vector>

#include "desktop/host/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"

namespace {

// The picture file a node shows, or null.
const std::string* pictureOf(const engine::Node* node) {
    // The result points at the string the getter refers to rather than at a copy, so it should be
    // used at once. A progress bar shows the picture of its inner sprite, when it has one, and an
    // empty name counts as no picture.
    const std::string* name = nullptr;
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        name = &sprite->getPictureName();
    } else if (auto* nine = dynamic_cast<const engine::NineSliceSprite*>(node)) {
        name = &nine->getPictureName();
    } else if (auto* bar = dynamic_cast<const engine::ProgressBar*>(node); bar && bar->getSprite()) {
        name = &bar->getSprite()->getPictureName();
    }
    return name && !name->empty() ? name : nullptr;
}

// Both values are plain numbers, so the array stays on one line, as in "position": [10, 20.5].
void pair(JsonWriter& json, const char* key, float a, float b) {
    json.key(key);
    json.beginArray();
    json.value(a);
    json.value(b);
    json.endArray();
}

std::vector<const engine::Node*> childrenOf(const engine::Node* node) {
    // A copy, so that the scenes of a fade can be appended without touching the node's own list. A
    // scene that is not there is skipped; it would otherwise show up as null.
    std::vector<const engine::Node*> children(node->getChildren().begin(), node->getChildren().end());
    if (auto* fade = dynamic_cast<const engine::TransitionFade*>(node)) {
        if (fade->getOutgoingScene()) children.push_back(fade->getOutgoingScene());
        if (fade->getIncomingScene()) children.push_back(fade->getIncomingScene());
    }
    return children;
}

}  // namespace

std::string SceneDumper::dump(const engine::Node* root) {
    JsonWriter json;
    write(root, json);
    return json.str() + "\n";
}

bool SceneDumper::writeRunningScene(const std::string& path) {
    engine::Director* director = engine::Director::getInstance();
    const engine::ViewFit fit = director->currentFit();
    JsonWriter json;
    // With no running scene the file holds just "null", and that still counts as success.
    write(director->getRunningScene(), json, &fit);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << json.str() << "\n";
    // Closing flushes the buffered text, so the check below also catches a write that fails late,
    // for instance on a full disk.
    file.close();
    if (!file) {
        engine::logError("SceneDumper: cannot write the dump %s", path.c_str());
        return false;
    }
    engine::log("SceneDumper: wrote %s", path.c_str());
    return true;
}

// Calls itself for the children, so the recursion is as deep as the tree.
void SceneDumper::write(const engine::Node* node, JsonWriter& json, const engine::ViewFit* screen) {
    if (!node) return json.null();
    json.beginObject();
    json.key("class");
    json.value(node->getClassName());
    json.key("tag");
    json.value(node->getTag());
    json.key("z");
    json.value(node->getLocalZOrder());
    pair(json, "position", node->getPositionX(), node->getPositionY());
    pair(json, "anchor", node->getAnchorPoint().x, node->getAnchorPoint().y);
    pair(json, "size", node->getContentSize().width, node->getContentSize().height);
    pair(json, "scale", node->getScaleX(), node->getScaleY());
    json.key("rotation");
    json.value(node->getRotation());
    json.key("visible");
    json.value(node->isVisible());
    json.key("opacity");
    json.value(static_cast<int>(node->getOpacity()));
    json.key("color");
    json.beginArray();
    json.value(static_cast<int>(node->getColor().r));
    json.value(static_cast<int>(node->getColor().g));
    json.value(static_cast<int>(node->getColor().b));
    json.endArray();
    // Picture and text are written for each node, as null where they do not apply, so a reader
    // finds these keys everywhere.
    json.key("picture");
    if (const std::string* picture = pictureOf(node)) {
        json.value(*picture);
    } else {
        json.null();
    }
    json.key("text");
    if (auto* label = dynamic_cast<const engine::Label*>(node)) {
        json.value(label->getString());
    } else {
        json.null();
    }
    json.key("actions");
    // The cast names one value() overload, whatever integer type the count has.
    json.value(static_cast<int64_t>(node->getNumberOfRunningActions()));
    // The node's anchor point carried into world space, whereas "position" above is the value set
    // on the node itself.
    const engine::Vec2 world = node->convertToWorldSpace(node->getAnchorPointInPoints());
    pair(json, "world", world.x, world.y);
    if (screen) {
        const engine::Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
        const engine::Rect& visible = screen->visibleArea;
        json.key("screen");
        json.beginObject();
        pair(json, "frame", frame.width, frame.height);
        json.key("visible");
        json.beginArray();
        // Four numbers in the order x, y, width, height.
        for (float v : {visible.origin.x, visible.origin.y, visible.size.width, visible.size.height})
            json.value(v);
        json.endArray();
        json.key("letterboxed");
        json.value(screen->letterboxed);
        json.endObject();
    }
    json.key("children");
    json.beginArray();
    // The children are written without the screen argument, so only the root can have that key. A
    // node without children gives [].
    for (const engine::Node* child : childrenOf(node))
        write(child, json);
    json.endArray();
    json.endObject();
}
