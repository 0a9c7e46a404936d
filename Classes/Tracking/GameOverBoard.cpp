#include "Tracking/GameOverBoard.h"

#include "Component/GridlarkHelper.h"
#include "Component/VornVisibleRect.h"
#include "Tracking/GameOverBoardDelegate.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr const char* kBoardFile = "Content/shot/gameoverbg.png";
constexpr const char* kYesFile = "Content/shot/btn_yes.png";
constexpr const char* kNoFile = "Content/shot/btn_no.png";
// Where the buttons sit on the board picture, in its own pixels.
const engine::Vec2 kYesOnBoard(179.f, 123.f);
const engine::Vec2 kNoOnBoard(381.f, 123.f);
constexpr float kDimSeconds = 0.35f;
constexpr float kDropDelay = 0.15f;
constexpr float kDropSeconds = 0.75f;
// A stand-in for a missing button picture still has to be pressable, or the board could not be left.
const engine::Size kBareButtonSize(150.f, 90.f);

}  // namespace

GameOverBoard* GameOverBoard::createone() {
    auto* board = new GameOverBoard();
    if (!board->init()) {
        board->release();
        return nullptr;
    }
    // From here the caller must add the board to a node, or retain it, before the autorelease pool
    // drains.
    board->autorelease();
    return board;
}

bool GameOverBoard::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return true;
}

void GameOverBoard::initUI() {
    engine::LayerColor* dimmer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    dimmer->runAction(engine::FadeTo::create(kDimSeconds, kDimmerOpacity));
    addChild(dimmer);

    m_pPanel = engine::Layer::create();
    engine::Sprite* picture = engine::Sprite::create(kBoardFile);
    if (!picture) picture = engine::Sprite::create();
    const engine::Size& design = VornVisibleRect::getDesignSize();
    VornVisibleRect::setPosition(picture, design.width * 0.5f, design.height * 0.5f);
    m_pPanel->addChild(picture);

    engine::MenuItem* yes = makeButton(kYesFile, GameOverBoardDelegate::kItemPlayAgain);
    engine::MenuItem* no = makeButton(kNoFile, GameOverBoardDelegate::kItemGoOn);
    // The panel is still at the board's origin here, so the board's space is the panel's.
    yes->setPosition(convertToNodeSpace(picture->convertToWorldSpace(kYesOnBoard)));
    no->setPosition(convertToNodeSpace(picture->convertToWorldSpace(kNoOnBoard)));
    m_pMenu = engine::Menu::create({yes, no});
    // Item positions count from the menu's own position, so the menu has to sit at the panel's
    // origin for the converted points to fit.
    m_pMenu->setPosition(0.f, 0.f);
    m_pPanel->addChild(m_pMenu);

    // The lift to just above the screen must follow the button placement. With the panel already
    // raised, the converted points would include its height, and the buttons would land one board
    // height too high.
    m_pPanel->setPosition(0.f, getContentSize().height);
    m_pPanel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kDropDelay),
         engine::EaseBounceOut::create(engine::MoveTo::create(kDropSeconds, engine::Vec2(0.f, 0.f)))}));
    addChild(m_pPanel);
}

engine::MenuItem* GameOverBoard::makeButton(const char* file, int tag) {
    engine::MenuItem* item = nullptr;
    if (!engine::FileUtils::getInstance()->fullPathForFilename(file).empty())
        item = GridlarkHelper::menuItemSprite(file);
    if (!item) {
        engine::log("GameOverBoard: no picture '%s', a bare button stands in", file);
        item = engine::MenuItem::create();
        item->setContentSize(kBareButtonSize);
    }
    item->setTag(tag);
    item->setCallback([this](engine::Ref* sender) { onItemClicked(sender); });
    return item;
}

void GameOverBoard::showInNode(engine::Node* node) {
    if (!node) {
        engine::log("GameOverBoard::showInNode: no node");
        return;
    }
    // The z-order is read at this moment, so a caller that wants a special one sets it before this
    // call, as ShootLayer does.
    node->addChild(this, getLocalZOrder());
}

void GameOverBoard::disappear() {
    removeFromParentAndCleanup(true);
}

void GameOverBoard::onItemClicked(engine::Ref* item) {
    // A delegate may drop the board itself; it must live until this call is done with it.
    retain();
    if (m_pDelegate) {
        auto* node = dynamic_cast<engine::Node*>(item);
        // The tag is the whole answer: yes arrives as 100, no as 101, and a sender that is not a
        // node as kInvalidTag.
        m_pDelegate->didClickItem(node ? node->getTag() : engine::Node::kInvalidTag);
    }
    disappear();
    release();
}

void GameOverBoard::onEnter() {
    engine::Layer::onEnter();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

bool GameOverBoard::onTouchBegan(engine::Touch* /*touch*/) {
    // Claiming the touch while swallowing is on keeps it from ShootLayer, which listens at
    // priority 10, after this board's -127.
    return true;
}
