target_sources(engine_sdlmixer PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SdlMixerAudioBackend.cpp
)
