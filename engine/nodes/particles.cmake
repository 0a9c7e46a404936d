target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ParticleConfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleTexture.cpp
)
