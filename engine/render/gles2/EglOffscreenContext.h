#pragma once

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <string>

namespace engine {

class Image;

// A GLES 2.0 context without a window, for the headless runner and pixel tests. It prefers Mesa's
// surfaceless platform and falls back to a pbuffer on the default display; either way the "screen"
// is a framebuffer object with an RGBA8 colour buffer and an 8-bit stencil, so drawing is the same
// on every driver. Hand framebuffer() to the renderer as its screen framebuffer.
class EglOffscreenContext {
public:
    EglOffscreenContext() = default;
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    // Creates the context, makes it current and sets up the screen. False with a log line (also kept
    // in lastError()) when EGL or GLES2 is not available.
    bool create(int width, int height);
    // Releases the screen and the context; the EGL display stays initialised. Safe to call twice.
    void destroy();
    bool makeCurrent();
    // Gives the screen a new size in the same context: its framebuffer keeps its name and every other GL
    // object lives on (a window or surface resized). False with a log line when the size is too large.
    bool resize(int width, int height);
    bool isValid() const { return m_context != EGL_NO_CONTEXT; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    GLuint framebuffer() const { return m_framebuffer; }
    // Reads the screen as RGBA8 rows from the top, premultiplied as drawn.
    bool readFrame(Image& out);
    const std::string& lastError() const { return m_lastError; }

private:
    bool fail(const std::string& message);
    bool openDisplay();
    bool createScreen();
    bool sizeScreen();

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
    GLuint m_framebuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_stencilBuffer = 0;
    GLenum m_stencilFormat = 0;
    int m_width = 0;
    int m_height = 0;
    std::string m_lastError;
};

}  // namespace engine
