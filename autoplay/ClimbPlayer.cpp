#include "autoplay/ClimbPlayer.h"

#include <algorithm>
#include <cstring>

#include "autoplay/Hand.h"
#include "autoplay/SceneReader.h"
#include "engine/nodes/Node.h"

namespace {

constexpr int kDragFrames = 6;
// Thieves low on the wall cannot be knocked off yet.
constexpr float kLowestHit = 330.f;
// How far a thief climbs in a frame, to aim where it will be.
constexpr float kClimbPerFrame = 3.f;

}  // namespace

void ClimbPlayer::play(engine::Node* layer, Hand& hand) {
    engine::Node* torch = SceneReader::find(layer, [](const engine::Node* n) {
        return SceneReader::pictureHas(n, "thief/mask_layer") && SceneReader::isShown(n) &&
               n->getScale() > 0.1f;
    });
    const engine::Rect screen = SceneReader::screen();
    engine::Node* best = nullptr;
    for (engine::Node* thief : SceneReader::findAll(layer, [](const engine::Node* n) {
             return std::strcmp(n->getClassName(), "Thief") == 0 && SceneReader::isShown(n) &&
                    n->getRotation() == 0.f;
         })) {
        const engine::Vec2 at = SceneReader::centre(thief);
        if (at.y < kLowestHit || at.y > screen.getMaxY() - 20.f || !SceneReader::isReachable(at)) continue;
        if (!best || at.y > SceneReader::centre(best).y) best = thief;
    }
    if (!torch || !best) {
        hand.wait(5);
        return;
    }
    if (hand.pace().isLimited()) {
        followThief(torch, best, hand);
        return;
    }
    const engine::Vec2 from = SceneReader::centre(torch);
    engine::Vec2 to = SceneReader::centre(best) + engine::Vec2(0.f, kClimbPerFrame * kDragFrames);
    if ((to - from).length() > 30.f && !hand.stroke({from, to}, kDragFrames, best)) return;
    if (!hand.tapAt(to + engine::Vec2(0.f, kClimbPerFrame * 3.f), best, 2)) return;
    hand.wait(2);
}

void ClimbPlayer::followThief(const engine::Node* torch, const engine::Node* thief, Hand& hand) {
    // The beam moves as far as the finger does, wherever the finger went down: a stroke that starts
    // on the thief hits it when the beam is already there, and carries the beam along to where the
    // thief will be when the stroke ends. Every press is a hit, as often as the pace allows.
    const float strokeFrames = static_cast<float>(std::max(kDragFrames, hand.pace().strokeFrames));
    const engine::Vec2 from = SceneReader::centre(torch);
    const engine::Vec2 now = SceneReader::centre(thief) + engine::Vec2(0.f, kClimbPerFrame);
    const engine::Vec2 then = now + engine::Vec2(0.f, kClimbPerFrame * strokeFrames);
    const std::vector<engine::Vec2> carry = {now, now + (then - from)};
    if (SceneReader::isReachable(carry.front()) && SceneReader::isReachable(carry.back()))
        hand.stroke(carry, kDragFrames, thief);
    else  // carrying it that far would leave the screen: bring the beam over first
        hand.stroke({from, then}, kDragFrames, thief);
}
