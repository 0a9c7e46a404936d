target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GameController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameLayerBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeypadDispatchCenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundUtil.cpp
)
