/*
 * Turns the shared motion table into a scene: one white texture is made, then each table entry
 * becomes a sprite that is placed, tinted and given endless actions chosen by the mode string. Any
 * mode other than "sequence" gets the move plus rotation. The local references to the image and
 * texture are released once their users have been made.
 */
#include "common/SpriteScene.h"

#include <vector>

#include "common/Motion.h"
#include "engine/actions/Actions.h"
#include "engine/io/Image.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace vfbench {
namespace {

engine::Texture2D* makeWhiteTexture(engine::Renderer* renderer, int edge) {
    std::vector<uint8_t> pixels(static_cast<size_t>(edge) * edge * 4, 255);
    auto* image = new engine::Image();
    image->initWithRawData(pixels.data(), edge, edge, true);
    engine::Texture2D* texture = renderer->createTexture(*image);
    image->release();
    return texture;
}

engine::Action* moveThereAndBack(float seconds, const engine::Vec2& delta) {
    using namespace engine;
    return RepeatForever::create(
        Sequence::create({MoveBy::create(seconds, delta), MoveBy::create(seconds, -delta)}));
}

engine::Action* longChain(int index, const SpriteMotion& m) {
    using namespace engine;
    // Six steps of half a second make a 3 second loop, against 2 seconds for the plain move there
    // and back.
    const float step = kLegSeconds / 2.f;
    const Vec2 delta(m.dx, m.dy);
    FiniteTimeAction* out = index % 2 ? static_cast<FiniteTimeAction*>(ScaleBy::create(step, 1.5f))
                                      : RotateBy::create(step, m.spin * step);
    // Scaling by 1.5 and then by 1/1.5 brings odd sprites back to their size, so repeats do not
    // grow them. Even sprites turn the same way both times: with a spin of 90, each loop adds 45 +
    // 45 degrees.
    FiniteTimeAction* back = index % 2 ? static_cast<FiniteTimeAction*>(ScaleBy::create(step, 1.f / 1.5f))
                                       : RotateBy::create(step, m.spin * step);
    return RepeatForever::create(
        Sequence::create({MoveBy::create(step, delta), out, FadeTo::create(step, 96),
                          FadeTo::create(step, 255), MoveBy::create(step, -delta), back}));
}

}  // namespace

engine::Scene* makeSpriteScene(engine::Renderer* renderer, int count, int edge, const std::string& mode) {
    using namespace engine;
    Texture2D* texture = makeWhiteTexture(renderer, edge);
    Scene* scene = Scene::create();
    const std::vector<SpriteMotion> motions = makeMotions(count);
    for (int i = 0; i < count; ++i) {
        const SpriteMotion& m = motions[static_cast<size_t>(i)];
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(m.x, m.y);
        sprite->setRotation(m.rotation);
        sprite->setColor(Color3B(m.r, m.g, m.b));
        if (mode == "sequence") {
            sprite->runAction(longChain(i, m));
        } else {
            sprite->runAction(moveThereAndBack(kLegSeconds, Vec2(m.dx, m.dy)));
            sprite->runAction(RepeatForever::create(RotateBy::create(1.f, m.spin)));
        }
        scene->addChild(sprite);
    }
    texture->release();  // the sprites hold it
    return scene;
}

}  // namespace vfbench
