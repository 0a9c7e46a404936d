target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AdLoadingLayerBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AdsLoadingLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AlumnAdapter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ButtonsLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExtensionLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameLayerBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HomeScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeypadDispatchCenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScenePictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundUtil.cpp
)
