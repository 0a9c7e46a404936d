target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ResumeLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Thief.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TouchLayer.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/race.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/climb.cmake)
