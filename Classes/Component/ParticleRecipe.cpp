#include "Component/ParticleRecipe.h"

#include "engine/base/Ref.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Texture2D.h"

ParticleRecipe::~ParticleRecipe() {
    engine::safeRelease(m_texture);
}

engine::ParticleSystem* ParticleRecipe::create() {
    if (m_texture) return engine::ParticleSystem::createWithConfig(m_config, m_texture);
    engine::ParticleSystem* made = engine::ParticleSystem::create(m_name);
    if (!made) return nullptr;
    // The made system's description is the file's after the checks creation applies to it.
    m_config = made->getConfig();
    engine::assignRetained(m_texture, made->getTexture());
    return made;
}
