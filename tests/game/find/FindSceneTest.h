#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Chase/ClimbLayer.h"
#include "Component/GridlarkHelper.h"
#include "Component/VornVisibleRect.h"
#include "Shell/GameController.h"
#include "Tracking/GameOverBoard.h"
#include "Tracking/ShootLayer.h"
#include "Tracking/ShootTarget.h"
#include "Tracking/ShootTimeLayer.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace vftest {

// The find-the-animal scene on a 4:3 screen (design, screen and background coordinates agree) over a
// copy of the art pack, with a fixed random seed and the hint not yet earned.
class FindSceneTest : public ::testing::Test {
protected:
    static constexpr long kSeed = 20240611;
    static constexpr double kFrame = HeadlessDirector::kFrameSeconds;
    // When the first animal comes out and the countdown starts, counted from the end of the
    // entering transition.
    static constexpr double kGameStart = 2.0;

    void SetUp() override {
        for (const char* folder : {"Content/FindDeer", "Content/shot", "Content/UI", "Content/thief",
                                   "Content/thiefClimb", "Particle", "Sounds"}) {
            std::filesystem::create_directories(m_env.root() / folder);
            std::filesystem::copy(std::filesystem::path(VF_RESOURCE_DIR) / folder, m_env.root() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_previousSearchPaths = files->getSearchPaths();
        // The disappearing sound is named without its folder, as the game's search paths allow.
        files->addSearchPath("Sounds");
        files->purgeCachedEntries();
        m_env.settleSound();
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        GameController::getInstance()->setShowedTapDeer(false);
        srand48(kSeed);
    }

    void TearDown() override {
        GameController::getInstance()->setShowedTapDeer(false);
        engine::FileUtils::getInstance()->setSearchPaths(m_previousSearchPaths);
        m_env.settleSound();
    }

    // Removes pack pictures before the scene is built.
    void removePictures(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            std::filesystem::remove(m_env.root() / name);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // Runs the scene as the first one, so its entering transition ends as it enters; the timeline
    // counts from there.
    ShootLayer* show() {
        engine::Scene* scene = ShootLayer::scene();
        if (!scene) return nullptr;
        m_layer = dynamic_cast<ShootLayer*>(scene->getChildren().front());
        m_director.director()->runWithScene(scene);
        m_start = m_director.seconds();
        m_director.runFrames(1);
        return m_layer;
    }

    double timeline() const { return m_director.seconds() - m_start; }
    void runTo(double t) { m_director.runUntil(m_start + t); }

    // Every animal made so far; the trees keep the dead ones too.
    size_t spawned() const {
        return m_layer->getTree()->getChildrenCount() + m_layer->getFrontTree()->getChildrenCount();
    }
    // Runs frame by frame until a new animal comes out, at most until timeline time `limit`; it is
    // returned still at its starting place (null when none came).
    ShootTarget* nextTarget(double limit) {
        const size_t before = spawned();
        while (timeline() < limit) {
            m_director.runFrames(1);
            if (spawned() > before) return m_layer->getTargets().back();
        }
        return nullptr;
    }
    // The same, skipping animals of the other kind.
    ShootTarget* nextTargetOfKind(bool isFriend, double limit) {
        while (ShootTarget* target = nextTarget(limit))
            if (target->isFriend() == isFriend) return target;
        return nullptr;
    }
    // Spawns at once, as the timer does, until an animal of the kind is out; null if none in 50 tries.
    ShootTarget* spawnOfKind(bool isFriend) {
        for (int i = 0; i < 50; ++i) {
            const size_t before = spawned();
            m_layer->randomCreateTarget();
            if (spawned() == before) return nullptr;
            ShootTarget* target = m_layer->getTargets().back();
            if (target->isFriend() == isFriend) return target;
        }
        return nullptr;
    }

    static engine::Vec2 centreOf(const engine::Node* node) {
        return node->convertToWorldSpace(GridlarkHelper::getNodeCenterLocal(node));
    }
    void tapTarget(const ShootTarget* target) { m_director.tap(centreOf(target)); }
    // Finds animals as they come until the score is `stars`; friends are left alone.
    void findStars(int stars, double limit) {
        while (m_layer->getTimeLayer()->getScore() < stars) {
            ShootTarget* target = nextTargetOfKind(false, limit);
            ASSERT_NE(target, nullptr) << "no animal to find before " << limit << " s";
            tapTarget(target);
        }
    }

    // Seconds left on the countdown.
    float remaining() const {
        const ShootTimeLayer* time = m_layer->getTimeLayer();
        return time->getTime() * time->getTimeBar()->getPercentage() * 0.01f;
    }
    GameOverBoard* board() const {
        for (engine::Node* child : m_layer->getChildren())
            if (auto* found = dynamic_cast<GameOverBoard*>(child)) return found;
        return nullptr;
    }
    std::vector<engine::Sprite*> hands() const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : m_layer->getChildren())
            if (child->getLocalZOrder() == ShootLayer::kHandZOrder)
                found.push_back(static_cast<engine::Sprite*>(child));
        return found;
    }
    bool spawning() const { return m_layer->isScheduled("randomCreateTarget"); }
    // The climbing scene is on its way in, or in.
    bool climbSceneAsked() const {
        engine::Scene* scene = m_director.director()->getRunningScene();
        if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) scene = fade->getIncomingScene();
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<ClimbLayer*>(child)) return true;
        return false;
    }
    // Scenes that entered the stage after the one shown first.
    size_t scenesEnteredSince() const { return m_director.countLogLines("GameLayerBase::onEnter") - 1; }

    GameTestEnvironment m_env;
    // After the environment, so the scene leaves the stage while its services still stand.
    HeadlessDirector m_director;
    std::vector<std::string> m_previousSearchPaths;
    ShootLayer* m_layer = nullptr;
    double m_start = 0;
};

// A layer that claims and counts every touch it is offered, at a priority of its own.
class TouchProbe : public engine::Layer {
public:
    static TouchProbe* create(int priority) {
        auto* probe = new TouchProbe();
        probe->init();
        probe->autorelease();
        probe->setTouchPriority(priority);
        probe->setTouchEnabled(true);
        return probe;
    }
    bool onTouchBegan(engine::Touch* /*touch*/) override {
        ++m_iBegan;
        return true;
    }
    int began() const { return m_iBegan; }

private:
    TouchProbe() = default;
    int m_iBegan = 0;
};

}  // namespace vftest
