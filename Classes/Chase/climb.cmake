# The climbing-thief scene.
target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ClimbLayer.cpp
)
