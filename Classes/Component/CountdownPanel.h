#pragma once

#include <vector>

class ParticleRecipe;

namespace engine {
class Node;
class ProgressBar;
class Sprite;
}  // namespace engine

// The side panel of the timed games: a frame holding a bar that drains downwards under a cover, and
// a column of stars, bottom first, that fill one by one with a sparkle.
class CountdownPanel {
public:
    static constexpr int kStarCount = 5;

    struct Pictures {
        const char* frame;
        const char* bar;
        const char* cover;
        const char* emptyStar;
    };

    struct Parts {
        engine::Sprite* frame;
        engine::ProgressBar* bar;  // full
    };

    // The sparkle of a filled star, for the recipe that fillStar makes it from.
    static constexpr const char* kStarParticleFile = "Particle/scoreStar.plist";

    // Adds the frame to parent under frameTag (the cover under coverTag in it) and appends the stars,
    // retained, to stars. The frame is left for the caller to place.
    static Parts build(engine::Node* parent, const Pictures& pictures, int frameTag, int coverTag,
                       std::vector<engine::Sprite*>& stars);
    static void fillStar(engine::Sprite* star, const char* fullStarFile, ParticleRecipe& sparkle);
};
