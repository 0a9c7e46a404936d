#pragma once

#include <optional>

#include "Shell/ScenePictures.h"
#include "Shell/SingleTon.h"

namespace engine {
class Scene;
}

// The one place where the running scene is replaced, and the run-state that outlives scenes. Once
// the home scene is asked for, it wins: until it runs, every other request (a leaving scene's timer
// running on after the child said "yes") is dropped. A scene is never changed under an open question:
// a request made while a dialog is up waits for its answer, and a "yes" that leads home drops it.
class GameController : public SingleTon<GameController> {
public:
    ~GameController() override = default;

    // Whether the climbing-thief scene has its crawl loop going.
    virtual bool getIsPlayingThiefCraw() const { return m_bIsPlayingThiefCraw; }
    virtual void setIsPlayingThiefCraw(bool playing) { m_bIsPlayingThiefCraw = playing; }
    // Whether the find-the-animal hint has been earned; once set it stays set.
    virtual bool getShowedTapDeer() const { return m_bShowedTapDeer; }
    virtual void setShowedTapDeer(bool showed) { m_bShowedTapDeer = showed; }

    // The splash scene; faded in over 0.25 s only if a scene already runs.
    void enterLoadingScene();
    // The home scene, faded in over 0.75 s; returns it (null if it could not be built, or if home is
    // already on its way).
    engine::Scene* enterHomeScene();
    // The same, for the revive panel's way home.
    void returnHomeScene();
    // The sleep scene, faded in over 0.75 s, with the loading screen over it.
    void enterSleepScene();
    // The footprint-tracking scene, faded in over 0.75 s.
    void enterTrackScene();
    // The find-the-animal scene, faded in over 0.75 s.
    void enterShootScene();
    // The climbing-thief scene, faded in over 0.75 s; also a fresh start after its game-over board.
    void enterClimbScene();
    // The dog race, faded in over 0.75 s.
    void enterRaceScene();
    // The dress-up scene, faded in over 0.75 s.
    void enterDressScene();

    // The open dialog was answered and its answer carried out: a scene change that waited for it
    // comes now, unless the answer sent the child home.
    void questionAnswered();
    // The open dialog went away unanswered (its scene left): what waited for it is dropped.
    void questionWithdrawn();

private:
    friend class SingleTon<GameController>;
    GameController() = default;

    // A scene change asked for while a dialog was up.
    struct Request {
        ChainScene which;
        engine::Scene* (*build)();
        float fadeDuration;
        void (*afterwards)(engine::Scene*);
    };

    // Builds and shows a scene of the chain unless home is on its way or a dialog is up (then it waits);
    // runs `afterwards` on it; returns it, or null.
    engine::Scene* _enterScene(ChainScene which, engine::Scene* (*build)(), float fadeDuration,
                               void (*afterwards)(engine::Scene*) = nullptr);
    // Whether the home scene was asked for and is not running yet.
    bool _homeIsOnItsWay();
    // Builds a scene of the chain and starts loading the pictures of the one after it.
    engine::Scene* _buildScene(ChainScene which, engine::Scene* (*build)());
    // Runs `scene` directly if nothing runs yet, otherwise fades to it through black.
    void _replaceScene(engine::Scene* scene, float fadeDuration);

    bool m_bIsPlayingThiefCraw = false;
    bool m_bShowedTapDeer = false;
    std::optional<Request> m_waiting;
};
