target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/QuadShaping.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RenderTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RendererBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShelfPacker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Texture2D.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextureAtlas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextureCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextureCoverage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TexturePrefetcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/null/FillCounter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/null/NullRenderer.cpp
)
