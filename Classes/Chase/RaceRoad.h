#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The dog race's endless road: two copies of the road picture that scroll left side by side. A copy
// that has left the screen jumps ahead of the other and is stocked again: copy A with one obstacle
// and a row of five food items, copy B with one obstacle only (types 5 and 2 drawn narrower there).
// Items are retained in their lists while they ride a copy.
class RaceRoad {
public:
    static constexpr int kZOrder = 1;
    static constexpr int kFoodPerRow = 5;

    RaceRoad() = default;
    ~RaceRoad();
    RaceRoad(const RaceRoad&) = delete;
    RaceRoad& operator=(const RaceRoad&) = delete;

    // Lays both copies of `file` into `parent`; false when the picture is missing.
    bool init(engine::Node* parent, const std::string& file);
    // Moves both copies left by `distance` and restocks a copy that has left the screen.
    void scroll(float distance);

    engine::Sprite* getRoadA() const { return m_pRoadA; }
    engine::Sprite* getRoadB() const { return m_pRoadB; }
    const std::vector<engine::Sprite*>& getObstaclesA() const { return m_vObstaclesA; }
    const std::vector<engine::Sprite*>& getObstaclesB() const { return m_vObstaclesB; }
    const std::vector<engine::Sprite*>& getFoods() const { return m_vFoods; }

    // An item's collision rectangle in the roads' parent's coordinates: its own origin carried there,
    // with its content size unscaled (so narrower drawings still collide at full size).
    engine::Rect itemRect(const engine::Node* item) const;
    // The first item whose rectangle meets `rect`, or null.
    engine::Sprite* firstHit(const std::vector<engine::Sprite*>& items, const engine::Rect& rect) const;

private:
    void _stockRoadA();
    void _stockRoadB();
    // An obstacle of `type` at a random x on `road`; null (logged) when its picture is missing.
    engine::Sprite* _addObstacle(engine::Sprite* road, std::vector<engine::Sprite*>& list, int type);

    engine::Node* m_pParent = nullptr;
    engine::Sprite* m_pRoadA = nullptr;
    engine::Sprite* m_pRoadB = nullptr;
    std::vector<engine::Sprite*> m_vObstaclesA;
    std::vector<engine::Sprite*> m_vObstaclesB;
    std::vector<engine::Sprite*> m_vFoods;
};
