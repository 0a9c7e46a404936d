#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

class Animation;
class Sprite;
class Texture2D;

// Plays an Animation on a sprite: over frames x delay x loops seconds, frame i shows while the
// progress is in [i/n, (i+1)/n) of each loop. The pictures are looked up once, at the first start;
// a missing one is logged by the texture cache and its turn keeps the frame before. With the
// animation's restore flag, stopping puts back the frame shown before the run. On a target that is
// not a sprite it logs and does nothing.
class Animate : public ActionInterval {
public:
    // Null, with a log line, when the animation is null.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return m_animation; }

protected:
    explicit Animate(Animation* animation);

private:
    void resolveFrames();
    void forgetOriginalFrame();

    Animation* m_animation;
    ActionVector<Texture2D*> m_frames;  // retained; null where a picture is missing
    bool m_resolved = false;
    Sprite* m_sprite = nullptr;
    size_t m_shown = 0;
    bool m_showedAny = false;

    Texture2D* m_originalTexture = nullptr;
    Rect m_originalRect;
    std::string m_originalName;
};

}  // namespace engine
