#include <algorithm>
#include <cmath>

#include "generators.hpp"

namespace assetgen {

Canvas drawAppIcon(int size, bool maskable) {
    Canvas icon(size, size);
    cairo_t* cr = icon.cr();
    const double s = size;
    // A plain badge keeps a small margin and round corners; a maskable one fills the square, the system cuts it.
    const double inset = maskable ? 0 : s * 0.04;
    const double radius = maskable ? 0 : s * 0.2;
    roundedRect(cr, inset, inset, s - 2 * inset, s - 2 * inset, radius);
    // The loading bar's warm gold behind the tank, lit from above like the interface's buttons.
    fillRadial(cr, s * 0.5, s * 0.3, s * 0.85, rgb(0xFFE38A), rgb(0xE07A10));
    if (!maskable) {
        cairo_new_path(cr);
        roundedRect(cr, inset + s * 0.01, inset + s * 0.01, s - 2 * inset - s * 0.02, s - 2 * inset - s * 0.02,
                    radius - s * 0.01);
        outline(cr, s * 0.02);
    }
    cairo_new_path(cr);

    // The tank's box fits inside the safe circle (diameter 80 % of the side) for a maskable icon; on a badge it
    // takes most of the width.
    const Canvas probe = drawHeroTank(1);
    const double w = probe.width();
    const double h = probe.height();
    const double scale = maskable ? (s * 0.76) / std::hypot(w, h) : std::min(s * 0.8 / w, s * 0.7 / h);
    const Canvas tank = drawHeroTank(1, scale);
    // A soft ground shadow under the tracks keeps it from floating.
    ellipse(cr, s * 0.5, (s + tank.height()) * 0.5 - s * 0.01, tank.width() * 0.46, s * 0.035);
    fillRadial(cr, s * 0.5, (s + tank.height()) * 0.5 - s * 0.01, tank.width() * 0.46, {0, 0, 0}, {0, 0, 0}, 0.4,
               0.0);
    cairo_new_path(cr);
    icon.paint(tank, std::round((s - tank.width()) / 2), std::round((s - tank.height()) / 2));
    return icon;
}

}  // namespace assetgen
