#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

// A footprint picture whose touch zone is only its middle 70 % in each direction, so a finger near
// the edge of a footprint does not count as being on it.
class FootPrint : public engine::Sprite {
public:
    // Null when the picture cannot be loaded.
    static FootPrint* create(const std::string& file);
    const char* getClassName() const override { return "FootPrint"; }

    // The sprite's own initialisation, then the touch zone.
    bool initWithFile(const std::string& file) override;

    // The touch zone: its origin in world coordinates, its size in the footprint's own units.
    engine::Rect getRealRect() const;

protected:
    FootPrint() = default;

private:
    void _initRealRect();

    engine::Node* m_pRealRect = nullptr;
};
