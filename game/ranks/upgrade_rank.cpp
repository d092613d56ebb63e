/*
 * Lays out three point panels over one shared pool and turns their counts into a promotion. Each
 * update rewrites the pool's number and attaches or detaches the active yes button. Confirming
 * passes the counts to the battle screen, while refusing empties the panels and closes.
 */
#include "ranks/upgrade_rank.hpp"

#include <charconv>
#include <iterator>
#include <memory>
#include <string_view>

#include "battle/battle_screen.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"

namespace {

constexpr double kPoolTextY = 100;
constexpr double kPanelsY = 160;
constexpr double kDamageX = 20;
constexpr double kCritX = 220;
constexpr double kHealthX = 420;
constexpr std::string_view kPoolCaption = "UPGRADE POINTS: ";

}  // namespace

void UpgradeRank::onAdded() {
    frame_.emplace(game.session().pack(), *owner(), RankWindowFrame::kPromotionDimming);
    back = &frame_->back;
    text = &frame_->addText("fonts/white_36", kPoolCaption, frame_->width() / 2, kPoolTextY);
    // Its press only clicks.
    inactiveYes_.emplace(game.session().pack(), "ranks/yes_white_left_button", RankWindowFrame::kYesAt, [] {});
    no_.emplace(game.session().pack(), "ranks/no_right_button", RankWindowFrame::kNoAt,
                [this] { onClickNoButton(); });
    frame_->attach(*inactiveYes_);
    frame_->attach(*no_);
    panelDamage = &makePointPanel(1, kDamageX, kPanelsY);
    panelCrit = &makePointPanel(2, kCritX, kPanelsY);
    panelHealth = &makePointPanel(3, kHealthX, kPanelsY);
    // Made here but not attached; onUpdate does that, and as the image's last child it then covers
    // the inactive button at the same place.
    yes_.emplace(game.session().pack(), "ranks/yes_left_button", RankWindowFrame::kYesAt,
                 [this] { onClickYesButton(); });
    yesBtn = &yes_->button;
}

PointPanel& UpgradeRank::makePointPanel(int id, double x, double y) {
    // Adding the panel runs its onAdded at once, which sets the background that setXY moves.
    auto& panel = frame_->addPiece().add<PointPanel>(game.session(), id);
    panel.setXY(x, y);
    return panel;
}

void UpgradeRank::onUpdate(double /*dt*/) {
    const int pool = game.model().pointsLeft();
    // The caption takes 16 characters and leaves 16 for the number: with 3 points left the digit
    // goes to index 16 and 17 characters are shown.
    char caption[kPoolCaption.size() + 16];
    const std::size_t prefix = kPoolCaption.copy(caption, kPoolCaption.size());
    const auto written = std::to_chars(caption + prefix, std::end(caption), pool);
    text->setText(std::string_view(caption, static_cast<std::size_t>(written.ptr - caption)));

    if (pool <= 0) {
        frame_->attach(*yes_);
    } else {
        yes_->entity->detach();
    }
}

void UpgradeRank::onClickYesButton() {
    // A point taken back in this frame has not yet taken the button away.
    if (game.model().pointsLeft() > 0) return;
    frame_->close(*yesBtn);
    // Three plain ints in the order health, damage, crit, which is not the order of the panels.
    game.promote(panelHealth->getPoints(), panelDamage->getPoints(), panelCrit->getPoints());
}

void UpgradeRank::onClickNoButton() {
    // The panels outlive the closing, so counts left standing would come on top of the next
    // offer's points.
    panelCrit->setPoints(0);
    panelDamage->setPoints(0);
    panelHealth->setPoints(0);
    frame_->close(no_->button);
}
