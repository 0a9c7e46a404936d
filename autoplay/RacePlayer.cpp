#include "autoplay/RacePlayer.h"

#include <cstring>

#include "Component/VornVisibleRect.h"
#include "autoplay/Hand.h"
#include "autoplay/SceneReader.h"
#include "engine/nodes/Node.h"

namespace {

// A jump lasts 0.75 s, 450 units of road. The dog's body is the back half of its picture: it clears
// an obstacle whose near edge is about level with the picture's front edge at take-off.
constexpr int kJumpFrames = 46;
constexpr float kJumpNear = -40.f;
constexpr float kJumpFar = 40.f;
// Jumping for food must not land the dog on an obstacle.
constexpr float kLandingFar = 560.f;
// Taps land here: clear of the button bar and the energy bar.
const engine::Vec2 kTapPlace(512.f, 300.f);

// The same spot of the scene's own layout where the design spot is off the screen (a tall screen).
engine::Vec2 tapPlace() {
    if (SceneReader::isReachable(kTapPlace)) return kTapPlace;
    return kTapPlace + namespaceVorn::VornVisibleRect::getDesignOffset();
}

}  // namespace

void RacePlayer::play(engine::Node* layer, Hand& hand) {
    ++m_framesSinceJump;
    if (engine::Node* prompt = SceneReader::find(layer, [](const engine::Node* n) {
            return SceneReader::pictureHas(n, "run/tap_") && SceneReader::isShown(n);
        })) {
        hand.tapAt(tapPlace(), prompt, 2);
        hand.wait(30);
        return;
    }
    engine::Node* dog = SceneReader::findClass(layer, "DogSprite");
    // A bumped dog blinks: it is still there while hidden.
    if (!dog || m_framesSinceJump < kJumpFrames) return;
    const engine::Rect body = SceneReader::worldRect(dog);
    const engine::Node* obstacleSoon = nullptr;
    const engine::Node* foodSoon = nullptr;
    bool obstacleAhead = false;
    for (engine::Node* item : SceneReader::findAll(layer, [](const engine::Node* n) {
             return (SceneReader::pictureHas(n, "run/obstacle_") ||
                     SceneReader::pictureHas(n, "run/food_")) &&
                    SceneReader::isShown(n);
         })) {
        const float ahead = SceneReader::worldRect(item).getMinX() - body.getMaxX();
        const bool obstacle = SceneReader::pictureHas(item, "run/obstacle_");
        const bool now = ahead > kJumpNear && ahead < kJumpFar;
        if (obstacle && now && !obstacleSoon) obstacleSoon = item;
        if (obstacle && ahead >= kJumpFar && ahead < kLandingFar) obstacleAhead = true;
        if (!obstacle && now && !foodSoon) foodSoon = item;
    }
    const engine::Node* cause = obstacleSoon ? obstacleSoon : (obstacleAhead ? nullptr : foodSoon);
    if (cause && hand.tapAt(tapPlace(), cause, 2)) m_framesSinceJump = 0;
}
