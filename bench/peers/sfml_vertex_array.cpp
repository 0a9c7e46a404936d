// SFML 2.5 with every sprite as two triangles of one sf::VertexArray, drawn in one call per frame.
#include <cmath>
#include <numbers>

#include "common/Args.h"
#include "common/Measure.h"
#include "common/Report.h"
#include "peers/SfmlScreen.h"

int main(int argc, char** argv) {
    const vfbench::Args args = vfbench::Args::parse(argc, argv);
    sf::RenderWindow window;
    vfpeers::openSfmlWindow(window, "SFML vertex array");
    sf::Texture texture;
    if (!vfpeers::makeWhiteTexture(texture, args.size)) return 1;
    const std::vector<vfbench::SpriteMotion> motions = vfbench::makeMotions(args.n);
    // sf::Triangles has no index list, so the two shared corners are stored twice: six vertices
    // per sprite. Sprite i owns slots 6i to 6i + 5, which are overwritten each frame.
    sf::VertexArray vertices(sf::Triangles, motions.size() * 6);
    const float half = args.size / 2.f;
    const float edge = static_cast<float>(args.size);
    long frame = 0;
    const vfbench::FrameTimes times = vfbench::timeFrames(args.warmup, args.frames, [&] {
        const double t = static_cast<double>(++frame) * vfbench::kFrameSeconds;
        const float leg = vfbench::legFraction(t);
        for (size_t i = 0; i < motions.size(); ++i) {
            const vfbench::SpriteMotion& m = motions[i];
            // One draw call has one transform for the whole array, so each sprite's turn must be
            // worked into its vertices here.
            const float radians =
                static_cast<float>(m.rotation + m.spin * t) * std::numbers::pi_v<float> / 180.f;
            const float c = std::cos(radians) * half;
            const float s = std::sin(radians) * half;
            const float x = m.x + m.dx * leg;
            // Flips the y-up motion for the y-down screen: 700 becomes 68.
            const float y = vfbench::kScreenHeight - (m.y + m.dy * leg);
            // Clockwise on a y-down screen: corner (px, py) goes to (x + px*c - py*s, y + px*s + py*c).
            const sf::Vector2f tl(x - c + s, y - s - c), tr(x + c + s, y + s - c);
            const sf::Vector2f bl(x - c - s, y - s + c), br(x + c - s, y + s + c);
            const sf::Color color(m.r, m.g, m.b);
            sf::Vertex* v = &vertices[i * 6];
            // SFML takes texture coordinates in pixels by default, so they run to `edge` and not
            // to 1.
            v[0] = sf::Vertex(tl, color, {0.f, 0.f});
            v[1] = sf::Vertex(tr, color, {edge, 0.f});
            v[2] = sf::Vertex(bl, color, {0.f, edge});
            v[3] = sf::Vertex(br, color, {edge, edge});
            v[4] = sf::Vertex(bl, color, {0.f, edge});
            v[5] = sf::Vertex(tr, color, {edge, 0.f});
        }
        window.clear(sf::Color::Black);
        // A vertex array holds no texture of its own; without these states the triangles would be
        // drawn with vertex colours alone.
        window.draw(vertices, sf::RenderStates(&texture));
        window.display();
        vfpeers::drainEvents(window);
    });
    vfbench::Report("sfml_vertex_array")
        .add("n", args.n)
        .add("size", args.size)
        .times(times)
        .add("draw_calls", 1)
        .add("rss_mb", vfbench::peakRssMb());
    return 0;
}
