/*
 * Builds the promotion offer once, when the component is added, and leads from it to the
 * allocation window. Neither button promotes: yes only fills the pool and opens the next window,
 * where the promotion is confirmed or refused.
 */
#include "ranks/yes_no_ranks.hpp"

#include "battle/battle_screen.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"

namespace {

constexpr double kCongratulationsY = 100;
constexpr double kWarningY = 280;
constexpr double kInsigniaY = 228;

}  // namespace

void YesNoRanks::onAdded() {
    frame_.emplace(game.session().pack(), *owner(), RankWindowFrame::kPromotionDimming);
    const double centre = frame_->width() / 2;
    frame_->addText("fonts/gray_font", "Congratulations! \nYou increase in rank!", centre, kCongratulationsY);
    frame_->addText("fonts/gray_font", "The current mission will be completed.", centre, kWarningY);
    // The centre anchor puts the insignia's middle on this point, where addImage alone would put
    // its top-left corner.
    frame_->addImage(game.model().nextRank().imgPath, centre, kInsigniaY).centerAnchor();
    yes_.emplace(game.session().pack(), "ranks/yes_left_button", RankWindowFrame::kYesAt,
                 [this] { onClickYesButton(); });
    no_.emplace(game.session().pack(), "ranks/no_right_button", RankWindowFrame::kNoAt,
                [this] { onClickNoButton(); });
    frame_->attach(*yes_);
    frame_->attach(*no_);
}

void YesNoRanks::onClickYesButton() {
    frame_->close(yes_->button);
    // The pool is filled before the window shows, because the window takes an empty pool to mean
    // that all points are placed.
    game.model().offerPoints();
    game.showUpgradeRankPop();
}

void YesNoRanks::onClickNoButton() { frame_->close(no_->button); }
