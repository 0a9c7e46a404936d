/*
 * Maps full file paths to textures and owns one reference to each. A request resolves its name to
 * a path, returns the cached texture on a hit, and otherwise decodes the file and passes it to the
 * upload step, which the entry point for pictures decoded elsewhere also uses. Textures are made
 * by the current renderer, so changing or losing it empties the map. The stored paths are also
 * what a reload decodes from.
 */
#include "engine/render/TextureCache.h"

#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

void TextureCache::setRenderer(Renderer* renderer) {
    if (renderer == m_renderer) return;
    removeAllTextures();
    m_renderer = renderer;
}

void TextureCache::rendererDestroyed(Renderer* renderer) {
    if (renderer != m_renderer) return;
    removeAllTextures();
    m_renderer = nullptr;
}

// A reference into the file lookup cache: a picture already cached is found without building a string.
const std::string& TextureCache::fullPathOf(const std::string& name) const {
    const std::string& fullPath = FileUtils::getInstance()->cachedFullPath(name);
    if (fullPath.empty()) logError("TextureCache: cannot find picture '%s'", name.c_str());
    return fullPath;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    const std::string& fullPath = fullPathOf(name);
    if (fullPath.empty()) return nullptr;
    // The key is the resolved path, so two names that lead to the same file share one texture.
    auto it = m_textures.find(fullPath);
    if (it != m_textures.end()) return it->second;

    Image image;
    if (!image.initWithImageFile(fullPath)) {
        logError("TextureCache: cannot decode picture '%s'", name.c_str());
        return nullptr;
    }
    return upload(name, fullPath, image);
}

Texture2D* TextureCache::addImageWithFullPath(const std::string& name, std::string fullPath,
                                              const Image& image) {
    if (fullPath.empty()) {
        logError("TextureCache: no full path for picture '%s'", name.c_str());
        return nullptr;
    }
    auto it = m_textures.find(fullPath);
    if (it != m_textures.end()) return it->second;
    return upload(name, std::move(fullPath), image);
}

Texture2D* TextureCache::upload(const std::string& name, std::string fullPath, const Image& image) {
    Texture2D* texture = m_renderer ? m_renderer->createPackedTexture(image)
                                    : Texture2D::createDetached(image.getWidth(), image.getHeight(), true);
    if (!texture) {
        logError("TextureCache: cannot upload picture '%s'", name.c_str());
        return nullptr;
    }
    // Copies the path, so it must come before the move into the map key below.
    texture->setSourcePath(fullPath);
    // An emplace on an existing key would insert nothing and leave the new texture without an
    // owner; both callers look the path up first.
    m_textures.emplace(std::move(fullPath), texture);
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& fullPathOrName) const {
    auto it = m_textures.find(fullPathOrName);
    if (it != m_textures.end()) return it->second;
    if (fullPathOrName.empty()) return nullptr;
    // An unresolved name gives an empty path, which matches nothing, since both ways into the map
    // reject empty paths.
    it = m_textures.find(FileUtils::getInstance()->cachedFullPath(fullPathOrName));
    return it != m_textures.end() ? it->second : nullptr;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference, so nobody else retains the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Swap first: releasing a texture may reach back into the cache through its renderer.
    decltype(m_textures) textures;
    textures.swap(m_textures);
    for (auto& entry : textures)
        entry.second->release();
}

size_t TextureCache::reloadAllTextures() {
    size_t failed = 0;
    for (auto& [path, texture] : m_textures) {
        Image image;
        if (!image.initWithImageFile(path)) {
            logError("TextureCache: cannot reload picture '%s'", path.c_str());
            ++failed;
            continue;
        }
        // Updates the existing texture object, so pointers held by sprites stay valid. A picture
        // that fails keeps its entry and can be tried again by a later reload.
        if (m_renderer && !m_renderer->updateTexture(texture, image)) ++failed;
    }
    return failed;
}

size_t TextureCache::getCachedBytes() const {
    size_t bytes = 0;
    std::set<const Texture2D*> pages;
    for (const auto& [path, texture] : m_textures) {
        if (const Texture2D* page = texture->getAtlasPage()) {
            // The insert succeeds only the first time a page is seen: three pictures on one 4 MB
            // page add 4 MB, not 12.
            if (pages.insert(page).second) bytes += page->getByteSize();
        } else {
            bytes += texture->getByteSize();
        }
    }
    return bytes;
}

}  // namespace engine
