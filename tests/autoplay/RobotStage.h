#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/ScriptTarget.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "support/HeadlessDirector.h"

namespace vftest {

// What the robot sent: each touch with the frame it went out in.
class RecordingInput : public ScriptTarget {
public:
    struct Touch {
        int64_t frame;
        engine::TouchPhase phase;
        int id;
        engine::Vec2 at;
    };

    int64_t frame = 0;
    std::vector<Touch> touches;

    void touch(engine::TouchPhase phase, int id, const engine::Vec2& at) override {
        touches.push_back({frame, phase, id, at});
    }
    void back() override {}
    void background() override {}
    void foreground() override {}
    void adLoaded(int) override {}
    void adFailed(int, int) override {}
    void adShown(int) override {}
    void adDismissed(int) override {}

    // The frames touches went down in.
    std::vector<int64_t> downs() const {
        std::vector<int64_t> out;
        for (const Touch& t : touches)
            if (t.phase == engine::TouchPhase::Began) out.push_back(t.frame);
        return out;
    }
};

// A running scene holding one plain layer (the "game layer"), on a screen of the given frame size
// whose design resolution is 1024 x 768 (a 4:3 frame shows all of it), with optional unsafe edges.
class RobotStage {
public:
    explicit RobotStage(float frameWidth = 1024.f, float frameHeight = 768.f) {
        m_view.setFrameSize(frameWidth, frameHeight);
        m_view.setDesignResolutionSize(1024.f, 768.f, engine::ResolutionPolicy::NoBorder);
        m_stage.director()->setOpenGLView(&m_view);
        m_scene = engine::Scene::create();
        m_layer = engine::Layer::create();
        m_scene->addChild(m_layer);
        m_stage.director()->replaceScene(m_scene);
        m_stage.runFrames(1);
    }
    ~RobotStage() { m_stage.director()->setOpenGLView(nullptr); }

    void setInsets(float left, float top, float right, float bottom) {
        m_view.setSafeAreaInsets(engine::EdgeInsets{left, top, right, bottom});
    }
    engine::Scene* scene() const { return m_scene; }
    engine::Layer* layer() const { return m_layer; }
    HeadlessDirector& director() { return m_stage; }

    // Runs `frames` frames; before each, `beforeFrame(frame)` (the robot's turn) with the input's
    // frame set.
    void play(int frames, RecordingInput& input, const std::function<void(int64_t)>& beforeFrame) {
        for (int i = 0; i < frames; ++i) {
            input.frame = m_frame;
            beforeFrame(m_frame);
            m_stage.runFrames(1);
            ++m_frame;
        }
    }

private:
    engine::GLView m_view;
    HeadlessDirector m_stage;
    engine::Scene* m_scene = nullptr;
    engine::Layer* m_layer = nullptr;
    int64_t m_frame = 0;
};

}  // namespace vftest
