/*
 * Builds the world a scene test runs in and gives the test ways to act on it and look into it.
 * SetUp puts the files in place first, then brings up the game's shared objects, lays out the
 * screen, and ends by emptying the audio record. A tap goes from a node to its world position and
 * from there to the director, while the dialog searches walk the tree below whatever node they are
 * given. The helpers that wait advance the director's frames, so scenes, timers and animations
 * move on during the call.
 */
#include "SceneTestBase.h"

#include <filesystem>

#include "Component/VornVisibleRect.h"
#include "Shell/AdLoadingLayerBase.h"
#include "Shell/Dialog.h"
#include "Shell/GameManager.h"
#include "Shell/KeypadDispatchCenter.h"
#include "Shell/SoundUtil.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/TransitionFade.h"
#include "support/EnginePrinters.h"

namespace vftest {
namespace {

using namespaceVorn::VornVisibleRect;

constexpr const char* kPictures[] = {
    "Content/UI/home.png",        "Content/UI/photo.png",
    "Content/UI/reset.png",       "Content/UI/right.png",
    "Content/play/bg_play.jpg",   "Content/play/play.png",
    "Content/play/sound_on.png",  "Content/play/sound_off.png",
    "Content/play/moregames.png", "Content/sleep/bj_1.jpg",
    "Content/sleep/bj_2.jpg",     "Content/sleep/sleep00.png",
    "Content/sleep/sleep01.png",  "Content/sleep/sleep02.png",
    "Content/sleep/sleep03.png",  "Content/sleep/notice_1.png",
    "Content/sleep/notice_2.png", "Content/Home/sleep00.png",
    "Content/Home/sleep01.png",   "Content/Home/sleep02.png",
    "Content/Home/sleep03.png",   "Content/Home/sanbtasleepbg02.jpg",
    "UI/dialog_bg.png",           "UI/dialog_btn_pos.png",
    "UI/dialog_btn_neg.png",      "UI/dialog_mark_pos.png",
    "UI/dialog_mark_neg.png",     "Content/loading/loadingbg.png",
};

}  // namespace

void SceneTestBase::SetUp() {
    m_env.addSoundFiles();
    for (const char* picture : kPictures)
        m_env.addPicture(picture);
    const std::filesystem::path font = m_env.root() / "fonts" / "SWZ721KR.ttf";
    std::filesystem::create_directories(font.parent_path());
    std::filesystem::copy_file(VF_TEST_FONT, font);
    // Comes after the last file is written: a lookup cached earlier could still answer that the
    // file is missing.
    engine::FileUtils::getInstance()->purgeCachedEntries();

    m_env.settleSound();
    GameManager::getInstance();
    m_director.director()->getKeypadDispatcher()->addListener(KeypadDispatchCenter::getInstance());
    useScreen(engine::Size(1024, 768));
    SoundUtil::getInstance()->playBackgroundMusic(kSoundBgm);
    // Must stay last. Starting the music goes into the record too, and a test that counts sounds
    // should begin from nothing.
    m_env.audio().clear();
}

void SceneTestBase::TearDown() {
    m_env.settleSound();
    // The layout is set through a static call and outlasts the fixture, so a test that chose
    // another screen would pass it on to the next one.
    useScreen(engine::Size(1024, 768));
}

void SceneTestBase::useScreen(const engine::Size& frame) {
    VornVisibleRect::setupVisibleRect(frame, engine::Size(1024, 768));
}

engine::Vec2 SceneTestBase::worldOf(const engine::Node* node) {
    // A position is given in the parent's space, so the parent converts it. A node without a
    // parent has nothing to convert through, and its own position is used.
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

void SceneTestBase::tapNode(const engine::Node* node) {
    m_director.tap(worldOf(node));
}

Dialog* SceneTestBase::findDialog(const engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* dialog = dynamic_cast<Dialog*>(child)) return dialog;
        if (Dialog* inner = findDialog(child)) return inner;
    }
    return nullptr;
}

size_t SceneTestBase::countDialogs(const engine::Node* node) {
    size_t count = 0;
    // Goes on below a dialog it has counted, so a dialog nested in another gives 2, where
    // findDialog stops at the outer one.
    for (engine::Node* child : node->getChildren())
        count += (dynamic_cast<Dialog*>(child) ? 1 : 0) + countDialogs(child);
    return count;
}

void SceneTestBase::answer(Dialog* dialog, bool positive, double after) {
    // A failed ASSERT returns from this helper only; the calling test carries on after it.
    ASSERT_NE(dialog, nullptr);
    // The panel grows for 0.3 s; the buttons are where they belong after that.
    m_director.runSeconds(0.35);
    tapNode(positive ? dialog->getPositiveButton() : dialog->getNegativeButton());
    m_director.runSeconds(after);
}

engine::Node* SceneTestBase::watchLoadingScreen(double seconds) {
    // With no ads on the desktop the screen is gone a few frames after it came.
    for (double end = m_director.seconds() + seconds; m_director.seconds() < end;) {
        m_director.runFrames(1);
        // Looked at after every single frame, since a longer step could pass over a screen that
        // comes and goes within it.
        if (AdLoadingLayerBase* screen = AdLoadingLayerBase::getCurrent()) return screen->getParent();
    }
    return nullptr;
}

engine::Scene* SceneTestBase::currentScene() const {
    engine::Scene* scene = m_director.director()->getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) return fade->getIncomingScene();
    return scene;
}

}  // namespace vftest
