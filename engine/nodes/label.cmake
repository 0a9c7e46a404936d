target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../render/FontAtlas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../render/FontAtlasCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../render/FontFace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../render/TextLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../render/Utf8.cpp
)
