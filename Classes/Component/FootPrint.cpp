/*
 * Lays a transparent child layer over the middle of the picture and reports that layer's rectangle
 * as the touch zone, so the zone moves with the footprint. getRealRect needs the layer, so
 * initWithFile must have succeeded before it is called.
 */
#include "Component/FootPrint.h"

#include "engine/nodes/LayerColor.h"

namespace {

// A picture of 200 x 100 gets a zone of 140 x 70 at (30, 15). Changing the share means changing
// the margin too, or the zone is no longer centred.
constexpr float kZoneShare = 0.7f;
constexpr float kZoneMargin = 0.15f;  // (1 - kZoneShare) / 2 on every side

}  // namespace

FootPrint* FootPrint::create(const std::string& file) {
    auto* footPrint = new FootPrint();
    if (!footPrint->initWithFile(file)) {
        delete footPrint;
        return nullptr;
    }
    footPrint->autorelease();
    return footPrint;
}

bool FootPrint::initWithFile(const std::string& file) {
    if (!engine::Sprite::initWithFile(file)) return false;
    _initRealRect();
    return true;
}

void FootPrint::_initRealRect() {
    const engine::Size& size = getContentSize();
    m_pRealRect = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width * kZoneShare,
                                             size.height * kZoneShare);
    m_pRealRect->setPosition(size.width * kZoneMargin, size.height * kZoneMargin);
    addChild(m_pRealRect);
}

engine::Rect FootPrint::getRealRect() const {
    return engine::Rect(m_pRealRect->convertToWorldSpace(engine::Vec2()), m_pRealRect->getContentSize());
}
