/*
 * Gathers quads into batches that share texture, blend and shader, and leaves the drawing itself
 * to calls such as appendQuads and drawBatch. drawQuads, or the pair beginQuad and commitQuad,
 * adds to the pending batch directly or goes through shapeQuads, which trims quads and may hold
 * large ones back so that later opaque quads can cut them. Held quads are newer than the pending
 * batch, so they must be emitted before anything else joins it. Atlas pictures are drawn from
 * their page with converted texture coordinates. Separate stacks of targets and scissors record
 * where render targets are drawn on.
 */
#include "engine/render/RendererBase.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/QuadShaping.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine::detail {
namespace {

// The factors GLES 2.0 accepts; anything else would raise a GL error and draw garbage.
bool isBlendFactor(uint32_t factor, bool isSource) {
    if (factor <= 1) return true;
    if (factor >= 0x0300 && factor <= 0x0307) return true;
    if (factor == 0x0308) return isSource;  // GL_SRC_ALPHA_SATURATE
    return factor >= 0x8001 && factor <= 0x8004;
}

// Field by field rather than a copy of the whole quad and a second pass over its UVs: compilers turn
// the copy into a string move, which costs more than the mapping itself.
void mapVertex(const V2F_C4B_T2F& in, V2F_C4B_T2F& out, const Texture2D& region) {
    out.position = in.position;
    out.color = in.color;
    out.u = in.u;
    out.v = in.v;
    region.mapToPage(out.u, out.v);
}

void mapQuad(const Quad& in, Quad& out, const Texture2D& region) {
    mapVertex(in.bl, out.bl, region);
    mapVertex(in.br, out.br, region);
    mapVertex(in.tl, out.tl, region);
    mapVertex(in.tr, out.tr, region);
}

void mapQuadInPlace(Quad& quad, const Texture2D& region) {
    region.mapToPage(quad.bl.u, quad.bl.v);
    region.mapToPage(quad.br.u, quad.br.v);
    region.mapToPage(quad.tl.u, quad.tl.v);
    region.mapToPage(quad.tr.u, quad.tr.v);
}

}  // namespace

RendererBase::RendererBase() {
    m_textures.reserve(256);
    m_drawnTargets.reserve(8);
    m_drawnScissors.reserve(16);
    // appendMapped fills this by index and takes its size as the longest run, so it is resized and
    // not just reserved.
    m_mappedQuads.resize(kMappedQuads);
    m_mappedVertices.reserve(kMappedQuads * 4);
    // Cutting a held quad leaves up to four pieces in its place.
    m_masks.reserve(8);
    m_held.reserve(kMaxHeldQuads * 2);
    // emitHeld swaps the two lists, so both need the same room; cutHeldBy takes the capacity as
    // its limit.
    m_emitting.reserve(kMaxHeldQuads * 2);
}

RendererBase::~RendererBase() {
    // Backends have freed every handle already; only make sure nothing points back here.
    for (Texture2D* texture : m_textures)
        texture->detach();
}

void RendererBase::track(Texture2D* texture) {
    m_textures.push_back(texture);
}

// Takes a texture out of whatever may still use it before its handle is freed. Emitting held quads
// comes first because that can move them into the pending batch, which the flush below then draws.
// A texture that is neither a region nor in m_textures is left as it is.
void RendererBase::textureDestroyed(Texture2D* texture) {
    // Held quads of a dying texture are drawn while it still exists.
    emitHeldOf(*texture);
    // A region's texels stay on its page until a new picture overwrites them, which flushes first.
    if (texture->isAtlasRegion()) {
        flushIfGiven(*texture);
        m_atlas.remove(*texture);
        return;
    }
    auto it = std::find(m_textures.begin(), m_textures.end(), texture);
    if (it == m_textures.end()) return;
    // A dying texture must not stay in a batch waiting to be drawn.
    if (m_pendingQuads > 0 && m_pendingKey.texture == texture) flush();
    // prepareKey borrows the last page for untextured quads, so the pointer must not outlive the
    // texture.
    if (m_lastPage == texture) m_lastPage = nullptr;
    freeTextureHandle(*texture);
    m_textures.erase(it);
}

// Waiting quads are dropped, not drawn. Textures can outlive the renderer, so each is detached
// once its handle is freed; with the list emptied, the destructor has nothing left to detach.
void RendererBase::shutdownTextures() {
    m_held.clear();
    TextureCache::getInstance()->rendererDestroyed(this);
    m_pendingQuads = 0;
    m_atlas.shutdown();
    for (Texture2D* texture : m_textures) {
        freeTextureHandle(*texture);
        texture->detach();
    }
    m_textures.clear();
}

Texture2D* RendererBase::createPackedTexture(const Image& image) {
    if (!TextureAtlas::fits(image.getWidth(), image.getHeight())) return createTexture(image);
    // A region has no handle of its own (0), since its texels lie on a page. When no page takes
    // it, it is released and the picture gets a texture of its own.
    auto* texture = new Texture2D(this, 0, image.getWidth(), image.getHeight(), true);
    if (m_atlas.place(*texture, image)) {
        texture->setCoverage(TextureCoverage::measure(image));
        return texture;
    }
    texture->release();
    return createTexture(image);
}

Texture2D* RendererBase::createAtlasPage(int size, bool smooth) {
    auto* page = new Texture2D(this, 0, size, size, true);
    page->markAtlasPage();
    page->setAntiAliasFlag(smooth);
    if (!allocateAtlasPage(*page)) {
        page->release();
        return nullptr;
    }
    track(page);
    return page;
}

// Moves a region off its page onto a handle of its own. After that it is tracked like other
// textures, so that shutdownTextures frees the handle.
bool RendererBase::makeStandalone(Texture2D& region, const Image& image) {
    m_atlas.remove(region);
    if (!updateTexture(&region, image)) return false;
    track(&region);
    return true;
}

void RendererBase::resetStats() {
    m_stats = RenderStats{};
    // A stencil left open by the last frame must not cut quads of this one.
    m_masks.clear();
    m_atlas.newFrame();
}

void RendererBase::emitHeldOf(const Texture2D& texture) {
    if (std::any_of(m_held.begin(), m_held.end(),
                    [&](const HeldQuad& held) { return held.texture == &texture; }))
        emitHeld();
}

// Compares with what the batch was given, not with its key: for a region the key names the page.
// Held quads go first, since emitting them can make this texture the pending one.
void RendererBase::flushIfGiven(const Texture2D& texture) {
    emitHeldOf(texture);
    if (m_pendingQuads > 0 && m_pendingGiven.texture == &texture) flush();
}

// Quads already waiting have to show the old pixels, so they are drawn first. A picture of the
// same size is redrawn in place, one too large for the atlas gets its own texture, and any other
// size needs a new place. For that the old pixels are loaded before the region gives up its place;
// the result is false even when they could be put back.
bool RendererBase::updateRegion(Texture2D& region, const Image& image) {
    flushIfGiven(region);
    if (image.getWidth() == region.getPixelsWide() && image.getHeight() == region.getPixelsHigh()) {
        if (!m_atlas.redraw(region, image)) return false;
        region.setCoverage(TextureCoverage::measure(image));
        return true;
    }
    if (!TextureAtlas::fits(image.getWidth(), image.getHeight())) return makeStandalone(region, image);
    Image old;
    const bool hadOld = region.loadSourceImage(old);
    m_atlas.remove(region);
    if (m_atlas.place(region, image)) {
        region.setCoverage(TextureCoverage::measure(image));
        return true;
    }
    // No page can take it: keep what it showed where that is still possible.
    if (hadOld && m_atlas.place(region, old)) region.setCoverage(TextureCoverage::measure(old));
    return false;
}

// The filter belongs to the page, so a region that wants the other one has to move, and moving
// needs its pixels again. They are loaded before anything changes: without them the region stays
// where it is.
void RendererBase::setRegionAntiAlias(Texture2D& region, bool smooth) {
    flushIfGiven(region);
    if (region.getAtlasPage()->isAntiAlias() == smooth) {
        region.setAntiAliasFlag(smooth);
        return;
    }
    Image image;
    if (!region.loadSourceImage(image)) {
        logError("Renderer: cannot move picture '%s' to a page of the other filter; it keeps its filter",
                 region.getSourcePath().c_str());
        return;
    }
    m_atlas.remove(region);
    region.setAntiAliasFlag(smooth);
    if (!m_atlas.place(region, image) && !makeStandalone(region, image))
        logError("Renderer: picture '%s' could not be placed again", region.getSourcePath().c_str());
}

void RendererBase::reloadAtlas() {
    const TextureAtlas::ReloadLosses losses = m_atlas.reload();
    if (losses.pagesNotMade > 0)
        logError("Renderer: %zu atlas pages could not be made again; their %zu pictures stay blank",
                 losses.pagesNotMade, losses.picturesOnPagesNotMade);
    if (losses.picturesWithoutSource > 0)
        logError("Renderer: %zu atlas pictures have nothing to reload from", losses.picturesWithoutSource);
    if (losses.picturesNotWritten > 0)
        logError("Renderer: %zu atlas pictures could not be written back to their page",
                 losses.picturesNotWritten);
}

// Turns what the caller gave into what is really bound. For a region, key.texture becomes its page
// and `map` the region whose mapToPage converts the coordinates; a null map leaves them as given.
// The choice of page depends on the pending batch, so held quads must have been emitted before.
// False means that the draw is skipped.
bool RendererBase::prepareKey(Texture2D* texture, const BlendFunc& blend, ShaderKind shader, float threshold,
                              BatchKey& key, const Texture2D*& map) {
    map = nullptr;
    key.texture = texture ? texture : whiteTexture();
    if (key.texture && key.texture->isAtlasRegion()) {
        map = key.texture;
        key.texture = key.texture->getAtlasPage();
    } else if (key.texture && key.texture == whiteTexture()) {
        // Untextured quads take the white texel of the page being drawn (or drawn last), so colour
        // layers between pictures of one page do not split its batch.
        Texture2D* page = m_pendingQuads > 0 ? m_pendingKey.texture : m_lastPage;
        const Texture2D* white = m_atlas.whiteOn(page);
        if (white && isDrawable(*page)) {
            map = white;
            key.texture = page;
        }
    }
    if (!key.texture) return false;
    if (!isDrawable(*key.texture)) {
        if (!key.texture->wasReportedUnusable()) {
            logError("Renderer: texture x%p (%dx%d) has no usable handle; its quads are skipped",
                     static_cast<void*>(key.texture), key.texture->getPixelsWide(),
                     key.texture->getPixelsHigh());
            key.texture->setReportedUnusable(true);
        }
        return false;
    }
    key.blend = blend;
    if (!isBlendFactor(blend.src, true) || !isBlendFactor(blend.dst, false)) {
        if (!m_reportedBadBlend) {
            logError("Renderer: invalid blend factors 0x%x/0x%x; using premultiplied alpha", blend.src,
                     blend.dst);
            m_reportedBadBlend = true;
        }
        key.blend = BlendFunc::alphaPremultiplied();
    }
    key.shader = shader;
    // The threshold means nothing to the plain shader, so it must not split batches there.
    key.alphaThreshold = shader == ShaderKind::TextureAlphaTest ? threshold : 0.f;
    // The picture lies on another page than the pending batch. A copy of it on the batch's page
    // lets it join; without one, joinBatch flushes.
    if (map && key.texture != m_pendingKey.texture && m_pendingQuads > 0) {
        if (const Texture2D* twin = twinForPending(*map, key)) {
            map = twin;
            key.texture = twin->getAtlasPage();
        }
    }
    return true;
}

// Needs a pending batch, as it reads that batch's texture unchecked. Returns an existing copy on
// its page, or else reports the break to the atlas and passes on its answer; on null the caller
// keeps the picture's own page.
const Texture2D* RendererBase::twinForPending(const Texture2D& map, const BatchKey& key) {
    Texture2D* page = m_pendingKey.texture;
    // Only a break by the page alone is worth a copy; other state splits the batch anyway.
    if (!page->isAtlasPage() || key.blend != m_pendingKey.blend || key.shader != m_pendingKey.shader ||
        key.alphaThreshold != m_pendingKey.alphaThreshold) {
        return nullptr;
    }
    if (const Texture2D* twin = m_atlas.twinOn(map, page)) return twin;
    return m_atlas.noteBreak(map, *page);
}

void RendererBase::noteScreenArea(const Rect& designArea) {
    m_holdArea = std::fabs(designArea.size.width * designArea.size.height) * kHeldShareOfScreen;
}

bool RendererBase::isCuttable(const Quad* quads, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!shaping::isAxisAligned(quads[i]) || !shaping::isRectMapped(quads[i])) return false;
    }
    return true;
}

bool RendererBase::isWorthHolding(const Quad& quad) const {
    return m_holdArea > 0.f && shaping::area(quad) >= m_holdArea && isOnBareScreen();
}

// Opens a mask in its marking phase with an empty hole. The number of open targets is kept so that
// noteMaskQuads can leave out quads drawn into a render target opened meanwhile.
void RendererBase::noteStencilMask(bool inverted) {
    m_masks.push_back({inverted, false, m_drawnTargets.size(), Rect()});
}

void RendererBase::noteStencilContent() {
    // From here on quads are content, and drawQuads no longer adds them to the hole. The list can
    // be empty even inside a stencil, because resetStats clears it.
    if (!m_masks.empty()) m_masks.back().content = true;
}

void RendererBase::noteStencilEnd() {
    if (!m_masks.empty()) m_masks.pop_back();
}

// Finds the largest single rectangle that the mask marks for certain, which shapeQuads cuts out of
// content when cutsMaskContent allows it. A hole smaller than the marked area only saves less, so
// rotated and skewed quads are passed over. Of rectangles of 100x50 and 60x60 the first stays,
// 5000 against 3600. The caller makes sure that a mask is open.
void RendererBase::noteMaskQuads(const Quad* quads, size_t count, const Texture2D* texture,
                                 ShaderKind shader) {
    Mask& mask = m_masks.back();
    if (!texture || mask.targets != m_drawnTargets.size()) return;
    for (size_t i = 0; i < count; ++i) {
        const Quad& quad = quads[i];
        if (!shaping::isAxisAligned(quad) || !shaping::isRectMapped(quad)) continue;
        Rect marked[TextureCoverage::kMaxBands];
        size_t n = 0;
        if (shader != ShaderKind::TextureAlphaTest) {
            // Every fragment marks.
            const Vec2& a = quad.bl.position;
            const Vec2& b = quad.tr.position;
            marked[n++] =
                Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
        } else if (quad.bl.color.a == 255) {
            // Opaque texels pass any threshold below one.
            n = shaping::opaqueRects(quad, texture->getCoverage(), marked);
        }
        for (size_t k = 0; k < n; ++k) {
            if (marked[k].size.width * marked[k].size.height > mask.hole.size.width * mask.hole.size.height)
                mask.hole = marked[k];
        }
    }
}

void RendererBase::drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                             ShaderKind shader, float alphaThreshold) {
    // At a threshold of 1 or more the alpha test discards even opaque texels, so nothing is
    // marked.
    if (!m_masks.empty() && !m_masks.back().content && quads && alphaThreshold < 1.f)
        noteMaskQuads(quads, count, texture ? texture : whiteTexture(), shader);
    // Quads take the longer way when something could be trimmed, held or cut. They must also take
    // it while any quads are held, since submitting them directly would draw them beneath quads
    // that came earlier.
    if (quads && count > 0 &&
        (!m_held.empty() || (count <= kMaxTrimmedQuads && texture && texture->hasTransparentPart()) ||
         (count == 1 && isWorthHolding(quads[0])) || (count == 1 && !m_masks.empty() && cutsMaskContent()))) {
        shapeQuads(quads, count, texture, blend, shader, alphaThreshold);
        return;
    }
    submitQuads(quads, count, texture, blend, shader, alphaThreshold);
}

// Works in steps, with `shown` pointing at the latest result: trim transparent parts, cut out the
// mask's hole, cut the held quads that lie below, then hold or submit what is left.
void RendererBase::shapeQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                              ShaderKind shader, float alphaThreshold) {
    const Texture2D* covered = texture ? texture : whiteTexture();
    const Quad* shown = quads;
    size_t shownCount = count;
    Quad trimmed[kMaxTrimmedQuads * TextureCoverage::kMaxBands];
    // Transparent texels change nothing under such a blend, unless a stencil mask counts every fragment
    // that the alpha test does not drop.
    if (count <= kMaxTrimmedQuads && covered && covered->hasTransparentPart() &&
        blend.keepsDestinationUnderClear() &&
        (shader == ShaderKind::TextureAlphaTest || !drawsStencilMask())) {
        shownCount = 0;
        for (size_t i = 0; i < count; ++i) {
            if (shaping::isRectMapped(quads[i]))
                shownCount += shaping::trimToCoverage(quads[i], covered->getCoverage(), trimmed + shownCount);
            else
                trimmed[shownCount++] = quads[i];
        }
        shown = trimmed;
    }
    Quad outsideHole[shaping::kMaxPieces * TextureCoverage::kMaxBands];
    // Only for a single quad, so there are at most kMaxBands pieces here, each leaving up to
    // kMaxPieces in outsideHole. A piece that the hole misses is kept whole, and one inside it
    // disappears.
    if (count == 1 && cutsMaskContent()) {
        size_t kept = 0;
        for (size_t i = 0; i < shownCount; ++i) {
            const int n = isCuttable(shown + i, 1)
                              ? shaping::subtract(shown[i], m_masks[0].hole, outsideHole + kept)
                              : -1;
            if (n < 0)
                outsideHole[kept++] = shown[i];
            else
                kept += static_cast<size_t>(n);
        }
        shown = outsideHole;
        shownCount = kept;
    }
    // Nothing of it shows: the held quads may go on waiting.
    if (shownCount == 0) return;
    // Done before these quads join the list, so that they cut only what was drawn before them and
    // not themselves.
    if (!m_held.empty() && covered) cutHeldBy(quads, count, *covered, blend, shader);
    // Holding starts at a large quad that can be cut; the quads right after it wait with it, so
    // everything keeps its order.
    const bool hold =
        (m_held.empty() ? count == 1 && isWorthHolding(quads[0]) && isCuttable(shown, shownCount)
                        : isOnBareScreen());
    if (hold && shownCount <= kMaxHeldQuads) {
        if (m_held.size() + shownCount > kMaxHeldQuads) emitHeld();
        for (size_t i = 0; i < shownCount; ++i)
            m_held.push_back({shown[i], texture, blend, shader, alphaThreshold, isCuttable(shown + i, 1)});
        return;
    }
    // Held quads are older than these, so they go into the batch first.
    emitHeld();
    submitQuads(shown, shownCount, texture, blend, shader, alphaThreshold);
}

// Where these quads paint fully opaque texels at full opacity over whatever lies below, the held
// quads drawn before them cannot show.
void RendererBase::cutHeldBy(const Quad* quads, size_t count, const Texture2D& texture,
                             const BlendFunc& blend, ShaderKind shader) {
    // With source alpha at 1 both source factors are 1 and both destination factors 0, so the
    // result is the new colour alone and nothing below shows through.
    const bool replaces = (blend.src == BlendFunc::kOne || blend.src == BlendFunc::kSrcAlpha) &&
                          (blend.dst == BlendFunc::kOneMinusSrcAlpha || blend.dst == BlendFunc::kZero);
    if (!replaces || shader != ShaderKind::TextureColor || !texture.getCoverage().isMeasured()) return;
    for (size_t q = 0; q < count; ++q) {
        const Quad& quad = quads[q];
        if (quad.bl.color.a != 255 || !shaping::isAxisAligned(quad) || !shaping::isRectMapped(quad)) continue;
        Rect holes[TextureCoverage::kMaxBands];
        const size_t holeCount = shaping::opaqueRects(quad, texture.getCoverage(), holes);
        for (size_t h = 0; h < holeCount; ++h) {
            // A small hole saves little fill for a pass over every held quad.
            if (holes[h].size.width * holes[h].size.height < m_holdArea * kCuttingShareOfHeld) continue;
            // Never past the storage reserved, so cutting does not allocate.
            for (size_t i = 0;
                 i < m_held.size() && m_held.size() + shaping::kMaxPieces <= m_held.capacity();) {
                Quad pieces[shaping::kMaxPieces];
                const int n = m_held[i].cuttable ? shaping::subtract(m_held[i].quad, holes[h], pieces) : -1;
                if (n < 0) {
                    ++i;
                    continue;
                }
                // The pieces take the quad's place, so the drawing order stays, and i ends up
                // behind them because they no longer touch the hole. With i = 2 and three pieces
                // they land at 2, 3 and 4 and i becomes 5. With no pieces the quad is gone and i
                // already points at the next one.
                HeldQuad held = m_held[i];
                m_held.erase(m_held.begin() + static_cast<std::ptrdiff_t>(i));
                for (int p = 0; p < n; ++p) {
                    held.quad = pieces[p];
                    m_held.insert(m_held.begin() + static_cast<std::ptrdiff_t>(i++), held);
                }
            }
        }
    }
}

void RendererBase::emitHeld() {
    if (m_held.empty()) return;
    // Drawing may flush, which comes back here: the list is empty by then.
    m_emitting.swap(m_held);
    // Through submitQuads and not drawQuads, which could hold them again.
    for (const HeldQuad& held : m_emitting)
        submitQuads(&held.quad, 1, held.texture, held.blend, held.shader, held.alphaThreshold);
    m_emitting.clear();
}

void RendererBase::submitQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                               ShaderKind shader, float alphaThreshold) {
    // Recorded before any check, so the area also takes in quads that joinBatch then refuses; it
    // may be too large, never too small.
    if (!m_drawnTargets.empty() && quads) noteDrawnQuads(quads, count);
    // One more quad for the pending batch, given what it was given: the common case of a sprite.
    if (count == 1 && quads && m_pendingQuads > 0 && m_pendingQuads < kMaxBatchQuads &&
        texture == m_pendingGiven.texture && shader == m_pendingGiven.shader &&
        alphaThreshold == m_pendingGiven.alphaThreshold && blend == m_pendingGiven.blend) {
        if (m_pendingMap) {
            Quad mapped;
            mapQuad(*quads, mapped, *m_pendingMap);
            appendQuads(&mapped, 1);
        } else {
            appendQuads(quads, 1);
        }
        ++m_pendingQuads;
        return;
    }
    batchQuads(quads, count, texture, blend, shader, alphaThreshold);
}

// Adds quads to the pending batch, converted by its map if it has one. The caller has made sure
// that they fit. With a buffer of 64 quads, for example, 150 would go in runs of 64, 64 and 22.
void RendererBase::appendMapped(const Quad* quads, size_t count) {
    if (!m_pendingMap) {
        appendQuads(quads, count);
        m_pendingQuads += count;
        return;
    }
    // Through a buffer of fixed size, so frames drawing more quads than before do not allocate.
    while (count > 0) {
        const size_t n = std::min(count, m_mappedQuads.size());
        for (size_t i = 0; i < n; ++i)
            mapQuad(quads[i], m_mappedQuads[i], *m_pendingMap);
        appendQuads(m_mappedQuads.data(), n);
        m_pendingQuads += n;
        quads += n;
        count -= n;
    }
}

// Kept apart so the one-quad path above stays a leaf without this part's register saves.
void RendererBase::batchQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                              ShaderKind shader, float alphaThreshold) {
    if (count == 0) return;
    if (!quads) {
        logError("Renderer: drawQuads given no quads for a count of %zu", count);
        return;
    }
    if (!joinBatch(texture, blend, shader, alphaThreshold)) return;
    // flush leaves the key and map in place, so filling goes on under the same state. With 10
    // places left, 25 quads put 10 into this batch, and the other 15 open the next.
    while (count > 0) {
        if (m_pendingQuads == kMaxBatchQuads) flush();
        size_t n = std::min(count, kMaxBatchQuads - m_pendingQuads);
        appendMapped(quads, n);
        quads += n;
        count -= n;
    }
}

bool RendererBase::joinBatch(Texture2D* texture, const BlendFunc& blend, ShaderKind shader,
                             float alphaThreshold) {
    // Quads given what the pending batch was given need no new checks: anything that could change
    // their outcome (a target, an upload, a dying texture, a lost context) flushes the batch first.
    const BatchKey given{texture, blend, shader, alphaThreshold};
    if (m_pendingQuads > 0 && given == m_pendingGiven) return true;
    BatchKey key;
    const Texture2D* map = nullptr;
    if (!prepareKey(texture, blend, shader, alphaThreshold, key, map)) return false;
    // The old batch is drawn with m_pendingKey, so it has to go before that is replaced. Two
    // pictures of one page can have equal keys though the given textures differ: then the batch
    // goes on and only the map changes.
    if (m_pendingQuads > 0 && !(key == m_pendingKey)) flush();
    m_pendingKey = key;
    m_pendingGiven = given;
    m_pendingMap = map;
    return true;
}

// Hands out the place where the caller writes one quad, to be finished with commitQuad before
// anything else is drawn. m_slot tells commitQuad what to do with it: pass it to the cutting,
// count it in the batch, or drop it. The caller writes the picture's own texture coordinates,
// since the conversion to the page happens on commit.
Quad& RendererBase::beginQuad(Texture2D* texture, const BlendFunc& blend) {
    // A quad the cutting may trim, hold or cut (as drawQuads decides) is written aside for it.
    if (!m_held.empty() || !m_masks.empty() || (texture && texture->hasTransparentPart())) {
        m_slot = QuadSlot::ForCutting;
        m_slotTexture = texture;
        m_slotBlend = blend;
        return m_asideQuad;
    }
    // The common case, as in drawQuads: one more quad for the pending batch.
    if (m_pendingQuads > 0 && m_pendingQuads < kMaxBatchQuads && texture == m_pendingGiven.texture &&
        m_pendingGiven.shader == ShaderKind::TextureColor && m_pendingGiven.alphaThreshold == 0.f &&
        blend == m_pendingGiven.blend) {
        m_slot = QuadSlot::InBatch;
        return pendingSlot();
    }
    if (!joinBatch(texture, blend, ShaderKind::TextureColor, 0.f)) {
        m_slot = QuadSlot::Dropped;
        return m_asideQuad;
    }
    m_slot = QuadSlot::InBatch;
    // joinBatch also accepts a batch that is already full, so room is made here; the key and map
    // stay valid across the flush.
    if (m_pendingQuads == kMaxBatchQuads) flush();
    return pendingSlot();
}

void RendererBase::commitQuad() {
    const QuadSlot slot = m_slot;
    m_slot = QuadSlot::Dropped;
    if (slot == QuadSlot::ForCutting) {
        drawQuads(&m_asideQuad, 1, m_slotTexture, m_slotBlend, ShaderKind::TextureColor, 0.f);
        return;
    }
    // A dropped quad still counts for the target's area, as in submitQuads.
    if (slot == QuadSlot::Dropped) {
        if (!m_drawnTargets.empty()) noteDrawnQuads(&m_asideQuad, 1);
        return;
    }
    Quad& quad = pendingSlot();
    // Only once written is a quad known to be large enough to hold back for what may cover it.
    if (isWorthHolding(quad)) {
        // Copied out first: the place in the batch has not been counted yet, so quads added by
        // drawQuads may be written over it.
        m_asideQuad = quad;
        drawQuads(&m_asideQuad, 1, m_pendingGiven.texture, m_pendingGiven.blend, ShaderKind::TextureColor,
                  0.f);
        return;
    }
    if (!m_drawnTargets.empty()) noteDrawnQuads(&quad, 1);
    if (m_pendingMap) mapQuadInPlace(quad, *m_pendingMap);
    slotFilled(quad);
    ++m_pendingQuads;
}

void RendererBase::drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                                 size_t indexCount, Texture2D* texture, const BlendFunc& blend) {
    if (indexCount == 0) return;
    if (!vertices || !indices || indexCount % 3 != 0 || vertexCount > kMaxBatchVertices ||
        indexCount > kMaxBatchIndices) {
        logError("Renderer: drawTriangles given a malformed mesh (%zu vertices, %zu indices)", vertexCount,
                 indexCount);
        return;
    }
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            logError("Renderer: drawTriangles index %u is past its %zu vertices", indices[i], vertexCount);
            return;
        }
    }
    // Held quads come before the mesh, and emitting them can change the pending batch that
    // prepareKey looks at. The flush waits until prepareKey is done, and then lets the older quads
    // reach the screen before the triangles.
    emitHeld();
    BatchKey key;
    const Texture2D* map = nullptr;
    if (!prepareKey(texture, blend, ShaderKind::TextureColor, 0.f, key, map)) return;
    if (!m_drawnTargets.empty()) noteDrawnVertices(vertices, vertexCount);
    flush();
    if (map) {
        m_mappedVertices.assign(vertices, vertices + vertexCount);
        for (V2F_C4B_T2F& v : m_mappedVertices)
            map->mapToPage(v.u, v.v);
        vertices = m_mappedVertices.data();
    }
    drawIndexed(key, vertices, vertexCount, indices, indexCount);
    if (key.texture->isAtlasPage()) m_lastPage = key.texture;
    ++m_stats.drawCalls;
    m_stats.vertices += static_cast<uint32_t>(vertexCount);
}

void RendererBase::pushDrawnTarget(RenderTarget* target, const Rect& designArea) {
    m_drawnTargets.push_back({target, designArea});
}

void RendererBase::popDrawnTarget() {
    if (m_drawnTargets.empty()) return;
    // Scissors left open inside it end with it, as on GL.
    const size_t depth = m_drawnTargets.size();
    // With two targets open, scissors of depth 2 go and those of depth 1 stay for the outer
    // target.
    std::erase_if(m_drawnScissors, [&](const DrawnScissor& scissor) { return scissor.depth >= depth; });
    m_drawnTargets.pop_back();
}

// Stores each scissor already intersected with the one around it, so only the top one has to be
// looked at. An outer scissor counts only when it was opened in the same target. With x from 0 to
// 100 outside and 80 to 150 inside, 80 to 100 remains; when nothing remains the size is 0 and
// noteDrawnBounds skips the draw.
void RendererBase::pushDrawnScissor(const Rect& worldRect) {
    const size_t depth = m_drawnTargets.size();
    float x0 = std::min(worldRect.getMinX(), worldRect.getMaxX());
    float y0 = std::min(worldRect.getMinY(), worldRect.getMaxY());
    float x1 = std::max(worldRect.getMinX(), worldRect.getMaxX());
    float y1 = std::max(worldRect.getMinY(), worldRect.getMaxY());
    if (!m_drawnScissors.empty() && m_drawnScissors.back().depth == depth) {
        const Rect& outer = m_drawnScissors.back().rect;
        x0 = std::max(x0, outer.getMinX());
        y0 = std::max(y0, outer.getMinY());
        x1 = std::min(x1, outer.getMaxX());
        y1 = std::min(y1, outer.getMaxY());
    }
    m_drawnScissors.push_back({Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)), depth});
}

void RendererBase::popDrawnScissor() {
    if (!m_drawnScissors.empty()) m_drawnScissors.pop_back();
}

// Takes a target off the stack wherever it stands, so that noteDrawnBounds no longer reaches it.
void RendererBase::dropDrawnTarget(const RenderTarget* target) {
    std::erase_if(m_drawnTargets, [&](const DrawnTarget& drawn) { return drawn.target == target; });
}

void RendererBase::noteTargetCleared(const Color4F& color) {
    if (m_drawnTargets.empty()) return;
    // A transparent clear may be scissored; only its owner knows it emptied the whole target.
    if (color.r == 0.f && color.g == 0.f && color.b == 0.f && color.a == 0.f) return;
    // A colour clear counts for the whole target even under a scissor, which can only make the
    // area too large.
    RenderTarget& target = *m_drawnTargets.back().target;
    target.noteDrawn(
        Rect(0.f, 0.f, static_cast<float>(target.pixelWidth()), static_cast<float>(target.pixelHeight())));
}

void RendererBase::noteDrawnQuads(const Quad* quads, size_t count) {
    if (count == 0) return;
    float minX = quads[0].bl.position.x;
    float minY = quads[0].bl.position.y;
    float maxX = minX;
    float maxY = minY;
    for (size_t i = 0; i < count; ++i) {
        for (const V2F_C4B_T2F* v : {&quads[i].bl, &quads[i].br, &quads[i].tl, &quads[i].tr}) {
            minX = std::min(minX, v->position.x);
            minY = std::min(minY, v->position.y);
            maxX = std::max(maxX, v->position.x);
            maxY = std::max(maxY, v->position.y);
        }
    }
    noteDrawnBounds(minX, minY, maxX, maxY);
}

void RendererBase::noteDrawnVertices(const V2F_C4B_T2F* vertices, size_t count) {
    if (count == 0) return;
    float minX = vertices[0].position.x;
    float minY = vertices[0].position.y;
    float maxX = minX;
    float maxY = minY;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxX = std::max(maxX, vertices[i].position.x);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    noteDrawnBounds(minX, minY, maxX, maxY);
}

// Clips bounds in design units by the scissor and converts them to pixels of the innermost target;
// a target must be open. A design area 100 wide at origin 0 on 200 pixels gives sx = 2, so x from
// 10 to 30 becomes 20 to 60. Min and fabs handle an area of negative size, where the ends swap.
void RendererBase::noteDrawnBounds(float minX, float minY, float maxX, float maxY) {
    if (!m_drawnScissors.empty() && m_drawnScissors.back().depth == m_drawnTargets.size()) {
        const Rect& scissor = m_drawnScissors.back().rect;
        minX = std::max(minX, scissor.getMinX());
        minY = std::max(minY, scissor.getMinY());
        maxX = std::min(maxX, scissor.getMaxX());
        maxY = std::min(maxY, scissor.getMaxY());
        if (maxX <= minX || maxY <= minY) return;
    }
    const DrawnTarget& drawn = m_drawnTargets.back();
    const Rect& area = drawn.designArea;
    if (area.size.width == 0.f || area.size.height == 0.f) return;
    const float sx = static_cast<float>(drawn.target->pixelWidth()) / area.size.width;
    const float sy = static_cast<float>(drawn.target->pixelHeight()) / area.size.height;
    const float x0 = (minX - area.origin.x) * sx;
    const float x1 = (maxX - area.origin.x) * sx;
    const float y0 = (minY - area.origin.y) * sy;
    const float y1 = (maxY - area.origin.y) * sy;
    drawn.target->noteDrawn(Rect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)));
}

// The order matters: held quads come after those in the batch, so they join it before it is drawn.
void RendererBase::flush() {
    emitHeld();
    flushBatch();
}

void RendererBase::flushBatch() {
    if (m_pendingQuads == 0) return;
    size_t n = m_pendingQuads;
    // Cleared before drawing, so a flush reached from within drawBatch would find nothing to do.
    // m_pendingKey is left standing, and batchQuads goes on filling under it.
    m_pendingQuads = 0;
    drawBatch(m_pendingKey, n);
    // Lets untextured quads that come next take the white texel of this page while no batch is
    // pending.
    if (m_pendingKey.texture->isAtlasPage()) m_lastPage = m_pendingKey.texture;
    ++m_stats.drawCalls;
    m_stats.quads += static_cast<uint32_t>(n);
    m_stats.vertices += static_cast<uint32_t>(n * 4);
}

}  // namespace engine::detail
