#pragma once

#include <string>

namespace vfjni {

// Says in one log line what is wrong with the folders the host hands over: a resource root that is
// not given, missing, or holds none of the game's data folders; a writable folder left out. Silent
// when both look right. The game still starts either way.
void checkHostPaths(const std::string& resourceRoot, const std::string& writableDir);

}  // namespace vfjni
