#pragma once

#include "Shell/ScenePictures.h"
#include "Shell/SingleTon.h"

namespace engine {
class Scene;
}

// The one place where the running scene is replaced, and the run-state that outlives scenes. Once
// the home scene is asked for, it wins: until it runs, every other request (a leaving scene's timer
// running on after the child said "yes") is dropped.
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

private:
    friend class SingleTon<GameController>;
    GameController() = default;

    // Builds and shows a scene of the chain unless home is on its way; returns it, or null.
    engine::Scene* _enterScene(ChainScene which, engine::Scene* (*build)(), float fadeDuration);
    // Whether the home scene was asked for and is not running yet.
    bool _homeIsOnItsWay();
    // Builds a scene of the chain and starts loading the pictures of the one after it.
    engine::Scene* _buildScene(ChainScene which, engine::Scene* (*build)());
    // Runs `scene` directly if nothing runs yet, otherwise fades to it through black.
    void _replaceScene(engine::Scene* scene, float fadeDuration);

    bool m_bIsPlayingThiefCraw = false;
    bool m_bShowedTapDeer = false;
};
