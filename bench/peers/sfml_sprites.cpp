// SFML 2.5 with one sf::Sprite per sprite, each drawn with its own draw call as SFML does.
#include "common/Args.h"
#include "common/Measure.h"
#include "common/Report.h"
#include "peers/SfmlScreen.h"

int main(int argc, char** argv) {
    const vfbench::Args args = vfbench::Args::parse(argc, argv);
    sf::RenderWindow window;
    vfpeers::openSfmlWindow(window, "SFML sprites");
    sf::Texture texture;
    if (!vfpeers::makeWhiteTexture(texture, args.size)) return 1;
    const std::vector<vfbench::SpriteMotion> motions = vfbench::makeMotions(args.n);
    // Each sf::Sprite keeps a pointer to the texture, so `texture` must outlive the vector and
    // stay where it is.
    std::vector<sf::Sprite> sprites(motions.size(), sf::Sprite(texture));
    for (size_t i = 0; i < sprites.size(); ++i) {
        // The default origin is the top left corner; moving it to the middle makes setPosition
        // place the centre and rotation turn about it.
        sprites[i].setOrigin(args.size / 2.f, args.size / 2.f);
        sprites[i].setColor(sf::Color(motions[i].r, motions[i].g, motions[i].b));
    }
    long frame = 0;
    // Counting frames from 1, warmup included, gives every run the same positions at the same
    // frame however long the frames take.
    const vfbench::FrameTimes times = vfbench::timeFrames(args.warmup, args.frames, [&] {
        const double t = static_cast<double>(++frame) * vfbench::kFrameSeconds;
        const float leg = vfbench::legFraction(t);
        window.clear(sf::Color::Black);
        for (size_t i = 0; i < sprites.size(); ++i) {
            const vfbench::SpriteMotion& m = motions[i];
            // SFML's y runs down; its rotation is clockwise on screen, as ours is.
            sprites[i].setPosition(m.x + m.dx * leg, vfbench::kScreenHeight - (m.y + m.dy * leg));
            // The angle is set outright from t and not added to frame by frame, so no rounding
            // error builds up.
            sprites[i].setRotation(static_cast<float>(m.rotation + m.spin * t));
            window.draw(sprites[i]);
        }
        window.display();
        vfpeers::drainEvents(window);
    });
    // The draw call figure is not measured: it is `n`, as the loop makes one draw per sprite.
    vfbench::Report("sfml_sprites")
        .add("n", args.n)
        .add("size", args.size)
        .times(times)
        .add("draw_calls", args.n)
        .add("rss_mb", vfbench::peakRssMb());
    return 0;
}
