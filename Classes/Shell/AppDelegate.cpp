/*
 * Starts the game and carries it through screen-size changes, backgrounding and return. Launch
 * goes from seeding and layout through search paths, music and first-play data to the loading
 * scene, which comes last because it relies on that setup. Launch and resize share one layout
 * routine, so both derive the design resolution in the same way. Pausing stops the director and
 * the sound; returning restores them, except that the director waits while an interstitial is
 * showing, and then requests a loading screen.
 */
#include "Shell/AppDelegate.h"

#include <cstdlib>

#include "Component/VornVisibleRect.h"
#include "Shell/AdsLoadingLayer.h"
#include "Shell/GameController.h"
#include "Shell/GameManager.h"
#include "Shell/KeypadDispatchCenter.h"
#include "Shell/PersistKeys.h"
#include "Shell/SoundUtil.h"
#include "Shell/VornAds.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/TexturePrefetcher.h"

using namespaceVorn::VornVisibleRect;

namespace {

// Empty means the clock supplies the seed; being optional, it lets 0 count as a real override. It
// is read once, at launch, so a later change has no effect on the generator.
std::optional<long> g_seedOverride;

constexpr float kNarrowestShape = 1.f;

constexpr const char* kSearchPaths[] = {
    "Content",
    "Content/carchoose",
    "Content/cardrive",
    "Content/cardrive/bg",
    "Content/dogRun",
    "Content/finishpage",
    "Content/personchoose",
    "Content/play",
    "Content/policestation",
    "Content/run",
    "Content/shot",
    "Content/thief",
    "Content/thiefClimb",
    "Content/thiefRun",
    "Content/UI",
    "fonts",
    "Particle",
    "Sounds",
    "UI",
};

}  // namespace

AppDelegate::~AppDelegate() {
    engine::TexturePrefetcher::getInstance()->cancel();
}

void AppDelegate::setRandomSeedOverride(std::optional<long> seed) {
    g_seedOverride = seed;
}

bool AppDelegate::applicationDidFinishLaunching() {
    // The host has already handed the director its view; the renderer has no depth buffer to switch on.
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();

    srand48(g_seedOverride.value_or(static_cast<long>(engine::Clock::now().seconds)));

    GameManager::getInstance();
    director->getKeypadDispatcher()->addListener(KeypadDispatchCenter::getInstance());

    layOutForFrame(*view);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* path : kSearchPaths)
        files->addSearchPath(path);

    SoundUtil::getInstance()->playBackgroundMusic(kSoundBgm);

    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // Runs on the first launch only: the flag and a starting count of 1 are stored together, and
    // later launches leave the player's saved count alone.
    if (!store->getBoolForKey(kKeyIsNotFirstPlay, false)) {
        store->setBoolForKey(kKeyIsNotFirstPlay, true);
        store->setIntegerForKey(kKeyDogLifeCount, 1);
        store->flush();
    }

    GameController::getInstance()->enterLoadingScene();
    return true;
}

// Recomputes the view's resolution and the visible-rect figures; this method does not itself
// reposition nodes that were already laid out with the old ones.
void AppDelegate::applicationScreenSizeChanged() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    layOutForFrame(*view);
    const engine::Size& real = VornVisibleRect::getRealDesignSize();
    engine::log("AppDelegate: laid out for %gx%g, real design size %gx%g",
                static_cast<double>(view->getFrameSize().width),
                static_cast<double>(view->getFrameSize().height), static_cast<double>(real.width),
                static_cast<double>(real.height));
}

void AppDelegate::layOutForFrame(engine::GLView& view) {
    const engine::Size designSize(1024, 768);
    // Scenes are laid out for landscape shapes down to a square; a portrait screen shows the square
    // layout whole between bars rather than a narrow cut of it.
    view.setNarrowestShape(kNarrowestShape);
    // The order matters: the narrowest shape is set before the shown size is read, and the real
    // design size is read only after this call has worked it out from that size.
    VornVisibleRect::setupVisibleRect(view.getShownFrameSize(), designSize);
    const engine::Size& realSize = VornVisibleRect::getRealDesignSize();
    view.setDesignResolutionSize(realSize.width, realSize.height, engine::ResolutionPolicy::NoBorder);
}

void AppDelegate::applicationDidEnterBackground() {
    engine::log("onPause");
    engine::Director* director = engine::Director::getInstance();
    director->pause();
    director->stopAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    SoundUtil::getInstance()->onPause();
}

void AppDelegate::applicationWillEnterForeground() {
    // Under a full-screen ad the game stays frozen; the ad's dismissal starts it again.
    if (!VornAds::isInterstitialShowing) {
        engine::Director* director = engine::Director::getInstance();
        director->resume();
        director->startAnimation();
    }
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    SoundUtil::getInstance()->onResume();
    engine::log("onResume");
    // Does nothing while an interstitial is showing, so coming back from an ad does not stack
    // another request. Otherwise the request is queued as an action on the running scene, which is
    // why the director is resumed first; the null parent puts the screen over that scene.
    AdLoadingLayerBase::showLoading<AdsLoadingLayer>(false, nullptr, 0);
}
