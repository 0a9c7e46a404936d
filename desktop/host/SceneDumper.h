#pragma once

#include <string>

namespace engine {
class Node;
}

class JsonWriter;
namespace engine {
struct ViewFit;
}

// Writes a node tree as nested JSON objects, one per node, with the keys class, tag, z, position,
// anchor, size, scale, rotation, visible, opacity, color, picture, text, actions, world and
// children (described in the README). A running fade transition lists its own children, then
// the outgoing and the incoming scene.
class SceneDumper {
public:
    // The whole tree as JSON text ("null" for no node), ending with a newline.
    static std::string dump(const engine::Node* root);
    // `screen`, when given, adds the key screen to this node: the frame in pixels and the part of the
    // scene's design area on it.
    static void write(const engine::Node* node, JsonWriter& json, const engine::ViewFit* screen = nullptr);
    // The director's running scene with its screen, into the file at `path`; false (logged) on failure.
    static bool writeRunningScene(const std::string& path);
};
