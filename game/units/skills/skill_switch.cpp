/*
 * Maps each skill id to a call on the battle screen that switches the skill on; sounds come from
 * the game pack, so G::pack must be loaded before a repair or field button works.
 */
#include "units/skills/skill_switch.hpp"

#include "engine/assets/asset_pack.hpp"
#include "screens/game_screen.hpp"
#include "shell/g.hpp"
#include "tutorial/tutorial_manager.hpp"

void switchOnSkill(GameScreen& game, int id) {
    switch (id) {
        case 1:
            game.repairSkillOn();
            G::pack->sound("sounds/repair").play();
            TutorialManager::eventSkillOn.emit();
            break;
        case 2:
            game.fieldSkillOn();
            G::pack->sound("sounds/def_field").play();
            break;
        case 3:
            game.rocketSkillOn();
            break;
        default:
            break;
    }
}
