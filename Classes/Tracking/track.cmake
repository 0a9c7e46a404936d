target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TrackLayer.cpp
)
