target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Layer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerColor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Node.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Scene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransitionFade.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/drawables.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/widgets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/label.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/particles.cmake)
