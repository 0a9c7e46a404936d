target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SleepLayer.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/track.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/shoot.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/find.cmake)
