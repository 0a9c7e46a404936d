#include "Chase/TouchLayer.h"

#include "Component/TouchLayerDelegate.h"

TouchLayer* TouchLayer::createOne() {
    auto* layer = new TouchLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TouchLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    // Registered while on the stage only, by the layer's own enter and exit.
    setTouchEnabled(true);
    return true;
}

bool TouchLayer::onTouchBegan(engine::Touch* /*touch*/) {
    if (m_pDelegate) m_pDelegate->touchDidBegan();
    return true;
}
