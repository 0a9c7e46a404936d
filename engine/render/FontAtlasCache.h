#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace engine {

namespace detail {
class FontAtlas;
}

// The glyph atlases shared by every label, one per font file and pixel size, so a glyph is rendered
// and uploaded once however many labels show it. The cache holds one reference to each atlas; labels
// retain the atlas they use.
class FontAtlasCache {
public:
    static FontAtlasCache* getInstance();

    FontAtlasCache() = default;
    ~FontAtlasCache();
    FontAtlasCache(const FontAtlasCache&) = delete;
    FontAtlasCache& operator=(const FontAtlasCache&) = delete;

    // The atlas of `fontFile` (found through FileUtils) at `pixelSize`, or null when the file is
    // missing or is not a usable font; callers log with their own context. Failures are not cached,
    // so a font that appears later is found.
    detail::FontAtlas* atlasFor(const std::string& fontFile, int pixelSize);
    size_t getAtlasCount() const { return m_atlases.size(); }

private:
    std::map<std::pair<std::string, int>, detail::FontAtlas*> m_atlases;
};

}  // namespace engine
