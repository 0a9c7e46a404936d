#pragma once

#include "engine/nodes/Scene.h"

// The factories every scene class shares.

// Initialises a freshly allocated node and hands it to the autorelease pool; when its
// initialisation fails the node is destroyed and null comes back.
template <class T>
T* initialisedOrNull(T* node) {
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

// A new scene holding `layer` as its only child; null when there is no layer.
inline engine::Scene* sceneHolding(engine::Node* layer) {
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}
