#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class Image;
class RenderTarget;
class Sprite;

// An offscreen RGBA8 picture that nodes draw into. Between begin() and end() every draw goes into it,
// with its lower-left corner at design point (0, 0) and one pixel per design unit; draw a node with
// node->visit(renderer, AffineTransform::identity()). Added to a scene it shows its contents through
// getSprite(), upright, centred on its own position (content size = its size, anchor in the middle).
//
// Only the part of it drawn into since it was last cleared to transparent is drawn on screen (none
// after such a clear), as long as its sprite is placed and blended as made.
//
// Context loss: by default it observes "event_come_to_background" (reads its pixels into a kept
// image, which the renderer also uses to rebuild the target after a lost context) and
// "event_come_to_foreground" (draws the kept pixels back). setKeepPixelsAcrossContextLoss(false)
// takes it off both notifications.
//
// It draws through the director's renderer of the time it was made. Without one (logic tests), or
// after the director switched renderers, every call is a safe no-op and those that answer say false.
class RenderTexture : public Node {
public:
    // Null, with a log line, for a size below 1 x 1.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool initWithSize(int width, int height);
    const char* getClassName() const override { return "RenderTexture"; }

    // Draws into it from now on, keeping what it holds. Pairs nest (a render texture may be drawn
    // into another while it is begun).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Replaces the contents with one colour (straight alpha).
    void clear(float r, float g, float b, float a);

    // Shows the contents; not a child, drawn by this node.
    Sprite* getSprite() const { return m_sprite; }

    // PNG (with alpha) or JPEG (without) by `isJpeg`; a name without extension gets ".jpg" or ".png",
    // one whose extension contradicts `isJpeg` is refused. A relative name lies under the writable
    // folder. Logs and returns false on failure.
    bool saveToFile(const std::string& fullPathOrName, bool isJpeg);
    // A copy of the pixels (reference count 1, the caller releases it), or null.
    Image* newImage();

    void setKeepPixelsAcrossContextLoss(bool keep);
    bool isKeepingPixelsAcrossContextLoss() const { return m_keepPixels; }

    // The sprite shares this node's time on the stage, so actions on it run.
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    RenderTexture();

private:
    // The renderer to draw through, or null (with a log line naming `call`) when it is gone.
    Renderer* usableRenderer(const char* call) const;
    bool readPixels(Image& out);
    // True when drawing only the target's drawn area shows the same picture.
    bool showsOnlyDrawnArea(const Renderer& renderer) const;
    void comeToBackground();
    void comeToForeground();

    Renderer* m_renderer = nullptr;
    std::unique_ptr<RenderTarget> m_target;
    Sprite* m_sprite = nullptr;
    Image* m_keptImage = nullptr;
    int m_beginDepth = 0;
    bool m_keepPixels = false;
};

}  // namespace engine
