#pragma once

#include <initializer_list>
#include <vector>

#include "Shell/ButtonsDelegate.h"
#include "Shell/GameLayerBase.h"
#include "engine/base/Geometry.h"

class ButtonsLayer;
class DogSprite;
class FootPrint;
class ScrawlTexture;
class ThiefSprite;

namespace engine {
class RenderTexture;
class Scene;
class Touch;
}  // namespace engine

// Whether the finger has drawn away from the footprint it last started from or reached. One flag for
// the whole program, shared by every finger and every tracking scene; false at program start.
extern bool m_bFlag;

// The footprint-tracking game: the thief runs across a trail of six footprints, they appear one
// after the other, a hand shows the way, and then the player draws from footprint to footprint in
// order. Each footprint reached keeps the line so far; a wrong move blinks the wrong part red and
// play goes on from the last footprint reached. After the sixth the dog runs the trail and the
// find-the-animal scene follows.
class TrackLayer : public GameLayerBase, public ButtonsDelegate {
public:
    static constexpr int kFootPrintCount = 6;
    static constexpr int kTouchPriority = -128;
    // The tag of the segment texture's blink.
    static constexpr int kBlinkActionTag = 4242;

    // A new scene holding a new tracking layer, or null if the layer fails.
    static engine::Scene* scene();
    // Null if initialisation fails.
    static TrackLayer* create();

    const char* getClassName() const override { return "TrackLayer"; }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    // Single touches at -128, swallowed when claimed.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void onButtonClicked(engine::Node* node) override;

    // The parts, for tests; any of them may be null when its picture is missing.
    ButtonsLayer* getButtonsLayer() const { return m_pButtons; }
    engine::Node* getTrail() const { return m_pTrail; }
    const std::vector<FootPrint*>& getFootPrints() const { return m_footPrints; }
    ScrawlTexture* getStrokeTexture() const { return m_pStroke; }
    ScrawlTexture* getSegmentTexture() const { return m_pSegment; }
    engine::RenderTexture* getSavedPathTexture() const { return m_pSavedPath; }
    DogSprite* getDog() const { return m_pDog; }
    ThiefSprite* getThief() const { return m_pThief; }
    int getCurrentFootPrintIndex() const { return m_iCurrentFootPrintIndex; }
    bool isStrokeActive() const { return m_bStrokeActive; }

private:
    TrackLayer() = default;

    void _initUI();
    void _initRoleAndTarget();
    void _startUIAnimation();
    void _stopRoleRaceAnimation();
    void _stopTargetRaceAnimation();
    void _raceAnimationDone();
    void _footPrintsAnimation();
    void _startHintAnimation();
    void _startGame();
    void _startCheckAndHint();
    void _stopCheckAndHint();
    void _checkAndHint();
    FootPrint* _checkIfContains(const engine::Vec2& point) const;
    bool _checkIfContainsCurrentTAG(const FootPrint* footPrint) const;
    void _hintCurrentFootPrint(int index);
    // The next footprint is reached: it flashes, the line so far is kept; true when it was the last.
    bool _reachCurrentFootPrint();
    void _saveCurrentPath();
    void _clearCurrentPath();
    void _invalidPath();
    void _touchEndCheck(const engine::Vec2& location);
    void _endCurrentTouchEvent(engine::Touch* touch);
    void _finishStroke();
    bool _checkIfGameOver() const;
    void _gameOver();
    void _gameOverAnimation();
    void _nextScene();
    // The footprints' places in this layer, then the given extra points.
    std::vector<engine::Vec2> _trailPoints(std::initializer_list<engine::Vec2> extra) const;

    ButtonsLayer* m_pButtons = nullptr;
    // The trail picture, or a plain node of its size when the picture is missing.
    engine::Node* m_pTrail = nullptr;
    // Children of the trail, in tag order.
    std::vector<FootPrint*> m_footPrints;
    engine::RenderTexture* m_pSavedPath = nullptr;
    ScrawlTexture* m_pSegment = nullptr;
    ScrawlTexture* m_pStroke = nullptr;
    DogSprite* m_pDog = nullptr;
    ThiefSprite* m_pThief = nullptr;
    int m_iCurrentFootPrintIndex = 0;
    bool m_bStrokeActive = false;
};
