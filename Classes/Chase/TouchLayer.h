#pragma once

#include "engine/nodes/Layer.h"

class TouchLayerDelegate;

// An invisible full-screen layer that turns every touch into TouchLayerDelegate::touchDidBegan. It sits
// just behind the menus (which see a touch first and swallow it on their items) and swallows nothing
// itself, so the layers behind it get the same touch.
class TouchLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -127;

    static TouchLayer* createOne();
    bool init() override;
    const char* getClassName() const override { return "TouchLayer"; }

    // Not owned; null for none.
    void setTouchDelegate(TouchLayerDelegate* delegate) { m_pDelegate = delegate; }

    bool onTouchBegan(engine::Touch* touch) override;

private:
    TouchLayer() = default;

    TouchLayerDelegate* m_pDelegate = nullptr;
};
