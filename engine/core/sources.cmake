target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Director.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FramePacer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GLView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeypadDispatcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NotificationCenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Scheduler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TouchDispatcher.cpp
)
