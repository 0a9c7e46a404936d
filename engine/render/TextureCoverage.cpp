/*
 * Reduces an image's alpha channel to one or two bands of rows, each with the bounds of what shows
 * and one fully opaque rectangle. Measuring first boils each row down to a few x positions, and
 * all later steps read those instead of the pixels. Transparent rows are then trimmed from top and
 * bottom, the tallest gap between is looked for, and each remaining band is measured on its own.
 * Images without usable pixels stay unmeasured, which callers must tell apart from zero bands,
 * meaning nothing shows.
 */
#include "engine/render/TextureCoverage.h"

#include <algorithm>
#include <vector>

#include "engine/io/Image.h"

namespace engine {
namespace {

struct Row {
    int minX = -1;  // -1: fully transparent
    int maxX = -1;  // inclusive
    int opaqueX0 = 0;
    int opaqueX1 = 0;  // the longest run of fully opaque texels
};

// Alphas 0, 255, 255, 9, 255 give minX 1, maxX 4 and the opaque run [1, 3). Of equally long runs
// the leftmost stays, since only a longer one replaces it.
Row measureRow(const uint8_t* rgba, int width) {
    Row row;
    int runStart = -1;
    for (int x = 0; x < width; ++x) {
        const uint8_t a = rgba[x * 4 + 3];
        if (a != 0) {
            if (row.minX < 0) row.minX = x;
            row.maxX = x;
        }
        if (a == 255) {
            if (runStart < 0) runStart = x;
            if (x + 1 - runStart > row.opaqueX1 - row.opaqueX0) {
                row.opaqueX0 = runStart;
                row.opaqueX1 = x + 1;
            }
        } else {
            runStart = -1;
        }
    }
    return row;
}

// The largest rectangle made of the rows' longest opaque runs, trying each row as its top; a start
// stops once what is left below cannot beat the best so far.
TextureCoverage::Span opaqueSpan(const std::vector<Row>& rows, int y0, int y1) {
    TextureCoverage::Span best;
    long bestArea = 0;
    for (int top = y0; top < y1; ++top) {
        int x0 = rows[static_cast<size_t>(top)].opaqueX0;
        int x1 = rows[static_cast<size_t>(top)].opaqueX1;
        for (int y = top; y < y1 && x1 > x0; ++y) {
            // The shared run only narrows going down, so its present width times the rows left
            // bounds what this top can still reach. With runs [0, 4), [1, 4), [1, 2), top 0 finds
            // 3 x 2 = 6, and top 1 stops at once because 3 x 2 does not beat it.
            if (static_cast<long>(x1 - x0) * (y1 - top) <= bestArea) break;
            x0 = std::max(x0, rows[static_cast<size_t>(y)].opaqueX0);
            x1 = std::min(x1, rows[static_cast<size_t>(y)].opaqueX1);
            const long area = static_cast<long>(x1 - x0) * (y + 1 - top);
            if (x1 > x0 && area > bestArea) {
                bestArea = area;
                best = {x0, top, x1, y + 1};
            }
        }
    }
    return best;
}

// Expects a row with content in the range; otherwise minX would stay -1 and end up in the band.
TextureCoverage::Band measureBand(const std::vector<Row>& rows, int y0, int y1) {
    TextureCoverage::Band band;
    int minX = -1;
    int maxX = -1;
    for (int y = y0; y < y1; ++y) {
        const Row& r = rows[static_cast<size_t>(y)];
        if (r.minX < 0) continue;
        minX = minX < 0 ? r.minX : std::min(minX, r.minX);
        maxX = std::max(maxX, r.maxX);
    }
    band.content = {minX, y0, maxX + 1, y1};
    band.opaque = opaqueSpan(rows, y0, y1);
    return band;
}

}  // namespace

bool TextureCoverage::hasTransparentPart() const {
    if (bandCount < 0) return false;
    // No bands means all transparent, two mean a gap between them. A single band counts only its
    // trimmed margins, so holes or short gaps inside it are not reported.
    if (bandCount != 1) return true;
    const Span& c = bands[0].content;
    return c.x0 > 0 || c.y0 > 0 || c.x1 < width || c.y1 < height;
}

TextureCoverage TextureCoverage::unknown(int width, int height) {
    TextureCoverage coverage;
    coverage.width = width;
    coverage.height = height;
    return coverage;
}

TextureCoverage TextureCoverage::solid(int width, int height) {
    TextureCoverage coverage = unknown(width, height);
    coverage.bandCount = 1;
    coverage.bands[0].content = {0, 0, width, height};
    coverage.bands[0].opaque = coverage.bands[0].content;
    return coverage;
}

TextureCoverage TextureCoverage::measure(const Image& image) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (width <= 0 || height <= 0 || image.getDataLength() < static_cast<size_t>(width) * height * 4)
        return unknown(width, height);
    std::vector<Row> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] =
            measureRow(image.getData() + static_cast<size_t>(y) * width * 4, width);

    TextureCoverage coverage = unknown(width, height);
    int top = 0;
    while (top < height && rows[static_cast<size_t>(top)].minX < 0)
        ++top;
    // Must come before the scan from the bottom, which has no bounds check and relies on some row
    // showing.
    if (top == height) {
        coverage.bandCount = 0;
        return coverage;
    }
    int bottom = height;
    while (rows[static_cast<size_t>(bottom - 1)].minX < 0)
        --bottom;
    // The tallest run of transparent rows between, if tall enough to be worth a second quad.
    int gapStart = 0;
    int gapEnd = 0;
    for (int y = top; y < bottom;) {
        if (rows[static_cast<size_t>(y)].minX >= 0) {
            ++y;
            continue;
        }
        int end = y;
        // Ends before bottom, since row bottom - 1 has content.
        while (rows[static_cast<size_t>(end)].minX < 0)
            ++end;
        if (end - y > gapEnd - gapStart) {
            gapStart = y;
            gapEnd = end;
        }
        y = end;
    }
    // With content in rows 10 to 99 and a gap over [40, 60), 20 rows reach the minimum of 16,
    // giving bands [10, 40) and [60, 100).
    if (gapEnd - gapStart >= kMinGapRows) {
        coverage.bandCount = 2;
        coverage.bands[0] = measureBand(rows, top, gapStart);
        coverage.bands[1] = measureBand(rows, gapEnd, bottom);
    } else {
        coverage.bandCount = 1;
        coverage.bands[0] = measureBand(rows, top, bottom);
    }
    return coverage;
}

}  // namespace engine
