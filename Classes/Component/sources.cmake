target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GridlarkHelper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Util.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VornActionManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VornVisibleRect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenFit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DogSprite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FootPrint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrawlTexture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThiefSprite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RunnerLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CountdownPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleRecipe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShownBand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptionedButton.cpp
)
