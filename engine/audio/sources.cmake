target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AudioEngine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoopSoundPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recording/RecordingAudioBackend.cpp
)
