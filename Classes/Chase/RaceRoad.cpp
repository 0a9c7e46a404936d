/*
 * Runs a road without end from two copies of one picture: scroll moves both, and a copy that has
 * gone off to the left is set to the right of the other and stocked with new random items. init
 * must succeed first, as the other methods use the copies and the parent unchecked. Both copies
 * start bare, so the first items come when copy A first jumps. An item is held by its copy as a
 * child and by a list, and a restock drops both holds.
 */
#include "Chase/RaceRoad.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "engine/nodes/Sprite.h"

namespace {

constexpr const char* kObstaclePattern = "Content/run/obstacle_%d.png";
constexpr const char* kFoodPattern = "Content/run/food_%d.png";
constexpr int kObstacleTypes = 5;
constexpr int kFoodTypes = 4;
// Type 5 is the tall sign in the front verge; the others stand on the road.
constexpr int kVergeType = 5;
constexpr float kVergeY = 30.f;
constexpr float kRoadY = 245.f;
constexpr float kFoodY = 460.f;
constexpr float kFoodSpacing = 60.f;

// a + r mod (b - a + 1), as every draw of the game.
int uniform(int a, int b) {
    // Both ends are included: uniform(1, 5) adds a remainder of 0 to 4 to 1. b must not be below
    // a; b = a - 1 would make the divisor 0.
    return a + static_cast<int>(lrand48() % (b - a + 1));
}

engine::Sprite* pictureNumbered(const char* pattern, int number) {
    char name[48];
    std::snprintf(name, sizeof name, pattern, number);
    return engine::Sprite::create(name);
}

void keep(std::vector<engine::Sprite*>& list, engine::Sprite* item) {
    item->retain();
    list.push_back(item);
}

// clear() keeps the capacity, so restocking reuses the lists' storage.
void dropAll(std::vector<engine::Sprite*>& list) {
    for (engine::Sprite* item : list)
        item->release();
    list.clear();
}

}  // namespace

RaceRoad::~RaceRoad() {
    // Only the items are released here; the copies belong to the parent as its children.
    dropAll(m_vObstaclesA);
    dropAll(m_vObstaclesB);
    dropAll(m_vFoods);
}

bool RaceRoad::init(engine::Node* parent, const std::string& file) {
    m_pParent = parent;
    m_pRoadA = engine::Sprite::create(file);
    m_pRoadB = engine::Sprite::create(file);
    if (!m_pParent || !m_pRoadA || !m_pRoadB) return false;
    for (engine::Sprite* road : {m_pRoadA, m_pRoadB}) {
        road->setAnchorPoint(engine::Vec2(0.f, 0.f));
        parent->addChild(road, kZOrder);
    }
    m_pRoadA->setPosition(0.f, 0.f);
    m_pRoadB->setPosition(m_pRoadA->getContentSize().width, 0.f);
    m_vObstaclesA.reserve(1);
    m_vObstaclesB.reserve(1);
    m_vFoods.reserve(kFoodPerRow);
    return true;
}

void RaceRoad::scroll(float distance) {
    m_pRoadA->setPositionX(m_pRoadA->getPositionX() - distance);
    m_pRoadB->setPositionX(m_pRoadB->getPositionX() - distance);

    const float widthA = m_pRoadA->getContentSize().width;
    // Both copies have moved by now, so the new x is measured from where the other one really is.
    // With a width of 960 and steps of 7, A reaches -966 while B is at -6; A goes to -6 + 960 =
    // 954, flush with B's right edge, so the overshoot of 6 opens no gap.
    if (m_pRoadA->getPositionX() <= -widthA) {
        m_pRoadA->setPosition(m_pRoadB->getPositionX() + widthA, 0.f);
        _stockRoadA();
    }
    const float widthB = m_pRoadB->getContentSize().width;
    if (m_pRoadB->getPositionX() <= -widthB) {
        m_pRoadB->setPosition(m_pRoadA->getPositionX() + widthB, 0.f);
        _stockRoadB();
    }
}

void RaceRoad::_stockRoadA() {
    dropAll(m_vObstaclesA);
    m_pRoadA->removeAllChildren();
    dropAll(m_vFoods);

    _addObstacle(m_pRoadA, m_vObstaclesA, uniform(1, kObstacleTypes));

    const int type = uniform(1, kFoodTypes);
    // A base of 700 puts the row at 700, 760, 820, 880 and 940.
    const float baseX = static_cast<float>(uniform(100, 700));
    for (int i = 0; i < kFoodPerRow; ++i) {
        engine::Sprite* food = pictureNumbered(kFoodPattern, type);
        if (!food) return;  // the rest of the row shares the missing picture
        food->setPosition(baseX + kFoodSpacing * static_cast<float>(i), kFoodY);
        m_pRoadA->addChild(food);
        keep(m_vFoods, food);
    }
}

void RaceRoad::_stockRoadB() {
    dropAll(m_vObstaclesB);
    m_pRoadB->removeAllChildren();

    const int type = uniform(1, kObstacleTypes);
    engine::Sprite* obstacle = _addObstacle(m_pRoadB, m_vObstaclesB, type);
    if (!obstacle) return;
    // The anchor at (0, 0) keeps the left edge at the drawn x while the picture narrows.
    if (type == kVergeType)
        obstacle->setScaleX(0.8f);
    else if (type == 2)
        obstacle->setScaleX(0.7f);
}

engine::Sprite* RaceRoad::_addObstacle(engine::Sprite* road, std::vector<engine::Sprite*>& list, int type) {
    const float x = static_cast<float>(uniform(200, 700));
    engine::Sprite* obstacle = pictureNumbered(kObstaclePattern, type);
    if (!obstacle) return nullptr;
    obstacle->setAnchorPoint(engine::Vec2(0.f, 0.f));
    obstacle->setPosition(x, type == kVergeType ? kVergeY : kRoadY);
    road->addChild(obstacle);
    keep(list, obstacle);
    return obstacle;
}

engine::Rect RaceRoad::itemRect(const engine::Node* item) const {
    // Items are placed relative to their copy, so the copy's scroll has to be added: an obstacle
    // at x = 200 on a copy at x = 300 gives 500.
    const engine::Vec2 origin = m_pParent->convertToNodeSpace(item->convertToWorldSpace(engine::Vec2()));
    return engine::Rect(origin, item->getContentSize());
}

engine::Sprite* RaceRoad::firstHit(const std::vector<engine::Sprite*>& items,
                                   const engine::Rect& rect) const {
    for (engine::Sprite* item : items)
        if (itemRect(item).intersectsRect(rect)) return item;
    return nullptr;
}
