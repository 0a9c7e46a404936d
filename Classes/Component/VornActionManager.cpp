/*
 * Builds ready-made movements out of engine actions. One is handed back for the caller to run, the
 * other is started on the node at once.
 */
#include "Component/VornActionManager.h"

#include "engine/actions/EaseExponentialOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

engine::FiniteTimeAction* VornActionManager::getJellyAction() {
    return engine::Sequence::create({
        engine::ScaleTo::create(0.13f, 1.0f, 0.9f),
        engine::ScaleTo::create(0.11f, 0.92f, 1.0f),
        engine::ScaleTo::create(0.10f, 1.0f, 0.96f),
        engine::ScaleTo::create(0.09f, 0.98f, 1.0f),
        engine::ScaleTo::create(0.08f, 1.0f, 0.99f),
        engine::ScaleTo::create(0.07f, 0.99f, 1.0f),
    });
}

void VornActionManager::leftAppear(engine::Node* node, float duration) {
    if (!node) {
        engine::log("VornActionManager::leftAppear: no node");
        return;
    }
    // The position read here becomes the target, so the node must already stand at its final
    // place. With x = 300 and width 200 it jumps to -400 and then moves by 700, back to 300; y is
    // untouched.
    const float width = node->getContentSize().width;
    const engine::Vec2 position = node->getPosition();
    node->setPosition(engine::Vec2(-2.f * width, position.y));
    node->runAction(engine::EaseExponentialOut::create(
        engine::MoveBy::create(duration, engine::Vec2(position.x + 2.f * width, 0.f))));
}
