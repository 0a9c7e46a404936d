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

    // The design resolution the scene was built for; the director letterboxes it once the view has
    // another (the screen changed size since).
    const Size& getLayoutSize() const { return m_layoutSize; }
    // The scene whose layout is on screen now: itself, or for a transition the one it shows.
    virtual const Scene* getShownScene() const { return this; }

protected:
    Scene() = default;

private:
    Size m_layoutSize;
};

}  // namespace engine
