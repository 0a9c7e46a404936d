/*
 * Holds what a texture knows about itself apart from its pixels: size, coverage, place on an atlas
 * page, and a source to reload from. The size comes first, since coverage is checked against it
 * and the atlas scale is computed from it. A texture with an owner reports its death to that
 * renderer, until detach() cuts the tie.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/RendererBase.h"

namespace engine {

Texture2D* Texture2D::createDetached(int pixelsWide, int pixelsHigh, bool premultiplied) {
    return new Texture2D(nullptr, 0, pixelsWide, pixelsHigh, premultiplied);
}

Texture2D::Texture2D(detail::RendererBase* owner, uint32_t name, int pixelsWide, int pixelsHigh,
                     bool premultiplied)
    : m_owner(owner), m_name(name), m_premultiplied(premultiplied) {
    setSize(pixelsWide, pixelsHigh);
}

Texture2D::~Texture2D() {
    if (m_owner) m_owner->textureDestroyed(this);
    safeRelease(m_keptImage);
}

void Texture2D::setSize(int pixelsWide, int pixelsHigh) {
    pixelsWide = pixelsWide > 0 ? pixelsWide : 0;
    pixelsHigh = pixelsHigh > 0 ? pixelsHigh : 0;
    // The same size keeps the known coverage, unless that was measured for another width.
    if (pixelsWide == m_pixelsWide && pixelsHigh == m_pixelsHigh && m_coverage.width == pixelsWide) return;
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    setCoverage(TextureCoverage::unknown(pixelsWide, pixelsHigh));
}

// Coverage of any other size than the texture's is replaced by unknown, so call setSize first.
void Texture2D::setCoverage(const TextureCoverage& coverage) {
    const bool fits = coverage.width == m_pixelsWide && coverage.height == m_pixelsHigh;
    m_coverage = fits ? coverage : TextureCoverage::unknown(m_pixelsWide, m_pixelsHigh);
    m_hasTransparentPart = m_coverage.hasTransparentPart();
}

void Texture2D::setKeptImage(Image* image) {
    assignRetained(m_keptImage, image);
}

// A kept image wins over the source path; with neither, this fails without logging.
bool Texture2D::loadSourceImage(Image& out) const {
    if (m_keptImage) {
        return out.initWithRawData(m_keptImage->getData(), m_keptImage->getWidth(), m_keptImage->getHeight(),
                                   m_keptImage->isPremultipliedAlpha());
    }
    if (m_sourcePath.empty()) return false;
    if (!out.initWithImageFile(m_sourcePath)) {
        logError("Texture2D: cannot reload picture '%s'", m_sourcePath.c_str());
        return false;
    }
    return true;
}

// A 64x32 region at (128, 256) on a 512x512 page gets scales 0.125 and 0.0625, offsets 0.25 and
// 0.5. A null page restores scale 1, offset 0. setSize doesn't refresh these.
void Texture2D::setAtlasRegion(Texture2D* page, int x, int y) {
    m_page = page;
    m_atlasX = page ? x : 0;
    m_atlasY = page ? y : 0;
    // Page sizes are powers of two, so these are exact.
    const float pageWide = page ? static_cast<float>(page->m_pixelsWide) : 1.f;
    const float pageHigh = page ? static_cast<float>(page->m_pixelsHigh) : 1.f;
    m_uScale = page ? static_cast<float>(m_pixelsWide) / pageWide : 1.f;
    m_vScale = page ? static_cast<float>(m_pixelsHigh) / pageHigh : 1.f;
    m_uOffset = static_cast<float>(m_atlasX) / pageWide;
    m_vOffset = static_cast<float>(m_atlasY) / pageHigh;
}

// With no owner left, the destructor skips textureDestroyed, so the texture may outlive its
// renderer.
void Texture2D::detach() {
    m_owner = nullptr;
    m_name = 0;
    setAtlasRegion(nullptr, 0, 0);
}

}  // namespace engine
