#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "Shell/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/LoopSoundPlayer.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/ScreenSize.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/TexturePrefetcher.h"
#include "fuzz/FuzzSupport.h"

namespace vf::fuzz {

// Reads the input front to back; past its end every value is 0.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool done() const { return m_at >= m_size; }
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t word() {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= static_cast<uint32_t>(byte()) << shift;
        return value;
    }
    int32_t integer() { return static_cast<int32_t>(word()); }
    // Any bit pattern, NaNs and infinities among them.
    float real() {
        const uint32_t bits = word();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The view's state a host's numbers must never spoil: a frame inside the limits, a finite scale, a
// visible area, and a safe area inside it.
inline void checkView(const engine::GLView& view) {
    const engine::Size& frame = view.getFrameSize();
    if (!engine::isScreenSizeAllowed(static_cast<long long>(frame.width),
                                     static_cast<long long>(frame.height)) ||
        frame.width != std::floor(frame.width) || frame.height != std::floor(frame.height))
        broken("the frame left the allowed sizes");
    if (!(std::isfinite(view.getScaleX()) && view.getScaleX() > 0.f && std::isfinite(view.getScaleY()) &&
          view.getScaleY() > 0.f))
        broken("the view's scale is not a finite positive number");
    const engine::Size visible = view.getVisibleSize();
    const engine::Vec2 origin = view.getVisibleOrigin();
    if (!(std::isfinite(visible.width) && std::isfinite(visible.height) && visible.width > 0.f &&
          visible.height > 0.f && std::isfinite(origin.x) && std::isfinite(origin.y)))
        broken("the visible area is empty or not finite");
    const engine::EdgeInsets& insets = view.getSafeAreaInsets();
    if (!(insets.left >= 0.f && insets.top >= 0.f && insets.right >= 0.f && insets.bottom >= 0.f))
        broken("a negative safe area inset was kept");
    const engine::Rect safe = view.getSafeArea();
    // A pixel of slack for rounding at the edges.
    const float slackX = 1.f / view.getScaleX();
    const float slackY = 1.f / view.getScaleY();
    if (!(std::isfinite(safe.origin.x) && std::isfinite(safe.origin.y) && safe.size.width >= 0.f &&
          safe.size.height >= 0.f && safe.origin.x >= origin.x - slackX &&
          safe.origin.y >= origin.y - slackY &&
          safe.origin.x + safe.size.width <= origin.x + visible.width + slackX &&
          safe.origin.y + safe.size.height <= origin.y + visible.height + slackY))
        broken("the safe area is not finite or leaves the visible area");
}

struct HostInputOutcome {
    bool launched = false;  // the first surface was one a host accepts, and the game started on it
};

// The numbers a host hands the game, in any order over the running game: the first surface size
// (two int32, refused as every host refuses it when out of range), then up to 64 steps, each a byte
// picking one of: a resize (two int32), safe area insets (four int32), a touch (phase, int32 id, x
// and y as raw float bits, in screen pixels as hosts send them) or 1..8 frames or 1..4 seconds of them.
// Promises: the view stays sound after every step (checkView), the game keeps a running scene and does not
// end (only the back key, never sent here, leads to quitting).
inline HostInputOutcome driveHostInput(const uint8_t* data, size_t size) {
    HostInputOutcome outcome;
    InputReader in(data, size);
    const int32_t width = in.integer();
    const int32_t height = in.integer();
    if (!engine::isScreenSizeAllowed(width, height)) return outcome;

    // A first launch each time: nothing saved by an earlier input may steer this one.
    const std::filesystem::path folder = scratchFolder() / "host";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder / "writable", ignored);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(VF_RESOURCE_DIR);
    files->setWritablePath((folder / "writable").string());
    engine::KeyValueStore::getInstance()->setFilePath((folder / "settings.xml").string());
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::ManualClock clock;
    const auto runFrames = [&](int frames) {
        for (int i = 0; i < frames && !director->isEnded(); ++i) {
            director->mainLoop();
            clock.advanceMicroseconds(16667);
        }
    };
    {
        engine::GLView view;
        view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        director->setOpenGLView(&view);
        AppDelegate::setRandomSeedOverride(1);
        AppDelegate app;
        outcome.launched = app.run();
        if (!outcome.launched) broken("the game did not launch on an allowed surface");
        runFrames(1);
        checkView(view);
        for (int step = 0; step < 64 && !in.done(); ++step) {
            switch (in.byte() % 4) {
                case 0: {
                    const int32_t w = in.integer();
                    const int32_t h = in.integer();
                    app.resizeScreen(w, h);
                    break;
                }
                case 1: {
                    const int32_t left = in.integer();
                    const int32_t top = in.integer();
                    const int32_t right = in.integer();
                    const int32_t bottom = in.integer();
                    app.setSafeAreaInsets(left, top, right, bottom);
                    break;
                }
                case 2: {
                    const auto phase = static_cast<engine::TouchPhase>(in.byte() % 4);
                    const int32_t id = in.integer();
                    const float x = in.real();
                    const float y = in.real();
                    director->queueTouch(phase, id, x, y);
                    break;
                }
                default: {
                    // A few frames, or whole seconds so that later scenes (past the loading screen) are
                    // reached.
                    const uint8_t length = in.byte();
                    runFrames(length < 0x80 ? length % 8 + 1 : (length % 4 + 1) * 60);
                    break;
                }
            }
            checkView(view);
        }
        runFrames(2);
        checkView(view);
        if (director->isEnded() || !director->getRunningScene())
            broken("the game stopped under a host's input");
        // Nothing of this game may run on after it: pictures loading ahead, loops, scenes.
        engine::TexturePrefetcher::getInstance()->cancel();
        engine::LoopSoundPlayer::getInstance()->stopAll();
        director->reset();
    }
    AppDelegate::setRandomSeedOverride(std::nullopt);
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::KeyValueStore::getInstance()->setFilePath("");
    files->setWritablePath("");
    files->setSearchPaths({});
    files->setResourceRoot("");
    return outcome;
}

}  // namespace vf::fuzz
