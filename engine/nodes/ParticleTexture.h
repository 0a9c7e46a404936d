#pragma once

#include <string>

namespace engine {

class Texture2D;
struct ParticleConfig;

namespace detail {

// The picture a particle description shows: its embedded image data (base64 of a PNG or TIFF, raw or
// gzip/zlib-compressed) when present, otherwise its texture file, looked for beside the plist first and
// then through FileUtils. Returns a texture the caller owns one reference to, or null with `error` set.
Texture2D* loadParticleTexture(const ParticleConfig& config, std::string& error);

}  // namespace detail
}  // namespace engine
