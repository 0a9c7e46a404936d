/*
 * Reads the layer anew on each call, picks one target and queues a short drag and a tap, keeping
 * no state between calls. Targets are led by the distance a thief climbs while the gesture plays
 * out.
 */
#include "desktop/autoplay/ClimbPlayer.h"

#include <cstring>

#include "desktop/autoplay/Hand.h"
#include "desktop/autoplay/SceneReader.h"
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
        // Of the thieves between kLowestHit and 20 units below the top of the screen, the highest
        // is chosen.
        if (at.y < kLowestHit || at.y > screen.getMaxY() - 20.f) continue;
        if (!best || at.y > SceneReader::centre(best).y) best = thief;
    }
    if (!torch || !best) {
        hand.wait(5);
        return;
    }
    const engine::Vec2 from = SceneReader::centre(torch);
    // Aims 3 × 6 = 18 units above where the thief is now, its place when the drag ends.
    engine::Vec2 to = SceneReader::centre(best) + engine::Vec2(0.f, kClimbPerFrame * kDragFrames);
    // A beam already within 30 units is not dragged; the tap alone follows.
    if ((to - from).length() > 30.f) {
        hand.drag({from, to}, kDragFrames);
    }
    // Another 9 units of lead, 27 in all, for the frames around the tap itself.
    hand.tap(to + engine::Vec2(0.f, kClimbPerFrame * 3.f), 0, 2);
    hand.wait(2);
}
