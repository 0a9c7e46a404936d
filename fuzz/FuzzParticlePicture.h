#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "engine/nodes/ParticleConfig.h"
#include "engine/nodes/ParticleTexture.h"
#include "engine/render/Texture2D.h"
#include "fuzz/FuzzPacking.h"
#include "fuzz/FuzzSupport.h"

namespace vf::fuzz {

struct ParticlePictureOutcome {
    bool textured = false;
};

// The picture bytes embedded in a valid particle file as its editor writes them: the first byte
// picks raw, zlib or gzip, the rest is the picture. Mutations land on the picture itself, not on the
// base64 text around it. The effect always loads; its texture must exist exactly when the picture
// decodes on its own.
inline ParticlePictureOutcome loadParticlePicture(const uint8_t* data, size_t size) {
    ParticlePictureOutcome outcome;
    if (size == 0) return outcome;
    const std::vector<uint8_t> picture(data + 1, data + size);
    const int packing = data[0] % 3;
    const std::vector<uint8_t> packed = packing == 0 ? picture : deflate(picture, packing == 1 ? 15 : 31);
    if (packed.empty() && !picture.empty()) broken("zlib could not pack the picture");

    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>maxParticles</key><real>20</real><key>particleLifespan</key><real>0.5</real>"
        "<key>textureFileName</key><string>never-opened.png</string>"
        "<key>textureImageData</key><string>" +
        base64(packed) + "</string></dict></plist>\n";
    const std::string path = (scratchFolder() / "embedded.plist").string();
    writeFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());

    engine::ParticleConfig config;
    std::string why;
    if (!config.load(path, why)) broken("a valid description around an embedded picture did not load");
    engine::Texture2D* texture = engine::detail::loadParticleTexture(config, why);
    outcome.textured = texture != nullptr;
    if (texture) texture->release();
    if (!outcome.textured && why.empty()) broken("a refused embedded picture says nothing");

    // Raw bytes that look deflated are inflated first by design: nothing to compare them with.
    const bool looksPacked =
        picture.size() >= 2 && ((picture[0] == 0x1f && picture[1] == 0x8b) ||
                                ((picture[0] & 0x0f) == 8 && ((picture[0] << 8) | picture[1]) % 31 == 0));
    if (packing == 0 && looksPacked) return outcome;
    engine::Image alone;
    const bool decodes = !picture.empty() && alone.initWithImageData(picture.data(), picture.size());
    if (decodes != outcome.textured) broken("the embedded picture and the same picture alone disagree");
    return outcome;
}

}  // namespace vf::fuzz
