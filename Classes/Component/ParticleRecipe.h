#pragma once

#include "engine/nodes/ParticleConfig.h"

namespace engine {
class ParticleSystem;
class Texture2D;
}  // namespace engine

// A particle effect read on first use and then made as often as a game event asks for it, so the
// event does not read and parse the effect's file each time. Its owner lives no longer than the
// scene: the texture belongs to the renderer of the time.
class ParticleRecipe {
public:
    // `plistName` is kept, not copied.
    explicit ParticleRecipe(const char* plistName) : m_name(plistName) {}
    ~ParticleRecipe();
    ParticleRecipe(const ParticleRecipe&) = delete;
    ParticleRecipe& operator=(const ParticleRecipe&) = delete;

    // A new system as ParticleSystem::create(plistName) makes it. Until the file has been read, every
    // call tries again, and fails with that function's log line.
    engine::ParticleSystem* create();

private:
    const char* m_name;
    engine::ParticleConfig m_config;
    engine::Texture2D* m_texture = nullptr;  // null until read
};
