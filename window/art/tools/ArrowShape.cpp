/*
 * Classifies points of an up-pointing arrow. The constructor turns the measures into a closed
 * polygon once, and each query then tests the frame ring, then whether the point is inside the
 * polygon, then how deep it lies below the outline. Nothing changes after construction, so queries
 * can come in any order.
 */
#include "window/art/tools/ArrowShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellamo::art::tools {
namespace {

// Even-odd rule: a ray to the right flips the answer at each edge it crosses. The strict
// comparison on both ends counts a shared corner once and skips horizontal edges, so the division
// never meets zero.
bool Inside(const std::vector<Point>& polygon, Point p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const double crossX = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < crossX) inside = !inside;
        }
    }
    return inside;
}

double TaxicabDistance(Point p, Point q) { return std::abs(p.x - q.x) + std::abs(p.y - q.y); }

// |dx| + |dy| to the nearest point of segment ab: the sum is piecewise linear
// along the segment, so its least value lies at an end or where the segment
// crosses the point's row or column.
double TaxicabDistanceToSegment(Point p, Point a, Point b) {
    double best = std::min(TaxicabDistance(p, a), TaxicabDistance(p, b));
    auto tryAt = [&](double t) {
        if (t > 0 && t < 1) best = std::min(best, TaxicabDistance(p, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}));
    };
    // An edge parallel to an axis has no single crossing on it and would divide by zero; the ends
    // already cover that case.
    if (b.x != a.x) tryAt((p.x - a.x) / (b.x - a.x));
    if (b.y != a.y) tryAt((p.y - a.y) / (b.y - a.y));
    return best;
}

double DistanceToOutline(const std::vector<Point>& polygon, Point p) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        best = std::min(best, TaxicabDistanceToSegment(p, polygon[j], polygon[i]));
    return best;
}

std::vector<Point> ArrowOutline(const ArrowGeometry& g) {
    // With the default measures cx is 17.5, wingBottom 4 + 13.5 + 7 = 24.5 and joint 24.5 - 8 =
    // 16.5. The underside thus rises 8 over a run of 8, the same 45 degrees as the outer edge.
    const double cx = g.size / 2;
    const double wingBottom = g.tipY + g.wingHalf + g.wingDrop;
    const double joint = wingBottom - (g.wingHalf - g.shaftHalf);
    return {
        {cx, g.tipY},
        {cx + g.wingHalf, g.tipY + g.wingHalf},
        {cx + g.wingHalf, wingBottom},
        {cx + g.shaftHalf, joint},
        {cx + g.shaftHalf, g.bottomY},
        {cx - g.shaftHalf, g.bottomY},
        {cx - g.shaftHalf, joint},
        {cx - g.wingHalf, wingBottom},
        {cx - g.wingHalf, g.tipY + g.wingHalf},
    };
}

}  // namespace

UpArrowShape::UpArrowShape(const ArrowGeometry& geometry) : geometry_(geometry), outline_(ArrowOutline(geometry)) {}

ArrowPart UpArrowShape::PartAt(double x, double y) const {
    const ArrowGeometry& g = geometry_;
    if (x < g.frame || y < g.frame || x > g.size - g.frame || y > g.size - g.frame) return ArrowPart::Frame;
    if (!Inside(outline_, {x, y})) return ArrowPart::Ground;
    const double depth = DistanceToOutline(outline_, {x, y});
    // By default depths below 1 are outline, 3 up to 4 the inner trace, the rest body: (17.5,
    // 27.5) is 3.5 above the bottom edge, so it is Line.
    if (depth < g.line) return ArrowPart::Line;
    if (depth >= g.traceInset && depth < g.traceInset + g.line) return ArrowPart::Line;
    return ArrowPart::Body;
}

}  // namespace pellamo::art::tools
