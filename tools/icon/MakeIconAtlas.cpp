// Draws the interface's pictures into one atlas: cash, gold, the night's moon, the stand types, each bike of
// the catalogues in its own shape and paint, the guards, the store's six gold packs and the wardrobe's
// padlock and tick. Every picture is a few shapes measured on a 128-unit cell, supersampled for smooth edges.
// The bikes' shapes and colours come from the catalogue (assets/settings/GameSettings.json) and the bikes'
// templates, so a repainted bike gets its icon on the next run.
//
//   make_icon_atlas ASSETS_FOLDER OUTPUT_FOLDER   writes OUTPUT_FOLDER/Icons.png and OUTPUT_FOLDER/Icons.json

#include "IconPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Both the unit the shapes are measured in and a picture's edge in pixels. One drawing unit is
// therefore one pixel, which is why Render can pass pixel positions straight on with a side of 1.
constexpr int CELL = 128;
// The atlas is always 8 * 128 = 1024 pixels wide; more pictures only add rows.
constexpr int COLUMNS = 8;

using icon_paint::Over;
using icon_paint::Rgba;

// Factors above 1 lighten and those below darken; the clamp keeps a lightened channel within 1,
// and alpha is left as it was. Shade(TYRE, 2.5f) turns 0.08 into 0.2.
Rgba Shade(Rgba c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f),
            c.a};
}

// Shapes answer whether a point of the cell lies inside them.
using Shape = std::function<bool(float, float)>;

// Like the other shapes, this captures its measures by value, because the returned function
// outlives the call.
Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) < r; };
}

// Dividing each axis by its radius turns the ellipse into a unit circle, so neither radius may be
// zero.
Shape Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) { return std::hypot((x - cx) / rx, (y - cy) / ry) < 1.0f; };
}

// The radius runs through the middle of the band: radius 22 with thickness 10 covers distances
// from 17 to 27.
Shape Ring(float cx, float cy, float r, float thickness) {
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) < thickness / 2; };
}

// Sizes are half extents around the centre, so Box(62, 68, 54, 32) spans x 8 to 116 and y 36 to
// 100. The corner radius lies within these extents and must not exceed the smaller of them.
Shape Box(float cx, float cy, float halfW, float halfH, float radius = 0) {
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - halfW + radius;
        const float qy = std::abs(y - cy) - halfH + radius;
        // This is the signed distance to a box shrunk by the radius, less the radius. The hypot
        // term measures points beyond the shrunk box and rounds the corners; the min term makes
        // points within it negative.
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                   radius <
               0;
    };
}

Shape Segment(float ax, float ay, float bx, float by, float thickness) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        // The clamp holds the nearest point between the two ends, which gives the line round caps
        // reaching half the thickness beyond them. The ends must differ, or the division is by
        // zero.
        const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(px - dx * t, py - dy * t) < thickness / 2;
    };
}

// Even-odd rule, so any simple outline will do.
Shape Polygon(std::vector<std::pair<float, float>> points) {
    return [points = std::move(points)](float x, float y) {
        bool inside = false;
        // j trails i by one and starts at the last point, so the edge that closes the outline is
        // tested too and callers need not repeat the first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // Only an edge with its ends on different sides of the height y counts, which also
            // rules out horizontal edges and so a zero divisor. Each such edge to the right of the
            // point flips the answer; an odd number of flips means inside.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                inside = !inside;
            }
        }
        return inside;
    };
}

// The cut only limits this one shape, so layers painted earlier show through the hole.
Shape Minus(Shape a, Shape b) {
    return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

// Inside the ring between two angles (degrees, clockwise from the right, y down).
Shape Arc(float cx, float cy, float r, float thickness, float from, float to) {
    return [=](float x, float y) {
        float angle = std::atan2(y - cy, x - cx) * 180.0f / 3.14159265f;
        // atan2 answers from -180 to 180; the shift brings it to 0 to 360 to compare with the
        // limits. An arc across the 0 direction can't be given as one call, since from must not
        // exceed to.
        if (angle < 0) {
            angle += 360;
        }
        return std::abs(std::hypot(x - cx, y - cy) - r) < thickness / 2 && angle >= from && angle <= to;
    };
}

// A picture: shapes painted in order, later over earlier.
struct Picture {
    // The order is the painting order: a part that should hide another has to be added after it.
    std::vector<std::pair<Shape, Rgba>> layers;

    void Add(Shape shape, Rgba colour) { layers.emplace_back(std::move(shape), colour); }
    Rgba Sample(float x, float y) const {
        // Starting from full transparency leaves points outside every shape at alpha 0, so a
        // picture has no background of its own.
        Rgba c{0, 0, 0, 0};
        for (const auto& [shape, colour] : layers) {
            if (shape(x, y)) {
                c = Over(c, colour);
            }
        }
        return c;
    }
};

// These colours reach the atlas as they stand, already meant for the screen, whereas the catalogue
// bikes' paints pass through Encoded first.
constexpr Rgba TYRE{0.08f, 0.08f, 0.09f, 1};
constexpr Rgba RIM{0.82f, 0.84f, 0.88f, 1};
constexpr Rgba CHROME{0.9f, 0.91f, 0.94f, 1};
constexpr Rgba SEAT{0.1f, 0.1f, 0.11f, 1};
constexpr Rgba GOLD{0.98f, 0.76f, 0.18f, 1};
constexpr Rgba GOLD_LIGHT{1.0f, 0.9f, 0.5f, 1};
constexpr Rgba GOLD_DARK{0.72f, 0.48f, 0.06f, 1};
constexpr Rgba SKIN{0.92f, 0.74f, 0.6f, 1};
constexpr Rgba STAND{0.62f, 0.64f, 0.68f, 1};

void Wheels(Picture& p, float y, float rearX, float frontX, float r) {
    for (float cx : {rearX, frontX}) {
        p.Add(Circle(cx, y, r), TYRE);
        // All parts scale with the wheel: at radius 18 the rim is centred on 10.8 and 3.24 wide,
        // and the hub has radius 3.24.
        p.Add(Ring(cx, y, r * 0.6f, r * 0.18f), RIM);
        p.Add(Circle(cx, y, r * 0.18f), RIM);
    }
}

// A new frame needs a branch in Bike's switch and a template name in AddBikes' map.
enum class Frame { Commuter, Tourer, Sport };

// A bike in side view, facing right, its wheels' centres on y = 84 unless moved.
void Bike(Picture& p, Frame frame, Rgba body, Rgba trim, float dy = 0, float scale = 1) {
    // Scaling is about (64, 84), the middle of the cell at wheel height, and dy is added
    // afterwards unscaled. With scale 0.8 and dy 6 the rear wheel's centre goes from (30, 84) to
    // (36.8, 90). Lengths take S, which has no offset.
    const auto X = [&](float v) { return 64 + (v - 64) * scale; };
    const auto Y = [&](float v) { return 84 + dy + (v - 84) * scale; };
    const auto S = [&](float v) { return v * scale; };
    // The parts common to all frames come first, so the bodywork added in the switch covers their
    // upper ends.
    Wheels(p, Y(84), X(30), X(98), S(frame == Frame::Sport ? 19 : 18));
    p.Add(Segment(X(30), Y(84), X(62), Y(60), S(6)), CHROME);
    p.Add(Box(X(62), Y(72), S(12), S(10), S(3)), Shade(TYRE, 2.5f));
    p.Add(Segment(X(58), Y(80), X(22), Y(74), S(4)), CHROME);
    switch (frame) {
    // Here the tank and side panel are separate small boxes that leave the engine in view, and the
    // trim colour goes on a thin rack behind the seat.
    case Frame::Commuter:
        p.Add(Segment(X(98), Y(84), X(86), Y(44), S(5)), CHROME);
        p.Add(Segment(X(80), Y(40), X(94), Y(38), S(4)), CHROME);
        p.Add(Box(X(70), Y(54), S(14), S(8), S(6)), body);
        p.Add(Box(X(44), Y(52), S(16), S(4), S(3)), SEAT);
        p.Add(Box(X(40), Y(62), S(12), S(5), S(3)), body);
        p.Add(Box(X(28), Y(58), S(10), S(2), S(1)), trim);
        break;
    case Frame::Tourer:
        p.Add(Segment(X(98), Y(84), X(88), Y(44), S(5)), CHROME);
        p.Add(Polygon({{X(82), Y(62)}, {X(90), Y(34)}, {X(102), Y(30)}, {X(104), Y(40)}, {X(96), Y(66)}}),
              body);
        // At alpha 0.8 a fifth of what lies behind still shows through the screen; where nothing
        // lies behind, the pixel itself stays partly transparent in the atlas.
        p.Add(Polygon({{X(92), Y(32)}, {X(100), Y(18)}, {X(104), Y(20)}, {X(100), Y(34)}}),
              {0.7f, 0.85f, 0.95f, 0.8f});
        p.Add(Box(X(68), Y(52), S(16), S(9), S(6)), body);
        p.Add(Box(X(46), Y(48), S(16), S(5), S(4)), SEAT);
        p.Add(Box(X(30), Y(64), S(13), S(10), S(4)), body);
        // The trim colour paints the top box here, above the pannier in the body colour.
        p.Add(Box(X(22), Y(44), S(9), S(8), S(3)), trim);
        break;
    case Frame::Sport:
        p.Add(Segment(X(98), Y(84), X(90), Y(50), S(5)), CHROME);
        // One large fairing is painted over the engine and the fork, hiding much of both, unlike
        // the separate panels of the other frames.
        p.Add(Polygon({{X(50), Y(66)},
                       {X(76), Y(48)},
                       {X(96), Y(42)},
                       {X(104), Y(56)},
                       {X(92), Y(74)},
                       {X(60), Y(78)}}),
              body);
        p.Add(Polygon({{X(84), Y(46)}, {X(92), Y(36)}, {X(98), Y(40)}, {X(94), Y(46)}}),
              {0.7f, 0.85f, 0.95f, 0.8f});
        p.Add(Box(X(66), Y(50), S(12), S(6), S(5)), body);
        p.Add(Box(X(46), Y(50), S(10), S(3), S(2)), SEAT);
        p.Add(Polygon({{X(50), Y(48)}, {X(18), Y(38)}, {X(20), Y(46)}, {X(52), Y(56)}}), trim);
        break;
    }
}

Picture Cash() {
    Picture p;
    p.Add(Box(70, 58, 52, 30, 6), {0.12f, 0.42f, 0.2f, 1});
    // The front note is shifted by (-8, 10) from the one behind, leaving a strip of that one
    // visible above and to the right.
    p.Add(Box(62, 68, 54, 32, 6), {0.22f, 0.62f, 0.3f, 1});
    // Taking a box 3 units smaller on each side out of the larger one leaves only a thin frame
    // line.
    p.Add(Minus(Box(62, 68, 48, 26, 4), Box(62, 68, 45, 23, 3)), {0.7f, 0.9f, 0.7f, 1});
    p.Add(Circle(62, 68, 17), {0.78f, 0.94f, 0.76f, 1});
    const Rgba ink{0.1f, 0.36f, 0.16f, 1};
    p.Add(Segment(62, 50, 62, 86, 3.5f), ink);
    // The points trace the curve of the currency sign from its upper right end to its lower left.
    // Nine points make eight strokes, whose round caps close the joints.
    const float s[][2] = {{71, 58}, {64, 55}, {56, 58}, {56, 64}, {62, 68},
                          {68, 71}, {69, 78}, {61, 81}, {53, 78}};
    for (size_t i = 0; i + 1 < std::size(s); ++i) {
        p.Add(Segment(s[i][0], s[i][1], s[i + 1][0], s[i + 1][1], 5), ink);
    }
    for (float cx : {20.0f, 104.0f}) {
        for (float cy : {46.0f, 90.0f}) {
            p.Add(Circle(cx, cy, 4), {0.7f, 0.9f, 0.7f, 1});
        }
    }
    return p;
}

void GoldBar(Picture& p, float cx, float cy) {
    // Three nested outlines make the bar: a dark rim, the face and a bright strip along the top.
    // The bar reaches 26 units to each side of its centre and 12 up and down.
    p.Add(Polygon({{cx - 26, cy + 12}, {cx + 26, cy + 12}, {cx + 18, cy - 12}, {cx - 18, cy - 12}}),
          GOLD_DARK);
    p.Add(Polygon({{cx - 23, cy + 9}, {cx + 23, cy + 9}, {cx + 16, cy - 9}, {cx - 16, cy - 9}}), GOLD);
    p.Add(Polygon({{cx - 16, cy - 9}, {cx + 16, cy - 9}, {cx + 12, cy - 4}, {cx - 12, cy - 4}}), GOLD_LIGHT);
}

Picture Gold() {
    Picture p;
    // The lower bars meet at x 64 (38 + 26 and 90 - 26) and start at y 80; the third ends just
    // above them at 66 + 12 = 78.
    GoldBar(p, 38, 92);
    GoldBar(p, 90, 92);
    GoldBar(p, 64, 66);
    p.Add(Polygon({{98, 22}, {102, 34}, {114, 38}, {102, 42}, {98, 54}, {94, 42}, {82, 38}, {94, 34}}),
          {1, 1, 0.85f, 1});
    return p;
}

Picture Moon() {
    Picture p;
    // The circle cut away sits up and to the right, so the crescent is thickest at its lower left.
    p.Add(Minus(Circle(58, 66, 40), Circle(78, 52, 34)), {1, 0.95f, 0.7f, 1});
    for (const auto& [x, y, r] :
         {std::tuple{96.0f, 90.0f, 7.0f}, {100.0f, 30.0f, 5.0f}, {28.0f, 24.0f, 4.0f}}) {
        // Tips lie 2r from the centre and the notches at r / 2 on both axes, so the star with r =
        // 7 is 28 units across.
        p.Add(Polygon({{x, y - r * 2},
                       {x + r * 0.5f, y - r * 0.5f},
                       {x + r * 2, y},
                       {x + r * 0.5f, y + r * 0.5f},
                       {x, y + r * 2},
                       {x - r * 0.5f, y + r * 0.5f},
                       {x - r * 2, y},
                       {x - r * 0.5f, y - r * 0.5f}}),
              {1, 1, 0.9f, 1});
    }
    return p;
}

// A stack of coins seen from a little above, the top one at (cx, top).
void Coins(Picture& p, float cx, float top, int count, float r = 14) {
    // The lowest coin is painted first so that each one above overlaps it. With radius 24 the
    // coins lie 8.64 apart, which puts the lowest of five from top 58 at about y 92.6.
    for (int i = count - 1; i >= 0; --i) {
        const float y = top + i * r * 0.36f;
        // The dark ellipse, set a little lower, peeks out below the golden one as the coin's edge.
        p.Add(Ellipse(cx, y + r * 0.2f, r, r * 0.42f), GOLD_DARK);
        p.Add(Ellipse(cx, y, r, r * 0.42f), GOLD);
    }
    p.Add(Ring(cx, top, r * 0.62f, r * 0.12f), GOLD_LIGHT);
}

void Sparkle(Picture& p, float x, float y, float r) {
    // Here r is the full reach of the tips, where the stars in Moon reach twice their r.
    p.Add(Polygon({{x, y - r},
                   {x + r * 0.25f, y - r * 0.25f},
                   {x + r, y},
                   {x + r * 0.25f, y + r * 0.25f},
                   {x, y + r},
                   {x - r * 0.25f, y + r * 0.25f},
                   {x - r, y},
                   {x - r * 0.25f, y - r * 0.25f}}),
          {1, 1, 0.88f, 1});
}

// A heap of gold: a mound with coins and bars on it.
void Heap(Picture& p, float cx, float base, float halfWidth, float height) {
    // The base is the centre line of the ellipse, so the mound also extends the same height below
    // it. Callers paint something over that lower half or let the cell's edge cut it off.
    p.Add(Ellipse(cx, base, halfWidth, height), GOLD_DARK);
    p.Add(Ellipse(cx, base + 3, halfWidth - 4, height - 6), GOLD);
    // Five glints spread from -0.6 to 0.6 of the half width, alternating between 0.45 and 0.7 of
    // the height. The outer ones take the lower level, as the mound is only 0.8 of its height
    // there.
    for (int i = 0; i < 5; ++i) {
        const float x = cx - halfWidth * 0.6f + i * halfWidth * 0.3f;
        const float y = base - height * (i % 2 == 0 ? 0.45f : 0.7f);
        p.Add(Ellipse(x, y, 8, 3.5f), GOLD_LIGHT);
    }
}

constexpr Rgba LEATHER{0.55f, 0.34f, 0.16f, 1};
constexpr Rgba TIMBER{0.45f, 0.26f, 0.12f, 1};

// The six gold packs, named as the exchange names them: a pocketful of coins, a pouch, a sack, a chest, a
// vault and a mountain of gold.
Picture GoldPack(int pack) {
    Picture p;
    // Packs 1 to 5 have their own cases; 6, the last one main asks for, is drawn by the default.
    switch (pack) {
    case 1:
        Coins(p, 48, 58, 5, 24);
        Coins(p, 86, 86, 3, 24);
        break;
    case 2:
        // A drawstring pouch with coins at its foot.
        p.Add(Polygon({{48, 34}, {80, 34}, {108, 76}, {102, 112}, {26, 112}, {20, 76}}), LEATHER);
        p.Add(Polygon({{40, 18}, {88, 18}, {80, 36}, {48, 36}}), Shade(LEATHER, 0.8f));
        p.Add(Box(64, 36, 20, 4, 2), GOLD_DARK);
        p.Add(Circle(64, 78, 15), GOLD);
        p.Add(Circle(64, 78, 10), GOLD_LIGHT);
        Coins(p, 106, 108, 2, 14);
        break;
    case 3:
        // A sack spilling gold, a bar leaning on it.
        p.Add(Polygon({{30, 26}, {98, 26}, {118, 76}, {110, 116}, {18, 116}, {10, 76}}),
              {0.78f, 0.68f, 0.48f, 1});
        p.Add(Polygon({{24, 20}, {104, 20}, {96, 38}, {32, 38}}), {0.66f, 0.56f, 0.38f, 1});
        // The gold goes on after the sack's mouth so that it appears to well out over the rim.
        Heap(p, 64, 34, 34, 14);
        GoldBar(p, 38, 108);
        Coins(p, 94, 104, 3, 15);
        break;
    case 4: {
        // An open chest full of gold.
        const Rgba band = {0.35f, 0.35f, 0.38f, 1};
        p.Add(Polygon({{12, 22}, {116, 22}, {120, 52}, {8, 52}}), Shade(TIMBER, 0.8f));
        // The order gives the chest its depth: lid, then gold, then the front. The heap spans y 42
        // to 78, and the front, from y 58 down, hides its lower part.
        Heap(p, 64, 60, 52, 18);
        p.Add(Box(64, 88, 54, 30, 4), TIMBER);
        p.Add(Box(64, 64, 56, 5, 2), band);
        p.Add(Box(24, 88, 5, 30), band);
        p.Add(Box(104, 88, 5, 30), band);
        p.Add(Box(64, 82, 9, 12, 2), GOLD);
        p.Add(Circle(64, 82, 3.5f), GOLD_DARK);
        Sparkle(p, 108, 14, 9);
        break;
    }
    case 5: {
        // A steel vault, its door swung open on shelves of bars.
        const Rgba steel = {0.5f, 0.53f, 0.58f, 1};
        p.Add(Box(56, 66, 46, 52, 6), steel);
        p.Add(Box(56, 66, 38, 44, 3), {0.12f, 0.12f, 0.14f, 1});
        for (const float y : {44.0f, 70.0f, 96.0f}) {
            // Rows are 26 apart and bars 24 high, so 2 units of dark interior separate them. The
            // right bar overlaps the left one by 22 units at the foot.
            GoldBar(p, 42, y);
            GoldBar(p, 72, y);
        }
        p.Add(Polygon({{100, 20}, {124, 30}, {124, 104}, {100, 114}}), Shade(steel, 1.15f));
        p.Add(Circle(112, 66, 8), Shade(steel, 0.7f));
        p.Add(Circle(112, 66, 3), GOLD);
        break;
    }
    default:
        // A mountain of gold with bars and coins at its foot.
        Heap(p, 64, 104, 60, 74);
        GoldBar(p, 34, 110);
        GoldBar(p, 94, 110);
        Coins(p, 64, 104, 2, 16);
        Sparkle(p, 64, 22, 11);
        Sparkle(p, 104, 50, 7);
        Sparkle(p, 24, 58, 7);
        break;
    }
    return p;
}

// A round platform seen from a little above.
void Platform(Picture& p, Rgba top, float y = 96) {
    // The box spans y to y + 12 and forms the side wall; the lower ellipse rounds its bottom edge.
    // The top has to come last to cover the wall's straight upper edge. At y = 96 the whole
    // reaches down to 118.
    p.Add(Box(64, y + 6, 52, 6), Shade(top, 0.6f));
    p.Add(Ellipse(64, y + 12, 52, 10), Shade(top, 0.6f));
    p.Add(Ellipse(64, y, 52, 12), top);
}

Picture StandBasic() {
    Picture p;
    Platform(p, STAND);
    // Scale 0.8 and dy 6 put the wheels' lowest points at 90 + 14.4 = 104.4, on the platform's
    // top, which spans y 84 to 108.
    Bike(p, Frame::Commuter, {0.2f, 0.45f, 0.85f, 1}, {0.85f, 0.85f, 0.85f, 1}, 6, 0.8f);
    return p;
}

Picture StandTurntable() {
    Picture p;
    Platform(p, {0.35f, 0.38f, 0.45f, 1});
    // With y pointing down, 270 degrees is straight up, so 200 to 300 sweeps over the bike from
    // the left. It is painted before the bike, which covers it where they meet.
    p.Add(Arc(64, 60, 50, 7, 200, 300), {1, 0.7f, 0.2f, 1});
    p.Add(Polygon({{102, 14}, {118, 34}, {96, 34}}), {1, 0.7f, 0.2f, 1});
    Bike(p, Frame::Sport, {0.85f, 0.15f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, 6, 0.8f);
    return p;
}

Picture StandPodium() {
    Picture p;
    // The beam is painted at alpha 0.35 onto the empty cell and stays see-through in the atlas, so
    // whatever the icon is shown on tints it.
    p.Add(Polygon({{52, 0}, {76, 0}, {118, 100}, {10, 100}}), {1, 0.95f, 0.6f, 0.35f});
    p.Add(Box(64, 108, 56, 10, 2), {0.55f, 0.16f, 0.14f, 1});
    p.Add(Box(64, 96, 44, 4, 2), {0.85f, 0.7f, 0.3f, 1});
    Bike(p, Frame::Tourer, {0.1f, 0.1f, 0.12f, 1}, {0.75f, 0.55f, 0.2f, 1}, 4, 0.8f);
    return p;
}

Picture Guard(Rgba uniform, int stripes) {
    Picture p;
    // The shoulders span y 82 to 142; the cell ends at 128 and cuts them off straight, as in a
    // bust.
    p.Add(Box(64, 112, 46, 30, 18), uniform);
    p.Add(Polygon({{56, 82}, {72, 82}, {64, 96}}), {0.92f, 0.92f, 0.95f, 1});
    p.Add(Circle(64, 56, 24), SKIN);
    p.Add(Circle(55, 58, 3), {0.1f, 0.08f, 0.06f, 1});
    p.Add(Circle(73, 58, 3), {0.1f, 0.08f, 0.06f, 1});
    p.Add(Segment(58, 70, 70, 70, 3), {0.5f, 0.2f, 0.18f, 1});
    const Rgba cap = Shade(uniform, 0.7f);
    p.Add(Box(64, 34, 27, 12, 8), cap);
    // The peak is shaded from the cap, which is already shaded from the uniform: 0.7 * 0.6 leaves
    // 0.42 of the uniform's brightness.
    p.Add(Box(64, 44, 30, 4, 2), Shade(cap, 0.6f));
    p.Add(Polygon({{64, 26}, {70, 30}, {68, 38}, {60, 38}, {58, 30}}), GOLD);
    p.Add(Polygon({{78, 96}, {90, 96}, {90, 106}, {84, 112}, {78, 106}}), GOLD);
    for (int i = 0; i < stripes; ++i) {
        // Stripes go downwards 6 units apart; the third spans y 106 to 113.
        const float y = 94 + i * 6.0f;
        p.Add(Polygon({{26, y + 4}, {34, y}, {42, y + 4}, {42, y + 7}, {34, y + 3}, {26, y + 7}}),
              GOLD_LIGHT);
    }
    return p;
}

Picture Padlock() {
    Picture p;
    // Cutting out y 60 to 80 removes the ring's lower part and leaves a shackle. Its open ends at
    // y 60 vanish behind the body, which starts at y 56.
    p.Add(Minus(Ring(64, 52, 22, 10), Box(64, 70, 40, 10)), {0.7f, 0.72f, 0.76f, 1});
    p.Add(Box(64, 84, 34, 28, 6), GOLD);
    p.Add(Box(64, 74, 30, 4, 2), GOLD_LIGHT);
    p.Add(Circle(64, 82, 7), GOLD_DARK);
    p.Add(Box(64, 94, 3, 9), GOLD_DARK);
    return p;
}

// A green disc with a white tick: bought already.
Picture Owned() {
    Picture p;
    p.Add(Circle(64, 64, 46), {0.16f, 0.62f, 0.3f, 1});
    p.Add(Ring(64, 64, 46, 5), {0.1f, 0.42f, 0.2f, 1});
    // Both strokes share the point (58, 82), where their round caps merge into the tick's corner.
    p.Add(Segment(42, 66, 58, 82, 12), {1, 1, 1, 1});
    p.Add(Segment(58, 82, 88, 46, 12), {1, 1, 1, 1});
    return p;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // Malformed text throws as well, and main's handler reports both failures in the same way.
    return nlohmann::json::parse(in);
}

// Engine colours are linear; the atlas holds what the screen shows.
Rgba Encoded(const nlohmann::json& linear) {
    auto channel = [&](int i) {
        // The exponent 1 / 2.2 approximates the screen's encoding: a linear 0.5 becomes about
        // 0.73. An array with fewer than three channels throws from at().
        return std::pow(std::clamp(linear.at(i).get<float>(), 0.0f, 1.0f), 1 / 2.2f);
    };
    // Alpha is fixed at 1, so a see-through paint still gives a solid icon.
    return {channel(0), channel(1), channel(2), 1};
}

// Each catalogue bike's icon: its frame's shape in its body and trim paint, read from its display template.
void AddBikes(const std::filesystem::path& assets, std::vector<std::pair<std::string, Picture>>& pictures) {
    const nlohmann::json settings = ReadJson(assets / "settings" / "GameSettings.json");
    // The keys are the body templates a bike's own template may build on; any other name stops the
    // run below.
    const std::map<std::string, Frame> frames = {{"BikeBody_Commuter", Frame::Commuter},
                                                 {"BikeBody_Tourer", Frame::Tourer},
                                                 {"BikeBody_Sport", Frame::Sport}};
    // The order of the catalogues, and of the bikes within them, sets the order of their cells in
    // the atlas. A missing catalogue throws from at().
    for (const char* catalogue : {"SedanCars", "LuxuarySedanCars", "SuperCars", "UsedCars"}) {
        for (const auto& car : settings.at(catalogue)) {
            const std::string prefab = car.at("carPrefab");
            const nlohmann::json bike = ReadJson(assets / "templates" / (prefab + ".json"));
            const auto frame = frames.find(bike.at("template"));
            if (frame == frames.end()) {
                throw std::runtime_error(prefab + " is built on no frame this tool knows");
            }
            std::vector<Rgba> paints;
            for (const auto& child : bike.at("children")) {
                if (child.contains("components")) {
                    // Only the first component of each child is read, and it must have a material
                    // with a colour, or at() throws. Children without components are passed over.
                    paints.push_back(Encoded(child.at("components").at(0).at("material").at("color")));
                }
            }
            // The first paint becomes the body and the last the trim, so the order of the
            // template's children matters; paints between them are ignored. A single paint would
            // serve as both, hence the minimum of two.
            if (paints.size() < 2) {
                throw std::runtime_error(prefab + " has no body and trim paint");
            }
            Picture p;
            Bike(p, frame->second, paints.front(), paints.back());
            pictures.emplace_back(car.at("carIcon"), std::move(p));
        }
    }
}

void Render(const Picture& picture, int column, int row, int width, std::vector<uint8_t>& pixels) {
    // Sampling uses coordinates within the cell, so a shape that reaches past 0 to 128 is cut off
    // instead of spilling into its neighbour.
    const auto sample = [&](float x, float y) { return picture.Sample(x, y); };
    for (int py = 0; py < CELL; ++py) {
        for (int px = 0; px < CELL; ++px) {
            const size_t x = static_cast<size_t>(column * CELL + px);
            const size_t y = static_cast<size_t>(row * CELL + py);
            // Rows of the atlas are the full width long, not one cell: the first pixel of column
            // 1, row 0 starts at byte 128 * 4 = 512.
            icon_paint::Pixel(sample, static_cast<float>(px), static_cast<float>(py), 1.0f,
                              &pixels[(y * static_cast<size_t>(width) + x) * 4]);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path output = argv[2];
    std::vector<std::pair<std::string, Picture>> pictures;
    // The names become the keys in Icons.json, and the position in this list decides the cell, so
    // inserting a picture moves all that follow it.
    pictures.emplace_back("cash", Cash());
    pictures.emplace_back("gold", Gold());
    pictures.emplace_back("moon", Moon());
    pictures.emplace_back("stand_basic", StandBasic());
    pictures.emplace_back("stand_turntable", StandTurntable());
    pictures.emplace_back("stand_podium", StandPodium());
    pictures.emplace_back("guard_1", Guard({0.16f, 0.2f, 0.36f, 1}, 1));
    pictures.emplace_back("guard_2", Guard({0.12f, 0.3f, 0.2f, 1}, 2));
    pictures.emplace_back("guard_3", Guard({0.36f, 0.1f, 0.1f, 1}, 3));
    pictures.emplace_back("wardrobe/locked", Padlock());
    pictures.emplace_back("wardrobe/owned", Owned());
    for (int pack = 1; pack <= 6; ++pack) {
        pictures.emplace_back("gold_pack_" + std::to_string(pack), GoldPack(pack));
    }
    // Nothing has been written yet at this point, so a bad catalogue or template leaves an earlier
    // atlas as it was.
    try {
        AddBikes(assets, pictures);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    // Rounds up to whole rows: 17 pictures give (17 + 7) / 8 = 3.
    const int rows = static_cast<int>((pictures.size() + COLUMNS - 1) / COLUMNS);
    const int width = COLUMNS * CELL;
    const int height = rows * CELL;
    // Zeroed pixels are fully transparent, which is what the unused cells at the end of the last
    // row remain.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    nlohmann::ordered_json index;
    index["cell"] = CELL;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int column = static_cast<int>(i % COLUMNS);
        const int row = static_cast<int>(i / COLUMNS);
        Render(pictures[i].second, column, row, width, pixels);
        // Each entry holds left, top, width and height in pixels: gold_pack_1, at index 11, gets
        // [384, 128, 128, 128]. If a name occurs twice, the later picture's place replaces the
        // earlier.
        index["pictures"][pictures[i].first] = {column * CELL, row * CELL, CELL, CELL};
    }
    std::filesystem::create_directories(output);
    const auto png = output / "Icons.png";
    // The last argument is the length of a row in bytes. The index is written only after the image
    // succeeds, so a failed image leaves the old index in place.
    if (!stbi_write_png(png.c_str(), width, height, 4, pixels.data(), width * 4)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], png.c_str());
        return 1;
    }
    std::ofstream(output / "Icons.json") << index.dump(2) << "\n";
    return 0;
}
