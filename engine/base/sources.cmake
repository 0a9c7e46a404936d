target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AutoreleasePool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Ref.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlabPool.cpp
)
