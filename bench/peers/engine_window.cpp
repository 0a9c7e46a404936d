// Our engine on the peers' terms: the sprite workload in an SDL GLES2 window, presented every frame.
#include <cstdio>

#include "common/Args.h"
#include "common/Measure.h"
#include "common/Report.h"
#include "common/SpriteScene.h"
#include "engine/core/Director.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "peers/SdlGlesWindow.h"

int main(int argc, char** argv) {
    const vfbench::Args args = vfbench::Args::parse(argc, argv);
    vfpeers::SdlGlesWindow window;
    if (!window.open("engine")) return 1;
    {
        // The inner block ends the renderer's life before `window` destroys the GL context it was
        // created on.
        auto renderer = engine::Gles2Renderer::create(0);
        if (!renderer) return 1;
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(renderer.get());
        director->runWithScene(vfbench::makeSpriteScene(renderer.get(), args.n, args.size, args.mode));
        // The buffer swap is part of the timed frame, so its cost counts in both figures.
        const vfbench::FrameTimes times = vfbench::timeFrames(args.warmup, args.frames, [&] {
            director->mainLoop();
            window.present();
        });
        // Report is a temporary here: its destructor finishes the line at the semicolon, before
        // the teardown below begins.
        vfbench::Report("engine")
            .add("n", args.n)
            .add("size", args.size)
            .times(times)
            .add("draw_calls", renderer->stats().drawCalls)
            .add("rss_mb", vfbench::peakRssMb());
        // Done while the renderer still exists, as the director was handed only a raw pointer to
        // it.
        director->reset();
    }
    return 0;
}
