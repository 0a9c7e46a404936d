/*
 * Builds the finish page's scenery into nodes the caller supplies and keeps no state of its own.
 * Each balloon and burst goes to its layer together with the means of its own removal, so the
 * caller need not track or free them. Pictures, places and timings are drawn from the process-wide
 * lrand48 sequence, and a balloon whose picture fails to load draws nothing further.
 */
#include "DressUp/DressFinishPage.h"

#include <cstdio>
#include <cstdlib>

#include "Component/GridlarkHelper.h"
#include "Component/ParticleRecipe.h"
#include "Component/VornVisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr int kFrameZOrder = 0;
constexpr float kBalloonRise = 900.f;
constexpr float kBalloonRiseSeconds = 4.f;
constexpr float kBalloonTilt = 10.f;
constexpr unsigned int kBalloonSwings = 20;

// a + r mod (b - a + 1): both ends included.
int randomBetween(int a, int b) {
    return a + static_cast<int>(lrand48() % (b - a + 1));
}

// r x 2^-31, in [0, 1).
double randomFraction() {
    return static_cast<double>(lrand48()) / 2147483648.0;
}

}  // namespace

std::string DressFinishPage::balloonPicture(int index) {
    char name[48];
    std::snprintf(name, sizeof name, "Content/finishpage/qiuqiu/qiqiu_%d.png", index);
    return name;
}

void DressFinishPage::dressBackground(engine::Sprite* background) {
    if (!background) return;
    background->setDisplayFrameWithFile(kBackgroundPicture);
    // The frame is a child of the background, so its position is in the background picture's own
    // coordinates. Each call adds another frame.
    if (engine::Sprite* frame =
            GridlarkHelper::AddSprite(kFramePicture, background, kFrameZOrder, engine::Node::kInvalidTag))
        frame->setPosition(389.f, 282.f);
}

void DressFinishPage::releaseBalloons(engine::Node* layer) {
    for (int i = 0; i < kBalloonCount; ++i) {
        engine::Sprite* balloon = GridlarkHelper::AddSprite(
            balloonPicture(randomBetween(0, kBalloonPictureCount - 1)), layer, 0, engine::Node::kInvalidTag);
        if (!balloon) continue;
        balloon->setRotation(kBalloonTilt);
        balloon->setPosition(static_cast<float>(randomBetween(0, 1200)), -100.f);

        // The range grows with the index: balloon 0 leaves after 0.1 s, balloon 19 after 0.1 to
        // 15.3 s, so they straggle up instead of rising in a block.
        const auto riseDelay = static_cast<float>(0.1 + 0.8 * i * randomFraction());
        balloon->runAction(engine::Sequence::create(
            {engine::DelayTime::create(riseDelay),
             engine::MoveBy::create(kBalloonRiseSeconds, engine::Vec2(0.f, kBalloonRise)),
             engine::RemoveSelf::create()}));

        // Runs beside the rise, so a balloon already swings while it waits. Each half swing takes
        // 0.3 to 0.8 s, tilting from 10 to 20 degrees or back; the swings end early if RemoveSelf
        // comes first.
        const auto swing = static_cast<float>(0.3 + 0.5 * randomFraction());
        balloon->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f),
             engine::Repeat::create(
                 engine::Sequence::create({engine::RotateBy::create(swing, kBalloonTilt),
                                           engine::RotateBy::create(swing, -kBalloonTilt)}),
                 kBalloonSwings)}));
    }
}

void DressFinishPage::burstFireWorks(engine::Node* layer, ParticleRecipe& fireWork) {
    const engine::Size& design = VornVisibleRect::getDesignSize();
    const int bursts = randomBetween(2, 5);
    for (int i = 0; i < bursts; ++i) {
        // Both fractions are drawn whether or not the effect loads, so the sequence stays the same.
        const double fx = randomFraction();
        const double fy = randomFraction();
        engine::ParticleSystem* burst = fireWork.create();
        if (!burst) continue;
        // Between a tenth and nine tenths of each side: a width of 1024 gives x from 102.4 to
        // 921.6.
        burst->setPosition(static_cast<float>(design.width * 0.1 + 0.8 * fx * design.width),
                           static_cast<float>(design.height * 0.1 + 0.8 * fy * design.height));
        burst->setAutoRemoveOnFinish(true);
        layer->addChild(burst, kFireWorkZOrder);
    }
}
