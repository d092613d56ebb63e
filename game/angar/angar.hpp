#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"

class Button;
class BattleScreen;
class UpLineAngar;
class UpgradePanel;
class UnlockPanel;

// The hangar view: the top line with the bought tanks on their stands, and a slot per tank holding its
// upgrade panel, or its unlock panel while it is not bought. Its entity stands at the stage origin.
class Angar : public engine::ComponentKindOf<Angar> {
public:
    SB_COMPONENT_NAME(Angar)
    explicit Angar(BattleScreen& game);
    ~Angar() override;

    void onAdded() override;
    // Tank `index` (1 or 2) was bought: its slot turns to the upgrade panel and the tank joins the battle.
    void onBuyTank(int index);
    // The gear: the options window, while the battle stands still behind the hangar.
    void onClickOptions();

    static constexpr std::size_t kSlots = 3;

    BattleScreen* game;
    UpLineAngar* upLine;
    // Per tank slot: its upgrade panel, and its unlock panel, shown while the tank is not bought (the first
    // tank is never locked, so its slot has none).
    std::array<UpgradePanel*, kSlots> upgradePanels{};
    std::array<UnlockPanel*, kSlots> unlockPanels{};
    Button* optionsButton = nullptr;

private:
    // Held until the hangar is added; then a component of the hangar's entity.
    std::unique_ptr<UpLineAngar> upLine_;
    std::unique_ptr<engine::Entity> background_;
    std::unique_ptr<engine::Entity> backgroundMirror_;
    std::array<std::unique_ptr<engine::Entity>, kSlots> upgradeEntities_;
    std::array<std::unique_ptr<engine::Entity>, kSlots> unlockEntities_;
    std::array<engine::Connection, kSlots> unlockListeners_;
    std::unique_ptr<engine::Entity> optionsEntity_;
    engine::Connection optionsClick_;
};
