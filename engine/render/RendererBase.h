#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextureAtlas.h"

namespace engine::detail {

// What makes quads share a draw call: texture, blend, shader and (for the alpha test) its threshold.
struct BatchKey {
    Texture2D* texture = nullptr;
    BlendFunc blend;
    ShaderKind shader = ShaderKind::TextureColor;
    float alphaThreshold = 0.f;
    bool operator==(const BatchKey& other) const = default;
};

// The part both backends share, so they batch by one rule: consecutive quads with the same key join
// the pending batch (at most kMaxBatchQuads, then it is split); anything else flushes it first. Each
// drawTriangles call is a draw call of its own. Also keeps the registry of live textures so that
// textures and the renderer may die in either order, and the atlas of small pictures: quads of an
// atlas region are drawn from its page, their coordinates mapped onto it, and batch by the page.
class RendererBase : public Renderer {
public:
    // 16-bit indices reach 65535, so one batch holds 16383 quads of 4 vertices.
    static constexpr size_t kMaxBatchQuads = 16383;
    static constexpr size_t kMaxBatchVertices = kMaxBatchQuads * 4;
    static constexpr size_t kMaxBatchIndices = kMaxBatchQuads * 6;

    RendererBase();
    ~RendererBase() override;

    void flush() final;
    const RenderStats& stats() const final { return m_stats; }
    void drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                   ShaderKind shader = ShaderKind::TextureColor, float alphaThreshold = 0.f) final;
    void drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, Texture2D* texture, const BlendFunc& blend) final;
    // Quads that wait for what comes next this many at most, and of at least this share of the screen.
    static constexpr size_t kMaxHeldQuads = 512;
    static constexpr float kHeldShareOfScreen = 1.f / 16.f;
    // Opaque parts smaller than this share of a quad worth holding cut nothing.
    static constexpr float kCuttingShareOfHeld = 1.f / 16.f;
    // Submissions of more quads (labels, particles) are not cut.
    static constexpr size_t kMaxTrimmedQuads = 9;
    RendererBase* quadBatch() final { return this; }
    // The pending batch's next quad, for a node that writes its vertices in place (plain shader);
    // commitQuad() must follow before anything else is drawn. Batching, atlas mapping and drawn areas
    // come out as with drawQuads, and so does the cutting: a quad it may trim, hold or cut is written
    // aside and goes through drawQuads. A quad that cannot be drawn is written aside and dropped.
    Quad& beginQuad(Texture2D* texture, const BlendFunc& blend);
    // Every quad written by beginQuad's caller joins the batch (or the cutting) here.
    void commitQuad();
    // Small pictures go onto an atlas page, others (and any that find no room) get a texture.
    Texture2D* createPackedTexture(const Image& image) final;

    // Called by a dying texture made by this renderer.
    void textureDestroyed(Texture2D* texture);
    const std::vector<Texture2D*>& liveTextures() const { return m_textures; }
    const TextureAtlas& atlas() const { return m_atlas; }

protected:
    void track(Texture2D* texture);
    // Releases the texture cache's textures and frees the handles of every texture still alive, then
    // detaches them. Backends call it first thing in their destructor, while their GL state exists.
    void shutdownTextures();
    // Called as a frame begins.
    void resetStats();
    RenderStats& mutableStats() { return m_stats; }
    size_t pendingQuadCount() const { return m_pendingQuads; }
    // Forgets the pending batch without drawing it (its GL objects are gone).
    void discardPending() {
        m_pendingQuads = 0;
        m_held.clear();
    }
    // Draws the pending batch but lets held quads wait: for changes that cannot alter what they show
    // (pixels written to an atlas page's free space, a new page). flush() draws both.
    void flushBatch();
    // Draws every held quad when one of them was given `texture` (before its pixels or filter change).
    void emitHeldOf(const Texture2D& texture);
    // The screen's design area, which sizes the quads worth holding back.
    void noteScreenArea(const Rect& designArea);
    // Whether a stencil (mask or content) is being drawn on any surface.
    virtual bool isStencilOpen() const = 0;
    // Whether exactly one stencil is open, on the screen, drawing its content clipped for real (a
    // backend may have to draw content unclipped).
    virtual bool clipsToOneStencil() const = 0;
    // Backends report their stencils, so that where an inverted mask surely marks, its content is cut.
    void noteStencilMask(bool inverted);
    void noteStencilContent();
    void noteStencilEnd();

    virtual bool isDrawable(Texture2D& texture) const = 0;
    // Adds quads to the pending batch; there is room for them.
    virtual void appendQuads(const Quad* quads, size_t count) = 0;
    // Where the pending batch's quad number pendingQuadCount() goes when written in place.
    virtual Quad& pendingSlot() = 0;
    // The pending slot was written and joins the batch.
    virtual void slotFilled(const Quad& quad) = 0;
    // Issues one draw call for the pending batch.
    virtual void drawBatch(const BatchKey& key, size_t quadCount) = 0;
    // Issues one draw call for checked triangles (indices below vertexCount).
    virtual void drawIndexed(const BatchKey& key, const V2F_C4B_T2F* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount) = 0;
    virtual void freeTextureHandle(Texture2D& texture) = 0;
    // Gives a page texture (its size and filter set) backend storage of undefined contents.
    virtual bool allocateAtlasPage(Texture2D& page) = 0;
    // Writes premultiplied RGBA8 rows from the top into a page at texel (x, y).
    virtual bool uploadAtlasPixels(Texture2D& page, int x, int y, int width, int height,
                                   const uint8_t* rgba) = 0;

    // For backends' updateTexture and setTextureAntiAlias on an atlas region: the region takes the
    // new pixels (moving to a texture of its own when they no longer fit a page), or moves to a page
    // of the asked filter.
    bool updateRegion(Texture2D& region, const Image& image);
    void setRegionAntiAlias(Texture2D& region, bool smooth);
    // Writes the atlas pages again after a lost context (backends call it once their objects exist).
    void reloadAtlas();

    // Backends report the render targets they draw into, so each target learns the area it was drawn
    // into: `designArea` maps onto its pixels as in beginRenderTarget. A target destroyed while drawn
    // into is dropped.
    void pushDrawnTarget(RenderTarget* target, const Rect& designArea);
    void popDrawnTarget();
    void dropDrawnTarget(const RenderTarget* target);
    // A clear of the current target to `color`.
    void noteTargetCleared(const Color4F& color);
    // Scissors, in world design units, limit what counts as drawn.
    void pushDrawnScissor(const Rect& worldRect);
    void popDrawnScissor();
    // Back to the screen with no scissor.
    void clearDrawnStacks() {
        m_drawnTargets.clear();
        m_drawnScissors.clear();
    }

private:
    friend class TextureAtlas;
    Texture2D* createAtlasPage(int size, bool smooth);
    // Turns a region into a texture of its own showing `image`.
    bool makeStandalone(Texture2D& region, const Image& image);
    // Draws the pending batch when it was given `texture`, before the texture's mapping changes.
    void flushIfGiven(const Texture2D& texture);
    // A copy of the region `map` on the pending batch's page, when there is (or now is) one.
    const Texture2D* twinForPending(const Texture2D& map, const BatchKey& key);
    static constexpr size_t kMappedQuads = 256;
    // Appends quads to the pending batch, mapped onto its page when it draws a region.
    void appendMapped(const Quad* quads, size_t count);
    void batchQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                    ShaderKind shader, float alphaThreshold);
    // drawQuads without the cutting below.
    void submitQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                     ShaderKind shader, float alphaThreshold);
    // The cutting: trims to the texture's coverage, cuts what this submission hides out of the held
    // quads, then holds it or draws.
    void shapeQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                    ShaderKind shader, float alphaThreshold);
    bool isOnBareScreen() const {
        return m_drawnTargets.empty() && m_drawnScissors.empty() && !isStencilOpen();
    }
    bool isWorthHolding(const Quad& quad) const;
    static bool isCuttable(const Quad* quads, size_t count);
    void cutHeldBy(const Quad* quads, size_t count, const Texture2D& texture, const BlendFunc& blend,
                   ShaderKind shader);
    // Draws the held quads, in the order they came.
    void emitHeld();
    // Makes the pending batch the one for these quads, flushing another first; false when they cannot
    // be drawn.
    bool joinBatch(Texture2D* texture, const BlendFunc& blend, ShaderKind shader, float alphaThreshold);
    // `map` is set to the region whose coordinates the quads are mapped with, if any.
    bool prepareKey(Texture2D* texture, const BlendFunc& blend, ShaderKind shader, float threshold,
                    BatchKey& key, const Texture2D*& map);
    // Grow the current target's drawn area by what is drawn, in design units.
    void noteDrawnQuads(const Quad* quads, size_t count);
    void noteDrawnVertices(const V2F_C4B_T2F* vertices, size_t count);
    void noteDrawnBounds(float minX, float minY, float maxX, float maxY);

    RenderStats m_stats;
    BatchKey m_pendingKey;
    BatchKey m_pendingGiven;                  // what drawQuads was given for the pending batch, before checks
    const Texture2D* m_pendingMap = nullptr;  // the region the pending quads are mapped with
    size_t m_pendingQuads = 0;
    Texture2D* m_lastPage = nullptr;  // the atlas page of the last draw call
    bool m_reportedBadBlend = false;
    std::vector<Texture2D*> m_textures;
    struct DrawnTarget {
        RenderTarget* target = nullptr;
        Rect designArea;
    };
    std::vector<DrawnTarget> m_drawnTargets;
    struct DrawnScissor {
        Rect rect;     // intersected with the enclosing ones of the same target
        size_t depth;  // the number of targets open when it was pushed
    };
    std::vector<DrawnScissor> m_drawnScissors;
    std::vector<Quad> m_mappedQuads;
    struct HeldQuad {
        Quad quad;
        Texture2D* texture = nullptr;
        BlendFunc blend;
        ShaderKind shader = ShaderKind::TextureColor;
        float alphaThreshold = 0.f;
        bool cuttable = false;  // axis-aligned and rect-mapped
    };
    struct Mask {
        bool inverted = false;
        bool content = false;
        size_t targets = 0;  // render targets open when it began
        Rect hole;           // where its quads surely mark it (the largest such rectangle)
    };
    // Records where a mask's quads surely mark it.
    void noteMaskQuads(const Quad* quads, size_t count, const Texture2D* texture, ShaderKind shader);
    // Content of a sole inverted mask on the screen is hidden inside the mask's hole.
    bool cutsMaskContent() const {
        return m_masks.size() == 1 && m_masks[0].content && m_masks[0].inverted &&
               m_masks[0].hole.size.width > 0.f && m_drawnTargets.empty() && clipsToOneStencil();
    }
    std::vector<Mask> m_masks;
    std::vector<HeldQuad> m_held;
    std::vector<HeldQuad> m_emitting;
    std::vector<Quad> m_trimmed;
    float m_holdArea = 0.f;
    // Where beginQuad lets its quad be written: the pending slot, aside for the cutting (drawQuads
    // takes it from there), or aside to be dropped (it cannot be drawn).
    enum class QuadSlot { InBatch, ForCutting, Dropped };
    Quad m_asideQuad;
    QuadSlot m_slot = QuadSlot::Dropped;
    Texture2D* m_slotTexture = nullptr;
    BlendFunc m_slotBlend;
    std::vector<V2F_C4B_T2F> m_mappedVertices;
    TextureAtlas m_atlas{*this};
};

}  // namespace engine::detail
