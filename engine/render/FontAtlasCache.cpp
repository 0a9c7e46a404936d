/*
 * Hands out one shared atlas per resolved font path and pixel size, creating it on the first
 * request and returning the stored pointer afterwards.
 */
#include "engine/render/FontAtlasCache.h"

#include "engine/io/FileUtils.h"
#include "engine/render/FontAtlas.h"

namespace engine {

FontAtlasCache* FontAtlasCache::getInstance() {
    static FontAtlasCache instance;
    return &instance;
}

FontAtlasCache::~FontAtlasCache() {
    for (auto& entry : m_atlases)
        entry.second->release();
}

detail::FontAtlas* FontAtlasCache::atlasFor(const std::string& fontFile, int pixelSize) {
    if (fontFile.empty() || pixelSize <= 0) return nullptr;
    // Keyed by full path: the same name may resolve elsewhere once the search paths change.
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (fullPath.empty()) return nullptr;
    auto key = std::make_pair(fullPath, pixelSize);
    auto it = m_atlases.find(key);
    if (it != m_atlases.end()) return it->second;
    detail::FontAtlas* atlas = detail::FontAtlas::create(fullPath, pixelSize);
    // The reference from creation passes to the map and is released in the destructor, so callers
    // get a borrowed pointer and must retain it to keep it longer.
    if (atlas) m_atlases.emplace(std::move(key), atlas);
    return atlas;
}

}  // namespace engine
