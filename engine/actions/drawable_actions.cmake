target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Animate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Animation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressFromTo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressTo.cpp
)
