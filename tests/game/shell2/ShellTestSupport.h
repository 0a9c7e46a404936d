/*
 * Sets up and tears down the world each shell test runs in. SetUp fills the resource root before
 * the file cache is purged, then hooks four pause and resume notifications. While a test steps
 * frames through the director, each such notification is appended to one list, which the test can
 * compare whole or count by name. TearDown unhooks the observers and resets the shared host.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Component/VornVisibleRect.h"
#include "Shell/GameManager.h"
#include "Shell/KeypadDispatchCenter.h"
#include "Shell/NotifyNames.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "game/shell2/ScriptedHost.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace vftest {

// The world of one shell test: the game's pictures and font under a resource root of its own, the
// recording audio, the scripted host and the back key routed as at launch. It writes down the
// pause and resume traffic of the dialogs with the frame it happened in.
class ShellTest : public ::testing::Test {
protected:
    // Equality covers both name and frame, so a post that arrives one frame late fails a
    // comparison; the stream operator makes gtest print it as name@frame.
    struct Post {
        std::string name;
        int64_t frame;
        bool operator==(const Post&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Post& p) {
            return out << p.name << "@" << p.frame;
        }
    };

    void SetUp() override {
        ScriptedHost::get().reset();
        m_env.addSoundFiles();
        for (const char* picture : {"Content/loadingbg.png", "Content/loading/loadingbg.png",
                                    "UI/dialog_bg.png", "UI/dialog_btn_pos.png", "UI/dialog_btn_neg.png",
                                    "UI/dialog_mark_pos.png", "UI/dialog_mark_neg.png"})
            m_env.addPicture(picture);
        // copy_file does not create missing parent folders, so this has to come first.
        std::filesystem::create_directories(m_env.root() / "fonts");
        std::filesystem::copy_file(VF_TEST_FONT, m_env.root() / "fonts/SWZ721KR.ttf");
        engine::FileUtils::getInstance()->purgeCachedEntries();
        m_env.settleSound();
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        m_director.director()->getKeypadDispatcher()->addListener(KeypadDispatchCenter::getInstance());
        GameManager::getInstance();
        engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
        for (const char* name : {kNotifyPause, kNotifyResume, kNotifyPauseGame, kNotifyResumeGame})
            center->addObserver(this, name, [this, name](engine::Ref*) {
                m_posts.push_back({name, m_director.frames()});
            });
    }

    void TearDown() override {
        // The centre is a singleton that outlives the fixture, and the observers capture this, so
        // they must go before the fixture is destroyed.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        m_env.settleSound();
        ScriptedHost::get().reset();
    }

    // A plain running scene, entered.
    engine::Scene* runPlainScene() {
        engine::Scene* scene = engine::Scene::create();
        m_director.director()->runWithScene(scene);
        // The scene enters during this frame, which also counts in the frame numbers recorded
        // afterwards.
        m_director.runFrames(1);
        return scene;
    }

    size_t postCount(const std::string& name) const {
        size_t n = 0;
        for (const Post& p : m_posts)
            n += p.name == name ? 1 : 0;
        return n;
    }

    // Rounds to the nearest frame at 60 per second, for times from zero up: 0.33 s gives 19.8 +
    // 0.5 = 20.3, cut to 20.
    static int64_t frameAt(double seconds) { return static_cast<int64_t>(seconds * 60.0 + 0.5); }

    GameTestEnvironment m_env;
    // Members are destroyed in reverse order, so the director goes while the environment still
    // stands.
    HeadlessDirector m_director;
    std::vector<Post> m_posts;
};

}  // namespace vftest
