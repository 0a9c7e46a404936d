#pragma once

#include <string>

namespace engine {
class Renderer;
class Scene;
}  // namespace engine

namespace vfbench {

// Builds the sprite workload as an engine scene: `count` sprites of one `edge` x `edge` white texture
// made by `renderer`, tinted and placed as Motion.h says. "move-rotate" gives every sprite a repeating
// move there and back plus a repeating rotation; "sequence" gives each one repeating chain of a move,
// a scale (odd sprites) or rotation (even ones), a fade out and in, and the way back.
// The scene is autoreleased; the director's runWithScene keeps it.
engine::Scene* makeSpriteScene(engine::Renderer* renderer, int count, int edge, const std::string& mode);

}  // namespace vfbench
