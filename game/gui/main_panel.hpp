#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/image_sprite.hpp"

class Button;
class BattleScreen;
class MoneyWin;
class SkillButton;

// The bottom strip of the battle screen: the skill buttons, the garage and back buttons that swap the hangar
// view with the battle, the coin counter, the rank button when a promotion is due and the sound switch.
class MainPanel : public engine::ComponentKindOf<MainPanel> {
public:
    SB_COMPONENT_NAME(MainPanel)
    // (x, y): the top-left corner of the strip; every part is placed in the strip image's space.
    MainPanel(double x, double y, BattleScreen& game);
    ~MainPanel() override;

    void onAdded() override;
    void onUpdate(double dt) override;

    // Every tank is bought and all nine of their levels are at the cap.
    bool isShowRankButton() const;

    void onClickSoundButton();
    void onClickMuteButton();
    void onClickSkillButton(int id);
    void onClickNewRank();
    void onClickGarage();
    void onClickBack();

    BattleScreen* game;
    // The strip's sprite; every other part of the panel is a child of its entity.
    std::unique_ptr<engine::Entity> backEntity;
    engine::ImageSprite& back;
    SkillButton* repairSkillBtn = nullptr;
    SkillButton* protectSkillBtn = nullptr;
    SkillButton* rocketsSkillBtn = nullptr;
    // Exactly one of the two is in the panel: the garage button in battle, the back button in the hangar.
    std::unique_ptr<engine::Entity> garageButtonEntity, backButtonEntity;
    Button* garageBtn = nullptr;
    Button* backBtn = nullptr;
    Button* rankButton = nullptr;
    engine::ImageSprite* attention = nullptr;
    MoneyWin* moneyWindow = nullptr;
    Button* muteButton = nullptr;
    Button* soundButton = nullptr;
    // The hangar view, shown in place of the battle layer.
    std::unique_ptr<engine::Entity> angarEntity;
    bool isGarage = false;

private:
    std::unique_ptr<engine::Entity> mirrorEntity_;
    std::unique_ptr<engine::Entity> repairEntity_, protectEntity_, rocketsEntity_;
    std::unique_ptr<engine::Entity> rankEntity_, attentionEntity_;
    std::unique_ptr<engine::Entity> muteEntity_, soundEntity_;
    std::unique_ptr<engine::Entity> moneyEntity_;
    std::vector<engine::Connection> clicks_;
};
