#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace engine {

class Image;
class Renderer;
class Texture2D;

// Pictures decoded once and shared, keyed by full path; small ones share atlas pages (see TextureAtlas). The
// cache holds one reference to each texture; sprites retain what they show, so purging the cache never pulls
// a picture from under a sprite.
class TextureCache {
public:
    static TextureCache* getInstance();

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Textures are uploaded through this renderer; without one they carry only their size. Switching
    // to another renderer empties the cache, since its textures belong to the old one.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return m_renderer; }
    // A renderer going away calls this; the cache forgets it and its textures.
    void rendererDestroyed(Renderer* renderer);

    // The cached or newly decoded texture (owned by the cache: retain it to keep it), or null with a
    // log line when the picture is missing or cannot be decoded or uploaded.
    Texture2D* addImage(const std::string& name);
    // The same for a picture decoded elsewhere (a loader thread) from `fullPath`, which the caller
    // resolved; the path is taken over as the key. The cached texture wins when there already is one.
    Texture2D* addImageWithFullPath(const std::string& name, std::string fullPath, const Image& image);
    // Decodes ahead of use; false when addImage would fail.
    bool preload(const std::string& name) { return addImage(name) != nullptr; }
    // Looks up by full path, then by name; null when not cached. Never decodes.
    Texture2D* textureForKey(const std::string& fullPathOrName) const;

    // Drops the textures only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // Re-uploads every cached texture from its file (after a lost GL context); returns how many failed.
    size_t reloadAllTextures();

    size_t getTextureCount() const { return m_textures.size(); }
    // Backend bytes of the cached textures: each atlas page they are on counts once, whole.
    size_t getCachedBytes() const;

private:
    const std::string& fullPathOf(const std::string& name) const;
    Texture2D* upload(const std::string& name, std::string fullPath, const Image& image);

    Renderer* m_renderer = nullptr;
    std::map<std::string, Texture2D*, std::less<>> m_textures;
};

}  // namespace engine
