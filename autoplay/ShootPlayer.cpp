/*
 * Each call picks the first clearly seen, reachable animal not yet tapped, taps its centre, and
 * waits two frames whether or not there was one.
 */
#include "autoplay/ShootPlayer.h"

#include <cstring>

#include "autoplay/Hand.h"
#include "autoplay/SceneReader.h"
#include "engine/nodes/Node.h"

namespace {

// Half faded in: far enough out from behind its tree to be told apart.
constexpr int kSeenOpacity = 128;

}  // namespace

void ShootPlayer::play(engine::Node* layer, Hand& hand) {
    engine::Node* target = SceneReader::find(layer, [this](const engine::Node* n) {
        return std::strcmp(n->getClassName(), "ShootTarget") == 0 && SceneReader::isShown(n) &&
               n->getDisplayedOpacity() >= kSeenOpacity && SceneReader::pictureHas(n, "animal_0_") &&
               m_tapped.count(n) == 0 && SceneReader::isReachable(SceneReader::centre(n));
    });
    if (!target) {
        hand.wait(2);
        return;
    }
    // Remembered only if the tap went out; when the hand held back, the same animal can be picked
    // again on a later call.
    if (hand.tapAt(SceneReader::centre(target), target, 2)) m_tapped.insert(target);
    hand.wait(2);
}
