#pragma once

#include "engine/nodes/Node.h"

namespace engine {

// The root of what the director shows: as large as the design area, placed by its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getClassName() const override { return "Scene"; }

    // Called by the director when this scene replaces `outgoing` (null for the first scene). A plain
    // scene returns false and the director takes the outgoing one off the stage; a transition returns
    // true, keeps `outgoing` (retained) and runs the hand-over itself.
    virtual bool takeOver(Scene* outgoing);

protected:
    Scene() = default;
};

}  // namespace engine
