/*
 * Reveals the front image over the back by narrowing a clip rectangle. onStart builds the display
 * and sets the clip, which onUpdate then resizes from the fraction, so onStart has to run first.
 */
#include "gui/progress_bar.hpp"

#include <algorithm>

// `width` and the two references are declared before back_ and front_, so they are set before the
// pointers are moved from.
ProgressBar::ProgressBar(std::unique_ptr<engine::Sprite> back, std::unique_ptr<engine::Sprite> front, double px,
                         double py, const engine::AnimatedFloat& fraction)
    : backLine(*back),
      frontLine(*front),
      x(px),
      y(py),
      percent(fraction),
      width(front->naturalWidth()),
      back_(std::move(back)),
      front_(std::move(front)) {
    backLine.centerAnchor();
    frontLine.centerAnchor();
}

void ProgressBar::onStart() {
    backLine.setXY(x, y);
    // In the back's space, half the back's size brings the two centres together.
    frontLine.setXY(backLine.naturalWidth() / 2, backLine.naturalHeight() / 2);
    frontLine.scissor = engine::Rect{0, 0, frontLine.naturalWidth(), frontLine.naturalHeight()};

    container = std::make_unique<engine::Entity>();
    container->addComponent(std::move(back_));
    frontEntity_ = std::make_unique<engine::Entity>();
    frontEntity_->addComponent(std::move(front_));
    container->addChild(*frontEntity_);
    owner()->addChild(*container);
}

void ProgressBar::onUpdate(double /*dt*/) {
    // Written so that a NaN fraction shows nothing rather than an undefined clip.
    const double share = percent > 0 ? std::min(percent.get(), 1.0) : 0.0;
    // A fraction of 0.25 on a front 200 wide leaves the left 50 visible.
    frontLine.scissor->width = share * width;
}
