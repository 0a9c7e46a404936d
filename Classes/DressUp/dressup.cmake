# The dress-up scene with its finish page and photo.
target_sources(vfgame PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DressFinishPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DressPhoto.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DressUpLayer.cpp
)
