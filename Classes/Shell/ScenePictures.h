#pragma once

#include <string>
#include <vector>

// The scenes of the chain a play goes through.
enum class ChainScene { Loading, Home, Sleep, Track, Shoot, Climb, Race, DressUp };

// What each scene of the chain loads, so the one that follows can be decoded while the current one
// plays. A test builds every scene and checks it decodes nothing outside its list.
namespace ScenePictures {

// The pictures `scene` loads when it is built and while it plays (every picture it may pick).
const std::vector<std::string>& of(ChainScene scene);
// The scene the chain goes on to; from the last one, home.
ChainScene successor(ChainScene scene);

}  // namespace ScenePictures
