#pragma once

#include <GLES2/gl2.h>

namespace engine::detail {

// A linked shader program of the sprite pipeline, with its uniform locations. Attributes are bound to
// fixed slots so every program shares the vertex layout.
class Gles2Program {
public:
    static constexpr GLuint kPositionSlot = 0;
    static constexpr GLuint kColorSlot = 1;
    static constexpr GLuint kTexCoordSlot = 2;

    // Compiles and links; false with a log line naming `label` on failure.
    bool build(const char* label, const char* vertexSource, const char* fragmentSource);
    // Deletes the GL program (skip after a lost context: its name is gone already).
    void destroy();
    // Drops the name without deleting it.
    void forget() { *this = Gles2Program{}; }

    GLuint name() const { return m_program; }
    GLint projectionLocation() const { return m_projection; }
    GLint textureLocation() const { return m_texture; }
    GLint thresholdLocation() const { return m_threshold; }

    // Which projection the program was last given, so unchanged ones are not sent again.
    unsigned projectionStamp = 0;
    float threshold = -1.f;

private:
    GLuint m_program = 0;
    GLint m_projection = -1;
    GLint m_texture = -1;
    GLint m_threshold = -1;
};

}  // namespace engine::detail
