#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCoverage.h"

namespace engine::detail {

// Cutting quads down to what they change on screen. Works on quads whose texture coordinates run
// along their sides (u along bl->br, v along bl->tl), whose corners form a parallelogram and whose
// four colours are one: sprites, colour layers, nine-slice pieces. Cut quads keep the position, texture
// coordinate and colour that every pixel inside them had before, so they draw the same pixels there.
namespace shaping {

// Texels kept around what a picture shows when cutting (linear filtering reaches one texel, mediump
// texture coordinates round by up to half a texel more); and taken off what is opaque.
constexpr float kMarginTexels = 2.f;
// Pieces of one quad around a hole cut out of it.
constexpr size_t kMaxPieces = 4;

bool isRectMapped(const Quad& quad);
// Its sides run along the design axes (no rotation or skew), so it covers a rectangle.
bool isAxisAligned(const Quad& quad);
float area(const Quad& quad);
// The part of `quad` for the parameters s in [s0, s1] along bl->br and t in [t0, t1] along bl->tl.
Quad part(const Quad& quad, float s0, float s1, float t0, float t1);

// Writes the parts of a rect-mapped quad that can show a texel of a picture covered as `coverage`
// into `out` (room for TextureCoverage::kMaxBands) and returns how many; the quad itself when it
// cannot be cut.
size_t trimToCoverage(const Quad& quad, const TextureCoverage& coverage, Quad* out);

// The rectangles, in design units, that an axis-aligned rect-mapped quad paints with fully opaque
// texels (before its colour: the caller checks that the colour and blend keep them opaque). Room for
// TextureCoverage::kMaxBands.
size_t opaqueRects(const Quad& quad, const TextureCoverage& coverage, Rect* out);

// Cuts `hole` out of an axis-aligned rect-mapped quad: writes the pieces left (up to kMaxPieces) and
// returns their count, or returns -1 when the hole misses the quad (nothing written).
int subtract(const Quad& quad, const Rect& hole, Quad* out);

}  // namespace shaping
}  // namespace engine::detail
