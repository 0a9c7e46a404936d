/*
 * Has the player join footprints in tag order by drawing, after an intro that timers and action
 * callbacks chain up to _startGame, where touches are turned on. m_iCurrentFootPrintIndex carries
 * the game: between strokes it is the footprint to start from, during a stroke the next one to
 * reach. So each start and each arrival adds one, and each end of a stroke takes one off. Three
 * surfaces hold the drawing: the path saved so far, the segment since the last footprint and the
 * stroke in progress. When the index equals the footprint count, a closing run leads to the next
 * scene.
 */
#include "Tracking/TrackLayer.h"

#include <cstdio>

#include "Component/DogSprite.h"
#include "Component/FootPrint.h"
#include "Component/ScrawlTexture.h"
#include "Component/ThiefSprite.h"
#include "Component/VornVisibleRect.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/GameController.h"
#include "Shell/SceneFactory.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

using namespaceVorn::VornVisibleRect;

// True once the finger has drawn outside the footprints since the last one it reached; touching
// that footprint again then counts as a wrong path. It lives outside the class and so outlasts a
// layer, which is why the end of a stroke and onExit both reset it.
bool m_bFlag = false;

namespace {

constexpr int kTrailZOrder = 1;
constexpr int kDrawingZOrder = 1;
constexpr int kRunnerZOrder = 3;
constexpr int kHandZOrder = 3;
constexpr int kButtonsZOrder = 4;

constexpr const char* kTrailFile = "Content/footprints/footprints.png";
constexpr const char* kFootPrintFile = "Content/footprints/footprint.png";
constexpr const char* kHandFile = "Content/footprints/hint_1.png";
constexpr const char* kHandFramePattern = "Content/footprints/hint_%d.png";
constexpr int kHandFrameCount = 6;
constexpr float kHandFrameSeconds = 0.35f;
constexpr const char* kPenFile = "UI/pen/solid_32.png";

// In the trail picture's pixels, by tag.
constexpr engine::Vec2 kFootPrintPositions[TrackLayer::kFootPrintCount] = {
    {226.f, 159.f}, {268.f, 375.f}, {498.f, 289.f}, {568.f, 480.f}, {693.f, 200.f}, {782.f, 451.f},
};

constexpr float kHintSeconds = 5.f;
constexpr float kFlashSeconds = 0.75f;
constexpr float kInvalidSeconds = 1.f;
constexpr int kInvalidBlinks = 3;

const engine::Color3B kBlack(0, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

engine::FiniteTimeAction* tintTo(float seconds, const engine::Color3B& color) {
    return engine::TintTo::create(seconds, color.r, color.g, color.b);
}

// Accepts null because addSurface may fail, and the game then goes on without that surface.
void clearToTransparent(engine::RenderTexture* texture) {
    if (texture) texture->clear(0.f, 0.f, 0.f, 0.f);
}

// A surface as large as `size`, centred on it and kept off the background notifications: the drawn
// line need not survive a trip to the background.
template <class T>
T* addSurface(engine::Node* parent, const engine::Size& size) {
    T* texture = T::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!texture) return nullptr;
    texture->setKeepPixelsAcrossContextLoss(false);
    texture->setPosition(size.width * 0.5f, size.height * 0.5f);
    parent->addChild(texture);
    return texture;
}

void setUpPen(ScrawlTexture* texture, bool penLoaded, float size, const engine::Color3B& color) {
    if (!texture || !penLoaded) return;
    texture->setUpPen(kBrushTypePaint, kPenFile, size);
    texture->setPenColor(color);
    texture->setAllowPaint(true);
}

// The runners start off screen to the left at the design area's height and run in to stand where
// they stand on a 4:3 screen relative to the design area: on wider screens the run is longer by the
// design offset.
const engine::Vec2 kRunnerStart(-200.f, 200.f);
constexpr float kRunInDistance = 350.f;

void placeAtStart(engine::Node* runner) {
    VornVisibleRect::setPosition(runner, kRunnerStart.x, kRunnerStart.y, false, false, true);
}

// With a design offset of 0 the run is 350 long; with an offset of 100 it is 450.
engine::Vec2 runIn() {
    return engine::Vec2(kRunInDistance + VornVisibleRect::getDesignOffset().x, 0.f);
}

}  // namespace

engine::Scene* TrackLayer::scene() {
    return sceneHolding(create());
}

TrackLayer* TrackLayer::create() {
    return initialisedOrNull(new TrackLayer());
}

bool TrackLayer::init() {
    if (!initWithBgFileName("Content/footprints/bg.jpg")) return false;

    m_pButtons = ButtonsLayer::create();
    if (m_pButtons) {
        m_pButtons->setDelegate(this);
        m_pButtons->setNextHidden();
        addChild(m_pButtons, kButtonsZOrder);
    }
    _initUI();
    _initRoleAndTarget();
    return true;
}

void TrackLayer::_initUI() {
    m_pTrail = engine::Sprite::create(kTrailFile);
    if (!m_pTrail) {
        // The footprints keep their places on an invisible trail, so the game stays playable.
        m_pTrail = engine::Node::create();
        m_pTrail->setContentSize(VornVisibleRect::getDesignSize());
        m_pTrail->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    const engine::Vec2 centre = VornVisibleRect::getDesignCeneter();
    VornVisibleRect::setPosition(m_pTrail, centre.x, centre.y);
    addChild(m_pTrail, kTrailZOrder);

    for (int tag = 0; tag < kFootPrintCount; ++tag) {
        FootPrint* footPrint = FootPrint::create(kFootPrintFile);
        if (!footPrint) break;  // all six share the picture; the cache has named it once
        footPrint->setPosition(kFootPrintPositions[tag]);
        // Hidden until _footPrintsAnimation fades them in one after another. The tag is the place
        // in the drawing order, and the touch code compares it with the current index.
        footPrint->setOpacity(0);
        m_pTrail->addChild(footPrint, 0, tag);
        m_footPrints.push_back(footPrint);
    }

    engine::Layer* drawing = engine::Layer::create();
    addChild(drawing, kDrawingZOrder);
    const engine::Size& size = getContentSize();
    // The order of creation is the order of drawing: the saved path lies lowest, the red segment
    // above it and the green stroke on top. The stroke covers the segment with a larger pen, so
    // the red line shows once _invalidPath clears the stroke.
    m_pSavedPath = addSurface<engine::RenderTexture>(drawing, size);
    m_pSegment = addSurface<ScrawlTexture>(drawing, size);
    m_pStroke = addSurface<ScrawlTexture>(drawing, size);
    // Without the pen picture strokes are simply not drawn; the surfaces then stay silent.
    const bool penLoaded = engine::TextureCache::getInstance()->preload(kPenFile);
    setUpPen(m_pSegment, penLoaded, 0.4f, engine::Color3B(255, 0, 0));
    setUpPen(m_pStroke, penLoaded, 0.5f, engine::Color3B(0, 255, 0));
}

void TrackLayer::_initRoleAndTarget() {
    m_pDog = DogSprite::create("Content/run/role.png");
    if (m_pDog) {
        addChild(m_pDog, kRunnerZOrder);
        placeAtStart(m_pDog);
        m_pDog->setDead();
        m_pDog->setScale(1.2f);
    }
    m_pThief = ThiefSprite::create("Content/run/target.png");
    if (m_pThief) {
        addChild(m_pThief, kRunnerZOrder);
        placeAtStart(m_pThief);
        m_pThief->setScale(1.2f);
    }
}

void TrackLayer::onEnter() {
    GameLayerBase::onEnter();
    // Strokes must wait for the intro to finish; _startGame turns touches on.
    setTouchEnabled(false);
}

void TrackLayer::onExit() {
    GameLayerBase::onExit();
    // Drops the pending steps and the repeating hint, whose callbacks use this layer.
    unscheduleAllCallbacks();
    // Touches still down when the scene goes never end here; the next tracking scene must not
    // inherit their flag.
    m_bFlag = false;
}

void TrackLayer::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    _startUIAnimation();
}

void TrackLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Footprint positions are in the trail's space, while the runners are children of this layer, so
// each point goes through world space into the layer's. The extra points are already in layer
// space and follow the last footprint.
std::vector<engine::Vec2> TrackLayer::_trailPoints(std::initializer_list<engine::Vec2> extra) const {
    std::vector<engine::Vec2> points;
    for (const FootPrint* footPrint : m_footPrints)
        points.push_back(convertToNodeSpace(m_pTrail->convertToWorldSpace(footPrint->getPosition())));
    points.insert(points.end(), extra);
    return points;
}

// The thief covers the run-in in 1 s and the dog in 2 s, so the thief is ahead and spends the next
// 5 s passing over the footprints, while the dog stops after the run-in. The footprints start to
// appear 1.75 + 0.25 = 2 s after this call, as the dog stops.
void TrackLayer::_startUIAnimation() {
    const engine::Vec2 offset = VornVisibleRect::getDesignOffset();
    if (m_pDog) {
        m_pDog->startRunAnimation();
        m_pDog->showDust();
        m_pDog->runAction(
            engine::Sequence::create({engine::MoveBy::create(2.f, runIn()),
                                      engine::CallFunc::create([this] { _stopRoleRaceAnimation(); })}));
    }
    if (m_pThief) {
        m_pThief->startRunAnimation();
        m_pThief->showDust();
        m_pThief->runAction(engine::Sequence::create(
            {engine::MoveBy::create(1.f, runIn()),
             engine::CatmullRomTo::create(5.f, _trailPoints({offset + engine::Vec2(850.f, 650.f)})),
             engine::CallFunc::create([this] { _stopTargetRaceAnimation(); })}));
    }
    scheduleOnce([this](float) { _raceAnimationDone(); }, 1.75f, "_raceAnimationDone");
}

// Called from the last step of the dog's own sequence, so the dog exists and stopping all its
// actions cuts off nothing but the endless part of the run.
void TrackLayer::_stopRoleRaceAnimation() {
    m_pDog->stopAllActions();
    m_pDog->hideDust();
}

void TrackLayer::_stopTargetRaceAnimation() {
    m_pThief->stopAllActions();
    m_pThief->hideDust();
}

void TrackLayer::_raceAnimationDone() {
    scheduleOnce([this](float) { _footPrintsAnimation(); }, 0.25f, "_footPrintsAnimation");
}

void TrackLayer::_footPrintsAnimation() {
    for (FootPrint* footPrint : m_footPrints) {
        // The tag staggers the start: footprint 0 fades in at once, footprint 5 after 3.75 s, and
        // its fade and flash last until 5.75 s. The hand, due after 5 s, therefore appears while
        // the last footprint is still flashing.
        footPrint->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<float>(footPrint->getTag()) * 0.75f),
             engine::FadeIn::create(0.5f), tintTo(0.75f, kBlack), tintTo(0.75f, kWhite)}));
    }
    scheduleOnce([this](float) { _startHintAnimation(); }, 5.f, "_startHintAnimation");
}

void TrackLayer::_startHintAnimation() {
    constexpr float kGrowSeconds = 0.75f;
    constexpr float kSettleSeconds = 0.3f;
    constexpr float kFadeSeconds = 0.5f;
    engine::Sprite* hand = engine::Sprite::create(kHandFile);
    if (!hand) {
        // No hand to show the way: the game still starts when the hand would have finished.
        constexpr float kHandSeconds =
            kGrowSeconds + kSettleSeconds + kHandFrameCount * kHandFrameSeconds + kFadeSeconds;
        // The sum is 0.75 + 0.3 + 6 * 0.35 + 0.5 = 3.65 s. It is built from the constants the
        // hand's sequence uses, so a changed duration moves both cases together.
        scheduleOnce([this](float) { _startGame(); }, kHandSeconds, "_startGame");
        return;
    }
    hand->setScale(0.f);
    const engine::Vec2 centre = VornVisibleRect::getDesignCeneter();
    VornVisibleRect::setPosition(hand, centre.x, centre.y);
    addChild(hand, kHandZOrder);

    engine::Animation* frames = engine::Animation::create();
    char name[48];
    for (int i = 1; i <= kHandFrameCount; ++i) {
        std::snprintf(name, sizeof name, kHandFramePattern, i);
        frames->addSpriteFrameWithFileName(name);
    }
    frames->setDelayPerUnit(kHandFrameSeconds);
    // The game starts before the hand is removed, but the hand has already faded out by then.
    // RemoveSelf comes last because it takes away the node that runs this sequence.
    hand->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kGrowSeconds, 1.2f), engine::ScaleTo::create(kSettleSeconds, 1.f),
         engine::Animate::create(frames), engine::FadeOut::create(kFadeSeconds),
         engine::CallFunc::create([this] { _startGame(); }), engine::RemoveSelf::create()}));
}

void TrackLayer::_startGame() {
    setTouchEnabled(true);
    _startCheckAndHint();
}

void TrackLayer::_startCheckAndHint() {
    schedule([this](float) { _checkAndHint(); }, "_checkAndHint", kHintSeconds);
}

void TrackLayer::_stopCheckAndHint() {
    unschedule("_checkAndHint");
}

// Between strokes the index is the footprint to start from, so the one to draw to is one higher:
// at index 2, footprint 3 flashes. At index 0 no line has been drawn yet and no hint is given.
void TrackLayer::_checkAndHint() {
    if (m_bStrokeActive)
        _hintCurrentFootPrint(m_iCurrentFootPrintIndex);
    else if (m_iCurrentFootPrintIndex != 0)
        _hintCurrentFootPrint(m_iCurrentFootPrintIndex + 1);
}

void TrackLayer::_hintCurrentFootPrint(int index) {
    // Footprint 0 does not flash, as it is a starting point and not a goal. An index past the last
    // footprint finds no child and does nothing either, which covers the hint timer after the game
    // is won.
    if (index < 1) return;
    engine::Node* footPrint = m_pTrail->getChildByTag(index);
    if (!footPrint) return;
    footPrint->runAction(
        engine::Sequence::create({tintTo(kFlashSeconds, kBlack), tintTo(kFlashSeconds, kWhite)}));
}

// Where two rectangles overlap, the footprint with the lower tag wins, because the list is in tag
// order.
FootPrint* TrackLayer::_checkIfContains(const engine::Vec2& point) const {
    for (FootPrint* footPrint : m_footPrints)
        if (footPrint->getRealRect().containsPoint(point)) return footPrint;
    return nullptr;
}

bool TrackLayer::_checkIfContainsCurrentTAG(const FootPrint* footPrint) const {
    return footPrint && footPrint->getTag() == m_iCurrentFootPrintIndex;
}

// A stroke may begin only on the footprint where the path stands. Starting on footprint 2 at index
// 2 flashes it and raises the index to 3, the next goal; a touch anywhere else is refused and
// changes nothing. The hint timer rests until the stroke ends.
bool TrackLayer::onTouchBegan(engine::Touch* touch) {
    if (!_checkIfContainsCurrentTAG(_checkIfContains(touch->getLocation()))) return false;
    _hintCurrentFootPrint(m_iCurrentFootPrintIndex);
    ++m_iCurrentFootPrintIndex;
    m_bStrokeActive = true;
    _stopCheckAndHint();
    return true;
}

// Outside the footprints the move is drawn; on a footprint it is judged. Take a stroke from
// footprint 2, with index 3: moves still on 2 are ignored, reaching 3 extends the path, and
// touching 5, or 2 again after drawing away, makes the path invalid and ends the stroke. Nothing
// is painted while the finger is on a footprint.
void TrackLayer::onTouchMoved(engine::Touch* touch) {
    const FootPrint* footPrint = _checkIfContains(touch->getLocation());
    if (!footPrint) {
        m_bFlag = true;
        if (m_pStroke) m_pStroke->paint(touch->getLocation(), touch->getPreviousLocation());
        if (m_pSegment) m_pSegment->paint(touch->getLocation(), touch->getPreviousLocation());
        return;
    }
    const int tag = footPrint->getTag();
    if (m_bStrokeActive && tag == m_iCurrentFootPrintIndex) {
        // Reaching a footprint in the middle leaves the stroke running, so one stroke can join
        // several. Only the last footprint ends it here.
        if (_reachCurrentFootPrint()) _endCurrentTouchEvent(touch);
        return;
    }
    // Back on the footprint just reached or started from: wrong only after drawing away from it.
    // Any other footprint was skipped or lies behind.
    if (m_bStrokeActive && tag == m_iCurrentFootPrintIndex - 1 && !m_bFlag) return;
    _invalidPath();
    _endCurrentTouchEvent(touch);
}

// The order matters. The flash comes before the index moves on, so it marks the footprint just
// reached. The path is saved before _gameOver clears the stroke, and the game-over test needs the
// raised index: arriving at footprint 5 makes it 6, the count. The segment is emptied last, so the
// next one holds only what is drawn from here on.
bool TrackLayer::_reachCurrentFootPrint() {
    _hintCurrentFootPrint(m_iCurrentFootPrintIndex);
    m_bFlag = false;
    ++m_iCurrentFootPrintIndex;
    _saveCurrentPath();
    const bool over = _checkIfGameOver();
    if (over) _gameOver();
    clearToTransparent(m_pSegment);
    return over;
}

void TrackLayer::_saveCurrentPath() {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (!m_pSavedPath || !m_pStroke || !renderer) return;
    // The stroke is not cleared: it stays on screen above the copy until the stroke ends.
    m_pSavedPath->begin();
    // The identity transform leaves out the layer's own placement. The stroke is centred on a
    // surface of its own size, so its pixels land in the saved path where they were drawn.
    m_pStroke->visit(renderer, engine::AffineTransform::identity());
    m_pSavedPath->end();
}

void TrackLayer::_clearCurrentPath() {
    clearToTransparent(m_pSegment);
}

// Flashes the footprint that should have come next, then shows the mistake: with the green stroke
// gone, the red segment blinks for 1 s and is cleared as the blinking ends. The saved path is
// untouched, so only the line since the last footprint reached is lost.
void TrackLayer::_invalidPath() {
    _hintCurrentFootPrint(m_iCurrentFootPrintIndex);
    clearToTransparent(m_pStroke);
    if (m_pSegment) {
        // A blink started while an earlier one hides the texture would keep it hidden for good.
        m_pSegment->stopActionByTag(kBlinkActionTag);
        engine::Action* blink = engine::Blink::create(kInvalidSeconds, kInvalidBlinks);
        blink->setTag(kBlinkActionTag);
        m_pSegment->runAction(blink);
    }
    scheduleOnce([this](float) { _clearCurrentPath(); }, kInvalidSeconds, "_clearCurrentPath");
}

// Ends a stroke while the finger is still down. The touch is released because onTouchEnded would
// take a second one off the index for the same stroke. After a wrong path from footprint 2 the
// index goes from 3 back to 2, and after the win from 6 to 5.
void TrackLayer::_endCurrentTouchEvent(engine::Touch* touch) {
    engine::Director::getInstance()->getTouchDispatcher()->releaseTouch(this, touch);
    --m_iCurrentFootPrintIndex;
    _finishStroke();
}

// Shared by the ways a stroke can end. The callers lower the index before this, so the hints that
// resume here see the footprint to start from.
void TrackLayer::_finishStroke() {
    m_bStrokeActive = false;
    m_bFlag = false;
    _startCheckAndHint();
}

void TrackLayer::onTouchEnded(engine::Touch* touch) {
    _touchEndCheck(touch->getLocation());
    _finishStroke();
}

// Lost to the system, the stroke ends as a lift away from the footprints would; otherwise the scene
// would wait for a stroke that never ends.
void TrackLayer::onTouchCancelled(engine::Touch*) {
    clearToTransparent(m_pStroke);
    clearToTransparent(m_pSegment);
    --m_iCurrentFootPrintIndex;
    _finishStroke();
}

// Takes one off the index in both cases. Lifted on footprint 3 at index 3, the arrival raises it
// to 4 and the end brings it back to 3, where the next stroke starts. Lifted elsewhere it falls to
// 2. Lifting on a footprint already reached takes the second branch too, but its line survives in
// the saved path.
void TrackLayer::_touchEndCheck(const engine::Vec2& location) {
    if (_checkIfContainsCurrentTAG(_checkIfContains(location))) {
        // Lifted on the next footprint without a move onto it: it counts as reached, so its line is
        // kept and the last one ends the game (else no stroke could ever finish it).
        _reachCurrentFootPrint();
    } else {
        clearToTransparent(m_pStroke);
        clearToTransparent(m_pSegment);
    }
    --m_iCurrentFootPrintIndex;
}

bool TrackLayer::_checkIfGameOver() const {
    engine::log("m_iCurrentFootPrintIndex = %d", m_iCurrentFootPrintIndex);
    return m_iCurrentFootPrintIndex == kFootPrintCount;
}

// Runs inside a touch callback, with the caller still to finish the stroke. Only the working
// stroke is cleared; the saved path stays visible during the closing run.
void TrackLayer::_gameOver() {
    clearToTransparent(m_pStroke);
    setTouchEnabled(false);
    _stopCheckAndHint();
    scheduleOnce([this](float) { _gameOverAnimation(); }, 0.75f, "_gameOverAnimation");
}

void TrackLayer::_gameOverAnimation() {
    constexpr float kRunSeconds = 4.f;
    if (m_pThief) {
        m_pThief->startRunAnimation();
        m_pThief->showDust();
        m_pThief->runAction(engine::MoveBy::create(3.f, engine::Vec2(500.f, 0.f)));
    }
    // The dog's sequence normally brings on the next scene, so without a dog a timer of the same 4
    // s has to do it.
    if (!m_pDog) {
        scheduleOnce([this](float) { _nextScene(); }, kRunSeconds, "_nextScene");
        return;
    }
    m_pDog->startRunAnimation();
    m_pDog->showDust();
    const engine::Vec2 offset = VornVisibleRect::getDesignOffset();
    // The dog now follows the thief's route over the footprints and runs on past where the thief
    // had stopped, to x 1300. The thief leaves that spot at the same moment and finishes its own
    // move after 3 s, a second before the scene changes.
    m_pDog->runAction(engine::Sequence::create(
        {engine::CatmullRomTo::create(kRunSeconds, _trailPoints({offset + engine::Vec2(850.f, 650.f),
                                                                 offset + engine::Vec2(1300.f, 650.f)})),
         engine::CallFunc::create([this] { _nextScene(); })}));
}

void TrackLayer::_nextScene() {
    if (m_pDog) m_pDog->hideDust();
    if (m_pThief) m_pThief->hideDust();
    GameController::getInstance()->enterShootScene();
}

// The next button goes to the shoot scene at once, without the closing run that leads to
// _nextScene.
void TrackLayer::onButtonClicked(engine::Node* node) {
    if (!node) return;
    if (node->getTag() == ButtonsLayer::kTagPhoto)
        engine::log("share......");
    else if (node->getTag() == ButtonsLayer::kTagNext)
        GameController::getInstance()->enterShootScene();
}
