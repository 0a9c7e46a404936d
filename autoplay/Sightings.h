#pragma once

#include <cstdint>
#include <unordered_map>

namespace engine {
class Node;
}

// When each node of the running scene came into sight: shown and at least partly on the screen. A
// node that leaves the sight (hidden, faded out, off the screen, removed) starts again when it comes
// back. Reads only.
class Sightings {
public:
    // Looks at every node under `root` (null: nothing is in sight, as during a fade) at `frame`.
    void update(engine::Node* root, int64_t frame);
    // Frames the node has been in sight at `frame`, or -1 when it is not.
    int64_t age(const engine::Node* node, int64_t frame) const;

private:
    std::unordered_map<const engine::Node*, int64_t> m_since;
};
