#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

// The scenes --scene can start at, by class name. Each scene is one line of the table.
class SceneTable {
public:
    using Factory = engine::Scene* (*)();

    // Null when the name is not in the table.
    static Factory find(const std::string& name);
    // The names, in table order, for the message about an unknown name.
    static std::vector<std::string> names();

private:
    static const std::vector<std::pair<const char*, Factory>>& entries();
};
