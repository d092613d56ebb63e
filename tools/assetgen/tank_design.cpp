#include "tank_design.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "rng.hpp"

namespace assetgen {

namespace {

// Line width of the large shapes; small fittings use thinner lines of their own.
constexpr double kLine = 3.0;

// The belt is a rounded bar whose corner radius is half its height, so its ends are half circles.
// Belt, links and wheels are painted in that order, which puts the wheels on top.
void tread(cairo_t* cr, double x0, double x1, double y0, double y1, int wheels, const Palette& p) {
    double h = y1 - y0;
    roundedRect(cr, x0, y0, x1 - x0, h, h / 2);
    fillVertical(cr, y0, y1, lighten(p.tread, 0.15), darken(p.tread, 0.25));
    outline(cr, kLine);
    // Track links along the belt.
    cairo_save(cr);
    // The clip lies 2 px inside the belt, so the link marks follow its round ends and do not run
    // over the outline.
    roundedRect(cr, x0 + 2, y0 + 2, x1 - x0 - 4, h - 4, h / 2 - 2);
    cairo_clip(cr);
    setColor(cr, darken(p.tread, 0.45), 0.7);
    cairo_set_line_width(cr, 2);
    for (double x = x0 + 6; x < x1; x += 9) {
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x - 2, y0 + 5);
        cairo_move_to(cr, x, y1);
        cairo_line_to(cr, x - 2, y1 - 5);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Road wheels: two end wheels inside the curve, the rest evenly between.
    double r = h * 0.32;
    double cy = (y0 + y1) / 2 + 1;
    // These are the centres of the belt's round ends, so the end wheels sit inside the curves.
    double first = x0 + h / 2, last = x1 - h / 2;
    for (int i = 0; i < wheels; ++i) {
        // A single wheel goes in the middle, which also avoids dividing by zero. For a belt from x
        // = 10 to 110 that is 20 high, five wheels land at 20, 40, 60, 80 and 100.
        double cx = wheels == 1 ? (first + last) / 2 : first + (last - first) * i / (wheels - 1);
        double rr = (i == 0 || i == wheels - 1) ? r * 0.85 : r;
        cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
        fillRadial(cr, cx - rr * 0.3, cy - rr * 0.3, rr * 1.3, lighten(p.wheel, 0.35), darken(p.wheel, 0.25));
        outline(cr, 2.2);
        cairo_arc(cr, cx, cy, rr * 0.38, 0, 2 * M_PI);
        setColor(cr, darken(p.wheel, 0.4));
        cairo_fill(cr);
    }
}

// Most bevels are fractions of the height, so a longer hull keeps the same slopes at its ends. The
// nose is at x1. Wedge and Stepped reach 2 or 3 px to the left of x0. drawTank calls this twice,
// to paint the hull and later to clip its details, and both calls need the same arguments.
void hullPath(cairo_t* cr, HullShape shape, double x0, double x1, double top, double bottom) {
    double h = bottom - top, w = x1 - x0;
    switch (shape) {
        case HullShape::Slab:
            polygonPath(cr, {{x0 + h * 0.3, top},
                             {x1 - h * 0.5, top},
                             {x1, top + h * 0.55},
                             {x1 - h * 0.2, bottom},
                             {x0 + h * 0.2, bottom},
                             {x0, top + h * 0.45}});
            break;
        case HullShape::Wedge:
            polygonPath(cr, {{x0, top + h * 0.15},
                             {x0 + w * 0.62, top},
                             {x1, top + h * 0.7},
                             {x1 - h * 0.3, bottom},
                             {x0 + h * 0.2, bottom},
                             {x0 - 2, top + h * 0.6}});
            break;
        case HullShape::Rounded:
            roundedRect(cr, x0, top, w, h, h * 0.45);
            break;
        case HullShape::Stepped:
            polygonPath(cr, {{x0, top + h * 0.3},
                             {x0 + w * 0.25, top + h * 0.3},
                             {x0 + w * 0.3, top},
                             {x1 - h * 0.6, top},
                             {x1, top + h * 0.5},
                             {x1 - h * 0.25, bottom},
                             {x0 + h * 0.2, bottom},
                             {x0 - 3, top + h * 0.65}});
            break;
        case HullShape::Boxy:
            roundedRect(cr, x0, top, w, h, 6);
            break;
    }
}

// A tall turret rises above its box, though never out of the picture with its outline.
double tallLift(double top, double h) { return std::min(h * 0.15, std::max(0.0, top - 3)); }

void turretPath(cairo_t* cr, TurretShape shape, double cx, double cy, double w, double h) {
    double x0 = cx - w / 2, x1 = cx + w / 2, top = cy - h / 2, bottom = cy + h / 2;
    switch (shape) {
        case TurretShape::Dome:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, x0, bottom);
            cairo_curve_to(cr, x0, top - h * 0.2, x1, top - h * 0.2, x1, bottom);
            cairo_close_path(cr);
            break;
        case TurretShape::Box:
            roundedRect(cr, x0, top, w, h, 5);
            break;
        case TurretShape::Wedge:
            polygonPath(cr, {{x0, bottom},
                             {x0 + w * 0.08, top},
                             {x1 - w * 0.3, top},
                             {x1, cy + h * 0.1},
                             {x1 - w * 0.1, bottom}});
            break;
        case TurretShape::Low:
            polygonPath(
                cr, {{x0, bottom}, {x0 + w * 0.2, top + h * 0.2}, {x1 - w * 0.2, top + h * 0.2}, {x1, bottom}});
            break;
        case TurretShape::Tall:
            polygonPath(cr, {{x0, bottom},
                             {x0 + w * 0.06, top - tallLift(top, h)},
                             {x1 - w * 0.18, top - tallLift(top, h)},
                             {x1, top + h * 0.35},
                             {x1, bottom}});
            break;
        case TurretShape::Round:
            ellipse(cr, cx, cy, w / 2, h / 2);
            break;
    }
}

// How far each hull's rear reaches behind its left edge.
double rearOverhang(HullShape shape) {
    return shape == HullShape::Wedge ? 2 : shape == HullShape::Stepped ? 3 : 0;
}

// The height of the turret's top at x, for parts that sit on it.
double turretTopAt(TurretShape shape, double cx, double cy, double w, double h, double x) {
    const double top = cy - h / 2, bottom = cy + h / 2;
    switch (shape) {
        case TurretShape::Dome: {
            // The dome's Bezier runs left to right; find where it passes x.
            const double x0 = cx - w / 2, c = top - h * 0.2;
            double lo = 0, hi = 1;
            for (int i = 0; i < 40; ++i) {
                const double t = (lo + hi) / 2, u = 1 - t;
                const double at =
                    x0 * u * u * u + 3 * x0 * t * u * u + 3 * (x0 + w) * t * t * u + (x0 + w) * t * t * t;
                (at < x ? lo : hi) = t;
            }
            const double t = lo, u = 1 - t;
            return bottom * (u * u * u + t * t * t) + 3 * c * t * u;
        }
        case TurretShape::Low:
            return top + h * 0.2;
        case TurretShape::Tall:
            return top - tallLift(top, h);
        case TurretShape::Round: {
            const double k = std::clamp((x - cx) / (w / 2), -1.0, 1.0);
            return cy - h / 2 * std::sqrt(1 - k * k);
        }
        case TurretShape::Box:
        case TurretShape::Wedge:
            break;
    }
    return top;
}

// A part fixed onto another must reach into it: a point of the part's foot lies inside the parent's path.
void checkAttached(cairo_t* cr, bool attached, const std::string& tank, const char* part, const char* parent) {
    cairo_new_path(cr);
    if (!attached) throw std::runtime_error(tank + ": the " + part + " does not reach the " + parent);
}

// How far a tank with its own ground shadow stands above its box's bottom, and the least hull it keeps
// above its tracks when it does.
constexpr double kShadowLift = 14;
constexpr double kLeastHull = 16;

// A soft dark ellipse under the tracks, fading out towards its rim like the player tanks' shadow.
void groundShadow(cairo_t* cr, double left, double right, double groundY, double bottom, double width) {
    // The shadow reaches 16 px beyond the tracks, or less where it would come within 1 px of the
    // picture's side.
    double cx = (left + right) / 2, rx = std::min((right - left) / 2 + 16, std::min(cx - 1, width - 1 - cx));
    // The lower rim touches `bottom` exactly. For a picture 120 high, ground is 103.5, cy is
    // 104.5, bottom is 119.5 and ry is 15.
    double cy = groundY + 1, ry = bottom - cy;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling a unit circle stretches the radial gradient along with it, so the shadow fades
    // evenly towards its rim in all directions.
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    fillGradient(cr, cairo_pattern_create_radial(0, 0, 0, 0, 0, 1), {{0, {}, 0.6}, {0.6, {}, 0.5}, {1, {}, 0}});
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    starPath(cr, cx, cy, r, r * 0.42, 5);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    outline(cr, 1.6);
}

}  // namespace

namespace {

// The barrel's outline, in its own frame: the muzzle at the origin, pointing along +x.
void barrelShape(cairo_t* cr, GunKind kind, double length, double t) {
    if (kind == GunKind::MachineGun) {
        roundedRect(cr, -length, -t * 0.3, length, t * 0.6, t * 0.2);
        roundedRect(cr, -length * 0.55, -t * 0.45, length * 0.3, t * 0.9, 2);
    } else {
        polygonPath(cr, {{-length, -t / 2}, {-t, -t * 0.4}, {-t, t * 0.4}, {-length, t / 2}});
        roundedRect(cr, -t * 1.5, -t * 0.62, t * 1.5, t * 1.24, t * 0.25);
    }
}

// Whether the barrel's ink, outline included, comes within `margin` of the picture's edge.
bool reachesEdge(cairo_t* cr, const Muzzle& m, double length, double t, double width, double height,
                 double margin) {
    cairo_matrix_t picture;
    cairo_get_matrix(cr, &picture);
    cairo_save(cr);
    cairo_translate(cr, m.tip.x, m.tip.y);
    cairo_rotate(cr, std::atan2(m.direction.y, m.direction.x));
    barrelShape(cr, m.kind, length, t);
    cairo_set_matrix(cr, &picture);
    cairo_set_line_width(cr, kLine);
    double x0, y0, x1, y1;
    cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    cairo_restore(cr);
    return x0 < margin || y0 < margin || x1 > width - margin || y1 > height - margin;
}

}  // namespace

void drawBarrel(cairo_t* cr, const Muzzle& m, double length, double thickness, const Palette& p, double width,
                double height) {
    // A muzzle at the picture's edge keeps it: the barrel is cut square to the edge instead, an outlined
    // face a little inside it, so that the picture's outer pixels stay clear.
    constexpr double kMargin = 2;
    const bool cut = reachesEdge(cr, m, length, thickness, width, height, kMargin);
    cairo_save(cr);
    if (cut) {
        cairo_rectangle(cr, kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin);
        cairo_clip(cr);
    }
    cairo_matrix_t picture;
    cairo_get_matrix(cr, &picture);
    cairo_translate(cr, m.tip.x, m.tip.y);
    cairo_rotate(cr, std::atan2(m.direction.y, m.direction.x));
    double t = thickness;
    if (m.kind == GunKind::MachineGun) {
        roundedRect(cr, -length, -t * 0.3, length, t * 0.6, t * 0.2);
        fillVertical(cr, -t * 0.3, t * 0.3, lighten(p.metal, 0.3), darken(p.metal, 0.4));
        outline(cr, 2);
        roundedRect(cr, -length * 0.55, -t * 0.45, length * 0.3, t * 0.9, 2);
        fillVertical(cr, -t * 0.45, t * 0.45, lighten(p.metal, 0.2), darken(p.metal, 0.4));
        outline(cr, 2);
    } else {
        // Slightly tapered tube, then a muzzle brake flush with the tip.
        polygonPath(cr, {{-length, -t / 2}, {-t, -t * 0.4}, {-t, t * 0.4}, {-length, t / 2}});
        fillVertical(cr, -t / 2, t / 2, lighten(p.metal, 0.35), darken(p.metal, 0.35));
        outline(cr, kLine * 0.8);
        roundedRect(cr, -t * 1.5, -t * 0.62, t * 1.5, t * 1.24, t * 0.25);
        fillVertical(cr, -t * 0.62, t * 0.62, lighten(p.metal, 0.25), darken(p.metal, 0.45));
        outline(cr, kLine * 0.8);
        setColor(cr, {1, 1, 1}, 0.35);
        cairo_rectangle(cr, -length + 2, -t * 0.3, length - t - 4, t * 0.18);
        cairo_fill(cr);
    }
    if (cut) {
        // The face: the edge's line, seen only where the barrel is.
        barrelShape(cr, m.kind, length, t);
        cairo_set_matrix(cr, &picture);
        cairo_clip(cr);
        cairo_rectangle(cr, kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin);
        setColor(cr, kOutline);
        cairo_set_line_width(cr, kLine * 1.6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void drawTank(cairo_t* cr, const TankDesign& d, const std::string& name) {
    const Palette& p = d.palette;
    std::vector<Muzzle> muzzles;
    for (const GunMount& g : d.guns) muzzles.push_back(muzzleOf(g));
    const Muzzle& main = muzzles.at(static_cast<std::size_t>(d.mainGun));
    // Where a barrel's line crosses the turret's vertical centre line.
    auto heightAtTurret = [&](const Muzzle& m) {
        return m.tip.y - m.direction.y / m.direction.x * (m.tip.x - d.turretCx);
    };
    const double ground = d.height - 2.5 - (d.groundShadow ? kShadowLift : 0);
    const double treadTop = ground - d.treadHeight;
    const double treadRight = d.treadRight > 0 ? d.treadRight : d.width - 4.0;
    // A high gun lowers the turret only as far as keeps its top inside the picture; the barrel still leaves it.
    const double turretCy = std::max(d.turretCy > 0 ? d.turretCy : heightAtTurret(main), d.turretHeight / 2 + 4);
    const double turretBottom = turretCy + d.turretHeight / 2;
    const double hullBottom = treadTop + d.treadHeight * 0.45;
    const double hullTop = d.hullTop > 0 ? d.hullTop : std::min(turretBottom - 4, hullBottom - kLeastHull);
    // The rear stays inside the picture with its outline.
    const double hullLeft = std::max(d.treadLeft - 2, rearOverhang(d.hull) + 3), hullRight = treadRight + 2;
    const auto insideHull = [&](double x, double y) {
        hullPath(cr, d.hull, hullLeft, hullRight, hullTop, hullBottom);
        return cairo_in_fill(cr, x, y) != 0;
    };
    const auto insideTurret = [&](double x, double y) {
        turretPath(cr, d.turret, d.turretCx, turretCy, d.turretWidth, d.turretHeight);
        return cairo_in_fill(cr, x, y) != 0;
    };
    const auto turretTop = [&](double x) {
        return turretTopAt(d.turret, d.turretCx, turretCy, d.turretWidth, d.turretHeight, x);
    };

    auto fromTurret = [&](const Muzzle& m) {
        return std::fabs(m.direction.y - main.direction.y) < 1e-6 &&
               std::fabs(heightAtTurret(m) - turretCy) <= d.turretHeight / 2 + 2 && m.tip.x > d.turretCx;
    };

    if (d.groundShadow) groundShadow(cr, d.treadLeft, treadRight, ground, d.height - 0.5, d.width);
    // Exhaust and antenna sit behind the turret.
    if (d.exhaust) {
        // Stood on the rear deck, however far a sloped or stepped rear lies below the hull's top.
        const double ex = hullLeft + 10;
        double deck = hullTop;
        while (!insideHull(ex + 7, deck + 1) && deck < hullBottom) deck += 1;
        checkAttached(cr, insideHull(ex + 7, deck + 3), name, "exhaust", "hull");
        roundedRect(cr, ex, deck - 9, 14, 12, 3);
        fillVertical(cr, deck - 9, deck + 3, rgb(0x77797C), rgb(0x3E4044));
        outline(cr, 2);
    }
    if (d.antenna) {
        // Its foot is sunk into the turret's top, wherever the top curves down.
        const double footX = d.turretCx - d.turretWidth * 0.3, footY = turretTop(footX) + 3;
        checkAttached(cr, insideTurret(footX, footY), name, "antenna", "turret");
        cairo_move_to(cr, footX, footY);
        cairo_line_to(cr, d.turretCx - d.turretWidth * 0.45, std::max(4.0, turretCy - d.turretHeight * 1.6));
        setColor(cr, kOutline);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }

    // Barrels from the turret go behind it.
    for (const Muzzle& m : muzzles)
        if (fromTurret(m))
            drawBarrel(cr, m, (m.tip.x - d.turretCx) / m.direction.x,
                       (m.kind == GunKind::Cannon ? d.barrelThickness : 9) * std::max(0.7, m.scale), p, d.width,
                       d.height);

    tread(cr, d.treadLeft, treadRight, treadTop, ground, d.wheels, p);

    hullPath(cr, d.hull, hullLeft, hullRight, hullTop, hullBottom);
    fillVertical(cr, hullTop, hullBottom, lighten(p.body, 0.25), darken(p.body, 0.25));
    if (d.camo) {
        cairo_save(cr);
        cairo_clip_preserve(cr);
        Rng rng(static_cast<std::uint64_t>(d.width * 131 + d.height));
        for (int i = 0; i < 7; ++i) {
            ellipse(cr, rng.range(hullLeft, hullRight), rng.range(hullTop, hullBottom), rng.range(8, 16),
                    rng.range(4, 8));
            setColor(cr, darken(p.body, 0.35), 0.6);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    outline(cr, kLine);
    // A lit edge along the hull's top and a dark band at its foot give it volume.
    setColor(cr, {1, 1, 1}, 0.3);
    cairo_rectangle(cr, hullLeft + 10, hullTop + 3, hullRight - hullLeft - 26, 3);
    cairo_fill(cr);
    // A panel seam and a row of rivets along the hull's foot.
    cairo_save(cr);
    hullPath(cr, d.hull, hullLeft, hullRight, hullTop, hullBottom);
    cairo_clip(cr);
    double seam = hullTop + (hullBottom - hullTop) * 0.62;
    cairo_move_to(cr, hullLeft, seam);
    cairo_line_to(cr, hullRight, seam);
    setColor(cr, darken(p.body, 0.45), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x = hullLeft + 14; x < hullRight - 10; x += 16) {
        cairo_arc(cr, x, seam + (hullBottom - seam) * 0.5, 1.7, 0, 2 * M_PI);
        setColor(cr, darken(p.body, 0.5));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    if (d.stripes) {
        setColor(cr, p.accent);
        cairo_rectangle(cr, hullLeft + 12, (hullTop + hullBottom) / 2 - 3, hullRight - hullLeft - 30, 6);
        cairo_fill_preserve(cr);
        outline(cr, 1.5);
    }
    if (d.skirt) {
        double sy = treadTop - 2;
        roundedRect(cr, hullLeft + 4, sy, hullRight - hullLeft - 8, d.treadHeight * 0.42, 4);
        fillVertical(cr, sy, sy + d.treadHeight * 0.42, lighten(p.body, 0.1), darken(p.body, 0.35));
        outline(cr, 2.5);
        for (double x = hullLeft + 18; x < hullRight - 10; x += 22) {
            cairo_arc(cr, x, sy + d.treadHeight * 0.2, 1.8, 0, 2 * M_PI);
            setColor(cr, darken(p.body, 0.55));
            cairo_fill(cr);
        }
    }
    if (d.spikes) {
        for (double x = hullLeft + 14; x < hullRight - 20; x += 18) {
            polygonPath(cr, {{x, hullTop + 1}, {x + 5, hullTop - 8}, {x + 10, hullTop + 1}});
            setColor(cr, rgb(0xC9CDD2));
            cairo_fill_preserve(cr);
            outline(cr, 1.5);
        }
    }

    turretPath(cr, d.turret, d.turretCx, turretCy, d.turretWidth, d.turretHeight);
    fillVertical(cr, turretCy - d.turretHeight * 0.7, turretBottom, lighten(p.body, 0.35), darken(p.body, 0.18));
    outline(cr, kLine);
    // Gun mantlet where the main barrel leaves the turret.
    double mantletX = d.turretCx + d.turretWidth / 2 - 6;
    double mantletY = main.tip.y - main.direction.y / main.direction.x * (main.tip.x - mantletX);
    // A barrel near the picture's top gets a slimmer mantlet rather than one cut off.
    double mantletH = std::min(d.barrelThickness * std::max(0.7, main.scale) * 1.8, 2 * (mantletY - 4));
    roundedRect(cr, mantletX - 4, mantletY - mantletH / 2, 12, mantletH, 4);
    fillVertical(cr, mantletY - mantletH / 2, mantletY + mantletH / 2, lighten(p.body, 0.2), darken(p.body, 0.35));
    outline(cr, 2.2);
    // Commander's hatch.
    double hatchX = d.turretCx - d.turretWidth * 0.12;
    // Sunk deeper where the turret's top is near the picture's.
    double hatchY = std::max(turretTop(hatchX) + 1, 8.0);
    checkAttached(cr, insideTurret(hatchX, hatchY + 1), name, "hatch", "turret");
    roundedRect(cr, hatchX - 10, hatchY - 5, 20, 8, 3);
    fillVertical(cr, hatchY - 5, hatchY + 3, lighten(p.accent, 0.2), darken(p.accent, 0.2));
    outline(cr, 2);
    if (d.star)
        star(cr, d.turretCx - d.turretWidth * 0.1, turretCy + d.turretHeight * 0.08, d.turretHeight * 0.24,
             p.accent);

    // Guns with mounts of their own stand on top of everything else: a small domed turret each.
    for (const Muzzle& m : muzzles) {
        if (fromTurret(m)) continue;
        double len = (m.kind == GunKind::Cannon ? 54 : 34) * std::max(0.8, m.scale);
        double thick = (m.kind == GunKind::Cannon ? d.barrelThickness * 0.85 : 8) * std::max(0.75, m.scale);
        double r = thick * 1.25;
        const auto onTank = [&](Point at) { return insideHull(at.x, at.y) || insideTurret(at.x, at.y); };
        // The mount sits on the hull or the turret: a longer barrel reaches back to it where it can, else a
        // post carries the mount down to the deck.
        const double shortest = len;
        while (!onTank(m.tip - m.direction * len + Point{0, r * 0.9}) && len < shortest * 1.8) len += 1;
        Point base = m.tip - m.direction * len;
        if (!onTank(base + Point{0, r * 0.9})) {
            len = shortest;
            base = m.tip - m.direction * len;
            double foot = base.y + r * 0.9;
            while (!onTank({base.x, foot + 3}) && foot < d.height) foot += 1;
            checkAttached(cr, onTank({base.x, foot + 3}), name, "gun mount", "hull or turret");
            roundedRect(cr, base.x - r * 0.55, base.y, r * 1.1, foot + 4 - base.y, r * 0.2);
            fillVertical(cr, base.y, foot + 4, darken(p.body, 0.05), darken(p.body, 0.4));
            outline(cr, 2.2);
        }
        drawBarrel(cr, m, len, thick, p, d.width, d.height);
        cairo_new_sub_path(cr);
        cairo_arc(cr, base.x, base.y + r * 0.35, r, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillVertical(cr, base.y - r, base.y + r * 0.35, lighten(p.body, 0.35), darken(p.body, 0.2));
        outline(cr, 2.4);
        roundedRect(cr, base.x - r * 1.25, base.y + r * 0.3, r * 2.5, r * 0.6, r * 0.2);
        fillVertical(cr, base.y + r * 0.3, base.y + r * 0.9, darken(p.body, 0.1), darken(p.body, 0.4));
        outline(cr, 2.2);
    }
}

}  // namespace assetgen
