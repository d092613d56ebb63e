#pragma once

#include <array>
#include <memory>

#include "engine/core/entity.hpp"

// The battle's scenery: three landscapes, of which the one of the game state's backgroundId is shown.
class BackgroundGame : public engine::ComponentKindOf<BackgroundGame> {
public:
    SB_COMPONENT_NAME(BackgroundGame)
    BackgroundGame();

    static constexpr int kCount = 3;
    // Each is the left half's image with the right half in a child entity.
    std::array<std::unique_ptr<engine::Entity>, kCount> backs;

    // The landscape after `id`, cyclically.
    static int nextId(int id);
    // The next landscape, cyclically; kept in the game state for the save that follows.
    void changeBack();
    // The landscape of the game state's backgroundId, which a boss kill has already advanced.
    void showBack();
    void onAdded() override;

private:
    std::array<std::unique_ptr<engine::Entity>, kCount> rightHalves_;
};
