/*
 * Paints the battle backgrounds, one landscape per kind of land, and adds each to the pack as a
 * left and a right half. A landscape is built from back to front: sky, distant shapes, hills,
 * ground, then marks and props, each layer covering the feet of the one behind. The randomness
 * comes from fixed seeds, so a run repeats the same pictures; adding or removing a random draw
 * shifts everything drawn after it in that landscape. Solid props are placed through clearPlace(),
 * which keeps them off the tanks' lanes.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "scenery.hpp"

namespace assetgen {

namespace {

constexpr double kW = 1136, kH = 640;
// The y of the horizon; the sky, hills and ground are all placed relative to it.
constexpr double kHorizon = 170;

enum class Land { Grass, Desert, Snow };

// themeOf() fills this by position, so the order of the fields must match its lists.
struct Theme {
    Rgb skyTop, skyBottom, farHills, nearHills, groundTop, groundBottom, patch, rockColour;
};

Theme themeOf(Land land) {
    switch (land) {
        case Land::Grass:
            return {rgb(0x5BB6F0), rgb(0xCDEBFA), rgb(0x8CC4B8), rgb(0x6DB354),
                    rgb(0x8CCB55), rgb(0x5E9E3A), rgb(0xB2DB6A), rgb(0x9A9A92)};
        case Land::Desert:
            return {rgb(0xF0A45B), rgb(0xFCE3B0), rgb(0xD9A07A), rgb(0xE0B168),
                    rgb(0xF0CD84), rgb(0xD59F55), rgb(0xF8DDA0), rgb(0xB3805A)};
        case Land::Snow:
            return {rgb(0x7FA9D8), rgb(0xE4F0FA), rgb(0xB8CBE0), rgb(0xDCE8F4),
                    rgb(0xF4F8FC), rgb(0xC6D6E8), rgb(0xFFFFFF), rgb(0x8793A3)};
    }
    // Reached only by a value outside the enumeration.
    return {};
}

struct Box {
    double left, top, right, bottom;
    // The comparisons are strict, so boxes that merely share an edge do not overlap.
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// Where tanks stand and drive, in stage pixels with a margin: the three player tanks on their shadows, the
// three enemy slots with the road each enemy drives in along from the right edge, and the boss's place.
// Props keep out of these, so no tank stands on a tree or hides one.
constexpr Box kLanes[] = {
    {20, 112, 290, 270},    // tank 2 at (140, 230)
    {222, 200, 470, 356},   // tank 1 at (350, 320)
    {60, 334, 300, 490},    // tank 3 at (180, 450)
    {600, 112, 1136, 240},  // the slot at (800, 120)
    {880, 232, 1136, 358},  // the slot at (1080, 240)
    {610, 322, 1136, 450},  // the slot at (810, 330)
    {626, 192, 1136, 400},  // the boss at (1000, 200)
};

// A place for a prop whose box around its foot (x, y) is given by `boxAt`, drawn until it clears every lane.
template <typename BoxAt>
Point clearPlace(Rng& rng, double x0, double x1, double y0, double y1, BoxAt boxAt) {
    // Rejection sampling: each try uses two draws, so the number of rejected tries also affects
    // what comes later. The limit turns an impossible request into an error in place of an endless
    // loop.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        // The braces guarantee that x is drawn before y.
        Point p{rng.range(x0, x1), rng.range(y0, y1)};
        Box box = boxAt(p);
        bool clear = true;
        for (const Box& lane : kLanes) clear = clear && !box.overlaps(lane);
        if (clear) return p;
    }
    throw std::runtime_error("no place for a prop clear of the tanks' lanes");
}

// Tall props stand along the field's far edge, behind every tank and its fire; the field in front of it is
// left to the battle.
constexpr double kFarEdgeTop = kHorizon + 26, kFarEdgeBottom = kHorizon + 30;

// A worn track of the battlefield: a soft band across the field.
void track(cairo_t* cr, double y0, double y1, Rgb colour, double alpha) {
    // The upper edge runs left to right and the lower one back, bent by the same offsets, so the
    // band keeps its thickness: 300 to 360 is 60 pixels high throughout.
    cairo_move_to(cr, 0, y0);
    cairo_curve_to(cr, kW * 0.3, y0 - 30, kW * 0.7, y0 + 40, kW, y0);
    cairo_line_to(cr, kW, y1);
    cairo_curve_to(cr, kW * 0.7, y1 + 40, kW * 0.3, y1 - 30, 0, y1);
    cairo_close_path(cr);
    setColor(cr, colour, alpha);
    cairo_fill(cr);
}

Canvas landscape(Land land, std::uint64_t seed) {
    Theme t = themeOf(land);
    Canvas c(static_cast<int>(kW), static_cast<int>(kH));
    cairo_t* cr = c.cr();
    Rng rng(seed);

    // Reaches y 210, past the ground's top edge at 194, so no bare strip is left between them.
    skyGradient(cr, kW, kHorizon + 40, t.skyTop, t.skyBottom);
    if (land == Land::Desert) glow(cr, 880, 70, 120, rgb(0xFFF4C8), 0.8);
    if (land == Land::Grass) glow(cr, 200, 60, 90, rgb(0xFFFBE0), 0.7);
    for (int i = 0; i < 5; ++i)
        cloud(cr, 80 + i * 230 + rng.range(-40, 40), 40 + rng.range(0, 50), rng.range(0.55, 0.9),
              land == Land::Desert ? 0.7 : 0.95);

    if (land == Land::Snow || land == Land::Desert) {
        // Far mountains or mesas behind the hills.
        for (int i = 0; i < 7; ++i) {
            // For a snow peak w is the distance from the centre to each foot; for a mesa it is the
            // full width.
            double x = i * 180 + rng.range(-30, 30), w = rng.range(120, 200), h = rng.range(60, 100);
            if (land == Land::Snow) {
                cairo_move_to(cr, x - w, kHorizon + 10);
                cairo_line_to(cr, x, kHorizon - h);
                cairo_line_to(cr, x + w, kHorizon + 10);
                cairo_close_path(cr);
                fillVertical(cr, kHorizon - h, kHorizon, rgb(0xA9BCD6), rgb(0x8FA4C2));
                // Drops the peak's outline so that the snowcap's fill covers the cap alone.
                cairo_new_path(cr);
                // The cap's outer corners sit close to the slopes. With h at 100 they are 65 above
                // the horizon, where the slope itself is at 61.5. The two points between them give
                // the lower edge its jagged line.
                cairo_move_to(cr, x - w * 0.35, kHorizon - h * 0.65);
                cairo_line_to(cr, x, kHorizon - h);
                cairo_line_to(cr, x + w * 0.35, kHorizon - h * 0.65);
                cairo_line_to(cr, x + w * 0.12, kHorizon - h * 0.58);
                cairo_line_to(cr, x - w * 0.1, kHorizon - h * 0.7);
                cairo_close_path(cr);
                setColor(cr, rgb(0xF7FBFF));
                cairo_fill(cr);
            } else {
                // Only 0.7 of the height rises above the horizon. The rest reaches below it, where
                // the nearer layers are painted over it.
                roundedRect(cr, x - w / 2, kHorizon - h * 0.7, w, h, 8);
                fillVertical(cr, kHorizon - h * 0.7, kHorizon, rgb(0xD48A5E), rgb(0xB86E48));
                setColor(cr, rgb(0x8E4F33), 0.5);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
        }
    }
    // The hills take seeds of their own and not rng, so changing their shape leaves the placement
    // of everything else alone.
    hills(cr, kW, kHorizon - 12, 22, kH, t.farHills, seed + 1, 0.25);
    // Trees go between the two hill layers, so the nearer hills are painted in front of them.
    if (land == Land::Grass)
        for (int i = 0; i < 14; ++i)
            roundTree(cr, i * 82 + rng.range(0, 40), kHorizon - 4 + rng.range(0, 8), rng.range(0.45, 0.7),
                      rgb(0x4E9A45));
    if (land == Land::Snow)
        for (int i = 0; i < 18; ++i)
            pineTree(cr, i * 64 + rng.range(0, 30), kHorizon - 2 + rng.range(0, 8), rng.range(0.5, 0.75),
                     rgb(0x3F7A5A), true);
    hills(cr, kW, kHorizon + 8, 12, kH, t.nearHills, seed + 2, 0.3);

    // The battlefield itself.
    cairo_rectangle(cr, 0, kHorizon + 24, kW, kH - kHorizon - 24);
    fillVertical(cr, kHorizon + 24, kH, t.groundTop, t.groundBottom);
    cairo_new_path(cr);
    track(cr, 300, 360, darken(t.groundBottom, 0.1), 0.35);
    track(cr, 420, 470, darken(t.groundBottom, 0.15), 0.3);
    // Flat patches may lie anywhere, lanes included, since a tank can stand on them; light and
    // dark ones alternate.
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(0, kW), y = rng.range(kHorizon + 40, kH);
        ellipse(cr, x, y, rng.range(20, 60), rng.range(5, 12));
        setColor(cr, i % 2 ? t.patch : darken(t.groundBottom, 0.08), 0.35);
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        // The radius is drawn first because the box to be kept clear depends on it: at 40 it spans
        // 44.8 to each side, 19.2 up and 12.8 down.
        double r = rng.range(24, 40);
        Point p = clearPlace(rng, 60, kW - 60, kHorizon + 40, 480, [r](Point q) {
            return Box{q.x - r * 1.12, q.y - r * 0.48, q.x + r * 1.12, q.y + r * 0.32};
        });
        crater(cr, p.x, p.y, r, t.groundBottom);
    }
    for (int i = 0; i < 14; ++i) {
        double size = rng.range(6, 14);
        Point p = clearPlace(rng, 20, kW - 20, kHorizon + 50, kH - 10, [size](Point q) {
            // The box ends at the foot, as a rock stands on its point and rises from it.
            return Box{q.x - size * 1.3, q.y - size * 1.1, q.x + size * 1.3, q.y};
        });
        rock(cr, p.x, p.y, size, t.rockColour, rng);
    }
    if (land == Land::Grass) {
        // Tufts are sown across the whole field without regard to the lanes, as are the flowers
        // after them.
        for (int i = 0; i < 160; ++i) {
            double x = rng.range(0, kW), y = rng.range(kHorizon + 40, kH);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 3, y - 8);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 3, y - 9);
            setColor(cr, darken(t.groundBottom, 0.2), 0.6);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 40; ++i) {
            cairo_arc(cr, rng.range(0, kW), rng.range(kHorizon + 40, kH), 2.5, 0, 2 * M_PI);
            // Cycles through yellow, white and pink.
            setColor(cr, i % 3 == 0 ? rgb(0xFFE45C) : (i % 3 == 1 ? rgb(0xFFFFFF) : rgb(0xFF8FB0)));
            cairo_fill(cr);
        }
    }
    if (land == Land::Desert) {
        for (int i = 0; i < 3; ++i) {
            double scale = rng.range(0.45, 0.7);
            // The foot lies between y 196 and 200, a strip where the lanes block both sides, so
            // cacti end up between about x 290 and 600. Widening a lane there can use up the
            // remaining room and make clearPlace() throw.
            Point p = clearPlace(rng, 30, kW - 30, kFarEdgeTop, kFarEdgeBottom, [scale](Point q) {
                return Box{q.x - 24 * scale, q.y - 64 * scale, q.x + 24 * scale, q.y + 2 * scale};
            });
            cactus(cr, p.x, p.y, scale);
        }
        for (int i = 0; i < 30; ++i) {
            double x = rng.range(0, kW), y = rng.range(kHorizon + 40, kH);
            cairo_move_to(cr, x - 20, y);
            // A low sand ripple: control points 5 pixels up raise the middle of the curve by 3.75.
            cairo_curve_to(cr, x - 8, y - 5, x + 8, y - 5, x + 20, y);
            setColor(cr, darken(t.groundBottom, 0.2), 0.45);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    if (land == Land::Snow) {
        for (int i = 0; i < 3; ++i) {
            double scale = rng.range(0.6, 0.85);
            // The same strip as for the cacti, but a pine is wider: at scale 0.85 it needs 22.1
            // pixels free on each side.
            Point p = clearPlace(rng, 30, kW - 30, kFarEdgeTop, kFarEdgeBottom, [scale](Point q) {
                return Box{q.x - 26 * scale, q.y - 86 * scale, q.x + 26 * scale, q.y + 2 * scale};
            });
            pineTree(cr, p.x, p.y, scale, rgb(0x3C7656), true);
        }
        for (int i = 0; i < 80; ++i) {
            ellipse(cr, rng.range(0, kW), rng.range(kHorizon + 40, kH), rng.range(6, 20), rng.range(2, 4));
            setColor(cr, rgb(0xA9BED8), 0.35);
            cairo_fill(cr);
        }
    }
    return c;
}

}  // namespace

void addBattleBackgrounds(PackWriter& game) {
    struct Back {
        const char* left;
        const char* right;
        Land land;
    };
    const Back backs[] = {{"backs/back_1_left", "backs/back_1_right", Land::Grass},
                          {"backs/back_tanks_2_left", "backs/back_tanks_2_rigth", Land::Desert},
                          {"backs/back_tanks_3_left", "backs/back_tanks_3_rigth", Land::Snow}};
    // Raised before each use, giving 117, 134 and 151. The step leaves room for the seed + 1 and
    // seed + 2 that the hills use.
    std::uint64_t seed = 100;
    for (const Back& b : backs) {
        // Both halves are cut from one picture, so they meet without a seam.
        Canvas full = landscape(b.land, seed += 17);
        game.addImage(b.left, half(full, false));
        game.addImage(b.right, half(full, true));
    }
}

}  // namespace assetgen
