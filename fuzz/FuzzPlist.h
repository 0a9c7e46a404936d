#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Plist.h"
#include "engine/io/PlistValue.h"
#include "engine/nodes/ParticleConfig.h"
#include "engine/nodes/ParticleTexture.h"
#include "engine/render/Texture2D.h"
#include "fuzz/FuzzSupport.h"

namespace vf::fuzz {

struct PlistOutcome {
    bool parsed = false;
    bool described = false;  // a particle description loaded
    bool textured = false;   // and its embedded picture decoded
};

// Asks every node of the tree everything, without recursion: the tree may be as deep as the parser allows.
inline void walkPlist(const engine::PlistValue& root) {
    std::vector<const engine::PlistValue*> pending{&root};
    size_t sum = 0;
    while (!pending.empty()) {
        const engine::PlistValue* value = pending.back();
        pending.pop_back();
        double number = 0.0;
        sum += static_cast<size_t>(value->getType()) + value->asString().size() + value->asData().size();
        sum += value->getNumber(number) + value->asBool() + static_cast<size_t>(value->asInt());
        (void)value->asFloat();
        for (size_t i = 0; i < value->size(); ++i) {
            const engine::PlistValue* item = value->at(i);
            if (!item) broken("an index below size() gives no item");
            if (value->isDict() && !value->find(value->keyAt(i))) broken("a listed key is not found");
            pending.push_back(item);
        }
        if (value->at(value->size())) broken("an index past the end gives an item");
    }
    volatile size_t keep = sum;
    (void)keep;
}

// Parses the text as a plist, then loads it as a particle description (from a file: the loader reads
// only files) and decodes the picture it embeds.
inline PlistOutcome loadPlist(const uint8_t* data, size_t size) {
    PlistOutcome outcome;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PlistValue root;
    std::string error;
    outcome.parsed = engine::parsePlist(text, root, error);
    if (!outcome.parsed && error.empty()) broken("a failed parse says nothing");
    if (outcome.parsed) walkPlist(root);

    const std::string path = (scratchFolder() / "effect.plist").string();
    writeFile(path, data, size);
    engine::ParticleConfig config;
    std::string why;
    outcome.described = config.load(path, why);
    if (!outcome.described) {
        if (why.empty()) broken("a failed particle load says nothing");
        return outcome;
    }
    if (!outcome.parsed) broken("a description loaded from text the parser refuses");
    if (config.maxParticles < 1 || config.maxParticles > engine::ParticleConfig::kMaxParticlesLimit ||
        !(config.life >= 0.f))
        broken("a loaded description holds a count or lifespan out of range");
    if (config.textureFileName.empty() && config.textureImageData.empty())
        broken("a loaded description has no texture");
    (void)config.impliedEmissionRate();
    // A named file is left alone: the input could name any file on this machine.
    if (config.textureImageData.empty()) return outcome;
    engine::Texture2D* texture = engine::detail::loadParticleTexture(config, why);
    outcome.textured = texture != nullptr;
    if (texture) texture->release();
    return outcome;
}

}  // namespace vf::fuzz
