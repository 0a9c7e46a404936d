#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Chase/RaceLayer.h"
#include "Chase/RaceRoad.h"
#include "Component/DogSprite.h"
#include "Component/ThiefSprite.h"
#include "Component/VornVisibleRect.h"
#include "Shell/NotifyNames.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace vftest {

// The dog race on a 4:3 screen (design, screen and background coordinates agree) with the art pack's
// pictures, a fixed random seed and a journal of the race's notifications.
class RaceSceneTest : public ::testing::Test {
protected:
    static constexpr long kSeed = 20240611;
    // The main thief has arrived (at 1.9 s) and made the dog active.
    static constexpr double kActiveSeconds = 2.0;
    static constexpr float kSpeed = RaceLayer::kRoadSpeed;
    static constexpr const char* kCrashSound = "Sounds/13_dogcrash.mp3";
    static constexpr const char* kFoodSound = "Sounds/16_food.mp3";
    static constexpr const char* kStarSound = "Sounds/24_thiefhead.mp3";

    void SetUp() override {
        for (const char* folder : {"Content/run", "Content/dogRun", "Content/thiefRun", "Content/shot",
                                   "Content/UI", "Particle", "fonts"}) {
            std::filesystem::create_directories(m_env.root() / folder);
            std::filesystem::copy(std::filesystem::path(VF_RESOURCE_DIR) / folder, m_env.root() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        std::filesystem::copy_file(std::filesystem::path(VF_RESOURCE_DIR) / "Content/gameover.png",
                                   m_env.root() / "Content/gameover.png");
        m_env.addSoundFiles();
        engine::FileUtils::getInstance()->purgeCachedEntries();
        m_env.settleSound();
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        srand48(kSeed);
        engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
        for (const char* name : {kNotifyShowNextNotice, kNotifyShakeScreen, kNotifyDogDead})
            center->addObserver(this, name, [this, name](engine::Ref*) { m_posts.push_back(name); });
    }

    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        m_env.settleSound();
    }

    void removePicture(const std::string& name) {
        std::filesystem::remove(m_env.root() / name);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // Builds the race and runs its first frame, in which it enters the stage.
    void startScene() {
        engine::Scene* scene = RaceLayer::scene();
        ASSERT_NE(scene, nullptr);
        m_race = dynamic_cast<RaceLayer*>(scene->getChildren().front());
        ASSERT_NE(m_race, nullptr);
        m_director.director()->runWithScene(scene);
        m_director.runFrames(1);
    }

    // Far from the bar's buttons.
    void tap() { m_director.tap(engine::Vec2(512.f, 384.f)); }

    // Started by a tap during the intro, then waits for the dog to become active.
    void startActiveRace() {
        startScene();
        m_director.runUntil(0.5);
        tap();
        m_director.runUntil(kActiveSeconds);
        ASSERT_FALSE(dog()->getIsDead());
    }

    DogSprite* dog() const { return m_race->getDog(); }
    ThiefSprite* thief() const { return m_race->getThief(); }
    const RaceRoad& road() const { return m_race->getRoad(); }
    engine::Sprite* roadA() const { return road().getRoadA(); }
    engine::Sprite* roadB() const { return road().getRoadB(); }

    // Makes road B jump ahead on the next frame and returns the obstacle it was stocked with.
    engine::Sprite* restockRoadB() {
        roadB()->setPositionX(-roadB()->getContentSize().width + kSpeed);
        m_director.runFrames(1);
        EXPECT_EQ(road().getObstaclesB().size(), 1u);
        return road().getObstaclesB().empty() ? nullptr : road().getObstaclesB().front();
    }

    // Restocks road B until it carries an obstacle of `type`.
    engine::Sprite* restockRoadBWith(int type) {
        const std::string picture = "Content/run/obstacle_" + std::to_string(type) + ".png";
        for (int i = 0; i < 200; ++i) {
            quietRoad();
            engine::Sprite* obstacle = restockRoadB();
            if (obstacle && obstacle->getPictureName() == picture) return obstacle;
        }
        ADD_FAILURE() << "road B never carried " << picture;
        return nullptr;
    }

    // Moves an obstacle of road B so that, after the next road step, its collision rectangle ends
    // `reach` units to the right of the left edge of the dog's bump rectangle.
    void placeAtDog(engine::Sprite* obstacle, float reach) {
        const float left = dog()->getBumpRect().getMinX();
        const float width = obstacle->getContentSize().width;
        obstacle->setPositionX(left + reach + kSpeed - width - roadB()->getPositionX());
    }

    // Takes every obstacle off the road's height, so nothing trips the runners.
    void quietRoad() {
        for (const auto* list : {&road().getObstaclesA(), &road().getObstaclesB()})
            for (engine::Sprite* obstacle : *list)
                obstacle->setPositionY(-2000.f);
    }

    size_t posts(const char* name) const {
        return static_cast<size_t>(std::count(m_posts.begin(), m_posts.end(), std::string(name)));
    }
    size_t effects(const char* file) const { return m_env.audio().count("playEffect", file); }

    GameTestEnvironment m_env;
    // After the environment, so the scene leaves the stage while its services still stand.
    HeadlessDirector m_director;
    RaceLayer* m_race = nullptr;
    std::vector<std::string> m_posts;
};

}  // namespace vftest
