#pragma once

#include <string>

class ParticleRecipe;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The scenery of the dress-up finish page: its background and frame, the rising balloons and the
// firework bursts. Random values come from lrand48.
class DressFinishPage {
public:
    static constexpr int kBalloonCount = 20;
    static constexpr int kBalloonPictureCount = 17;
    static constexpr int kFireWorkZOrder = 100;
    // The burst, for the recipe that burstFireWorks makes its bursts from.
    static constexpr const char* kFireWorkParticle = "Particle/firework.plist";

    static constexpr const char* kBackgroundPicture = "Content/finishpage/bg_over.jpg";
    static constexpr const char* kFramePicture = "Content/finishpage/kz.png";

    // "Content/finishpage/qiuqiu/qiqiu_<index>.png".
    static std::string balloonPicture(int index);
    // Shows the finish page's picture in `background` (keeping its size, place and scale) and adds
    // the frame behind the dog.
    static void dressBackground(engine::Sprite* background);
    // Twenty balloons start below the screen in `layer` (z-order 0), swing and rise out of sight.
    static void releaseBalloons(engine::Node* layer);
    // Two to five bursts inside the middle 80 % of the design area, in `layer` above everything.
    static void burstFireWorks(engine::Node* layer, ParticleRecipe& burst);
};
