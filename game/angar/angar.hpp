#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"

class GameScreen;
class UpLineAngar;
class UpgradePanel;
class UnlockPanel;

// The hangar view: the top line with the bought tanks on their stands, and a slot per tank holding its
// upgrade panel, or its unlock panel while it is not bought. Its entity stands at the stage origin.
class Angar : public engine::ComponentKindOf<Angar> {
public:
    SB_COMPONENT_NAME(Angar)
    explicit Angar(GameScreen& game);
    ~Angar() override;

    void onAdded() override;
    // Tank `index` (1 or 2) was bought: its slot turns to the upgrade panel and the tank joins the battle.
    void onBuyTank(int index);

    GameScreen* game;
    UpLineAngar* upLine;
    UpgradePanel* upgPanel_1;
    UpgradePanel* upgPanel_2;
    UpgradePanel* upgPanel_3;
    UnlockPanel* unlPanel_2;
    UnlockPanel* unlPanel_3;

private:
    // Held until the hangar is added; then a component of the hangar's entity.
    std::unique_ptr<UpLineAngar> upLine_;
    std::unique_ptr<engine::Entity> background_;
    std::unique_ptr<engine::Entity> backgroundMirror_;
    std::unique_ptr<engine::Entity> upgEntity_1, upgEntity_2, upgEntity_3;
    std::unique_ptr<engine::Entity> unlEntity_2, unlEntity_3;
    engine::Connection unlock_2, unlock_3;
};
