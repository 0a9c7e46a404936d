/*
 * Builds the screen shown during an interstitial request: the base class runs the request and its
 * timing, while this code sizes the layer to the visible area and centres a scaled picture on it.
 */
#include "Shell/AdsLoadingLayer.h"

#include "Component/GridlarkHelper.h"
#include "Component/VornVisibleRect.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

AdsLoadingLayer* AdsLoadingLayer::create() {
    auto* layer = new AdsLoadingLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool AdsLoadingLayer::init() {
    if (!AdLoadingLayerBase::init()) return false;
    m_size = engine::Director::getInstance()->getVisibleSize();
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    setPosition(0.f, 0.f);
    setContentSize(m_size);
    // Without the picture init still succeeds, so the base class can go on with the ad request.
    if (engine::Sprite* picture = GridlarkHelper::AddSprite(kPicture, this, 100, 0)) {
        const engine::Size& design = VornVisibleRect::getDesignSize();
        VornVisibleRect::setPosition(picture, design.width * 0.5f, design.height * 0.5f);
        picture->setScale(VornVisibleRect::getRealDesignScale());
    }
    return true;
}
