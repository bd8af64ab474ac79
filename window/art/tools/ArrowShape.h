#pragma once

#include <vector>

namespace pellamo::art::tools {

// What a point of an arrow picture belongs to; the drawing code maps each
// part to a colour, which is how lit and resting pictures share one drawing.
enum class ArrowPart { Ground, Frame, Line, Body };

// The arrow pointing up, in the picture's own pixel units (x right, y down,
// edges of pixels on whole numbers), so one description serves every size.
// The head is a chevron whose underside runs parallel to its outer edges.
struct ArrowGeometry {
    double size = 35;        // the picture is size x size
    double frame = 2;        // width of the frame ring
    double tipY = 4;         // top edge of the arrow's point
    double wingHalf = 13.5;  // centre to the outer edge of a wing tip
    double wingDrop = 7;     // vertical thickness of each arm of the chevron head
    double shaftHalf = 5.5;  // centre to the outer edge of the shaft
    double bottomY = 31;     // bottom edge of the shaft
    double line = 1;         // width of the outline and of the inner trace
    double traceInset = 3;   // distance from the outside to where the inner trace begins
};

struct Point {
    double x;
    double y;
};

// The up arrow of one geometry, ready to be asked about many points.
class UpArrowShape {
public:
    explicit UpArrowShape(const ArrowGeometry& geometry);

    // Distances into the shape are measured as |dx| + |dy|, which keeps lines
    // at 45 degrees exactly one pixel per row, as crisp as the straight ones.
    ArrowPart PartAt(double x, double y) const;

    // The arrow's outer edge, clockwise from the point, for drawing it as
    // vector shapes.
    const std::vector<Point>& Outline() const { return outline_; }

private:
    ArrowGeometry geometry_;
    std::vector<Point> outline_;  // closed polygon, clockwise from the point
};

}  // namespace pellamo::art::tools
