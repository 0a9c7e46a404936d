target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CategoryLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CheerChild.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DRScrollView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ItemBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovableItem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Polygon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SelectBaseLayer.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/dressup.cmake)
