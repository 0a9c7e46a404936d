#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Chase/ClimbLayer.h"
#include "Chase/Thief.h"
#include "Component/VornVisibleRect.h"
#include "Shell/GameController.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace vftest {

// The climbing scene on a 4:3 screen (design, screen and background coordinates agree) with the art
// pack's pictures, so the torch and the thieves have their real sizes, and a fixed random seed.
class ClimbSceneTest : public ::testing::Test {
protected:
    // The flicker ends and play starts at 3.6 s.
    static constexpr double kPlaySeconds = 3.8;
    static constexpr long kSeed = 20240611;
    // Where the torch starts, a thief standing under it (anchored at its top) and a finger on that thief.
    static constexpr engine::Vec2 kBeamCentre{512.f, 384.f};
    static constexpr engine::Vec2 kUnderBeam{512.f, 480.f};
    static constexpr engine::Vec2 kOnThief{512.f, 400.f};

    static constexpr const char* kCrawlLoop = "Sounds/19_thiefcrawl.mp3";
    static constexpr const char* kCountdownLoop = "Sounds/17_countdown.mp3";
    static constexpr const char* kLightBrokenLoop = "Sounds/18_lightbroken.mp3";
    static constexpr const char* kFocusSound = "Sounds/20_lightfocus1.mp3";
    static constexpr const char* kTapSound = "Sounds/21_tap.mp3";
    static constexpr const char* kThiefSound = "Sounds/4_thiefheihei.mp3";

    void SetUp() override {
        for (const char* folder : {"Content", "Particle", "UI", "fonts"}) {
            std::filesystem::create_directories(m_env.root() / folder);
            std::filesystem::copy(std::filesystem::path(VF_RESOURCE_DIR) / folder, m_env.root() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        m_env.addSoundFiles();
        engine::FileUtils::getInstance()->purgeCachedEntries();
        m_env.settleSound();
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        srand48(kSeed);
        GameController::getInstance()->setIsPlayingThiefCraw(false);
    }

    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        m_env.settleSound();
        GameController::getInstance()->setIsPlayingThiefCraw(false);
    }

    void removePicture(const std::string& name) {
        std::filesystem::remove(m_env.root() / name);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // Builds the scene and runs its first frame, in which it enters the stage.
    void startScene() {
        engine::Scene* scene = ClimbLayer::scene();
        ASSERT_NE(scene, nullptr);
        m_layer = dynamic_cast<ClimbLayer*>(scene->getChildren().front());
        ASSERT_NE(m_layer, nullptr);
        m_director.director()->runWithScene(scene);
        m_director.runFrames(1);
    }

    void startPlay() {
        startScene();
        m_director.runUntil(kPlaySeconds);
        ASSERT_EQ(m_layer->getState(), ClimbLayer::kStatePlaying);
    }

    // Every climbing thief but `keep` goes high up on the left, out of the beam and away from the finger.
    void clearWallBut(const Thief* keep) {
        for (Thief* thief : m_layer->getThieves())
            if (thief != keep && thief->getSatus() == kThiefStatusClimbing) thief->setPosition(150.f, 740.f);
    }

    // Four taps on `thief` under the beam; it is falling afterwards.
    void knockOff(Thief* thief) {
        for (int hit = 0; hit < 4; ++hit) {
            clearWallBut(thief);
            thief->setPosition(kUnderBeam);
            m_director.tap(kOnThief);
            if (hit < 3) m_director.runSeconds(0.2);
        }
    }

    // A new thief that climbs from the foot of the wall, knocked off at once.
    void knockOffNewThief() {
        m_layer->randomCreateTarget();
        knockOff(m_layer->getThieves().back());
    }

    void countPosts(const char* name, int& counter) {
        engine::NotificationCenter::getInstance()->addObserver(this, name,
                                                               [&counter](engine::Ref*) { ++counter; });
    }

    bool isLooping(const std::string& file) const {
        for (const auto& effect : m_env.audio().effects())
            if (effect.loop && !effect.paused && effect.name == file) return true;
        return false;
    }

    size_t effectCount(const char* file) const { return m_env.audio().count("playEffect", file); }

    // The layer's children of one class.
    int childrenOfClass(const engine::Node* parent, const std::string& name) const {
        int count = 0;
        for (const engine::Node* child : parent->getChildren())
            if (name == child->getClassName()) ++count;
        return count;
    }

    GameTestEnvironment m_env;
    // After the environment, so the scene leaves the stage while its services still stand.
    HeadlessDirector m_director;
    ClimbLayer* m_layer = nullptr;
};

}  // namespace vftest
