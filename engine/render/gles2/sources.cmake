target_sources(engine_gles2 PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EglOffscreenContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Gles2Program.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Gles2RenderTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Gles2Renderer.cpp
)
