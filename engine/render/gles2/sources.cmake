target_sources(engine_gles2 PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Gles2Program.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Gles2RenderTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Gles2Renderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OffscreenMask.cpp
)
# The browser draws into its page's WebGL context; offscreen EGL is for the desktop's tests and runner.
if(NOT EMSCRIPTEN)
    target_sources(engine_gles2 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EglOffscreenContext.cpp)
endif()
