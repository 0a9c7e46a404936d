// SDL2's own 2D renderer on its GLES2 driver: one SDL_RenderCopyExF per sprite, batching on.
#include <SDL.h>

#include <cstdio>
#include <vector>

#include "common/Args.h"
#include "common/Measure.h"
#include "common/Motion.h"
#include "common/Report.h"

int main(int argc, char** argv) {
    const vfbench::Args args = vfbench::Args::parse(argc, argv);
    // SDL reads these hints when it creates the renderer, so they have to be set before that.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // Naming a driver turns SDL's batching off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("SDL2 renderer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          vfbench::kScreenWidth, vfbench::kScreenHeight, 0);
    // A failed window leaves the renderer null as well, so the one check below covers both.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    // The driver hint is only a preference; the name read here puts the driver really in use on
    // the result line.
    SDL_GetRendererInfo(renderer, &info);
    // RGBA32 means bytes in the order r, g, b, a on any machine, which makes the pitch four bytes
    // per pixel.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, args.size, args.size);
    std::vector<uint8_t> white(static_cast<size_t>(args.size) * args.size * 4, 255);
    SDL_UpdateTexture(texture, nullptr, white.data(), args.size * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    const std::vector<vfbench::SpriteMotion> motions = vfbench::makeMotions(args.n);
    const float edge = static_cast<float>(args.size);
    long frame = 0;
    const vfbench::FrameTimes times = vfbench::timeFrames(args.warmup, args.frames, [&] {
        const double t = static_cast<double>(++frame) * vfbench::kFrameSeconds;
        const float leg = vfbench::legFraction(t);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const vfbench::SpriteMotion& m : motions) {
            // The tint belongs to the shared texture, not to the copy, so it must be set again
            // before each sprite.
            SDL_SetTextureColorMod(texture, m.r, m.g, m.b);
            // SDL's y runs down; its angle is clockwise on screen, as ours is.
            const SDL_FRect dst{m.x + m.dx * leg - edge / 2,
                                vfbench::kScreenHeight - (m.y + m.dy * leg) - edge / 2, edge, edge};
            // `dst` is placed by its top left corner and the null centre turns it about its
            // middle. With edge 32, a sprite at (100, 700) gets its corner at (84, 52): 100 - 16
            // and 768 - 700 - 16.
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, m.rotation + m.spin * t, nullptr,
                              SDL_FLIP_NONE);
        }
        // Batched copies wait in a queue that presenting flushes, so this call must be inside the
        // timed frame for the drawing to be counted.
        SDL_RenderPresent(renderer);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    });
    vfbench::Report("sdl2_renderer")
        .add("n", args.n)
        .add("size", args.size)
        .times(times)
        .add("driver", info.name)
        .add("rss_mb", vfbench::peakRssMb());
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
