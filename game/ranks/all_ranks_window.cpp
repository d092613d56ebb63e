#include "ranks/all_ranks_window.hpp"

#include "model/game_model.hpp"
#include "screens/game_screen.hpp"
#include "shell/session.hpp"

namespace {

constexpr double kDimming = 0.2;
constexpr int kColumns = 5;
constexpr double kColumnStep = 110;
constexpr double kRowStep = 100;
constexpr engine::Point kFirstInsignia{42, 110};
constexpr double kButtonY = 360;

}  // namespace

void AllRanksWindow::onAdded() {
    frame_.emplace(game.session().pack(), *owner(), kDimming);
    const auto& ranks = game.model().data().ranks;
    for (int i = 0; i < static_cast<int>(ranks.size()); ++i) {
        const int row = i / kColumns;
        const int column = i % kColumns;
        frame_->addImage(ranks[static_cast<std::size_t>(i)].imgPath, column * kColumnStep + kFirstInsignia.x,
                         row * kRowStep + kFirstInsignia.y);
    }
    close_.emplace(game.session().pack(), "ranks/yes_button", engine::Point{frame_->width() / 2, kButtonY},
                   [this] { onClickButton(); });
    frame_->attach(*close_);
}

void AllRanksWindow::onClickButton() { frame_->close(close_->button); }
