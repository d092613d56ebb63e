/*
 * Builds the panel from child entities and moves points between the model's pool and the panel's
 * own count. A click changes only the numbers; the text follows from the count at the next update.
 */
#include "ranks/point_panel.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/assets/asset_pack.hpp"
#include "shell/session.hpp"

namespace {

// All four are in the background image's space, since the parts hang on its entity.
constexpr engine::Point kIconAt{4, 4};
constexpr engine::Point kNumberAt{130, 20};
constexpr engine::Point kPlusAt{70, 116};
constexpr engine::Point kMinusAt{121, 116};

}  // namespace

PointPanel::PointPanel(Session& gameRun, int panelId) : run(gameRun), id(panelId) {}

void PointPanel::onAdded() {
    back = &owner()->add<engine::ImageSprite>(run.pack().image("ranks/points"));

    iconEntity_ = std::make_unique<engine::Entity>();
    iconEntity_->add<engine::ImageSprite>(run.pack().image("ranks/icon_" + std::to_string(id)))
        .setXY(kIconAt.x, kIconAt.y);
    owner()->addChild(*iconEntity_);

    textEntity_ = std::make_unique<engine::Entity>();
    pointText = &textEntity_->add<engine::TextSprite>(run.pack().font("fonts/white_36"), std::to_string(points),
                                                      engine::TextAlign::Center);
    pointText->setXY(kNumberAt.x, kNumberAt.y);
    owner()->addChild(*textEntity_);

    plus_.emplace(run.pack(), "ranks/plus", kPlusAt, [this] { onClickPlus(); });
    minus_.emplace(run.pack(), "ranks/minus", kMinusAt, [this] { onClickMinus(); });
    plusBtn = &plus_->button;
    minusBtn = &minus_->button;
    owner()->addChild(*plus_->entity);
    owner()->addChild(*minus_->entity);
}

void PointPanel::onUpdate(double /*dt*/) {
    // An int needs at most 11 characters with its sign, so the conversion always fits.
    char digits[16];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), points);
    pointText->setText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

void PointPanel::setXY(double x, double y) { back->setXY(x, y); }

// Leaves the pool alone, unlike the buttons; a negative number is stored as 0.
void PointPanel::setPoints(int n) { points = std::max(0, n); }

void PointPanel::onClickPlus() {
    // The count grows only if the pool gave a point, so an empty pool changes nothing.
    if (run.model.takePoint()) ++points;
}

void PointPanel::onClickMinus() {
    // Without this stop, presses at 0 would hand the pool points that were never taken from it.
    if (points <= 0) return;
    --points;
    run.model.returnPoint();
}
