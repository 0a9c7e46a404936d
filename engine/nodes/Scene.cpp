/*
 * Creates an autoreleased root node sized to the director's window size at init time, and by
 * default declines to take over from the outgoing scene.
 */
#include "engine/nodes/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_layoutSize = Director::getInstance()->getWinSize();
    setContentSize(m_layoutSize);
    return true;
}

bool Scene::takeOver(Scene* /*outgoing*/) {
    return false;
}

}  // namespace engine
