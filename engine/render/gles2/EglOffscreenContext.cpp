/*
 * Opens a GLES 2.0 context that has no window, gives it a framebuffer object to act as the screen,
 * and copies that screen back as an image. create() goes from display to configuration, context,
 * makeCurrent() and createScreen(), where later steps need the handles made by earlier ones. When
 * one of them fails, fail() keeps the message and calls destroy(), so a failed create() leaves no
 * context behind. m_width and m_height must be set before sizeScreen() runs, because it takes the
 * size from them; both createScreen() and resize() allocate through it.
 */
#include "engine/render/gles2/EglOffscreenContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Image.h"

namespace engine {
namespace {

// Accepts only whole words of the space-separated list, since strstr also finds a name inside a
// longer one. Looking for "GL_A" in "GL_AB GL_A", the hit at 0 is followed by 'B' and refused; the
// search resumes at 4, finds 6, and the terminator after it makes it a match. A null list counts
// as having no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name)) {
        // The test against the list start comes first, so p[-1] is not read before the string
        // begins.
        bool startsWord = p == list || p[-1] == ' ';
        bool endsWord = p[length] == '\0' || p[length] == ' ';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// eglGetError() reports on the latest EGL call of this thread and resets it, so call this before
// making another EGL call. The name passed in is only a label for the message.
std::string eglErrorText(const char* call) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%x)", call,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

}  // namespace

EglOffscreenContext::~EglOffscreenContext() {
    destroy();
}

// The argument is built before destroy() makes EGL calls of its own, so an error code in it is
// that of the failed step. destroy() leaves m_lastError alone, which keeps lastError() readable
// afterwards.
bool EglOffscreenContext::fail(const std::string& message) {
    m_lastError = "EglOffscreenContext: " + message;
    logError("%s", m_lastError.c_str());
    destroy();
    return false;
}

// On success m_display is an initialised display; on failure it is EGL_NO_DISPLAY, which destroy()
// takes to mean there is nothing to release.
bool EglOffscreenContext::openDisplay() {
    // Without client extensions this query fails and leaves an error behind; that is expected.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Reading the error also clears it, so it cannot turn up in a later message.
    eglGetError();
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
        hasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        // An extension function has to be looked up at run time; a null result falls through to
        // the default display.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (m_display != EGL_NO_DISPLAY && eglInitialize(m_display, nullptr, nullptr)) return true;
            m_display = EGL_NO_DISPLAY;
        }
    }
    m_display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (m_display != EGL_NO_DISPLAY && eglInitialize(m_display, nullptr, nullptr)) return true;
    m_display = EGL_NO_DISPLAY;
    return false;
}

bool EglOffscreenContext::create(int width, int height) {
    // Calling create() again starts over: the previous screen and context go first.
    destroy();
    m_lastError.clear();
    if (width <= 0 || height <= 0) return fail("a screen must have a positive size");
    if (!openDisplay())
        return fail("no EGL display (neither surfaceless nor default): " + eglErrorText("eglInitialize"));
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglErrorText("eglBindAPI"));

    // With this extension a context can be current without a surface, so m_surface stays
    // EGL_NO_SURFACE and makeCurrent() passes that on.
    bool surfaceless = hasExtension(eglQueryString(m_display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // A surface type of 0 asks for nothing. Leaving the attribute out would apply EGL's default,
    // which demands window support and could rule out configurations that are fine here.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL reports success even when no configuration matches, hence the separate test of the
    // count.
    if (!eglChooseConfig(m_display, configAttributes, &config, 1, &count) || count == 0)
        return fail("no RGBA8 GLES2 configuration: " + eglErrorText("eglChooseConfig"));

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
    if (m_context == EGL_NO_CONTEXT) return fail(eglErrorText("eglCreateContext"));
    if (!surfaceless) {
        // The pbuffer only makes the context current; drawing goes to the framebuffer object.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, config, pbufferAttributes);
        if (m_surface == EGL_NO_SURFACE) return fail(eglErrorText("eglCreatePbufferSurface"));
    }
    if (!makeCurrent()) return fail(eglErrorText("eglMakeCurrent"));

    m_width = width;
    m_height = height;
    if (!createScreen()) return false;
    log("EglOffscreenContext: %dx%d on %s (%s)", width, height,
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), surfaceless ? "surfaceless" : "pbuffer");
    return true;
}

bool EglOffscreenContext::createScreen() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool packed = hasExtension(extensions, "GL_OES_packed_depth_stencil");
    // The packed format puts stencil and depth into one renderbuffer, which is then attached at
    // both points below; otherwise there is a stencil and no depth.
    m_stencilFormat = packed ? GL_DEPTH24_STENCIL8_OES : GL_STENCIL_INDEX8;
    glGenTextures(1, &m_colorBuffer);
    glGenRenderbuffers(1, &m_stencilBuffer);
    // This must precede the attachments: binding the generated names inside sizeScreen() is what
    // creates the objects, and completeness needs their storage.
    if (!sizeScreen()) return false;

    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorBuffer, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_stencilBuffer);
    if (packed)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_stencilBuffer);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[64];
        std::snprintf(text, sizeof text, "the screen framebuffer is incomplete (0x%x)", status);
        return fail(text);
    }
    glViewport(0, 0, m_width, m_height);
    // Fresh storage has undefined contents, so the screen starts out transparent with a zero
    // stencil.
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

// (Re)allocates the colour and stencil storage at m_width x m_height, leaving the bindings as they were.
bool EglOffscreenContext::sizeScreen() {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (m_width > maxSize || m_height > maxSize) return fail("the screen is larger than GL allows");
    // A renderer sharing this context may remember which texture is bound, so the bindings are
    // saved here and put back at the end.
    GLint texture = 0, renderbuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glBindTexture(GL_TEXTURE_2D, m_colorBuffer);
    // Only level 0 is allocated, while GL's default minifying filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A null pointer allocates without filling, so after resize() the pixels are undefined until
    // something draws or clears.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, m_stencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, m_stencilFormat, m_width, m_height);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    return true;
}

bool EglOffscreenContext::resize(int width, int height) {
    if (!isValid() || !makeCurrent()) return fail("cannot resize the screen without a context");
    if (width <= 0 || height <= 0) return fail("cannot resize the screen to nothing");
    if (width == m_width && height == m_height) return true;
    // The framebuffer refers to the texture and renderbuffer by name, so giving these new storage
    // resizes the screen without attaching anything again.
    const int oldWidth = m_width, oldHeight = m_height;
    m_width = width;
    m_height = height;
    if (!sizeScreen()) {
        m_width = oldWidth;
        m_height = oldHeight;
        return false;
    }
    log("EglOffscreenContext: the screen is now %dx%d", width, height);
    return true;
}

bool EglOffscreenContext::makeCurrent() {
    if (m_display == EGL_NO_DISPLAY || m_context == EGL_NO_CONTEXT) return false;
    return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
}

void EglOffscreenContext::destroy() {
    if (m_display == EGL_NO_DISPLAY) return;
    // GL names can be deleted only while their context is current. If that fails, the names are
    // just dropped and the objects go with the context.
    if (m_context != EGL_NO_CONTEXT && makeCurrent()) {
        if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
        if (m_stencilBuffer) glDeleteRenderbuffers(1, &m_stencilBuffer);
        if (m_colorBuffer) glDeleteTextures(1, &m_colorBuffer);
    }
    m_framebuffer = m_stencilBuffer = m_colorBuffer = 0;
    // A context that is still current would only be marked for deletion, so it is unbound before
    // being destroyed.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
    if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
    // The display stays initialised: EGL hands out the same one every time, and terminating it makes
    // Mesa unload its driver, whose leftover allocations then show as leaks nobody can name.
    eglReleaseThread();
    m_context = EGL_NO_CONTEXT;
    m_surface = EGL_NO_SURFACE;
    m_display = EGL_NO_DISPLAY;
    m_width = m_height = 0;
}

bool EglOffscreenContext::readFrame(Image& out) {
    if (!isValid() || !makeCurrent()) {
        logError("EglOffscreenContext: readFrame without a context");
        return false;
    }
    // Errors left by earlier drawing are drained, so the check after glReadPixels reports on the
    // read itself.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint previous = 0;
    // The caller's framebuffer binding is restored after the read, whether or not the read worked.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    size_t rowBytes = static_cast<size_t>(m_width) * 4;
    std::vector<uint8_t> pixels(rowBytes * m_height);
    // Four bytes per pixel make a row length a multiple of 4, so this alignment adds no padding
    // and rowBytes is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLenum error = glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (error != GL_NO_ERROR) {
        logError("EglOffscreenContext: glReadPixels failed (GL error 0x%x)", error);
        return false;
    }
    // GL counts rows from the bottom; images run from the top.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        // For a height of 3, rows 0 and 2 trade places and the middle row stays where it is.
        std::swap_ranges(pixels.begin() + top * rowBytes, pixels.begin() + (top + 1) * rowBytes,
                         pixels.begin() + bottom * rowBytes);
    }
    return out.initWithRawData(pixels.data(), m_width, m_height, true);
}

}  // namespace engine
