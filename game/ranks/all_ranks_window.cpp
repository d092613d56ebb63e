#include "ranks/all_ranks_window.hpp"

#include <vector>

#include "battle/battle_screen.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"

namespace {

constexpr double kDimming = 0.2;
constexpr int kColumns = 5;
constexpr double kColumnStep = 110;
constexpr double kRowStep = 100;
constexpr engine::Point kFirstInsignia{42, 110};
constexpr double kButtonY = 360;
// Each rank's name over its badge's point, in the badge's own font, as large as lets the longest,
// "LIEUTENANT", keep to its column with room to spare.
constexpr double kNameRise = 8;
constexpr double kNameScale = 0.66;
// The halo behind the current badge, 7 px above it and to either side; it ends above the name.
constexpr double kMarkMargin = 7;

}  // namespace

void AllRanksWindow::onAdded() {
    frame_.emplace(game.session().pack(), *owner(), kDimming);
    const GameData& data = game.model().data();
    const auto& ranks = data.ranks;
    const auto placeOf = [](int i) {
        return engine::Point{i % kColumns * kColumnStep + kFirstInsignia.x,
                             i / kColumns * kRowStep + kFirstInsignia.y};
    };
    std::vector<const engine::ImageSprite*> badges;
    for (int i = 0; i < static_cast<int>(ranks.size()); ++i) {
        const engine::Point at = placeOf(i);
        if (i == data.rankId) frame_->addImage("ranks/current_mark", at.x - kMarkMargin, at.y - kMarkMargin);
        badges.push_back(&frame_->addImage(ranks[static_cast<std::size_t>(i)].imgPath, at.x, at.y));
    }
    // The names go over the badges, so the row below does not hide the first row's.
    for (int i = 0; i < static_cast<int>(ranks.size()); ++i) {
        const engine::Point at = placeOf(i);
        const engine::ImageSprite& badge = *badges[static_cast<std::size_t>(i)];
        frame_
            ->addText("fonts/white_36", ranks[static_cast<std::size_t>(i)].name, at.x + badge.naturalWidth() / 2,
                      at.y + badge.naturalHeight() - kNameRise)
            .setScale(kNameScale);
    }
    close_.emplace(game.session().pack(), "ranks/yes_button", engine::Point{frame_->width() / 2, kButtonY},
                   [this] { onClickButton(); });
    frame_->attach(*close_);
}

void AllRanksWindow::onClickButton() { frame_->close(close_->button); }
