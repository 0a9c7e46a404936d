#include "autoplay/TrackPlayer.h"

#include <algorithm>
#include <cstring>

#include "autoplay/Hand.h"
#include "autoplay/SceneReader.h"
#include "engine/nodes/Node.h"

namespace {

constexpr int kFootPrints = 6;
// Short steps, so every footprint on the way is passed over by some move.
constexpr int kFramesPerLeg = 16;
constexpr int kLookFrames = 10;
// Longer than the hint takes, for a pack without the hint's picture.
constexpr int kNoHintFrames = 8 * 60;
constexpr int kTriesFromTheStart = 3;

}  // namespace

void TrackPlayer::reset() {
    m_attempts = 0;
    m_readyFrames = 0;
    m_sawHint = false;
    m_hintGone = false;
}

void TrackPlayer::play(engine::Node* layer, Hand& hand) {
    std::vector<engine::Node*> prints = SceneReader::findAll(layer, [](const engine::Node* n) {
        return std::strcmp(n->getClassName(), "FootPrint") == 0 && SceneReader::isShown(n);
    });
    std::sort(prints.begin(), prints.end(),
              [](const engine::Node* a, const engine::Node* b) { return a->getTag() < b->getTag(); });
    const bool hint = SceneReader::find(layer, [](const engine::Node* n) {
                          return SceneReader::pictureHas(n, "footprints/hint_") && SceneReader::isShown(n);
                      }) != nullptr;
    m_sawHint = m_sawHint || hint;
    m_hintGone = m_hintGone || (m_sawHint && !hint);
    if (static_cast<int>(prints.size()) < kFootPrints || (!m_hintGone && m_readyFrames < kNoHintFrames)) {
        if (static_cast<int>(prints.size()) == kFootPrints) m_readyFrames += kLookFrames;
        hand.wait(kLookFrames);
        return;
    }
    const int start =
        m_attempts < kTriesFromTheStart ? 0 : (m_attempts - kTriesFromTheStart + 1) % kFootPrints;
    std::vector<engine::Vec2> path;
    for (int i = start; i < kFootPrints; ++i)
        path.push_back(SceneReader::centre(prints[static_cast<size_t>(i)]));
    if (path.size() == 1) path.push_back(path.front());
    for (const engine::Node* print : prints) {
        if (!hand.canReach(print, "footprint " + std::to_string(print->getTag()))) {
            hand.wait(kLookFrames);
            return;
        }
    }
    // The footprints came one after the other: the last to show is the one to have seen.
    if (!hand.stroke(path, kFramesPerLeg, prints.back())) return;
    hand.wait(60);
    ++m_attempts;
}
