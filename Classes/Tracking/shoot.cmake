# The find-the-animal components and the game-over board.
target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GameOverBoard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShootTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShootTimeLayer.cpp
)
