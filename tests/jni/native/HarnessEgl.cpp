// The harness's GL threads' EGL contexts, as a GLSurfaceView makes them: a pbuffer window stand-in of
// the surface's size with RGBA8, depth 16 and the stencil bits asked for (0: the default config of a
// GLSurfaceView, which has none), current on the calling thread. Natives of GameProbe.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <jni.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace {

struct HarnessSurface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

EGLDisplay openDisplay() {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    eglGetError();
    EGLDisplay display = EGL_NO_DISPLAY;
    if (client && std::strstr(client, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return display;
}

// A config with exactly `stencilBits`: EGL treats the asked size as a minimum.
EGLConfig chooseConfig(EGLDisplay display, int stencilBits) {
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 16,
                                 EGL_STENCIL_SIZE,
                                 stencilBits,
                                 EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count <= 0) return nullptr;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(display, attributes, configs.data(), count, &count);
    for (EGLConfig config : configs) {
        EGLint stencil = -1;
        eglGetConfigAttrib(display, config, EGL_STENCIL_SIZE, &stencil);
        if (stencil == stencilBits) return config;
    }
    return nullptr;
}

}  // namespace

extern "C" {

// A handle for dropContext, or 0 (with a log line) when EGL cannot make it.
JNIEXPORT jlong JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_makeContext(JNIEnv*, jclass,
                                                                                      jint width, jint height,
                                                                                      jint stencilBits) {
    auto* made = new HarnessSurface();
    made->display = openDisplay();
    EGLConfig config = made->display != EGL_NO_DISPLAY ? chooseConfig(made->display, stencilBits) : nullptr;
    if (config && eglBindAPI(EGL_OPENGL_ES_API)) {
        const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        made->surface = eglCreatePbufferSurface(made->display, config, surfaceAttributes);
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        made->context = eglCreateContext(made->display, config, EGL_NO_CONTEXT, contextAttributes);
    }
    if (made->surface == EGL_NO_SURFACE || made->context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(made->display, made->surface, made->surface, made->context)) {
        engine::logError("harness: no EGL pbuffer context with %d stencil bits (EGL error 0x%x)", stencilBits,
                         static_cast<unsigned>(eglGetError()));
        if (made->context != EGL_NO_CONTEXT) eglDestroyContext(made->display, made->context);
        if (made->surface != EGL_NO_SURFACE) eglDestroySurface(made->display, made->surface);
        delete made;
        return 0;
    }
    return reinterpret_cast<jlong>(made);
}

// The context is lost as a GLSurfaceView loses it: released from its thread and destroyed.
JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_dropContext(JNIEnv*, jclass,
                                                                                     jlong handle) {
    auto* made = reinterpret_cast<HarnessSurface*>(handle);
    if (!made) return;
    eglMakeCurrent(made->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(made->display, made->context);
    eglDestroySurface(made->display, made->surface);
    eglReleaseThread();
    delete made;
}

}  // extern "C"
