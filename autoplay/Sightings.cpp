/*
 * Rebuilds the map of visible nodes on each update, carrying over the first frame of those already
 * in it, so an age is a single subtraction.
 */
#include "autoplay/Sightings.h"

#include "autoplay/SceneReader.h"
#include "engine/nodes/Node.h"

void Sightings::update(engine::Node* root, int64_t frame) {
    std::unordered_map<const engine::Node*, int64_t> now;
    if (root) {
        const engine::Rect screen = SceneReader::visibleArea();
        for (engine::Node* node : SceneReader::findAll(root, [&screen](const engine::Node* n) {
                 return SceneReader::isShown(n) && SceneReader::worldRect(n).intersectsRect(screen);
             })) {
            auto seen = m_since.find(node);
            now.emplace(node, seen == m_since.end() ? frame : seen->second);
        }
    }
    // Keeps only nodes found in this pass; pointers to removed nodes go with the old map.
    m_since.swap(now);
}

int64_t Sightings::age(const engine::Node* node, int64_t frame) const {
    auto seen = m_since.find(node);
    return seen == m_since.end() ? -1 : frame - seen->second;
}
