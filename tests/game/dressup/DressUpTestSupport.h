#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Component/VornVisibleRect.h"
#include "DressUp/DressUpLayer.h"
#include "Shell/ButtonsLayer.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace vftest {

// The dress-up scene on a 4:3 screen (design, screen and world coordinates agree) with the art
// pack's pictures, particles and sounds, a seeded random generator and a home folder of its own
// for the gallery's pictures folder.
class DressUpTest : public ::testing::Test {
protected:
    // The categories' buttons have dropped in by then (0.75 + 0.6 + 0.65 s).
    static constexpr double kIntroSeconds = 2.5;
    static constexpr const char* kStarSound = "Sounds/all star.mp3";

    void SetUp() override {
        for (const char* folder :
             {"Content/dress", "Content/finishpage", "Content/UI", "Content/loading", "Particle", "fonts"}) {
            std::filesystem::create_directories(m_env.root() / folder);
            std::filesystem::copy(std::filesystem::path(VF_RESOURCE_DIR) / folder, m_env.root() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        m_env.addSoundFiles();
        engine::FileUtils::getInstance()->purgeCachedEntries();
        engine::TextureCache::getInstance()->removeAllTextures();
        m_env.settleSound();
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        keepEnvironment("HOME", (m_env.root() / "home").string());
        keepEnvironment("XDG_CONFIG_HOME", (m_env.root() / "config").string());
        srand48(20240611);
    }

    void TearDown() override {
        for (const auto& [name, value] : m_savedEnvironment) {
            if (value.second)
                setenv(name.c_str(), value.first.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        engine::TextureCache::getInstance()->removeAllTextures();
        m_env.settleSound();
    }

    // The scene as the first one, so its entering transition ends at once.
    DressUpLayer* show() {
        engine::Scene* scene = DressUpLayer::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        m_layer = dynamic_cast<DressUpLayer*>(scene->getChildren().front());
        m_director.director()->runWithScene(scene);
        m_director.runFrames(1);
        return m_layer;
    }
    DressUpLayer* showPastIntro() {
        show();
        m_director.runSeconds(kIntroSeconds);
        return m_layer;
    }

    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    void tapNode(const engine::Node* node) { m_director.tap(worldOf(node)); }

    // The picker's report of item `n` of `category`, as if it had been tapped in the picker.
    void choose(int category, int n) {
        m_layer->onCategoryItemDidSelect(category, pictureOf(category, n), engine::Vec2(600, 400), n);
    }
    static std::string pictureOf(int category, int n) {
        static const char* const kFolders[] = {"Content/dress/extras/", "Content/dress/glasses/",
                                               "Content/dress/model/"};
        return kFolders[category - DressUpLayer::kCategoryExtras] + std::to_string(n) + ".png";
    }

    size_t effectCount(const char* file) const { return m_env.audio().count("playEffect", file); }

    // Children of `node` of class T.
    template <class T>
    static std::vector<T*> childrenOf(const engine::Node* node) {
        std::vector<T*> found;
        for (engine::Node* child : node->getChildren())
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        return found;
    }

    GameTestEnvironment m_env;
    // After the environment, so the scene leaves the stage while its services still stand.
    HeadlessDirector m_director;
    DressUpLayer* m_layer = nullptr;

private:
    void keepEnvironment(const char* name, const std::string& value) {
        const char* previous = std::getenv(name);
        m_savedEnvironment.push_back({name, {previous ? previous : "", previous != nullptr}});
        setenv(name, value.c_str(), 1);
    }

    std::vector<std::pair<std::string, std::pair<std::string, bool>>> m_savedEnvironment;
};

}  // namespace vftest
