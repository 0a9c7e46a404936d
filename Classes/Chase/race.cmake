target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RaceLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RaceRoad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EnergyBarPlace.cpp
)
