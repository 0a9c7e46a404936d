#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Shell/NotifyNames.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace runners_test {

inline constexpr const char* kDogPicture = "Content/run/role.png";
inline constexpr const char* kThiefPicture = "Content/run/target.png";
inline constexpr const char* kRunningSound = "Sounds/12_dogrunning.mp3";
inline constexpr const char* kCrashSound = "Sounds/13_dogcrash.mp3";
inline constexpr const char* kEnergySound = "Sounds/15_energy.mp3";

// A running scene with a "road" node in it (offset, so parent and world coordinates differ), the
// generated art pack behind a temporary root, the recording audio backend, and a journal of the
// dog's two notifications.
class RunnersTest : public ::testing::Test {
protected:
    static constexpr float kRoadX = 30.f;
    static constexpr float kRoadY = 20.f;

    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_previousSearchPaths = files->getSearchPaths();
        files->addSearchPath(VF_RESOURCE_DIR);
        files->purgeCachedEntries();
        m_env.addSoundFiles();
        m_env.settleSound();

        engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
        for (const char* name : {kNotifyDogDead, kNotifyShakeScreen})
            center->addObserver(this, name, [this, name](engine::Ref*) { m_posts.push_back(name); });

        m_scene = engine::Scene::create();
        m_road = engine::Node::create();
        m_road->setPosition(kRoadX, kRoadY);
        m_scene->addChild(m_road);
        m_director.director()->runWithScene(m_scene);
        m_director.runFrames(1);
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        engine::FileUtils::getInstance()->setSearchPaths(m_previousSearchPaths);
    }

    engine::RecordingAudioBackend& audio() { return m_env.audio(); }
    bool loopPlaying(const std::string& name) {
        for (const std::string& playing : audio().playingEffects())
            if (playing == name) return true;
        return false;
    }

    // Declared before the director, so the sound service still has its backend while nodes leave.
    vftest::GameTestEnvironment m_env;
    vftest::HeadlessDirector m_director;
    std::vector<std::string> m_previousSearchPaths;
    std::vector<std::string> m_posts;
    engine::Scene* m_scene = nullptr;
    engine::Node* m_road = nullptr;
};

}  // namespace runners_test
