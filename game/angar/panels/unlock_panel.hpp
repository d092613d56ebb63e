#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/image_sprite.hpp"

class TextButton;
class GameModel;
class Session;

// The hangar slot of a tank not yet bought: its silhouette and a buy button with the full price, pressable
// while the money covers it.
class UnlockPanel : public engine::ComponentKindOf<UnlockPanel> {
    // First, so that the references below can point into it.
    std::unique_ptr<engine::ImageSprite> lockBack_;

public:
    SB_COMPONENT_NAME(UnlockPanel)
    // `id`: 1 for tank 2, 2 for tank 3 (the tank's index in the game state), bought from `model`.
    UnlockPanel(Session& run, int id);

    // Places the centre of the panel image.
    void setXY(double x, double y);

    void onAdded() override;
    void onUpdate(double dt) override;
    void onClickBuyButton();

    // The tank's price, cut to whole coins.
    int price() const;

    GameModel& model;
    int idTank;
    engine::ImageSprite& lockBack;
    TextButton* inactiveBtn = nullptr;
    TextButton* buyBtn = nullptr;
    std::unique_ptr<engine::Entity> buyBtnEntity;
    // Emitted with idTank when the tank has been bought.
    engine::Signal<int> eventUnlock;

private:
    std::unique_ptr<engine::Entity> silhouette_;
    std::unique_ptr<engine::Entity> inactiveEntity_;
    engine::Connection buyClick_;
};
