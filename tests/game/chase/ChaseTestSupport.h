#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "Component/VornVisibleRect.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace vftest {

// One chase test's world: its own resources (the pictures asked for, the sounds and the game's font),
// a 4:3 screen so design and screen coordinates agree, and a running, entered scene.
class ChaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env.addSoundFiles();
        std::filesystem::create_directories(m_env.root() / "fonts");
        std::filesystem::copy_file(VF_TEST_FONT, m_env.root() / "fonts/SWZ721KR.ttf");
        engine::FileUtils::getInstance()->purgeCachedEntries();
        m_env.settleSound();
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        m_scene = engine::Scene::create();
        m_director.director()->runWithScene(m_scene);
        m_director.runFrames(1);
    }

    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        m_env.settleSound();
    }

    void addPictures(std::initializer_list<const char*> names) {
        for (const char* name : names)
            m_env.addPicture(name);
    }

    // Counts the posts of `name` from now on.
    void countPosts(const char* name, int& counter) {
        engine::NotificationCenter::getInstance()->addObserver(this, name,
                                                               [&counter](engine::Ref*) { ++counter; });
    }

    size_t effectCount(const char* file) const { return m_env.audio().count("playEffect", file); }

    GameTestEnvironment m_env;
    HeadlessDirector m_director;
    engine::Scene* m_scene = nullptr;
};

}  // namespace vftest
