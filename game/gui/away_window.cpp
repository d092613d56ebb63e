/*
 * Builds the window that reports what the time away gave, then takes it down when OK is clicked.
 * The constructor takes the page hold and a copy of the result; onAdded turns the result into
 * lines of text, hangs them and the button on the window image, and puts that image over a dimming
 * the size of the stage. The entities are owned by this component and stay built after the window
 * is detached.
 */
#include "gui/away_window.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_pack.hpp"
#include "engine/display/fill_sprite.hpp"
#include "gui/text_button.hpp"
#include "shell/session.hpp"
#include "shell/stage.hpp"
#include "tools/big_number.hpp"

namespace {

constexpr double kDimming = 0.4;
// The slots' centres and inside width in the window image's space, as the art draws them.
constexpr double kFirstLineY = 100;
constexpr double kLineSpacing = 72;
constexpr double kLineWidth = 480;
constexpr double kOkY = 440;

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

// The result is copied, so the caller's may go away, but the session is kept by reference and must
// outlive the window.
AwayWindow::AwayWindow(Session& session, const AwayResult& result)
    : session_(session), pages_(session.pack().hold({"options"})), result_(result) {}

// Fractions are cut off rather than rounded, and from a minute up the spare seconds are dropped.
// For example, 59.9 gives "59 s", and 25500 is 425 minutes, which gives "7 h 05 min".
std::string AwayWindow::durationText(double seconds) {
    const auto whole = static_cast<long long>(std::floor(seconds));
    if (whole < 60) return std::to_string(whole) + " s";
    const long long minutes = whole / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    return std::to_string(minutes / 60) + " h " + twoDigits(static_cast<int>(minutes % 60)) + " min";
}

std::vector<std::string> AwayWindow::lineTexts(const AwayResult& result) {
    return {
        "TIME AWAY: " + durationText(result.seconds) + (result.capped ? " (CAPPED)" : ""),
        "COINS EARNED: " + BigNumber::format(result.coins),
        "AREAS GAINED: " + std::to_string(result.areas),
        "ENEMIES DESTROYED: " + std::to_string(result.kills),
    };
}

void AwayWindow::onAdded() {
    dimming_ = std::make_unique<engine::Entity>();
    dimming_->add<engine::FillSprite>(0x000000, stage::width, stage::height).setAlpha(kDimming);
    image_ = std::make_unique<engine::Entity>();
    auto& back = image_->add<engine::ImageSprite>(session_.pack().image("gui/away/window"));
    back.centerAnchor().setXY(stage::width / 2.0, stage::height / 2.0);
    const double middle = back.naturalWidth() / 2;

    double y = kFirstLineY;
    for (const std::string& text : lineTexts(result_)) {
        auto& line = pieces_.emplace_back(std::make_unique<engine::Entity>())
                         ->add<engine::TextSprite>(session_.pack().font("fonts/white_font"), text,
                                                   engine::TextAlign::Center);
        line.setXY(middle, y);
        line.pointerEnabled = false;
        const double width = line.naturalWidth();
        // Only lines that are too wide are scaled: one 600 wide is drawn at 480 / 600 = 0.8, and a
        // shorter one keeps its size.
        if (width > kLineWidth) line.setScale(kLineWidth / width);
        lines.push_back(&line);
        image_->addChild(*pieces_.back());
        y += kLineSpacing;
    }
    okButton = &pieces_.emplace_back(std::make_unique<engine::Entity>())
                    ->add<TextButton>(session_.pack(), "gui/away/ok", "fonts/white_font", "OK");
    okButton->setXY(middle, kOkY);
    click_ = okButton->eventClick.connect([this] { onClickOk(); });
    image_->addChild(*pieces_.back());

    // The dimming goes in first so that the window image lies over it.
    owner()->addChild(*dimming_);
    owner()->addChild(*image_);
}

// The window leaves its parent before the page hold is released, so its art is no longer on show
// when the hold ends.
void AwayWindow::onClickOk() {
    click_.disconnect();
    owner()->detach();
    pages_.reset();
}
