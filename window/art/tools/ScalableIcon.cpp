#include "window/art/tools/ScalableIcon.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "window/art/tools/ArrowPictures.h"
#include "window/art/tools/IconPictures.h"
#include "window/art/tools/Palette.h"

namespace pellamo::art::tools {
namespace {

// Shortest exact decimal, whatever the locale.
std::string Number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Hex(Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain; every hull comes out turning the same way, so a
// path of many hulls fills their union under the nonzero rule.
std::vector<Point> ConvexHull(std::vector<Point> points) {
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point> hull(2 * points.size());
    std::size_t k = 0;
    for (const Point& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// The pad arrow points up; the icon shows it turned a quarter turn clockwise.
Point TurnedRight(Point p, double size) { return {size - p.y, p.x}; }

void AppendPolygon(std::string& path, const std::vector<Point>& polygon, double size) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point p = TurnedRight(polygon[i], size);
        path += (i == 0 ? "M" : " L") + Number(p.x) + " " + Number(p.y);
    }
    path += " Z ";
}

// Every point inside the arrow nearer than `depth` to its outline, as the
// pictures measure nearness (|dx| + |dy|): the union, over the outline's
// edges, of each edge swept by a diamond of that radius. Clipped to the
// arrow, it is the band the pictures draw as a line of that depth.
std::string BandPath(const std::vector<Point>& outline, double depth, double size) {
    std::string path;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        std::vector<Point> swept;
        for (const Point& end : {outline[j], outline[i]}) {
            swept.push_back({end.x + depth, end.y});
            swept.push_back({end.x - depth, end.y});
            swept.push_back({end.x, end.y + depth});
            swept.push_back({end.x, end.y - depth});
        }
        AppendPolygon(path, ConvexHull(swept), size);
    }
    return path;
}

std::string Rect(double at, double side, double radius, Rgb colour) {
    return "  <rect x=\"" + Number(at) + "\" y=\"" + Number(at) + "\" width=\"" + Number(side) + "\" height=\"" +
           Number(side) + "\" rx=\"" + Number(radius) + "\" fill=\"" + Hex(colour) + "\"/>\n";
}

std::string ClippedPath(const std::string& d, Rgb colour) {
    return "  <path clip-path=\"url(#arrow)\" fill=\"" + Hex(colour) + "\" d=\"" + d + "\"/>\n";
}

}  // namespace

std::string DrawScalableIcon() {
    const ArrowGeometry g = PadArrowGeometry();
    const UpArrowShape shape(g);
    const double radius = IconCornerRadius(g.size);
    std::string outline;
    AppendPolygon(outline, shape.Outline(), g.size);

    const std::string side = Number(g.size);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 " +
        side + " " + side + "\">\n";
    svg += "  <clipPath id=\"arrow\"><path d=\"" + outline + "\"/></clipPath>\n";
    svg += Rect(0, g.size, radius, FramePurple);
    svg += Rect(g.frame, g.size - 2 * g.frame, std::max(0.0, radius - g.frame), White);
    // Painted deepest first: the body, the inner trace and what lies outside
    // it, then the outline on top.
    svg += "  <path fill=\"" + Hex(RestingPurple) + "\" d=\"" + outline + "\"/>\n";
    svg += ClippedPath(BandPath(shape.Outline(), g.traceInset + g.line, g.size), LinePurple);
    svg += ClippedPath(BandPath(shape.Outline(), g.traceInset, g.size), RestingPurple);
    svg += ClippedPath(BandPath(shape.Outline(), g.line, g.size), LinePurple);
    svg += "</svg>\n";
    return svg;
}

}  // namespace pellamo::art::tools
