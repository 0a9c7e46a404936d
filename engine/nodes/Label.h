#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAlignment.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace detail {
class FontAtlas;
}

// A line or block of UTF-8 text in a TrueType font, drawn from a glyph atlas shared by every label of
// the same font and size (normally in one draw call). Anchored at its centre. Without a box the
// content size is the text's extent; with one, each non-zero side of the box is the content size on
// that axis, lines wrap inside its width and the text is aligned within it. The glyphs are white
// coverage tinted by the displayed colour and opacity. Glyph quads are laid out again only when the
// text, box, or alignment changes.
class Label : public Node {
public:
    // Null, with the line "Label: cannot load font '<fontFile>'", when the font is missing or broken.
    // `fontSize` is in design units (= pixels).
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions = Size(0, 0), TextHAlignment h = TextHAlignment::Left,
                         TextVAlignment v = TextVAlignment::Top);
    ~Label() override;

    bool initWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                      const Size& dimensions, TextHAlignment h, TextVAlignment v);
    const char* getClassName() const override { return "Label"; }

    // Bytes that are not valid UTF-8 show as U+FFFD.
    void setString(const std::string& utf8);
    const std::string& getString() const { return m_text; }
    // (0, 0) for no box; a zero height lets the box grow to fit the wrapped text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlignment h);
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(TextVAlignment v);
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

    const std::string& getFontFile() const { return m_fontFile; }
    float getFontSize() const { return m_fontSize; }
    size_t getLineCount() const { return m_layout.lineCount(); }
    float getLineHeight() const;
    // The widest laid-out line (0 for no text): what the text takes of its box.
    float getTextWidth() const;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    Label();

private:
    void relayout();
    void updateQuads(const AffineTransform& nodeToWorld, const Color4B& color);

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize = 0.f;
    Size m_dimensions;
    TextHAlignment m_hAlignment = TextHAlignment::Left;
    TextVAlignment m_vAlignment = TextVAlignment::Top;
    detail::FontAtlas* m_atlas = nullptr;

    std::vector<char32_t> m_codepoints;
    detail::TextLayout m_layout;
    std::vector<Quad> m_quads;  // the layout's quads in world space, as last drawn
    AffineTransform m_quadTransform;
    Color4B m_quadColor;
    bool m_quadsDirty = true;
};

}  // namespace engine
