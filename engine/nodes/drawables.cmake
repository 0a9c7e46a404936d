target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ClippingNode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NineSliceSprite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RenderTexture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Sprite.cpp
)
