/*
 * Assembles frame, bar, cover and star column as one node tree under the caller's parent, and
 * later turns single stars full. Nothing is kept here: build hands back the frame and the bar and
 * appends the stars to the caller's vector, and the caller passes a star from it to fillStar. Each
 * appended star carries an extra reference that the caller must release.
 */
#include "Component/CountdownPanel.h"

#include "Component/GridlarkHelper.h"
#include "Component/ParticleRecipe.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr float kStarX = 80.f;
// The stars stand 64 apart, lowest first, which is what puts the bottom star first in the caller's
// vector.
constexpr float kStarY[CountdownPanel::kStarCount] = {36.f, 100.f, 164.f, 228.f, 292.f};

// A missing picture is logged by the loader; a blank sprite keeps the countdown and the score
// working without it.
engine::Sprite* spriteOrBlank(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

CountdownPanel::Parts CountdownPanel::build(engine::Node* parent, const Pictures& pictures, int frameTag,
                                            int coverTag, std::vector<engine::Sprite*>& stars) {
    engine::Sprite* frame = spriteOrBlank(pictures.frame);
    parent->addChild(frame, 0, frameTag);

    engine::Sprite* barSprite = spriteOrBlank(pictures.bar);
    barSprite->setAnchorPoint(engine::Vec2(0.f, 0.f));
    barSprite->setPosition(0.f, 0.f);
    engine::ProgressBar* bar = engine::ProgressBar::create(barSprite);
    bar->setType(engine::ProgressBar::Type::Bar);
    // Only the height changes, measured from a midpoint at the bottom, so at 40 percent the lowest
    // 40 percent of the picture is left and the bar empties from the top.
    bar->setBarChangeRate(engine::Vec2(0.f, 1.f));
    bar->setMidpoint(engine::Vec2(0.f, 0.f));
    bar->setPercentage(100.f);
    bar->setAnchorPoint(engine::Vec2(0.f, 0.f));
    bar->setPosition(0.f, 0.f);
    frame->addChild(bar);

    engine::Sprite* cover = spriteOrBlank(pictures.cover);
    cover->setAnchorPoint(engine::Vec2(0.f, 0.f));
    cover->setPosition(0.f, 0.f);
    frame->addChild(cover, 2, coverTag);

    for (float y : kStarY) {
        engine::Sprite* star = spriteOrBlank(pictures.emptyStar);
        star->setPosition(kStarX, y);
        frame->addChild(star);
        star->retain();
        stars.push_back(star);
    }
    return {frame, bar};
}

void CountdownPanel::fillStar(engine::Sprite* star, const char* fullStarFile, ParticleRecipe& sparkles) {
    // The picture changes first, so the star is filled even when no sparkle can be made. The
    // sparkle then covers the star from edge to edge: a width of 60 gives a centre at 30 and a
    // variance of 30.
    star->setDisplayFrameWithFile(fullStarFile);
    if (engine::ParticleSystem* sparkle = sparkles.create()) {
        const engine::Size& size = star->getContentSize();
        sparkle->setPosVar(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        sparkle->setPosition(GridlarkHelper::getNodeCenterLocal(star));
        sparkle->setAutoRemoveOnFinish(true);
        star->addChild(sparkle);
    }
}
