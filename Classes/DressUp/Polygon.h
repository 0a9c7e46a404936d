#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

// An ordered list of vertices, closed implicitly (the last vertex joins the first).
class Polygon {
public:
    void addVec(const engine::Vec2& vertex) { m_vertices.push_back(vertex); }
    size_t getVecNum() const { return m_vertices.size(); }
    // Throws std::out_of_range for an index outside 0 ... count - 1.
    const engine::Vec2& getVectAt(size_t index) const { return m_vertices.at(index); }

private:
    std::vector<engine::Vec2> m_vertices;
};

// Even-odd test: an edge counts when min(y) <= p.y < max(y) and it crosses strictly right of p, so
// left and bottom edges are inside, right and top edges outside.
bool ptInPolygon(const engine::Vec2& point, const Polygon& polygon);
