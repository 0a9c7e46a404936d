/*
 * Runs a timed tapping game in which animals slide out from behind two trees and each hit changes
 * the time bar or the stars. init builds the bar, the buttons and the still invisible trees; once
 * the transition ends the trees rise, and two seconds later _startGame begins the countdown and
 * the spawning. randomCreateTarget puts animals into m_vTargets, and onTouchBegan turns hits into
 * stars or lost time on m_pTimeLayer. That layer answers through onGameComplete, which leads to
 * the next scene, or onTimesUp, which brings up the board whose buttons restart the round or move
 * on.
 */
#include "Tracking/ShootLayer.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "Component/GridlarkHelper.h"
#include "Component/ShownBand.h"
#include "Component/VornVisibleRect.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/GameController.h"
#include "Shell/SceneFactory.h"
#include "Shell/SoundUtil.h"
#include "Shell/VornAds.h"
#include "Tracking/GameOverBoard.h"
#include "Tracking/ShootTarget.h"
#include "Tracking/ShootTimeLayer.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr const char* kBackgroundFile = "Content/FindDeer/findbg_1.jpg";
constexpr const char* kTreeFile = "Content/FindDeer/find_tree.png";
constexpr const char* kFrontTreeFile = "Content/FindDeer/find_tree1.png";
constexpr const char* kHandFile = "Content/FindDeer/hand_1.png";
constexpr const char* kHandFrames[] = {"Content/FindDeer/hand_1.png", "Content/FindDeer/hand_2.png"};
constexpr float kHandFrameSeconds = 0.1f;
constexpr unsigned int kHandLaps = 3;
constexpr float kHandMoveSeconds = 0.75f;

constexpr float kRiseSeconds = 0.5f;
const engine::Vec2 kRise(0.f, 20.f);
constexpr float kStartDelaySeconds = 2.f;
constexpr float kMaxAppearDelay = 0.5f;
constexpr float kWinWaitSeconds = 1.f;

// In the trees' coordinates (the background picture's pixels), by random index.
constexpr engine::Vec2 kPeekRightPlaces[] = {{230.f, 411.f}, {340.f, 507.f}, {580.f, 538.f}};
constexpr engine::Vec2 kPeekLeftPlaces[] = {{200.f, 429.f}, {600.f, 500.f}, {940.f, 460.f}};
// The only place that stands on the front tree.
constexpr int kFrontTreeIndex = 0;

const engine::Vec2 kHandMovePeekRight(121.f, 17.f);
const engine::Vec2 kHandMovePeekLeft(-130.f, 40.f);

// Half the height of an animal (the stand-in animals are 160 high) and a little air above it.
constexpr float kPeekHeadroom = 90.f;

// The top of the highest animal at the end of its peek, in the background's coordinates, with the
// trees risen.
float highestPeekTop() {
    // Takes the largest end height over both place tables, then adds the 20 of the trees' rise and
    // the 90 of headroom. If the slide added no height, the place at y 538 would decide and give
    // 538 + 20 + 90 = 648.
    float top = 0.f;
    for (const engine::Vec2& place : kPeekRightPlaces)
        top = std::max(top, place.y + ShootTarget::getAppearMove(kTargetTypePeekRight).y);
    for (const engine::Vec2& place : kPeekLeftPlaces)
        top = std::max(top, place.y + ShootTarget::getAppearMove(kTargetTypePeekLeft).y);
    return top + kRise.y + kPeekHeadroom;
}

// The loader has logged a missing picture; a bare stand-in keeps the animals' places.
engine::Sprite* makeTree(const char* file) {
    engine::Sprite* tree = engine::Sprite::create(file);
    if (!tree) tree = engine::Sprite::create();
    // With the anchor in the lower left corner and no offset, a tree's own coordinates match the
    // background's pixels, so the place tables can be used directly as positions inside a tree.
    tree->setAnchorPoint(engine::Vec2(0.f, 0.f));
    tree->setPosition(0.f, 0.f);
    // Invisible until _startUIAnimation fades it in.
    tree->setOpacity(0);
    return tree;
}

}  // namespace

engine::Scene* ShootLayer::scene() {
    return sceneHolding(create());
}

ShootLayer* ShootLayer::create() {
    return initialisedOrNull(new ShootLayer());
}

ShootLayer::~ShootLayer() {
    // m_vDeadTargets needs no release here, because _checkTargetArray empties it before returning.
    for (ShootTarget* target : m_vTargets)
        target->release();
}

bool ShootLayer::init() {
    if (!initWithBgFileName(kBackgroundFile)) return false;
    setTouchEnabled(true);

    m_pTimeLayer = ShootTimeLayer::createone();
    if (m_pTimeLayer) {
        m_pTimeLayer->setDelegate(this);
        addChild(m_pTimeLayer);
    }

    m_pButtons = ButtonsLayer::create();
    if (m_pButtons) {
        m_pButtons->setDelegate(this);
        m_pButtons->setNextHidden();
        addChild(m_pButtons, kButtonsZOrder);
    }

    if (!m_pBg) {
        // Without the picture a bare stand-in of the design area's size keeps the trees' geometry.
        m_pBg = engine::Sprite::create();
        m_pBg->setContentSize(VornVisibleRect::getDesignSize());
        const engine::Size& design = VornVisibleRect::getDesignSize();
        VornVisibleRect::setPosition(m_pBg, design.width * 0.5f, design.height * 0.5f);
        m_pBg->setScale(VornVisibleRect::getRealDesignScale());
        addChild(m_pBg, 0, 0);
    }
    // On screens much wider than 4:3 the trees, with the animals that peek from them, come down just
    // far enough for the highest peek to stay on screen.
    const float drop = ShownBand::dropToFit(highestPeekTop());
    // On screens narrower than 4:3 they shrink into the columns on screen, standing on the ground, so
    // that every peek shows as it does on 4:3.
    const engine::Rect shown = ShownBand::area();
    // A shown width of 900 in a design 1000 wide gives 0.9; a ratio of 1 or more leaves the trees
    // at full size. The animals shrink along, being children of the trees.
    const float shrink = shown.size.width / VornVisibleRect::getDesignSize().width;
    m_pTree = makeTree(kTreeFile);
    m_pFrontTree = makeTree(kFrontTreeFile);
    for (engine::Sprite* tree : {m_pTree, m_pFrontTree}) {
        tree->setPosition(shown.getMinX(), drop);
        if (shrink < 1.f) tree->setScale(shrink);
    }
    m_pBg->addChild(m_pTree);
    // The higher z-order puts this tree over the other one and over that tree's animals. The
    // animals use a negative order, which draws each behind the tree that holds it.
    m_pBg->addChild(m_pFrontTree, kFrontTreeZOrder);
    return true;
}

void ShootLayer::onEnter() {
    GameLayerBase::onEnter();
    setTouchEnabled(true);
}

void ShootLayer::onExit() {
    SoundUtil::getInstance()->stopAllLoopSound();
    unschedule("randomCreateTarget");
    GameLayerBase::onExit();
}

void ShootLayer::onEnterTransitionDidFinish() {
    VornAds::requestAds();
    GameLayerBase::onEnterTransitionDidFinish();
    _startUIAnimation();
    // Two seconds outlast the half-second rise, so the trees stand still at full opacity before
    // the first animal is made.
    scheduleOnce([this](float) { _startGame(); }, kStartDelaySeconds, "_startGame");
}

void ShootLayer::registerWithTouchDispatcher() {
    // The game-over board listens at -127, ahead of this layer's 10, so while it is up its claim
    // keeps touches from the animals.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void ShootLayer::_startUIAnimation() {
    for (engine::Sprite* tree : {m_pTree, m_pFrontTree})
        tree->runAction(engine::Spawn::create(
            {engine::FadeIn::create(kRiseSeconds), engine::MoveBy::create(kRiseSeconds, kRise)}));
}

void ShootLayer::_startGame() {
    if (m_pTimeLayer) m_pTimeLayer->start(kGameSeconds);
    // The first animal comes from this direct call, the later ones from the repeating timer.
    randomCreateTarget();
    _startSpawning();
}

void ShootLayer::_startSpawning() {
    schedule([this](float) { randomCreateTarget(); }, "randomCreateTarget", kSpawnSeconds);
}

void ShootLayer::randomCreateTarget() {
    const bool peeksRight = lrand48() % 2 != 0;
    // The remainder is 0, 1 or 2, so each place table must keep at least three entries.
    const int index = static_cast<int>(lrand48() % 3);
    ShootTarget* target =
        ShootTarget::createWithType(peeksRight ? kTargetTypePeekRight : kTargetTypePeekLeft);
    if (!target) return;
    target->setPosition(peeksRight ? kPeekRightPlaces[index] : kPeekLeftPlaces[index]);
    target->setOpacity(0);
    // Delegate, position and parent must all be set before appear, which calls onTargetDidShow at
    // once; the hand hint there finds its place through the animal's parents.
    target->setTargetDelegate(this);
    engine::Sprite* tree = peeksRight && index == kFrontTreeIndex ? m_pFrontTree : m_pTree;
    tree->addChild(target, kTargetZOrder);
    // The list's own reference, beside the one the tree holds; _checkTargetArray or the destructor
    // gives it back.
    target->retain();
    m_vTargets.push_back(target);

    // lrand48 draws from 0 to 2^31 - 1, so the delay runs from 0 to about half a second; a draw of
    // 1073741824 gives 0.25 s.
    target->appear(static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0 * kMaxAppearDelay));
    _checkTargetArray();
}

void ShootLayer::_checkTargetArray() {
    // Moves the dead to the back while both groups keep their order, so m_vTargets stays oldest
    // first. From live A, dead B, live C the list becomes A, C, and B gets the release that
    // matches its retain.
    auto dead = std::stable_partition(m_vTargets.begin(), m_vTargets.end(), [](const ShootTarget* target) {
        return target->getRoleStatus() != ShootTarget::kRoleStatusDead;
    });
    std::move(dead, m_vTargets.end(), std::back_inserter(m_vDeadTargets));
    m_vTargets.erase(dead, m_vTargets.end());
    // Their trees still hold them: they stay, invisible, until the scene ends.
    for (ShootTarget* target : m_vDeadTargets)
        target->release();
    m_vDeadTargets.clear();
}

bool ShootLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 location = touch->getLocation();
    _checkTargetArray();
    // There is no break after a hit, so one touch hits every animal that overlaps the point. The
    // dead stay listed until a later _checkTargetArray, since erasing here would invalidate the
    // loop's iterators.
    for (ShootTarget* target : m_vTargets) {
        if (!target->isOnShoot(location)) continue;
        target->disAppear();
        target->setDead();
        if (!m_pTimeLayer) continue;
        if (target->isFriend()) {
            m_pTimeLayer->subTime(kPenaltySeconds);
        } else {
            // The fifth star calls onGameComplete from inside this loop; that only schedules the
            // scene change, so the loop can finish on its list.
            m_pTimeLayer->addScore();
            GameController::getInstance()->setShowedTapDeer(true);
        }
    }
    return true;
}

void ShootLayer::onTargetDidShow(engine::Sprite* sprite) {
    auto* target = dynamic_cast<ShootTarget*>(sprite);
    if (!target || target->isFriend() || GameController::getInstance()->getShowedTapDeer()) return;
    engine::Sprite* hand = engine::Sprite::create(kHandFile);
    if (!hand) return;
    // The hand belongs to this layer and the animal to a tree, so the centre goes through world
    // coordinates. The animal has not begun to slide, so the hand starts at the hiding place and
    // its own move shows the way out.
    hand->setPosition(
        convertToNodeSpace(target->convertToWorldSpace(GridlarkHelper::getNodeCenterLocal(target))));
    addChild(hand, kHandZOrder);

    engine::Animation* animation = engine::Animation::create();
    for (const char* frame : kHandFrames)
        animation->addSpriteFrameWithFileName(frame);
    animation->setDelayPerUnit(kHandFrameSeconds);
    // Three laps of two frames at 0.1 s make 0.6 s, after which the hand removes itself. The 0.75
    // s move below is then about four fifths done.
    hand->runAction(
        engine::Sequence::create({engine::Repeat::create(engine::Animate::create(animation), kHandLaps),
                                  engine::RemoveSelf::create()}));
    const bool peeksRight = target->getType() == kTargetTypePeekRight;
    hand->runAction(
        engine::MoveBy::create(kHandMoveSeconds, peeksRight ? kHandMovePeekRight : kHandMovePeekLeft));
}

void ShootLayer::onTimesUp() {
    _gameComplete();
}

void ShootLayer::_gameComplete() {
    _showGameOverBoard();
    // Runs even when no board could be made; only _restart sets the timer going again.
    unschedule("randomCreateTarget");
}

void ShootLayer::_showGameOverBoard() {
    GameOverBoard* board = GameOverBoard::createone();
    if (!board) return;
    board->setLocalZOrder(kBoardZOrder);
    board->setDelegate(this);
    board->showInNode(this);
}

void ShootLayer::onGameComplete() {
    scheduleOnce([this](float) { _nextScene(); }, kWinWaitSeconds, "_nextScene");
}

void ShootLayer::didClickItem(int index) {
    // Neither branch removes the board, which does that itself after this call.
    if (index == kItemPlayAgain)
        _restart();
    else if (index == kItemGoOn)
        _nextScene();
}

void ShootLayer::_restart() {
    if (m_pTimeLayer) {
        m_pTimeLayer->resetScore();
        m_pTimeLayer->resetTimer();
        // Must follow resetTimer, which stops the bar's actions and would cancel a fresh
        // countdown. Animals still listed from the last round are kept.
        m_pTimeLayer->start(kGameSeconds);
    }
    _startSpawning();
}

void ShootLayer::_nextScene() {
    GameController::getInstance()->enterClimbScene();
}

void ShootLayer::onButtonClicked(engine::Node*) {}

void ShootLayer::onPause() {
    GameLayerBase::onPause();
    if (m_pTimeLayer) m_pTimeLayer->pause();
}

void ShootLayer::onResume() {
    GameLayerBase::onResume();
    if (m_pTimeLayer) m_pTimeLayer->resume();
}
