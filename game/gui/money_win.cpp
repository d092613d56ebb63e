#include "gui/money_win.hpp"

#include "engine/assets/asset_pack.hpp"
#include "model/game_model.hpp"
#include "tools/big_number.hpp"

namespace {

constexpr engine::Point kCoinAt{14, 20};
constexpr engine::Point kTextAt{120, 20};
// Twice the room from the text's centre to the coin icon, so a long amount stays right of it.
constexpr double kTextWidth = 136;

}  // namespace

MoneyWin::MoneyWin(const engine::AssetPack& pack, const GameModel& model)
    : model_(model),
      back_(std::make_unique<engine::ImageSprite>(pack.image("gui/money_window"))),
      coinEntity_(std::make_unique<engine::Entity>()),
      textEntity_(std::make_unique<engine::Entity>()),
      back(*back_),
      coin(coinEntity_->add<engine::ImageSprite>(pack.image("gui/coin_icon"))),
      text(textEntity_->add<engine::TextSprite>(pack.font("fonts/white_font"), "0", engine::TextAlign::Center)) {
    back.centerAnchor();
    coin.setXY(kCoinAt.x, kCoinAt.y);
    text.setXY(kTextAt.x, kTextAt.y);
    text.fitWidth(kTextWidth);
    // Drawn after the buttons beside it, so it must not take their presses.
    text.pointerEnabled = false;
}

void MoneyWin::setXY(double x, double y) { back.setXY(x, y); }

void MoneyWin::onAdded() {
    // After the move back_ is null, so a repeated add skips this; `back` still refers to the
    // sprite, now owned by the entity.
    if (back_) owner()->addComponent(std::move(back_));
    owner()->addChild(*coinEntity_);
    owner()->addChild(*textEntity_);
}

void MoneyWin::onUpdate(double /*dt*/) {
    const Amount money = model_.data().money;
    if (shown_ == money) return;
    shown_ = money;
    text.setText(BigNumber::format(money));
}
