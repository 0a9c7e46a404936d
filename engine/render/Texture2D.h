#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureCoverage.h"

namespace engine {

class Image;

namespace detail {
class RendererBase;
}

// An RGBA8 picture uploaded to a renderer. Pixels are always stored premultiplied; rows run from the
// top, so texture coordinate v = 0 is the picture's top edge (render target textures too).
//
// Lifetime: a texture frees its backend handle through the renderer that made it. A texture may
// outlive its renderer (a sprite still holds it when the renderer goes): it is then detached, its
// handle reads 0 and nothing is freed twice. Textures never outlive their renderer's GL context in
// any other way: destroy the renderer while its context is current.
//
// Atlas regions: a small picture may live on a shared atlas page instead of a texture of its own. It
// keeps its own size and UVs (0..1 over the picture); the renderer maps them onto the page when
// drawing, and getName() is the page's handle. Only renderers make regions and pages.
//
// Reloading after a lost context: the renderer re-uploads a texture (or re-blits a region) from its
// kept image when it has one, otherwise from its source file when it has one (TextureCache sets it). Owners
// of textures made from pixels in memory (glyph atlases, saved render target contents) keep those pixels with
// setKeptImage(), or the texture stays invalid (handle 0, not drawn) after a loss.
class Texture2D : public Ref {
public:
    // A texture without a backend: carries its size only (logic tests without a renderer).
    static Texture2D* createDetached(int pixelsWide, int pixelsHigh, bool premultiplied);
    ~Texture2D() override;

    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    // In design units; equal to the pixel size since the content scale is 1.
    Size getContentSize() const {
        return {static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh)};
    }
    // The backend handle (a GL texture name; a region's page's), 0 when there is none or it was lost.
    uint32_t getName() const { return m_page ? m_page->m_name : m_name; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    bool isAntiAlias() const { return m_antiAlias; }
    // Bytes the pixels take on the backend (a region's share of its page).
    size_t getByteSize() const { return static_cast<size_t>(m_pixelsWide) * m_pixelsHigh * 4; }

    // The file this texture was decoded from, empty when made from memory.
    const std::string& getSourcePath() const { return m_sourcePath; }
    void setSourcePath(const std::string& fullPath) { m_sourcePath = fullPath; }
    // Pixels to re-upload from after a lost context (retained; null to drop them).
    Image* getKeptImage() const { return m_keptImage; }
    void setKeptImage(Image* image);
    // Fills `out` from the kept image or else the source file; false when neither is usable.
    bool loadSourceImage(Image& out) const;
    // Where the picture shows anything and where it is fully opaque; unmeasured (all of it may show,
    // none of it hides) until a renderer measures the pixels it is given, and again when the size changes.
    const TextureCoverage& getCoverage() const { return m_coverage; }
    bool hasTransparentPart() const { return m_hasTransparentPart; }
    void setCoverage(const TextureCoverage& coverage);

    // --- backend side: used by renderers only ---
    Texture2D(detail::RendererBase* owner, uint32_t name, int pixelsWide, int pixelsHigh, bool premultiplied);
    detail::RendererBase* getOwner() const { return m_owner; }
    void setName(uint32_t name) { m_name = name; }
    void setSize(int pixelsWide, int pixelsHigh);
    void setAntiAliasFlag(bool smooth) { m_antiAlias = smooth; }
    // Forgets the renderer; the handle becomes 0.
    void detach();
    // True once a renderer has logged that it cannot draw this texture (one line per texture).
    bool wasReportedUnusable() const { return m_reportedUnusable; }
    void setReportedUnusable(bool reported) { m_reportedUnusable = reported; }

    // --- atlas side: used by renderers only ---
    bool isAtlasRegion() const { return m_page != nullptr; }
    bool isAtlasPage() const { return m_isPage; }
    void markAtlasPage() { m_isPage = true; }
    // The page a region lives on (null for any other texture) and its texel offset there.
    Texture2D* getAtlasPage() const { return m_page; }
    int getAtlasX() const { return m_atlasX; }
    int getAtlasY() const { return m_atlasY; }
    // Makes this a region of `page` at texel (x, y); its size must already be set. Null page: none.
    void setAtlasRegion(Texture2D* page, int x, int y);
    // Maps a coordinate over this picture onto its page (identity for other textures).
    void mapToPage(float& u, float& v) const {
        u = u * m_uScale + m_uOffset;
        v = v * m_vScale + m_vOffset;
    }

private:
    detail::RendererBase* m_owner = nullptr;
    uint32_t m_name = 0;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    bool m_premultiplied = true;
    bool m_antiAlias = true;
    bool m_reportedUnusable = false;
    bool m_isPage = false;
    Texture2D* m_page = nullptr;  // not retained: the atlas keeps a page while it has regions
    int m_atlasX = 0;
    int m_atlasY = 0;
    float m_uScale = 1.f;
    float m_uOffset = 0.f;
    float m_vScale = 1.f;
    float m_vOffset = 0.f;
    std::string m_sourcePath;
    Image* m_keptImage = nullptr;
    TextureCoverage m_coverage;
    bool m_hasTransparentPart = false;
};

}  // namespace engine
