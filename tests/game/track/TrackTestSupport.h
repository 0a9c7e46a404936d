#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Component/FootPrint.h"
#include "Component/VornVisibleRect.h"
#include "Tracking/TrackLayer.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace vftest {

// One finger's step in a scripted stroke.
struct Step {
    enum Kind {
        Down,   // the finger goes down on the centre of footprint `a`
        Glide,  // moves to the centre of footprint `a` in short steps, as a finger does
        Jump,   // moves to the centre of footprint `a` in one move
        Gap,    // moves in short steps to half-way between footprints `a` and `b`, off every footprint
        Nudge,  // one move 10 units up and right, still on the same footprint
        Up,     // the finger lifts where it is
    };
    Kind kind;
    int a = 0;
    int b = 0;
};

// The tracking scene on a 4:3 screen (design, screen and trail coordinates agree) with the real
// pictures of the art pack, so the footprints stand where the game puts them.
class TrackSceneTest : public ::testing::Test {
protected:
    // Past the opening: the hand has finished at 10.65 s.
    static constexpr double kIntroSeconds = 11.0;

    void SetUp() override {
        for (const char* folder : {"Content/footprints", "Content/run", "Content/dogRun", "Content/thiefRun",
                                   "Content/UI", "UI/pen", "Particle"}) {
            std::filesystem::create_directories(m_env.root() / folder);
            std::filesystem::copy(std::filesystem::path(VF_RESOURCE_DIR) / folder, m_env.root() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        m_env.addSoundFiles();
        engine::FileUtils::getInstance()->purgeCachedEntries();
        m_env.settleSound();
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        m_bFlag = false;
    }

    void TearDown() override { m_env.settleSound(); }

    // Removes a pack picture before the scene is built.
    void removePicture(const std::string& name) {
        std::filesystem::remove(m_env.root() / name);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // Builds the scene and runs its first frame, in which it enters the stage.
    void startScene() {
        engine::Scene* scene = TrackLayer::scene();
        ASSERT_NE(scene, nullptr);
        m_layer = dynamic_cast<TrackLayer*>(scene->getChildren().front());
        m_director.director()->runWithScene(scene);
        m_director.runFrames(1);
    }

    void startGame() {
        startScene();
        m_director.runSeconds(kIntroSeconds);
    }

    engine::Vec2 centreOf(int tag) const {
        const engine::Rect zone = m_layer->getFootPrints().at(static_cast<size_t>(tag))->getRealRect();
        return engine::Vec2(zone.getMidX(), zone.getMidY());
    }

    // Short moves of at most 8 units from the finger's place to `to`.
    void glide(const engine::Vec2& to, int id) {
        const engine::Vec2 from = m_fingers[id];
        const int steps = std::max(1, static_cast<int>(std::ceil(from.distance(to) / 8.f)));
        for (int i = 1; i <= steps; ++i)
            m_director.touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)),
                                 id);
        m_fingers[id] = to;
    }

    void play(const std::vector<Step>& steps, int id = 0) {
        for (const Step& step : steps) {
            switch (step.kind) {
                case Step::Down:
                    m_fingers[id] = centreOf(step.a);
                    m_director.touchDown(m_fingers[id], id);
                    break;
                case Step::Glide:
                    glide(centreOf(step.a), id);
                    break;
                case Step::Jump:
                    m_fingers[id] = centreOf(step.a);
                    m_director.touchMove(m_fingers[id], id);
                    break;
                case Step::Gap:
                    glide((centreOf(step.a) + centreOf(step.b)) * 0.5f, id);
                    break;
                case Step::Nudge:
                    m_fingers[id] = m_fingers[id] + engine::Vec2(10.f, 10.f);
                    m_director.touchMove(m_fingers[id], id);
                    break;
                case Step::Up:
                    m_director.touchUp(m_fingers[id], id);
                    break;
            }
        }
    }

    GameTestEnvironment m_env;
    // After the environment, so the scene leaves the stage while its services still stand.
    HeadlessDirector m_director;
    TrackLayer* m_layer = nullptr;
    engine::Vec2 m_fingers[4];
};

}  // namespace vftest
