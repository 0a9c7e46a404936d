/*
 * Turns UTF-8 text into tinted glyph quads and draws them. The string is decoded into code points,
 * relayout() turns those into local-space quads and glyph runs, and draw() moves the quads into
 * world space when the layout, the transform or the colour has changed. Setters given the value
 * they already hold return early and cost no layout. Until initWithFont() has succeeded there is
 * no atlas, and both layout and drawing do nothing.
 */
#include "engine/nodes/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontAtlasCache.h"
#include "engine/render/Utf8.h"

namespace engine {

Label::Label() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

Label::~Label() {
    safeRelease(m_atlas);
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* label = new Label();
    if (!label->initWithFont(text, fontFile, fontSize, dimensions, h, v)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    // Glyphs are rendered at whole pixel sizes; anything below one pixel cannot show.
    const long pixelSize = std::isfinite(fontSize) ? std::lround(fontSize) : 0;
    // A size of 0.4 rounds to 0 and fails like a missing font, while 0.5 rounds up to 1. NaN and
    // infinity become 0 first, because lround has no defined result for them.
    detail::FontAtlas* atlas =
        pixelSize > 0 ? FontAtlasCache::getInstance()->atlasFor(fontFile, static_cast<int>(pixelSize))
                      : nullptr;
    if (!atlas) {
        logError("Label: cannot load font '%s'", fontFile.c_str());
        return false;
    }
    assignRetained(m_atlas, atlas);
    m_fontFile = fontFile;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlignment = h;
    m_vAlignment = v;
    m_text = text;
    detail::decodeUtf8(m_text, m_codepoints);
    // Comes last because relayout() reads the atlas, code points, box and alignments from the
    // members.
    relayout();
    return true;
}

void Label::setString(const std::string& utf8) {
    if (utf8 == m_text) return;
    m_text = utf8;
    detail::decodeUtf8(m_text, m_codepoints);
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == m_dimensions) return;
    m_dimensions = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    if (h == m_hAlignment) return;
    m_hAlignment = h;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    if (v == m_vAlignment) return;
    m_vAlignment = v;
    relayout();
}

float Label::getTextWidth() const {
    float widest = 0.f;
    for (size_t line = 0; line < m_layout.lineCount(); ++line)
        widest = std::max(widest, m_layout.lineWidth(line));
    return widest;
}

float Label::getLineHeight() const {
    return m_atlas ? m_atlas->lineHeight() : 0.f;
}

void Label::relayout() {
    if (!m_atlas) return;
    m_layout.layout(m_codepoints, *m_atlas, m_dimensions, m_hAlignment, m_vAlignment);
    // Only the count is right here; the contents stay stale until the dirty flag makes the next
    // draw() refill them. The count must match the layout's, since draw() indexes m_quads with the
    // layout's run positions.
    m_quads.resize(m_layout.quads().size());
    m_quadsDirty = true;
    setContentSize(m_layout.contentSize());
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !m_atlas || m_quads.empty()) return;
    m_atlas->prepareTextures(renderer);
    const uint8_t a = m_displayedOpacity;
    // The blend function expects premultiplied colour, so each channel is scaled by the opacity:
    // 200 at opacity 128 gives 200 * 128 / 255 = 100.
    const Color4B color(static_cast<uint8_t>(m_displayedColor.r * a / 255),
                        static_cast<uint8_t>(m_displayedColor.g * a / 255),
                        static_cast<uint8_t>(m_displayedColor.b * a / 255), a);
    if (m_quadsDirty || !(nodeToWorld == m_quadTransform) || color != m_quadColor)
        updateQuads(nodeToWorld, color);
    for (const detail::GlyphRun& run : m_layout.runs()) {
        Texture2D* texture = m_atlas->pageTexture(run.page);
        // A run whose page has no texture is skipped, and the other runs still draw.
        if (texture)
            renderer->drawQuads(m_quads.data() + run.first, run.count, texture,
                                BlendFunc::alphaPremultiplied());
    }
}

void Label::updateQuads(const AffineTransform& nodeToWorld, const Color4B& color) {
    const std::vector<Quad>& local = m_layout.quads();
    auto place = [&](const V2F_C4B_T2F& from, V2F_C4B_T2F& to) {
        to.position = nodeToWorld.apply(from.position);
        to.color = color;
        to.u = from.u;
        to.v = from.v;
    };
    for (size_t i = 0; i < local.size(); ++i) {
        place(local[i].bl, m_quads[i].bl);
        place(local[i].br, m_quads[i].br);
        place(local[i].tl, m_quads[i].tl);
        place(local[i].tr, m_quads[i].tr);
    }
    // Remembered so that a label that keeps its place and colour reuses its quads next frame.
    m_quadTransform = nodeToWorld;
    m_quadColor = color;
    m_quadsDirty = false;
}

}  // namespace engine
