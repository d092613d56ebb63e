/*
 * Shows a locked tank's silhouette with its price and sells the tank. The constructor builds two
 * buttons with the same caption at the same place, onAdded attaches the pressable one last, and
 * onUpdate detaches it while the money falls short, which leaves the inactive one. A press buys
 * through the model and then emits eventUnlock; replacing the panel is left to the listener.
 */
#include "angar/panels/unlock_panel.hpp"

#include <string>

#include "engine/assets/asset_pack.hpp"
#include "gui/text_button.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"

namespace {

constexpr double kSilhouetteY = 100;
constexpr double kButtonY = 270;

}  // namespace

UnlockPanel::UnlockPanel(Session& run, int id)
    : lockBack_(std::make_unique<engine::ImageSprite>(run.pack().image("gui/angar/unlock_panel"))),
      model(run.model),
      idTank(id),
      lockBack(*lockBack_) {
    lockBack.centerAnchor();
    const double middle = lockBack.naturalWidth() / 2;

    silhouette_ = std::make_unique<engine::Entity>();
    silhouette_
        ->add<engine::ImageSprite>(
            run.pack().image(idTank == 1 ? "gui/angar/tank_black_1" : "gui/angar/tank_black_2"))
        .centerAnchor()
        .setXY(middle, kSilhouetteY);

    // The full price, not the short form of other amounts.
    const std::string caption = std::to_string(price());
    inactiveEntity_ = std::make_unique<engine::Entity>();
    inactiveBtn =
        &inactiveEntity_->add<TextButton>(run.pack(), "gui/angar/unlock_buton", "fonts/gray_font", caption);
    inactiveBtn->setXY(middle, kButtonY);
    buyBtnEntity = std::make_unique<engine::Entity>();
    buyBtn = &buyBtnEntity->add<TextButton>(run.pack(), "gui/angar/unlock_buton_1", "fonts/gray_font", caption);
    buyBtn->setXY(middle, kButtonY);
    // Only this button gets a handler; a press on inactiveBtn buys nothing.
    buyClick_ = buyBtn->eventClick.connect([this] { onClickBuyButton(); });
}

void UnlockPanel::setXY(double x, double y) { lockBack.setXY(x, y); }

int UnlockPanel::price() const { return model.tankPrice(static_cast<std::size_t>(idTank)); }

void UnlockPanel::onAdded() {
    // lockBack_ is null after the move, so adding the panel again skips this step; lockBack still
    // refers to the same sprite, now held by the entity.
    if (lockBack_) owner()->addComponent(std::move(lockBack_));
    owner()->addChild(*silhouette_);
    owner()->addChild(*inactiveEntity_);
    owner()->addChild(*buyBtnEntity);
}

void UnlockPanel::onUpdate(double /*dt*/) {
    if (!model.canAfford(price())) {
        buyBtnEntity->detach();
    } else {
        owner()->addChild(*buyBtnEntity);
    }
}

void UnlockPanel::onClickBuyButton() {
    // The model can still refuse, and then nothing is emitted.
    if (!model.buyTank(static_cast<std::size_t>(idTank))) return;
    eventUnlock.emit(idTank);
}
