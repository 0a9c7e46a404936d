// The practical limit: the sprite workload written straight against GLES2. Each frame rebuilds one
// vertex array on the CPU, uploads it and draws every sprite in a single call (32-bit indices).
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "common/Args.h"
#include "common/Measure.h"
#include "common/Motion.h"
#include "common/Report.h"
#include "peers/SdlGlesWindow.h"

namespace {

// One interleaved vertex of 20 bytes: 8 for position, 4 for colour and 8 for texture coordinates.
// The attribute pointers in main take stride and offsets from this struct, but their component
// counts and types must be kept in step by hand.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
})";

const char* const kFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; })";

// A source that does not compile still yields a shader name; the failure shows up when makeProgram
// links and reads the link status.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint makeProgram() {
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    // Bindings take effect at the next link, so they must come before glLinkProgram. The vertex
    // setup in main relies on locations 0, 1 and 2.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

// The sprites' four corners at time t, centre-anchored, clockwise-positive degrees in a y-up space.
void buildVertices(const std::vector<vfbench::SpriteMotion>& motions, double t, float half,
                   std::vector<Vertex>& out) {
    // All sprites share one fraction, so it is worked out once per frame: t = 1.5 gives 0.5,
    // halfway back.
    const float leg = vfbench::legFraction(t);
    // Writes go through a raw pointer and never grow the vector, so `out` must already hold four
    // vertices per motion.
    Vertex* v = out.data();
    for (const vfbench::SpriteMotion& m : motions) {
        const float degrees = m.rotation + m.spin * static_cast<float>(t);
        const float radians = degrees * std::numbers::pi_v<float> / 180.f;
        // Half the edge is folded into the cosine and sine, so each corner needs only sums. With
        // half = 16 and 90 degrees, c is 0 and s is 16: the top left corner v[2] lands at (x + 16,
        // y + 16), the top right, which is a clockwise turn.
        const float c = std::cos(radians) * half;
        const float s = std::sin(radians) * half;
        const float x = m.x + m.dx * leg;
        const float y = m.y + m.dy * leg;
        const uint8_t a = 255;
        // Corner (px, py) in units of half an edge maps to (x + px*c + py*s, y - px*s + py*c).
        v[0] = {x - c - s, y + s - c, m.r, m.g, m.b, a, 0.f, 1.f};
        v[1] = {x + c - s, y - s - c, m.r, m.g, m.b, a, 1.f, 1.f};
        v[2] = {x - c + s, y + s + c, m.r, m.g, m.b, a, 0.f, 0.f};
        v[3] = {x + c + s, y - s + c, m.r, m.g, m.b, a, 1.f, 0.f};
        v += 4;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const vfbench::Args args = vfbench::Args::parse(argc, argv);
    vfpeers::SdlGlesWindow window;
    if (!window.open("raw GLES2")) return 1;
    // Core GLES2 has only 8 and 16-bit indices. The latter reach 65536 vertices, or 16384 sprites,
    // so bigger counts in one call need this extension. The query itself needs the context that
    // open() made current.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !std::strstr(extensions, "GL_OES_element_index_uint")) {
        std::fprintf(stderr, "raw_gles2 needs GL_OES_element_index_uint for one draw call\n");
        return 1;
    }
    GLuint program = makeProgram();
    if (!program) return 1;
    glUseProgram(program);
    // Scale 2 / size and offset -1 map pixels to clip space: x = 0 gives -1, 512 gives 0 and 1024
    // gives 1. The uniform goes to the program in use, hence glUseProgram first.
    glUniform4f(glGetUniformLocation(program, "u_projection"), 2.f / vfbench::kScreenWidth,
                2.f / vfbench::kScreenHeight, -1.f, -1.f);

    std::vector<uint8_t> white(static_cast<size_t>(args.size) * args.size * 4, 255);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded and GL's default minifying filter expects mipmaps, so the filter
    // must be changed. With clamping, this also lets GLES2 sample edges that are not a power of
    // two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, args.size, args.size, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());

    const auto count = static_cast<size_t>(args.n);
    std::vector<uint32_t> indices(count * 6);
    for (size_t q = 0; q < count; ++q) {
        const auto base = static_cast<uint32_t>(q * 4);
        // Two triangles share the diagonal between corners 1 and 2 and wind the same way. The
        // second sprite (q = 1) gets 4, 5, 6 and 7, 6, 5.
        const uint32_t quad[6] = {base, base + 1, base + 2, base + 3, base + 2, base + 1};
        std::memcpy(&indices[q * 6], quad, sizeof quad);
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // Reserves the storage once without data; each frame then overwrites it in place, so this size
    // must match that of `vertices`.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * 4 * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each pointer call records the buffer now bound to GL_ARRAY_BUFFER, so the vertex buffer must
    // be bound before these.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnable(GL_BLEND);
    // Blending for premultiplied colour. At alpha 255 the destination factor is 0, so a sprite
    // replaces what lies under it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, vfbench::kScreenWidth, vfbench::kScreenHeight);
    glClearColor(0.f, 0.f, 0.f, 1.f);

    const std::vector<vfbench::SpriteMotion> motions = vfbench::makeMotions(args.n);
    std::vector<Vertex> vertices(count * 4);
    long frame = 0;
    // Time comes from the frame number, not a clock, so the positions drawn do not depend on
    // speed. Warmup frames advance it too, and the first frame is at 1/60 second.
    const vfbench::FrameTimes times = vfbench::timeFrames(args.warmup, args.frames, [&] {
        buildVertices(motions, static_cast<double>(++frame) * vfbench::kFrameSeconds, args.size / 2.f,
                      vertices);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                        vertices.data());
        // With an element buffer bound, the null pointer means offset 0 in that buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        window.present();
    });
    vfbench::Report("raw_gles2")
        .add("n", args.n)
        .add("size", args.size)
        .times(times)
        .add("draw_calls", 1)
        .add("rss_mb", vfbench::peakRssMb());
    return 0;
}
