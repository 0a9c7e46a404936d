/*
 * Turns a particle description into a texture on which the caller holds one reference. Embedded
 * data wins whenever there is any, and a failure there is final: the named file is not tried as a
 * fallback. Each failure returns null with its reason in `error`, which stays untouched on
 * success.
 */
#include "engine/nodes/ParticleTexture.h"

#include <vector>

#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/Inflate.h"
#include "engine/nodes/ParticleConfig.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine::detail {
namespace {

// A zlib stream has 8 in the low four bits of its first byte, and its first two bytes, read as a
// big-endian number, divide by 31: 0x78 0x9c is 30876 = 31 * 996. A raw PNG starts with 0x89,
// whose low bits are 9, so it is passed on as it is.
bool isCompressed(const std::vector<uint8_t>& b) {
    if (b.size() < 2) return false;
    const bool gzip = b[0] == 0x1f && b[1] == 0x8b;
    const bool zlib = (b[0] & 0x0f) == 8 && ((b[0] << 8) | b[1]) % 31 == 0;
    return gzip || zlib;
}

Texture2D* fromEmbeddedData(const std::string& base64, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!decodeBase64(base64, bytes)) {
        error = "textureImageData is not valid base64";
        return nullptr;
    }
    if (isCompressed(bytes)) {
        std::vector<uint8_t> inflated;
        if (!inflateData(bytes.data(), bytes.size(), inflated)) {
            error = "textureImageData cannot be inflated";
            return nullptr;
        }
        bytes.swap(inflated);
    }
    auto* image = new Image();
    if (!image->initWithImageData(bytes.data(), bytes.size())) {
        image->release();
        error = "textureImageData is not a readable picture";
        return nullptr;
    }
    Renderer* renderer = TextureCache::getInstance()->getRenderer();
    // Without a renderer the texture is made from the picture's dimensions alone.
    Texture2D* texture = renderer ? renderer->createTexture(*image)
                                  : Texture2D::createDetached(image->getWidth(), image->getHeight(), true);
    // Kept so the picture survives a lost GL context: there is no file to reload it from.
    if (texture) texture->setKeptImage(image);
    // Gives up the reference from `new` whether or not a texture was made.
    image->release();
    if (!texture) error = "textureImageData cannot be uploaded";
    return texture;
}

Texture2D* fromFile(const ParticleConfig& config, std::string& error) {
    FileUtils* files = FileUtils::getInstance();
    const std::string& name = config.textureFileName;
    if (name.empty()) {
        error = "no texture named or embedded";
        return nullptr;
    }
    // The name comes from a data file: it must stay inside the pack before anything is opened.
    if (name.front() == '/' || FileUtils::leadsOutOfFolder(name)) {
        error = "texture '" + name + "' lies outside the pack";
        return nullptr;
    }
    std::string fullPath;
    // A folder "fx" and a name "spark.png" try "fx/spark.png" before the general search.
    if (!config.folder.empty()) {
        const std::string beside = config.folder + "/" + name;
        if (files->isFileExist(beside)) fullPath = beside;
    }
    if (fullPath.empty()) fullPath = files->fullPathForFilename(name);
    if (fullPath.empty()) {
        error = "texture '" + name + "' not found";
        return nullptr;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(fullPath);
    if (!texture) {
        error = "texture '" + name + "' cannot be decoded";
        return nullptr;
    }
    // The cache hands out a texture it shares, so the caller's own reference is added here, which
    // lets both sources be released alike.
    texture->retain();
    return texture;
}

}  // namespace

Texture2D* loadParticleTexture(const ParticleConfig& config, std::string& error) {
    return config.textureImageData.empty() ? fromFile(config, error)
                                           : fromEmbeddedData(config.textureImageData, error);
}

}  // namespace engine::detail
