target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Action.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ActionEase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ActionInstant.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ActionInterval.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ActionStorage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Blink.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CallFunc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CallFuncN.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CatmullRomTo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayTime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EaseBounceOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EaseExponentialOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EaseSineIn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EaseSineOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FadeIn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FadeOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FadeTo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Hide.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JumpBy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JumpTo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoveBy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MoveTo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Place.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RemoveSelf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Repeat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RepeatForever.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RotateBy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RotateTo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScaleBy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScaleTo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Sequence.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Show.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Spawn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TargetedAction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TintTo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ToggleVisibility.cpp
)
# The action manager lives in core but belongs with the actions it runs.
get_filename_component(VF_ACTION_MANAGER_SOURCE "${CMAKE_CURRENT_LIST_DIR}/../core/ActionManager.cpp" ABSOLUTE)
target_sources(engine PRIVATE ${VF_ACTION_MANAGER_SOURCE})
include(${CMAKE_CURRENT_LIST_DIR}/drawable_actions.cmake)
