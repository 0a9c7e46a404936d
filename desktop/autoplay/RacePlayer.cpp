#include "desktop/autoplay/RacePlayer.h"

#include <cstring>

#include "desktop/autoplay/Hand.h"
#include "desktop/autoplay/SceneReader.h"
#include "engine/nodes/Node.h"

namespace {

// A jump lasts 0.75 s; the road moves 10 units a frame, so the dog clears what is about 150 to 300
// units ahead when it takes off.
constexpr int kJumpFrames = 46;
constexpr float kObstacleNear = 120.f;
constexpr float kObstacleFar = 200.f;
constexpr float kFoodNear = 60.f;
constexpr float kFoodFar = 160.f;
// Taps land here: clear of the button bar and the energy bar.
const engine::Vec2 kTapPlace(512.f, 300.f);

}  // namespace

void RacePlayer::play(engine::Node* layer, Hand& hand) {
    ++m_framesSinceJump;
    if (SceneReader::find(layer, [](const engine::Node* n) {
            return SceneReader::pictureHas(n, "run/tap_") && SceneReader::isShown(n);
        })) {
        hand.tap(kTapPlace, 0, 2);
        hand.wait(30);
        return;
    }
    engine::Node* dog = SceneReader::findClass(layer, "DogSprite");
    if (!dog || !SceneReader::isShown(dog) || m_framesSinceJump < kJumpFrames) return;
    const engine::Rect body = SceneReader::worldRect(dog);
    bool obstacleSoon = false;
    bool foodSoon = false;
    bool obstacleAfterFood = false;
    for (engine::Node* item : SceneReader::findAll(layer, [](const engine::Node* n) {
             return (SceneReader::pictureHas(n, "run/obstacle_") ||
                     SceneReader::pictureHas(n, "run/food_")) &&
                    SceneReader::isShown(n);
         })) {
        const float ahead = SceneReader::worldRect(item).getMinX() - body.getMaxX();
        const bool obstacle = SceneReader::pictureHas(item, "run/obstacle_");
        if (obstacle && ahead > kObstacleNear && ahead < kObstacleFar) obstacleSoon = true;
        // Jumping for food must not land the dog on an obstacle.
        if (obstacle && ahead > 0.f && ahead < kObstacleNear + 350.f) obstacleAfterFood = true;
        if (!obstacle && ahead > kFoodNear && ahead < kFoodFar) foodSoon = true;
    }
    if (obstacleSoon || (foodSoon && !obstacleAfterFood)) {
        hand.tap(kTapPlace, 0, 2);
        m_framesSinceJump = 0;
    }
}
