/*
 * Turns a pair of shader sources into a linked program and looks up its uniform locations. build()
 * assigns the members only once linking has worked, and it needs a current GL context, as does
 * destroy().
 */
#include "engine/render/gles2/Gles2Program.h"

#include "engine/base/Log.h"

namespace engine::detail {
namespace {

// Returns a shader the caller must delete, or 0 after a failed compile has been logged.
GLuint compile(const char* label, GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    logError("Gles2Program: %s %s shader does not compile: %s", label,
             type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool Gles2Program::build(const char* label, const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = compile(label, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compile(label, GL_FRAGMENT_SHADER, fragmentSource);
    // Both shaders are compiled before this test, so one attempt logs the errors of both.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Slot bindings take effect at the next link, so they must come before glLinkProgram().
    glBindAttribLocation(program, kPositionSlot, "a_position");
    glBindAttribLocation(program, kColorSlot, "a_color");
    glBindAttribLocation(program, kTexCoordSlot, "a_texCoord");
    glLinkProgram(program);
    // The program keeps the compiled code; the shader objects are no longer needed.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        logError("Gles2Program: %s program does not link: %s", label, info);
        glDeleteProgram(program);
        return false;
    }
    m_program = program;
    m_projection = glGetUniformLocation(program, "u_projection");
    m_texture = glGetUniformLocation(program, "u_texture");
    m_threshold = glGetUniformLocation(program, "u_alphaThreshold");
    // A newly linked program has been sent no projection or threshold, so the remembered values go
    // back to their starting state.
    projectionStamp = 0;
    threshold = -1.f;
    // glUniform1i() acts on the program in use. Sampler 0 means texture unit 0, the unit the
    // renderer keeps active.
    glUseProgram(program);
    glUniform1i(m_texture, 0);
    return true;
}

void Gles2Program::destroy() {
    if (m_program) glDeleteProgram(m_program);
    forget();
}

}  // namespace engine::detail
