# The find-the-animal scene.
target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ShootLayer.cpp
)
