/*
 * Turns batched textured quads and indexed meshes into OpenGL ES 2.0 calls, and owns the GL
 * programs, index buffers and render-target framebuffers this needs. Quads gather in one CPU-side
 * array that GL reads directly; a change of framebuffer, viewport, scissor or stencil flushes them
 * first, so they are drawn under the state they were queued in. Stacks of levels, scissors and
 * stencils describe where drawing goes and how it is clipped, with the screen as the bottom level.
 * Bound texture, program, blend and projection are cached to skip repeated GL calls, so code that
 * changes them directly must update the cache too. After a lost context the names are forgotten,
 * then rebuilt in dependency order.
 */
#include "engine/render/gles2/Gles2Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gles2/Gles2RenderTarget.h"

namespace engine {
namespace {

using detail::BatchKey;
using detail::Gles2Program;
using detail::Gles2RenderTarget;

// u_projection packs a 2D scale in xy and an offset in zw, as filled in by useProgram(). The
// attributes reach the shader through the fixed slots of Gles2Program, which applyFrameState()
// points at the vertex array.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// The vertex colour multiplies all four channels of the texel. Since upload() stores premultiplied
// texels, a tint that fades a sprite has to scale its red, green and blue along with its alpha.
const char* const kTextureColorShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Same colour as the plain shader, but fragments whose tinted alpha is at or below the threshold
// are dropped. A discarded fragment changes neither colour nor stencil, so a mask drawn with this
// shader takes the shape of the picture rather than of its quad.
const char* const kAlphaTestShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    if (color.a <= u_alphaThreshold) discard;
    gl_FragColor = color;
}
)";

static_assert(sizeof(Quad) == 4 * sizeof(V2F_C4B_T2F), "quads must be four packed vertices");

// Multiplies colour by alpha with rounding to nearest: adding 127 before dividing by 255 turns 201
// at alpha 128 into (25728 + 127) / 255 = 101, where plain truncation would give 100. `out` must
// not be the storage behind `rgba`, because the resize may move it.
void premultiply(const uint8_t* rgba, size_t pixels, std::vector<uint8_t>& out) {
    out.resize(pixels * 4);
    for (size_t i = 0; i < pixels * 4; i += 4) {
        unsigned a = rgba[i + 3];
        out[i] = static_cast<uint8_t>((rgba[i] * a + 127) / 255);
        out[i + 1] = static_cast<uint8_t>((rgba[i + 1] * a + 127) / 255);
        out[i + 2] = static_cast<uint8_t>((rgba[i + 2] * a + 127) / 255);
        out[i + 3] = static_cast<uint8_t>(a);
    }
}

// GL can hold several error flags and glGetError() hands back one per call, so this loops until
// none is left. Callers run it before an operation so that the error they read afterwards belongs
// to that operation.
void clearErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Acts on whatever texture is bound, so callers bind theirs first. Neither filter uses mipmaps,
// which matters because only level 0 is ever uploaded.
void setFilter(bool smooth) {
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace

// Construction is split in two because createObjects() can fail and a constructor could not return
// that. On failure the unique_ptr destroys the half-built renderer; GL ignores the deletion of
// names that are still 0.
std::unique_ptr<Gles2Renderer> Gles2Renderer::create(GLuint screenFramebuffer) {
    std::unique_ptr<Gles2Renderer> renderer(new Gles2Renderer(screenFramebuffer));
    if (!renderer->createObjects()) {
        logError("Gles2Renderer: cannot create its GL objects; is a GLES2 context current?");
        return nullptr;
    }
    return renderer;
}

Gles2Renderer::Gles2Renderer(GLuint screenFramebuffer) : m_screenFramebuffer(screenFramebuffer) {
    // Sized once and not resized afterwards: applyFrameState() gives GL raw pointers into this
    // storage, so a reallocation would leave the vertex attributes pointing at freed memory.
    m_quads.resize(kMaxBatchQuads);
    m_levels.reserve(8);
    // The screen is level 0 and stays for the renderer's whole life. Other methods call
    // m_levels.back() without a check and rely on this.
    Level screen;
    screen.framebuffer = screenFramebuffer;
    m_levels.push_back(screen);
    m_scissors.reserve(16);
    m_stencils.reserve(8);
    m_liveTargets.reserve(16);
}

Gles2Renderer::~Gles2Renderer() {
    discardPending();
    m_offscreenMask.release();
    safeRelease(m_white);
    m_white = nullptr;
    // Targets belong to their callers and may outlive the renderer. Their framebuffers are deleted
    // here, while the renderer still exists, and detach() clears the back pointer so that a later
    // target destructor does not call into a dead object.
    for (Gles2RenderTarget* target : m_liveTargets) {
        GLuint framebuffer = target->framebuffer();
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        target->detach();
    }
    m_liveTargets.clear();
    shutdownTextures();
    for (Gles2Program& program : m_programs)
        program.destroy();
    GLuint buffers[] = {m_quadIndexBuffer, m_meshIndexBuffer};
    glDeleteBuffers(2, buffers);
}

// Builds everything that depends on the context, both at creation and after a context loss. It
// expects the stored GL names to be 0, since it generates new ones without deleting the old. The
// quad index buffer has to exist before applyFrameState() binds it.
bool Gles2Renderer::createObjects() {
    clearErrors();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    if (!m_programs[0].build("texture-colour", kVertexShader, kTextureColorShader) ||
        !m_programs[1].build("alpha-test", kVertexShader, kAlphaTestShader)) {
        return false;
    }

    // Every quad is the two triangles (bl, br, tl) and (tr, tl, br).
    std::vector<uint16_t> indices(kMaxBatchIndices);
    // Quad q uses vertices 4q to 4q + 3 and indices from 6q on: for q = 2 that is 8, 9, 10 and 11,
    // 10, 9, stored from index 12. The 16-bit indices limit kMaxBatchQuads to 16384, whose last
    // vertex is 65535; a larger batch would wrap round to the first vertices.
    for (size_t q = 0; q < kMaxBatchQuads; ++q) {
        auto base = static_cast<uint16_t>(q * 4);
        uint16_t* out = &indices[q * 6];
        out[0] = base;
        out[1] = static_cast<uint16_t>(base + 1);
        out[2] = static_cast<uint16_t>(base + 2);
        out[3] = static_cast<uint16_t>(base + 3);
        out[4] = static_cast<uint16_t>(base + 2);
        out[5] = static_cast<uint16_t>(base + 1);
    }
    glGenBuffers(1, &m_quadIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
    // Only storage is reserved here; drawIndexed() fills its start before each mesh. Its size is
    // the upper limit for the indices of one mesh.
    glGenBuffers(1, &m_meshIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_meshIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, kMaxBatchIndices * sizeof(uint16_t), nullptr, GL_DYNAMIC_DRAW);
    // drawBatch() assumes the quad indices are bound and does not bind them itself, so they are
    // put back after the mesh buffer was set up.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndexBuffer);

    const uint8_t white[4] = {255, 255, 255, 255};
    // After a context loss the Texture2D object already exists and is kept, so pointers to it stay
    // valid; only its GL name and pixels are made again.
    if (!m_white) {
        m_white = new Texture2D(this, 0, 1, 1, true);
        track(m_white);
    }
    if (!uploadPixels(*m_white, white, 1, 1)) return false;
    m_white->setCoverage(TextureCoverage::solid(1, 1));
    applyFrameState();
    return glGetError() == GL_NO_ERROR;
}

// Forgets what GL was last told, so the next draw sends its texture, program and blend again
// instead of trusting the cache. Raising the stamp makes each program's stored projection stale.
// The alpha threshold needs no reset, because uniform values live in the program object and
// survive a change of bindings.
void Gles2Renderer::resetStateCache() {
    m_boundTexture = kUnknown;
    m_currentProgram = kUnknown;
    m_blend = BlendFunc{kUnknown, kUnknown};
    ++m_projectionStamp;
}

// Sets the GL state that drawBatch() and drawIndexed() take for granted. It runs at the start of
// each frame, and when a render target is begun outside one, because other code using the same
// context may have changed any of it in between.
void Gles2Renderer::applyFrameState() {
    resetStateCache();
    // Vertices are read straight from m_quads (which never moves): a vertex buffer would only add
    // a copy of every vertex, each frame, for a driver that uploads at draw time anyway.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(V2F_C4B_T2F));
    static_assert(sizeof(Quad) == 4 * sizeof(V2F_C4B_T2F), "quads are read as a vertex array");
    // With no array buffer bound, GL takes these as client memory addresses and reads them at each
    // draw call. Whatever m_quads holds at that moment is what gets drawn.
    const V2F_C4B_T2F* vertices = &m_quads.data()->bl;
    glEnableVertexAttribArray(Gles2Program::kPositionSlot);
    glVertexAttribPointer(Gles2Program::kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride, &vertices->position);
    glEnableVertexAttribArray(Gles2Program::kColorSlot);
    // GL_TRUE normalises the bytes, so 0 to 255 arrives in the shader as 0.0 to 1.0.
    glVertexAttribPointer(Gles2Program::kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &vertices->color);
    glEnableVertexAttribArray(Gles2Program::kTexCoordSlot);
    glVertexAttribPointer(Gles2Program::kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, stride, &vertices->u);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

// Drops all but the screen level. It does not touch GL, so callers follow it with applyLevel()
// when the context must match again.
void Gles2Renderer::resetStacks() {
    m_maskBlend = false;
    m_levels.resize(1);
    m_scissors.clear();
    m_stencils.clear();
    clearDrawnStacks();
}

// Queued quads still belong to the old framebuffer, hence the flush before the switch. The stencil
// depth may differ in the new one, so -1 makes screenStencilBits() ask again. With a render target
// open only the record changes; endRenderTarget() applies it when the screen is back on top.
void Gles2Renderer::setScreenFramebuffer(GLuint framebuffer) {
    flush();
    m_screenFramebuffer = framebuffer;
    m_levels[0].framebuffer = framebuffer;
    m_stencilBits = -1;
    if (m_levels.size() == 1) applyLevel();
}

void Gles2Renderer::setViewport(int pixelWidth, int pixelHeight, const Rect& designArea) {
    flush();
    Level& screen = m_levels[0];
    // Negative sizes become 0, because glViewport() rejects them; readPixels() refuses such an
    // empty screen.
    screen.pixelWidth = std::max(pixelWidth, 0);
    screen.pixelHeight = std::max(pixelHeight, 0);
    screen.designArea = designArea;
    noteScreenArea(designArea);
    if (m_levels.size() == 1) applyLevel();
}

void Gles2Renderer::beginFrame(const Color4F& clearColor) {
    resetStats();
    if (m_levels.size() > 1 || !m_scissors.empty() || !m_stencils.empty()) {
        logError("Gles2Renderer: a frame began with render targets, scissors or stencils still open");
        flush();
        resetStacks();
    }
    m_inFrame = true;
    applyFrameState();
    applyLevel();
    // glClear() obeys the stencil write mask, and an earlier clipping mask may have narrowed it to
    // one bit. Opening it fully clears the bits of all nesting depths. applyLevel() has already
    // switched off the scissor and turned colour writes on.
    glStencilMask(0xff);
    glClearStencil(0);
    // Blending works on premultiplied colour, so the clear colour is converted too: red at half
    // alpha (1, 0, 0, 0.5) is cleared as (0.5, 0, 0, 0.5).
    glClearColor(clearColor.r * clearColor.a, clearColor.g * clearColor.a, clearColor.b * clearColor.a,
                 clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Gles2Renderer::endFrame() {
    flush();
    if (m_levels.size() > 1 || !m_scissors.empty() || !m_stencils.empty()) {
        logError("Gles2Renderer: a frame ended with %zu render targets, %zu scissors and %zu stencils open",
                 m_levels.size() - 1, m_scissors.size(), m_stencils.size());
        resetStacks();
        applyLevel();
    }
    m_inFrame = false;
}

Texture2D* Gles2Renderer::createTexture(const Image& image) {
    auto* texture = new Texture2D(this, 0, image.getWidth(), image.getHeight(), true);
    if (!upload(*texture, image)) {
        texture->release();
        return nullptr;
    }
    texture->setCoverage(TextureCoverage::measure(image));
    track(texture);
    return texture;
}

// Textures of other owners and those behind a live render target are refused. A target takes its
// viewport from the size of its texture, which new pixels could change. Atlas regions share a page
// with other pictures, so they go through updateRegion() instead of a whole-texture upload.
bool Gles2Renderer::updateTexture(Texture2D* texture, const Image& image) {
    if (!texture || texture->getOwner() != this || isTargetTexture(*texture)) {
        logError("Gles2Renderer: cannot replace the pixels of texture x%p", static_cast<void*>(texture));
        return false;
    }
    if (texture->isAtlasRegion()) return updateRegion(*texture, image);
    if (!upload(*texture, image)) return false;
    texture->setCoverage(TextureCoverage::measure(image));
    return true;
}

bool Gles2Renderer::upload(Texture2D& texture, const Image& image) {
    int width = image.getWidth();
    int height = image.getHeight();
    const uint8_t* data = image.getData();
    // The byte count is worked out in size_t: 32768 x 32768 x 4 is 4294967296, which would
    // overflow a 32-bit int.
    if (width <= 0 || height <= 0 || !data ||
        image.getDataLength() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        logError("Gles2Renderer: cannot upload an empty or short %dx%d image", width, height);
        return false;
    }
    if (width > m_maxTextureSize || height > m_maxTextureSize) {
        logError("Gles2Renderer: a %dx%d image exceeds the largest texture (%d)", width, height,
                 m_maxTextureSize);
        return false;
    }
    if (!image.isPremultipliedAlpha() && image.hasAlpha()) {
        // m_scratch is shared with readPixels(), so the converted pixels are valid only until its
        // next use; uploadPixels() hands them to GL at once.
        premultiply(data, static_cast<size_t>(width) * height, m_scratch);
        data = m_scratch.data();
    }
    return uploadPixels(texture, data, width, height);
}

// Creates or replaces the whole GL texture, making a name only when the texture has none. A null
// `rgba` allocates storage with undefined content, as atlas pages and new render targets do. If
// the upload fails, a name made here is deleted again, while an existing texture keeps its name
// and recorded size.
bool Gles2Renderer::uploadPixels(Texture2D& texture, const uint8_t* rgba, int width, int height) {
    // The pending batch may show this texture's old pixels.
    emitHeldOf(texture);
    flushBatch();
    clearErrors();
    bool fresh = texture.getName() == 0;
    GLuint name = texture.getName();
    if (fresh) glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    m_boundTexture = name;
    setFilter(texture.isAntiAlias());
    // GLES 2.0 without extensions can sample sizes that are not powers of two only with edge
    // clamping and no mipmaps. With the default repeat mode such a texture would read as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logError("Gles2Renderer: uploading a %dx%d texture failed (GL error 0x%x)", width, height, error);
        if (fresh) {
            glDeleteTextures(1, &name);
            // Deleting a bound texture makes GL bind 0 instead, so the cached name no longer
            // holds.
            m_boundTexture = kUnknown;
        }
        return false;
    }
    texture.setName(name);
    texture.setSize(width, height);
    texture.setReportedUnusable(false);
    return true;
}

bool Gles2Renderer::allocateAtlasPage(Texture2D& page) {
    return uploadPixels(page, nullptr, page.getPixelsWide(), page.getPixelsHigh());
}

bool Gles2Renderer::uploadAtlasPixels(Texture2D& page, int x, int y, int width, int height,
                                      const uint8_t* rgba) {
    // The pending batch may show the page's old pixels; held quads show live pictures, which keep theirs.
    flushBatch();
    clearErrors();
    glBindTexture(GL_TEXTURE_2D, page.getName());
    m_boundTexture = page.getName();
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logError("Gles2Renderer: writing %dx%d texels into an atlas page failed (GL error 0x%x)", width,
                 height, error);
        return false;
    }
    return true;
}

void Gles2Renderer::setTextureAntiAlias(Texture2D* texture, bool smooth) {
    if (!texture) return;
    if (texture->isAtlasRegion() && texture->getOwner() == this) {
        setRegionAntiAlias(*texture, smooth);
        return;
    }
    emitHeldOf(*texture);
    flushBatch();
    // The flag is stored even when there is no GL name yet: uploadPixels() reads it through
    // isAntiAlias() and applies the filter then.
    texture->setAntiAliasFlag(smooth);
    if (texture->getOwner() != this || texture->getName() == 0) return;
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    m_boundTexture = texture->getName();
    setFilter(smooth);
}

bool Gles2Renderer::isTargetTexture(const Texture2D& texture) const {
    return std::any_of(m_liveTargets.begin(), m_liveTargets.end(),
                       [&](const Gles2RenderTarget* target) { return target->texture() == &texture; });
}

// Order matters. Names are zeroed first so that createObjects() and uploadPixels() generate new
// ones; programs, buffers and the white texture come next, then render targets, then ordinary
// textures, and the atlas last. Texture2D and target objects are kept, so pointers held by callers
// stay valid.
void Gles2Renderer::reloadAfterContextLoss() {
    // The old names died with the old context; deleting them now could hit new objects.
    discardPending();
    m_inFrame = false;
    resetStacks();
    m_levels[0].framebuffer = m_screenFramebuffer;
    m_stencilBits = -1;
    for (Gles2Program& program : m_programs)
        program.forget();
    m_quadIndexBuffer = m_meshIndexBuffer = 0;
    for (Texture2D* texture : liveTextures())
        texture->setName(0);
    for (Gles2RenderTarget* target : m_liveTargets)
        target->setFramebuffer(0);
    resetStateCache();

    if (!createObjects()) {
        logError("Gles2Renderer: cannot re-create its GL objects after a lost context");
        return;
    }
    size_t targets = 0;
    for (Gles2RenderTarget* target : m_liveTargets)
        targets += attachTargetObjects(*target) ? 1 : 0;
    size_t restored = 0;
    size_t withoutSource = 0;
    size_t notUploaded = 0;
    for (Texture2D* texture : liveTextures()) {
        // Skips what already has a name again, such as the white texture, along with atlas pages,
        // which are left to reloadAtlas(), and target textures, which attachTargetObjects() has
        // dealt with even if it failed.
        if (texture->getName() != 0 || texture->isAtlasPage() || isTargetTexture(*texture)) continue;
        Image image;
        if (!texture->loadSourceImage(image))
            ++withoutSource;
        else if (upload(*texture, image))
            ++restored;
        else
            ++notUploaded;
    }
    reloadAtlas();
    applyLevel();
    log("Gles2Renderer: after a lost context restored %zu textures and %zu render targets; %zu textures "
        "have nothing to reload from",
        restored, targets, withoutSource);
    // upload() has named the GL error of each.
    if (notUploaded > 0) logError("Gles2Renderer: %zu textures could not be uploaded again", notUploaded);
}

// Gives a target its texture storage and framebuffer, for a new target and after a context loss
// alike. A kept image is used only if its size still matches; otherwise the target starts empty.
// Both exits after the framebuffer was bound call applyLevel(), since that binding replaced the
// current level's.
bool Gles2Renderer::attachTargetObjects(Gles2RenderTarget& target) {
    Texture2D& texture = *target.texture();
    int width = texture.getPixelsWide();
    int height = texture.getPixelsHigh();
    Image* kept = texture.getKeptImage();
    bool restored =
        kept && kept->getWidth() == width && kept->getHeight() == height && upload(texture, *kept);
    if (!restored && !uploadPixels(texture, nullptr, width, height)) return false;

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getName(), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("Gles2Renderer: a %dx%d render target is incomplete (status 0x%x)", width, height, status);
        glDeleteFramebuffers(1, &framebuffer);
        applyLevel();
        return false;
    }
    if (!restored) {
        // GL leaves fresh texture memory undefined; a new target starts transparent.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    target.setFramebuffer(framebuffer);
    applyLevel();
    return true;
}

std::unique_ptr<RenderTarget> Gles2Renderer::createRenderTarget(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > m_maxTextureSize ||
        pixelHeight > m_maxTextureSize) {
        logError("Gles2Renderer: cannot make a %dx%d render target", pixelWidth, pixelHeight);
        return nullptr;
    }
    flush();
    auto* texture = new Texture2D(this, 0, pixelWidth, pixelHeight, true);
    track(texture);
    auto target = std::make_unique<Gles2RenderTarget>(this, texture, 0);
    // On failure the local unique_ptr destroys the target, whose destructor releases the texture.
    // The target enters m_liveTargets only once it is complete, so reloads and beginRenderTarget()
    // do not meet a half-made one.
    if (!attachTargetObjects(*target)) return nullptr;
    m_liveTargets.push_back(target.get());
    return target;
}

void Gles2Renderer::targetDestroyed(Gles2RenderTarget* target) {
    std::erase(m_liveTargets, target);
    // The search starts after the screen level, which has to stay in the stack whatever is
    // destroyed.
    auto open = std::find_if(m_levels.begin() + 1, m_levels.end(),
                             [&](const Level& level) { return level.target == target; });
    bool wasOpen = open != m_levels.end();
    if (wasOpen) {
        // Drop it and everything drawn inside it, so nothing draws into a dead framebuffer.
        logError("Gles2Renderer: render target x%p destroyed while drawn into", static_cast<void*>(target));
        flush();
        m_scissors.resize(open->scissorBase);
        // A stencil records m_levels.size() at its start, one more than the index of its level. If
        // the target is at index 1, stencils begun inside it carry 2 or more and are removed,
        // while those of the screen carry 1 and stay.
        size_t depth = static_cast<size_t>(open - m_levels.begin());
        std::erase_if(m_stencils, [&](const StencilLevel& s) { return s.levelDepth > depth; });
        for (auto level = open; level != m_levels.end(); ++level)
            dropDrawnTarget(level->target);
        m_levels.erase(open, m_levels.end());
    }
    GLuint framebuffer = target->framebuffer();
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (wasOpen) applyLevel();
}

void Gles2Renderer::beginRenderTarget(RenderTarget* target, const Rect& designArea) {
    auto* own = static_cast<Gles2RenderTarget*>(target);
    // The pointer is compared with the known targets before anything is read through it, so a
    // foreign target is refused without being dereferenced.
    if (!target || std::find(m_liveTargets.begin(), m_liveTargets.end(), own) == m_liveTargets.end()) {
        logError("Gles2Renderer: beginRenderTarget with a target it did not make (x%p)",
                 static_cast<void*>(target));
        return;
    }
    flush();
    if (!m_inFrame && m_levels.size() == 1) applyFrameState();
    Level level;
    level.framebuffer = own->framebuffer();
    level.pixelWidth = own->pixelWidth();
    level.pixelHeight = own->pixelHeight();
    level.designArea = designArea;
    level.flipped = true;
    // Scissors pushed before this point are in the pixels of the outer framebuffer. The base hides
    // them from applyScissor() and popScissor() until the target ends.
    level.scissorBase = m_scissors.size();
    level.target = target;
    m_levels.push_back(level);
    pushDrawnTarget(target, designArea);
    applyLevel();
}

void Gles2Renderer::clearRenderTarget(const Color4F& color) {
    flush();
    // glClear() obeys the colour mask, which is off while a clipping mask is drawn. applyStencil()
    // puts the proper mask back at the end.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_levels.size() > 1) noteTargetCleared(color);
    applyStencil();
}

void Gles2Renderer::endRenderTarget() {
    if (m_levels.size() == 1) {
        logError("Gles2Renderer: endRenderTarget without a render target");
        return;
    }
    flush();
    const Level& level = m_levels.back();
    if (m_scissors.size() > level.scissorBase) {
        logError("Gles2Renderer: a render target ended with scissors open");
        m_scissors.resize(level.scissorBase);
    }
    // This has to come before the level is popped, because the size of m_levels is what identifies
    // the stencils begun in this target.
    if (std::erase_if(m_stencils, [&](const StencilLevel& s) { return s.levelDepth == m_levels.size(); }))
        logError("Gles2Renderer: a render target ended with stencils open");
    m_levels.pop_back();
    popDrawnTarget();
    applyLevel();
}

// Reads the innermost open level: the current render target, or the screen if none is open. The
// flush comes first so that queued quads are part of the picture.
bool Gles2Renderer::readPixels(Image& out) {
    flush();
    const Level& level = m_levels.back();
    int width = level.pixelWidth;
    int height = level.pixelHeight;
    if (width <= 0 || height <= 0) {
        logError("Gles2Renderer: readPixels with an empty viewport");
        return false;
    }
    size_t rowBytes = static_cast<size_t>(width) * 4;
    m_scratch.resize(rowBytes * height);
    clearErrors();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_scratch.data());
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logError("Gles2Renderer: glReadPixels failed (GL error 0x%x)", error);
        return false;
    }
    // GL reads rows from the bottom; render targets are already drawn upside down.
    if (!level.flipped) {
        // Rows are swapped in place from both ends. With a height of 5, rows 0 and 4 then 1 and 3
        // change places, and row 2 stays.
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(m_scratch.begin() + top * rowBytes, m_scratch.begin() + (top + 1) * rowBytes,
                             m_scratch.begin() + bottom * rowBytes);
        }
    }
    return out.initWithRawData(m_scratch.data(), width, height, true);
}

// Makes GL match the top of the level stack; called after a push, a pop or a change to the top
// level. Raising the stamp makes useProgram() send the new projection at the next draw. Scissor
// and stencil follow because both depend on which level is on top.
void Gles2Renderer::applyLevel() {
    const Level& level = m_levels.back();
    glBindFramebuffer(GL_FRAMEBUFFER, level.framebuffer);
    glViewport(0, 0, level.pixelWidth, level.pixelHeight);
    ++m_projectionStamp;
    applyScissor();
    applyStencil();
}

// Maps a world rectangle to pixels of the current level, clamped to its bounds. Edges are rounded
// rather than sizes, so rectangles that share an edge leave no gap. In a target 100 pixels high
// showing 0 to 50, y from 10 to 20 becomes pixels 20 to 40 on the screen, but 60 to 80 when
// flipped, as 50 - 20 = 30 and 50 - 10 = 40 are scaled by 2.
Gles2Renderer::PixelRect Gles2Renderer::toPixels(const Rect& worldRect) const {
    const Level& level = m_levels.back();
    const Rect& area = level.designArea;
    float sx = area.size.width != 0.f ? level.pixelWidth / area.size.width : 0.f;
    float sy = area.size.height != 0.f ? level.pixelHeight / area.size.height : 0.f;
    float minX = std::min(worldRect.getMinX(), worldRect.getMaxX());
    float maxX = std::max(worldRect.getMinX(), worldRect.getMaxX());
    float minY = std::min(worldRect.getMinY(), worldRect.getMaxY());
    float maxY = std::max(worldRect.getMinY(), worldRect.getMaxY());
    float y0 = level.flipped ? area.getMaxY() - maxY : minY - area.getMinY();
    float y1 = level.flipped ? area.getMaxY() - minY : maxY - area.getMinY();
    auto clampX = [&](float v) {
        return static_cast<GLint>(std::clamp(std::lround(v), 0L, long(level.pixelWidth)));
    };
    auto clampY = [&](float v) {
        return static_cast<GLint>(std::clamp(std::lround(v), 0L, long(level.pixelHeight)));
    };
    PixelRect r;
    r.x = clampX((minX - area.getMinX()) * sx);
    r.y = clampY(y0 * sy);
    r.width = clampX((maxX - area.getMinX()) * sx) - r.x;
    r.height = clampY(y1 * sy) - r.y;
    return r;
}

void Gles2Renderer::applyScissor() {
    if (m_scissors.size() > m_levels.back().scissorBase) {
        const PixelRect& r = m_scissors.back();
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.width, r.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Each entry stores the intersection with the one outside it, so the top alone describes the
// clipping and popScissor() needs no recalculation. Without overlap the size is held at 0, which
// draws nothing; glScissor() rejects negative sizes.
void Gles2Renderer::pushScissor(const Rect& worldRect) {
    flush();
    PixelRect r = toPixels(worldRect);
    if (m_scissors.size() > m_levels.back().scissorBase) {
        const PixelRect& outer = m_scissors.back();
        GLint x0 = std::max(r.x, outer.x);
        GLint y0 = std::max(r.y, outer.y);
        GLint x1 = std::min(r.x + r.width, outer.x + outer.width);
        GLint y1 = std::min(r.y + r.height, outer.y + outer.height);
        r = PixelRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    m_scissors.push_back(r);
    pushDrawnScissor(worldRect);
    applyScissor();
}

void Gles2Renderer::popScissor() {
    if (m_scissors.size() <= m_levels.back().scissorBase) {
        logError("Gles2Renderer: popScissor without a scissor");
        return;
    }
    flush();
    m_scissors.pop_back();
    popDrawnScissor();
    applyScissor();
}

// Asked once and cached, with -1 meaning not known yet. GL reports the stencil depth of the bound
// framebuffer, so the screen is bound for the query and the previous binding restored. At most 8
// bits are used, one for each nested mask.
int Gles2Renderer::screenStencilBits() {
    if (m_stencilBits < 0) {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_FRAMEBUFFER, m_screenFramebuffer);
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        m_stencilBits = std::clamp(bits, 0, 8);
    }
    return m_stencilBits;
}

// True only for a mask begun in the current level. Drawing into a render target opened during a
// mask is ordinary drawing.
bool Gles2Renderer::drawsStencilMask() const {
    if (m_stencils.empty()) return false;
    const StencilLevel& top = m_stencils.back();
    return top.levelDepth == m_levels.size() && top.phase == StencilPhase::Mask;
}

void Gles2Renderer::applyStencil() {
    const StencilLevel* top = m_stencils.empty() ? nullptr : &m_stencils.back();
    // Stencils begun in an outer framebuffer do not apply to the one being drawn into.
    if (top && top->levelDepth != m_levels.size()) top = nullptr;
    bool mask = top && top->phase == StencilPhase::Mask;
    GLboolean write = mask ? GL_FALSE : GL_TRUE;
    glColorMask(write, write, write, write);
    if (mask && top->usable) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(top->bit);
        // GL_NEVER makes each fragment fail the stencil test, so the first operation, the one for
        // failure, does the marking. It sets this mask's bit, or zeroes it when inverted, and the
        // write mask protects the bits of outer masks.
        glStencilFunc(GL_NEVER, static_cast<GLint>(top->bit), top->bit);
        glStencilOp(top->inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    } else if (top && !mask && top->testMask) {
        glEnable(GL_STENCIL_TEST);
        // Content shows only where the bits of this mask and of those around it are all set. Two
        // nested masks give a test mask of 1 | 2 = 3, so a pixel holding just 1 lies outside the
        // inner mask and is skipped.
        glStencilFunc(GL_EQUAL, static_cast<GLint>(top->testMask), top->testMask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

// Gives each nested mask in a level its own stencil bit: depth 0 uses 1, depth 1 uses 2, depth 2
// uses 4. Only the screen is expected to have a stencil buffer. A mask without a bit inherits the
// outer test mask, so its content is still clipped by the masks around it.
void Gles2Renderer::beginStencilMask(bool inverted) {
    flush();
    noteStencilMask(inverted);
    StencilLevel level;
    level.inverted = inverted;
    level.levelDepth = m_levels.size();
    const StencilLevel* outer = m_stencils.empty() ? nullptr : &m_stencils.back();
    GLuint outerMask = outer && outer->levelDepth == level.levelDepth ? outer->testMask : 0;
    size_t depth =
        static_cast<size_t>(std::count_if(m_stencils.begin(), m_stencils.end(), [&](const StencilLevel& s) {
            return s.levelDepth == level.levelDepth;
        }));
    level.usable = m_levels.size() == 1 && static_cast<int>(depth) < screenStencilBits();
    if (!level.usable && m_levels.size() == 1 && screenStencilBits() == 0 && beginOffscreenMask(level))
        return;
    if (level.usable) {
        level.bit = 1u << depth;
        level.testMask = outerMask | level.bit;
        // An inverted mask starts as "visible everywhere" and the mask punches it out.
        glStencilMask(level.bit);
        // The write mask set just before limits this clear to the new bit, so 0xff sets one bit
        // and not eight. Outer masks keep their shape.
        glClearStencil(inverted ? 0xff : 0);
        glClear(GL_STENCIL_BUFFER_BIT);
    } else {
        level.testMask = outerMask;
        if (!m_reportedStencil) {
            logError("Gles2Renderer: no stencil bit left for a clipping mask (%s); content draws unclipped",
                     m_levels.size() > 1 ? "render targets have no stencil buffer" : "nested too deep");
            m_reportedStencil = true;
        }
    }
    m_stencils.push_back(level);
    applyStencil();
}

// The screen has no stencil buffer: the mask goes to an offscreen target (see OffscreenMask).
bool Gles2Renderer::beginOffscreenMask(StencilLevel& level) {
    const Level& screen = m_levels.front();
    level.offscreen = true;
    m_stencils.push_back(level);
    if (!m_offscreenMask.beginMask(*this, screen.pixelWidth, screen.pixelHeight, screen.designArea)) {
        m_stencils.pop_back();
        return false;
    }
    // While this is set, prepareDraw() replaces the blend function of each batch by the one meant
    // for masks.
    m_maskBlend = true;
    return true;
}

void Gles2Renderer::beginStencilContent() {
    if (m_stencils.empty() || m_stencils.back().phase != StencilPhase::Mask) {
        logError("Gles2Renderer: beginStencilContent without a mask");
        return;
    }
    // The mask's queued quads must be drawn before the phase changes, while colour writes are
    // still off or the mask blend is still in force.
    flush();
    m_stencils.back().phase = StencilPhase::Content;
    noteStencilContent();
    if (m_stencils.back().offscreen) {
        m_maskBlend = false;
        m_offscreenMask.beginContent(*this);
        return;
    }
    applyStencil();
}

void Gles2Renderer::endStencil() {
    if (m_stencils.empty()) {
        logError("Gles2Renderer: endStencil without a mask");
        return;
    }
    flush();
    // Copied rather than referenced, because pop_back() ends the life of the element while its
    // fields are still needed below.
    const StencilLevel level = m_stencils.back();
    m_stencils.pop_back();
    noteStencilEnd();
    if (level.offscreen) {
        // A mask that never reached its content still ends its target.
        if (level.phase == StencilPhase::Mask) {
            m_maskBlend = false;
            m_offscreenMask.beginContent(*this);
        }
        m_offscreenMask.end(*this, level.inverted);
        return;
    }
    applyStencil();
}

bool Gles2Renderer::isDrawable(Texture2D& texture) const {
    if (texture.getOwner() != this || texture.getName() == 0) return false;
    // Sampling the texture being drawn into is undefined in GL.
    const RenderTarget* target = m_levels.back().target;
    return !target || target->texture() != &texture;
}

// Copies behind the quads already pending, without a bounds check: the caller has to make sure
// that the pending count plus `count` does not exceed kMaxBatchQuads.
void Gles2Renderer::appendQuads(const Quad* quads, size_t count) {
    static_assert(std::is_trivially_copyable_v<Quad>);
    void* out = &m_quads[pendingQuadCount()];
    // A single quad is common (a colour layer, a progress bar): a fixed-size copy is inlined, not a call
    // to memcpy.
    if (count == 1)
        std::memcpy(out, quads, sizeof(Quad));
    else
        std::memcpy(out, quads, count * sizeof(Quad));
}

// The next free place in the array, for writing a quad directly instead of copying it in. It needs
// a batch that is not full.
Quad& Gles2Renderer::pendingSlot() {
    return m_quads[pendingQuadCount()];
}

// Counts only binds made for drawing that really reach GL; uploads bind directly and are not
// included.
void Gles2Renderer::bindTexture(GLuint name) {
    if (name == m_boundTexture) return;
    glBindTexture(GL_TEXTURE_2D, name);
    m_boundTexture = name;
    ++mutableStats().textureBinds;
}

void Gles2Renderer::useProgram(Gles2Program& program) {
    if (program.name() != m_currentProgram) {
        glUseProgram(program.name());
        m_currentProgram = program.name();
    }
    // Uniforms belong to a program, so each one remembers the stamp it was last sent and catches
    // up when next used. On the screen an area from 0 to 960 gives sx = 2/960 and tx = -1, mapping
    // x = 0 to -1 and x = 960 to 1. Negating sy and ty for a target puts the top of the area in
    // the first texture row.
    if (program.projectionStamp != m_projectionStamp) {
        const Level& level = m_levels.back();
        const Rect& area = level.designArea;
        float w = area.size.width != 0.f ? area.size.width : 1.f;
        float h = area.size.height != 0.f ? area.size.height : 1.f;
        float sx = 2.f / w;
        float sy = 2.f / h;
        float tx = -1.f - sx * area.getMinX();
        float ty = -1.f - sy * area.getMinY();
        if (level.flipped) {
            sy = -sy;
            ty = -ty;
        }
        glUniform4f(program.projectionLocation(), sx, sy, tx, ty);
        program.projectionStamp = m_projectionStamp;
    }
}

void Gles2Renderer::setBlend(const BlendFunc& blend) {
    if (blend == m_blend) return;
    glBlendFunc(blend.src, blend.dst);
    m_blend = blend;
}

// The program must be in use before its uniforms are set, since glUniform calls act on the current
// program. The threshold is remembered per program and sent again only when it differs.
void Gles2Renderer::prepareDraw(const BatchKey& key) {
    Gles2Program& program = m_programs[key.shader == ShaderKind::TextureAlphaTest ? 1 : 0];
    useProgram(program);
    if (key.shader == ShaderKind::TextureAlphaTest && program.threshold != key.alphaThreshold) {
        glUniform1f(program.thresholdLocation(), key.alphaThreshold);
        program.threshold = key.alphaThreshold;
    }
    bindTexture(key.texture->getName());
    setBlend(m_maskBlend ? detail::OffscreenMask::kMaskBlend : key.blend);
}

void Gles2Renderer::drawBatch(const BatchKey& key, size_t quadCount) {
    prepareDraw(key);
    // The null pointer is an offset of 0 into the bound quad index buffer. Quads therefore have to
    // start at the front of m_quads.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
}

// Reuses m_quads as vertex storage, so the attribute pointers stay as they are. Nothing here
// checks sizes: the vertices must fit in kMaxBatchQuads * 4 and the indices in kMaxBatchIndices.
// The quad index buffer is bound again at the end because drawBatch() counts on it.
void Gles2Renderer::drawIndexed(const BatchKey& key, const V2F_C4B_T2F* vertices, size_t vertexCount,
                                const uint16_t* indices, size_t indexCount) {
    prepareDraw(key);
    // The pending batch was flushed first, so its vertices may be overwritten.
    std::memcpy(static_cast<void*>(m_quads.data()), vertices, vertexCount * sizeof(V2F_C4B_T2F));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_meshIndexBuffer);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexCount * sizeof(uint16_t)),
                    indices);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndexBuffer);
}

void Gles2Renderer::freeTextureHandle(Texture2D& texture) {
    GLuint name = texture.getName();
    if (!name) return;
    // GL may hand a deleted name out again. If the cache still held it, bindTexture() would take a
    // new texture with that name for the bound one and skip the bind.
    if (name == m_boundTexture) m_boundTexture = kUnknown;
    glDeleteTextures(1, &name);
    texture.setName(0);
}

}  // namespace engine
